// The system role: facts about the machine and the other running reader.
#pragma once

#include <cstdint>

#include "platform/PlatformTypes.h"

namespace velmora {

class System {
  public:
    virtual ~System() = default;

    virtual int screenHeight() = 0;
    // Milliseconds since some fixed moment.
    virtual std::uint32_t tickCount() = 0;
    virtual OsVersion osVersion() = 0;
    // Finds a running reader by its window class name and brings it forward (topmost,
    // repainted, not moved). Returns false when none runs.
    virtual bool bringRunningReaderForward(const char* className) = 0;
};

}  // namespace velmora
