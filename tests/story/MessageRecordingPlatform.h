// A Platform that records the texts of message boxes and does nothing else: enough for the
// story database and paragraph assembly, which only ever show messages.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace velmora::test {

// Apart from messageBox, the overrides do nothing or return a fixed neutral value, so code that
// reaches them carries on without a window.
class MessageRecordingPlatform final : public Platform {
  public:
    std::vector<std::string> messages;
    // Governs only the texts: messageCount goes up either way, so the two agree only if this
    // stayed true.
    bool recording = true;  // off: count only, so that a benchmark allocates nothing
    int messageCount = 0;

    // Counts first, then copies the text, so a record does not depend on the caller's buffer.
    // While recording, the text must not be null, because a std::string cannot be built from a
    // null pointer. The answer is Ok even to a Yes/No question.
    MessageBoxAnswer messageBox(const char* text, const char*, MessageBoxButtons,
                                MessageBoxOwner) override {
        ++messageCount;
        if (recording) {
            messages.emplace_back(text);
        }
        return MessageBoxAnswer::Ok;
    }

    void setEventHandler(WindowEvents*) override {}
    bool createMainWindow(const MainWindowSpec&) override { return false; }
    void showMainWindow() override {}
    // Returns at once instead of waiting for events, so a caller is not held up.
    int runMessageLoop() override { return 0; }
    Rect clientRect() override { return {}; }
    void setCaption(const char*) override {}
    void invalidateAll() override {}
    void updateNow() override {}
    void postMessage(PostedMessage) override {}
    void setTimer(int, int) override {}
    void killTimer(int) override {}
    void setScrollInfo(unsigned, const ScrollInfo&, bool) override {}
    ScrollInfo scrollInfo() override { return {}; }
    void scrollClientArea(int, Rect) override {}
    // Every control gets the same handle, 0, so handles cannot tell controls apart here.
    ControlHandle createControl(const ControlSpec&) override { return 0; }
    void destroyControl(ControlHandle) override {}
    void moveControl(ControlHandle, Rect, bool) override {}
    void showControl(ControlHandle, bool) override {}
    void enableControl(ControlHandle, bool) override {}
    void setFocus(ControlHandle) override {}
    void setTextLimit(ControlHandle, int) override {}
    // The buffer is left as it was, without even a terminator; only the returned length 0 says
    // that there is no text.
    int controlText(ControlHandle, char*, int) override { return 0; }
    bool checkState(ControlHandle) override { return false; }
    void setCheckState(ControlHandle, bool) override {}
    void setButtonImage(ControlHandle, BitmapHandle) override {}
    KeyFilter* setKeyFilter(ControlHandle, KeyFilter*) override { return nullptr; }
    std::uint32_t lastErrorCode() override { return 0; }
    FontHandle createFont(int, int) override { return 0; }
    void destroyFont(FontHandle) override {}
    FontMetrics defaultFontMetrics() override { return {}; }
    int verticalDpi() override { return 96; }
    // Both this and measuringSurface hand out the one member surface, so the reference is good as
    // long as the platform lives.
    Surface& beginPaint() override { return surface_; }
    void endPaint() override {}
    Surface& measuringSurface() override { return surface_; }
    BitmapHandle loadBitmap(int) override { return 0; }
    Size bitmapSize(BitmapHandle) override { return {}; }
    void releaseBitmap(BitmapHandle) override {}
    int screenHeight() override { return 768; }
    std::uint32_t tickCount() override { return 0; }
    OsVersion osVersion() override { return {6, 1}; }
    bool bringRunningReaderForward(const char*) override { return false; }
    void playSound(const char*) override {}
    void stopSound() override {}

  private:
    // Keeps no state: selectFont gives the default font whatever was selected before, and every
    // text measures as an empty size.
    class NullSurface final : public Surface {
      public:
        FontHandle selectFont(FontHandle) override { return kDefaultFont; }
        Size measureText(const char*, int) override { return {}; }
        void drawText(const char*, int, Rect, unsigned) override {}
        void invertRect(Rect) override {}
        void drawBitmap(BitmapHandle, int, int, int, int) override {}
    };
    NullSurface surface_;
};

}  // namespace velmora::test
