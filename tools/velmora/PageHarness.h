// One page of a compiled book built the way the reader builds it, on the headless backend:
// the author tool's commands that look at a page (dump, and later layout and play) compose
// it here.
#pragma once

#include <cstdint>

#include "markup/MarkupEngine.h"
#include "markup/Navigation.h"
#include "page/PageControls.h"
#include "page/PageItems.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/SoundPlayback.h"
#include "story/ParagraphText.h"
#include "story/StoryDatabase.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {

class PageHarness {
  public:
    // Registers every picture's bitmap, with its size, with the headless platform. The book
    // must outlive the harness.
    explicit PageHarness(const CompiledBook& book);
    PageHarness(const PageHarness&) = delete;
    PageHarness& operator=(const PageHarness&) = delete;

    // The reader's rebuild without layout: destroys the previous page's controls, clears the
    // Next and Prev targets, empties the page item list, then builds the page.
    void rebuildPage(int pageIndex);
    // Only the building step: assembles the paragraph of that page index and runs its markup.
    // A layout pass that drives the rebuild itself calls this one.
    void buildPage(int pageIndex);

    StoryDatabase& story() { return story_; }
    HeadlessPlatform& platform() { return platform_; }
    PageItemList& items() { return items_; }
    PageMetrics& metrics() { return metrics_; }
    PageControls& controls() { return controls_; }
    RecordingNavigation& navigation() { return navigation_; }
    MarkupEngine& engine() { return engine_; }
    // Nonzero: sounds on (the reader's setting; on by default).
    std::uint8_t& soundSetting() { return soundSetting_; }

  private:
    // Answer boxes report to the main window; the harness has none, so nothing listens.
    class IgnoredWindow final : public WindowEvents {
      public:
        void onCreate() override {}
        void onDestroy() override {}
        void onSize(int, int) override {}
        void onPaint() override {}
        void onDrawItem(int, Surface&, Rect) override {}
        void onKeyDown(Key) override {}
        void onVerticalScroll(int) override {}
        void onCommand(int, int) override {}
        void onTimer(int) override {}
        bool onClose() override { return true; }
    };

    StoryDatabase story_;
    HeadlessPlatform platform_;
    ParagraphText paragraph_{story_, platform_};
    PageItemList items_{story_, platform_};
    PageMetrics metrics_;
    IgnoredWindow window_;
    PageControls controls_{story_, platform_, items_, metrics_, window_};
    RecordingNavigation navigation_;
    std::uint8_t soundSetting_ = 1;
    SoundPlayback sound_{story_, platform_, soundSetting_};
    MarkupEngine engine_{story_, platform_, items_, controls_, navigation_, sound_};
};

}  // namespace velmora
