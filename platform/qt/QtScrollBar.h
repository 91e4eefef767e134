// The Qt scroll bar role: the main window's PageScrollBar, and QWidget::scroll of the page's
// pixels with the controls over them.
#pragma once

#include "platform/ScrollBar.h"
#include "platform/qt/QtWindowState.h"

namespace velmora {

class QtControls;
class QtWindow;

class QtScrollBar final : public ScrollBar {
  public:
    QtScrollBar(QtWindowState& state, QtWindow& window, QtControls& controls);
    QtScrollBar(const QtScrollBar&) = delete;
    QtScrollBar& operator=(const QtScrollBar&) = delete;

    void setScrollInfo(unsigned fields, const ScrollInfo& info) override;
    ScrollInfo scrollInfo() override;
    void scrollClientArea(int dy, Rect clip) override;

  private:
    QtWindowState& state_;
    QtWindow& window_;
    QtControls& controls_;
};

}  // namespace velmora
