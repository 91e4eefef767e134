// Compiling a synthetic full-size book in memory: 531 paragraphs of about 1,500 characters,
// 107 variables with value lists, 16 restart points.
#include <benchmark/benchmark.h>

#include <string>

#include "tools/compiler/BookCompiler.h"

namespace {

std::string syntheticBook() {
    std::string text = "[book]\ntitle: Synthetic\nauthor: Bench\n";
    for (int v = 0; v < velmora::kVariableCount; ++v) {
        text += "[variable " + std::to_string(v) + "]\nname: item " + std::to_string(v) +
                "\nkind: list\ndetail: " + std::to_string(10 + v) +
                "\nvalues: here | gone | \"somewhere else\"\n";
    }
    for (int r = 0; r < velmora::kRestartPointCount; ++r) {
        // Restart points lead to paragraphs from 1 up, since the loop below writes no paragraph 0.
        text += "[restart " + std::to_string(r) + "]\nparagraph: " + std::to_string(r + 1) + "\n";
    }
    // The fixed seed gives the same text on every run, so timings compare like with like.
    unsigned seed = 12345;
    for (int p = 1; p < velmora::kParagraphCount; ++p) {
        text += "[paragraph " + std::to_string(p) + "]\n<H>Page " + std::to_string(p) + "<J> ";
        for (int w = 0; w < 230; ++w) {
            // A linear congruential step that relies on unsigned wrap-around. The low bits of such
            // a sequence repeat after short periods, so the word number comes from the bits above
            // 16, reduced to 0 to 3999.
            seed = seed * 1103515245u + 12345u;
            text.append("w")
                .append(std::to_string((seed >> 16) % 4000))
                .append(w % 12 == 11 ? "\n" : " ");
        }
        text += "<M \"Go on to the next page\" " + std::to_string(p + 1) + "> <G>\n";
    }
    return text;
}

void compileSyntheticBook(benchmark::State& state) {
    // Built once outside the loop, so the timing leaves out generating the text.
    const std::string text = syntheticBook();
    for (auto _ : state) {
        // The result lives for one iteration, so releasing the compiled book is timed as well.
        velmora::CompileResult result =
            velmora::compileBookText(text, ".", "book.txt", {.checkFiles = false});
        if (!result.ok()) {
            state.SkipWithError("the synthetic book does not compile");
            // SkipWithError does not leave a range-based loop by itself, so the break is needed.
            break;
        }
        benchmark::DoNotOptimize(result.book.get());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(compileSyntheticBook)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
