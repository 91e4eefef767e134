/*
 * Keeps each control as a plain record in a handle table, so creating, moving and ticking controls
 * only changes fields that can be read back later. The setters look the handle up first and do
 * nothing when it is not found. Creation can be told to fail a set number of times, which lets
 * error paths run on demand. Focus is a single handle held beside the table, so destroying a
 * control has to clear it there as well.
 */
#include "platform/headless/HeadlessControls.h"

#include <algorithm>
#include <cstring>

namespace velmora {

namespace {

// Room reserved up front so that a warmed-up run never grows the table.
constexpr std::size_t kReservedControls = 256;

// Rectangles that only touch do not overlap: one ending at bottom 40 and one starting at top 40
// give false.
bool intersects(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

HeadlessControls::HeadlessControls() : table_(kReservedControls) {}

// Replaces any failures still pending rather than adding to them; a count of 0 or less cancels
// them.
void HeadlessControls::failNextControls(int count, std::uint32_t errorCode) {
    failingControls_ = std::max(count, 0);
    failureCode_ = errorCode;
}

ControlRecord* HeadlessControls::liveControl(int commandId) {
    ControlRecord* latest = nullptr;
    table_.forEachLive([&](ControlHandle, ControlRecord& control) {
        if (control.settings.commandId == commandId) {
            // The walk goes on after a match, so the last match visited wins.
            latest = &control;
        }
    });
    return latest;
}

const ControlRecord* HeadlessControls::controlByHandle(ControlHandle handle) const {
    return table_.findAny(handle);
}

// Goes through destroyControl so that each record is marked and the focus is cleared too.
void HeadlessControls::destroyAll() {
    table_.forEachLive([this](ControlHandle handle, ControlRecord&) { destroyControl(handle); });
}

void HeadlessControls::moveOverlapping(int dy, Rect clip) {
    table_.forEachLive([dy, clip](ControlHandle, ControlRecord& control) {
        // A control only partly inside the clip still moves as a whole: with dy = -20, top 100 and
        // bottom 124 become 80 and 104.
        if (intersects(control.place, clip)) {
            control.place.top += dy;
            control.place.bottom += dy;
        }
    });
}

ControlHandle HeadlessControls::createControl(const ControlSettings& settings) {
    // After failNextControls(2, 8), two calls return 0 and set the last error to 8; the third
    // creates a control.
    if (failingControls_ > 0) {
        --failingControls_;
        lastError_ = failureCode_;
        return 0;
    }
    // While recording, slots are never reused, so the records of destroyed controls stay readable.
    const ControlHandle handle = table_.acquire(recording_ ? SlotReuse::Never : SlotReuse::Allowed);
    ControlRecord& control = *table_.find(handle);  // a reused slot keeps its text's room
    control.handle = handle;
    control.settings = settings;
    // The caller's pointer is not kept; the record must not depend on how long that text lives.
    control.settings.text = "";
    // An answer box starts empty even when the settings carry a text, since that text is not its
    // content.
    if (settings.kind == ControlKind::AnswerBox || settings.text == nullptr) {
        control.text.clear();
    } else {
        control.text.assign(settings.text);
    }
    control.place =
        Rect{settings.x, settings.y, settings.x + settings.width, settings.y + settings.height};
    // From here on every remaining field is set again, because a reused slot still holds the
    // values of its former control.
    control.visible = settings.visible;
    control.enabled = true;
    control.checked = false;
    control.destroyed = false;
    control.textLimit = 0;
    control.image = 0;
    control.spokenName.clear();  // keeps its room, as the text does
    control.keyFilter = nullptr;
    control.moveCount = 0;
    return handle;
}

void HeadlessControls::destroyControl(ControlHandle handle) {
    ControlRecord* control = table_.find(handle);
    if (control == nullptr) {
        return;
    }
    // The record is marked before it leaves the live part of the table, while the pointer from
    // find is at hand.
    control->destroyed = true;
    table_.remove(handle);
    if (focus_ == handle) {
        focus_ = 0;
    }
}

void HeadlessControls::moveControl(ControlHandle handle, Rect place) {
    if (ControlRecord* control = table_.find(handle)) {
        control->place = place;
        ++control->moveCount;
    }
}

void HeadlessControls::showControl(ControlHandle handle, bool visible) {
    if (ControlRecord* control = table_.find(handle)) {
        control->visible = visible;
    }
}

void HeadlessControls::enableControl(ControlHandle handle, bool enabled) {
    if (ControlRecord* control = table_.find(handle)) {
        control->enabled = enabled;
    }
}

void HeadlessControls::setFocus(ControlHandle handle) {
    // Handle 0 gives the focus back to the main window; an unknown handle leaves the focus where
    // it was.
    if (handle == 0 || table_.find(handle) != nullptr) {
        focus_ = handle;
    }
}

void HeadlessControls::setTextLimit(ControlHandle handle, int maximumCharacters) {
    if (ControlRecord* control = table_.find(handle)) {
        // A negative limit becomes 0, meaning none. Text already in the control is not shortened.
        control->textLimit = std::max(maximumCharacters, 0);
    }
}

int HeadlessControls::controlText(ControlHandle handle, char* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return 0;
    }
    const ControlRecord* control = table_.find(handle);
    int length = 0;
    if (control != nullptr) {
        // One byte is kept for the closing zero: a capacity of 5 turns "abcdefg" into "abcd" and
        // returns 4. An unknown handle yields an empty string.
        length = std::min(static_cast<int>(control->text.size()), capacity - 1);
        std::memcpy(buffer, control->text.data(), static_cast<std::size_t>(length));
    }
    buffer[length] = '\0';
    return length;
}

bool HeadlessControls::checkState(ControlHandle handle) {
    const ControlRecord* control = table_.find(handle);
    return control != nullptr && control->checked;
}

void HeadlessControls::setCheckState(ControlHandle handle, bool checked) {
    if (ControlRecord* control = table_.find(handle)) {
        control->checked = checked;
    }
}

void HeadlessControls::setButtonImage(ControlHandle handle, BitmapHandle bitmap) {
    if (ControlRecord* control = table_.find(handle)) {
        control->image = bitmap;
    }
}

void HeadlessControls::setSpokenName(ControlHandle handle, const char* name) {
    if (ControlRecord* control = table_.find(handle)) {
        control->spokenName.assign(name != nullptr ? name : "");
    }
}

// Returns the filter that was set before, so the caller can restore it; nullptr means either no
// filter or an unknown handle.
KeyFilter* HeadlessControls::setKeyFilter(ControlHandle handle, KeyFilter* filter) {
    ControlRecord* control = table_.find(handle);
    if (control == nullptr) {
        return nullptr;
    }
    KeyFilter* previous = control->keyFilter;
    control->keyFilter = filter;
    return previous;
}

// A later successful createControl does not reset this code.
std::uint32_t HeadlessControls::lastErrorCode() {
    return lastError_;
}

}  // namespace velmora
