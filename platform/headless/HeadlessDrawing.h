// The headless drawing role: fixed font metrics, bitmaps as large as registered, and every
// drawing call recorded in drawn().
//
// Metrics, fixed so that expected pixels can be computed by hand:
// - 96 dots per inch (setVerticalDpi changes it);
// - the window's default font is 16 pixels high with an average character width of 7;
// - a font made by createFont is as high as asked; its characters are all 8 pixels wide when
//   its weight is 600 or more (bold), 7 pixels otherwise;
// - text measured in the default font is 7 pixels per character;
// - a measured text is as high as its font's character height + 4;
// - a bitmap is as large as registered with addBitmap.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Drawing.h"
#include "platform/HandleTable.h"

namespace velmora {

// One drawing call, as recorded. Which fields matter depends on the kind.
struct DrawRecord {
    enum class Kind { Text, Invert, Bitmap };
    Kind kind = Kind::Text;
    Rect rect;         // Text: the rectangle given; Invert: the band; Bitmap: x, y, w, h
    std::string text;  // Text only
    FontHandle font = kDefaultFont;  // Text only: the font selected when it was drawn
    bool bold = false;               // Text only: that font's weight is 600 or more
    unsigned flags = 0;              // Text only: TextFlag bits
    int bitmapResource = 0;          // Bitmap only: resource number of the bitmap drawn
    int commandId = 0;  // 0 for the main window, else the control being drawn by onDrawItem
};

class HeadlessDrawing final : public Drawing {
  public:
    static constexpr int kDefaultFontHeight = 16;
    static constexpr int kDefaultAverageCharWidth = 7;
    static constexpr int kLightCharWidth = 7;
    static constexpr int kBoldCharWidth = 8;
    static constexpr int kBoldWeight = 600;
    static constexpr int kDpi = 96;

    HeadlessDrawing();
    // Its surfaces refer back to it: it stays where it was made.
    HeadlessDrawing(const HeadlessDrawing&) = delete;
    HeadlessDrawing& operator=(const HeadlessDrawing&) = delete;

    void addBitmap(int resourceId, int width, int height);
    void setVerticalDpi(int dpi) { dpi_ = dpi; }
    // With recording off nothing is drawn into drawn(), and released font and bitmap handles
    // are handed out again.
    void setRecording(bool on) { recording_ = on; }

    // The surface an owner-drawn control is drawn on, reset to its command id.
    Surface& itemSurface(int commandId);

    const std::vector<DrawRecord>& drawn() const { return drawn_; }
    void clearDrawn() {
        drawn_.clear();
        lastPaintBegin_ = 0;
    }
    // Index in drawn() of the first record of the latest main-window paint.
    std::size_t lastPaintBegin() const { return lastPaintBegin_; }
    int paintCount() const { return paintCount_; }
    int liveBitmapCount() const { return bitmaps_.liveCount(); }
    int liveFontCount() const { return fonts_.liveCount(); }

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
    // A drawing surface: records into drawn(), or only measures.
    class RecordingSurface final : public Surface {
      public:
        RecordingSurface(HeadlessDrawing& drawing, bool records);
        void reset(int commandId);
        FontHandle selectFont(FontHandle font) override;
        Size measureText(const char* text, int length) override;
        void drawText(const char* text, int length, Rect rect, unsigned flags) override;
        void invertRect(Rect rect) override;
        void drawBitmap(BitmapHandle bitmap, int x, int y, int width, int height) override;

      private:
        bool records() const;
        DrawRecord& newRecord(DrawRecord::Kind kind);

        HeadlessDrawing& drawing_;
        bool records_;
        int commandId_ = 0;
        FontHandle font_ = kDefaultFont;
    };
    struct FontEntry {
        int height = 0;
        int weight = 0;
    };
    struct RegisteredBitmap {
        int resourceId = 0;
        Size size;
    };

    SlotReuse slotReuse() const { return recording_ ? SlotReuse::Never : SlotReuse::Allowed; }
    Size measure(FontHandle font, int length) const;
    bool fontIsBold(FontHandle font) const;
    const RegisteredBitmap* registeredBitmap(int resourceId) const;
    int bitmapResource(BitmapHandle bitmap) const;

    RecordingSurface paintSurface_{*this, true};
    RecordingSurface itemSurface_{*this, true};
    RecordingSurface measuringSurface_{*this, false};
    bool recording_ = true;
    int dpi_ = kDpi;
    std::vector<RegisteredBitmap> registeredBitmaps_;
    HandleTable<int> bitmaps_;  // the resource number of each loaded bitmap
    HandleTable<FontEntry> fonts_;
    std::vector<DrawRecord> drawn_;
    std::size_t lastPaintBegin_ = 0;
    int paintCount_ = 0;
};

}  // namespace velmora
