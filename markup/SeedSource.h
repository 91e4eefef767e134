// Where the random generator takes its first state from: the system's tick count.
#pragma once

#include <cstdint>

namespace velmora {

class SeedSource {
  public:
    virtual ~SeedSource() = default;
    // Milliseconds since some fixed moment.
    virtual std::uint32_t tickCount() = 0;
};

}  // namespace velmora
