// The resources compiled into velmora-reader, made known to its Qt backend: bitmaps as
// ":/bitmaps/<resource number>.bmp", waves as ":/waves/<resource name>.wav", the window icon as
// ":/icon/420/<size>.png" at 16, 32, 48 and 64 pixels (the 256-pixel ":/icon/420.png" is for
// velmora-screenshots; no window needs it).
#pragma once

#include "platform/qt/QtPlatform.h"

namespace velmora {

// The program's own (navigation bar and icon) and the compiled-in book's.
void registerCompiledInResources(QtPlatform& platform);
// The program's own only: a book opened from a folder brings its pictures and sounds.
void registerProgramResources(QtPlatform& platform);

}  // namespace velmora
