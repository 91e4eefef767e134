/*
 * Maps resource numbers to image files and hands out handles to the pictures read from them.
 * Registering only records a path, or an image already read; load goes through imageOf, which
 * fills the entry on first use, and adds the result to the handle table. From then on image and
 * size go by the handle alone and no longer look at the registration.
 */
#include "platform/qt/BitmapTable.h"

#include <QFile>

#include "platform/qt/BmpDecoder.h"

namespace velmora {

// Drawn onto the page's RGB32 image: an image in that format makes every copy a plain blit.
QImage BitmapTable::readImageFile(const QString& path) {
    QFile file(path);
    QImage image = file.open(QIODevice::ReadOnly) ? BmpDecoder::decode24(file.readAll()) : QImage();
    if (image.isNull()) {
        image = QImage(path);  // any other image Qt reads
    }
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

void BitmapTable::registerFile(int resourceId, const QString& path) {
    // The whole entry is replaced, so registering a number again drops its cached image and the
    // next imageOf reads the new path.
    registered_[resourceId] = Registered{path, QImage(), false};
}

void BitmapTable::registerImage(int resourceId, const QString& path, const QImage& image) {
    registered_[resourceId] = Registered{path, image, true};
}

bool BitmapTable::isRegistered(int resourceId) const {
    return registered_.find(resourceId) != registered_.end();
}

QImage BitmapTable::imageOf(int resourceId) {
    auto found = registered_.find(resourceId);
    if (found == registered_.end()) {
        return QImage();
    }
    Registered& known = found->second;
    if (!known.read) {
        // Set whatever the read gives: a file that cannot be read is tried once and stays null
        // until its number is registered again.
        known.read = true;
        known.image = readImageFile(known.path);
    }
    return known.image;
}

BitmapHandle BitmapTable::load(int resourceId) {
    QImage image = imageOf(resourceId);
    if (image.isNull()) {
        return 0;
    }
    return images_.add(image);
}

void BitmapTable::release(BitmapHandle bitmap) {
    if (QImage* image = images_.find(bitmap)) {
        *image = QImage();  // lets go of the pixels
        images_.remove(bitmap);
    }
}

const QImage* BitmapTable::image(BitmapHandle bitmap) const {
    return images_.find(bitmap);
}

Size BitmapTable::size(BitmapHandle bitmap) const {
    const QImage* known = image(bitmap);
    return known != nullptr ? Size{known->width(), known->height()} : Size{};
}

}  // namespace velmora
