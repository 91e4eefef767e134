/*
 * Paints a push button whose face comes from a draw handler and turns a plain Return into a click.
 * The stored logical size and zoom decide the painter's scale, so the handler works in unscaled
 * units while the border and clip are set up around it. The focus ring comes last, over whatever
 * was drawn.
 */
#include "platform/qt/OwnerDrawnButton.h"

#include <QKeyEvent>
#include <QPainter>

namespace velmora {

void drawFocusRing(QPainter& painter, QRect rect) {
    painter.save();
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 70, 200), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // A 2 px pen is centred on its line, so moving in by 1 keeps it within the widget: at width
    // 100 it fills columns 0-1 and 98-99. The white line below then takes columns 2 and 97.
    painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(rect.adjusted(2, 2, -3, -3));
    painter.restore();
}

OwnerDrawnButton::OwnerDrawnButton(int commandId, bool border, DrawHandler draw, QWidget* parent)
    : QAbstractButton(parent), commandId_(commandId), border_(border), draw_(std::move(draw)) {
    // Qt no longer clears the background, so paintEvent must fill the whole rect itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);  // word and picture buttons look like the page's text
}

void OwnerDrawnButton::setZoom(QSize logicalSize, int percent) {
    // Only a changed size or zoom repaints; the widget's own geometry is not touched here.
    if (logicalSize == logicalSize_ && percent == zoom_) {
        return;
    }
    logicalSize_ = logicalSize;
    zoom_ = percent;
    update();
}

void OwnerDrawnButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QRect whole = rect();
    if (zoom_ != 100) {
        painter.scale(zoom_ / 100.0, zoom_ / 100.0);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        whole = QRect(QPoint(0, 0), logicalSize_);
    }
    QRect inside = whole;
    if (border_) {
        painter.setPen(Qt::black);
        // A 1 px outline reaches one pixel past the rectangle's width and height, hence the -1.
        painter.drawRect(whole.adjusted(0, 0, -1, -1));
        inside = whole.adjusted(1, 1, -1, -1);
    }
    if (draw_ && !inside.isEmpty()) {
        painter.save();
        painter.setClipRect(inside);
        painter.translate(inside.topLeft());
        draw_(commandId_, painter, Rect{0, 0, inside.width(), inside.height()});
        painter.restore();
    }
    if (hasFocus()) {
        // Back to widget pixels, so the ring keeps its thickness at every zoom.
        painter.resetTransform();
        drawFocusRing(painter, rect());
    }
}

void OwnerDrawnButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace velmora
