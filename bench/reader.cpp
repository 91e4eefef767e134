// The whole reader over the sample book on the headless backend, recording off:
// - a page turn as a reader makes it: a click on a word button goes through the window
//   procedure to the hotword, whose goToPage rebuilds the page (assembly, markup, items,
//   controls) and lays it out and paints it before the click returns;
// - start-up to the first painted page on an existing progress file.
// Heap allocations are counted with a replaced global operator new.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bench/ScratchFolder.h"
#include "support/CountingNew.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/harness/HeadlessReader.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int pageOf(int paragraph) {
    return paragraph + 1;
}

// The sample book, compiled once from its source folder (with its pictures' sizes); null when
// it does not compile.
const CompiledBook* sampleBook() {
    static const std::unique_ptr<CompiledBook> book =
        std::move(compileBookFolder(VELMORA_SOURCE_DIR "/book").book);
    return book.get();
}

// The command of the page's word button labelled `label`, or 0. Word buttons are owner-drawn:
// their labels live in the page's controls, not in the platform's.
int wordButtonCommand(const PageControls& controls, std::string_view label) {
    for (int i = 0; i < controls.buttonCount(); ++i) {
        if (label == controls.button(i).label) {
            return kWordButtonIdBase + i;
        }
    }
    return 0;
}

// A reader started on a fresh progress file in its own folder and taken past the splash pages
// to the story's first page, with recording off.
struct StoryReader {
    explicit StoryReader(const CompiledBook& book) : run(book, folder.path()) {
        run.platform.setRecording(false);
        started = folder.made() && run.reader.startUp() && run.platform.fireTimer(kSplashTimer) &&
                  run.platform.fireTimer(kSplashTimer) && run.platform.click(kNextCommand);
    }
    int currentPage() const { return run.reader.state().currentPage; }
    // Shows the page scrolled to its end, where its buttons are, as a reader scrolls to them
    // (a button outside the client area is hidden and cannot be clicked).
    void goTo(int page) {
        run.reader.navigation().goToPage(page, NavigationMode::StayInSection);
        run.platform.pressKey(0, Key::End);
        run.platform.runPostedMessages();
    }
    // The command of the shown page's word button labelled `label`, or 0.
    int wordButton(std::string_view label) {
        return wordButtonCommand(run.reader.page().controls, label);
    }
    // Clicks a word button; true when the click arrived on page `page`.
    bool clickTo(int commandId, int page) {
        return run.platform.click(commandId) && currentPage() == page;
    }

    bench::ScratchFolder folder;
    HeadlessReader run;
    bool started = false;
};

// A click on the word button `label` of paragraph `from`, which leads to paragraph `to`.
struct Turn {
    int from;
    const char* label;
    int to;
};

// Each iteration goes to `from` with goToPage and scrolls to its end (not timed), then clicks
// the button (timed): the click alone rebuilds, lays out and paints `to`.
void turnPage(benchmark::State& state, Turn turn) {
    const CompiledBook* book = sampleBook();
    if (book == nullptr) {
        state.SkipWithError("the sample book does not compile");
        return;
    }
    StoryReader reader(*book);
    reader.goTo(pageOf(turn.from));
    const int commandId = reader.wordButton(turn.label);
    bool arrived = reader.started && commandId != 0;
    for (int warmUp = 0; warmUp < 3 && arrived; ++warmUp) {  // fills the control slots
        reader.goTo(pageOf(turn.from));
        arrived = reader.clickTo(commandId, pageOf(turn.to));
    }
    if (!arrived) {
        state.SkipWithError("the button does not lead to the expected page");
        return;
    }
    long allocations = 0;
    int paints = 0;
    for (auto _ : state) {
        reader.goTo(pageOf(turn.from));
        const long allocationsBefore = support::allocationCount();
        const int paintsBefore = reader.run.platform.paintCount();
        const Clock::time_point begin = Clock::now();
        reader.run.platform.click(commandId);
        const Clock::time_point end = Clock::now();
        paints += reader.run.platform.paintCount() - paintsBefore;
        allocations += support::allocationCount() - allocationsBefore;
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    if (reader.currentPage() != pageOf(turn.to)) {
        state.SkipWithError("the last click did not arrive");
    }
    const double turns = static_cast<double>(state.iterations());
    state.counters["allocs/turn"] = static_cast<double>(allocations) / turns;
    state.counters["paints/turn"] = paints / turns;
    state.counters["chars"] = reader.run.reader.page().paragraph.length();
    state.counters["buttons"] = reader.run.reader.page().controls.buttonCount();
}

// Paragraph 95 (the crypt, 726 characters, a sound) is the longest page a word button leads to
// (only the hints page, opened from the menu, is longer); paragraph 91's button leads into it,
// and from it one leads on to 148. Paragraph 132 is the median of the pages word buttons lead
// to, paragraph 153 the shortest.
BENCHMARK_CAPTURE(turnPage, intoLongest_91to95, Turn{91, "Go down into the crypt", 95})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(turnPage, fromLongest_95to148, Turn{95, "Look at the casks", 148})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(turnPage, intoMedian_13to132, Turn{13, "Look in the lamp room", 132})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(turnPage, intoShortest_60to153, Turn{60, "Walk round to the inn yard", 153})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Paragraphs 91 and 95 (538 and 726 characters), the longest pair whose word buttons lead to
// each other: each iteration is one click, the loop alternates between them and nothing else
// runs between turns.
void alternateClicks(benchmark::State& state) {
    const CompiledBook* book = sampleBook();
    if (book == nullptr) {
        state.SkipWithError("the sample book does not compile");
        return;
    }
    StoryReader reader(*book);
    reader.goTo(pageOf(91));
    const int intoCrypt = reader.wordButton("Go down into the crypt");
    reader.goTo(pageOf(95));
    const int toChapel = reader.wordButton("Climb back up to the chapel");
    const int clicks[2] = {intoCrypt, toChapel};
    const int arrivals[2] = {pageOf(95), pageOf(91)};
    bool arrived = reader.started && intoCrypt != 0 && toChapel != 0;
    reader.goTo(pageOf(91));
    for (int turn = 0; turn < 6 && arrived; ++turn) {  // fills the control slots
        arrived = reader.clickTo(clicks[turn % 2], arrivals[turn % 2]);
    }
    if (!arrived) {
        state.SkipWithError("the two pages do not lead to each other");
        return;
    }
    const long allocationsBefore = support::allocationCount();
    const int paintsBefore = reader.run.platform.paintCount();
    int turn = 0;
    for (auto _ : state) {
        reader.run.platform.click(clicks[turn]);
        turn = 1 - turn;
    }
    if (reader.currentPage() != arrivals[1 - turn]) {
        state.SkipWithError("a click did not arrive");
    }
    const double turns = static_cast<double>(state.iterations());
    state.counters["allocs/turn"] =
        static_cast<double>(support::allocationCount() - allocationsBefore) / turns;
    state.counters["paints/turn"] = (reader.run.platform.paintCount() - paintsBefore) / turns;
}
BENCHMARK(alternateClicks)->Unit(benchmark::kMicrosecond);

// Writes a progress file into `folder` whose main page is `paragraph`'s, as a reader that
// went there and was closed leaves it. The story's start paragraph leaves it as a first run
// does: the splash pages come first.
bool writeProgressAt(const CompiledBook& book, const std::filesystem::path& folder, int paragraph) {
    HeadlessReader run(book, folder);
    run.platform.setRecording(false);
    if (!run.reader.startUp()) {
        return false;
    }
    if (pageOf(paragraph) != kStoryStartPage) {
        run.reader.navigation().goToPage(pageOf(paragraph), NavigationMode::StayInSection);
    }
    run.quit();
    return true;
}

// Each iteration makes a reader over the existing progress file and starts it (timed: the
// file is opened, locked and read, the window created and the first page built and painted;
// at the story's start that is the first splash page), then destroys it (not timed), which
// lets the file go for the next.
void startUp(benchmark::State& state, int paragraph) {
    const CompiledBook* book = sampleBook();
    bench::ScratchFolder folder;
    if (book == nullptr || !folder.made() || !writeProgressAt(*book, folder.path(), paragraph)) {
        state.SkipWithError("no progress file could be written");
        return;
    }
    long allocations = 0;
    for (auto _ : state) {
        std::optional<HeadlessReader> run;
        const long allocationsBefore = support::allocationCount();
        const Clock::time_point begin = Clock::now();
        run.emplace(*book, folder.path());
        run->platform.setRecording(false);
        const bool started = run->reader.startUp();
        const Clock::time_point end = Clock::now();
        allocations += support::allocationCount() - allocationsBefore;
        if (!started || run->platform.paintCount() == 0 ||
            run->reader.state().currentPage != pageOf(paragraph)) {
            state.SkipWithError("the reader did not start and paint");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    state.counters["allocs/start"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["reader_bytes"] = sizeof(HeadlessReader);
}
BENCHMARK_CAPTURE(startUp, onSplash, 1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(startUp, resuming_10, 10)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
