#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace velmora {

namespace {

// Room reserved up front so that a warmed-up run never grows these lists.
constexpr std::size_t kReservedControls = 256;
constexpr std::size_t kReservedFonts = 32;
constexpr std::size_t kReservedBitmaps = 256;
constexpr std::size_t kReservedTimers = 8;
constexpr std::size_t kReservedQueue = 64;
constexpr int kCellPadding = 4;  // measured text height = character height + this

bool intersects(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Last position the scroll bar allows; a page of 0 counts as 1.
int lastScrollPosition(const ScrollInfo& info) {
    return std::max(info.minimum, info.maximum - std::max(info.page, 1) + 1);
}

int clampToScrollRange(const ScrollInfo& info, int position) {
    return std::clamp(position, info.minimum, lastScrollPosition(info));
}

bool isButton(ControlKind kind) {
    return kind == ControlKind::OwnerDrawnButton || kind == ControlKind::PushButton ||
           kind == ControlKind::CheckBox || kind == ControlKind::BitmapButton;
}

}  // namespace

// --- surfaces ---------------------------------------------------------------------------------

HeadlessPlatform::RecordingSurface::RecordingSurface(HeadlessPlatform& platform, bool records)
    : platform_(platform), records_(records) {}

void HeadlessPlatform::RecordingSurface::reset(int commandId) {
    commandId_ = commandId;
    font_ = kDefaultFont;
}

FontHandle HeadlessPlatform::RecordingSurface::selectFont(FontHandle font) {
    FontHandle previous = font_;
    font_ = font;
    return previous;
}

Size HeadlessPlatform::RecordingSurface::measureText(const char*, int length) {
    return Size{std::max(length, 0) * platform_.fontCharWidth(font_),
                platform_.fontHeight(font_) + kCellPadding};
}

DrawRecord& HeadlessPlatform::RecordingSurface::newRecord(DrawRecord::Kind kind) {
    DrawRecord& record = platform_.drawn_.emplace_back();
    record.kind = kind;
    record.commandId = commandId_;
    return record;
}

void HeadlessPlatform::RecordingSurface::drawText(const char* text, int length, Rect rect,
                                                  unsigned flags) {
    if (!records_ || !platform_.recording_) {
        return;
    }
    DrawRecord& record = newRecord(DrawRecord::Kind::Text);
    record.rect = rect;
    if (text != nullptr && length > 0) {
        record.text.assign(text, static_cast<std::size_t>(length));
    }
    record.font = font_;
    record.bold = platform_.fontIsBold(font_);
    record.flags = flags;
}

void HeadlessPlatform::RecordingSurface::invertRect(Rect rect) {
    if (!records_ || !platform_.recording_) {
        return;
    }
    newRecord(DrawRecord::Kind::Invert).rect = rect;
}

void HeadlessPlatform::RecordingSurface::drawBitmap(BitmapHandle bitmap, int x, int y, int width,
                                                    int height) {
    if (!records_ || !platform_.recording_) {
        return;
    }
    const BitmapEntry* entry = platform_.liveBitmap(bitmap);
    DrawRecord& record = newRecord(DrawRecord::Kind::Bitmap);
    record.rect = Rect{x, y, x + width, y + height};
    record.bitmapResource = entry != nullptr ? entry->resourceId : 0;
}

// --- set-up -----------------------------------------------------------------------------------

HeadlessPlatform::HeadlessPlatform() {
    controls_.reserve(kReservedControls);
    fonts_.reserve(kReservedFonts);
    bitmaps_.reserve(kReservedBitmaps);
    timers_.reserve(kReservedTimers);
    queue_.reserve(kReservedQueue);
}

void HeadlessPlatform::setClientSize(int width, int height) {
    clientSize_ = Size{width, height};
}

void HeadlessPlatform::setScreenHeight(int height) {
    screenHeight_ = height;
}

void HeadlessPlatform::setOsVersion(OsVersion version) {
    osVersion_ = version;
}

void HeadlessPlatform::setTickCount(std::uint32_t ticks) {
    ticks_ = ticks;
}

void HeadlessPlatform::addBitmap(int resourceId, int width, int height) {
    for (RegisteredBitmap& known : registeredBitmaps_) {
        if (known.resourceId == resourceId) {
            known.size = Size{width, height};
            return;
        }
    }
    registeredBitmaps_.push_back(RegisteredBitmap{resourceId, Size{width, height}});
}

void HeadlessPlatform::scriptMessageBoxAnswers(std::vector<MessageBoxAnswer> answers) {
    scriptedAnswers_ = std::move(answers);
    nextScriptedAnswer_ = 0;
}

void HeadlessPlatform::failNextControls(int count, std::uint32_t errorCode) {
    failingControls_ = std::max(count, 0);
    failureCode_ = errorCode;
}

void HeadlessPlatform::setRunningReader(bool running) {
    runningReader_ = running;
}

void HeadlessPlatform::setRecording(bool on) {
    recording_ = on;
}

// --- driving ----------------------------------------------------------------------------------

void HeadlessPlatform::resize(int width, int height) {
    clientSize_ = Size{width, height};
    if (events_ != nullptr) {
        events_->onSize(width, height);
    }
    invalidateAll();
    updateNow();
}

bool HeadlessPlatform::click(int commandId) {
    ControlRecord* control = findLiveById(commandId);
    if (control == nullptr || !control->visible || !control->enabled ||
        !isButton(control->settings.kind)) {
        return false;
    }
    if (control->settings.kind == ControlKind::CheckBox) {
        control->checked = !control->checked;
    }
    // The handler may create and destroy controls: `control` is not used past this point.
    if (events_ != nullptr) {
        events_->onCommand(commandId, 0);
    }
    return true;
}

void HeadlessPlatform::type(int commandId, std::string_view text) {
    ControlRecord* control = findLiveById(commandId);
    if (control == nullptr || control->settings.kind != ControlKind::AnswerBox) {
        return;
    }
    if (control->textLimit > 0 && text.size() > static_cast<std::size_t>(control->textLimit)) {
        text = text.substr(0, static_cast<std::size_t>(control->textLimit));
    }
    control->text.assign(text);
}

void HeadlessPlatform::pressKey(int commandId, Key key) {
    if (commandId == 0) {
        if (events_ != nullptr) {
            events_->onKeyDown(key);
        }
        return;
    }
    ControlRecord* control = findLiveById(commandId);
    if (control == nullptr || control->keyFilter == nullptr) {
        return;  // the controls' own handling of keys changes nothing that is recorded
    }
    control->keyFilter->filterKey(commandId, key);
}

bool HeadlessPlatform::fireTimer(int timerId) {
    if (!timerSet(timerId)) {
        return false;
    }
    if (events_ != nullptr) {
        events_->onTimer(timerId);
    }
    return true;
}

void HeadlessPlatform::runPostedMessages() {
    runQueue(StopAtQuit::No);
}

void HeadlessPlatform::dragThumb(int position) {
    scroll_.trackPosition = clampToScrollRange(scroll_, position);
    sendScroll(kScrollThumbTrack);
    sendScroll(kScrollThumbPosition);
    sendScroll(kScrollEnd);
}

void HeadlessPlatform::close() {
    postMessage(PostedMessage{PostedKind::Close, 0});
    runPostedMessages();
}

// --- reading back -----------------------------------------------------------------------------

const ControlRecord* HeadlessPlatform::control(int commandId) const {
    return const_cast<HeadlessPlatform*>(this)->findLiveById(commandId);
}

const ControlRecord* HeadlessPlatform::controlByHandle(ControlHandle handle) const {
    if (handle == 0) {
        return nullptr;
    }
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if (it->handle == handle) {
            return &*it;
        }
    }
    return nullptr;
}

bool HeadlessPlatform::scrollBarEnabled() const {
    return lastScrollPosition(scroll_) > scroll_.minimum;
}

bool HeadlessPlatform::timerSet(int timerId) const {
    return timerInterval(timerId) > 0;
}

int HeadlessPlatform::timerInterval(int timerId) const {
    for (const Timer& timer : timers_) {
        if (timer.id == timerId) {
            return timer.interval;
        }
    }
    return 0;
}

std::vector<std::string> HeadlessPlatform::menuItems() const {
    return menuTexts_;
}

int HeadlessPlatform::liveBitmapCount() const {
    return static_cast<int>(std::count_if(bitmaps_.begin(), bitmaps_.end(),
                                          [](const BitmapEntry& entry) { return entry.live; }));
}

int HeadlessPlatform::liveFontCount() const {
    return static_cast<int>(std::count_if(fonts_.begin(), fonts_.end(),
                                          [](const FontEntry& entry) { return entry.live; }));
}

// --- window -----------------------------------------------------------------------------------

void HeadlessPlatform::setEventHandler(WindowEvents* events) {
    events_ = events;
}

void HeadlessPlatform::copyWindowSettings(const MainWindowSettings& settings) {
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
    for (std::size_t i = 0; i < menuTexts_.size(); ++i) {
        menu_.push_back(MenuItem{settings.menuItems[i].commandId, menuTexts_[i].c_str()});
    }
    windowSettings_ = settings;
    windowSettings_.className = className_.c_str();
    windowSettings_.caption = createdCaption_.c_str();
    windowSettings_.menuTitle = menuTitle_.c_str();
    windowSettings_.menuItems = menu_.empty() ? nullptr : menu_.data();
    windowSettings_.menuItemCount = static_cast<int>(menu_.size());
}

bool HeadlessPlatform::createMainWindow(const MainWindowSettings& settings) {
    if (windowExists_) {
        return false;  // the reader has one window
    }
    copyWindowSettings(settings);
    caption_ = createdCaption_;
    windowExists_ = true;
    invalid_ = false;
    if (events_ != nullptr) {
        events_->onCreate();
    }
    return true;
}

void HeadlessPlatform::showMainWindow() {
    if (events_ != nullptr) {
        events_->onSize(clientSize_.width, clientSize_.height);
    }
    invalidateAll();
    updateNow();
}

int HeadlessPlatform::runMessageLoop() {
    runQueue(StopAtQuit::Yes);
    return exitCode_;
}

Rect HeadlessPlatform::clientRect() {
    return Rect{0, 0, clientSize_.width, clientSize_.height};
}

void HeadlessPlatform::setCaption(const char* caption) {
    caption_.assign(caption != nullptr ? caption : "");
}

void HeadlessPlatform::invalidateAll() {
    if (windowExists_) {
        invalid_ = true;
    }
}

void HeadlessPlatform::updateNow() {
    if (painting_) {
        return;  // asked for inside a paint: the loop below runs it once that paint returns
    }
    bool painted = false;
    painting_ = true;
    for (int pass = 0; pass < kMaxPaintPasses && invalid_ && windowExists_ && events_ != nullptr;
         ++pass) {
        invalid_ = false;  // cleared first, so that the paint can ask for another
        events_->onPaint();
        painted = true;
    }
    if (painted) {
        drawOwnerDrawnControls();
    }
    painting_ = false;
}

void HeadlessPlatform::drawOwnerDrawnControls() {
    // Indexes, not iterators: a draw-item handler could in principle create controls.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const ControlRecord& control = controls_[i];
        if (control.destroyed || !control.visible ||
            control.settings.kind != ControlKind::OwnerDrawnButton) {
            continue;
        }
        int commandId = control.settings.commandId;
        Rect rect{0, 0, control.place.width(), control.place.height()};
        itemSurface_.reset(commandId);
        events_->onDrawItem(commandId, itemSurface_, rect);
    }
}

void HeadlessPlatform::postMessage(PostedMessage message) {
    queue_.push_back(message);
}

void HeadlessPlatform::runQueue(StopAtQuit stop) {
    while (queueHead_ < queue_.size()) {
        PostedMessage message = queue_[queueHead_++];  // a copy: handlers may post more
        runMessage(message);
        if (stop == StopAtQuit::Yes && message.kind == PostedKind::Quit) {
            break;
        }
    }
    if (queueHead_ == queue_.size()) {
        queue_.clear();  // keeps the capacity
        queueHead_ = 0;
    }
}

void HeadlessPlatform::runMessage(PostedMessage message) {
    switch (message.kind) {
        case PostedKind::VerticalScroll:
            sendScroll(message.value);
            break;
        case PostedKind::Close:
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

void HeadlessPlatform::sendScroll(int requestCode) {
    if (events_ != nullptr) {
        events_->onVerticalScroll(requestCode);
    }
}

void HeadlessPlatform::destroyMainWindow() {
    if (events_ != nullptr) {
        events_->onDestroy();
    }
    // The children go with their parent, after it has been told.
    for (ControlRecord& control : controls_) {
        control.destroyed = true;
    }
    focus_ = 0;
    invalid_ = false;
    windowExists_ = false;
}

void HeadlessPlatform::setTimer(int timerId, int milliseconds) {
    int interval = std::max(milliseconds, 1);  // a set timer always has an interval
    for (Timer& timer : timers_) {
        if (timer.id == timerId) {
            timer.interval = interval;
            return;
        }
    }
    timers_.push_back(Timer{timerId, interval});
}

void HeadlessPlatform::killTimer(int timerId) {
    std::erase_if(timers_, [timerId](const Timer& timer) { return timer.id == timerId; });
}

// --- scroll bar -------------------------------------------------------------------------------

void HeadlessPlatform::setScrollInfo(unsigned fields, const ScrollInfo& info, bool) {
    if ((fields & kScrollRange) != 0) {
        scroll_.minimum = info.minimum;
        scroll_.maximum = info.maximum;
    }
    if ((fields & kScrollPage) != 0) {
        scroll_.page = std::max(info.page, 0);
    }
    if ((fields & kScrollPosition) != 0) {
        scroll_.position = info.position;
    }
    scroll_.position = clampToScrollRange(scroll_, scroll_.position);
    scroll_.trackPosition = clampToScrollRange(scroll_, scroll_.trackPosition);
}

ScrollInfo HeadlessPlatform::scrollInfo() {
    return scroll_;
}

void HeadlessPlatform::scrollClientArea(int dy, Rect clip) {
    scrolledBy_ += dy;
    // The children that overlap the scrolled area travel with its pixels.
    for (ControlRecord& control : controls_) {
        if (!control.destroyed && intersects(control.place, clip)) {
            control.place.top += dy;
            control.place.bottom += dy;
        }
    }
    invalidateAll();
}

// --- controls ---------------------------------------------------------------------------------

ControlRecord* HeadlessPlatform::findLive(ControlHandle handle) {
    ControlRecord* control = const_cast<ControlRecord*>(controlByHandle(handle));
    return control != nullptr && !control->destroyed ? control : nullptr;
}

ControlRecord* HeadlessPlatform::findLiveById(int commandId) {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if (!it->destroyed && it->settings.commandId == commandId) {
            return &*it;
        }
    }
    return nullptr;
}

ControlRecord& HeadlessPlatform::newControlSlot() {
    if (!recording_) {
        for (ControlRecord& control : controls_) {
            if (control.destroyed) {
                return control;  // keeps its text's capacity
            }
        }
    }
    return controls_.emplace_back();
}

ControlHandle HeadlessPlatform::createControl(const ControlSettings& settings) {
    if (failingControls_ > 0) {
        --failingControls_;
        lastError_ = failureCode_;
        return 0;
    }
    ControlRecord& control = newControlSlot();
    control.handle = nextControlHandle_++;
    control.settings = settings;
    control.settings.text = "";
    if (settings.kind == ControlKind::AnswerBox || settings.text == nullptr) {
        control.text.clear();
    } else {
        control.text.assign(settings.text);
    }
    control.place =
        Rect{settings.x, settings.y, settings.x + settings.width, settings.y + settings.height};
    control.visible = settings.visible;
    control.enabled = true;
    control.checked = false;
    control.destroyed = false;
    control.textLimit = 0;
    control.image = 0;
    control.keyFilter = nullptr;
    control.moveCount = 0;
    return control.handle;
}

void HeadlessPlatform::destroyControl(ControlHandle handle) {
    ControlRecord* control = findLive(handle);
    if (control == nullptr) {
        return;
    }
    control->destroyed = true;
    if (focus_ == handle) {
        focus_ = 0;
    }
}

void HeadlessPlatform::moveControl(ControlHandle handle, Rect place, bool) {
    if (ControlRecord* control = findLive(handle)) {
        control->place = place;
        ++control->moveCount;
    }
}

void HeadlessPlatform::showControl(ControlHandle handle, bool visible) {
    if (ControlRecord* control = findLive(handle)) {
        control->visible = visible;
    }
}

void HeadlessPlatform::enableControl(ControlHandle handle, bool enabled) {
    if (ControlRecord* control = findLive(handle)) {
        control->enabled = enabled;
    }
}

// Handle 0 gives the focus back to the main window.
void HeadlessPlatform::setFocus(ControlHandle handle) {
    if (handle == 0 || findLive(handle) != nullptr) {
        focus_ = handle;
    }
}

void HeadlessPlatform::setTextLimit(ControlHandle handle, int maximumCharacters) {
    if (ControlRecord* control = findLive(handle)) {
        control->textLimit = std::max(maximumCharacters, 0);
    }
}

int HeadlessPlatform::controlText(ControlHandle handle, char* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return 0;
    }
    const ControlRecord* control = findLive(handle);
    int length = 0;
    if (control != nullptr) {
        length = std::min(static_cast<int>(control->text.size()), capacity - 1);
        std::memcpy(buffer, control->text.data(), static_cast<std::size_t>(length));
    }
    buffer[length] = '\0';
    return length;
}

bool HeadlessPlatform::checkState(ControlHandle handle) {
    const ControlRecord* control = findLive(handle);
    return control != nullptr && control->checked;
}

void HeadlessPlatform::setCheckState(ControlHandle handle, bool checked) {
    if (ControlRecord* control = findLive(handle)) {
        control->checked = checked;
    }
}

void HeadlessPlatform::setButtonImage(ControlHandle handle, BitmapHandle bitmap) {
    if (ControlRecord* control = findLive(handle)) {
        control->image = bitmap;
    }
}

KeyFilter* HeadlessPlatform::setKeyFilter(ControlHandle handle, KeyFilter* filter) {
    ControlRecord* control = findLive(handle);
    if (control == nullptr) {
        return nullptr;
    }
    KeyFilter* previous = control->keyFilter;
    control->keyFilter = filter;
    return previous;
}

std::uint32_t HeadlessPlatform::lastErrorCode() {
    return lastError_;
}

// --- drawing ----------------------------------------------------------------------------------

FontHandle HeadlessPlatform::createFont(int pixelHeight, int weight) {
    FontEntry entry{pixelHeight, weight, true};
    if (!recording_) {
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            if (!fonts_[i].live) {
                fonts_[i] = entry;
                return static_cast<FontHandle>(i + 1);
            }
        }
    }
    fonts_.push_back(entry);
    return static_cast<FontHandle>(fonts_.size());
}

void HeadlessPlatform::destroyFont(FontHandle font) {
    if (font > 0 && static_cast<std::size_t>(font) <= fonts_.size()) {
        fonts_[static_cast<std::size_t>(font) - 1].live = false;
    }
}

const HeadlessPlatform::FontEntry* HeadlessPlatform::liveFont(FontHandle font) const {
    if (font <= 0 || static_cast<std::size_t>(font) > fonts_.size()) {
        return nullptr;
    }
    const FontEntry& entry = fonts_[static_cast<std::size_t>(font) - 1];
    return entry.live ? &entry : nullptr;
}

// A font that is not (or no longer) there measures as the default font.
int HeadlessPlatform::fontHeight(FontHandle font) const {
    const FontEntry* entry = liveFont(font);
    return entry != nullptr ? entry->height : kDefaultFontHeight;
}

int HeadlessPlatform::fontCharWidth(FontHandle font) const {
    const FontEntry* entry = liveFont(font);
    if (entry == nullptr) {
        return kDefaultAverageCharWidth;
    }
    return entry->weight >= kBoldWeight ? kBoldCharWidth : kLightCharWidth;
}

bool HeadlessPlatform::fontIsBold(FontHandle font) const {
    const FontEntry* entry = liveFont(font);
    return entry != nullptr && entry->weight >= kBoldWeight;
}

FontMetrics HeadlessPlatform::defaultFontMetrics() {
    return FontMetrics{kDefaultFontHeight, kDefaultAverageCharWidth};
}

int HeadlessPlatform::verticalDpi() {
    return kDpi;
}

Surface& HeadlessPlatform::beginPaint() {
    ++paintCount_;
    lastPaintBegin_ = drawn_.size();
    paintSurface_.reset(0);
    return paintSurface_;
}

void HeadlessPlatform::endPaint() {}

Surface& HeadlessPlatform::measuringSurface() {
    measuringSurface_.reset(0);
    return measuringSurface_;
}

const HeadlessPlatform::RegisteredBitmap* HeadlessPlatform::registeredBitmap(int resourceId) const {
    for (const RegisteredBitmap& known : registeredBitmaps_) {
        if (known.resourceId == resourceId) {
            return &known;
        }
    }
    return nullptr;
}

const HeadlessPlatform::BitmapEntry* HeadlessPlatform::liveBitmap(BitmapHandle bitmap) const {
    if (bitmap <= 0 || static_cast<std::size_t>(bitmap) > bitmaps_.size()) {
        return nullptr;
    }
    const BitmapEntry& entry = bitmaps_[static_cast<std::size_t>(bitmap) - 1];
    return entry.live ? &entry : nullptr;
}

BitmapHandle HeadlessPlatform::loadBitmap(int resourceId) {
    if (registeredBitmap(resourceId) == nullptr) {
        return 0;
    }
    BitmapEntry entry{resourceId, true};
    if (!recording_) {
        for (std::size_t i = 0; i < bitmaps_.size(); ++i) {
            if (!bitmaps_[i].live) {
                bitmaps_[i] = entry;
                return static_cast<BitmapHandle>(i + 1);
            }
        }
    }
    bitmaps_.push_back(entry);
    return static_cast<BitmapHandle>(bitmaps_.size());
}

Size HeadlessPlatform::bitmapSize(BitmapHandle bitmap) {
    const BitmapEntry* entry = liveBitmap(bitmap);
    const RegisteredBitmap* known =
        entry != nullptr ? registeredBitmap(entry->resourceId) : nullptr;
    return known != nullptr ? known->size : Size{};
}

void HeadlessPlatform::releaseBitmap(BitmapHandle bitmap) {
    if (bitmap > 0 && static_cast<std::size_t>(bitmap) <= bitmaps_.size()) {
        bitmaps_[static_cast<std::size_t>(bitmap) - 1].live = false;
    }
}

// --- dialogs ----------------------------------------------------------------------------------

std::vector<std::string> HeadlessPlatform::messageTexts() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : messageBoxes_) {
        texts.push_back(box.text);
    }
    return texts;
}

MessageBoxAnswer HeadlessPlatform::messageBox(const char* text, const char* caption,
                                              MessageBoxButtons buttons, MessageBoxOwner owner) {
    MessageBoxAnswer answer =
        buttons == MessageBoxButtons::YesNo ? MessageBoxAnswer::Yes : MessageBoxAnswer::Ok;
    if (nextScriptedAnswer_ < scriptedAnswers_.size()) {
        answer = scriptedAnswers_[nextScriptedAnswer_++];
    }
    MessageBoxRecord& record = messageBoxes_.emplace_back();
    record.text = text != nullptr ? text : "";
    record.caption = caption != nullptr ? caption : "";
    record.buttons = buttons;
    record.owner = owner;
    record.answer = answer;
    return answer;
}

// --- system and sound -------------------------------------------------------------------------

int HeadlessPlatform::screenHeight() {
    return screenHeight_;
}

std::uint32_t HeadlessPlatform::tickCount() {
    return ticks_;
}

OsVersion HeadlessPlatform::osVersion() {
    return osVersion_;
}

bool HeadlessPlatform::bringRunningReaderForward(const char*) {
    return runningReader_;
}

void HeadlessPlatform::playSound(const char* resourceName) {
    if (!recording_) {
        return;
    }
    SoundRecord& record = sounds_.emplace_back();
    record.kind = SoundRecord::Kind::Play;
    record.name = resourceName != nullptr ? resourceName : "";
}

void HeadlessPlatform::stopSound() {
    if (recording_) {
        sounds_.emplace_back().kind = SoundRecord::Kind::Stop;
    }
}

}  // namespace velmora
