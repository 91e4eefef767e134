#include "platform/qt/WavePlayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <cstdio>

namespace velmora {

namespace {

// Asking for the audio outputs first connects to the sound server, and Qt's client prints a
// warning of its own when there is none ("PulseAudioService: pa_context_connect() failed").
// The reader says in words that sound is not available, so while the outputs are asked for
// that warning is kept off the console; any other message goes where it went before. Qt's
// message handler is a plain function, so the one it replaces is kept in a static.
class QuietSoundServerWarning {
  public:
    QuietSoundServerWarning() { previous() = qInstallMessageHandler(&filter); }
    ~QuietSoundServerWarning() { qInstallMessageHandler(previous()); }
    QuietSoundServerWarning(const QuietSoundServerWarning&) = delete;
    QuietSoundServerWarning& operator=(const QuietSoundServerWarning&) = delete;

  private:
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void filter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && text.startsWith(QLatin1String("PulseAudioService:"))) {
            return;
        }
        if (previous() != nullptr) {
            previous()(type, context, text);
        }
    }
};

}  // namespace

WavePlayer::WavePlayer(std::FILE* problems, OutputQuery hasOutputNow)
    : problems_(problems), hasOutputNow_(hasOutputNow) {}
WavePlayer::~WavePlayer() = default;

QUrl WavePlayer::urlOf(const QString& path) {
    if (path.startsWith(QLatin1String(":/"))) {
        return QUrl(QLatin1String("qrc") + path);
    }
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

void WavePlayer::registerWave(const QString& name, const QString& path) {
    waves_[name.toUpper()] = urlOf(path);
}

void WavePlayer::play(const char* name) {
    stop();
    const auto found = waves_.find(QString::fromLatin1(name != nullptr ? name : "").toUpper());
    if (found == waves_.end()) {
        return;
    }
    source_ = found->second;
    if (held_) {
        startPending_ = true;
        return;
    }
    start();
}

bool WavePlayer::hasOutput() {
    const QuietSoundServerWarning quiet;
    return !QMediaDevices::audioOutputs().isEmpty();
}

void WavePlayer::tellNoOutput() {
    if (!toldNoOutput_) {
        toldNoOutput_ = true;
        std::fputs("Sound is not available on this computer.\n", problems_);
    }
}

void WavePlayer::start() {
    if (failed_.contains(source_)) {
        return;  // it failed before and would only fail again
    }
    if (!hasOutputNow_()) {
        tellNoOutput();
        return;  // nothing to play on; a sound effect would only complain about it
    }
    if (!effect_) {
        makeEffect();
    }
    effect_->setSource(source_);
    effect_->play();  // starts once the sound is loaded
}

void WavePlayer::makeEffect() {
    effect_ = std::make_unique<QSoundEffect>();
    QObject::connect(effect_.get(), &QSoundEffect::statusChanged, effect_.get(),
                     [this] { effectStatusChanged(); });
}

// The effect reports a file it cannot decode and an output that fails or goes away alike, by
// reaching its Error status.
void WavePlayer::effectStatusChanged() {
    if (effect_->status() == QSoundEffect::Error) {
        soundFailed(effect_->source());
    }
}

void WavePlayer::soundFailed(const QUrl& source) {
    effect_->stop();
    if (source.isEmpty() || failed_.contains(source)) {
        return;
    }
    failed_.insert(source);
    std::fprintf(problems_,
                 "velmora-reader: the sound %s could not be played (the file is damaged or the "
                 "sound device failed); it is not played again.\n",
                 qPrintable(source.toDisplayString(QUrl::PreferLocalFile)));
}

void WavePlayer::stop() {
    source_ = QUrl();
    startPending_ = false;
    if (effect_) {
        effect_->stop();
    }
}

void WavePlayer::hold() {
    held_ = true;
}

void WavePlayer::dropHeld() {
    held_ = false;
    startPending_ = false;
}

void WavePlayer::release() {
    held_ = false;
    if (startPending_) {
        startPending_ = false;
        start();
    }
}

}  // namespace velmora
