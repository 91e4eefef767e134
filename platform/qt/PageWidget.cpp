#include "platform/qt/PageWidget.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/qt/PageAccessible.h"
#include "platform/qt/PageImageMemory.h"
#include "platform/qt/Zoom.h"

namespace velmora {

PageWidget::PageWidget(QWidget* parent) : QWidget(parent), logicalSize_(size()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    makeImage();
    PageAccessible::install();
}

void PageWidget::setResizeHandler(std::function<void(QSize)> handler) {
    resized_ = std::move(handler);
}

void PageWidget::setFirstPaintHandler(std::function<void()> handler) {
    firstPainted_ = std::move(handler);
}

void PageWidget::setZoomedSize(QSize logicalSize, int percent) {
    const bool zoomChanged = percent != zoom_;
    const bool logicalChanged = logicalSize != logicalSize_;
    logicalSize_ = logicalSize;
    zoom_ = percent;
    const QSize shown = zoomed(logicalSize, percent);
    if (shown == size() && (zoomChanged || logicalChanged)) {
        makeImage();  // the same widget, at another zoom: no resize event will make it
        invalidateAll();
        if (logicalChanged && resized_) {
            resized_(logicalSize_);
        }
    }
    setFixedSize(shown);
}

QRegion PageWidget::zoomedRegion(const QRegion& logical) const {
    if (zoom_ == kNoZoom) {
        return logical;
    }
    QRegion shown;
    for (const QRect& rect : logical) {
        shown += zoomed(rect, zoom_).adjusted(-1, -1, 1, 1);  // smoothed edges reach a pixel out
    }
    return shown;
}

void PageWidget::showPainted(const QRegion& logical) {
    update(zoomedRegion(logical));
}

// Whole device pixels per widget pixel, so that a scroll moves whole rows of the image.
int PageWidget::scale() const {
    return std::max(1, static_cast<int>(std::ceil(devicePixelRatioF())));
}

void PageWidget::makeImage() {
    const int factor = scale();
    image_ =
        PageImageMemory::makeImage(std::max(width(), 1) * factor, std::max(height(), 1) * factor);
    // Painting in logical units fills the zoomed widget's device pixels.
    image_.setDevicePixelRatio(factor * (zoom_ / 100.0));
    image_.fill(Qt::white);
}

void PageWidget::invalidate(const QRect& rect) {
    invalid_ += rect & logicalRect();
}

void PageWidget::invalidateAll() {
    invalid_ = QRegion(logicalRect());
}

QRegion PageWidget::takeInvalid() {
    QRegion region = invalid_;
    invalid_ = QRegion();
    return region;
}

void PageWidget::scrollImage(int dy, const QRect& clip) {
    const QRect area = clip & logicalRect();
    if (dy == 0 || area.isEmpty()) {
        return;
    }
    // Rows can be moved only when a logical pixel is a whole number of image rows; at other
    // zooms the area is painted again.
    const int rowsPerPixelTimes100 = scale() * zoom_;
    if (std::abs(dy) >= area.height() || rowsPerPixelTimes100 % 100 != 0) {
        invalidate(area);
        return;
    }
    const int factor = rowsPerPixelTimes100 / 100;
    const int left = area.left() * factor;
    const int top = area.top() * factor;
    const int bottom = (area.top() + area.height()) * factor;  // one past the last row
    const int shift = dy * factor;
    const std::size_t bytes = static_cast<std::size_t>(area.width() * factor) * 4;
    auto row = [&](int y) { return image_.scanLine(y) + static_cast<std::ptrdiff_t>(left) * 4; };
    if (shift < 0) {
        for (int y = top; y < bottom + shift; ++y) {
            std::memcpy(row(y), row(y - shift), bytes);
        }
        invalidate(QRect(area.left(), area.bottom() + 1 + dy, area.width(), -dy));
    } else {
        for (int y = bottom - 1; y >= top + shift; --y) {
            std::memcpy(row(y), row(y - shift), bytes);
        }
        invalidate(QRect(area.left(), area.top(), area.width(), dy));
    }
    showPainted(area);
}

void PageWidget::setShownText(const QString& text) {
    if (text == shownText_) {
        return;
    }
    shownText_ = text;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent value(this, shownText_);
        QAccessible::updateAccessibility(&value);
        QAccessibleEvent description(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }
}

// The AT-SPI bridge turns the update into the text-changed signals (the old text deleted, the
// new one inserted) that a screen reader speaks, and the caret event puts its caret at the top.
void PageWidget::setReadingText(const QString& title, const QString& text) {
    const QString before = readingText_.whole();
    if (!readingText_.set(title, text) || !QAccessible::isActive()) {
        return;
    }
    QAccessibleTextUpdateEvent update(this, 0, before, readingText_.whole());
    QAccessible::updateAccessibility(&update);
    QAccessibleTextCursorEvent caret(this, 0);
    QAccessible::updateAccessibility(&caret);
}

void PageWidget::paintEvent(QPaintEvent* event) {
    const QRect target = event->rect();
    const int factor = scale();
    const QRect source(target.topLeft() * factor, target.size() * factor);  // image pixels
    {
        QPainter painter(this);
        painter.drawImage(target, image_, source);
    }
    if (firstPainted_) {
        std::function<void()> handler = std::move(firstPainted_);
        firstPainted_ = nullptr;
        handler();
    }
}

void PageWidget::resizeEvent(QResizeEvent* event) {
    if (zoom_ == kNoZoom) {
        logicalSize_ = event->size();
    }
    makeImage();
    invalidateAll();
    if (resized_) {
        resized_(logicalSize_);
    }
}

}  // namespace velmora
