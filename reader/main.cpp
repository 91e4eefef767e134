// velmora-reader: the reader of the compiled-in book in a real window. It only assembles: the
// Qt backend, the program's and the book's resources compiled into it, and the reader, whose
// progress file lives in the working directory.
#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>

#include "platform/qt/QtPlatform.h"
#include "resources/ProgramResources.h"
#include "shell/Reader.h"
#include "story/CompiledInBook.h"

namespace {

// Bitmaps are compiled in as ":/bitmaps/<resource number>.bmp", waves as
// ":/waves/<resource name>.wav", the window icon as ":/icon/420/<size>.png" at 16, 32, 48 and
// 64 pixels (the 256-pixel ":/icon/420.png" is for velmora-screenshots; no window needs it).
void registerResources(velmora::QtPlatform& platform) {
    for (QDirIterator it(":/bitmaps"); it.hasNext();) {
        const QFileInfo file(it.next());
        platform.registerBitmap(file.baseName().toInt(), file.filePath());
    }
    for (QDirIterator it(":/waves"); it.hasNext();) {
        const QFileInfo file(it.next());
        platform.registerWave(file.baseName(), file.filePath());
    }
    for (QDirIterator it(":/icon/420"); it.hasNext();) {
        platform.registerIcon(velmora::kIconResource, it.next());
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("velmora-reader");
    // Lets desktops match the window with its menu entry (packaging/org.velmora.Reader.desktop).
    QGuiApplication::setDesktopFileName("org.velmora.Reader");
    velmora::QtPlatform platform;
    registerResources(platform);
    velmora::Reader reader(velmora::compiledInBook(), platform.roles(), ".");
    return reader.run();
}
