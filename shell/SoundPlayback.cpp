#include "shell/SoundPlayback.h"

namespace velmora {

SoundPlayback::SoundPlayback(const StoryDatabase& story, Platform& platform,
                             const std::uint8_t& soundSetting)
    : story_(story), platform_(platform), soundSetting_(soundSetting) {}

void SoundPlayback::playSound(int soundNumber) {
    if (soundSetting_ == 0) {
        return;
    }
    const char* name = story_.soundName(static_cast<std::int16_t>(soundNumber));
    if (name != nullptr) {
        platform_.playSound(name);
    }
}

void SoundPlayback::stopSound() {
    platform_.stopSound();
}

}  // namespace velmora
