#include "platform/qt/WavePlayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>

namespace velmora {

WavePlayer::WavePlayer() = default;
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

void WavePlayer::start() {
    if (QMediaDevices::audioOutputs().isEmpty()) {
        return;  // nothing to play on; a sound effect would only complain about it
    }
    if (!effect_) {
        effect_ = std::make_unique<QSoundEffect>();
    }
    effect_->setSource(source_);
    effect_->play();  // starts once the sound is loaded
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
