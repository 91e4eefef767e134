// A push button drawn by the reader: its paintEvent hands a painter over the button to a draw
// handler (the reader's draw-item handling), after painting the white face and, when it has
// one, the thin black border. The handler draws inside the border, in a rectangle that starts
// at (0, 0). With the focus, a ring is drawn over the edge (drawFocusRing); no pressed look
// is drawn. Return clicks it as Space does.
//
// Zoomed, the button is its logical size times the zoom and draws everything but the focus
// ring through a painter scaled by the zoom, so that the handler draws in logical units.
#pragma once

#include <QAbstractButton>
#include <functional>

#include "platform/PlatformTypes.h"

namespace velmora {

// The keyboard focus ring of the reader's controls: 2 px of dark blue with 1 px of white
// inside, so that it shows on the white page and on pictures alike.
inline constexpr int kFocusRingWidth = 3;
void drawFocusRing(QPainter& painter, QRect rect);

class OwnerDrawnButton final : public QAbstractButton {
    Q_OBJECT

  public:
    using DrawHandler = std::function<void(int commandId, QPainter& painter, Rect rect)>;

    OwnerDrawnButton(int commandId, bool border, DrawHandler draw, QWidget* parent);

    bool hasBorder() const { return border_; }
    // The size the reader gave the button and the zoom it is shown at, in percent.
    void setZoom(QSize logicalSize, int percent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int commandId_;
    bool border_;
    DrawHandler draw_;
    QSize logicalSize_;
    int zoom_ = 100;
};

}  // namespace velmora
