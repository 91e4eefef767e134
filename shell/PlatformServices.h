// The narrow doors of the engine, opened onto the platform: messages become the reader's error
// box, and the random generator's seed is the platform's tick count.
#pragma once

#include <cstdint>
#include <cstdio>

#include "markup/SeedSource.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "story/MessageSink.h"

namespace velmora {

// A modal message box with no owner, the platform's default error caption and one OK button.
class MessageBoxSink final : public MessageSink {
  public:
    explicit MessageBoxSink(Dialogs& dialogs) : dialogs_(dialogs) {}
    void showMessage(const char* text) override {
        char cut[kMessageCapacity];
        std::snprintf(cut, sizeof cut, "%s", text);
        dialogs_.messageBox(cut, nullptr, MessageBoxButtons::Ok, MessageBoxOwner::None);
    }

  private:
    Dialogs& dialogs_;
};

class PlatformClock final : public SeedSource {
  public:
    explicit PlatformClock(System& system) : system_(system) {}
    std::uint32_t tickCount() override { return system_.tickCount(); }

  private:
    System& system_;
};

}  // namespace velmora
