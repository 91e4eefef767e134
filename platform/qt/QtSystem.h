// The Qt system role: the primary screen's height, a monotonic millisecond clock, the kernel
// release as the operating system version, and the request to come forward sent to a running
// reader's local socket.
#pragma once

#include <cstdint>

#include "platform/System.h"

namespace velmora {

class QtSystem final : public System {
  public:
    // "6.1.0-13-amd64" → 6.1; what cannot be read is 0.
    static OsVersion parseOsRelease(const char* release);

    int screenHeight() override;
    std::uint32_t tickCount() override;
    OsVersion osVersion() override;
    bool bringRunningReaderForward(const char* className) override;
};

}  // namespace velmora
