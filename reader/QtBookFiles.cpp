#include "reader/QtBookFiles.h"

#include <QString>

namespace velmora {

namespace {

QString pathOf(const std::filesystem::path& file) {
    return QString::fromStdString(file.string());
}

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
    BitmapTable& bitmaps = platform_.drawing().bitmaps();
    for (const PictureResource& picture : book.pictures()) {
        bitmaps.registerFile(picture.bitmapId, pathOf(picture.file));
        if (bitmaps.imageOf(picture.bitmapId).isNull()) {
            findings.push_back(unreadablePicture(book, picture));
        }
    }
    for (const SoundResource& sound : book.sounds()) {
        platform_.registerWave(QString::fromStdString(sound.resourceName), pathOf(sound.file));
    }
    return findings;
}

}  // namespace velmora
