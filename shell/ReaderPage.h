// The reader's page machinery wired once: the story database, the paragraph store, the page
// item list and its controls, the scroller, the line layout, sound playback and the markup
// engine, over one platform's roles. The reader composes one with its own navigation, window and
// navigation bar; the author tool, the tests and the benchmarks compose one around a single
// page (tools/harness/HeadlessPage.h).
#pragma once

#include <cstdint>

#include "markup/MarkupEngine.h"
#include "markup/Navigation.h"
#include "page/NavigationBarHost.h"
#include "page/PageBuilder.h"
#include "page/PageControls.h"
#include "page/PageItems.h"
#include "page/PageLayout.h"
#include "page/PageReadingText.h"
#include "page/Scroller.h"
#include "platform/PlatformRoles.h"
#include "shell/PlatformServices.h"
#include "shell/SoundPlayback.h"
#include "story/Book.h"
#include "story/ParagraphText.h"
#include "story/StoryDatabase.h"

namespace velmora {

// The base text size in points, and the smaller one for screens under 600 pixels.
inline constexpr float kFontPointSize = 16.0f;
inline constexpr float kSmallScreenFontPointSize = 10.0f;

// What the page machinery reports to and asks of its owner.
struct ReaderPageHooks {
    Navigation& navigation;            // hotwords move to other pages through it
    WindowEvents& window;              // answer boxes send their commands and scrolls here
    PageBuilder& builder;              // decides what a rebuild builds
    NavigationBarHost& navigationBar;  // placed on every size change
    const std::uint8_t& soundSetting;  // nonzero: sounds play
    // Where the engine's messages go; without one, the reader's error box on the platform.
    MessageSink* messages = nullptr;
};

class ReaderPage {
  public:
    // The book and everything the hooks name must outlive the page.
    ReaderPage(const Book& book, const PlatformRoles& platform, const ReaderPageHooks& hooks)
        : story(book),
          messageBoxes(platform.dialogs),
          messages(hooks.messages != nullptr ? *hooks.messages : messageBoxes),
          clock(platform.system),
          paragraph(story, messages),
          items(story, messages),
          controls(story, platform.controls, platform.drawing, platform.dialogs, platform.window,
                   items, metrics, hooks.window),
          scroller(platform.scrollBar, platform.window, hooks.navigationBar),
          layout(platform.window, platform.drawing, platform.controls, items, controls, metrics,
                 scroller, hooks.builder, kFontPointSize),
          sound(story, platform.sound, hooks.soundSetting),
          engine(story, messages, clock, items, controls, hooks.navigation, sound) {}
    ReaderPage(const ReaderPage&) = delete;
    ReaderPage& operator=(const ReaderPage&) = delete;

    // The usual building step: assembles the paragraph of a page index and runs its markup.
    void buildParagraph(int pageIndex) {
        paragraph.assembleParagraph(pageIndex);
        engine.runMarkup(paragraph.text());
    }

    StoryDatabase story;
    MessageBoxSink messageBoxes;
    MessageSink& messages;
    PlatformClock clock;
    ParagraphText paragraph;
    PageItemList items;
    PageMetrics metrics;
    PageControls controls;
    Scroller scroller;
    PageLayout layout;
    SoundPlayback sound;
    MarkupEngine engine;
    // The page built last as a screen reader reads it; the reader's navigation fills it.
    PageReadingText readingText;
};

}  // namespace velmora
