/*
 * Chooses, steps through and stores the zoom. Steps go along the ascending list of offered
 * percents, and the search for a fit walks down it and ends at 100 % without testing whether that
 * fits. The stored choice is checked against the list when it is read, not when it is written.
 */
#include "platform/qt/Zoom.h"

#include <QCoreApplication>
#include <QSettings>
#include <algorithm>
#include <iterator>

namespace velmora {

namespace {

const char* const kZoomKey = "view/zoom";

// QSettings cannot be copied, so it is built in the return statement. Each call makes a
// short-lived object, whose destructor writes out any change.
QSettings userSettings() {
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    return QSettings(organisation.isEmpty() ? QStringLiteral("velmora") : organisation,
                     application.isEmpty() ? QStringLiteral("velmora-reader") : application);
}

}  // namespace

bool isOfferedZoom(int percent) {
    return std::find(std::begin(kZoomPercents), std::end(kZoomPercents), percent) !=
           std::end(kZoomPercents);
}

QFont zoomedFont(const QFont& font, int percent) {
    QFont scaled = font;
    // A QFont is sized in pixels or in points, and the unused one reads -1; the branch keeps the
    // font's own unit.
    if (font.pixelSize() > 0) {
        scaled.setPixelSize(std::max(zoomed(font.pixelSize(), percent), 1));
    } else if (font.pointSizeF() > 0) {
        scaled.setPointSizeF(font.pointSizeF() * percent / 100.0);
    }
    return scaled;
}

bool zoomFits(int percent, QSize logicalWindow, QSize available, int smallestHeight) {
    // A 700 x 900 window in 1200 x 1000 fits at 150 %: 1050 wide, with 900 / 1.5 = 600 units of
    // height left. At 175 % it would be 1225 wide and fails.
    return zoomed(logicalWindow.width(), percent) <= available.width() &&
           logicalWindow.height() <= available.height() &&
           unzoomed(logicalWindow.height(), percent) >= smallestHeight;
}

int largestFittingZoom(QSize logicalWindow, QSize available, int smallestHeight) {
    return fittingZoomAtMost(std::end(kZoomPercents)[-1], logicalWindow, available, smallestHeight);
}

int fittingZoomAtMost(int percent, QSize logicalWindow, QSize available, int smallestHeight) {
    if (!isOfferedZoom(percent)) {
        return kNoZoom;
    }
    std::optional<int> candidate = percent;
    // The test for 100 % comes first, so the walk stops there even when the window is too large.
    while (candidate && *candidate > kNoZoom &&
           !zoomFits(*candidate, logicalWindow, available, smallestHeight)) {
        candidate = neighbourZoom(*candidate, false);
    }
    return candidate.value_or(kNoZoom);
}

std::optional<int> neighbourZoom(int percent, bool larger) {
    const auto at = std::find(std::begin(kZoomPercents), std::end(kZoomPercents), percent);
    if (at == std::end(kZoomPercents)) {
        return std::nullopt;
    }
    if (larger) {
        return at + 1 != std::end(kZoomPercents) ? std::optional<int>(at[1]) : std::nullopt;
    }
    return at != std::begin(kZoomPercents) ? std::optional<int>(at[-1]) : std::nullopt;
}

int firstStartZoom(int logicalWidth, int logicalHeight, int availableWidth, int availableHeight) {
    // Multiplying both sides avoids a rounded division: on a screen 1920 wide the limit is 768,
    // and a window of exactly 768 stays at 100 %.
    if (logicalWidth * 100 >= availableWidth * kSmallWindowPercentOfScreen) {
        return kNoZoom;
    }
    return largestFittingZoom(QSize(logicalWidth, logicalHeight),
                              QSize(availableWidth, availableHeight),
                              kSmallestFirstStartWindowHeight);
}

std::optional<int> rememberedZoom() {
    const QVariant value = userSettings().value(QLatin1String(kZoomKey));
    bool isNumber = false;
    const int percent = value.toInt(&isNumber);
    // A stored number outside the list, such as 130, counts as no choice.
    if (!value.isValid() || !isNumber || !isOfferedZoom(percent)) {
        return std::nullopt;
    }
    return percent;
}

void rememberZoom(int percent) {
    userSettings().setValue(QLatin1String(kZoomKey), percent);
}

void forgetZoom() {
    userSettings().remove(QLatin1String(kZoomKey));
}

}  // namespace velmora
