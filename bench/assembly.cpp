// Assembling the longest paragraph of a book (about 1,800 characters), counting heap
// allocations with a replaced global operator new.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/headless/HeadlessPlatform.h"
#include "shell/PlatformServices.h"
#include "story/ParagraphText.h"
#include "support/CountingNew.h"
#include "tools/compiler/BookCompiler.h"

namespace {

// One paragraph of words of two to nine letters, about 1,800 characters in all.
std::string longParagraphBook() {
    std::string text = "[paragraph 1]\n<H>The longest page<J> ";
    // The header and title, 37 characters so far, count towards the limit. A word and its
    // separator add at most 10, so the loop ends with length between 1780 and 1789.
    std::size_t length = text.size();
    for (int w = 0; length < 1780; ++w) {
        // Word 9, for example, is "jjj" (2 + 9 % 8 letters, 'a' + 9), and as every tenth word it
        // ends its line.
        const std::string word = std::string(2 + w % 8, static_cast<char>('a' + w % 26));
        text += word + (w % 10 == 9 ? "\n" : " ");
        length += word.size() + 1;
    }
    return text + "<G>\n";
}

void assembleLongestParagraph(benchmark::State& state) {
    const velmora::CompileResult result =
        velmora::compileBookText(longParagraphBook(), ".", "book.txt", {.checkFiles = false});
    if (!result.ok()) {
        state.SkipWithError("the book does not compile");
        return;
    }
    // The story is built from the book that result holds, so result is declared first and outlives
    // it.
    velmora::StoryDatabase story(result.book->book());
    velmora::HeadlessPlatform platform;
    platform.setRecording(false);
    velmora::MessageBoxSink messages(platform.dialogs());
    velmora::ParagraphText paragraph(story, messages);
    // One assembly before the count starts keeps allocations that only a first run makes out of
    // the figure.
    paragraph.assembleParagraph(velmora::kStoryStartPage);

    const long before = velmora::support::allocationCount();
    for (auto _ : state) {
        paragraph.assembleParagraph(velmora::kStoryStartPage);
        benchmark::DoNotOptimize(paragraph.text());
    }
    // kAvgIterations divides the total by the number of iterations, so the counter reads as
    // allocations per assembly.
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(velmora::support::allocationCount() - before),
                           benchmark::Counter::kAvgIterations);
    state.counters["characters"] = paragraph.length();
    state.counters["messages"] = static_cast<double>(platform.messageBoxes().size());
}
BENCHMARK(assembleLongestParagraph);

}  // namespace

BENCHMARK_MAIN();
