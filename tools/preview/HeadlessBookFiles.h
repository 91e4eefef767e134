// A book's files for a preview on the headless backend: each version's pictures registered with
// the platform at the sizes their headers give, as the real reader registers them with its
// window. Tests and benchmarks of the preview use it.
#pragma once

#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "tools/harness/HeadlessReader.h"
#include "tools/preview/PreviewSession.h"

namespace velmora {

class HeadlessBookFiles final : public BookFiles {
  public:
    // The platform must outlive this object.
    explicit HeadlessBookFiles(HeadlessPlatform& platform) : platform_(platform) {}

    std::vector<Finding> useFiles(const CompiledBook& book) override {
        registerBitmaps(platform_, book);
        return {};
    }

  private:
    HeadlessPlatform& platform_;
};

}  // namespace velmora
