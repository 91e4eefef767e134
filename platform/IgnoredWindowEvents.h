// A main window that ignores everything it is told: for tools, tests and benchmarks that build
// pages without a window to report to.
#pragma once

#include "platform/PlatformTypes.h"

namespace velmora {

class IgnoredWindowEvents final : public WindowEvents {
  public:
    void onCreate() override {}
    void onDestroy() override {}
    void onSize(int, int) override {}
    void onPaint() override {}
    void onDrawItem(int, Surface&, Rect) override {}
    void onKeyDown(Key) override {}
    void onVerticalScroll(int) override {}
    void onCommand(int, int) override {}
    void onTimer(int) override {}
    bool onClose() override { return true; }
};

}  // namespace velmora
