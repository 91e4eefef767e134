// The reader's main window: a fixed-size top-level window with a menu bar holding the reader's
// pop-up and View ▸ Zoom, the page area and, beside it, the vertical scroll bar.
//
// At a zoom the page area keeps its logical size (what the reader lays out in) and every
// widget is drawn that much larger: the page, its controls' fonts, the scroll bar, the menus.
//
// The window does nothing of the reader's on its own: it hands its menu commands, its keys,
// its close requests and the frame size the window manager reports to the handlers its owner
// sets.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <functional>
#include <utility>
#include <vector>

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
        std::function<void(int percent)> zoomChosen;       // a zoom of View ▸ Zoom
        std::function<void(bool larger)> zoomStep;         // Zoom In or Zoom Out
        std::function<bool(int percent)> zoomFits;         // whether the screen takes a zoom
    };

    // `settings` gives the caption, the menu, and width × height as the size of the whole
    // window; the page area is what remains beside the scroll bar and below the menu bar.
    // `font` is the window's font, set before anything is measured with it.
    MainWindow(const MainWindowSettings& settings, const QFont& font);

    void setHandlers(Handlers handlers);
    PageWidget& page() { return *page_; }
    PageScrollBar& scrollBar() { return *scrollBar_; }
    // Sets the whole window's logical size, the page area taking what is left; the widgets
    // take it at the zoom.
    void setWindowSize(QSize size);
    // Draws the window at `percent` (platform/qt/Zoom.h), the page area's logical size kept.
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    // Ticks the zoom shown and offers only the zooms the screen takes.
    void showZoomChoices();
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
    void buildZoomMenu();
    int shownMenuHeight() const;
    void reportFrame();
    bool takeComfortKey(QKeyEvent& event);

    PageWidget* page_;
    PageScrollBar* scrollBar_;
    Handlers handlers_;
    bool forwardingWheel_ = false;
    int zoom_;
    QSize logicalSize_;   // the whole window's, as last set
    int menuHeight_ = 0;  // the menu bar's height at 100 %, which the logical layout counts
    QAction* zoomIn_ = nullptr;
    QAction* zoomOut_ = nullptr;
    std::vector<std::pair<int, QAction*>> zoomChoices_;  // by percent
};

}  // namespace velmora
