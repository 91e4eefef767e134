// The reader's zoom: the whole window drawn larger without a new layout.
//
// The reader lays out its page in the window's own units, the logical window; the Qt widgets
// live at zoomed geometry. One zoom, in percent, maps between the two: rectangles are
// multiplied for the widgets and for painting, and divided back for what the reader hears.
// The reader makes its window as tall as the screen allows, so a zoomed window keeps that
// height and grows in width only: the page keeps its logical width, so its lines break as at
// 100 %, and its logical height shrinks by the zoom (the reader hears of it as of a resize). A
// zoom is offered only when the wider window fits on the screen.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <cmath>
#include <optional>

#include "platform/PlatformTypes.h"

namespace velmora {

inline constexpr int kZoomPercents[] = {100, 125, 150, 175, 200};
inline constexpr int kNoZoom = 100;

// Below this share of the screen's width a first start picks the largest zoom that fits.
inline constexpr int kSmallWindowPercentOfScreen = 40;

bool isOfferedZoom(int percent);

// A length or coordinate at the zoom, rounded to the nearest pixel (negative ones too: a
// control scrolled above the page).
inline int zoomed(int logical, int percent) {
    return static_cast<int>(std::lround(logical * (percent / 100.0)));
}

inline int unzoomed(int shown, int percent) {
    return static_cast<int>(std::lround(shown * (100.0 / percent)));
}

inline QSize zoomed(QSize logical, int percent) {
    return QSize(zoomed(logical.width(), percent), zoomed(logical.height(), percent));
}

// Each edge is mapped on its own, so that controls side by side stay side by side.
inline QRect zoomed(const Rect& logical, int percent) {
    const QPoint topLeft(zoomed(logical.left, percent), zoomed(logical.top, percent));
    const QPoint bottomRight(zoomed(logical.right, percent), zoomed(logical.bottom, percent));
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

inline QRect zoomed(const QRect& logical, int percent) {
    return zoomed(Rect{logical.left(), logical.top(), logical.left() + logical.width(),
                       logical.top() + logical.height()},
                  percent);
}

// The font at the zoom: its pixel (or point) size multiplied.
QFont zoomedFont(const QFont& font, int percent);

// A zoomed window keeps its height, so its page shows less of itself. A zoom the reader
// chooses may show as little as it likes; the zoom a first start picks leaves the page at
// least as tall as the window on the smallest screen the reader is made for (92 % of 600 px).
inline constexpr int kSmallestFirstStartWindowHeight = 552;

// Whether a window of `logicalWindow` (its frame included), drawn at the zoom with its width
// multiplied and its height kept, fits in `available` and keeps at least `smallestHeight` of
// its own units in height.
bool zoomFits(int percent, QSize logicalWindow, QSize available, int smallestHeight = 0);
// The largest zoom that fits, 100 % when none larger does.
int largestFittingZoom(QSize logicalWindow, QSize available, int smallestHeight = 0);
// A zoom of the list at or below `percent` that fits; 100 % for a zoom not in the list.
int fittingZoomAtMost(int percent, QSize logicalWindow, QSize available, int smallestHeight = 0);
// The next zoom of the list above (or below) `percent`, or nullopt at the end of the list.
std::optional<int> neighbourZoom(int percent, bool larger);

// The zoom of a first start, when no zoom was chosen yet: a window that takes less than 40 %
// of the screen's width is drawn at the largest zoom that fits on the screen and leaves its
// page as tall as on the smallest screen.
int firstStartZoom(int logicalWidth, int logicalHeight, int availableWidth, int availableHeight);

// The zoom the user chose last (QSettings of the organisation and application, or "velmora"
// and "velmora-reader" when the program sets none), and remembering a new choice.
std::optional<int> rememberedZoom();
void rememberZoom(int percent);
// As if no zoom had ever been chosen.
void forgetZoom();

}  // namespace velmora
