// The deterministic backend: no display, fixed metrics, everything recorded.
//
// Tests and the author tool run the reader on it. It draws nothing; it records what the reader
// created, drew, moved, showed, hid, played and asked, answers message boxes from a script
// (OK by default), and lets the caller click controls, type into answer boxes, press keys,
// fire timers and run posted messages by hand. No call ever waits for real time.
//
// It owns one object per role (HeadlessWindow, HeadlessScrollBar, HeadlessControls,
// HeadlessDrawing, HeadlessDialogs, HeadlessSound, HeadlessSystem), hands them to the reader
// through roles(), and drives them as a user would; each role's header says what it records
// and which fixed answers it gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PlatformRoles.h"
#include "platform/headless/HeadlessControls.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/HeadlessDrawing.h"
#include "platform/headless/HeadlessScrollBar.h"
#include "platform/headless/HeadlessSound.h"
#include "platform/headless/HeadlessSystem.h"
#include "platform/headless/HeadlessWindow.h"

namespace velmora {

class HeadlessPlatform {
  public:
    HeadlessPlatform() = default;
    // Its role objects refer to each other: it stays where it was made.
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // --- the roles ----------------------------------------------------------------------
    PlatformRoles roles() {
        return {window_, scrollBar_, controls_, drawing_, dialogs_, sound_, system_};
    }
    HeadlessWindow& window() { return window_; }
    HeadlessScrollBar& scrollBar() { return scrollBar_; }
    HeadlessControls& controls() { return controls_; }
    HeadlessDrawing& drawing() { return drawing_; }
    HeadlessDialogs& dialogs() { return dialogs_; }
    HeadlessSound& sound() { return sound_; }
    HeadlessSystem& system() { return system_; }
    const HeadlessWindow& window() const { return window_; }
    const HeadlessScrollBar& scrollBar() const { return scrollBar_; }
    const HeadlessControls& controls() const { return controls_; }
    const HeadlessDrawing& drawing() const { return drawing_; }

    // --- set-up by the test -------------------------------------------------------------
    void setClientSize(int width, int height) { window_.setClientSize(width, height); }
    void setScreenHeight(int height) { system_.setScreenHeight(height); }
    void setOsVersion(OsVersion version) { system_.setOsVersion(version); }
    void setTickCount(std::uint32_t ticks) { system_.setTickCount(ticks); }
    void setRunningReader(bool running) { system_.setRunningReader(running); }
    void addBitmap(int resourceId, int width, int height) {
        drawing_.addBitmap(resourceId, width, height);
    }
    void scriptMessageBoxAnswers(std::vector<MessageBoxAnswer> answers) {
        dialogs_.scriptAnswers(std::move(answers));
    }
    void failNextControls(int count, std::uint32_t errorCode) {
        controls_.failNextControls(count, errorCode);
    }
    // With recording off, drawing and sounds are not recorded and, once warmed up (controls
    // are re-created in the slots of destroyed ones), no call allocates on the heap: for
    // benchmarks that count allocations. Then controls().controls() keeps only the latest
    // control of each slot, and released bitmap and font handles are handed out again.
    void setRecording(bool on);

    // --- driving it ---------------------------------------------------------------------
    // Resizes the client area and sends onSize, then repaints the whole window.
    void resize(int width, int height);
    // Sends the command of a button or check box (a check box toggles first), as a click.
    // Only a live, visible and enabled control can be clicked; returns whether it was.
    bool click(int commandId);
    // Replaces an answer box's text, cut to its text limit.
    void type(int commandId, std::string_view text);
    // A key pressed in a control (through its key filter first), or in the main window when
    // commandId is 0.
    void pressKey(int commandId, Key key);
    // Fires a timer that is set; returns false if no timer of that id is set.
    bool fireTimer(int timerId);
    // Runs the posted messages, including those they post, until none is left.
    void runPostedMessages() { window_.runPostedMessages(); }
    void dragThumb(int position) { scrollBar_.dragThumb(position); }
    // Posts Close and runs the posted messages.
    void close();

    // --- reading back -------------------------------------------------------------------
    const std::vector<DrawRecord>& drawn() const { return drawing_.drawn(); }
    void clearDrawn() { drawing_.clearDrawn(); }
    // Index in drawn() of the first record of the latest main-window paint: drawn() from there
    // on is what the window shows now (with the owner-drawn buttons drawn after it).
    std::size_t lastPaintBegin() const { return drawing_.lastPaintBegin(); }
    int paintCount() const { return drawing_.paintCount(); }
    // The live control with that command id (the latest one if there are several), or nullptr.
    const ControlRecord* control(int commandId) const;
    const ControlRecord* controlByHandle(ControlHandle handle) const {
        return controls_.controlByHandle(handle);
    }
    // The control with the keyboard focus; 0 for the main window (setFocus(0) gives it back).
    ControlHandle focus() const { return controls_.focus(); }
    const std::vector<MessageBoxRecord>& messageBoxes() const { return dialogs_.messageBoxes(); }
    std::vector<std::string> messageTexts() const { return dialogs_.messageTexts(); }
    void clearMessageBoxes() { dialogs_.clear(); }
    const std::vector<SoundRecord>& sounds() const { return sound_.sounds(); }
    bool scrollBarEnabled() const { return scrollBar_.enabled(); }
    int scrolledBy() const { return scrollBar_.scrolledBy(); }
    bool timerSet(int timerId) const { return window_.timerSet(timerId); }
    int timerInterval(int timerId) const { return window_.timerInterval(timerId); }
    std::string caption() const { return window_.caption(); }
    const MainWindowSettings& mainWindowSettings() const { return window_.mainWindowSettings(); }
    std::vector<std::string> menuItems() const { return window_.menuItems(); }
    bool windowExists() const { return window_.windowExists(); }
    int exitCode() const { return window_.exitCode(); }
    bool quitPosted() const { return window_.quitPosted(); }
    int liveBitmapCount() const { return drawing_.liveBitmapCount(); }
    int liveFontCount() const { return drawing_.liveFontCount(); }

  private:
    HeadlessDrawing drawing_;
    HeadlessControls controls_;
    HeadlessWindow window_{controls_, drawing_};
    HeadlessScrollBar scrollBar_{window_, controls_};
    HeadlessDialogs dialogs_;
    HeadlessSound sound_;
    HeadlessSystem system_;
};

}  // namespace velmora
