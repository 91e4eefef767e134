// `velmora check` of a full-size book: 531 paragraphs of about 1,400 characters, each with a
// title, conditions with blocks (most of them skipped in a new reader's state, so built again
// on their own), word buttons, an answer box, a chance, setters and a printed value; 107
// variables, 16 restart points. The book is compiled once; each iteration checks it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "tools/checker/BookChecker.h"
#include "tools/compiler/BookCompiler.h"

namespace {

std::string fullBook() {
    std::string text =
        "[book]\ntitle: Synthetic\n[pictures]\n0 1701 a.bmp\n[sounds]\n0 DING d.wav\n";
    for (int v = 0; v < velmora::kVariableCount; ++v) {
        text += "[variable " + std::to_string(v) + "]\nname: item " + std::to_string(v) +
                "\nvalues: here | gone | \"somewhere else\"\n";
    }
    for (int r = 0; r < velmora::kRestartPointCount; ++r) {
        text += "[restart " + std::to_string(r) + "]\nparagraph: 1\n";
    }
    unsigned seed = 12345;
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    // Every paragraph has text, 0 included, and leads on to the next (the last back to 0).
    for (int p = 0; p < velmora::kParagraphCount; ++p) {
        const std::string v = std::to_string(p % velmora::kVariableCount);
        const std::string to = std::to_string((p + 1) % velmora::kParagraphCount);
        text += "[paragraph " + std::to_string(p) + "]\n<H>Page " + std::to_string(p) +
                "<J> <P> <s *" + std::to_string(p % velmora::kRestartPointCount) + "> ";
        for (int part = 0; part < 6; ++part) {
            for (int w = 0; w < 25; ++w) {
                text.append("w").append(std::to_string(next(4000))).append(" ");
            }
            text += "<O (X %" + v + ") & (%" + v + " = 1)>{Seen " + std::to_string(part) +
                    " <M \"Look again\" " + to + "> <U>}<E>{Not yet <V 0> <U>}\n";
        }
        text += "<R %" + v + " 1> <l %" + v + "> <a> left. <S (river) " + to +
                " 1> <L \"Try\" (10) " + to + " 1> <A 0> <M \"Go on to the next page\" " + to +
                "> <G>\n";
    }
    return text;
}

void checkFullBook(benchmark::State& state) {
    const velmora::CompileResult compiled =
        velmora::compileBookText(fullBook(), ".", "book.txt", {.checkFiles = false});
    if (!compiled.ok()) {
        state.SkipWithError("the book does not compile");
        return;
    }
    std::size_t findings = 0;
    for (auto _ : state) {
        const std::vector<velmora::Finding> found = velmora::checkBook(*compiled.book);
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
    const velmora::Book& book = compiled.book->book();
    int characters = 0;
    for (int p = 0; p < velmora::kParagraphCount; ++p) {
        const velmora::ParagraphEntry& entry = book.paragraphs[p];
        for (int w = entry.firstWord; entry.block >= 0 && w < entry.endWord; ++w) {
            characters += static_cast<int>(std::strlen(book.blocks[entry.block].wordPool +
                                                       book.blocks[entry.block].wordOffsets[w]) +
                                           1);
        }
    }
    state.counters["characters"] = characters;
}
BENCHMARK(checkFullBook)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
