// One page of a book built from its markup on the headless backend: the story database, the
// paragraph store, the page item list and controls, a recording navigation, sound playback and
// the markup engine, wired as the reader wires them. The author tool, the tests, the
// benchmarks and the fuzz targets build their pages with it.
#pragma once

#include <cstdint>

#include "markup/MarkupEngine.h"
#include "markup/Navigation.h"
#include "page/PageControls.h"
#include "page/PageItems.h"
#include "platform/IgnoredWindowEvents.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/SoundPlayback.h"
#include "story/Book.h"
#include "story/ParagraphText.h"
#include "story/StoryDatabase.h"

namespace velmora {

struct HeadlessPage {
    // `window` receives what answer boxes send; without one, nothing listens. The book and
    // the window must outlive the page.
    explicit HeadlessPage(const Book& book, WindowEvents* window = nullptr)
        : story(book), window(window != nullptr ? *window : ignoredWindow) {
        metrics.creationClientRect = platform.clientRect();
    }
    HeadlessPage(const HeadlessPage&) = delete;
    HeadlessPage& operator=(const HeadlessPage&) = delete;

    // The reader's rebuild without layout: the previous page's controls, the Next and Prev
    // targets and the page items go, then `text` is scanned.
    void rebuildFromText(const char* text) {
        controls.destroyPageControls();
        navigation.clearTargets();
        items.clear();
        engine.runMarkup(text);
    }
    // The same for the paragraph of a page index.
    void rebuild(int pageIndex) {
        controls.destroyPageControls();
        navigation.clearTargets();
        items.clear();
        build(pageIndex);
    }
    // Only the building step: assembles the paragraph and runs its markup.
    void build(int pageIndex) {
        paragraph.assembleParagraph(pageIndex);
        engine.runMarkup(paragraph.text());
    }

    StoryDatabase story;
    HeadlessPlatform platform;
    ParagraphText paragraph{story, platform};
    PageItemList items{story, platform};
    PageMetrics metrics;
    IgnoredWindowEvents ignoredWindow;
    WindowEvents& window;
    PageControls controls{story, platform, items, metrics, window};
    RecordingNavigation navigation;
    std::uint8_t soundSetting = 1;  // nonzero: sounds on
    SoundPlayback sound{story, platform, soundSetting};
    MarkupEngine engine{story, platform, items, controls, navigation, sound};
};

}  // namespace velmora
