// The main window's paint: rebuilds the page when it is dirty, then lays the page item list
// out line by line to the width of the text area and draws it, moving the page's controls
// into place. Owns the reader's two fonts and the state of the line layout.
//
// Layout in short: text runs are broken at blanks; a line that one run fills by itself is
// drawn at once, anything else waits in the pending line (at most kPendingPieces pieces, their
// text in a kPendingLineTextSize-byte store) until the line ends and is then aligned and drawn
// together. Nothing is allocated while a page is rebuilt or laid out.
#pragma once

#include <cstdint>

#include "page/PageBuilder.h"
#include "page/PageControls.h"
#include "page/PageItems.h"
#include "page/Scroller.h"
#include "platform/Controls.h"
#include "platform/Drawing.h"
#include "platform/Window.h"

namespace velmora {

inline constexpr int kLeftMargin = 24;
inline constexpr int kRightMargin = 24;
inline constexpr int kPendingPieces = 10;
inline constexpr int kPendingLineTextSize = 200;
inline constexpr int kBoldWeight = 700;
inline constexpr int kNormalWeight = 300;  // a light weight, not the usual 400

enum class Alignment { Left = 0, Center = 1, Right = 2 };

// One piece of the pending line.
struct PendingPiece {
    PageItemKind kind = PageItemKind::Text;
    std::int16_t countOrRef = 0;  // text: characters; picture: bitmap; control: table index
    std::int16_t width = 0;
    std::int16_t textOffset = 0;  // text: where its characters start in the pending store
};

// The pieces that share the current line, waiting to be aligned and drawn.
class PendingLine {
  public:
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == kPendingPieces; }
    int count() const { return count_; }
    const PendingPiece& piece(int index) const { return pieces_[index]; }
    const char* text(const PendingPiece& piece) const { return text_ + piece.textOffset; }
    // Bytes still free in the text store; a text piece needs its characters and a NUL.
    int freeText() const { return kPendingLineTextSize - textUsed_; }
    int totalWidth() const;

    // Callers make room first (full(), freeText()).
    void add(PageItemKind kind, int countOrRef, int width);
    void addText(const char* text, int count, int width);
    void clear();

  private:
    PendingPiece pieces_[kPendingPieces];
    int count_ = 0;
    char text_[kPendingLineTextSize] = {};
    int textUsed_ = 0;
};

class PageLayout {
  public:
    // `fontPointSize` is the base text size in points (16, or 10 on small screens).
    PageLayout(Window& window, Drawing& drawing, Controls& controls, PageItemList& items,
               PageControls& pageControls, PageMetrics& metrics, Scroller& scroller,
               PageBuilder& builder, float fontPointSize);

    // On window creation, once the scroller knows the text area: creates the bold and normal
    // fonts.
    void createReaderFonts();
    // On window destruction: deletes the fonts.
    void destroyReaderFonts();

    // The paint handler: rebuilds the page when it is dirty, then lays it out and draws it.
    // Asks for one more full repaint when a control moved or the scroll range changed while
    // the page was scrolled.
    void paintPage();

    // The base text size of the fonts createReaderFonts makes; set before the window exists.
    void setFontPointSize(float points) { fontPointSize_ = points; }
    // The next paint rebuilds the page.
    void markPageDirty() { pageDirty_ = true; }
    bool pageDirty() const { return pageDirty_; }
    // The height of the current line; a built-in page may raise it while it is built.
    int lineHeight() const { return lineHeight_; }
    void setLineHeight(int height) { lineHeight_ = height; }
    // Starting over measures text in the normal weight again.
    void clearBoldAtLayout() { boldAtLayout_ = false; }

  private:
    void rebuildPage();
    void layoutPass();
    void layoutItem(const PageItem& item);
    void layoutText(const char* text);
    void layoutTitle(const char* text);
    void layoutTab();
    void layoutBreak();
    void layoutWeight(bool bold);
    void layoutPicture(const PageItem& item);
    void layoutControl(const PageItem& item);

    int fitLine(const char* text, int length, int available, int& width);
    int fitCharacters(const char* text, int length, int available, int& width);
    void drawAtOnce(const char* text, int count);
    void queue(PageItemKind kind, int countOrRef, int width);
    void queueText(const char* text, int count, int width);
    enum class FlushKind { LineEnd, Part };
    void flush(FlushKind kind = FlushKind::LineEnd);
    void flushLine(FlushKind kind);
    int alignedStart(int totalWidth) const;
    void drawPiece(const PendingPiece& piece, int& x);
    void drawPicture(const PendingPiece& piece, int& x);
    template <class Record>
    void placeControl(Record& record, ControlHandle handle, int x, int width);
    void newLine(int advance);
    FontHandle layoutFont() const;
    Size pictureSize(int resourceId);

    Window& window_;
    Drawing& drawing_;
    Controls& controls_;
    PageItemList& items_;
    PageControls& pageControls_;
    PageMetrics& metrics_;
    Scroller& scroller_;
    PageBuilder& builder_;
    float fontPointSize_;

    bool pageDirty_ = true;
    bool repaintRequested_ = false;
    // State of the pass being run.
    Surface* surface_ = nullptr;
    int clientLeft_ = 0;
    int clientRight_ = 0;
    int rightLimit_ = 0;
    int penX_ = kLeftMargin;
    // What carries over from pass to pass and from page to page.
    int lineHeight_;
    Alignment alignment_ = Alignment::Left;
    bool boldAtLayout_ = false;
    bool boldAtDraw_ = false;
    bool paragraphBreak_ = false;

    PendingLine pending_;
    // After a pending line had to be drawn before its line ended (too many pieces, or too
    // much text), the rest of that line continues where the drawn part ended.
    bool continuing_ = false;
    int continueX_ = 0;
};

}  // namespace velmora
