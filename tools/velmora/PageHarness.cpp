#include "tools/velmora/PageHarness.h"

namespace velmora {

PageHarness::PageHarness(const CompiledBook& book) : story_(book.book()) {
    for (const PictureResource& picture : book.pictures()) {
        platform_.addBitmap(picture.bitmapId, picture.width, picture.height);
    }
    metrics_.creationClientRect = platform_.clientRect();
}

void PageHarness::rebuildPage(int pageIndex) {
    controls_.destroyPageControls();
    navigation_.clearTargets();
    items_.clear();
    buildPage(pageIndex);
}

void PageHarness::showPage(int pageIndex, int clientWidth, int clientHeight) {
    shownPage_ = pageIndex;
    platform_.setClientSize(clientWidth, clientHeight);
    platform_.setEventHandler(this);
    platform_.createMainWindow(MainWindowSpec{});
    metrics_.creationClientRect = platform_.clientRect();
    layout_.markPageDirty();
    platform_.showMainWindow();
}

void PageHarness::buildPage(int pageIndex) {
    paragraph_.assembleParagraph(pageIndex);
    engine_.runMarkup(paragraph_.text());
}

}  // namespace velmora
