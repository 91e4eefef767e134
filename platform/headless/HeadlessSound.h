// The headless sound role: what is played and stopped is recorded.
#pragma once

#include <string>
#include <vector>

#include "platform/Sound.h"

namespace velmora {

struct SoundRecord {
    enum class Kind { Play, Stop };
    Kind kind = Kind::Play;
    std::string name;  // Play only
};

class HeadlessSound final : public Sound {
  public:
    // With recording off, nothing is recorded (and nothing allocated).
    void setRecording(bool on) { recording_ = on; }
    const std::vector<SoundRecord>& sounds() const { return sounds_; }

    void playSound(const char* resourceName) override;
    void stopSound() override;
    // Available unless a test says otherwise.
    bool available() const override { return available_; }
    void setAvailable(bool available) { available_ = available; }

  private:
    bool recording_ = true;
    bool available_ = true;
    std::vector<SoundRecord> sounds_;
};

}  // namespace velmora
