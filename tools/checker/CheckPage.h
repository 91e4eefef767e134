// One page of a book wired for the checker: the same story database, paragraph store, page
// item list, controls and markup engine as the reader's page (shell/ReaderPage.h) on the
// headless backend, with a recording navigation, but every message the engine shows goes to
// the sink the checker gives, which knows where the engine was reading. Nothing is laid out.
#pragma once

#include "markup/MarkupEngine.h"
#include "markup/SoundRequests.h"
#include "page/PageControls.h"
#include "page/PageItems.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/PlatformServices.h"
#include "shell/RecordingNavigation.h"
#include "story/ParagraphText.h"
#include "story/StoryDatabase.h"

namespace velmora::checker {

class CheckPage final : private WindowEvents, private SoundRequests {
  public:
    // The book and the sink must outlive the page. The random generator is seeded from the
    // headless tick count, as in `velmora dump`.
    CheckPage(const Book& book, MessageSink& messages)
        : story(book),
          paragraph(story, messages),
          items(story, messages),
          controls(story, platform, items, metrics, *this),
          engine(story, messages, clock_, items, controls, navigation, *this) {
        metrics.creationClientRect = platform.clientRect();
    }
    CheckPage(const CheckPage&) = delete;
    CheckPage& operator=(const CheckPage&) = delete;

    HeadlessPlatform platform;

  private:
    PlatformClock clock_{platform};

  public:
    StoryDatabase story;
    ParagraphText paragraph;
    PageItemList items;
    PageMetrics metrics;
    PageControls controls;
    RecordingNavigation navigation;
    MarkupEngine engine;

  private:
    // A page alone has no window to tell and plays no sound.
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
    void playSound(int) override {}
    void stopSound() override {}
};

}  // namespace velmora::checker
