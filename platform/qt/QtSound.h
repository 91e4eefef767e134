// The Qt sound role: wave resources by name through WavePlayer (Qt Multimedia). While the
// first page is built its sound is held until the page is on the screen.
#pragma once

#include <QString>
#include <QUrl>

#include "platform/Sound.h"
#include "platform/qt/WavePlayer.h"

namespace velmora {

class QtSound final : public Sound {
  public:
    // A wave file for a sound resource name.
    void registerWave(const QString& name, const QString& path) {
        player_.registerWave(name, path);
    }
    void hold() { player_.hold(); }
    void release() { player_.release(); }
    void dropHeld() { player_.dropHeld(); }
    // The source of the latest sound asked for; empty after stop or before any play.
    QUrl source() const { return player_.source(); }

    void playSound(const char* resourceName) override { player_.play(resourceName); }
    void stopSound() override { player_.stop(); }
    bool available() const override { return player_.hasOutput(); }

  private:
    WavePlayer player_;
};

}  // namespace velmora
