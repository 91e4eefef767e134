// Sound effects started and stopped by the paragraph markup. Sounds are wave resources named
// by the book's sound table; they play in the background and a new one replaces the old.
#pragma once

#include <cstdint>

#include "markup/SoundRequests.h"
#include "platform/Sound.h"
#include "story/StoryDatabase.h"

namespace velmora {

class SoundPlayback final : public SoundRequests {
  public:
    // `soundSetting` is the reader's switch (nonzero = sounds on), read at every play.
    SoundPlayback(const StoryDatabase& story, Sound& sound, const std::uint8_t& soundSetting);

    // Plays sound `soundNumber` of the sound table. Nothing plays while sounds are off, nor
    // for a number outside the table.
    void playSound(int soundNumber) override;
    // Stops what plays, whether sounds are on or not.
    void stopSound() override;

  private:
    const StoryDatabase& story_;
    Sound& sound_;
    const std::uint8_t& soundSetting_;
};

}  // namespace velmora
