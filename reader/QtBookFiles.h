// The files of a book folder opened with --book, made known to the Qt backend: every picture
// read as the page draws it (so that a picture that cannot be read stops the book before it is
// shown) and registered under its bitmap number, every sound under its name. The files can be
// read before the platform exists; they are registered once it is attached.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "platform/qt/QtPlatform.h"
#include "tools/preview/PreviewSession.h"

namespace velmora {

class QtBookFiles final : public BookFiles {
  public:
    std::vector<Finding> useFiles(const CompiledBook& book) override;
    // Registers what was read so far, and from now on what useFiles reads. The platform must
    // outlive this object.
    void attach(QtPlatform& platform);

  private:
    struct Picture {
        int bitmapId;
        QString path;
        QImage image;
    };
    struct Wave {
        QString name;
        QString path;
    };
    void registerAll();

    QtPlatform* platform_ = nullptr;
    std::vector<Picture> pictures_;
    std::vector<Wave> waves_;
};

}  // namespace velmora
