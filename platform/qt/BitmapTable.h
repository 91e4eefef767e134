// Bitmaps by resource number for the Qt backend. The program registers a file (or a Qt
// resource path ":/...") for each number; a file is read the first time it is loaded and its
// image is kept for the rest of the run, so that loading a picture at every paint costs no disk
// access. Handles are small positive numbers; released ones are handed out again.
#pragma once

#include <QImage>
#include <QString>
#include <map>

#include "platform/HandleTable.h"
#include "platform/PlatformTypes.h"

namespace velmora {

class BitmapTable {
  public:
    // Registers (or replaces) the file of a resource number. Loaded handles keep their image.
    void registerFile(int resourceId, const QString& path);
    // Registers a file already read with readImageFile.
    void registerImage(int resourceId, const QString& path, const QImage& image);
    // A BMP file (or any image Qt reads) as the page draws it; a null image when it cannot be
    // read.
    static QImage readImageFile(const QString& path);
    bool isRegistered(int resourceId) const;
    // The image of a resource number, read on first use; a null image when there is none.
    QImage imageOf(int resourceId);

    // 0 when the number is not registered or its file cannot be read as an image.
    BitmapHandle load(int resourceId);
    void release(BitmapHandle bitmap);
    // Empty for a handle that is not live.
    Size size(BitmapHandle bitmap) const;
    // nullptr for a handle that is not live.
    const QImage* image(BitmapHandle bitmap) const;
    int liveCount() const { return images_.liveCount(); }

  private:
    struct Registered {
        QString path;
        QImage image;
        bool read = false;
    };
    std::map<int, Registered> registered_;
    HandleTable<QImage> images_;  // each shares the registered image's pixels
};

}  // namespace velmora
