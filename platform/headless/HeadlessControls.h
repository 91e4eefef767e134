// The headless controls role: every control is a record that tests read back, and the driver
// (HeadlessPlatform) clicks, types into and presses keys in them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/HandleTable.h"

namespace velmora {

struct ControlRecord {
    ControlHandle handle = 0;
    ControlSettings settings;  // as created; settings.text is "" (the label is copied into `text`)
    std::string text;          // label of buttons, typed text of answer boxes
    Rect place;                // current place (left, top, right, bottom)
    bool visible = false;
    bool enabled = true;
    bool checked = false;
    bool destroyed = false;
    int textLimit = 0;  // 0: no limit set
    BitmapHandle image = 0;
    std::string spokenName;  // empty unless setSpokenName gave one
    KeyFilter* keyFilter = nullptr;
    int moveCount = 0;  // how often moveControl moved it
};

class HeadlessControls final : public Controls {
  public:
    HeadlessControls();

    // The next createControl calls fail (return 0) with this error code.
    void failNextControls(int count, std::uint32_t errorCode);
    // With recording off, a new control takes the slot (and the text's room) of a destroyed
    // one, and controls() keeps only the latest control of each slot.
    void setRecording(bool on) { recording_ = on; }

    // Every control ever created, destroyed ones included, in creation order.
    const std::vector<ControlRecord>& controls() const { return table_.entries(); }
    // The live control with that command id (the latest one if there are several), or nullptr.
    ControlRecord* liveControl(int commandId);
    const ControlRecord* controlByHandle(ControlHandle handle) const;
    // The control with the keyboard focus; 0 for the main window.
    ControlHandle focus() const { return focus_; }

    // The main window went, and its children with it.
    void destroyAll();
    // Moves every live control that overlaps `clip` by dy, hidden ones too, without counting
    // it as a move.
    void moveOverlapping(int dy, Rect clip);
    // Calls f(commandId, size) for every live, visible owner-drawn button in creation order.
    template <class F>
    void forEachOwnerDrawn(F f) {
        table_.forEachLive([&f](ControlHandle, const ControlRecord& control) {
            if (control.visible && control.settings.kind == ControlKind::OwnerDrawnButton) {
                f(control.settings.commandId,
                  Rect{0, 0, control.place.width(), control.place.height()});
            }
        });
    }

    ControlHandle createControl(const ControlSettings& settings) override;
    void destroyControl(ControlHandle control) override;
    void moveControl(ControlHandle control, Rect place) override;
    void showControl(ControlHandle control, bool visible) override;
    void enableControl(ControlHandle control, bool enabled) override;
    void setFocus(ControlHandle control) override;
    void setTextLimit(ControlHandle control, int maximumCharacters) override;
    int controlText(ControlHandle control, char* buffer, int capacity) override;
    bool checkState(ControlHandle control) override;
    void setCheckState(ControlHandle control, bool checked) override;
    void setButtonImage(ControlHandle control, BitmapHandle bitmap) override;
    void setSpokenName(ControlHandle handle, const char* name) override;
    KeyFilter* setKeyFilter(ControlHandle control, KeyFilter* filter) override;
    std::uint32_t lastErrorCode() override;

  private:
    HandleTable<ControlRecord> table_;
    bool recording_ = true;
    int failingControls_ = 0;
    std::uint32_t failureCode_ = 0;
    std::uint32_t lastError_ = 0;
    ControlHandle focus_ = 0;
};

}  // namespace velmora
