/*
 * Turns the page item list into pixels and control positions, measuring and drawing in the same
 * pass. A paint first rebuilds the page if it is dirty, then walks the items from the first one,
 * starting at the scroll offset. Text, tabs, pictures and controls gather in a pending line,
 * because a centred or right-aligned line can't be placed until its total width is known; a flush
 * then draws them at the shared line top. Flushing doesn't move down, so the code that ends a line
 * flushes first and starts the new line afterwards. The measuring and drawing steps need the
 * surface that exists only during the pass.
 */
#include "page/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmora {

namespace {

// Text is centred vertically in a rectangle as high as the line, so beside a tall picture it
// stands at the picture's middle.
constexpr unsigned kLineTextFlags = kTextSingleLine | kTextVerticalCenter | kTextNoPrefix;
constexpr unsigned kTitleFlags = kTextCenter | kTextTop | kTextSingleLine | kTextNoPrefix;
constexpr int kControlGap = 2;  // pixels after an answer box or a labelled button

// Serves text drawn at once across the full line. Queued pieces are drawn flush left instead,
// because their x already includes the alignment.
unsigned alignmentFlag(Alignment alignment) {
    switch (alignment) {
        case Alignment::Center:
            return kTextCenter;
        case Alignment::Right:
            return kTextRight;
        default:
            return kTextLeft;
    }
}

}  // namespace

// --- pending line -----------------------------------------------------------------------------

int PendingLine::totalWidth() const {
    int total = 0;
    for (int i = 0; i < count_; ++i) {
        total += pieces_[i].width;
    }
    return total;
}

void PendingLine::add(PageItemKind kind, int countOrRef, int width) {
    pieces_[count_++] = PendingPiece{kind, static_cast<std::int16_t>(countOrRef),
                                     static_cast<std::int16_t>(width), 0};
}

// The caller must have made room for the characters, their NUL and one more piece; nothing is
// checked here. The piece keeps its offset in the store: after a first piece of 5 characters at 0,
// the next one starts at 6.
void PendingLine::addText(const char* text, int count, int width) {
    std::memcpy(text_ + textUsed_, text, static_cast<std::size_t>(count));
    text_[textUsed_ + count] = '\0';
    pieces_[count_++] =
        PendingPiece{PageItemKind::Text, static_cast<std::int16_t>(count),
                     static_cast<std::int16_t>(width), static_cast<std::int16_t>(textUsed_)};
    textUsed_ += count + 1;
}

void PendingLine::clear() {
    count_ = 0;
    textUsed_ = 0;
}

// --- fonts --------------------------------------------------------------------------------------

PageLayout::PageLayout(Window& window, Drawing& drawing, Controls& controls, PageItemList& items,
                       PageControls& pageControls, PageMetrics& metrics, Scroller& scroller,
                       PageBuilder& builder, float fontPointSize)
    : window_(window),
      drawing_(drawing),
      controls_(controls),
      items_(items),
      pageControls_(pageControls),
      metrics_(metrics),
      scroller_(scroller),
      builder_(builder),
      fontPointSize_(fontPointSize),
      lineHeight_(metrics.baseLineHeight) {}

// Converts points to pixels, with 72 points to the inch, and rounds to the nearest: 10 points at
// 96 dpi is 13.33, so 13; 12 points is 16.
void PageLayout::createReaderFonts() {
    const float dpi = static_cast<float>(drawing_.verticalDpi());
    const int height = static_cast<int>(std::floor(fontPointSize_ * dpi / 72.0f + 0.5f));
    metrics_.boldFont = drawing_.createFont(height, kBoldWeight);
    metrics_.normalFont = drawing_.createFont(height, kNormalWeight);
    boldAtLayout_ = false;
}

void PageLayout::destroyReaderFonts() {
    drawing_.destroyFont(metrics_.normalFont);
    drawing_.destroyFont(metrics_.boldFont);
    // Back to the default font, so that a later selection can't use a destroyed handle.
    metrics_.normalFont = kDefaultFont;
    metrics_.boldFont = kDefaultFont;
}

// The weight for measuring. It runs ahead of the draw weight, because layout has already passed
// weight changes that still wait in the pending line.
FontHandle PageLayout::layoutFont() const {
    return boldAtLayout_ ? metrics_.boldFont : metrics_.normalFont;
}

// --- paint --------------------------------------------------------------------------------------

void PageLayout::paintPage() {
    if (pageDirty_) {
        rebuildPage();
    }
    layoutPass();
    // Set when the pass moved a control or the scroller's range update asked for it. The flag is
    // cleared before the update, so a request made by a paint that runs inside updateNow is kept.
    if (repaintRequested_) {
        repaintRequested_ = false;
        window_.invalidateAll();
        window_.updateNow();
    }
}

// The order matters: the old controls go before the item list that refers to their slots, and the
// metrics are refreshed before buildPage because the control builders read them. The list and the
// targets are emptied before the build as well, or they would wipe what the new page has just set.
void PageLayout::rebuildPage() {
    pageControls_.destroyPageControls();
    builder_.clearPageFlags();
    scroller_.resetPosition();
    const FontMetrics font = drawing_.defaultFontMetrics();
    metrics_.baseLineHeight = font.height;
    metrics_.averageCharWidth = font.averageCharWidth;
    metrics_.tabWidth = 2 * font.averageCharWidth;
    items_.clear();
    pending_.clear();
    scroller_.forgetContentHeight();
    builder_.clearTargets();
    builder_.buildPage();
    builder_.pageBuilt();
}

void PageLayout::layoutPass() {
    metrics_.lineTop = scroller_.offset();
    pageDirty_ = false;
    penX_ = kLeftMargin;
    rightLimit_ = scroller_.textArea().right - kRightMargin;
    continuing_ = false;

    Surface& surface = drawing_.beginPaint();
    surface_ = &surface;
    const Rect client = window_.clientRect();
    clientLeft_ = client.left;
    clientRight_ = client.right;
    for (int i = 0; i < items_.count(); ++i) {
        layoutItem(items_.item(i));
    }
    // A page need not end with a break, so what is left is drawn here and its line counted in the
    // content height.
    if (!pending_.empty()) {
        flush();
        newLine(lineHeight_ + 1);
    }
    // Taking the offset away again gives the content height whatever the scroll position: with an
    // offset of -40 and a last line ending at 560, it is 600.
    if (scroller_.updateRange(metrics_.lineTop - scroller_.offset())) {
        repaintRequested_ = true;
    }
    surface_ = nullptr;
    drawing_.endPaint();
}

void PageLayout::layoutItem(const PageItem& item) {
    switch (item.kind) {
        case PageItemKind::Text:
            layoutText(item.text);
            break;
        case PageItemKind::AlignLeft:
        case PageItemKind::AlignCenter:
        case PageItemKind::AlignRight:
            // Subtracting AlignLeft maps the item kinds 2, 3 and 4 to 0, 1 and 2, so Alignment
            // must keep the same order. The change is not queued: alignment is read when a line is
            // flushed, so it also applies to pieces already waiting.
            alignment_ = static_cast<Alignment>(static_cast<int>(item.kind) -
                                                static_cast<int>(PageItemKind::AlignLeft));
            break;
        case PageItemKind::BoldOn:
            layoutWeight(true);
            break;
        case PageItemKind::BoldOff:
            layoutWeight(false);
            break;
        case PageItemKind::ParagraphBreak:
            paragraphBreak_ = true;
            layoutBreak();
            break;
        case PageItemKind::LineBreak:
            layoutBreak();
            break;
        case PageItemKind::Tab:
            layoutTab();
            break;
        case PageItemKind::Title:
            layoutTitle(item.text);
            break;
        case PageItemKind::Picture:
            layoutPicture(item);
            break;
        case PageItemKind::AnswerBox:
        case PageItemKind::Button:
            layoutControl(item);
            break;
    }
}

// Flush before calling this, or waiting pieces would be drawn at the new line's top. Callers pass
// lineHeight_ as the advance, which is read before the reset to the base height. Clearing
// continuing_ here matters when a part flush left nothing pending, since the flush that ends such
// a line does nothing.
void PageLayout::newLine(int advance) {
    metrics_.lineTop += advance;
    lineHeight_ = metrics_.baseLineHeight;
    penX_ = kLeftMargin;
    continuing_ = false;
}

// --- items --------------------------------------------------------------------------------------

void PageLayout::layoutWeight(bool bold) {
    boldAtLayout_ = bold;
    // With nothing pending the draw weight can change at once. Otherwise the change is queued
    // between the pieces, so that those before it are still drawn in the old weight.
    if (pending_.empty()) {
        boldAtDraw_ = bold;
    } else {
        queue(bold ? PageItemKind::BoldOn : PageItemKind::BoldOff, 0, 0);
    }
}

void PageLayout::layoutBreak() {
    flush();
    metrics_.lineTop += lineHeight_;
    if (paragraphBreak_) {
        metrics_.lineTop += lineHeight_;
        paragraphBreak_ = false;
    }
    newLine(0);
}

// Tab stops are multiples of the tab width from the client's left edge; a tab that would
// reach the right limit is dropped.
void PageLayout::layoutTab() {
    const int tabWidth = metrics_.tabWidth;
    // Also keeps the remainder below from dividing by zero.
    if (tabWidth <= 0) {
        return;
    }
    // With a tab width of 14, a pen at 25 advances 3 to reach 28; a pen already on the stop at 28
    // advances a full 14.
    const int advance = tabWidth - penX_ % tabWidth;
    if (penX_ + advance < rightLimit_) {
        penX_ += advance;
        queue(PageItemKind::Tab, 0, advance);
    }
}

void PageLayout::layoutText(const char* text) {
    int remaining = static_cast<int>(std::strlen(text));
    while (remaining > 0) {
        const int available = rightLimit_ - penX_ - clientLeft_;
        int width = 0;
        int count = fitLine(text, remaining, available, width);
        if (count == 0 && penX_ == kLeftMargin) {
            // Not even the first word fits on an empty line: it is broken where the line
            // ends, so that the layout always moves on.
            count = fitCharacters(text, remaining, available, width);
        }
        // Nothing fits in the rest of a partly filled line, so the same text is tried again on a
        // new line. There at least one character is placed, which is why the loop ends.
        if (count == 0) {
            flush();
            newLine(lineHeight_ + 1);
            continue;
        }
        // A chunk that starts at the margin with more text to follow has the line to itself and
        // needs no queueing. A last chunk is queued even at the margin, because the next item may
        // continue its line.
        if (penX_ == kLeftMargin && count < remaining) {
            drawAtOnce(text, count);
        } else {
            queueText(text, count, width);
        }
        text += count;
        remaining -= count;
        if (remaining == 0) {
            // The line stays open and the pen stands after the text, ready for the next item.
            penX_ += width;
            return;
        }
        flush();
        newLine(lineHeight_ + 1);
    }
}

// The title is measured and drawn in the font of the bold-at-layout flag, centred across the
// whole client width; characters that do not fit on the one line are not shown.
void PageLayout::layoutTitle(const char* text) {
    const FontHandle kept = surface_->selectFont(metrics_.boldFont);
    const int length = static_cast<int>(std::strlen(text));
    const int available = rightLimit_ - clientLeft_;
    int width = 0;
    int count = fitLine(text, length, available, width);
    if (count == 0 && length > 0) {
        count = fitCharacters(text, length, available, width);
    }
    const Rect band{clientLeft_, metrics_.lineTop, clientRight_, metrics_.lineTop + lineHeight_};
    surface_->drawText(text, count, band, kTitleFlags);
    // The title band is shown inverted only while the page is at its top.
    if (scroller_.offset() == 0) {
        surface_->invertRect(band);
    }
    metrics_.lineTop += lineHeight_;
    surface_->selectFont(kept);
    lineHeight_ = metrics_.baseLineHeight;
    penX_ = kLeftMargin;
}

// A bitmap that cannot be read takes a whole line's width and no height, and nothing is drawn
// for it.
Size PageLayout::pictureSize(int resourceId) {
    const BitmapHandle bitmap = drawing_.loadBitmap(resourceId);
    if (bitmap == 0) {
        return Size{rightLimit_ - clientLeft_, 0};
    }
    // The bitmap is loaded just to be measured and released at once. The pending line holds only
    // its resource number, and drawPicture loads it again.
    const Size size = drawing_.bitmapSize(bitmap);
    drawing_.releaseBitmap(bitmap);
    return size;
}

void PageLayout::layoutPicture(const PageItem& item) {
    const Size size = pictureSize(item.ref);
    // Wraps only when something already takes up room on the line; at the margin a picture is
    // placed even if it is too wide, since a new line would offer no more space.
    if (size.width > rightLimit_ - penX_ && penX_ > kLeftMargin) {
        flush();
        newLine(lineHeight_);
    }
    queue(PageItemKind::Picture, item.ref, size.width);
    // Must come after the possible newLine above, which sets the height back to the base.
    lineHeight_ = std::max(lineHeight_, size.height);
    penX_ += size.width;
    if (item.inlineFlag == 0) {
        flush();
        newLine(lineHeight_);
    }
}

void PageLayout::layoutControl(const PageItem& item) {
    const bool answerBox = item.kind == PageItemKind::AnswerBox;
    const int index = item.ref;
    const int count = answerBox ? pageControls_.answerBoxCount() : pageControls_.buttonCount();
    // An item whose slot holds no control takes no space.
    if (index < 0 || index >= count) {
        return;
    }
    const int width =
        answerBox ? pageControls_.answerBox(index).width : pageControls_.button(index).width;
    const int height =
        answerBox ? pageControls_.answerBox(index).height : pageControls_.button(index).height;
    if (rightLimit_ - penX_ < width) {
        flush();
        newLine(lineHeight_);
    }
    queue(item.kind, index, width);
    lineHeight_ = std::max(lineHeight_, height);
    const bool picture = !answerBox && pageControls_.button(index).picture >= 0;
    // The gap moves the pen but is not part of the queued width. drawPiece adds the same gap when
    // it places the control, so the two rules must stay alike.
    penX_ += width + (picture ? 0 : kControlGap);
}

// --- fitting ------------------------------------------------------------------------------------

// Breaks at blanks: the longest prefix ending with a blank, or the whole text, whose width is
// less than `available`. Each candidate is measured from the start of the text.
int PageLayout::fitLine(const char* text, int length, int available, int& width) {
    // Selected on every call, because a flush in between may have left the draw weight's font on
    // the surface. The fitting and drawing that follow rely on this selection.
    surface_->selectFont(layoutFont());
    int count = 0;
    Size fitted;
    bool stopped = false;
    for (int i = 0; i < length; ++i) {
        if (text[i] != ' ') {
            continue;
        }
        const Size measured = surface_->measureText(text, i + 1);
        if (measured.width >= available) {
            stopped = true;
            break;
        }
        count = i + 1;
        fitted = measured;
    }
    // The text after the last blank is tried only if no shorter prefix was already too wide. When
    // "one two " fits but "one two three" does not, the result is 8 characters, including the
    // blank.
    if (!stopped && count < length) {
        const Size measured = surface_->measureText(text, length);
        if (measured.width < available) {
            count = length;
            fitted = measured;
        }
    }
    if (count > 0) {
        lineHeight_ = std::max(lineHeight_, fitted.height);
        width = fitted.width;
    }
    return count;
}

// The longest prefix narrower than `available`, at least one character: for a word wider
// than the whole line.
int PageLayout::fitCharacters(const char* text, int length, int available, int& width) {
    // A binary search; the length must be at least 1, which both callers ensure. Rounding the
    // middle up is needed for it to end: with low 4 and high 5, rounding down would give 4 again
    // and again.
    int low = 1;  // always placed, even when one character is too wide
    int high = length;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (surface_->measureText(text, middle).width < available) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    const Size measured = surface_->measureText(text, low);
    lineHeight_ = std::max(lineHeight_, measured.height);
    width = measured.width;
    return low;
}

// Selects no font: the surface still has the layout font that fitLine chose for this text.
void PageLayout::drawAtOnce(const char* text, int count) {
    const Rect rect{clientLeft_ + penX_, metrics_.lineTop, rightLimit_,
                    metrics_.lineTop + lineHeight_};
    surface_->drawText(text, count, rect, kLineTextFlags | alignmentFlag(alignment_));
}

// --- pending line -------------------------------------------------------------------------------

void PageLayout::queue(PageItemKind kind, int countOrRef, int width) {
    // The early flush draws what is there without moving down, so the line goes on at the same
    // height.
    if (pending_.full()) {
        flush(FlushKind::Part);
    }
    pending_.add(kind, countOrRef, width);
}

// A piece whose text does not fit in the store is drawn in parts the store can hold.
void PageLayout::queueText(const char* text, int count, int width) {
    // First empties the pending line to gain room, and cuts the text only if it is too long even
    // for an empty store. The extra 1 is for the NUL.
    while (count + 1 > pending_.freeText() || pending_.full()) {
        if (!pending_.empty()) {
            flush(FlushKind::Part);
            continue;
        }
        const int part = kPendingLineTextSize - 1;
        surface_->selectFont(layoutFont());  // the early flush drew in the draw weight
        const int partWidth = surface_->measureText(text, part).width;
        pending_.addText(text, part, partWidth);
        flush(FlushKind::Part);
        text += part;
        count -= part;
        // The rest gets the remaining width instead of a new measurement, so the parts add up to
        // the width that layoutText adds to the pen.
        width -= partWidth;
    }
    pending_.addText(text, count, width);
}

void PageLayout::flush(FlushKind kind) {
    if (!pending_.empty()) {
        flushLine(kind);
    }
}

int PageLayout::alignedStart(int totalWidth) const {
    switch (alignment_) {
        case Alignment::Center:
            // Centred between the client's left edge and the right limit.
            return (rightLimit_ - totalWidth + clientLeft_) / 2;
        case Alignment::Right:
            return rightLimit_ - totalWidth;
        default:
            return kLeftMargin;
    }
}

// Draws the pending line at the current line top and empties it. A part of a line (drawn
// early because the pending line was full) is aligned as if it were the whole line; the rest
// of the line follows it.
void PageLayout::flushLine(FlushKind kind) {
    // After a part flush the pending widths cover only the rest of the line, so aligning them
    // afresh would draw over the first part; the saved x is used instead.
    int x = continuing_ ? continueX_ : alignedStart(pending_.totalWidth());
    for (int i = 0; i < pending_.count(); ++i) {
        drawPiece(pending_.piece(i), x);
    }
    pending_.clear();
    continuing_ = kind == FlushKind::Part;
    continueX_ = x;
}

// Draws one piece at x and moves x past it, so the pieces must come in queue order. Weight pieces
// take no width but set the font for the text after them.
void PageLayout::drawPiece(const PendingPiece& piece, int& x) {
    switch (piece.kind) {
        case PageItemKind::Text: {
            surface_->selectFont(boldAtDraw_ ? metrics_.boldFont : metrics_.normalFont);
            const Rect rect{clientLeft_ + x, metrics_.lineTop, rightLimit_,
                            metrics_.lineTop + lineHeight_};
            surface_->drawText(pending_.text(piece), piece.countOrRef, rect,
                               kLineTextFlags | kTextLeft);
            x += piece.width;
            break;
        }
        case PageItemKind::BoldOn:
        case PageItemKind::BoldOff:
            boldAtDraw_ = piece.kind == PageItemKind::BoldOn;
            break;
        case PageItemKind::Picture:
            drawPicture(piece, x);
            break;
        case PageItemKind::AnswerBox: {
            const ControlHandle handle = pageControls_.answerBoxHandle(piece.countOrRef);
            placeControl(pageControls_.answerBox(piece.countOrRef), handle, x, piece.width);
            // Each answer box asks for the focus as its line is drawn, so the last request in a
            // pass comes from the last box on the page.
            if (handle != 0) {
                controls_.setFocus(handle);
            }
            x += piece.width + kControlGap;
            break;
        }
        case PageItemKind::Button: {
            ButtonRecord& record = pageControls_.button(piece.countOrRef);
            placeControl(record, pageControls_.buttonHandle(piece.countOrRef), x, piece.width);
            x += piece.width + (record.picture >= 0 ? 0 : kControlGap);
            break;
        }
        default:  // tab
            x += piece.width;
            break;
    }
}

void PageLayout::drawPicture(const PendingPiece& piece, int& x) {
    const BitmapHandle bitmap = drawing_.loadBitmap(piece.countOrRef);
    if (bitmap == 0) {
        // Skips the width reserved at layout, so the pieces after it keep their places.
        x += piece.width;
        return;
    }
    const Size size = drawing_.bitmapSize(bitmap);
    surface_->drawBitmap(bitmap, x, metrics_.lineTop, size.width, size.height);
    drawing_.releaseBitmap(bitmap);
    x += size.width;
}

// Shows a control only while it lies wholly above the text area's bottom edge, and moves it
// only when its place changed; a move asks for one full repaint.
template <class Record>
void PageLayout::placeControl(Record& record, ControlHandle handle, int x, int width) {
    if (handle == 0) {
        return;
    }
    const int top = metrics_.lineTop;
    // The bottom must lie strictly above the edge: with the edge at 400, a control 20 high is
    // shown at 379 but hidden at 380.
    controls_.showControl(handle, top + record.height < scroller_.textArea().bottom);
    // Narrowed to the record's type before comparing. On a long page a top beyond 32767 would
    // otherwise never equal the stored value, and each paint would move the control and ask for
    // another.
    const auto recordedTop = static_cast<std::int16_t>(top);
    if (x == record.x && recordedTop == record.y) {
        return;
    }
    record.x = x;
    record.y = recordedTop;
    controls_.moveControl(handle, Rect{x, top, x + width, top + record.height});
    // The repaint finds the control where it was recorded, so it doesn't ask for another on that
    // account.
    repaintRequested_ = true;
}

}  // namespace velmora
