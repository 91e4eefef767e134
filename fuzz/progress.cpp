// Loads arbitrary bytes as a progress file: whatever the file holds and however long it is,
// restoring may never read or write outside the image or the story database's tables, the
// page index to start at is always a paragraph's, and a restored image saves back unchanged.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "progress/ProgressImage.h"
#include "story/StoryDatabase.h"
#include "support/EmptyBook.h"

namespace velmora {
namespace {

// A book with no text: restoring touches only its variables and restart points.
struct FuzzBook : support::EmptyBook {
    FuzzBook() {
        variables[0] = {"key", VariableKind::ValueList, 2, 0, 10, keyValues, nullptr};
        variables[1] = {"coins", VariableKind::Number, 0, 0, 11, nullptr, nullptr};
        variables[106] = {"portrait", VariableKind::PictureList, 1, 0, 12, nullptr, portraits};
        restarts[15] = {"at the gate", 40};
    }
    const char* keyValues[2] = {"here", "gone"};
    std::int16_t portraits[1] = {3};
};

const Book& fuzzBook() {
    static const FuzzBook fuzz;
    return fuzz.book;
}

void requirePageIndex(int pageIndex) {
    if (pageIndex < kFirstPageIndex || pageIndex > kLastPageIndex) {
        __builtin_trap();
    }
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    ProgressImage image;
    const auto copied = std::min<std::size_t>(size, kProgressImageSize);
    std::copy_n(data, copied, image.data());

    StoryDatabase story(fuzzBook());
    const int bytesRead = static_cast<int>(copied);
    requirePageIndex(restoreProgress(image, bytesRead, story));
    ProgressImage saved = image;
    saved.storeFrom(story);
    if (image.state(bytesRead) == ProgressImageState::Complete &&
        std::memcmp(saved.data(), image.data(), kProgressImageSize) != 0) {
        __builtin_trap();
    }

    // A count past the image (a longer input taken whole) is never restored from.
    if (size > copied) {
        const auto whole = std::min<std::size_t>(size, std::numeric_limits<int>::max());
        StoryDatabase untouched(fuzzBook());
        if (restoreProgress(image, static_cast<int>(whole), untouched) != kStoryStartPage) {
            __builtin_trap();
        }
    }
    return 0;
}
