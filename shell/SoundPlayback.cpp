/*
 * Looks up a sound's resource name and passes it to the platform; the setting is held by
 * reference, so a change takes effect at the next play.
 */
#include "shell/SoundPlayback.h"

namespace velmora {

SoundPlayback::SoundPlayback(const StoryDatabase& story, Sound& sound,
                             const std::uint8_t& soundSetting)
    : story_(story), sound_(sound), soundSetting_(soundSetting) {}

void SoundPlayback::playSound(int soundNumber) {
    if (soundSetting_ == 0) {
        return;
    }
    const char* name = story_.soundName(static_cast<std::int16_t>(soundNumber));
    if (name != nullptr) {
        sound_.playSound(name);
    }
}

void SoundPlayback::stopSound() {
    sound_.stopSound();
}

}  // namespace velmora
