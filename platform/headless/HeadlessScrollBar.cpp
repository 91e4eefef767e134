/*
 * Keeps one scroll state, set by the reader and changed by a simulated drag, with both of its
 * positions clamped to the same range. Scroll requests go straight to the window's handler without
 * being queued.
 */
#include "platform/headless/HeadlessScrollBar.h"

#include <algorithm>

#include "platform/headless/HeadlessControls.h"
#include "platform/headless/HeadlessWindow.h"

namespace velmora {

namespace {

// Last position the scroll bar allows; a page of 0 counts as 1.
int lastScrollPosition(const ScrollInfo& info) {
    // With a range of 0 to 99 and a page of 10 the last position is 90; the outer max keeps the
    // bounds given to std::clamp in order.
    return std::max(info.minimum, info.maximum - std::max(info.page, 1) + 1);
}

int clampToScrollRange(const ScrollInfo& info, int position) {
    return std::clamp(position, info.minimum, lastScrollPosition(info));
}

}  // namespace

HeadlessScrollBar::HeadlessScrollBar(HeadlessWindow& window, HeadlessControls& controls)
    : window_(window), controls_(controls) {}

void HeadlessScrollBar::dragThumb(int position) {
    // Set before the requests go out, because the handler can read it through scrollInfo; position
    // itself changes only through setScrollInfo.
    scroll_.trackPosition = clampToScrollRange(scroll_, position);
    window_.sendScroll(kScrollThumbTrack);
    window_.sendScroll(kScrollThumbPosition);
    window_.sendScroll(kScrollEnd);
}

bool HeadlessScrollBar::enabled() const {
    return lastScrollPosition(scroll_) > scroll_.minimum;
}

void HeadlessScrollBar::setScrollInfo(unsigned fields, const ScrollInfo& info) {
    if ((fields & kScrollRange) != 0) {
        scroll_.minimum = info.minimum;
        scroll_.maximum = info.maximum;
    }
    if ((fields & kScrollPage) != 0) {
        scroll_.page = std::max(info.page, 0);
    }
    if ((fields & kScrollPosition) != 0) {
        scroll_.position = info.position;
    }
    // Clamped once all fields are in: a page growing from 10 to 20 over 0 to 99 pulls position 90
    // back to 80.
    scroll_.position = clampToScrollRange(scroll_, scroll_.position);
    scroll_.trackPosition = clampToScrollRange(scroll_, scroll_.trackPosition);
}

void HeadlessScrollBar::scrollClientArea(int dy, Rect clip) {
    scrolledBy_ += dy;
    controls_.moveOverlapping(dy, clip);  // the children travel with the pixels
    window_.invalidateAll();
}

}  // namespace velmora
