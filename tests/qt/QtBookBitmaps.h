// Registers, with a QtPlatform, the navigation-bar bitmaps from the repository's resource files
// and a compiled book's pictures from the files its source names: a reader over that book
// then draws what the program would.
#pragma once

#include <QString>

#include "platform/qt/QtPlatform.h"
#include "resources/ProgramResources.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora::test {

inline void registerBookBitmaps(QtPlatform& platform, const CompiledBook& book) {
    for (const ProgramBitmap& bitmap : kProgramBitmaps) {
        platform.registerBitmap(bitmap.resourceId,
                                QString::fromLatin1(VELMORA_SOURCE_DIR "/") + bitmap.file);
    }
    for (const PictureResource& picture : book.pictures()) {
        platform.registerBitmap(picture.bitmapId, QString::fromStdString(picture.file.string()));
    }
}

}  // namespace velmora::test
