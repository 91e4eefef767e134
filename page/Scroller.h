// Vertical scrolling of the page and the window metrics it depends on: the text area above
// the navigation bar, the scroll page height, the scroll offset every layout pass starts at,
// and the scroll bar's range, which follows the height of the laid-out page.
#pragma once

#include "page/NavigationBarHost.h"
#include "platform/ScrollBar.h"
#include "platform/Window.h"

namespace velmora {

inline constexpr int kNavigationBarHeight = 25;
// Pixels one line up or down moves the page.
inline constexpr int kScrollLineStep = 16;
// The scroll page is this much shorter than the client area: the navigation bar and a margin
// so that a page step keeps a little of what was seen.
inline constexpr int kScrollPageReserve = 43;
// The range maximum before the first page has been measured.
inline constexpr int kInitialScrollMaximum = 400;

class Scroller {
  public:
    Scroller(ScrollBar& scrollBar, Window& window, NavigationBarHost& navigationBar);

    // 0 when the page is shown from its top, negative when scrolled down.
    int offset() const { return offset_; }
    // A new page is shown from its top.
    void resetOffset() { offset_ = 0; }

    Rect textArea() const { return textArea_; }
    void setTextArea(Rect area) { textArea_ = area; }
    int scrollPageHeight() const { return pageHeight_; }

    // At the end of every layout pass. Recomputes the range when the content height or the
    // scroll page height changed, bringing the page back to its top; returns true when the
    // pass just drawn used an offset that is no longer valid, so the window must be painted
    // again.
    bool updateRange(int contentHeight);
    // Moves the bar to its top without changing its range.
    void resetPosition();
    // Makes the next range update recompute the range (a rebuilt page).
    void forgetContentHeight() { lastContentHeight_ = 0; }
    // The height of the page as the last layout pass laid it out.
    int contentHeight() const { return lastContentHeight_; }

    // A scroll request (ScrollRequest code) from the bar, the keyboard or an answer box.
    void onVerticalScroll(int requestCode);
    // Posts the scroll request of a scrolling key; returns false for other keys.
    bool onKeyDown(Key key);
    // Sets the text area and the scroll page height for a new client size.
    void onSize(int clientWidth, int clientHeight);

  private:
    void setBar(unsigned fields, int maximum, int position);
    int newPosition(int requestCode, const ScrollInfo& info) const;

    ScrollBar& scrollBar_;
    Window& window_;
    NavigationBarHost& navigationBar_;
    Rect textArea_;
    int offset_ = 0;
    int pageHeight_ = 0;
    int savedMaximum_ = kInitialScrollMaximum;
    int lastContentHeight_ = 0;
    int lastPageHeight_ = 0;
};

}  // namespace velmora
