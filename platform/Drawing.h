// The drawing role: fonts and their metrics, the main window's paint, a surface for measuring,
// and bitmaps by resource number.
#pragma once

#include "platform/PlatformTypes.h"

namespace velmora {

class Drawing {
  public:
    virtual ~Drawing() = default;

    // A font of the standard proportional face with the given character height and weight.
    virtual FontHandle createFont(int pixelHeight, int weight) = 0;
    virtual void destroyFont(FontHandle font) = 0;
    virtual FontMetrics defaultFontMetrics() = 0;
    virtual int verticalDpi() = 0;
    // The surface of the main window between beginPaint and endPaint.
    virtual Surface& beginPaint() = 0;
    virtual void endPaint() = 0;
    // A surface compatible with the screen, for measuring text outside a paint.
    virtual Surface& measuringSurface() = 0;
    // Bitmaps by resource number; 0 when there is no such bitmap.
    virtual BitmapHandle loadBitmap(int resourceId) = 0;
    virtual Size bitmapSize(BitmapHandle bitmap) = 0;
    virtual void releaseBitmap(BitmapHandle bitmap) = 0;
};

}  // namespace velmora
