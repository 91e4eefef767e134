// The controls placed in a page's text: answer boxes, word buttons, picture buttons and plain
// push buttons. They are created while a page is built (each also appends a page item so the
// layout can move it into place), reported to the main window by command id, and destroyed
// at the next rebuild.
#pragma once

#include <cstdint>

#include "page/PageItems.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Drawing.h"
#include "platform/Window.h"
#include "story/StoryDatabase.h"

namespace velmora {

inline constexpr int kControlSlots = 100;
inline constexpr int kAnswerBoxIdBase = 4000;
inline constexpr int kWordButtonIdBase = 5000;
inline constexpr int kLabelCapacity = 200;  // a label keeps at most 199 characters
// The handle slot after the last one in use stays empty, so a page holds one control fewer
// than there are slots.
inline constexpr int kMaxControls = kControlSlots - 1;

// Metrics and layout values shared by the control builders and the line layout. The layout
// owns them; the builders read the metrics taken at the rebuild and move `lineTop` down past
// each new control's provisional place.
struct PageMetrics {
    int baseLineHeight = 16;
    int averageCharWidth = 7;
    int tabWidth = 10;
    int lineTop = 0;
    Rect creationClientRect;  // the main window's client rectangle right after creation
    FontHandle boldFont = kDefaultFont;
    FontHandle normalFont = kDefaultFont;
};

struct AnswerBoxRecord {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t y = 0;
    std::int32_t x = 0;
    std::int16_t maximumCharacters = 0;
    KeyFilter* previousFilter = nullptr;
};

struct ButtonRecord {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t y = 0;
    std::int32_t x = 0;
    std::int16_t labelLength = 0;  // 0 for a picture button
    std::uint8_t bold = 0;
    BitmapHandle bitmap = 0;
    std::int16_t picture = -1;  // picture number of a picture button, -1 otherwise
    char label[kLabelCapacity] = {};
};

class PageControls {
  public:
    // `events` receives the commands and scroll requests that answer boxes send. Buttons are
    // measured and picture buttons loaded through `drawing`; a control that cannot be created
    // is reported through `dialogs`, and a button that cannot closes `window`.
    PageControls(const StoryDatabase& story, Controls& controls, Drawing& drawing, Dialogs& dialogs,
                 Window& window, PageItemList& items, PageMetrics& metrics, WindowEvents& events);

    // Each returns the new control's command id (answer box 4000 + n, button 5000 + n). A
    // page holds at most kMaxControls answer boxes and as many buttons: one past that is
    // refused (no control, no page item) and its add returns 0, an id no control has.
    int addAnswerBox(int maximumCharacters);
    int addWordButton(const char* label);
    // Tells screen readers the word button `commandId` as its label, `joiner` and `following`
    // (the page text after it that finishes what it says: "Back to" "the beginning").
    void nameWordButton(int commandId, const char* joiner, const char* following);
    // Tells screen readers the word button `commandId` as `lead` and `text` in place of its
    // label ("Back to " and the title of the page a restart button returns to).
    void nameWordButtonAs(int commandId, const char* lead, const char* text);
    // A button showing the book's picture of that number, named for screen readers by the
    // picture's alt text when it has one.
    int addPictureButton(int picture);
    // Ids below 5000 give a plain push button, 5000 and above a word button.
    void addButton(const char* label, int commandId);

    // Draws an owner-drawn button when the platform asks for it.
    void drawButton(int commandId, Surface& surface, Rect rect);
    // Destroys every control of the page and its bitmap, and empties both tables.
    void destroyPageControls();

    int answerBoxCount() const;
    int buttonCount() const;
    AnswerBoxRecord& answerBox(int index);
    const AnswerBoxRecord& answerBox(int index) const;
    ControlHandle answerBoxHandle(int index) const;
    ButtonRecord& button(int index);
    const ButtonRecord& button(int index) const;
    ControlHandle buttonHandle(int index) const;
    // Puts a control that a built-in page made itself (the Sounds check box) into the next
    // button slot, taking it over, and appends its page item; returns the slot. When the
    // table is full the control is destroyed and −1 is returned.
    int adoptButton(ControlHandle handle, const ButtonRecord& record);

    // The key filter of every answer box: Tab and Enter send the box's command with the
    // answer notification, Up and Down scroll the page one line; other keys go to the box's
    // previous filter. Returns true when the key goes no further.
    bool answerBoxKeyFilter(int commandId, Key key);

  private:
    // The platform calls this object for every answer box; it forwards to the tables.
    class AnswerBoxFilter final : public KeyFilter {
      public:
        explicit AnswerBoxFilter(PageControls& controls) : controls_(controls) {}
        bool filterKey(int commandId, Key key) override {
            return controls_.answerBoxKeyFilter(commandId, key);
        }

      private:
        PageControls& controls_;
    };

    // The provisional place of a new control: the creation client rectangle's left edge, and
    // the current line top below its top edge.
    int provisionalX() const;
    int provisionalY() const;
    ControlHandle createButtonControl(const ButtonRecord& record, int commandId);
    // The handle of the word button with that command id, 0 when the page has none.
    ControlHandle wordButtonHandle(int commandId) const;
    void reportButtonFailure();

    const StoryDatabase& story_;
    Controls& controls_;
    Drawing& drawing_;
    Dialogs& dialogs_;
    Window& window_;
    PageItemList& items_;
    PageMetrics& metrics_;
    WindowEvents& events_;
    AnswerBoxFilter answerBoxFilter_{*this};

    AnswerBoxRecord answerBoxes_[kControlSlots];
    ControlHandle answerBoxHandles_[kControlSlots] = {};
    int answerBoxCount_ = 0;
    ButtonRecord buttons_[kControlSlots];
    ControlHandle buttonHandles_[kControlSlots] = {};
    int buttonCount_ = 0;
};

}  // namespace velmora
