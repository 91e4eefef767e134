// The markup engine: building the page of an ~1,800-character paragraph with ten hotwords and
// ten conditions (paragraph assembly, markup, page items and headless controls, recording
// off), and evaluating one typical two-term condition. Heap allocations are counted with a
// replaced global operator new and reported per iteration.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "support/CountingNew.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/harness/HeadlessPage.h"

namespace velmora {
namespace {

// Two benchmarks compile a book held in these strings, open a BenchPage on it and time one engine
// operation in the loop. One rebuilds the whole page from busyParagraph's text, the other
// evaluates a single condition with no page built. Compiling, page set-up and warm-up come before
// the first reading of the allocation counter, so only the loop's allocations are reported. This
// head ends with a newline so that the paragraph header appended to it starts a line of its own.
constexpr const char* kBookHead = R"([book]
title: Bench
[pictures]
1 1701 one.bmp
2 1702 two.bmp
[sounds]
0 CHIME chime.wav
[variable 1]
name: heading
kind: list
values: north | south | east
[variable 2]
name: coins
kind: number
count: 50
[variable 3]
name: lamp
kind: list
values: lit | dark
[restart 1]
name: at the gate
paragraph: 3
)";

// Ten conditions and ten hotwords among prose, about 1,800 characters when assembled.
std::string busyParagraph() {
    std::string text = "[paragraph 1]\n<H>The Mill Race<J> <P> <V 1> <P> ";
    const char* const conditions[] = {
        "<O (%1 = 0) & (%2 x 3) >{The water runs north. }",
        "<o (%1 = 1) >{It turns south. }",
        "<E>{It is still. }",
        "<O !(X %3) >{The lamp is dark. }",
        "<O (%2 y 10) | (%3 = 1) >{You have few coins. }",
        "<O ((%1 = 2) & !(%2 = 3)) | (X %1) >{East. }",
        "<O (%2 = %2) >{Always. }",
        "<o (%3 = 0) >{Never. }",
        "<O (X %2) >{Flag. }",
        "<E>{No flag. }",
    };
    const char* const hotwords[] = {
        "<M \"Enter the mill\" 12>",
        "<g $2 13>",
        "<m %1 14>",
        "<r %2 1 \"pay a coin\" 15>",
        "<N %3 \"light the lamp\" 16>",
        "<L \"Jump the race\" (12) 30 31>",
        "<d \"Draw lots\" (30) 100 (50) 101 (20) 102 103>",
        "<S (north) 120 (n) 121 200>",
        "<u *1 \"Back to the gate\">{<U>}",
        "<Q %3 \"put it out\" 17>",
    };
    const std::string prose =
        "The wheel of the old mill turns slowly in the dark water, and the boards of the "
        "floor groan under every step you take. ";
    // Pairs condition i with hotword i, so both arrays need ten entries. The prose is 119
    // characters long and substr stops at its end: the pieces grow from 90 to 115 characters for i
    // = 0 to 5, and from i = 6, which asks for 120, each is the full 119.
    for (int i = 0; i < 10; ++i) {
        text += prose.substr(0, 90 + 5 * i) + " " + conditions[i] + " " + hotwords[i] + " <U>\n";
    }
    text += "<R %2 z> <s *1> <n 2> <p 3> <A 0> <l %2> <G>\n";
    return text;
}

// The bitmap ids must match those under [pictures] in kBookHead, and restart point 1 is the one
// the paragraph's *1 commands name. The seed is set once per page, not before each rebuild.
struct BenchPage : HeadlessPage {
    explicit BenchPage(const CompiledBook& book) : HeadlessPage(book.book()) {
        platform.addBitmap(1701, 40, 30);
        platform.addBitmap(1702, 40, 30);
        platform.setRecording(false);
        story.restartPoint(1).reached = 1;
        engine.seedRandom(1);
    }
};

void buildBusyPage(benchmark::State& state) {
    // Declared before the page, so the compiled book is destroyed after it.
    const CompileResult result =
        compileBookText(kBookHead + busyParagraph(), ".", "book.txt", {.checkFiles = false});
    if (!result.ok()) {
        state.SkipWithError("the bench book does not compile");
        return;
    }
    BenchPage page(*result.book);
    page.rebuild(kStoryStartPage);  // warm-up: the platform's control slots come into being
    page.rebuild(kStoryStartPage);
    const long before = support::allocationCount();
    for (auto _ : state) {
        page.rebuild(kStoryStartPage);
        benchmark::DoNotOptimize(page.items.count());
    }
    // kAvgIterations divides the total by the iteration count: 50 allocations over 10 iterations
    // show as 5.
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(support::allocationCount() - before),
                           benchmark::Counter::kAvgIterations);
    state.counters["chars"] = page.paragraph.length();
    state.counters["hotwords"] = page.engine.hotwordCount();
    state.counters["items"] = page.items.count();
}
BENCHMARK(buildBusyPage);

// Feeds the engine the text of busyParagraph's first condition without its angle brackets, so
// neither assembly nor markup is timed. The command is set once, outside the loop.
void evaluateTwoTermCondition(benchmark::State& state) {
    const CompileResult result = compileBookText(kBookHead, ".", "book.txt", {.checkFiles = false});
    BenchPage page(*result.book);
    page.story.setVariableValue(2, 7);  // both terms are evaluated
    page.engine.state().setCommand("O (%1 = 0) & (%2 x 3) ");
    const long before = support::allocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(page.engine.evaluateCondition());
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(support::allocationCount() - before),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(evaluateTwoTermCondition);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
