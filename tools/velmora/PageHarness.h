// One page of a compiled book built the way the reader builds it, on the headless backend:
// the author tool's commands that look at a page (dump, and later layout and play) compose
// it here.
#pragma once

#include <cstdint>

#include "page/PageHooks.h"
#include "page/PageLayout.h"
#include "page/Scroller.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/harness/HeadlessPage.h"

namespace velmora {

// It is also the main window of the headless platform, so that a page can be laid out and
// painted exactly as the reader paints it.
class PageHarness final : public WindowEvents, public PageBuilder {
  public:
    // Registers every picture's bitmap, with its size, with the headless platform. The book
    // must outlive the harness.
    explicit PageHarness(const CompiledBook& book);
    PageHarness(const PageHarness&) = delete;
    PageHarness& operator=(const PageHarness&) = delete;

    // The reader's rebuild without layout: destroys the previous page's controls, clears the
    // Next and Prev targets, empties the page item list, then builds the page.
    void rebuildPage(int pageIndex) { page_.rebuild(pageIndex); }
    // The reader's way: creates a main window with a client area of that size, shows it, and
    // so rebuilds, lays out and paints the page (with the one full repaint that placing the
    // controls asks for). Call it once per harness.
    void showPage(int pageIndex, int clientWidth, int clientHeight);

    StoryDatabase& story() { return page_.story; }
    HeadlessPlatform& platform() { return page_.platform; }
    PageItemList& items() { return page_.items; }
    PageMetrics& metrics() { return page_.metrics; }
    PageControls& controls() { return page_.controls; }
    RecordingNavigation& navigation() { return page_.navigation; }
    Scroller& scroller() { return scroller_; }
    MarkupEngine& engine() { return page_.engine; }
    // Nonzero: sounds on (the reader's setting; on by default).
    std::uint8_t& soundSetting() { return page_.soundSetting; }

    // The main window's events; the harness handles what a page needs and ignores the rest.
    void onCreate() override { layout_.createReaderFonts(); }
    void onDestroy() override { layout_.destroyReaderFonts(); }
    void onSize(int width, int height) override { scroller_.onSize(width, height); }
    void onPaint() override { layout_.paintPage(); }
    void onDrawItem(int commandId, Surface& surface, Rect rect) override {
        page_.controls.drawButton(commandId, surface, rect);
    }
    void onKeyDown(Key key) override { scroller_.onKeyDown(key); }
    void onVerticalScroll(int requestCode) override { scroller_.onVerticalScroll(requestCode); }
    void onCommand(int, int) override {}
    void onTimer(int) override {}
    bool onClose() override { return true; }

    // The rebuild's steps that belong to the page being shown.
    void clearTargets() override { page_.navigation.clearTargets(); }
    void buildPage() override { page_.build(shownPage_); }

  private:
    // The reader's base text size in points on a screen at least 600 pixels high.
    static constexpr float kFontPointSize = 16.0f;

    HeadlessPage page_;
    NavigationBarHost navigationBar_;  // the bar itself is not part of a page
    Scroller scroller_{page_.platform, navigationBar_};
    PageLayout layout_{page_.platform, page_.items, page_.controls, page_.metrics,
                       scroller_,      *this,       navigationBar_, kFontPointSize};
    int shownPage_ = kStoryStartPage;
};

}  // namespace velmora
