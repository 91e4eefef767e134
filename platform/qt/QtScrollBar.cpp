/*
 * Forwards scroll bar state and page scrolling to the main window in the shared state; while there
 * is no window, changes are dropped and queries return a default ScrollInfo.
 */
#include "platform/qt/QtScrollBar.h"

#include "platform/qt/MainWindow.h"
#include "platform/qt/PageScrollBar.h"
#include "platform/qt/PageWidget.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtWindow.h"

namespace velmora {

QtScrollBar::QtScrollBar(QtWindowState& state, QtWindow& window, QtControls& controls)
    : state_(state), window_(window), controls_(controls) {}

void QtScrollBar::setScrollInfo(unsigned fields, const ScrollInfo& info) {
    if (state_.window != nullptr) {
        state_.window->scrollBar().setInfo(fields, info);  // Qt repaints the bar when it changes
    }
}

ScrollInfo QtScrollBar::scrollInfo() {
    return state_.window != nullptr ? state_.window->scrollBar().info() : ScrollInfo{};
}

void QtScrollBar::scrollClientArea(int dy, Rect clip) {
    if (state_.window == nullptr || dy == 0) {
        return;
    }
    state_.window->page().scrollImage(dy, QRect(clip.left, clip.top, clip.width(), clip.height()));
    controls_.moveOverlapping(dy, clip);  // the controls travel with the pixels
    // Queued, not immediate: several scrolls within one event-loop turn share a single paint,
    // unless updateNow paints the invalid part sooner.
    window_.schedulePaint();
}

}  // namespace velmora
