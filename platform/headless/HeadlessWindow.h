// The headless window role: one main window of a fixed client size, posted messages and timers
// run by hand, and painting that runs onPaint synchronously.
//
// Painting: updateNow paints only while the main window exists. A repaint asked for while a
// paint runs (invalidateAll + updateNow inside onPaint) is not nested: it runs right after the
// current onPaint returns, inside the outer updateNow, at most kMaxPaintPasses passes in all (a
// window still invalid after that stays invalid for the next updateNow). After the last pass
// every live, visible owner-drawn button is drawn through onDrawItem, in creation order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace velmora {

class HeadlessControls;
class HeadlessDrawing;

class HeadlessWindow final : public Window {
  public:
    static constexpr int kDefaultClientWidth = 414;
    static constexpr int kDefaultClientHeight = 552;
    static constexpr int kMaxPaintPasses = 8;

    HeadlessWindow(HeadlessControls& controls, HeadlessDrawing& drawing);
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    // The client area the main window gets when created (default 414 × 552).
    void setClientSize(int width, int height) { clientSize_ = Size{width, height}; }
    // The handler the window reports to; nullptr before setEventHandler.
    WindowEvents* events() const { return events_; }
    // Runs the posted messages, including those they post, until none is left.
    void runPostedMessages() { runQueue(StopAtQuit::No); }
    // Sends a scroll request to the handler.
    void sendScroll(int requestCode);

    bool timerSet(int timerId) const { return timerInterval(timerId) > 0; }
    int timerInterval(int timerId) const;
    const std::string& caption() const { return caption_; }
    // What the last setPageReadingText handed over, and how many times it was called.
    const std::string& pageReadingTitle() const { return readingTitle_; }
    const std::string& pageReadingText() const { return readingText_; }
    int pageReadingTextCount() const { return readingTextCount_; }
    const MainWindowSettings& mainWindowSettings() const { return windowSettings_; }
    const std::vector<std::string>& menuItems() const { return menuTexts_; }
    bool windowExists() const { return windowExists_; }
    int exitCode() const { return exitCode_; }
    bool quitPosted() const { return quitPosted_; }

    void setEventHandler(WindowEvents* events) override { events_ = events; }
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
    void setPageReadingText(const char* title, const char* text) override;

  private:
    struct Timer {
        int id = 0;
        int interval = 0;
    };
    enum class StopAtQuit { No, Yes };

    void runQueue(StopAtQuit stop);
    void runMessage(PostedMessage message);
    void destroyMainWindow();
    void drawOwnerDrawnControls();
    void copyWindowSettings(const MainWindowSettings& settings);

    HeadlessControls& controls_;
    HeadlessDrawing& drawing_;
    WindowEvents* events_ = nullptr;
    bool invalid_ = false;
    bool painting_ = false;
    Size clientSize_{kDefaultClientWidth, kDefaultClientHeight};
    std::vector<Timer> timers_;
    std::vector<PostedMessage> queue_;
    std::size_t queueHead_ = 0;
    std::string className_;
    std::string createdCaption_;
    std::string menuTitle_;
    std::vector<std::string> menuTexts_;
    std::vector<MenuItem> menu_;
    std::string caption_;
    std::string readingTitle_;
    std::string readingText_;
    int readingTextCount_ = 0;
    MainWindowSettings windowSettings_;
    bool windowExists_ = false;
    int exitCode_ = 0;
    bool quitPosted_ = false;
};

}  // namespace velmora
