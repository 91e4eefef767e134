#include "platform/qt/BitmapTable.h"

#include <QFile>
#include <algorithm>

#include "platform/qt/BmpDecoder.h"

namespace velmora {

namespace {

// Drawn onto the page's RGB32 image: an image in that format makes every copy a plain blit.
QImage readImage(const QString& path) {
    QFile file(path);
    QImage image = file.open(QIODevice::ReadOnly) ? BmpDecoder::decode24(file.readAll()) : QImage();
    if (image.isNull()) {
        image = QImage(path);  // any other image Qt reads
    }
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

void BitmapTable::registerFile(int resourceId, const QString& path) {
    registered_[resourceId] = Registered{path, QImage(), false};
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
        known.read = true;
        known.image = readImage(known.path);
    }
    return known.image;
}

BitmapHandle BitmapTable::load(int resourceId) {
    QImage image = imageOf(resourceId);
    if (image.isNull()) {
        return 0;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].live) {
            entries_[i] = Entry{image, true};
            return static_cast<BitmapHandle>(i + 1);
        }
    }
    entries_.push_back(Entry{image, true});
    return static_cast<BitmapHandle>(entries_.size());
}

void BitmapTable::release(BitmapHandle bitmap) {
    if (bitmap > 0 && static_cast<std::size_t>(bitmap) <= entries_.size()) {
        entries_[static_cast<std::size_t>(bitmap) - 1] = Entry{};
    }
}

const QImage* BitmapTable::image(BitmapHandle bitmap) const {
    if (bitmap <= 0 || static_cast<std::size_t>(bitmap) > entries_.size()) {
        return nullptr;
    }
    const Entry& entry = entries_[static_cast<std::size_t>(bitmap) - 1];
    return entry.live ? &entry.image : nullptr;
}

Size BitmapTable::size(BitmapHandle bitmap) const {
    const QImage* known = image(bitmap);
    return known != nullptr ? Size{known->width(), known->height()} : Size{};
}

int BitmapTable::liveCount() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.live; }));
}

}  // namespace velmora
