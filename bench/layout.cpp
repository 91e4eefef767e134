// One layout pass (a paint without a rebuild) of a built page on the headless backend with
// recording off, and how its cost grows with the length of the paragraph.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "page/PageControls.h"
#include "page/PageHooks.h"
#include "page/PageItems.h"
#include "page/PageLayout.h"
#include "page/Scroller.h"
#include "platform/headless/HeadlessPlatform.h"
#include "story/StoryDatabase.h"
#include "tests/support/CountingNew.h"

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

// The page of a paragraph: a title, the prose cut into eleven runs with ten word buttons
// between them, and two pictures, one ending its line and one inline.
class BenchPage : public WindowEvents, public PageBuilder {
  public:
    explicit BenchPage(int length) : text_(prose(length)) {
        platform.addBitmap(1200, 160, 120);
        platform.addBitmap(1201, 48, 32);
        platform.setEventHandler(this);
        platform.createMainWindow(MainWindowSettings{});
        metrics_.creationClientRect = platform.clientRect();
        platform.setRecording(false);
        platform.showMainWindow();  // builds the page and places its controls
        paint();                    // warms up the backend's bitmap slots
    }

    void paint() {
        platform.invalidateAll();
        platform.updateNow();
    }

    void buildPage() override {
        items_.addTitleText("The Road North");
        items_.setAlignment(1);
        items_.addPicture(0, 0);
        items_.setAlignment(0);
        const int runLength = static_cast<int>(text_.size()) / (kButtonCount + 1);
        for (int i = 0; i <= kButtonCount; ++i) {
            std::string run = text_.substr(static_cast<std::size_t>(i * runLength),
                                           static_cast<std::size_t>(runLength));
            items_.addText(run.c_str());
            if (i == kButtonCount / 2) {
                items_.addPicture(1, 1);
            }
            if (i < kButtonCount) {
                controls_.addWordButton("onward");
            }
        }
    }

    void onCreate() override { layout_.createReaderFonts(); }
    void onDestroy() override { layout_.destroyReaderFonts(); }
    void onSize(int width, int height) override { scroller_.onSize(width, height); }
    void onPaint() override { layout_.paintPage(); }
    void onDrawItem(int commandId, Surface& surface, Rect rect) override {
        controls_.drawButton(commandId, surface, rect);
    }
    void onKeyDown(Key key) override { scroller_.onKeyDown(key); }
    void onVerticalScroll(int requestCode) override { scroller_.onVerticalScroll(requestCode); }
    void onCommand(int, int) override {}
    void onTimer(int) override {}
    bool onClose() override { return true; }

    HeadlessPlatform platform;

  private:
    // A book with no text and the two pictures, complete before the story database reads it.
    struct Tables {
        Tables() {
            book.paragraphs = paragraphs.data();
            book.variables = variables.data();
            book.restarts = restarts.data();
            book.pictures = pictures.data();
            book.pictureCount = kPictureCount;
        }
        std::array<PictureEntry, kPictureCount> pictures{{{1200, 160, 120}, {1201, 48, 32}}};
        std::array<ParagraphEntry, kParagraphCount> paragraphs{};
        std::array<VariableDefinition, kVariableCount> variables{};
        std::array<RestartDefinition, kRestartPointCount> restarts{};
        Book book;
    };

    std::string text_;
    Tables tables_;
    StoryDatabase story_{tables_.book};
    PageItemList items_{story_, platform};
    PageMetrics metrics_;
    PageControls controls_{story_, platform, items_, metrics_, *this};
    NavigationBarHost navigationBar_;
    Scroller scroller_{platform, navigationBar_};
    PageLayout layout_{platform,  items_, controls_,      metrics_,
                       scroller_, *this,  navigationBar_, 16.0f};
};

void layoutPass(benchmark::State& state) {
    BenchPage page(static_cast<int>(state.range(0)));
    const int paintsBefore = page.platform.paintCount();
    const long allocationsBefore = testsupport::allocationCount();
    for (auto _ : state) {
        page.paint();
    }
    const double passes = page.platform.paintCount() - paintsBefore;
    state.counters["allocations_per_pass"] =
        static_cast<double>(testsupport::allocationCount() - allocationsBefore) / passes;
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
