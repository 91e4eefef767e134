/*
 * Appends play and stop requests to one list in call order while recording is on.
 */
#include "platform/headless/HeadlessSound.h"

namespace velmora {

void HeadlessSound::playSound(const char* resourceName) {
    if (!recording_) {
        return;
    }
    SoundRecord& record = sounds_.emplace_back();
    record.kind = SoundRecord::Kind::Play;
    // A null name is recorded as an empty string.
    record.name = resourceName != nullptr ? resourceName : "";
}

void HeadlessSound::stopSound() {
    if (recording_) {
        sounds_.emplace_back().kind = SoundRecord::Kind::Stop;
    }
}

}  // namespace velmora
