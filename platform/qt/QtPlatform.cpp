#include "platform/qt/QtPlatform.h"

#include <sys/utsname.h>

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/qt/AnswerBox.h"
#include "platform/qt/ComeForwardChannel.h"
#include "platform/qt/FileIconEngine.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/OwnerDrawnButton.h"
#include "platform/qt/PageScrollBar.h"
#include "platform/qt/PageWidget.h"

namespace velmora {

namespace {

constexpr int kUnlimitedText = 32767;  // QLineEdit's own maximum
constexpr int kFallbackDpi = 96;
// A frame larger than this is not a window manager's decoration but a mistake of its report.
constexpr int kLargestFrame = 200;

// Whether a widget's place overlaps a rectangle, edges excluded (as two controls side by side
// do not overlap).
bool overlaps(const QRect& place, const Rect& rect) {
    return place.left() < rect.right && rect.left < place.left() + place.width() &&
           place.top() < rect.bottom && rect.top < place.top() + place.height();
}

QString latin1(const char* text) {
    return QString::fromLatin1(text != nullptr ? text : "");
}

// Qt buttons take '&' as a mnemonic mark; the reader's labels show it as it is.
QString withoutMnemonics(QString label) {
    return label.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

QtPlatform::QtPlatform() {
    // Whether the program goes on after its window is gone is the reader's decision (Quit).
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

QtPlatform::~QtPlatform() {
    if (painter_.isActive()) {
        painter_.end();
    }
    if (window_ != nullptr) {
        MainWindow* window = window_;
        releaseMainWindow();
        delete window;
    }
}

// --- resources ----------------------------------------------------------------------------------

void QtPlatform::registerBitmap(int resourceId, const QString& path) {
    bitmaps_.registerFile(resourceId, path);
}

void QtPlatform::registerIcon(int resourceId, const QString& path) {
    icons_[resourceId].append(path);
}

void QtPlatform::registerWave(const QString& name, const QString& path) {
    sounds_.registerWave(name, path);
}

void QtPlatform::setMessageBoxAnswerer(MessageBoxAnswerer answerer) {
    answerer_ = std::move(answerer);
}

QIcon QtPlatform::windowIcon(int resourceId) {
    const auto icon = icons_.find(resourceId);
    if (icon != icons_.end()) {
        return QIcon(new FileIconEngine(icon->second));  // read when a window system asks
    }
    const QImage image = bitmaps_.imageOf(resourceId);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// --- test hooks ---------------------------------------------------------------------------------

QWidget* QtPlatform::mainWindowForTest() const {
    return window_;
}

QWidget* QtPlatform::pageWidgetForTest() const {
    return window_ != nullptr ? &window_->page() : nullptr;
}

QScrollBar* QtPlatform::scrollBarForTest() const {
    return window_ != nullptr ? &window_->scrollBar() : nullptr;
}

QWidget* QtPlatform::controlWidgetForTest(ControlHandle control) const {
    const Control* found = findControl(control);
    return found != nullptr ? found->widget.data() : nullptr;
}

ControlHandle QtPlatform::focusedControlForTest() const {
    QWidget* focused = window_ != nullptr ? window_->focusWidget() : nullptr;
    for (const auto& [handle, control] : controls_) {
        if (focused != nullptr && control.widget == focused) {
            return handle;
        }
    }
    return 0;
}

const QImage* QtPlatform::pageImageForTest() const {
    return window_ != nullptr ? &window_->page().image() : nullptr;
}

bool QtPlatform::fireTimerForTest(int timerId) {
    if (!timerSetForTest(timerId)) {
        return false;
    }
    onTimer(timerId);
    return true;
}

bool QtPlatform::timerSetForTest(int timerId) const {
    const auto found = timers_.find(timerId);
    return found != timers_.end() && found->second->isActive();
}

bool QtPlatform::listensForTest() const {
    return channel_ != nullptr && channel_->listening();
}

OsVersion QtPlatform::parseOsRelease(const char* release) {
    OsVersion version;
    if (release == nullptr) {
        return version;
    }
    const char* p = release;
    auto number = [&p] {
        int value = 0;
        while (*p >= '0' && *p <= '9' && value < 100000) {
            value = value * 10 + (*p++ - '0');
        }
        return value;
    };
    version.major = number();
    if (p != release && *p == '.') {
        ++p;
        version.minor = number();
    }
    return version;
}

// --- window -------------------------------------------------------------------------------------

void QtPlatform::setEventHandler(WindowEvents* events) {
    events_ = events;
}

bool QtPlatform::createMainWindow(const MainWindowSettings& settings) {
    if (window_ != nullptr) {
        return false;  // the reader has one window
    }
    window_ = new MainWindow(settings, fonts_.defaultFont());
    windowSize_ = QSize(settings.width, settings.height);
    frameFitted_ = false;
    shown_ = false;
    reportedSize_ = QSize();
    window_->setWindowIcon(windowIcon(settings.iconResource));

    MainWindow::Handlers handlers;
    handlers.command = [this](int commandId) { sendCommand(commandId, 0); };
    handlers.keyDown = [this](Key key) {
        if (events_ != nullptr) {
            events_->onKeyDown(key);
        }
    };
    handlers.closeRequested = [this] { requestClose(); };
    handlers.frameKnown = [this](QSize frameExtra) { fitFrame(frameExtra); };
    window_->setHandlers(std::move(handlers));
    window_->page().setResizeHandler([this](QSize size) { reportSize(size); });
    // The first page's sound starts once the page is on the screen, an event-loop turn later.
    sounds_.hold();
    window_->page().setFirstPaintHandler([this] {
        QMetaObject::invokeMethod(
            &context_, [this] { sounds_.release(); }, Qt::QueuedConnection);
    });
    window_->scrollBar().setRequestHandler([this](int requestCode) { sendScroll(requestCode); });

    if (settings.className != nullptr && settings.className[0] != '\0') {
        channel_ = std::make_unique<ComeForwardChannel>([this] { comeForward(); });
        channel_->listen(ComeForwardChannel::serverName(settings.className));
    }
    if (events_ != nullptr) {
        events_->onCreate();
    }
    return true;
}

void QtPlatform::showMainWindow() {
    if (window_ == nullptr) {
        return;
    }
    shown_ = true;
    window_->show();
    window_->page().setFocus(Qt::OtherFocusReason);
    reportSize(window_->page().size());
    invalidateAll();
    updateNow();
}

// The reader hears of a size once, after the window is shown, and then of every change.
void QtPlatform::reportSize(QSize size) {
    if (window_ == nullptr || !shown_ || size == reportedSize_) {
        return;
    }
    reportedSize_ = size;
    if (events_ != nullptr) {
        events_->onSize(size.width(), size.height());
    }
    window_->page().invalidateAll();
    schedulePaint();
}

// Makes the window smaller by its frame once, so that window and frame together take the size
// the reader computed for the whole window.
void QtPlatform::fitFrame(QSize frameExtra) {
    if (frameFitted_ || window_ == nullptr || frameExtra.width() > kLargestFrame ||
        frameExtra.height() > kLargestFrame) {
        return;
    }
    frameFitted_ = true;
    window_->setWindowSize(windowSize_ - frameExtra);
}

int QtPlatform::runMessageLoop() {
    if (!quitPosted_) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
    }
    quitPosted_ = false;  // taken, as the loop takes the quit message
    return exitCode_;
}

Rect QtPlatform::clientRect() {
    if (window_ == nullptr) {
        return Rect{};
    }
    const QSize size = window_->page().size();
    return Rect{0, 0, size.width(), size.height()};
}

void QtPlatform::setCaption(const char* caption) {
    if (window_ != nullptr) {
        window_->setWindowTitle(latin1(caption));
    }
}

void QtPlatform::invalidateAll() {
    if (window_ == nullptr) {
        return;
    }
    window_->page().invalidateAll();
    schedulePaint();
}

// Paints from the event loop what nobody painted with updateNow in the meantime, once the
// window is shown (the first paint is showMainWindow's).
void QtPlatform::schedulePaint() {
    if (paintScheduled_ || window_ == nullptr) {
        return;
    }
    paintScheduled_ = true;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            paintScheduled_ = false;
            if (shown_) {
                updateNow();
            }
        },
        Qt::QueuedConnection);
}

void QtPlatform::updateNow() {
    if (painting_) {
        return;  // asked for inside a paint: the loop below runs it once that paint returns
    }
    bool painted = false;
    painting_ = true;
    for (int pass = 0; pass < kMaxPaintPasses && window_ != nullptr && events_ != nullptr &&
                       window_->page().invalid();
         ++pass) {
        paintRegion_ = window_->page().takeInvalid();  // taken first: the paint may ask again
        events_->onPaint();
        if (painter_.isActive()) {
            endPaint();  // a paint that did not end its own
        }
        painted = true;
    }
    paintRegion_ = QRegion();
    painting_ = false;
    if (!painted || window_ == nullptr) {
        return;
    }
    // The reader's buttons show what the page now says about them.
    for (const auto& [handle, control] : controls_) {
        if (control.kind == ControlKind::OwnerDrawnButton && control.widget != nullptr) {
            control.widget->update();
        }
    }
}

Surface& QtPlatform::beginPaint() {
    if (window_ == nullptr || painter_.isActive()) {
        measuringSurface_.begin(nullptr);
        return measuringSurface_;  // draws nothing
    }
    PageWidget& page = window_->page();
    if (!painting_) {
        paintRegion_ = page.takeInvalid();  // a paint outside updateNow takes what is invalid
    }
    painter_.begin(&page.image());
    painter_.setClipRegion(paintRegion_);
    painter_.fillRect(paintRegion_.boundingRect(), Qt::white);  // the background is erased
    pageText_.clear();
    paintSurface_.begin(&painter_, &pageText_);
    return paintSurface_;
}

// The reader lays out and draws the whole page on every paint, the clip only limiting which
// pixels change, so the texts of one paint are all the page holds.
void QtPlatform::endPaint() {
    paintSurface_.end();
    if (!painter_.isActive()) {
        return;
    }
    painter_.end();
    if (window_ != nullptr) {
        PageWidget& page = window_->page();
        page.update(paintRegion_);
        page.setShownText(pageText_.visibleText(page.rect()));
    }
}

void QtPlatform::postMessage(PostedMessage message) {
    ++pendingPosted_;
    QMetaObject::invokeMethod(
        &context_,
        [this, message] {
            --pendingPosted_;
            runPosted(message);
        },
        Qt::QueuedConnection);
}

// Scroll and close requests go to the window and are dropped once it is gone; quit is the
// program's.
void QtPlatform::runPosted(PostedMessage message) {
    switch (message.kind) {
        case PostedKind::VerticalScroll:
            if (window_ != nullptr) {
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

void QtPlatform::requestClose() {
    if (window_ != nullptr && (events_ == nullptr || events_->onClose())) {
        destroyMainWindow();
    }
}

void QtPlatform::destroyMainWindow() {
    if (events_ != nullptr) {
        events_->onDestroy();
    }
    if (window_ == nullptr) {
        return;
    }
    MainWindow* window = window_;
    releaseMainWindow();
    window->hide();
    window->deleteLater();  // this may run inside one of the window's own event handlers
}

// Forgets the window and everything that lives with it; the caller deletes it. A paint still
// running (the window was closed from a message box it showed) draws nothing from now on.
void QtPlatform::releaseMainWindow() {
    paintSurface_.end();
    if (painter_.isActive()) {
        painter_.end();
    }
    killAllTimers();
    for (auto& [handle, control] : controls_) {
        if (control.widget != nullptr) {
            QObject::disconnect(control.widget, nullptr, &context_, nullptr);
        }
    }
    controls_.clear();
    channel_.reset();
    window_->setHandlers({});
    window_->page().setResizeHandler({});
    window_->page().setFirstPaintHandler({});
    sounds_.dropHeld();  // a page that never reached the screen does not start its sound
    window_->scrollBar().setRequestHandler({});
    window_ = nullptr;
    shown_ = false;
}

void QtPlatform::setTimer(int timerId, int milliseconds) {
    if (window_ == nullptr) {
        return;
    }
    QTimer*& timer = timers_[timerId];
    if (timer == nullptr) {
        timer = new QTimer(&context_);
        QObject::connect(timer, &QTimer::timeout, &context_, [this, timerId] { onTimer(timerId); });
    }
    timer->start(std::max(milliseconds, 1));  // a set timer always has an interval
}

// The timer may be killed from its own timeout: it is stopped at once and deleted later.
void QtPlatform::killTimer(int timerId) {
    const auto found = timers_.find(timerId);
    if (found == timers_.end()) {
        return;
    }
    found->second->stop();
    found->second->deleteLater();
    timers_.erase(found);
}

void QtPlatform::killAllTimers() {
    for (auto& [id, timer] : timers_) {
        timer->stop();
        timer->deleteLater();
    }
    timers_.clear();
}

void QtPlatform::onTimer(int timerId) {
    if (events_ != nullptr) {
        events_->onTimer(timerId);
    }
}

// --- scroll bar ---------------------------------------------------------------------------------

void QtPlatform::setScrollInfo(unsigned fields, const ScrollInfo& info, bool) {
    if (window_ != nullptr) {
        window_->scrollBar().setInfo(fields, info);  // Qt repaints the bar when it changes
    }
}

ScrollInfo QtPlatform::scrollInfo() {
    return window_ != nullptr ? window_->scrollBar().info() : ScrollInfo{};
}

void QtPlatform::sendScroll(int requestCode) {
    if (events_ != nullptr) {
        events_->onVerticalScroll(requestCode);
    }
}

void QtPlatform::scrollClientArea(int dy, Rect clip) {
    if (window_ == nullptr || dy == 0) {
        return;
    }
    window_->page().scrollImage(dy, QRect(clip.left, clip.top, clip.width(), clip.height()));
    // The controls over the scrolled pixels travel with them, hidden ones too.
    for (auto& [handle, control] : controls_) {
        QWidget* widget = control.widget;
        if (widget != nullptr && overlaps(widget->geometry(), clip)) {
            widget->move(widget->x(), widget->y() + dy);
        }
    }
    schedulePaint();
}

// --- controls -----------------------------------------------------------------------------------

QtPlatform::Control* QtPlatform::findControl(ControlHandle handle) {
    const auto found = controls_.find(handle);
    return found != controls_.end() && found->second.widget != nullptr ? &found->second : nullptr;
}

const QtPlatform::Control* QtPlatform::findControl(ControlHandle handle) const {
    return const_cast<QtPlatform*>(this)->findControl(handle);
}

void QtPlatform::connectClicks(QWidget* widget, int commandId) {
    // Sent while the click is handled, as the reader expects; the reader may destroy the
    // control meanwhile, which destroyControl makes safe.
    QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, &context_,
                     [this, commandId] { sendCommand(commandId, 0); });
}

QWidget* QtPlatform::makeControlWidget(const ControlSettings& settings) {
    QWidget* page = &window_->page();
    const QString label = latin1(settings.text);
    switch (settings.kind) {
        case ControlKind::AnswerBox: {
            auto* box = new AnswerBox(settings.commandId, page);
            box->setAccessibleName(label.isEmpty() ? QStringLiteral("Answer") : label);
            return box;
        }
        case ControlKind::OwnerDrawnButton: {
            auto* button = new OwnerDrawnButton(
                settings.commandId, settings.border,
                [this](int commandId, QPainter& painter, Rect rect) {
                    drawItem(commandId, painter, rect);
                },
                page);
            button->setAccessibleName(label);
            connectClicks(button, settings.commandId);
            return button;
        }
        case ControlKind::PushButton:
        case ControlKind::BitmapButton: {
            auto* button = new QPushButton(page);
            if (settings.kind == ControlKind::PushButton) {
                button->setText(withoutMnemonics(label));  // a bitmap button shows no text
            }
            button->setAutoDefault(false);
            button->setDefault(settings.defaultButton);
            button->setAccessibleName(label);
            connectClicks(button, settings.commandId);
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(withoutMnemonics(label), page);  // toggles itself
            box->setAccessibleName(label);
            connectClicks(box, settings.commandId);
            return box;
        }
    }
    return nullptr;
}

ControlHandle QtPlatform::createControl(const ControlSettings& settings) {
    if (window_ == nullptr) {
        lastError_ = kErrorNoWindow;
        return 0;
    }
    QWidget* widget = makeControlWidget(settings);
    if (widget == nullptr) {
        lastError_ = kErrorNoWindow;
        return 0;
    }
    lastError_ = 0;
    widget->setGeometry(settings.x, settings.y, settings.width, settings.height);
    widget->setVisible(settings.visible);
    const ControlHandle handle = nextControlHandle_++;
    Control& control = controls_[handle];
    control.widget = widget;
    control.kind = settings.kind;
    control.commandId = settings.commandId;
    control.text = settings.text != nullptr ? settings.text : "";
    return handle;
}

// The control may be the one whose click or key is being handled right now: it is hidden and
// cut off at once and deleted when the event loop runs again.
void QtPlatform::destroyControl(ControlHandle handle) {
    Control* control = findControl(handle);
    if (control == nullptr) {
        return;
    }
    QPointer<QWidget> widget = control->widget;
    controls_.erase(handle);
    if (window_ != nullptr && window_->focusWidget() == widget) {
        window_->page().setFocus(Qt::OtherFocusReason);
    }
    QObject::disconnect(widget, nullptr, &context_, nullptr);
    if (auto* box = qobject_cast<AnswerBox*>(widget)) {
        box->setKeyFilter(nullptr);
    }
    widget->hide();
    widget->deleteLater();
}

void QtPlatform::moveControl(ControlHandle handle, Rect place, bool) {
    if (Control* control = findControl(handle)) {
        control->widget->setGeometry(place.left, place.top, place.width(), place.height());
    }
}

void QtPlatform::showControl(ControlHandle handle, bool visible) {
    if (Control* control = findControl(handle)) {
        control->widget->setVisible(visible);
    }
}

void QtPlatform::enableControl(ControlHandle handle, bool enabled) {
    if (Control* control = findControl(handle)) {
        control->widget->setEnabled(enabled);
    }
}

// Handle 0 gives the focus back to the main window's page area.
void QtPlatform::setFocus(ControlHandle handle) {
    if (window_ == nullptr) {
        return;
    }
    if (handle == 0) {
        window_->page().setFocus(Qt::OtherFocusReason);
    } else if (Control* control = findControl(handle)) {
        control->widget->setFocus(Qt::OtherFocusReason);
    }
}

void QtPlatform::setTextLimit(ControlHandle handle, int maximumCharacters) {
    Control* control = findControl(handle);
    if (auto* box = control != nullptr ? qobject_cast<QLineEdit*>(control->widget) : nullptr) {
        box->setMaxLength(maximumCharacters > 0 ? std::min(maximumCharacters, kUnlimitedText)
                                                : kUnlimitedText);
    }
}

int QtPlatform::controlText(ControlHandle handle, char* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return 0;
    }
    const Control* control = findControl(handle);
    QByteArray text;
    if (control != nullptr) {
        auto* box = qobject_cast<QLineEdit*>(control->widget);
        text = box != nullptr ? box->text().toLatin1() : QByteArray::fromStdString(control->text);
    }
    const int length = std::min(static_cast<int>(text.size()), capacity - 1);
    std::memcpy(buffer, text.constData(), static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return length;
}

bool QtPlatform::checkState(ControlHandle handle) {
    const Control* control = findControl(handle);
    auto* box = control != nullptr ? qobject_cast<QCheckBox*>(control->widget) : nullptr;
    return box != nullptr && box->isChecked();
}

void QtPlatform::setCheckState(ControlHandle handle, bool checked) {
    Control* control = findControl(handle);
    if (auto* box = control != nullptr ? qobject_cast<QCheckBox*>(control->widget) : nullptr) {
        box->setChecked(checked);  // sends no command, as a click would
    }
}

// The button keeps its own copy of the picture, shown the same whether enabled or not: the
// reader gives a disabled button a picture of its own.
void QtPlatform::setButtonImage(ControlHandle handle, BitmapHandle bitmap) {
    Control* control = findControl(handle);
    auto* button = control != nullptr ? qobject_cast<QPushButton*>(control->widget) : nullptr;
    if (button == nullptr) {
        return;
    }
    const QImage* image = bitmaps_.image(bitmap);
    if (image == nullptr) {
        button->setIcon(QIcon());
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(*image);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(pixmap.size());
}

// Only answer boxes route their keys through a filter; the filter is kept for any control.
KeyFilter* QtPlatform::setKeyFilter(ControlHandle handle, KeyFilter* filter) {
    Control* control = findControl(handle);
    if (control == nullptr) {
        return nullptr;
    }
    KeyFilter* previous = control->keyFilter;
    control->keyFilter = filter;
    if (auto* box = qobject_cast<AnswerBox*>(control->widget)) {
        box->setKeyFilter(filter);
    }
    return previous;
}

std::uint32_t QtPlatform::lastErrorCode() {
    return lastError_;
}

void QtPlatform::sendCommand(int commandId, int notificationCode) {
    if (events_ != nullptr) {
        events_->onCommand(commandId, notificationCode);
    }
}

void QtPlatform::drawItem(int commandId, QPainter& painter, Rect rect) {
    if (events_ == nullptr) {
        return;
    }
    PainterSurface surface(fonts_, bitmaps_);
    surface.begin(&painter);
    events_->onDrawItem(commandId, surface, rect);
}

// --- drawing ------------------------------------------------------------------------------------

FontHandle QtPlatform::createFont(int pixelHeight, int weight) {
    return fonts_.create(pixelHeight, weight);
}

void QtPlatform::destroyFont(FontHandle font) {
    fonts_.destroy(font);
}

FontMetrics QtPlatform::defaultFontMetrics() {
    const QFontMetrics metrics(fonts_.defaultFont());
    return FontMetrics{metrics.height(), metrics.averageCharWidth()};
}

int QtPlatform::verticalDpi() {
    QScreen* screen = window_ != nullptr ? window_->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : kFallbackDpi;
}

Surface& QtPlatform::measuringSurface() {
    measuringSurface_.begin(nullptr);
    return measuringSurface_;
}

BitmapHandle QtPlatform::loadBitmap(int resourceId) {
    return bitmaps_.load(resourceId);
}

Size QtPlatform::bitmapSize(BitmapHandle bitmap) {
    return bitmaps_.size(bitmap);
}

void QtPlatform::releaseBitmap(BitmapHandle bitmap) {
    bitmaps_.release(bitmap);
}

// --- dialogs ------------------------------------------------------------------------------------

MessageBoxAnswer QtPlatform::messageBox(const char* text, const char* caption,
                                        MessageBoxButtons buttons, MessageBoxOwner owner) {
    const char* shownCaption = caption != nullptr ? caption : kDefaultErrorCaption;
    const char* shownText = text != nullptr ? text : "";
    if (answerer_) {
        return answerer_(shownText, shownCaption, buttons);
    }
    QWidget* parent = owner == MessageBoxOwner::MainWindow ? window_ : nullptr;
    QMessageBox box(parent);
    box.setWindowTitle(latin1(shownCaption));
    box.setTextFormat(Qt::PlainText);
    box.setText(latin1(shownText));
    box.setWindowModality(Qt::ApplicationModal);
    if (buttons == MessageBoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageBoxAnswer::Ok;
}

// --- system -------------------------------------------------------------------------------------

int QtPlatform::screenHeight() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().height() : 0;
}

std::uint32_t QtPlatform::tickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

OsVersion QtPlatform::osVersion() {
    struct utsname name {};
    if (uname(&name) != 0) {
        return OsVersion{};
    }
    return parseOsRelease(name.release);
}

bool QtPlatform::bringRunningReaderForward(const char* className) {
    return ComeForwardChannel::sendRequest(ComeForwardChannel::serverName(className));
}

// Active, repainted whole, then on top of the other windows and shown, where it is.
void QtPlatform::comeForward() {
    if (window_ == nullptr) {
        return;
    }
    ++comeForwardRequests_;
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->activateWindow();
    invalidateAll();
    updateNow();
    if (window_ == nullptr) {
        return;  // the paint closed it
    }
    if (!window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        window_->setWindowFlag(Qt::WindowStaysOnTopHint, true);  // hides the window
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

// --- sound --------------------------------------------------------------------------------------

void QtPlatform::playSound(const char* resourceName) {
    sounds_.play(resourceName);
}

void QtPlatform::stopSound() {
    sounds_.stop();
}

}  // namespace velmora
