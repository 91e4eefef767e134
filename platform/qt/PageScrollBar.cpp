#include "platform/qt/PageScrollBar.h"

#include <QSignalBlocker>
#include <algorithm>

#include "platform/qt/Zoom.h"

namespace velmora {

namespace {

constexpr int kLineStep = 16;  // the reader's own line step, for the bar's arrows' look

}  // namespace

PageScrollBar::PageScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setSingleStep(kLineStep);
    showHandleClearly(kNoZoom);
    connect(this, &QAbstractSlider::actionTriggered, this, &PageScrollBar::onAction);
    connect(this, &QAbstractSlider::sliderReleased, this, &PageScrollBar::onReleased);
    showInfo();
}

// The default style draws the handle nearly white on the light grey groove; a dark handle on
// a light groove makes it plain where the page stands. The arrows keep their own look.
void PageScrollBar::showHandleClearly(int percent) {
    setStyleSheet(QStringLiteral("QScrollBar:vertical { background: #e8e8e8; }"
                                 "QScrollBar::handle:vertical { background: #808080;"
                                 " min-height: %1px; border-radius: %2px; margin: 0 %3px; }")
                      .arg(zoomed(20, percent))
                      .arg(zoomed(3, percent))
                      .arg(zoomed(2, percent)));
}

void PageScrollBar::setZoom(int percent) {
    showHandleClearly(percent);
}

void PageScrollBar::setRequestHandler(std::function<void(int)> handler) {
    handler_ = std::move(handler);
}

int PageScrollBar::lastPosition() const {
    return std::max(info_.minimum, info_.maximum - std::max(info_.page, 1) + 1);
}

int PageScrollBar::clamp(int position) const {
    return std::clamp(position, info_.minimum, lastPosition());
}

bool PageScrollBar::scrolls() const {
    return lastPosition() > info_.minimum;
}

void PageScrollBar::setInfo(unsigned fields, const ScrollInfo& info) {
    if ((fields & kScrollRange) != 0) {
        info_.minimum = info.minimum;
        info_.maximum = info.maximum;
    }
    if ((fields & kScrollPage) != 0) {
        info_.page = std::max(info.page, 0);
    }
    if ((fields & kScrollPosition) != 0) {
        info_.position = info.position;
    }
    info_.position = clamp(info_.position);
    info_.trackPosition = clamp(info_.trackPosition);
    showInfo();
}

// In Qt's terms the range ends at the last position and the page step is the page, which
// gives the thumb its share of page / (maximum − minimum + 1).
void PageScrollBar::showInfo() {
    const QSignalBlocker blocker(this);
    setRange(info_.minimum, lastPosition());
    setPageStep(info_.page);
    if (!isSliderDown()) {
        setValue(info_.position);
    }
    setEnabled(scrolls());
}

void PageScrollBar::send(int requestCode) {
    if (handler_) {
        handler_(requestCode);
    }
}

void PageScrollBar::onAction(int action) {
    switch (action) {
        case SliderSingleStepSub:
            send(kScrollLineUp);
            break;
        case SliderSingleStepAdd:
            send(kScrollLineDown);
            break;
        case SliderPageStepSub:
            send(kScrollPageUp);
            break;
        case SliderPageStepAdd:
            send(kScrollPageDown);
            break;
        case SliderToMinimum:
            send(kScrollTop);
            break;
        case SliderToMaximum:
            send(kScrollBottom);
            break;
        case SliderMove:
            // The thumb dragged, or the wheel turned: the reader reads the thumb's place. A
            // turn that leaves the thumb where it is asks for nothing.
            if (!isSliderDown() && clamp(sliderPosition()) == info_.position) {
                break;
            }
            info_.trackPosition = clamp(sliderPosition());
            send(kScrollThumbTrack);
            if (!isSliderDown()) {
                send(kScrollEnd);
            }
            break;
        default:
            return;
    }
    // Qt has already moved the slider to where the action would take it; the reader decides.
    // Qt applies the slider position as the value once this returns.
    if (!isSliderDown()) {
        setSliderPosition(info_.position);
    }
}

void PageScrollBar::onReleased() {
    info_.trackPosition = clamp(sliderPosition());
    send(kScrollThumbPosition);
    send(kScrollEnd);
    showInfo();
}

}  // namespace velmora
