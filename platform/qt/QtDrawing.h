// The Qt drawing role: fonts (FontTable), bitmaps (BitmapTable), and the paint of the page
// area. The reader paints into the page's backing image, never inside a Qt paint event: a
// paint pass clips to the part of the page that was invalid and erases it to white first.
//
// Screen readers: the texts a page paint draws, those of them that can be seen, become the page
// area's accessible value and description (PageAccessible), replacing the previous paint's.
#pragma once

#include <QPainter>
#include <QRegion>

#include "platform/Drawing.h"
#include "platform/qt/BitmapTable.h"
#include "platform/qt/FontTable.h"
#include "platform/qt/PageText.h"
#include "platform/qt/PainterSurface.h"
#include "platform/qt/QtWindowState.h"

namespace velmora {

class QtDrawing final : public Drawing {
  public:
    explicit QtDrawing(QtWindowState& state);
    QtDrawing(const QtDrawing&) = delete;
    QtDrawing& operator=(const QtDrawing&) = delete;

    FontTable& fonts() { return fonts_; }
    BitmapTable& bitmaps() { return bitmaps_; }
    int liveBitmapCount() const { return bitmaps_.liveCount(); }

    // Calls onPaint while part of the page is invalid, at most `maxPasses` times; a repaint
    // asked for inside onPaint runs right after it returns. Returns whether anything was
    // painted; false at once when called inside a paint.
    bool runPaintPasses(int maxPasses);
    // Ends a paint still running when the window goes: it draws nothing from now on.
    void abandonPaint();

    FontHandle createFont(int pixelHeight, int weight) override;
    void destroyFont(FontHandle font) override;
    FontMetrics defaultFontMetrics() override;
    int verticalDpi() override;
    Surface& beginPaint() override;
    void endPaint() override;
    Surface& measuringSurface() override;
    BitmapHandle loadBitmap(int resourceId) override;
    Size bitmapSize(BitmapHandle bitmap) override;
    void releaseBitmap(BitmapHandle bitmap) override;

  private:
    QtWindowState& state_;
    FontTable fonts_;
    BitmapTable bitmaps_;
    PainterSurface paintSurface_{fonts_, bitmaps_};
    PageText pageText_;  // what the page's paint in progress draws
    PainterSurface measuringSurface_{fonts_, bitmaps_};
    QPainter painter_;
    QRegion paintRegion_;
    bool painting_ = false;
};

}  // namespace velmora
