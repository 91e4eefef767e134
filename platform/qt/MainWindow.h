// The reader's main window: a fixed-size top-level window with a menu bar holding one pop-up,
// the page area and, beside it, the vertical scroll bar.
//
// The window does nothing of the reader's on its own: it hands its menu commands, its keys,
// its close requests and the frame size the window manager reports to the handlers its owner
// sets.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <functional>

#include "platform/PlatformTypes.h"

namespace velmora {

class PageScrollBar;
class PageWidget;

class MainWindow final : public QMainWindow {
    Q_OBJECT

  public:
    struct Handlers {
        std::function<void(int commandId)> command;        // a menu item was chosen
        std::function<void(Key key)> keyDown;              // a key the page area did not take
        std::function<void()> closeRequested;              // the close box, or the system menu
        std::function<void(QSize frameExtra)> frameKnown;  // decoration size around the window
        std::function<bool(bool forward)> focusStep;       // Tab or Shift+Tab; false: not taken
        std::function<void(int number)> choose;            // keys 1-9: the page's n-th choice
        std::function<void(int commandId)> barCommand;     // a navigation bar shortcut
    };

    // `settings` gives the caption, the menu, and width × height as the size of the whole
    // window; the page area is what remains beside the scroll bar and below the menu bar.
    // `font` is the window's font, set before anything is measured with it.
    MainWindow(const MainWindowSettings& settings, const QFont& font);

    void setHandlers(Handlers handlers);
    PageWidget& page() { return *page_; }
    PageScrollBar& scrollBar() { return *scrollBar_; }
    // Sets the whole window's size, the page area taking what is left.
    void setWindowSize(QSize size);
    // Routes the keyboard comforts of a control's widget (scroll keys, Return, 1-9, bar
    // shortcuts) through this window and draws its focus ring.
    void watchControl(QWidget* control);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenu(const MainWindowSettings& settings);
    void reportFrame();
    bool takeComfortKey(QKeyEvent& event);

    PageWidget* page_;
    PageScrollBar* scrollBar_;
    Handlers handlers_;
    bool forwardingWheel_ = false;
};

}  // namespace velmora
