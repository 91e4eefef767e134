// The Qt window role: the reader's real main window.
//
// Window: a fixed-size top-level window (caption, system menu, minimize box; no maximize box,
// no sizing border) with a menu bar holding one pop-up, the white page area and the vertical
// scroll bar beside it. The settings' width × height is the size of the whole window; once the
// window manager's frame is known the window is made that much smaller, so that the frame takes
// the size the reader asked for. clientRect() is the page area. Controls are children of the
// page area.
//
// Painting: updateNow() calls onPaint at once while part of the page is invalid (QtDrawing
// runs the passes, at most kMaxPaintPasses). A region made invalid by a resize or a scroll is
// painted from the event loop, once the window is shown, if the reader does not call updateNow
// first; Qt's own expose events only copy the page's image to the screen. Owner-drawn buttons
// are drawn by their own paint events, and asked to repaint after every page paint.
//
// Messages: posted messages run from the event loop in the order posted. Close asks onClose
// and, when it agrees, destroys the window (onDestroy, then the window and its controls and
// timers go). Quit ends runMessageLoop with its exit code (at once, if it comes before the loop
// runs). Closing the window never ends the application by itself.
//
// Zoom: View ▸ Zoom and Ctrl+Plus, Ctrl+Minus, Ctrl+0 draw the whole window larger without a
// new layout (platform/qt/Zoom.h): clientRect(), the sizes the reader hears and the places it
// gives its controls stay in the window's logical units, at every zoom. The window keeps its
// height and grows in width, so the page keeps its logical width (its lines break as at 100 %)
// and its logical height shrinks, which the reader hears as a new size. Only zooms whose window
// fits in the screen's available area are offered. The choice is remembered for the next
// start; a first start picks the largest zoom that fits when the window would take less than
// 40 % of the screen's width.
//
// Single instance: a window created with a class name listens on the per-user local socket of
// that name for the request to come forward (QtSystem sends it). On one the window is shown
// again if minimised (maximised stays maximised), put on top, raised and activated with the
// activation token the request carried (WindowActivation.h).
//
// Start-up: the window icon's files are read only when the window system asks for the icon,
// and a sound played while the first page is built starts one event-loop turn after the page
// area was first painted.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "platform/Window.h"
#include "platform/qt/QtWindowState.h"

class QEventLoop;
class QTimer;
class QWidget;

namespace velmora {

class ComeForwardChannel;
class QtControls;
class QtDrawing;
class QtSound;

class QtWindow final : public Window {
  public:
    static constexpr int kMaxPaintPasses = 8;

    QtWindow(QtWindowState& state, QtDrawing& drawing, QtControls& controls, QtSound& sound);
    ~QtWindow() override;
    QtWindow(const QtWindow&) = delete;
    QtWindow& operator=(const QtWindow&) = delete;

    // An icon file for an icon resource number; registering several files (one a size) gives
    // the icon all of them. The files are read only when the window system asks for a picture
    // of the icon. A window whose icon number has no icon registered uses the bitmap of that
    // number, if there is one.
    void registerIcon(int resourceId, const QString& path);

    // Paints from the event loop what nobody painted with updateNow in the meantime, once the
    // window is shown.
    void schedulePaint();
    // Sends a scroll request to the reader.
    void sendScroll(int requestCode);

    // The main window and its page area while the window exists, else nullptr.
    QWidget* mainWindow() const;
    QWidget* pageWidget() const;
    // Runs a set timer's handling at once; false when no timer of that id is set.
    bool fireTimer(int timerId);
    bool timerSet(int timerId) const;
    // Posted messages not yet run.
    int pendingPostedMessages() const { return pendingPosted_; }
    // The zoom the window is drawn at, in percent.
    int zoom() const { return state_.zoomPercent; }
    // Draws the window at a zoom of the list, remembered for the next start; false (and
    // nothing changes) when the window would not fit on the screen at that zoom.
    bool setZoom(int percent);
    bool zoomFits(int percent) const;
    // The screen area the window may take, in place of its screen's available geometry (tests
    // give the small offscreen screen a larger one); an invalid size goes back to the screen's.
    void setAvailableArea(QSize area) { availableArea_ = area; }
    // How many requests to come forward this window has acted on.
    int comeForwardRequests() const { return comeForwardRequests_; }
    // The activation token of the last request acted on; empty when it carried none.
    const QByteArray& lastActivationToken() const { return lastActivationToken_; }
    // Whether the window listens for the request to come forward.
    bool listens() const;

    void setEventHandler(WindowEvents* events) override { state_.events = events; }
    bool createMainWindow(const MainWindowSettings& settings) override;
    void showMainWindow() override;
    int runMessageLoop() override;
    Rect clientRect() override;
    void setCaption(const char* caption) override;
    void invalidateAll() override;
    void updateNow() override;
    void postMessage(PostedMessage message) override;
    void setTimer(int timerId, int milliseconds) override;
    void killTimer(int timerId) override;
    void setPageReadingText(const char* title, const char* text) override;

  private:
    void connectHandlers();
    void runPosted(PostedMessage message);
    void requestClose();
    void destroyMainWindow();
    void releaseMainWindow();
    void reportSize(QSize size);
    void fitFrame(QSize frameExtra);
    void comeForward(const QByteArray& token);
    QSize availableArea() const;
    int startZoom() const;
    void showAtZoom(int percent);
    void stepZoom(bool larger);
    QIcon windowIcon(int resourceId);
    void onTimer(int timerId);
    void killAllTimers();

    QtWindowState& state_;
    QtDrawing& drawing_;
    QtControls& controls_;
    QtSound& sound_;
    std::map<int, QStringList> icons_;
    bool paintScheduled_ = false;
    QSize windowSize_;  // the size the reader asked for, frame included
    QSize availableArea_;
    bool frameFitted_ = false;
    bool shown_ = false;
    QSize reportedSize_;
    std::unique_ptr<ComeForwardChannel> channel_;
    int comeForwardRequests_ = 0;
    QByteArray lastActivationToken_;
    std::map<int, QTimer*> timers_;  // children of the state's context
    int pendingPosted_ = 0;
    QEventLoop* loop_ = nullptr;  // the loop of runMessageLoop while it runs
    bool quitPosted_ = false;
    int exitCode_ = 0;
};

}  // namespace velmora
