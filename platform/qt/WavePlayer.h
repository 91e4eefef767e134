// Wave sounds by resource name, played with Qt Multimedia.
//
// The program registers a file (or a Qt resource path ":/...") for each name; names are matched
// without regard to case. Playing replaces whatever plays. Without an audio output nothing is
// played (no sound effect is made: it would only complain on the console) and the first sound
// asked for says once, on standard error, that sound is not available. A sound that fails
// while it loads or plays (a damaged file, a device that went away) says so once, on
// standard error, and is not played again; the reader goes on without it.
#pragma once

#include <QSet>
#include <QString>
#include <QUrl>
#include <cstdio>
#include <map>
#include <memory>

class QSoundEffect;

namespace velmora {

class WavePlayer {
  public:
    // Whether there is an audio output to play on, asked before each sound.
    using OutputQuery = bool (*)();

    // The lines about sound go to `problems`; `hasOutputNow` is hasOutput unless a test
    // stands in a device.
    explicit WavePlayer(std::FILE* problems = stderr, OutputQuery hasOutputNow = &hasOutput);
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    void registerWave(const QString& name, const QString& path);
    // An unknown name stops what plays and plays nothing.
    void play(const char* name);
    void stop();
    // While held, play only notes the sound (source() tells it); release starts the latest
    // sound noted, unless it was stopped meanwhile, and dropHeld forgets it. The first page's
    // sound is held until the page is on the screen: opening the audio output takes
    // milliseconds the page should not wait for.
    void hold();
    void release();
    void dropHeld();
    // The source of the latest sound asked for (whether or not there is an output to play it
    // on); empty after stop or before any play.
    QUrl source() const { return source_; }

    static QUrl urlOf(const QString& path);
    // Whether there is an audio output to play on.
    static bool hasOutput();

  private:
    std::map<QString, QUrl> waves_;  // by upper-case name
    void start();
    void makeEffect();
    void tellNoOutput();
    void effectStatusChanged();
    void soundFailed(const QUrl& source);

    std::FILE* problems_;
    OutputQuery hasOutputNow_;
    std::unique_ptr<QSoundEffect> effect_;  // made on first use: it opens the audio output
    QUrl source_;
    QSet<QUrl> failed_;  // sounds that failed once: never tried again
    bool held_ = false;
    bool startPending_ = false;  // source_ waits for release
    bool toldNoOutput_ = false;
};

}  // namespace velmora
