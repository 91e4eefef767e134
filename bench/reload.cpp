// The author's preview of a full-size book folder (531 paragraphs generated from the sample
// book's prose, bench/GeneratedBook.h) on the headless backend, recording off:
// - a save of book.txt with a small edit of the page on screen, then the session's reload:
//   the folder compiled and checked as `velmora build` does it, the new version swapped in
//   under the running reader and its page built and painted again;
// - the compile and check of the same folder alone, what a reload spends before the swap.
// Writing the file is the author's save and is not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/GeneratedBook.h"
#include "bench/ScratchFolder.h"
#include "tools/checker/BookChecker.h"
#include "tools/harness/HeadlessReader.h"
#include "tools/preview/HeadlessBookFiles.h"
#include "tools/preview/PreviewSession.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const bench::SampleWords& sampleWords() {
    static const bench::SampleWords words = bench::sampleWords(VELMORA_SOURCE_DIR "/book/book.txt");
    return words;
}

// The generated book written into a scratch folder, a preview session over it and a reader
// started on its book and moved to the edited paragraph.
struct PreviewOfGeneratedBook {
    PreviewOfGeneratedBook() : book(sampleWords()) {
        platform.setRecording(false);
        started = folder.made() && sampleWords().enough() && book.write(bookFolder(), 0) &&
                  session.open() && startReader() &&
                  session.goToParagraph(bench::kEditedParagraphName).empty();
    }
    std::filesystem::path bookFolder() const { return folder.path() / "book"; }
    bool startReader() {
        std::filesystem::create_directories(folder.path() / "progress");
        reader = std::make_unique<Reader>(session.book().book(), platform.roles(),
                                          folder.path() / "progress");
        session.attach(*reader);
        return reader->startUp();
    }
    bool showsEdition(int edition) const {
        return std::strstr(reader->page().paragraph.text(),
                           bench::editionSentence(edition).c_str()) != nullptr;
    }

    bench::ScratchFolder folder;
    bench::GeneratedBook book;
    HeadlessPlatform platform;
    HeadlessBookFiles files{platform};
    PreviewSession session{bookFolder(), files};
    std::unique_ptr<Reader> reader;
    bool started = false;
};

// Each iteration saves the next edition of the source (not timed) and reloads it (timed).
void reloadAfterASmallEdit(benchmark::State& state) {
    PreviewOfGeneratedBook preview;
    if (!preview.started) {
        state.SkipWithError("the generated book is not shown");
        return;
    }
    int edition = 0;
    int failed = 0;
    double compileMilliseconds = 0;
    const int paintsBefore = preview.platform.paintCount();
    for (auto _ : state) {
        preview.book.writeSource(preview.bookFolder(), ++edition);
        const Clock::time_point begin = Clock::now();
        const ReloadOutcome outcome = preview.session.reload();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        failed += outcome.shown && outcome.notes.empty() ? 0 : 1;
        compileMilliseconds += preview.session.lastCompileMilliseconds();
    }
    if (failed > 0 || !preview.showsEdition(edition) ||
        preview.reader->state().currentPage != bench::kEditedParagraph + 1) {
        state.SkipWithError("a reload did not show the saved edition on the same page");
    }
    const double reloads = static_cast<double>(state.iterations());
    state.counters["compile_check_ms"] = compileMilliseconds / reloads;
    state.counters["paints/reload"] = (preview.platform.paintCount() - paintsBefore) / reloads;
    state.counters["source_bytes"] =
        static_cast<double>(std::filesystem::file_size(preview.bookFolder() / "book.txt"));
    state.counters["page_chars"] = preview.reader->page().paragraph.length();
}
BENCHMARK(reloadAfterASmallEdit)->UseManualTime()->Unit(benchmark::kMillisecond);

// What reload() does before the swap, in its two parts: the compile of the folder (reading
// book.txt and every picture's header and sound file) and the check of the compiled book.
void compileAndCheckFolder(benchmark::State& state) {
    bench::ScratchFolder folder;
    const bench::GeneratedBook book(sampleWords());
    if (!folder.made() || !sampleWords().enough() || !book.write(folder.path(), 0)) {
        state.SkipWithError("the generated book cannot be written");
        return;
    }
    double compileMilliseconds = 0;
    double checkMilliseconds = 0;
    std::size_t errors = 0;
    std::size_t findings = 0;
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        const CompileResult result = compileBookFolder(folder.path());
        compileMilliseconds += millisecondsSince(begin);
        if (!result.ok()) {
            state.SkipWithError("the generated book does not compile");
            return;
        }
        const Clock::time_point checked = Clock::now();
        const std::vector<Finding> found = checkBook(*result.book);
        checkMilliseconds += millisecondsSince(checked);
        errors = static_cast<std::size_t>(countFindings(found, Severity::Error));
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    if (errors > 0) {
        state.SkipWithError("the checker finds errors in the generated book");
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["compile_ms"] = compileMilliseconds / runs;
    state.counters["check_ms"] = checkMilliseconds / runs;
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(compileAndCheckFolder)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
