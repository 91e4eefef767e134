// The Qt 6 Widgets backend of the platform interface: the reader's real window.
//
// It needs a QApplication made before it and used on the same thread. The program registers
// its bitmaps, icons and wave sounds by number or name (files, or Qt resource paths ":/...")
// before the reader asks for them.
//
// Window: a fixed-size top-level window (caption, system menu, minimize box; no maximize box,
// no sizing border) with a menu bar holding one pop-up, the white page area and the vertical
// scroll bar beside it. The settings' width × height is the size of the whole window; once the
// window manager's frame is known the window is made that much smaller, so that the frame takes
// the size the reader asked for. clientRect() is the page area. Controls are children of the
// page area.
//
// Painting: the reader paints into the page's backing image, never inside a Qt paint event:
// updateNow() calls onPaint at once while part of the page is invalid, clipped to that part and
// with it erased to white. A repaint asked for inside onPaint runs right after it returns, at
// most kMaxPaintPasses passes in all. A region made invalid by a resize or a scroll is painted
// from the event loop, once the window is shown, if the reader does not call updateNow first;
// Qt's own expose events only copy the image to the screen. Owner-drawn buttons are drawn by
// their own paint events through onDrawItem, and asked to repaint after every page paint.
//
// Screen readers: the texts a page paint draws, those of them that can be seen, become the page
// area's accessible value and description (PageAccessible), replacing the previous paint's. The
// reader draws the whole page on every paint; controls carry their labels as accessible names.
//
// Text: the reader's 8-bit characters are read as Latin-1. Fonts are DejaVu Sans by pixel
// height; the window font is 14 pixels (16 high, 7 wide on average).
//
// Messages: posted messages run from the event loop in the order posted. Close asks onClose
// and, when it agrees, destroys the window (onDestroy, then the window and its controls and
// timers go). Quit ends runMessageLoop with its exit code (at once, if it comes before the loop
// runs). Closing the window never ends the application by itself.
//
// Single instance: a window created with a class name listens on the per-user local socket of
// that name for the request to come forward; bringRunningReaderForward sends it.
//
// Start-up: nothing that the first page does not need delays it. The window icon's files are
// read only when the window system asks for the icon, and a sound played while the first page
// is built starts one event-loop turn after the page area was first painted.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/qt/BitmapTable.h"
#include "platform/qt/FontTable.h"
#include "platform/qt/PageText.h"
#include "platform/qt/PainterSurface.h"
#include "platform/qt/WavePlayer.h"

class QEventLoop;
class QImage;
class QScrollBar;
class QTimer;
class QWidget;

namespace velmora {

class ComeForwardChannel;
class MainWindow;

class QtPlatform final : public Platform {
  public:
    static constexpr int kMaxPaintPasses = 8;
    static constexpr const char* kDefaultErrorCaption = "Error";
    // lastErrorCode after createControl without a main window (the usual "invalid window
    // handle" code).
    static constexpr std::uint32_t kErrorNoWindow = 1400;

    using MessageBoxAnswerer = std::function<MessageBoxAnswer(const char* text, const char* caption,
                                                              MessageBoxButtons buttons)>;

    QtPlatform();
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // --- resources ----------------------------------------------------------------------
    // A 24-bit BMP file (any image Qt reads) for a bitmap resource number.
    void registerBitmap(int resourceId, const QString& path);
    // An icon file for an icon resource number; registering several files (one a size) gives
    // the icon all of them. The files are read only when the window system asks for a picture
    // of the icon. A window whose icon number has no icon registered uses the bitmap of that
    // number, if there is one.
    void registerIcon(int resourceId, const QString& path);
    // A wave file for a sound resource name.
    void registerWave(const QString& name, const QString& path);

    // Answers message boxes instead of showing them (for tests); the caption it gets is the one
    // the box would show. An empty function shows real boxes again.
    void setMessageBoxAnswerer(MessageBoxAnswerer answerer);

    // --- test hooks ---------------------------------------------------------------------
    QWidget* mainWindowForTest() const;
    QWidget* pageWidgetForTest() const;
    QScrollBar* scrollBarForTest() const;
    // The widget of a live control, or nullptr.
    QWidget* controlWidgetForTest(ControlHandle control) const;
    // The live control with the focus in the main window; 0 for the page area or none.
    ControlHandle focusedControlForTest() const;
    // What the page area shows (the backing image), or nullptr without a window.
    const QImage* pageImageForTest() const;
    // Runs a set timer's handling at once; false when no timer of that id is set.
    bool fireTimerForTest(int timerId);
    bool timerSetForTest(int timerId) const;
    int pendingPostedMessagesForTest() const { return pendingPosted_; }
    // How many requests to come forward this window has acted on.
    int comeForwardRequestsForTest() const { return comeForwardRequests_; }
    bool listensForTest() const;
    QUrl soundSourceForTest() const { return sounds_.source(); }
    int liveBitmapCountForTest() const { return bitmaps_.liveCount(); }

    // "6.1.0-13-amd64" → 6.1; what cannot be read is 0.
    static OsVersion parseOsRelease(const char* release);

    // --- Platform -----------------------------------------------------------------------
    void setEventHandler(WindowEvents* events) override;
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
    void setScrollInfo(unsigned fields, const ScrollInfo& info, bool redraw) override;
    ScrollInfo scrollInfo() override;
    void scrollClientArea(int dy, Rect clip) override;
    ControlHandle createControl(const ControlSettings& settings) override;
    void destroyControl(ControlHandle control) override;
    void moveControl(ControlHandle control, Rect place, bool redraw) override;
    void showControl(ControlHandle control, bool visible) override;
    void enableControl(ControlHandle control, bool enabled) override;
    void setFocus(ControlHandle control) override;
    void setTextLimit(ControlHandle control, int maximumCharacters) override;
    int controlText(ControlHandle control, char* buffer, int capacity) override;
    bool checkState(ControlHandle control) override;
    void setCheckState(ControlHandle control, bool checked) override;
    void setButtonImage(ControlHandle control, BitmapHandle bitmap) override;
    KeyFilter* setKeyFilter(ControlHandle control, KeyFilter* filter) override;
    std::uint32_t lastErrorCode() override;
    FontHandle createFont(int pixelHeight, int weight) override;
    void destroyFont(FontHandle font) override;
    FontMetrics defaultFontMetrics() override;
    int verticalDpi() override;
    Surface& beginPaint() override;
    void endPaint() override;
    Surface& measuringSurface() override;
    BitmapHandle loadBitmap(int resourceId) override;
    Size bitmapSize(BitmapHandle bitmap) override;
    void releaseBitmap(BitmapHandle bitmap) override;
    MessageBoxAnswer messageBox(const char* text, const char* caption, MessageBoxButtons buttons,
                                MessageBoxOwner owner) override;
    int screenHeight() override;
    std::uint32_t tickCount() override;
    OsVersion osVersion() override;
    bool bringRunningReaderForward(const char* className) override;
    void playSound(const char* resourceName) override;
    void stopSound() override;

  private:
    struct Control {
        QPointer<QWidget> widget;
        ControlKind kind = ControlKind::PushButton;
        int commandId = 0;
        std::string text;  // the label as given (push buttons, check boxes, bitmap buttons)
        KeyFilter* keyFilter = nullptr;
    };

    Control* findControl(ControlHandle handle);
    const Control* findControl(ControlHandle handle) const;
    QWidget* makeControlWidget(const ControlSettings& settings);
    void connectClicks(QWidget* widget, int commandId);
    void drawItem(int commandId, QPainter& painter, Rect rect);
    void sendCommand(int commandId, int notificationCode);
    void sendScroll(int requestCode);
    void runPosted(PostedMessage message);
    void requestClose();
    void destroyMainWindow();
    void releaseMainWindow();
    void schedulePaint();
    void reportSize(QSize size);
    void fitFrame(QSize frameExtra);
    void comeForward();
    QIcon windowIcon(int resourceId);
    void onTimer(int timerId);
    void killAllTimers();

    // Declared first so that it goes last: queued calls and connections made with it as their
    // context die with it.
    QObject context_;
    WindowEvents* events_ = nullptr;
    FontTable fonts_;
    BitmapTable bitmaps_;
    std::map<int, QStringList> icons_;
    WavePlayer sounds_;
    PainterSurface paintSurface_{fonts_, bitmaps_};
    PageText pageText_;  // what the page's paint in progress draws
    PainterSurface measuringSurface_{fonts_, bitmaps_};
    QPainter painter_;
    QRegion paintRegion_;
    bool painting_ = false;
    bool paintScheduled_ = false;

    MainWindow* window_ = nullptr;  // owned; handed to deleteLater when destroyed
    QSize windowSize_;              // the size the reader asked for, frame included
    bool frameFitted_ = false;
    bool shown_ = false;
    QSize reportedSize_;
    std::unique_ptr<ComeForwardChannel> channel_;
    int comeForwardRequests_ = 0;

    std::map<ControlHandle, Control> controls_;
    ControlHandle nextControlHandle_ = 1;
    std::uint32_t lastError_ = 0;
    std::map<int, QTimer*> timers_;  // children of context_
    int pendingPosted_ = 0;
    QEventLoop* loop_ = nullptr;  // the loop of runMessageLoop while it runs
    bool quitPosted_ = false;
    int exitCode_ = 0;
    MessageBoxAnswerer answerer_;
};

}  // namespace velmora
