#include "platform/qt/QtWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "platform/qt/BookText.h"
#include "platform/qt/ComeForwardChannel.h"
#include "platform/qt/FileIconEngine.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/PageScrollBar.h"
#include "platform/qt/PageWidget.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtDrawing.h"
#include "platform/qt/QtSound.h"
#include "platform/qt/WindowActivation.h"
#include "platform/qt/Zoom.h"

namespace velmora {

namespace {

// A frame larger than this is not a window manager's decoration but a mistake of its report.
constexpr int kLargestFrame = 200;

}  // namespace

QtWindow::QtWindow(QtWindowState& state, QtDrawing& drawing, QtControls& controls, QtSound& sound)
    : state_(state), drawing_(drawing), controls_(controls), sound_(sound) {
    // Whether the program goes on after its window is gone is the reader's decision (Quit).
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

QtWindow::~QtWindow() {
    drawing_.abandonPaint();
    if (state_.window != nullptr) {
        MainWindow* window = state_.window;
        releaseMainWindow();
        delete window;
    }
}

void QtWindow::registerIcon(int resourceId, const QString& path) {
    icons_[resourceId].append(path);
}

QIcon QtWindow::windowIcon(int resourceId) {
    const auto icon = icons_.find(resourceId);
    if (icon != icons_.end()) {
        return QIcon(new FileIconEngine(icon->second));  // read when a window system asks
    }
    const QImage image = drawing_.bitmaps().imageOf(resourceId);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// --- what callers beside the reader read
// ----------------------------------------------------------

QWidget* QtWindow::mainWindow() const {
    return state_.window;
}

QWidget* QtWindow::pageWidget() const {
    return state_.window != nullptr ? &state_.window->page() : nullptr;
}

bool QtWindow::fireTimer(int timerId) {
    if (!timerSet(timerId)) {
        return false;
    }
    onTimer(timerId);
    return true;
}

bool QtWindow::timerSet(int timerId) const {
    const auto found = timers_.find(timerId);
    return found != timers_.end() && found->second->isActive();
}

bool QtWindow::listens() const {
    return channel_ != nullptr && channel_->listening();
}

// --- the window
// -----------------------------------------------------------------------------------

bool QtWindow::createMainWindow(const MainWindowSettings& settings) {
    if (state_.window != nullptr) {
        return false;  // the reader has one window
    }
    state_.window = new MainWindow(settings, drawing_.fonts().defaultFont());
    windowSize_ = QSize(settings.width, settings.height);
    frameFitted_ = false;
    shown_ = false;
    reportedSize_ = QSize();
    state_.window->setWindowIcon(windowIcon(settings.iconResource));
    connectHandlers();
    showAtZoom(startZoom());  // before the reader creates any control
    if (settings.className != nullptr && settings.className[0] != '\0') {
        channel_ = std::make_unique<ComeForwardChannel>(
            [this](const QByteArray& token) { comeForward(token); });
        channel_->listen(ComeForwardChannel::serverName(settings.className));
    }
    if (state_.events != nullptr) {
        state_.events->onCreate();
    }
    return true;
}

void QtWindow::connectHandlers() {
    MainWindow& window = *state_.window;
    MainWindow::Handlers handlers;
    handlers.command = [this](int commandId) {
        if (state_.events != nullptr) {
            state_.events->onCommand(commandId, 0);
        }
    };
    handlers.keyDown = [this](Key key) {
        if (state_.events != nullptr) {
            state_.events->onKeyDown(key);
        }
    };
    handlers.closeRequested = [this] { requestClose(); };
    handlers.focusStep = [this](bool forward) { return controls_.focusStep(forward); };
    handlers.choose = [this](int number) { controls_.chooseNth(number); };
    handlers.barCommand = [this](int commandId) { controls_.pressBarButton(commandId); };
    handlers.frameKnown = [this](QSize frameExtra) { fitFrame(frameExtra); };
    handlers.zoomChosen = [this](int percent) { setZoom(percent); };
    handlers.zoomStep = [this](bool larger) { stepZoom(larger); };
    handlers.zoomFits = [this](int percent) { return zoomFits(percent); };
    window.setHandlers(std::move(handlers));
    window.page().setResizeHandler([this](QSize size) { reportSize(size); });
    // The first page's sound starts once the page is on the screen, an event-loop turn later.
    sound_.hold();
    window.page().setFirstPaintHandler([this] {
        QMetaObject::invokeMethod(
            &state_.context, [this] { sound_.release(); }, Qt::QueuedConnection);
    });
    window.scrollBar().setRequestHandler([this](int requestCode) { sendScroll(requestCode); });
}

void QtWindow::showMainWindow() {
    if (state_.window == nullptr) {
        return;
    }
    shown_ = true;
    state_.window->show();
    state_.window->page().setFocus(Qt::OtherFocusReason);
    reportSize(state_.window->page().logicalSize());
    invalidateAll();
    updateNow();
}

// The reader hears of a size once, after the window is shown, and then of every change.
void QtWindow::reportSize(QSize size) {
    if (state_.window == nullptr || !shown_ || size == reportedSize_) {
        return;
    }
    reportedSize_ = size;
    if (state_.events != nullptr) {
        state_.events->onSize(size.width(), size.height());
    }
    state_.window->page().invalidateAll();
    schedulePaint();
}

// Makes the window smaller by its frame once, so that window and frame together take the size
// the reader computed for the whole window.
void QtWindow::fitFrame(QSize frameExtra) {
    if (frameFitted_ || state_.window == nullptr || frameExtra.width() > kLargestFrame ||
        frameExtra.height() > kLargestFrame) {
        return;
    }
    frameFitted_ = true;
    state_.window->setWindowSize(windowSize_ - frameExtra);
}

// --- zoom
// ------------------------------------------------------------------------------------------

QSize QtWindow::availableArea() const {
    if (availableArea_.isValid()) {
        return availableArea_;
    }
    QScreen* screen =
        state_.window != nullptr ? state_.window->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().size() : QSize();
}

bool QtWindow::zoomFits(int percent) const {
    return percent == kNoZoom || velmora::zoomFits(percent, windowSize_, availableArea());
}

// The zoom remembered, as far as the screen takes it; on a first start the rule for small
// windows.
int QtWindow::startZoom() const {
    const QSize available = availableArea();
    if (const std::optional<int> remembered = rememberedZoom()) {
        return fittingZoomAtMost(*remembered, windowSize_, available);
    }
    return firstStartZoom(windowSize_.width(), windowSize_.height(), available.width(),
                          available.height());
}

bool QtWindow::setZoom(int percent) {
    if (state_.window == nullptr || !isOfferedZoom(percent) || !zoomFits(percent)) {
        return false;
    }
    rememberZoom(percent);
    if (percent != state_.zoomPercent) {
        showAtZoom(percent);
        if (shown_) {
            invalidateAll();
            updateNow();
        }
    }
    return true;
}

void QtWindow::stepZoom(bool larger) {
    if (const std::optional<int> next = neighbourZoom(state_.zoomPercent, larger)) {
        setZoom(*next);
    }
}

// The page area keeps its logical width, so its lines break as before; its logical height
// follows the zoom, and the reader hears of it as of any new size.
void QtWindow::showAtZoom(int percent) {
    state_.zoomPercent = percent;
    state_.window->setZoom(percent);
    controls_.applyZoom();
}

int QtWindow::runMessageLoop() {
    if (!quitPosted_) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
    }
    quitPosted_ = false;  // taken, as the loop takes the quit message
    return exitCode_;
}

Rect QtWindow::clientRect() {
    if (state_.window == nullptr) {
        return Rect{};
    }
    const QSize size = state_.window->page().logicalSize();
    return Rect{0, 0, size.width(), size.height()};
}

void QtWindow::setCaption(const char* caption) {
    if (state_.window != nullptr) {
        state_.window->setWindowTitle(fromBookText(caption));
    }
}

void QtWindow::setPageReadingText(const char* title, const char* text) {
    if (state_.window != nullptr) {
        state_.window->page().setReadingText(fromBookText(title), fromBookText(text));
    }
}

void QtWindow::invalidateAll() {
    if (state_.window == nullptr) {
        return;
    }
    state_.window->page().invalidateAll();
    schedulePaint();
}

// The first paint is showMainWindow's.
void QtWindow::schedulePaint() {
    if (paintScheduled_ || state_.window == nullptr) {
        return;
    }
    paintScheduled_ = true;
    QMetaObject::invokeMethod(
        &state_.context,
        [this] {
            paintScheduled_ = false;
            if (shown_) {
                updateNow();
            }
        },
        Qt::QueuedConnection);
}

void QtWindow::updateNow() {
    if (drawing_.runPaintPasses(kMaxPaintPasses) && state_.window != nullptr) {
        controls_.repaintOwnerDrawn();
    }
}

// --- messages ---------------------------------------------------------------------------------

void QtWindow::postMessage(PostedMessage message) {
    ++pendingPosted_;
    QMetaObject::invokeMethod(
        &state_.context,
        [this, message] {
            --pendingPosted_;
            runPosted(message);
        },
        Qt::QueuedConnection);
}

// Scroll and close requests go to the window and are dropped once it is gone; quit is the
// program's.
void QtWindow::runPosted(PostedMessage message) {
    switch (message.kind) {
        case PostedKind::VerticalScroll:
            if (state_.window != nullptr) {
                sendScroll(message.value);
            }
            break;
        case PostedKind::Close:
            requestClose();
            break;
        case PostedKind::Quit:
            quitPosted_ = true;
            exitCode_ = message.value;
            if (loop_ != nullptr) {
                loop_->exit(message.value);
            }
            break;
    }
}

void QtWindow::sendScroll(int requestCode) {
    if (state_.events != nullptr) {
        state_.events->onVerticalScroll(requestCode);
    }
}

void QtWindow::requestClose() {
    if (state_.window != nullptr && (state_.events == nullptr || state_.events->onClose())) {
        destroyMainWindow();
    }
}

void QtWindow::destroyMainWindow() {
    if (state_.events != nullptr) {
        state_.events->onDestroy();
    }
    if (state_.window == nullptr) {
        return;
    }
    MainWindow* window = state_.window;
    releaseMainWindow();
    window->hide();
    window->deleteLater();  // this may run inside one of the window's own event handlers
}

// Forgets the window and everything that lives with it; the caller deletes it. A paint still
// running (the window was closed from a message box it showed) draws nothing from now on.
void QtWindow::releaseMainWindow() {
    drawing_.abandonPaint();
    killAllTimers();
    controls_.releaseAll();
    channel_.reset();
    MainWindow& window = *state_.window;
    window.setHandlers({});
    window.page().setResizeHandler({});
    window.page().setFirstPaintHandler({});
    sound_.dropHeld();  // a page that never reached the screen does not start its sound
    window.scrollBar().setRequestHandler({});
    state_.window = nullptr;
    shown_ = false;
}

// Shown again if minimised, repainted whole, then on top of the other windows, raised and
// activated with the token, where it is.
void QtWindow::comeForward(const QByteArray& token) {
    if (state_.window == nullptr) {
        return;
    }
    ++comeForwardRequests_;
    lastActivationToken_ = token;
    state_.window->setWindowState((state_.window->windowState() & ~Qt::WindowMinimized) |
                                  Qt::WindowActive);
    invalidateAll();
    updateNow();
    MainWindow* window = state_.window;
    if (window == nullptr) {
        return;  // the paint closed it
    }
    if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);  // hides the window
    }
    window->show();
    raiseAndActivate(*window, token);
}

// --- timers
// ---------------------------------------------------------------------------------------

void QtWindow::setTimer(int timerId, int milliseconds) {
    if (state_.window == nullptr) {
        return;
    }
    QTimer*& timer = timers_[timerId];
    if (timer == nullptr) {
        timer = new QTimer(&state_.context);
        QObject::connect(timer, &QTimer::timeout, &state_.context,
                         [this, timerId] { onTimer(timerId); });
    }
    timer->start(std::max(milliseconds, 1));  // a set timer always has an interval
}

// The timer may be killed from its own timeout: it is stopped at once and deleted later.
void QtWindow::killTimer(int timerId) {
    const auto found = timers_.find(timerId);
    if (found == timers_.end()) {
        return;
    }
    found->second->stop();
    found->second->deleteLater();
    timers_.erase(found);
}

void QtWindow::killAllTimers() {
    for (auto& [id, timer] : timers_) {
        timer->stop();
        timer->deleteLater();
    }
    timers_.clear();
}

void QtWindow::onTimer(int timerId) {
    if (state_.events != nullptr) {
        state_.events->onTimer(timerId);
    }
}

}  // namespace velmora
