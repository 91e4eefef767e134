/*
 * Registers bitmaps, waves and the icon from Qt's resource tree, either by listing whole resource
 * folders or, for a book from a folder, by the numbers in kProgramBitmaps alone.
 */
#include "reader/ProgramResources.h"

#include <QDirIterator>
#include <QFileInfo>

#include "resources/ProgramResources.h"

namespace velmora {

namespace {

void registerIcon(QtPlatform& platform) {
    for (QDirIterator it(":/icon/420"); it.hasNext();) {
        platform.registerIcon(kIconResource, it.next());
    }
}

}  // namespace

void registerCompiledInResources(QtPlatform& platform) {
    for (QDirIterator it(":/bitmaps"); it.hasNext();) {
        const QFileInfo file(it.next());
        // The number is the file name up to its first dot: "120.bmp" is registered as 120. toInt()
        // gives 0 for a name that is not a number.
        platform.registerBitmap(file.baseName().toInt(), file.filePath());
    }
    for (QDirIterator it(":/waves"); it.hasNext();) {
        const QFileInfo file(it.next());
        platform.registerWave(file.baseName(), file.filePath());
    }
    registerIcon(platform);
}

void registerProgramResources(QtPlatform& platform) {
    for (const ProgramBitmap& bitmap : kProgramBitmaps) {
        platform.registerBitmap(bitmap.resourceId,
                                QString(":/bitmaps/%1.bmp").arg(bitmap.resourceId));
    }
    registerIcon(platform);
}

}  // namespace velmora
