/*
 * Creates the answer boxes and buttons of a page while it is built, and destroys them before the
 * next one. A control's index ties together its record, its handle and its entry in the item list;
 * its command id is normally a base plus that index, which is how drawing and key handling find
 * the record again. New controls are stacked at provisional places by advancing the shared
 * lineTop. Destroying the controls resets the counts, so the next page reuses the same slots and
 * ids.
 */
#include "page/PageControls.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace velmora {

namespace {

constexpr int kMaxLabelLength = kLabelCapacity - 1;
// Labels narrower than this many pixels per character are widened to it.
constexpr int kMinimumPixelsPerCharacter = 3;
constexpr int kButtonPadding = 12;
constexpr int kButtonHeightPadding = 4;
constexpr int kAnswerBoxBorder = 2;

}  // namespace

PageControls::PageControls(const StoryDatabase& story, Controls& controls, Drawing& drawing,
                           Dialogs& dialogs, Window& window, PageItemList& items,
                           PageMetrics& metrics, WindowEvents& events)
    : story_(story),
      controls_(controls),
      drawing_(drawing),
      dialogs_(dialogs),
      window_(window),
      items_(items),
      metrics_(metrics),
      events_(events) {}

int PageControls::provisionalX() const {
    return metrics_.creationClientRect.left;
}

// Reads lineTop as it stands, so a control must take its position before its own height is added.
int PageControls::provisionalY() const {
    return metrics_.creationClientRect.top + metrics_.lineTop;
}

int PageControls::addAnswerBox(int maximumCharacters) {
    if (answerBoxCount_ >= kMaxControls) {
        // No control has id 0 here: it tells the caller that the page is full and that nothing was
        // created or listed.
        return 0;
    }
    const int n = answerBoxCount_;
    maximumCharacters = std::max(maximumCharacters, 0);  // a negative count from markup
    const int creationWidth = metrics_.creationClientRect.width();
    // Two average widths are allowed per character: 10 characters at width 8 give 2 * 10 * 8 + 2 =
    // 162 pixels, cut to the client width if that is smaller.
    const int width = std::min(2 * maximumCharacters * metrics_.averageCharWidth + kAnswerBoxBorder,
                               creationWidth);
    // One and a half lines in whole pixels: a line height of 17 gives 25.
    const int height = metrics_.baseLineHeight * 3 / 2;

    AnswerBoxRecord& record = answerBoxes_[n];
    record = {};
    record.width = static_cast<std::int16_t>(width);
    record.height = static_cast<std::int16_t>(height);
    record.maximumCharacters = static_cast<std::int16_t>(maximumCharacters);
    record.x = provisionalX();
    record.y = static_cast<std::int16_t>(provisionalY());

    ControlSettings settings;
    settings.kind = ControlKind::AnswerBox;
    settings.commandId = kAnswerBoxIdBase + n;
    settings.x = record.x;
    settings.y = record.y;
    settings.width = width;
    settings.height = height;
    settings.visible = false;  // hidden until the layout places it
    const ControlHandle handle = controls_.createControl(settings);
    metrics_.lineTop += height + 1;

    answerBoxHandles_[n] = handle;
    // Keeps a 0 after the last handle. With n at most kMaxControls - 1, the array needs
    // kMaxControls + 1 slots.
    answerBoxHandles_[n + 1] = 0;
    if (handle == 0) {
        // A failed box is reported but keeps its index and its item, so later boxes are numbered
        // as usual; unlike a failed word button, it does not close the window.
        dialogs_.messageBox("Null Edit Box", "Bad Edit Box", MessageBoxButtons::Ok,
                            MessageBoxOwner::None);
    } else {
        controls_.setTextLimit(handle, maximumCharacters);
        // The filter that was there before is kept, so that answerBoxKeyFilter can hand on the
        // keys it does not use.
        record.previousFilter = controls_.setKeyFilter(handle, &answerBoxFilter_);
    }
    items_.addControl(PageItemKind::AnswerBox, n);
    ++answerBoxCount_;
    return kAnswerBoxIdBase + n;
}

int PageControls::addWordButton(const char* label) {
    if (buttonCount_ >= kMaxControls) {
        return 0;
    }
    // Taken before addButton raises the count. The id is returned even when the control could not
    // be created; wordButtonHandle then gives 0 for it.
    const int id = kWordButtonIdBase + buttonCount_;
    addButton(label, id);
    return id;
}

// Gives 0 for an id outside the current page's buttons as well as for a button without a control,
// so the naming methods need only one test.
ControlHandle PageControls::wordButtonHandle(int commandId) const {
    const int n = commandId - kWordButtonIdBase;
    return n >= 0 && n < buttonCount_ ? buttonHandles_[n] : 0;
}

void PageControls::nameWordButton(int commandId, const char* joiner, const char* following) {
    const ControlHandle handle = wordButtonHandle(commandId);
    if (handle == 0) {
        return;
    }
    // A label takes at most kLabelCapacity - 1 characters, which leaves at least as much room
    // again for the rest; snprintf cuts a longer name and still ends it with NUL.
    char name[2 * kLabelCapacity];
    std::snprintf(name, sizeof name, "%s%s%s", buttons_[commandId - kWordButtonIdBase].label,
                  joiner, following != nullptr ? following : "");
    controls_.setSpokenName(handle, name);
}

void PageControls::nameWordButtonAs(int commandId, const char* lead, const char* text) {
    const ControlHandle handle = wordButtonHandle(commandId);
    if (handle == 0) {
        return;
    }
    char name[2 * kLabelCapacity];
    std::snprintf(name, sizeof name, "%s%s", lead, text);
    controls_.setSpokenName(handle, name);
}

void PageControls::addButton(const char* label, int commandId) {
    // Tested here too, because this method also accepts ids of plain push buttons, which do not
    // come through addWordButton.
    if (buttonCount_ >= kMaxControls) {
        return;
    }
    const int n = buttonCount_;
    // Limits the label before it is measured and copied, so the width matches the text that is
    // kept.
    const int length = static_cast<int>(strnlen(label, kMaxLabelLength));
    const bool bold = items_.boldWhileBuilding();

    Surface& surface = drawing_.measuringSurface();
    // Ids below kWordButtonIdBase belong to plain push buttons, which are measured in bold
    // whatever the page's state; record.bold still stores the page's state alone.
    const bool measureBold = bold || commandId < kWordButtonIdBase;
    const FontHandle kept =
        surface.selectFont(measureBold ? metrics_.boldFont : metrics_.normalFont);
    const Size measured = surface.measureText(label, length);
    // Puts the earlier font back, since the measuring surface belongs to the drawing service and
    // is not this method's own.
    surface.selectFont(kept);

    ButtonRecord& record = buttons_[n];
    record = {};
    // A 4-character label that measures 10 pixels is widened to 3 * 4 = 12, and the padding makes
    // the button 24 wide.
    record.width = static_cast<std::int16_t>(
        std::max(measured.width, kMinimumPixelsPerCharacter * length) + kButtonPadding);
    record.height = static_cast<std::int16_t>(measured.height + kButtonHeightPadding);
    record.labelLength = static_cast<std::int16_t>(length);
    // Stored because drawButton runs later, when the item list may no longer be in the same bold
    // state.
    record.bold = bold ? 1 : 0;
    std::memcpy(record.label, label, static_cast<std::size_t>(length));
    record.label[length] = '\0';
    record.x = provisionalX();
    record.y = static_cast<std::int16_t>(provisionalY());

    const ControlHandle handle = createButtonControl(record, commandId);
    metrics_.lineTop += record.height + 1;
    buttonHandles_[n] = handle;
    buttonHandles_[n + 1] = 0;
    // The failure does not return early: the button is still listed and counted, so record, handle
    // and item stay in step until the window closes.
    if (handle == 0) {
        reportButtonFailure();
    }
    items_.addControl(PageItemKind::Button, n);
    ++buttonCount_;
}

ControlHandle PageControls::createButtonControl(const ButtonRecord& record, int commandId) {
    ControlSettings settings;
    settings.commandId = commandId;
    settings.x = record.x;
    settings.y = record.y;
    settings.width = record.width;
    settings.height = record.height;
    settings.visible = false;  // hidden until the layout places it
    // The id alone decides the kind, by the same boundary that drawButton uses to leave push
    // buttons alone.
    if (commandId < kWordButtonIdBase) {
        settings.kind = ControlKind::PushButton;
        settings.text = record.label;
        settings.defaultButton = true;
    } else {
        settings.kind = ControlKind::OwnerDrawnButton;
        settings.border = true;
        // Not drawn (the reader draws the label itself); it names the button for screen
        // readers.
        settings.text = record.label;
    }
    return controls_.createControl(settings);
}

// A button that cannot be created leaves the reader unusable, so it closes.
void PageControls::reportButtonFailure() {
    char caption[32];
    // The code is shown in hexadecimal, so 16 appears as ` Error 10`.
    std::snprintf(caption, sizeof caption, " Error %" PRIx32, controls_.lastErrorCode());
    dialogs_.messageBox("Could not create button", caption, MessageBoxButtons::Ok,
                        MessageBoxOwner::None);
    // Posted rather than carried out here, so addButton can finish its bookkeeping first.
    window_.postMessage({PostedKind::Close, 0});
}

int PageControls::addPictureButton(int picture) {
    if (buttonCount_ >= kMaxControls) {
        return 0;
    }
    const int n = buttonCount_;
    const PictureEntry& entry = story_.pictureEntry(picture);
    const BitmapHandle bitmap = drawing_.loadBitmap(entry.bitmapId);
    // A bitmap that cannot be read leaves an empty button of the size the book gives for the
    // picture, so the page keeps its shape and the choice can still be clicked.
    const Size size = bitmap != 0 ? drawing_.bitmapSize(bitmap) : Size{entry.width, entry.height};

    ButtonRecord& record = buttons_[n];
    record = {};
    record.width = static_cast<std::int16_t>(size.width);
    record.height = static_cast<std::int16_t>(size.height);
    record.bold = items_.boldWhileBuilding() ? 1 : 0;
    // The record holds the bitmap from here on, for drawButton to paint and destroyPageControls to
    // release.
    record.bitmap = bitmap;
    record.picture = static_cast<std::int16_t>(picture);
    record.x = provisionalX();
    record.y = static_cast<std::int16_t>(provisionalY());

    ControlSettings settings;
    settings.kind = ControlKind::OwnerDrawnButton;
    settings.commandId = kWordButtonIdBase + n;
    settings.x = record.x;
    settings.y = record.y;
    settings.width = record.width;
    settings.height = record.height;
    settings.border = false;
    // Unlike a word button, a picture button is visible from the start, at its provisional place.
    settings.visible = true;
    // A failure here shows no message: the handle stays 0, and the picture still takes its index
    // and its item.
    buttonHandles_[n] = controls_.createControl(settings);
    buttonHandles_[n + 1] = 0;
    metrics_.lineTop += record.height + 1;
    // A picture shows no label: screen readers call the button by the picture's alt text.
    if (buttonHandles_[n] != 0 && hasAltText(entry)) {
        controls_.setSpokenName(buttonHandles_[n], entry.altText);
    }

    items_.addControl(PageItemKind::Button, n);
    ++buttonCount_;
    return kWordButtonIdBase + n;
}

// Takes over a control that already exists and leaves lineTop alone. drawButton reaches this
// record through the id kWordButtonIdBase plus the returned index.
int PageControls::adoptButton(ControlHandle handle, const ButtonRecord& record) {
    if (buttonCount_ >= kMaxControls) {
        if (handle != 0) {
            // The handle is taken over even when the page is full, so the caller must not use it
            // after a result of -1. The result is an index, and 0 is a valid one, hence the
            // negative value.
            controls_.destroyControl(handle);
        }
        return -1;
    }
    const int n = buttonCount_;
    buttons_[n] = record;
    buttonHandles_[n] = handle;
    buttonHandles_[n + 1] = 0;
    items_.addControl(PageItemKind::Button, n);
    ++buttonCount_;
    return n;
}

void PageControls::drawButton(int commandId, Surface& surface, Rect rect) {
    const int index = commandId - kWordButtonIdBase;
    if (index < 0 || index >= buttonCount_) {
        return;  // plain push buttons draw themselves; stale ids draw nothing
    }
    const ButtonRecord& record = buttons_[index];
    if (record.bitmap != 0) {
        // Painted from the surface's origin at the recorded size; `rect` serves labels only.
        surface.drawBitmap(record.bitmap, 0, 0, record.width, record.height);
        return;
    }
    const FontHandle kept =
        surface.selectFont(record.bold != 0 ? metrics_.boldFont : metrics_.normalFont);
    surface.drawText(record.label, record.labelLength, rect,
                     kTextCenter | kTextTop | kTextNoPrefix);
    surface.selectFont(kept);
}

// Returns true when the key has been dealt with. An id outside the page's current boxes gives
// false, which also keeps the index within the records.
bool PageControls::answerBoxKeyFilter(int commandId, Key key) {
    const int index = commandId - kAnswerBoxIdBase;
    if (index < 0 || index >= answerBoxCount_) {
        return false;
    }
    switch (key) {
        case Key::Tab:
        case Key::Enter:
            // Tab submits the answer just as Enter does, so neither key reaches the filter that
            // was there before.
            events_.onCommand(commandId, kAnswerSubmittedNotification);
            return true;
        case Key::Up:
            // Up and Down scroll the page by a line even while the answer box has the keyboard.
            events_.onVerticalScroll(kScrollLineUp);
            return true;
        case Key::Down:
            events_.onVerticalScroll(kScrollLineDown);
            return true;
        default: {
            KeyFilter* previous = answerBoxes_[index].previousFilter;
            return previous != nullptr && previous->filterKey(commandId, key);
        }
    }
}

// Buttons and boxes that were never created have handle 0 and are skipped, but a button's bitmap
// is released either way, since it can exist without a control.
void PageControls::destroyPageControls() {
    for (int i = 0; i < buttonCount_; ++i) {
        if (buttonHandles_[i] != 0) {
            // The control goes before its bitmap, so no button is left that could still ask to be
            // painted with a released picture.
            controls_.destroyControl(buttonHandles_[i]);
            buttonHandles_[i] = 0;
        }
        if (buttons_[i].bitmap != 0) {
            drawing_.releaseBitmap(buttons_[i].bitmap);
            buttons_[i].bitmap = 0;
        }
    }
    for (int i = 0; i < answerBoxCount_; ++i) {
        if (answerBoxHandles_[i] != 0) {
            controls_.destroyControl(answerBoxHandles_[i]);
            answerBoxHandles_[i] = 0;
        }
    }
    // Reset only after the loops that run up to these counts. From here on, ids of the old page
    // fail the range tests until new controls take their numbers.
    buttonCount_ = 0;
    answerBoxCount_ = 0;
}

int PageControls::answerBoxCount() const {
    return answerBoxCount_;
}

int PageControls::buttonCount() const {
    return buttonCount_;
}

// The index is not checked: it must be from 0 to answerBoxCount() - 1. The reference names a slot
// that the next page fills again, so it should not be kept across a rebuild.
AnswerBoxRecord& PageControls::answerBox(int index) {
    return answerBoxes_[index];
}

const AnswerBoxRecord& PageControls::answerBox(int index) const {
    return answerBoxes_[index];
}

ControlHandle PageControls::answerBoxHandle(int index) const {
    return answerBoxHandles_[index];
}

ButtonRecord& PageControls::button(int index) {
    return buttons_[index];
}

const ButtonRecord& PageControls::button(int index) const {
    return buttons_[index];
}

// Can be 0 for a valid index, when the button's control could not be created.
ControlHandle PageControls::buttonHandle(int index) const {
    return buttonHandles_[index];
}

}  // namespace velmora
