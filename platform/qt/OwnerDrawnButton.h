// A push button drawn by the reader: its paintEvent hands a painter over the button to a draw
// handler (the reader's draw-item handling), after painting the white face and, when it has
// one, the thin black border. The handler draws inside the border, in a rectangle that starts
// at (0, 0). No focus mark and no pressed look are drawn.
#pragma once

#include <QAbstractButton>
#include <functional>

#include "platform/PlatformTypes.h"

namespace velmora {

class OwnerDrawnButton final : public QAbstractButton {
    Q_OBJECT

  public:
    using DrawHandler = std::function<void(int commandId, QPainter& painter, Rect rect)>;

    OwnerDrawnButton(int commandId, bool border, DrawHandler draw, QWidget* parent);

    bool hasBorder() const { return border_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int commandId_;
    bool border_;
    DrawHandler draw_;
};

}  // namespace velmora
