/*
 * Wraps a QIcon that is built from a list of files on first demand. Painting, sizes and pixmaps go
 * through icon(), which builds it once and keeps it, while isNull and clone leave it unbuilt.
 */
#include "platform/qt/FileIconEngine.h"

#include <QFileInfo>
#include <QPixmap>
#include <algorithm>

namespace velmora {

FileIconEngine::FileIconEngine(QStringList files) : files_(std::move(files)) {}

const QIcon& FileIconEngine::icon() {
    if (!icon_) {
        icon_.emplace();
        for (const QString& file : files_) {
            icon_->addFile(file);
        }
    }
    return *icon_;
}

void FileIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                           QIcon::State state) {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize FileIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return icon().actualSize(size, mode, state);
}

// QIcon has already applied the device pixel ratio to `size`.
QPixmap FileIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return icon().pixmap(size, 1.0, mode, state);
}

QList<QSize> FileIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    return icon().availableSizes(mode, state);
}

QString FileIconEngine::key() const {
    return QStringLiteral("velmora-files");
}

QIconEngine* FileIconEngine::clone() const {
    // The copy takes the file list and, if already built, the icon; a clone made before that reads
    // the files for itself.
    return new FileIconEngine(*this);
}

bool FileIconEngine::isNull() {
    // Once built, the icon answers for itself; until then one existing file is enough for false,
    // whether or not it holds a picture.
    if (icon_) {
        return icon_->isNull();
    }
    return std::none_of(files_.begin(), files_.end(),
                        [](const QString& file) { return QFileInfo::exists(file); });
}

}  // namespace velmora
