// Memory for the page's backing image, the one large picture the reader keeps (about 1.5 MB
// for a page of 534 × 710), taken in whole 2 MB pages where the system allows it.
//
// Fresh memory costs a page fault on its first touch of every 4 KB page, which on a virtual
// machine adds up to several milliseconds for the page image, all of it spent while the window
// is first shown. Memory aligned to 2 MB and marked for transparent huge pages is faulted in
// one go instead. Where the system gives no huge page the memory works as any other.
#pragma once

#include <QImage>

namespace velmora {

class PageImageMemory {
  public:
    // An RGB32 image of width × height pixels whose pixels live in a mapping of their own,
    // given back when the last copy of the image goes; a plain QImage when it is small or the
    // mapping fails. The pixels are not set.
    static QImage makeImage(int width, int height);
};

}  // namespace velmora
