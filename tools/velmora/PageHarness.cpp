/*
 * Sets up the headless platform with the book's bitmaps, then shows one page through the window's
 * own events.
 */
#include "tools/velmora/PageHarness.h"

namespace velmora {

PageHarness::PageHarness(const CompiledBook& book) : page_(book.book(), this) {
    for (const PictureResource& picture : book.pictures()) {
        page_.platform.addBitmap(picture.bitmapId, picture.width, picture.height);
    }
}

void PageHarness::showPage(int pageIndex, int clientWidth, int clientHeight) {
    // Set before the window exists, because buildPage reads it when the window's events lead to a
    // rebuild.
    shownPage_ = pageIndex;
    page_.platform.setClientSize(clientWidth, clientHeight);
    page_.platform.setEventHandler(this);
    page_.platform.createMainWindow(MainWindowSettings{});
    page_.metrics.creationClientRect = page_.platform.clientRect();
    layout_.markPageDirty();
    page_.platform.showMainWindow();
}

}  // namespace velmora
