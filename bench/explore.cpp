// `velmora explore` and `velmora verify` on the sample book (book/): 10,000 random
// play-throughs over two threads, and the state search, with the states it visits per second,
// the bytes it keeps per state and its heap allocations per state. And `velmora odds` as it
// searches (the likeliest states first, two jobs) on the sample book and on a generated
// 531-paragraph book of counters (bench/CounterBook.h): with every byte of a state counted,
// with only what can still be read, and with values no test can tell apart merged too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "CounterBook.h"
#include "ScratchFolder.h"
#include "support/CountingNew.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/explore/EndingOdds.h"
#include "tools/explore/Explorer.h"
#include "tools/explore/StateSearch.h"

namespace {

using namespace velmora;

const CompiledBook& sampleBook() {
    static const std::unique_ptr<CompiledBook> book = [] {
        CompileResult result = compileBookFolder(VELMORA_SOURCE_DIR "/book");
        return std::move(result.book);
    }();
    return *book;
}

void exploreSampleBook(benchmark::State& state) {
    ExploreOptions options;
    options.runs = static_cast<int>(state.range(0));
    options.jobs = 2;
    options.seed = 1;
    for (auto _ : state) {
        const ExploreReport report = explore(sampleBook(), options);
        benchmark::DoNotOptimize(report.ended);
    }
    state.counters["runs_per_second"] = benchmark::Counter(
        static_cast<double>(options.runs) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(exploreSampleBook)->Arg(10000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void verifySampleBook(benchmark::State& state) {
    const auto maxStates = static_cast<std::size_t>(state.range(0));
    sampleBook();  // compiled before anything is counted
    std::size_t states = 0;
    std::size_t bytes = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = support::allocationCount();
        const VerifyReport report = verifyBook(sampleBook(), maxStates);
        allocations += support::allocationCount() - before;
        states += report.graph.stateCount;
        bytes = report.graph.storedBytes / std::max<std::size_t>(1, report.graph.stateCount);
    }
    state.counters["states_per_second"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["bytes_per_state"] = static_cast<double>(bytes);
    state.counters["allocations_per_state"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::size_t>(1, states));
    // What the search itself allocates as it goes: a search of half as many states is taken
    // away, and with it what every search allocates once (the sessions, the endings' pages).
    const long halfBefore = support::allocationCount();
    verifyBook(sampleBook(), maxStates / 2);
    const long half = support::allocationCount() - halfBefore;
    const double perRun =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocations_per_further_state"] =
        (perRun - static_cast<double>(half)) / static_cast<double>(maxStates - maxStates / 2);
}
BENCHMARK(verifySampleBook)->Arg(100000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The same bound with every byte of a state counted (0) and with only what can still be read
// (1): how much of a random reader's chance the states searched cover, and how many
// paragraphs they reach.
void verifySampleBookReduction(benchmark::State& state) {
    SearchOptions options;
    options.maxStates = static_cast<std::size_t>(state.range(0));
    options.reduce = state.range(1) != 0;
    sampleBook();
    double unexplored = 0;
    std::size_t searched = 0;
    for (auto _ : state) {
        const VerifyReport report = verifyBook(sampleBook(), options);
        unexplored = oddsReport(report.graph).unexplored;
        searched = report.graph.searchedCount;
    }
    state.counters["searched_states"] = static_cast<double>(searched);
    state.counters["unexplored_mass"] = unexplored;
}
BENCHMARK(verifySampleBookReduction)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

const CompiledBook& counterBook() {
    static const std::unique_ptr<CompiledBook> book = [] {
        const bench::ScratchFolder folder;
        bench::writeCounterBook(folder.path());
        CompileResult result = compileBookFolder(folder.path());
        return std::move(result.book);
    }();
    return *book;
}

// Arguments: the bound, the book (0 the sample book, 1 the counter book) and the reduction
// (0 none, 1 the live parts of a state, 2 values merged too).
void oddsUnderBound(benchmark::State& state) {
    SearchOptions options;
    options.maxStates = static_cast<std::size_t>(state.range(0));
    const CompiledBook& book = state.range(1) == 0 ? sampleBook() : counterBook();
    options.reduce = state.range(2) > 0;
    options.mergeValues = state.range(2) > 1;
    options.order = SearchOrder::Likeliest;
    options.jobs = 2;
    OddsReport odds;
    StateGraph graph;
    double searchSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        VerifyReport report = verifyBook(book, options);
        searchSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        odds = oddsReport(report.graph);
        graph = std::move(report.graph);
    }
    double randomWidth = 0;
    double bestWidth = 0;
    for (const EndingOdds& ending : odds.endings) {
        randomWidth = std::max(randomWidth, ending.randomUpper - ending.randomReader);
        bestWidth = std::max(bestWidth, ending.bestUpper - ending.bestReader);
    }
    state.counters["states"] = static_cast<double>(graph.stateCount);
    state.counters["searched"] = static_cast<double>(graph.searchedCount);
    state.counters["complete"] = graph.complete ? 1 : 0;
    state.counters["states_per_second"] = static_cast<double>(graph.stateCount) / searchSeconds;
    state.counters["bytes_per_state"] =
        static_cast<double>(graph.storedBytes) /
        static_cast<double>(std::max<std::size_t>(1, graph.stateCount));
    state.counters["unexplored_mass"] = odds.unexplored;
    state.counters["widest_random_interval"] = randomWidth;
    state.counters["widest_best_interval"] = bestWidth;
}
BENCHMARK(oddsUnderBound)
    ->Args({1000000, 1, 0})
    ->Args({1000000, 1, 1})
    ->Args({1000000, 1, 2})
    ->Args({5000000, 1, 2})
    ->Args({1000000, 0, 0})
    ->Args({1000000, 0, 1})
    ->Args({1000000, 0, 2})
    ->Args({4000000, 0, 2})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// Books small enough for a whole search, each searched to the end with every byte of a state
// counted (reduction 0), with only what can still be read (1) and with values merged too (2):
// how many states each reduction leaves. The figures go to bench/README.md.
constexpr const char* kWholeBooks[] = {
    VELMORA_SOURCE_DIR "/docs/examples/ferry",
    VELMORA_SOURCE_DIR "/tests/explore/books/counters",
    VELMORA_SOURCE_DIR "/tests/explore/books/thresholds",
    VELMORA_SOURCE_DIR "/tests/explore/books/hub",
    VELMORA_SOURCE_DIR "/tests/explore/books/draws",
    VELMORA_SOURCE_DIR "/tests/explore/books/sidepages",
};

void wholeSearchStates(benchmark::State& state) {
    const CompileResult compiled =
        compileBookFolder(kWholeBooks[static_cast<std::size_t>(state.range(0))]);
    SearchOptions options;
    options.maxStates = 50000000;
    options.reduce = state.range(1) > 0;
    options.mergeValues = state.range(1) > 1;
    StateGraph graph;
    for (auto _ : state) {
        graph = verifyBook(*compiled.book, options).graph;
    }
    state.counters["states"] = static_cast<double>(graph.stateCount);
    state.counters["edges"] = static_cast<double>(graph.edgeCount);
    state.counters["complete"] = graph.complete ? 1 : 0;
}
BENCHMARK(wholeSearchStates)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
