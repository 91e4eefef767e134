/*
 * Simulates one main window whose events run synchronously on the caller's stack. Posted messages
 * wait in a queue until a run takes them in order, while invalidation only sets a flag that
 * updateNow turns into onPaint calls. The handler, the window's existence and the invalid flag
 * together decide whether anything is painted. Timers are only stored here; no time passes for
 * them.
 */
#include "platform/headless/HeadlessWindow.h"

#include <algorithm>

#include "platform/headless/HeadlessControls.h"
#include "platform/headless/HeadlessDrawing.h"

namespace velmora {

namespace {

// Room reserved up front so that a warmed-up run never grows these lists.
constexpr std::size_t kReservedTimers = 8;
constexpr std::size_t kReservedQueue = 64;

}  // namespace

HeadlessWindow::HeadlessWindow(HeadlessControls& controls, HeadlessDrawing& drawing)
    : controls_(controls), drawing_(drawing) {
    timers_.reserve(kReservedTimers);
    queue_.reserve(kReservedQueue);
}

void HeadlessWindow::copyWindowSettings(const MainWindowSettings& settings) {
    className_ = settings.className != nullptr ? settings.className : "";
    createdCaption_ = settings.caption != nullptr ? settings.caption : "";
    menuTitle_ = settings.menuTitle != nullptr ? settings.menuTitle : "";
    menuTexts_.clear();
    for (int i = 0; settings.menuItems != nullptr && i < settings.menuItemCount; ++i) {
        const char* text = settings.menuItems[i].text;
        menuTexts_.emplace_back(text != nullptr ? text : "");
    }
    // The item pointers are taken only once every text is in place.
    menu_.clear();
    // A growing menuTexts_ can move its strings, and the characters of a short string move with
    // it, so a c_str pointer taken during the first loop could dangle.
    for (std::size_t i = 0; i < menuTexts_.size(); ++i) {
        menu_.push_back(MenuItem{settings.menuItems[i].commandId, menuTexts_[i].c_str()});
    }
    // The struct copy brings the caller's pointers along; each one is then redirected to a member,
    // so the settings stay readable after the caller's strings are gone.
    windowSettings_ = settings;
    windowSettings_.className = className_.c_str();
    windowSettings_.caption = createdCaption_.c_str();
    windowSettings_.menuTitle = menuTitle_.c_str();
    windowSettings_.menuItems = menu_.empty() ? nullptr : menu_.data();
    windowSettings_.menuItemCount = static_cast<int>(menu_.size());
}

bool HeadlessWindow::createMainWindow(const MainWindowSettings& settings) {
    if (windowExists_) {
        return false;  // the reader has one window
    }
    copyWindowSettings(settings);
    caption_ = createdCaption_;
    // Set before onCreate, because invalidateAll and updateNow do nothing while the window does
    // not exist.
    windowExists_ = true;
    invalid_ = false;
    if (events_ != nullptr) {
        events_->onCreate();
    }
    return true;
}

void HeadlessWindow::showMainWindow() {
    if (events_ != nullptr) {
        events_->onSize(clientSize_.width, clientSize_.height);
    }
    invalidateAll();
    updateNow();
}

// Returns after a Quit message or as soon as the queue is empty, since nothing waits for new
// messages; without a Quit the exit code keeps its earlier value.
int HeadlessWindow::runMessageLoop() {
    runQueue(StopAtQuit::Yes);
    return exitCode_;
}

Rect HeadlessWindow::clientRect() {
    return Rect{0, 0, clientSize_.width, clientSize_.height};
}

// Assigning reuses the strings' storage, so that a warmed-up page turn allocates nothing.
void HeadlessWindow::setPageReadingText(const char* title, const char* text) {
    readingTitle_.assign(title != nullptr ? title : "");
    readingText_.assign(text != nullptr ? text : "");
    ++readingTextCount_;
}

void HeadlessWindow::setCaption(const char* caption) {
    caption_.assign(caption != nullptr ? caption : "");
}

void HeadlessWindow::invalidateAll() {
    if (windowExists_) {
        invalid_ = true;
    }
}

void HeadlessWindow::updateNow() {
    if (painting_) {
        return;  // asked for inside a paint: the loop below runs it once that paint returns
    }
    bool painted = false;
    painting_ = true;
    // If onPaint invalidates once, the first pass leaves the flag set and a second pass clears it;
    // a handler that invalidates every time is stopped after 8 passes.
    for (int pass = 0; pass < kMaxPaintPasses && invalid_ && windowExists_ && events_ != nullptr;
         ++pass) {
        invalid_ = false;  // cleared first, so that the paint can ask for another
        events_->onPaint();
        painted = true;
    }
    if (painted) {
        // painting_ is still set here, so an updateNow from onDrawItem returns at once and the
        // invalid flag waits for a later call.
        drawOwnerDrawnControls();
    }
    painting_ = false;
}

void HeadlessWindow::drawOwnerDrawnControls() {
    controls_.forEachOwnerDrawn([this](int commandId, Rect rect) {
        events_->onDrawItem(commandId, drawing_.itemSurface(commandId), rect);
    });
}

void HeadlessWindow::postMessage(PostedMessage message) {
    queue_.push_back(message);
}

void HeadlessWindow::runQueue(StopAtQuit stop) {
    while (queueHead_ < queue_.size()) {
        // The head moves on before the message runs, so a nested run from a handler continues with
        // the next message instead of repeating this one.
        PostedMessage message = queue_[queueHead_++];  // a copy: handlers may post more
        runMessage(message);
        // Messages behind the Quit stay queued, and a later run resumes at queueHead_.
        if (stop == StopAtQuit::Yes && message.kind == PostedKind::Quit) {
            break;
        }
    }
    // Handled messages are dropped only when the whole queue is done; until then they stay in
    // front of queueHead_.
    if (queueHead_ == queue_.size()) {
        queue_.clear();  // keeps the capacity
        queueHead_ = 0;
    }
}

void HeadlessWindow::runMessage(PostedMessage message) {
    switch (message.kind) {
        case PostedKind::VerticalScroll:
            sendScroll(message.value);
            break;
        case PostedKind::Close:
            // A handler can refuse by returning false from onClose, which keeps the window; with
            // no handler it is destroyed at once.
            if (windowExists_ && (events_ == nullptr || events_->onClose())) {
                destroyMainWindow();
            }
            break;
        case PostedKind::Quit:
            exitCode_ = message.value;
            quitPosted_ = true;
            break;
    }
}

void HeadlessWindow::sendScroll(int requestCode) {
    if (events_ != nullptr) {
        events_->onVerticalScroll(requestCode);
    }
}

void HeadlessWindow::destroyMainWindow() {
    if (events_ != nullptr) {
        // Told first, while the controls are still live and the window still counts as existing.
        events_->onDestroy();
    }
    controls_.destroyAll();  // the children go with their parent, after it has been told
    invalid_ = false;
    windowExists_ = false;
}

void HeadlessWindow::setTimer(int timerId, int milliseconds) {
    // An interval of 0 is stored as 1, because timerSet takes an interval above 0 to mean that the
    // timer is set.
    int interval = std::max(milliseconds, 1);  // a set timer always has an interval
    for (Timer& timer : timers_) {
        if (timer.id == timerId) {
            // Setting a timer again changes its interval in place, which keeps one entry per id.
            timer.interval = interval;
            return;
        }
    }
    timers_.push_back(Timer{timerId, interval});
}

void HeadlessWindow::killTimer(int timerId) {
    std::erase_if(timers_, [timerId](const Timer& timer) { return timer.id == timerId; });
}

int HeadlessWindow::timerInterval(int timerId) const {
    for (const Timer& timer : timers_) {
        if (timer.id == timerId) {
            return timer.interval;
        }
    }
    // 0 stands for a timer that is not set.
    return 0;
}

}  // namespace velmora
