// The deterministic backend: no display, fixed metrics, everything recorded.
//
// Tests and the author tool run the reader on it. It draws nothing; it records what the reader
// created, drew, moved, showed, hid, played and asked, answers message boxes from a script
// (OK by default), and lets the caller click controls, type into answer boxes, press keys,
// fire timers and run posted messages by hand. No call ever waits for real time.
//
// Metrics, fixed so that expected pixels can be computed by hand:
// - 96 dots per inch; screen height 768 (setScreenHeight changes it);
// - the window's default font is 16 pixels high with an average character width of 7;
// - a font made by createFont is as high as asked; its characters are all 8 pixels wide when
//   its weight is 600 or more (bold), 7 pixels otherwise;
// - text measured in the default font is 7 pixels per character;
// - a measured text is as high as its font's character height + 4;
// - a bitmap is as large as registered with addBitmap;
// - the operating system version is 6.1 (setOsVersion changes it).
//
// Painting: updateNow paints only while the main window exists. A repaint asked for while a
// paint runs (invalidateAll + updateNow inside onPaint) is not nested: it runs right after the
// current onPaint returns, inside the outer updateNow, at most kMaxPaintPasses passes in all (a
// window still invalid after that stays invalid for the next updateNow). After the last pass
// every live, visible owner-drawn button is drawn through onDrawItem, in creation order.
//
// Scroll bar: the position is kept within minimum .. max(minimum, maximum - page + 1) (a page
// of 0 counts as 1), and the bar is enabled exactly when that allows more than one position,
// that is when maximum - minimum >= page. scrollClientArea moves every live control that
// overlaps the clip rectangle, hidden ones too, without counting it as a move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace velmora {

// One drawing call, as recorded. Which fields matter depends on the kind.
struct DrawRecord {
    enum class Kind { Text, Invert, Bitmap };
    Kind kind = Kind::Text;
    Rect rect;         // Text: the rectangle given; Invert: the band; Bitmap: x, y, w, h
    std::string text;  // Text only
    FontHandle font = kDefaultFont;  // Text only: the font selected when it was drawn
    bool bold = false;               // Text only: that font's weight is 600 or more
    unsigned flags = 0;              // Text only: TextFlag bits
    int bitmapResource = 0;          // Bitmap only: resource number of the bitmap drawn
    int commandId = 0;  // 0 for the main window, else the control being drawn by onDrawItem
};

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
    KeyFilter* keyFilter = nullptr;
    int moveCount = 0;  // how often moveControl moved it
};

struct MessageBoxRecord {
    std::string text;
    std::string caption;  // "" when the default error caption was asked for
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxOwner owner = MessageBoxOwner::None;
    MessageBoxAnswer answer = MessageBoxAnswer::Ok;
};

struct SoundRecord {
    enum class Kind { Play, Stop };
    Kind kind = Kind::Play;
    std::string name;  // Play only
};

class HeadlessPlatform final : public Platform {
  public:
    static constexpr int kDefaultFontHeight = 16;
    static constexpr int kDefaultAverageCharWidth = 7;
    static constexpr int kLightCharWidth = 7;
    static constexpr int kBoldCharWidth = 8;
    static constexpr int kBoldWeight = 600;
    static constexpr int kDpi = 96;
    static constexpr int kDefaultScreenHeight = 768;
    static constexpr int kDefaultClientWidth = 414;
    static constexpr int kDefaultClientHeight = 552;
    static constexpr int kMaxPaintPasses = 8;

    HeadlessPlatform();
    // Its surfaces refer back to it: it stays where it was made.
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // --- set-up by the test -------------------------------------------------------------
    // The client area the main window gets when created (default 414 × 552).
    void setClientSize(int width, int height);
    void setScreenHeight(int height);
    void setOsVersion(OsVersion version);
    void setTickCount(std::uint32_t ticks);
    void addBitmap(int resourceId, int width, int height);
    // Answers for the next message boxes, in order; when the script is empty, a box is
    // answered Ok (or Yes for a Yes/No box).
    void scriptMessageBoxAnswers(std::vector<MessageBoxAnswer> answers);
    // The next createControl calls fail (return 0) with this error code.
    void failNextControls(int count, std::uint32_t errorCode);
    // Whether bringRunningReaderForward finds a running reader.
    void setRunningReader(bool running);
    // With recording off, drawing and sounds are not recorded and, once warmed up (controls
    // are re-created in the slots of destroyed ones), no call allocates on the heap: for
    // benchmarks that count allocations. Then controls() keeps only the latest control of each
    // slot, and released bitmap and font handles are handed out again.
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
    void runPostedMessages();
    // Drags the scroll thumb to a position (sends request 5) and releases it (request 4 and 8).
    void dragThumb(int position);
    void close();

    // --- reading back -------------------------------------------------------------------
    const std::vector<DrawRecord>& drawn() const { return drawn_; }
    void clearDrawn() {
        drawn_.clear();
        lastPaintBegin_ = 0;
    }
    // Index in drawn() of the first record of the latest main-window paint: drawn() from there
    // on is what the window shows now (with the owner-drawn buttons drawn after it).
    std::size_t lastPaintBegin() const { return lastPaintBegin_; }
    int paintCount() const { return paintCount_; }
    // Every control ever created, destroyed ones included, in creation order.
    const std::vector<ControlRecord>& controls() const { return controls_; }
    // The live control with that command id (the latest one if there are several), or nullptr.
    const ControlRecord* control(int commandId) const;
    const ControlRecord* controlByHandle(ControlHandle handle) const;
    // The control with the keyboard focus; 0 for the main window (setFocus(0) gives it back).
    ControlHandle focus() const { return focus_; }
    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
    // Just the texts of the message boxes, in order.
    std::vector<std::string> messageTexts() const;
    void clearMessageBoxes() { messageBoxes_.clear(); }
    const std::vector<SoundRecord>& sounds() const { return sounds_; }
    const ScrollInfo& scrollBar() const { return scroll_; }
    bool scrollBarEnabled() const;
    // Total dy of every scrollClientArea call.
    int scrolledBy() const { return scrolledBy_; }
    bool timerSet(int timerId) const;
    int timerInterval(int timerId) const;
    std::string caption() const { return caption_; }
    const MainWindowSettings& mainWindowSettings() const { return windowSettings_; }
    std::vector<std::string> menuItems() const;
    bool windowExists() const { return windowExists_; }
    int exitCode() const { return exitCode_; }
    bool quitPosted() const { return quitPosted_; }
    int liveBitmapCount() const;
    int liveFontCount() const;

    // --- Platform -----------------------------------------------------------------------
    void setEventHandler(WindowEvents* events) override;
    bool createMainWindow(const MainWindowSettings& settings) override;
    void showMainWindow() override;
    int runMessageLoop() override;
    Rect clientRect() override;
    void setCaption(const char* caption) override;
    void invalidateAll() override;
    void updateNow() override;
    void postMessage(PostedMessage message) override;
    void setTimer(int timerId, int milliseconds) override;
    void killTimer(int timerId) override;
    void setScrollInfo(unsigned fields, const ScrollInfo& info, bool redraw) override;
    ScrollInfo scrollInfo() override;
    void scrollClientArea(int dy, Rect clip) override;
    ControlHandle createControl(const ControlSettings& settings) override;
    void destroyControl(ControlHandle control) override;
    void moveControl(ControlHandle control, Rect place, bool redraw) override;
    void showControl(ControlHandle control, bool visible) override;
    void enableControl(ControlHandle control, bool enabled) override;
    void setFocus(ControlHandle control) override;
    void setTextLimit(ControlHandle control, int maximumCharacters) override;
    int controlText(ControlHandle control, char* buffer, int capacity) override;
    bool checkState(ControlHandle control) override;
    void setCheckState(ControlHandle control, bool checked) override;
    void setButtonImage(ControlHandle control, BitmapHandle bitmap) override;
    KeyFilter* setKeyFilter(ControlHandle control, KeyFilter* filter) override;
    std::uint32_t lastErrorCode() override;
    FontHandle createFont(int pixelHeight, int weight) override;
    void destroyFont(FontHandle font) override;
    FontMetrics defaultFontMetrics() override;
    int verticalDpi() override;
    Surface& beginPaint() override;
    void endPaint() override;
    Surface& measuringSurface() override;
    BitmapHandle loadBitmap(int resourceId) override;
    Size bitmapSize(BitmapHandle bitmap) override;
    void releaseBitmap(BitmapHandle bitmap) override;
    MessageBoxAnswer messageBox(const char* text, const char* caption, MessageBoxButtons buttons,
                                MessageBoxOwner owner) override;
    int screenHeight() override;
    std::uint32_t tickCount() override;
    OsVersion osVersion() override;
    bool bringRunningReaderForward(const char* className) override;
    void playSound(const char* resourceName) override;
    void stopSound() override;

  private:
    // A drawing surface: records into the platform's drawn() list, or only measures.
    class RecordingSurface final : public Surface {
      public:
        RecordingSurface(HeadlessPlatform& platform, bool records);
        void reset(int commandId);
        FontHandle selectFont(FontHandle font) override;
        Size measureText(const char* text, int length) override;
        void drawText(const char* text, int length, Rect rect, unsigned flags) override;
        void invertRect(Rect rect) override;
        void drawBitmap(BitmapHandle bitmap, int x, int y, int width, int height) override;

      private:
        DrawRecord& newRecord(DrawRecord::Kind kind);

        HeadlessPlatform& platform_;
        bool records_;
        int commandId_ = 0;
        FontHandle font_ = kDefaultFont;
    };
    struct FontEntry {
        int height = 0;
        int weight = 0;
        bool live = false;
    };
    struct RegisteredBitmap {
        int resourceId = 0;
        Size size;
    };
    struct BitmapEntry {
        int resourceId = 0;
        bool live = false;
    };
    struct Timer {
        int id = 0;
        int interval = 0;
    };
    enum class StopAtQuit { No, Yes };

    ControlRecord* findLive(ControlHandle handle);
    ControlRecord* findLiveById(int commandId);
    ControlRecord& newControlSlot();
    const FontEntry* liveFont(FontHandle font) const;
    int fontHeight(FontHandle font) const;
    int fontCharWidth(FontHandle font) const;
    bool fontIsBold(FontHandle font) const;
    const RegisteredBitmap* registeredBitmap(int resourceId) const;
    const BitmapEntry* liveBitmap(BitmapHandle bitmap) const;
    void runQueue(StopAtQuit stop);
    void runMessage(PostedMessage message);
    void destroyMainWindow();
    void drawOwnerDrawnControls();
    void sendScroll(int requestCode);
    void copyWindowSettings(const MainWindowSettings& settings);

    WindowEvents* events_ = nullptr;
    RecordingSurface paintSurface_{*this, true};
    RecordingSurface itemSurface_{*this, true};
    RecordingSurface measuringSurface_{*this, false};
    std::size_t lastPaintBegin_ = 0;
    bool recording_ = true;
    bool invalid_ = false;
    bool painting_ = false;
    Size clientSize_{kDefaultClientWidth, kDefaultClientHeight};
    int screenHeight_ = kDefaultScreenHeight;
    OsVersion osVersion_{6, 1};
    std::uint32_t ticks_ = 0;
    bool runningReader_ = false;
    std::vector<RegisteredBitmap> registeredBitmaps_;
    std::vector<BitmapEntry> bitmaps_;  // handle = index + 1
    std::vector<FontEntry> fonts_;      // handle = index + 1
    std::vector<MessageBoxAnswer> scriptedAnswers_;
    std::size_t nextScriptedAnswer_ = 0;
    int failingControls_ = 0;
    std::uint32_t failureCode_ = 0;
    std::uint32_t lastError_ = 0;
    ControlHandle nextControlHandle_ = 1;
    std::vector<Timer> timers_;
    std::vector<PostedMessage> queue_;
    std::size_t queueHead_ = 0;
    std::string className_;
    std::string createdCaption_;
    std::string menuTitle_;
    std::vector<std::string> menuTexts_;
    std::vector<MenuItem> menu_;
    std::vector<DrawRecord> drawn_;
    int paintCount_ = 0;
    std::vector<ControlRecord> controls_;
    ControlHandle focus_ = 0;
    std::vector<MessageBoxRecord> messageBoxes_;
    std::vector<SoundRecord> sounds_;
    ScrollInfo scroll_;
    int scrolledBy_ = 0;
    std::string caption_;
    MainWindowSettings windowSettings_;
    bool windowExists_ = false;
    int exitCode_ = 0;
    bool quitPosted_ = false;
};

}  // namespace velmora
