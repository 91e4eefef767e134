// One page of a book on the headless backend, wired as the reader wires it (ReaderPage) but
// with a recording navigation in place of the reader's: hotword activations are recorded, not
// followed. The author tool's dump, the tests, the benchmarks and the fuzz targets build and
// show single pages with it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "page/NavigationBarHost.h"
#include "page/PageBuilder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/ReaderPage.h"
#include "shell/RecordingNavigation.h"
#include "story/Book.h"

namespace velmora {

class HeadlessPage : public WindowEvents, public PageBuilder {
  public:
    // The book (and the sink, if one is given) must outlive the page. The engine's messages go
    // to `messages`, or else to the headless platform's message boxes. The headless platform
    // gets the default client size.
    explicit HeadlessPage(const Book& book, MessageSink* messages = nullptr)
        : page_(book, platform.roles(), hooks(messages)) {
        metrics.creationClientRect = platform.window().clientRect();
    }
    HeadlessPage(const HeadlessPage&) = delete;
    HeadlessPage& operator=(const HeadlessPage&) = delete;

    // The reader's rebuild without layout: the previous page's controls, the Next and Prev
    // targets and the page items go, then `text` is scanned.
    void rebuildFromText(const char* text) {
        clearPage();
        engine.runMarkup(text);
    }
    // The same for the paragraph of a page index.
    void rebuild(int pageIndex) {
        clearPage();
        build(pageIndex);
    }
    // Only the building step: assembles the paragraph and runs its markup.
    void build(int pageIndex) { page_.buildParagraph(pageIndex); }

    // Instead of a paragraph, a window paint builds what `step` appends (for tests and
    // benchmarks of the layout).
    void setBuildStep(std::function<void()> step) { buildStep_ = std::move(step); }
    // The reader's way: creates a main window with a client area of that size, shows it, and
    // so rebuilds, lays out and paints the page (with the one full repaint that placing the
    // controls asks for). Call it once per page.
    void showPage(int pageIndex, int clientWidth, int clientHeight) {
        shownPage_ = pageIndex;
        platform.setClientSize(clientWidth, clientHeight);
        platform.window().setEventHandler(this);
        platform.window().createMainWindow(MainWindowSettings{});
        metrics.creationClientRect = platform.window().clientRect();
        layout.markPageDirty();
        platform.window().showMainWindow();
    }
    // Paints the window again without rebuilding the page.
    void repaint() {
        platform.window().invalidateAll();
        platform.window().updateNow();
    }

    // --- the main window's events: what a page needs ------------------------------------
    void onCreate() override {
        scroller.setTextArea(platform.window().clientRect());
        layout.createReaderFonts();
    }
    // A page alone is the whole program: it ends with its window, as the reader does.
    void onDestroy() override {
        layout.destroyReaderFonts();
        platform.window().postMessage({PostedKind::Quit, 0});
    }
    void onSize(int width, int height) override { scroller.onSize(width, height); }
    void onPaint() override { layout.paintPage(); }
    void onDrawItem(int commandId, Surface& surface, Rect rect) override {
        controls.drawButton(commandId, surface, rect);
    }
    void onKeyDown(Key key) override { scroller.onKeyDown(key); }
    void onVerticalScroll(int requestCode) override { scroller.onVerticalScroll(requestCode); }
    void onCommand(int commandId, int notificationCode) override {
        commands.emplace_back(commandId, notificationCode);
    }
    void onTimer(int) override {}
    bool onClose() override { return true; }

    // --- the rebuild's steps that belong to the page shown ------------------------------
    void clearTargets() override { navigation.clearTargets(); }
    void buildPage() override {
        if (buildStep_) {
            buildStep_();
        } else {
            build(shownPage_);
        }
    }

    // The page machinery as one, for code that reads a page of the reader's or of this harness.
    ReaderPage& readerPage() { return page_; }

    HeadlessPlatform platform;
    RecordingNavigation navigation;
    std::uint8_t soundSetting = 1;  // nonzero: sounds on
    // Commands the page's controls sent to the main window, with their notification codes.
    std::vector<std::pair<int, int>> commands;

  private:
    ReaderPageHooks hooks(MessageSink* messages) {
        return {navigation, *this, *this, navigationBar_, soundSetting, messages};
    }
    void clearPage() {
        controls.destroyPageControls();
        navigation.clearTargets();
        items.clear();
    }

    NavigationBarHost navigationBar_;  // a single page has no navigation bar
    ReaderPage page_;
    std::function<void()> buildStep_;
    int shownPage_ = kStoryStartPage;

  public:
    StoryDatabase& story = page_.story;
    ParagraphText& paragraph = page_.paragraph;
    PageItemList& items = page_.items;
    PageMetrics& metrics = page_.metrics;
    PageControls& controls = page_.controls;
    Scroller& scroller = page_.scroller;
    PageLayout& layout = page_.layout;
    MarkupEngine& engine = page_.engine;
    MessageSink& messages = page_.messages;
};

}  // namespace velmora
