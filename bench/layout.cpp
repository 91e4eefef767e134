// One layout pass (a paint without a rebuild) of a built page on the headless backend with
// recording off, and how its cost grows with the length of the paragraph.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/headless/HeadlessPlatform.h"
#include "support/CountingNew.h"
#include "support/EmptyBook.h"
#include "tools/harness/HeadlessPage.h"

namespace velmora {
namespace {

constexpr int kPictureCount = 2;
constexpr int kButtonCount = 10;

// Prose of about `length` characters from a fixed list of words, ending with a blank.
std::string prose(int length) {
    static const char* const words[] = {"the",    "gate",  "stood", "open",   "and",
                                        "beyond", "it",    "a",     "narrow", "road",
                                        "wound",  "north", "under", "grey",   "hills"};
    std::string text;
    for (int i = 0; static_cast<int>(text.size()) < length; ++i) {
        text += words[(i * 7) % 15];
        text += ' ';
    }
    return text;
}

// A book with no text and the two pictures, complete before the story database reads it.
struct PictureBook : support::EmptyBook {
    PictureBook() {
        book.pictures = pictures.data();
        book.pictureCount = kPictureCount;
    }
    std::array<PictureEntry, kPictureCount> pictures{{{1200, 160, 120}, {1201, 48, 32}}};
};

// The page of a paragraph: a title, the prose cut into eleven runs with ten word buttons
// between them, and two pictures, one ending its line and one inline.
class BenchPage : private PictureBook, public HeadlessPage {
  public:
    explicit BenchPage(int length) : HeadlessPage(PictureBook::book), text_(prose(length)) {
        platform.addBitmap(1200, 160, 120);
        platform.addBitmap(1201, 48, 32);
        platform.setRecording(false);
        setBuildStep([this] { buildParagraphPage(); });
        showPage(kStoryStartPage, HeadlessWindow::kDefaultClientWidth,
                 HeadlessWindow::kDefaultClientHeight);  // builds it and places its controls
        repaint();                                       // warms up the bitmap slots
    }

  private:
    void buildParagraphPage() {
        items.addTitleText("The Road North");
        items.setAlignment(1);
        items.addPicture(0, 0);
        items.setAlignment(0);
        const int runLength = static_cast<int>(text_.size()) / (kButtonCount + 1);
        for (int i = 0; i <= kButtonCount; ++i) {
            std::string run = text_.substr(static_cast<std::size_t>(i * runLength),
                                           static_cast<std::size_t>(runLength));
            items.addText(run.c_str());
            if (i == kButtonCount / 2) {
                items.addPicture(1, 1);
            }
            if (i < kButtonCount) {
                controls.addWordButton("onward");
            }
        }
    }

    std::string text_;
};

void layoutPass(benchmark::State& state) {
    BenchPage page(static_cast<int>(state.range(0)));
    const int paintsBefore = page.platform.paintCount();
    const long allocationsBefore = support::allocationCount();
    for (auto _ : state) {
        page.repaint();
    }
    const double passes = page.platform.paintCount() - paintsBefore;
    state.counters["allocations_per_pass"] =
        static_cast<double>(support::allocationCount() - allocationsBefore) / passes;
    state.counters["passes_per_paint"] = passes / static_cast<double>(state.iterations());
    state.SetComplexityN(state.range(0));
}

BENCHMARK(layoutPass)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1200)
    ->Arg(1600)
    ->Arg(1800)
    ->Arg(2000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
