// The sound role: wave resources played by name.
#pragma once

namespace velmora {

class Sound {
  public:
    virtual ~Sound() = default;

    // Plays the wave resource of that name asynchronously, replacing what plays.
    virtual void playSound(const char* resourceName) = 0;
    virtual void stopSound() = 0;
    // Whether there is anything to play sounds on; without it playSound plays nothing.
    virtual bool available() const = 0;
};

}  // namespace velmora
