#include "platform/qt/OwnerDrawnButton.h"

#include <QPainter>

namespace velmora {

OwnerDrawnButton::OwnerDrawnButton(int commandId, bool border, DrawHandler draw, QWidget* parent)
    : QAbstractButton(parent), commandId_(commandId), border_(border), draw_(std::move(draw)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OwnerDrawnButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QRect inside = rect();
    if (border_) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        inside = rect().adjusted(1, 1, -1, -1);
    }
    if (!draw_ || inside.isEmpty()) {
        return;
    }
    painter.setClipRect(inside);
    painter.translate(inside.topLeft());
    draw_(commandId_, painter, Rect{0, 0, inside.width(), inside.height()});
}

}  // namespace velmora
