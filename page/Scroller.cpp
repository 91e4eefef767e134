#include "page/Scroller.h"

namespace velmora {

Scroller::Scroller(ScrollBar& scrollBar, Window& window, NavigationBarHost& navigationBar)
    : scrollBar_(scrollBar), window_(window), navigationBar_(navigationBar) {}

void Scroller::setBar(unsigned fields, int maximum, int position) {
    ScrollInfo info;
    info.minimum = 0;
    info.maximum = maximum;
    info.page = pageHeight_;
    info.position = position;
    scrollBar_.setScrollInfo(fields, info);
}

bool Scroller::updateRange(int contentHeight) {
    const int page = pageHeight_;
    if (contentHeight == lastContentHeight_ && page == lastPageHeight_) {
        return false;
    }
    lastContentHeight_ = contentHeight;
    lastPageHeight_ = page;
    const bool repaint = offset_ != 0;

    int maximum = page - 1;
    if (page <= 0) {
        maximum = contentHeight;  // no scroll page yet (before the first size change)
    } else if (contentHeight > page) {
        const int rest = contentHeight % page;
        maximum = rest == 0 ? contentHeight : contentHeight + page - rest;
    }
    savedMaximum_ = maximum;
    offset_ = 0;
    setBar(kScrollAll, maximum, 0);
    return repaint;
}

void Scroller::resetPosition() {
    setBar(kScrollPosition, 0, 0);
}

int Scroller::newPosition(int requestCode, const ScrollInfo& info) const {
    switch (requestCode) {
        case kScrollLineUp:
            return info.position - kScrollLineStep;
        case kScrollLineDown:
            return info.position + kScrollLineStep;
        case kScrollPageUp:
            return info.position - info.page;
        case kScrollPageDown:
            return info.position + info.page;
        case kScrollThumbTrack:
            return info.trackPosition;
        case kScrollTop:
            return info.minimum;
        case kScrollBottom:
            return info.maximum;
        default:
            return info.position;
    }
}

// Moves the drawn pixels and the controls instead of drawing the page again; the repaint
// that follows only has the uncovered strip to fill.
void Scroller::onVerticalScroll(int requestCode) {
    ScrollInfo info = scrollBar_.scrollInfo();
    const int old = info.position;
    info.position = newPosition(requestCode, info);
    scrollBar_.setScrollInfo(kScrollPosition, info);
    const int now = scrollBar_.scrollInfo().position;
    if (now == old) {
        return;
    }
    scrollBar_.scrollClientArea(old - now, textArea_);
    const bool wasAtTop = offset_ == 0;
    offset_ += old - now;
    if (wasAtTop != (offset_ == 0)) {
        // The title band is inverted only at the top: the pixels the scroll moved show it as
        // it was, so the page is painted whole when it leaves the top or comes back to it.
        window_.invalidateAll();
    }
    window_.updateNow();
}

bool Scroller::onKeyDown(Key key) {
    int request = 0;
    switch (key) {
        case Key::PageUp:
            request = kScrollPageUp;
            break;
        case Key::PageDown:
            request = kScrollPageDown;
            break;
        case Key::End:
            request = kScrollBottom;
            break;
        case Key::Home:
            request = kScrollTop;
            break;
        case Key::Up:
            request = kScrollLineUp;
            break;
        case Key::Down:
            request = kScrollLineDown;
            break;
        default:
            return false;
    }
    window_.postMessage({PostedKind::VerticalScroll, request});
    return true;
}

void Scroller::onSize(int clientWidth, int clientHeight) {
    textArea_ = Rect{0, 0, clientWidth, clientHeight - kNavigationBarHeight};
    navigationBar_.placeNavigationBar(clientWidth, clientHeight);
    pageHeight_ = clientHeight - kScrollPageReserve;
    setBar(kScrollRange | kScrollPage, savedMaximum_, 0);
}

}  // namespace velmora
