// A WindowEvents that writes every call into a log, with optional hooks for the calls a test
// wants to act on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformTypes.h"

namespace velmora::test {

// Each callback appends its text entry to the log before it runs any matching hook, so events that
// a hook sets off are logged after the one that caused them. Nothing here clears the log: entries
// pile up in call order until the test empties it.
class RecordingEvents final : public WindowEvents {
  public:
    std::vector<std::string> log;
    std::function<void()> paint;  // runs inside onPaint
    std::function<void(int)> command;
    std::function<void(int)> scroll;
    std::function<void(int, Surface&, Rect)> drawItem;
    // The answer onClose gives; the call is logged whichever way this is set.
    bool allowClose = true;

    void onCreate() override { log.push_back("create"); }
    void onDestroy() override { log.push_back("destroy"); }
    void onSize(int width, int height) override {
        log.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }
    void onPaint() override {
        log.push_back("paint");
        // Calling an empty std::function throws std::bad_function_call, so an unset hook is
        // skipped.
        if (paint) {
            paint();
        }
    }
    void onDrawItem(int commandId, Surface& surface, Rect rect) override {
        // Only the size of the rectangle is logged, not its position: command 7 in a 40 by 20
        // rectangle gives "drawItem 7 40x20".
        log.push_back("drawItem " + std::to_string(commandId) + " " + std::to_string(rect.width()) +
                      "x" + std::to_string(rect.height()));
        if (drawItem) {
            drawItem(commandId, surface, rect);
        }
    }
    void onKeyDown(Key key) override { log.push_back("key " + std::to_string(int(key))); }
    void onVerticalScroll(int requestCode) override {
        log.push_back("scroll " + std::to_string(requestCode));
        if (scroll) {
            scroll(requestCode);
        }
    }
    void onCommand(int commandId, int notificationCode) override {
        log.push_back("command " + std::to_string(commandId) + " " +
                      std::to_string(notificationCode));
        // The hook gets no notification code; that is found only in the log.
        if (command) {
            command(commandId);
        }
    }
    void onTimer(int timerId) override { log.push_back("timer " + std::to_string(timerId)); }
    bool onClose() override {
        log.push_back("close");
        return allowClose;
    }
};

}  // namespace velmora::test
