// A WindowEvents that writes every call into a log, with hooks for the calls a test acts on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformTypes.h"

namespace velmora::contract {

// Turns window events into short text lines in the order they arrive, so that a test can compare a
// whole sequence at once. Where a logged event has a hook, the line is written first and the hook
// called after it, so whatever the hook causes or logs comes later in the list.
class ContractEvents final : public WindowEvents {
  public:
    std::vector<std::string> log;
    std::function<void()> paint;  // runs inside onPaint
    std::function<void(int commandId)> command;
    std::function<void(int requestCode)> scroll;
    std::function<void(int commandId, Surface&, Rect)> drawItem;
    bool allowClose = true;

    void onCreate() override { log.push_back("create"); }
    void onDestroy() override { log.push_back("destroy"); }
    void onSize(int width, int height) override {
        log.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }
    void onPaint() override {
        log.push_back("paint");
        if (paint) {
            // Whatever the hook logs lands between "paint" and "paint end", which shows whether a
            // second paint ran inside this one or after it.
            paint();
        }
        log.push_back("paint end");
    }
    // Not logged, so a backend may draw its items as often as it needs without upsetting tests
    // that compare the log exactly.
    void onDrawItem(int commandId, Surface& surface, Rect rect) override {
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

}  // namespace velmora::contract
