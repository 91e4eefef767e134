// The files of a book folder opened with --book, made known to the Qt backend: every picture
// read now (so that a picture Qt cannot read stops the book before it is shown, and the pages
// find it in memory) and registered under its bitmap number, every sound under its name.
#pragma once

#include <vector>

#include "platform/qt/QtPlatform.h"
#include "tools/preview/PreviewSession.h"

namespace velmora {

class QtBookFiles final : public BookFiles {
  public:
    // The platform must outlive this object.
    explicit QtBookFiles(QtPlatform& platform) : platform_(platform) {}

    std::vector<Finding> useFiles(const CompiledBook& book) override;

  private:
    QtPlatform& platform_;
};

}  // namespace velmora
