// A Platform that hands every call to a HeadlessPlatform. Tests derive from it to change one
// answer of the backend (a narrower font, a failing call) and keep the rest.
#pragma once

#include "platform/headless/HeadlessPlatform.h"

namespace velmora::pagetest {

// Each override makes the same call on inner_ and hands its result back, so the class keeps no
// state besides that reference. A derived class overrides just the calls it changes and can still
// reach the backend's answer through inner_. Calls the backend makes on itself do not come back
// through these overrides, so a changed answer is seen only by code that uses this object as its
// Platform.
class ForwardingPlatform : public Platform {
  public:
    // The backend is held by reference, so it must outlive this object. A test can go on using it
    // directly to prepare answers and read its records.
    explicit ForwardingPlatform(HeadlessPlatform& inner) : inner_(inner) {}

    // The handler is registered with the backend itself, so window events travel from there
    // straight to it and do not pass through this class.
    void setEventHandler(WindowEvents* events) override { inner_.setEventHandler(events); }
    bool createMainWindow(const MainWindowSettings& settings) override {
        return inner_.createMainWindow(settings);
    }
    void showMainWindow() override { inner_.showMainWindow(); }
    int runMessageLoop() override { return inner_.runMessageLoop(); }
    Rect clientRect() override { return inner_.clientRect(); }
    void setCaption(const char* caption) override { inner_.setCaption(caption); }
    void invalidateAll() override { inner_.invalidateAll(); }
    void updateNow() override { inner_.updateNow(); }
    void postMessage(PostedMessage message) override { inner_.postMessage(message); }
    void setTimer(int timerId, int milliseconds) override {
        inner_.setTimer(timerId, milliseconds);
    }
    void killTimer(int timerId) override { inner_.killTimer(timerId); }
    void setScrollInfo(unsigned fields, const ScrollInfo& info, bool redraw) override {
        inner_.setScrollInfo(fields, info, redraw);
    }
    ScrollInfo scrollInfo() override { return inner_.scrollInfo(); }
    void scrollClientArea(int dy, Rect clip) override { inner_.scrollClientArea(dy, clip); }
    ControlHandle createControl(const ControlSettings& settings) override {
        return inner_.createControl(settings);
    }
    void destroyControl(ControlHandle control) override { inner_.destroyControl(control); }
    void moveControl(ControlHandle control, Rect place, bool redraw) override {
        inner_.moveControl(control, place, redraw);
    }
    void showControl(ControlHandle control, bool visible) override {
        inner_.showControl(control, visible);
    }
    void enableControl(ControlHandle control, bool enabled) override {
        inner_.enableControl(control, enabled);
    }
    void setFocus(ControlHandle control) override { inner_.setFocus(control); }
    void setTextLimit(ControlHandle control, int maximumCharacters) override {
        inner_.setTextLimit(control, maximumCharacters);
    }
    int controlText(ControlHandle control, char* buffer, int capacity) override {
        return inner_.controlText(control, buffer, capacity);
    }
    bool checkState(ControlHandle control) override { return inner_.checkState(control); }
    void setCheckState(ControlHandle control, bool checked) override {
        inner_.setCheckState(control, checked);
    }
    void setButtonImage(ControlHandle control, BitmapHandle bitmap) override {
        inner_.setButtonImage(control, bitmap);
    }
    // The result is the backend's answer, the filter that was there before. A derived class that
    // plays a backend with its own key handling returns its filter here, after installing the new
    // one in inner_.
    KeyFilter* setKeyFilter(ControlHandle control, KeyFilter* filter) override {
        return inner_.setKeyFilter(control, filter);
    }
    // A derived class that makes a call fail by itself has to override this too if the test checks
    // the reported code, since the backend knows nothing of that failure.
    std::uint32_t lastErrorCode() override { return inner_.lastErrorCode(); }
    FontHandle createFont(int pixelHeight, int weight) override {
        return inner_.createFont(pixelHeight, weight);
    }
    void destroyFont(FontHandle font) override { inner_.destroyFont(font); }
    FontMetrics defaultFontMetrics() override { return inner_.defaultFontMetrics(); }
    int verticalDpi() override { return inner_.verticalDpi(); }
    // The surface belongs to the backend, so drawing on it bypasses the overrides here. To change
    // text sizes, a derived class returns a surface of its own, both here for painting and from
    // measuringSurface for measuring.
    Surface& beginPaint() override { return inner_.beginPaint(); }
    void endPaint() override { inner_.endPaint(); }
    Surface& measuringSurface() override { return inner_.measuringSurface(); }
    BitmapHandle loadBitmap(int resourceId) override { return inner_.loadBitmap(resourceId); }
    Size bitmapSize(BitmapHandle bitmap) override { return inner_.bitmapSize(bitmap); }
    void releaseBitmap(BitmapHandle bitmap) override { inner_.releaseBitmap(bitmap); }
    MessageBoxAnswer messageBox(const char* text, const char* caption, MessageBoxButtons buttons,
                                MessageBoxOwner owner) override {
        return inner_.messageBox(text, caption, buttons, owner);
    }
    int screenHeight() override { return inner_.screenHeight(); }
    std::uint32_t tickCount() override { return inner_.tickCount(); }
    OsVersion osVersion() override { return inner_.osVersion(); }
    bool bringRunningReaderForward(const char* className) override {
        return inner_.bringRunningReaderForward(className);
    }
    void playSound(const char* resourceName) override { inner_.playSound(resourceName); }
    void stopSound() override { inner_.stopSound(); }

  protected:
    HeadlessPlatform& inner_;
};

}  // namespace velmora::pagetest
