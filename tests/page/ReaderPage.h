// One page of the reader on the headless backend: the page item list, the controls, the
// layout and the scroller wired to a main window, with a page builder the test fills.
//
// Headless metrics the expected pixels are computed from: default font 16 high and 7 wide
// (base line height 16, tab width 14); the reader's fonts are 21 high at 96 dpi, so a measured
// text is 25 high and 7 (normal) or 8 (bold) pixels per character. With the default client
// area of 414 × 552 the right limit is 390 and a line at the left margin has 366 pixels.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "page/PageControls.h"
#include "page/PageHooks.h"
#include "page/PageItems.h"
#include "page/PageLayout.h"
#include "page/Scroller.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/page/PageTestSupport.h"

namespace velmora::pagetest {

inline constexpr int kTextHeight = 25;  // a line of the reader's fonts
inline constexpr int kCharWidth = 7;
inline constexpr int kRightLimit = 390;

// Builds whatever the test says, and records the rebuild's calls in order.
class ScriptedBuilder : public PageBuilder {
  public:
    void clearPageFlags() override { calls.push_back("clearPageFlags"); }
    void clearTargets() override { calls.push_back("clearTargets"); }
    void buildPage() override {
        calls.push_back("buildPage");
        if (build) {
            build();
        }
    }
    void pageBuilt() override { calls.push_back("pageBuilt"); }

    std::function<void()> build;
    std::vector<std::string> calls;  // names short enough to need no heap
};

class ReaderPage : public WindowEvents {
  public:
    explicit ReaderPage(int clientWidth = 414, int clientHeight = 552) {
        platform.setClientSize(clientWidth, clientHeight);
        platform.setEventHandler(this);
        platform.createMainWindow(MainWindowSettings{});
        metrics.creationClientRect = platform.clientRect();
    }

    // Builds a page with `build` and shows it: one size change and the first paint.
    void show(std::function<void()> build) {
        builder.build = std::move(build);
        layout.markPageDirty();
        platform.showMainWindow();
    }
    // Paints the window again without rebuilding the page.
    void repaint() {
        platform.invalidateAll();
        platform.updateNow();
    }

    // The text drawn by the latest paint of the main window, in order.
    std::vector<DrawRecord> drawnTexts() const { return drawnOfKind(DrawRecord::Kind::Text); }
    std::vector<DrawRecord> drawnOfKind(DrawRecord::Kind kind) const {
        std::vector<DrawRecord> found;
        const auto& drawn = platform.drawn();
        for (std::size_t i = platform.lastPaintBegin(); i < drawn.size(); ++i) {
            if (drawn[i].kind == kind && drawn[i].commandId == 0) {
                found.push_back(drawn[i]);
            }
        }
        return found;
    }

    void onCreate() override { layout.createReaderFonts(); }
    void onDestroy() override { layout.destroyReaderFonts(); }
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

    PictureBook book;
    StoryDatabase story{book.book};
    HeadlessPlatform platform;
    PageItemList items{story, platform};
    PageMetrics metrics;
    PageControls controls{story, platform, items, metrics, *this};
    NavigationBarHost navigationBar;
    Scroller scroller{platform, navigationBar};
    ScriptedBuilder builder;
    PageLayout layout{platform, items,   controls,      metrics,
                      scroller, builder, navigationBar, /*points*/ 16.0f};
    std::vector<std::pair<int, int>> commands;
};

}  // namespace velmora::pagetest
