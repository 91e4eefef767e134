/*
 * Plays the user's part: resize, click, pressKey and fireTimer call the window's handler or a
 * control's key filter directly, and that call has finished when the method returns. Controls are
 * looked up by command id among the live ones, and an action that finds no suitable control or
 * timer does nothing. Closing goes through the message queue instead, so messages posted earlier
 * run before it.
 */
#include "platform/headless/HeadlessPlatform.h"

namespace velmora {

namespace {

bool isButton(ControlKind kind) {
    return kind == ControlKind::OwnerDrawnButton || kind == ControlKind::PushButton ||
           kind == ControlKind::CheckBox || kind == ControlKind::BitmapButton;
}

}  // namespace

void HeadlessPlatform::setRecording(bool on) {
    drawing_.setRecording(on);
    controls_.setRecording(on);
    sound_.setRecording(on);
}

void HeadlessPlatform::resize(int width, int height) {
    // Stored before onSize, so that a handler asking for clientRect already gets the new size.
    window_.setClientSize(width, height);
    if (WindowEvents* events = window_.events()) {
        events->onSize(width, height);
    }
    window_.invalidateAll();
    window_.updateNow();
}

bool HeadlessPlatform::click(int commandId) {
    ControlRecord* control = controls_.liveControl(commandId);
    if (control == nullptr || !control->visible || !control->enabled ||
        !isButton(control->settings.kind)) {
        return false;
    }
    if (control->settings.kind == ControlKind::CheckBox) {
        control->checked = !control->checked;
    }
    // The handler may create and destroy controls: `control` is not used past this point.
    if (WindowEvents* events = window_.events()) {
        events->onCommand(commandId, 0);
    }
    // True means the click was accepted, even when no handler is set to receive the command.
    return true;
}

void HeadlessPlatform::type(int commandId, std::string_view text) {
    ControlRecord* control = controls_.liveControl(commandId);
    if (control == nullptr || control->settings.kind != ControlKind::AnswerBox) {
        return;
    }
    // A limit of 0 or less cuts nothing; with a limit of 3, "abcd" becomes "abc".
    if (control->textLimit > 0 && text.size() > static_cast<std::size_t>(control->textLimit)) {
        text = text.substr(0, static_cast<std::size_t>(control->textLimit));
    }
    control->text.assign(text);
}

void HeadlessPlatform::pressKey(int commandId, Key key) {
    if (commandId == 0) {
        if (WindowEvents* events = window_.events()) {
            events->onKeyDown(key);
        }
        return;
    }
    ControlRecord* control = controls_.liveControl(commandId);
    if (control == nullptr || control->keyFilter == nullptr) {
        return;  // the controls' own handling of keys changes nothing that is recorded
    }
    control->keyFilter->filterKey(commandId, key);
}

// Firing leaves the timer set, so it can be fired again until the handler kills it.
bool HeadlessPlatform::fireTimer(int timerId) {
    if (!window_.timerSet(timerId)) {
        return false;
    }
    if (WindowEvents* events = window_.events()) {
        events->onTimer(timerId);
    }
    return true;
}

void HeadlessPlatform::close() {
    window_.postMessage(PostedMessage{PostedKind::Close, 0});
    window_.runPostedMessages();
}

const ControlRecord* HeadlessPlatform::control(int commandId) const {
    return const_cast<HeadlessControls&>(controls_).liveControl(commandId);
}

}  // namespace velmora
