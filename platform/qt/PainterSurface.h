// A Surface over a QPainter: the page's backing image during a paint, an owner-drawn button
// while it is drawn, or no painter at all for a surface that only measures.
#pragma once

#include <QString>

#include "platform/PlatformTypes.h"
#include "platform/qt/BitmapTable.h"
#include "platform/qt/FontTable.h"
#include "platform/qt/PageText.h"

class QPainter;

namespace velmora {

class PainterSurface final : public Surface {
  public:
    PainterSurface(const FontTable& fonts, const BitmapTable& bitmaps);

    // Draws through `painter` from now on, in the default font; nullptr only measures. Every
    // text drawn is also added to `drawnText`, when given.
    void begin(QPainter* painter, PageText* drawnText = nullptr);
    void end() {
        painter_ = nullptr;
        drawnText_ = nullptr;
    }
    bool drawing() const { return painter_ != nullptr; }

    FontHandle selectFont(FontHandle font) override;
    Size measureText(const char* text, int length) override;
    void drawText(const char* text, int length, Rect rect, unsigned flags) override;
    void invertRect(Rect rect) override;
    void drawBitmap(BitmapHandle bitmap, int x, int y, int width, int height) override;

    // The reader's texts are 8-bit characters; each byte is one character.
    static QString toQString(const char* text, int length);
    // Qt alignment and text flags for the reader's TextFlag bits.
    static int qtTextFlags(unsigned flags);
    // The characters a text drawn with these flags shows: without the no-prefix switch an
    // ampersand is a mark, not a character ("&&" shows one).
    static QString shownCharacters(const QString& text, unsigned flags);

  private:
    const FontTable& fonts_;
    const BitmapTable& bitmaps_;
    QPainter* painter_ = nullptr;
    PageText* drawnText_ = nullptr;
    FontHandle font_ = kDefaultFont;
};

}  // namespace velmora
