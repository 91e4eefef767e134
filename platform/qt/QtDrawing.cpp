#include "platform/qt/QtDrawing.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/MainWindow.h"
#include "platform/qt/PageWidget.h"
#include "platform/qt/Zoom.h"

namespace velmora {

namespace {

constexpr int kFallbackDpi = 96;

}  // namespace

QtDrawing::QtDrawing(QtWindowState& state) : state_(state) {}

bool QtDrawing::runPaintPasses(int maxPasses) {
    if (painting_) {
        return false;  // asked for inside a paint: the loop below runs it once that paint returns
    }
    bool painted = false;
    painting_ = true;
    for (int pass = 0; pass < maxPasses && state_.window != nullptr && state_.events != nullptr &&
                       state_.window->page().invalid();
         ++pass) {
        paintRegion_ = state_.window->page().takeInvalid();  // taken first: the paint may ask again
        state_.events->onPaint();
        if (painter_.isActive()) {
            endPaint();  // a paint that did not end its own
        }
        painted = true;
    }
    paintRegion_ = QRegion();
    painting_ = false;
    return painted;
}

void QtDrawing::abandonPaint() {
    paintSurface_.end();
    if (painter_.isActive()) {
        painter_.end();
    }
}

// --- fonts
// ----------------------------------------------------------------------------------------

FontHandle QtDrawing::createFont(int pixelHeight, int weight) {
    return fonts_.create(pixelHeight, weight);
}

void QtDrawing::destroyFont(FontHandle font) {
    fonts_.destroy(font);
}

FontMetrics QtDrawing::defaultFontMetrics() {
    const QFontMetrics metrics(fonts_.defaultFont());
    return FontMetrics{metrics.height(), metrics.averageCharWidth()};
}

int QtDrawing::verticalDpi() {
    QScreen* screen =
        state_.window != nullptr ? state_.window->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : kFallbackDpi;
}

// --- the page's paint
// -----------------------------------------------------------------------------

Surface& QtDrawing::beginPaint() {
    if (state_.window == nullptr || painter_.isActive()) {
        measuringSurface_.begin(nullptr);
        return measuringSurface_;  // draws nothing
    }
    PageWidget& page = state_.window->page();
    if (!painting_) {
        paintRegion_ = page.takeInvalid();  // a paint outside updateNow takes what is invalid
    }
    painter_.begin(&page.image());
    // Zoomed, pictures are scaled with the page: smoothly, as the text is drawn at that size.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, state_.zoomPercent != kNoZoom);
    painter_.setClipRegion(paintRegion_);
    painter_.fillRect(paintRegion_.boundingRect(), Qt::white);  // the background is erased
    pageText_.clear();
    paintSurface_.begin(&painter_, &pageText_);
    return paintSurface_;
}

// The reader lays out and draws the whole page on every paint, the clip only limiting which
// pixels change, so the texts of one paint are all the page holds.
void QtDrawing::endPaint() {
    paintSurface_.end();
    if (!painter_.isActive()) {
        return;
    }
    painter_.end();
    if (state_.window != nullptr) {
        PageWidget& page = state_.window->page();
        page.showPainted(paintRegion_);
        page.setShownText(pageText_.visibleText(page.logicalRect()));
    }
}

Surface& QtDrawing::measuringSurface() {
    measuringSurface_.begin(nullptr);
    return measuringSurface_;
}

// --- bitmaps
// --------------------------------------------------------------------------------------

BitmapHandle QtDrawing::loadBitmap(int resourceId) {
    return bitmaps_.load(resourceId);
}

Size QtDrawing::bitmapSize(BitmapHandle bitmap) {
    return bitmaps_.size(bitmap);
}

void QtDrawing::releaseBitmap(BitmapHandle bitmap) {
    bitmaps_.release(bitmap);
}

}  // namespace velmora
