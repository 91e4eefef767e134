/*
 * Reads a compiled book's pictures into memory and passes them, with the paths of its sounds, to
 * the Qt platform. useFiles() stores a version only when all its pictures could be read.
 * registerAll() does nothing until attach() has set the platform, and attach() then catches up
 * with what is stored.
 */
#include "reader/QtBookFiles.h"

#include "platform/qt/BitmapTable.h"

namespace velmora {

namespace {

QString pathOf(const std::filesystem::path& file) {
    return QString::fromStdString(file.string());
}

// Points at the line of the book's source that the picture was recorded with, not into the picture
// file.
Finding unreadablePicture(const CompiledBook& book, const PictureResource& picture) {
    Finding finding;
    finding.file = book.sourceMap().file;
    finding.line = picture.line;
    finding.column = 1;
    finding.message = "picture " + std::to_string(picture.pictureNumber) + ": " +
                      picture.file.string() + " cannot be read as a picture";
    finding.rule = "source";
    return finding;
}

}  // namespace

std::vector<Finding> QtBookFiles::useFiles(const CompiledBook& book) {
    std::vector<Finding> findings;
    std::vector<Picture> pictures;
    for (const PictureResource& picture : book.pictures()) {
        const QString path = pathOf(picture.file);
        QImage image = BitmapTable::readImageFile(path);
        // The loop goes on after a failure, so two bad pictures among five give two findings in
        // one pass.
        if (image.isNull()) {
            findings.push_back(unreadablePicture(book, picture));
        }
        pictures.push_back({picture.bitmapId, path, std::move(image)});
    }
    if (!findings.empty()) {
        return findings;  // nothing of a version that is not shown is registered
    }
    // Members change only from here on, so a refused version leaves the earlier pictures and
    // sounds stored.
    pictures_ = std::move(pictures);
    waves_.clear();
    // Sounds are not opened here; just their names and paths are kept.
    for (const SoundResource& sound : book.sounds()) {
        waves_.push_back({QString::fromStdString(sound.resourceName), pathOf(sound.file)});
    }
    registerAll();
    return findings;
}

void QtBookFiles::attach(QtPlatform& platform) {
    platform_ = &platform;
    registerAll();
}

void QtBookFiles::registerAll() {
    if (platform_ == nullptr) {
        return;
    }
    for (const Picture& picture : pictures_) {
        platform_->drawing().bitmaps().registerImage(picture.bitmapId, picture.path, picture.image);
    }
    for (const Wave& wave : waves_) {
        platform_->registerWave(wave.name, wave.path);
    }
}

}  // namespace velmora
