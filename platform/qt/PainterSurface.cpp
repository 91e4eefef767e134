#include "platform/qt/PainterSurface.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/qt/BookText.h"

namespace velmora {

PainterSurface::PainterSurface(const FontTable& fonts, const BitmapTable& bitmaps)
    : fonts_(fonts), bitmaps_(bitmaps) {}

void PainterSurface::begin(QPainter* painter, PageText* drawnText) {
    painter_ = painter;
    drawnText_ = painter != nullptr ? drawnText : nullptr;
    font_ = kDefaultFont;
}

QString PainterSurface::toQString(const char* text, int length) {
    if (text == nullptr || length <= 0) {
        return QString();
    }
    return fromBookText(text, length);
}

FontHandle PainterSurface::selectFont(FontHandle font) {
    FontHandle previous = font_;
    font_ = font;
    return previous;
}

// The width is the advance of the text; the height is the font's full height (ascent and
// descent), whatever the text.
Size PainterSurface::measureText(const char* text, int length) {
    QFontMetrics metrics(fonts_.font(font_));
    return Size{metrics.horizontalAdvance(toQString(text, length)), metrics.height()};
}

int PainterSurface::qtTextFlags(unsigned flags) {
    int qtFlags = Qt::AlignLeft;
    if ((flags & kTextCenter) != 0) {
        qtFlags = Qt::AlignHCenter;
    } else if ((flags & kTextRight) != 0) {
        qtFlags = Qt::AlignRight;
    }
    // Vertical centring applies to single lines only; everything else starts at the top.
    const bool singleLine = (flags & kTextSingleLine) != 0;
    qtFlags |= singleLine && (flags & kTextVerticalCenter) != 0 ? Qt::AlignVCenter : Qt::AlignTop;
    if (singleLine) {
        qtFlags |= Qt::TextSingleLine;
    }
    // Without the no-prefix switch an ampersand marks the next character ("&&" draws one).
    if ((flags & kTextNoPrefix) == 0) {
        qtFlags |= Qt::TextShowMnemonic;
    }
    return qtFlags;
}

void PainterSurface::drawText(const char* text, int length, Rect rect, unsigned flags) {
    if (painter_ == nullptr || rect.width() <= 0 || rect.height() <= 0 || length <= 0) {
        return;
    }
    painter_->setFont(fonts_.font(font_));
    painter_->setPen(Qt::black);
    // Qt clips the text to the rectangle, as the reader expects.
    const QRect box(rect.left, rect.top, rect.width(), rect.height());
    const QString characters = toQString(text, length);
    QRect bounds;
    painter_->drawText(box, qtTextFlags(flags), characters, &bounds);
    if (drawnText_ != nullptr) {
        drawnText_->add(bounds & box, shownCharacters(characters, flags));
    }
}

QString PainterSurface::shownCharacters(const QString& text, unsigned flags) {
    if ((flags & kTextNoPrefix) != 0 || !text.contains(QLatin1Char('&'))) {
        return text;
    }
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            ++i;  // the marked character follows (a second '&' is itself)
            if (i == text.size()) {
                break;
            }
        }
        shown += text[i];
    }
    return shown;
}

void PainterSurface::invertRect(Rect rect) {
    if (painter_ == nullptr || rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    painter_->save();
    painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter_->fillRect(QRect(rect.left, rect.top, rect.width(), rect.height()), Qt::white);
    painter_->restore();
}

void PainterSurface::drawBitmap(BitmapHandle bitmap, int x, int y, int width, int height) {
    const QImage* image = bitmaps_.image(bitmap);
    if (painter_ == nullptr || image == nullptr || width <= 0 || height <= 0) {
        return;
    }
    painter_->drawImage(QPoint(x, y), *image, QRect(0, 0, width, height));
}

}  // namespace velmora
