// The whole reader on the headless backend: a compiled book, a headless platform that knows
// the program's navigation-bar bitmaps and the book's pictures at their sizes, and a Reader
// whose progress file lives in a given folder. `velmora play`, the reader's end-to-end tests
// and the benchmarks drive it.
#pragma once

#include <filesystem>

#include "platform/headless/HeadlessPlatform.h"
#include "resources/ProgramResources.h"
#include "shell/Reader.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {

// Registers the navigation-bar bitmaps and every picture of the book with their sizes.
inline void registerBitmaps(HeadlessPlatform& platform, const CompiledBook& book) {
    for (const ProgramBitmap& bitmap : kProgramBitmaps) {
        platform.addBitmap(bitmap.resourceId, bitmap.width, bitmap.height);
    }
    for (const PictureResource& picture : book.pictures()) {
        platform.addBitmap(picture.bitmapId, picture.width, picture.height);
    }
}

struct HeadlessReader {
    // The book must outlive the reader. Nothing starts until reader.startUp().
    HeadlessReader(const CompiledBook& book, const std::filesystem::path& progressFolder)
        : reader(book.book(), platform.roles(), progressFolder) {
        registerBitmaps(platform, book);
    }
    HeadlessReader(const HeadlessReader&) = delete;
    HeadlessReader& operator=(const HeadlessReader&) = delete;

    // A normal close, as the menu's Exit does it: the window goes, the loop ends, and the
    // progress is written. Returns the exit code.
    int quit() {
        platform.close();
        platform.runPostedMessages();
        reader.shutDown();
        return platform.exitCode();
    }

    HeadlessPlatform platform;
    Reader reader;
};

}  // namespace velmora
