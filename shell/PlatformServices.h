// The narrow doors of the engine, opened onto the platform: messages become the reader's error
// box, and the random generator's seed is the platform's tick count.
#pragma once

#include <cstdint>
#include <cstdio>

#include "markup/SeedSource.h"
#include "platform/Platform.h"
#include "story/MessageSink.h"

namespace velmora {

// A modal message box with no owner, the platform's default error caption and one OK button.
class MessageBoxSink final : public MessageSink {
  public:
    explicit MessageBoxSink(Platform& platform) : platform_(platform) {}
    void showMessage(const char* text) override {
        char cut[kMessageCapacity];
        std::snprintf(cut, sizeof cut, "%s", text);
        platform_.messageBox(cut, nullptr, MessageBoxButtons::Ok, MessageBoxOwner::None);
    }

  private:
    Platform& platform_;
};

class PlatformClock final : public SeedSource {
  public:
    explicit PlatformClock(Platform& platform) : platform_(platform) {}
    std::uint32_t tickCount() override { return platform_.tickCount(); }

  private:
    Platform& platform_;
};

}  // namespace velmora
