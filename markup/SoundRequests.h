// What the markup engine asks of the reader's sound playback: the play and stop commands of a
// paragraph. The shell's SoundPlayback answers them.
#pragma once

namespace velmora {

class SoundRequests {
  public:
    virtual ~SoundRequests() = default;
    // Plays sound `soundNumber` of the book's sound table in the background.
    virtual void playSound(int soundNumber) = 0;
    // Stops whatever plays.
    virtual void stopSound() = 0;
};

}  // namespace velmora
