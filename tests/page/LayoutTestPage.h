// One page of the reader on the headless backend, with a building step the test fills.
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

#include "platform/headless/HeadlessPlatform.h"
#include "tests/page/PageTestSupport.h"
#include "tools/harness/HeadlessPage.h"

namespace velmora::pagetest {

inline constexpr int kTextHeight = 25;  // a line of the reader's fonts
inline constexpr int kCharWidth = 7;
inline constexpr int kRightLimit = 390;

// Builds whatever the test says, and records the rebuild's calls in order.
struct RebuildRecord {
    std::function<void()> build;
    std::vector<std::string> calls;  // names short enough to need no heap
};

// The page the reader shows (tools/harness/HeadlessPage.h) over PictureBook, with a building
// step the test sets.
class LayoutTestPage : private PictureBook, public HeadlessPage {
  public:
    explicit LayoutTestPage(int clientWidth = 414, int clientHeight = 552)
        : HeadlessPage(PictureBook::book) {
        platform.setClientSize(clientWidth, clientHeight);
        platform.window().setEventHandler(this);
        platform.window().createMainWindow(MainWindowSettings{});
        metrics.creationClientRect = platform.window().clientRect();
        setBuildStep([this] {
            if (builder.build) {
                builder.build();
            }
        });
    }

    // Builds a page with `build` and shows it: one size change and the first paint.
    void show(std::function<void()> build) {
        builder.build = std::move(build);
        layout.markPageDirty();
        platform.window().showMainWindow();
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

    void clearPageFlags() override { builder.calls.push_back("clearPageFlags"); }
    void clearTargets() override {
        builder.calls.push_back("clearTargets");
        HeadlessPage::clearTargets();
    }
    void buildPage() override {
        builder.calls.push_back("buildPage");
        HeadlessPage::buildPage();
    }
    void pageBuilt() override { builder.calls.push_back("pageBuilt"); }

    using PictureBook::book;
    RebuildRecord builder;
};

}  // namespace velmora::pagetest
