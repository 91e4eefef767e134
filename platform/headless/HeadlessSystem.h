// The headless system role: a screen 768 pixels high, operating system 6.1, a tick count and a
// running reader as the test sets them.
#pragma once

#include <cstdint>

#include "platform/System.h"

namespace velmora {

class HeadlessSystem final : public System {
  public:
    static constexpr int kDefaultScreenHeight = 768;

    void setScreenHeight(int height) { screenHeight_ = height; }
    void setOsVersion(OsVersion version) { osVersion_ = version; }
    void setTickCount(std::uint32_t ticks) { ticks_ = ticks; }
    // Whether bringRunningReaderForward finds a running reader.
    void setRunningReader(bool running) { runningReader_ = running; }

    int screenHeight() override { return screenHeight_; }
    std::uint32_t tickCount() override { return ticks_; }
    OsVersion osVersion() override { return osVersion_; }
    bool bringRunningReaderForward(const char*) override { return runningReader_; }

  private:
    int screenHeight_ = kDefaultScreenHeight;
    OsVersion osVersion_{6, 1};
    std::uint32_t ticks_ = 0;
    bool runningReader_ = false;
};

}  // namespace velmora
