// Memory that holds still: 10,000 page turns of the whole reader on the Qt backend (run it with
// QT_QPA_PLATFORM=offscreen; it picks offscreen itself when nothing is set) over the sample
// book compiled in, with the resources registered from the repository's files, and the resident
// memory (VmRSS, from /proc/self/statm) after 100 turns and after 10,000.
//
// A turn is a mouse click on one of the shown page's word, picture or push buttons, picked by a
// seeded generator (the page scrolled to its end first when none is shown), run until the event
// loop has painted and deleted what the click left. One turn in eight, and every turn from a
// page without a button to click (an ending, an answer box alone), goes to a story page picked
// the same way instead. The first
// 100 turns bring in what is made once (fonts, pictures, Qt's caches); from there to turn
// 10,000 the target is growth within 2 MB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

#include "QtReaderResources.h"
#include "ScratchFolder.h"
#include "bench/QtBenchmarkMain.h"
#include "platform/qt/QtPlatform.h"
#include "shell/NavigationBar.h"
#include "shell/Reader.h"
#include "story/CompiledInBook.h"

namespace velmora {
namespace {

constexpr int kWarmTurns = 100;
constexpr int kTurns = 10000;
constexpr int kJumpEvery = 8;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

// The resident set of this process in bytes: the second field of /proc/self/statm, in pages.
double residentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE))
                     : 0;
}

struct TurningReader {
    TurningReader() : reader(compiledInBook(), platform.roles(), folder.path()) {
        bench::registerReaderResources(platform, bench::readerResourceFiles());
        platform.dialogs().setAnswerer([this](const char*, const char*, MessageBoxButtons buttons) {
            ++messages;
            return buttons == MessageBoxButtons::YesNo ? MessageBoxAnswer::Yes
                                                       : MessageBoxAnswer::Ok;
        });
        started = folder.made() && reader.startUp();
        started = started && bench::goPastTheSplashPages(platform, reader);
        for (int page = kStoryStartPage; page <= kParagraphCount; ++page) {
            if (reader.page().story.paragraphEntry(page).block != -1) {
                storyPages.push_back(page);
            }
        }
    }

    // The shown, enabled widgets of the page's buttons.
    std::vector<QWidget*> shownButtons() {
        std::vector<QWidget*> buttons;
        const PageControls& controls = reader.page().controls;
        for (int i = 0; i < controls.buttonCount(); ++i) {
            QWidget* widget = platform.controls().widget(controls.buttonHandle(i));
            if (widget != nullptr && !widget->isHidden() && widget->isEnabled()) {
                buttons.push_back(widget);
            }
        }
        return buttons;
    }

    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }
    bool oneIn(int chances) { return below(chances) == 0; }

    void turn() {
        std::vector<QWidget*> buttons = shownButtons();
        if (buttons.empty()) {
            QTest::keyClick(platform.window().pageWidget(), Qt::Key_End);
            platform.runQueuedEvents();
            buttons = shownButtons();
        }
        const int before = reader.state().currentPage;
        // One turn in kJumpEvery goes to a page picked at random, so that the walk leaves the
        // story's loops and turns through the whole book.
        if (!buttons.empty() && !oneIn(kJumpEvery)) {
            QWidget* button = buttons[below(static_cast<int>(buttons.size()))];
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            platform.runQueuedEvents();
        }
        if (reader.state().currentPage == before) {
            const int page = storyPages[below(static_cast<int>(storyPages.size()))];
            reader.navigation().goToPage(page, NavigationMode::IntoMainSection);
            platform.runQueuedEvents();
            ++jumps;
        }
        pagesVisited.insert(reader.state().currentPage);
        ++turns;
    }

    bench::ScratchFolder folder;
    QtPlatform platform;
    Reader reader;
    std::mt19937 random{2026};
    std::vector<int> storyPages;
    std::set<int> pagesVisited;
    int turns = 0;
    int jumps = 0;  // turns made by going to a page, not by a click
    int messages = 0;
    bool started = false;
};

void tenThousandTurns(benchmark::State& state) {
    for (auto _ : state) {
        TurningReader reader;
        if (!reader.started || reader.storyPages.empty()) {
            state.SkipWithError("the reader did not reach the story");
            return;
        }
        while (reader.turns < kWarmTurns) {
            reader.turn();
        }
        const double warm = residentBytes();
        double atThousand = 0;
        while (reader.turns < kTurns) {
            reader.turn();
            if (reader.turns == 1000) {
                atThousand = residentBytes();
            }
        }
        const double end = residentBytes();
        state.counters["rss_after_100_MB"] = warm / kBytesPerMegabyte;
        state.counters["rss_after_1000_MB"] = atThousand / kBytesPerMegabyte;
        state.counters["rss_after_10000_MB"] = end / kBytesPerMegabyte;
        state.counters["growth_MB"] = (end - warm) / kBytesPerMegabyte;
        state.counters["messages"] = reader.messages;
        state.counters["pages"] = static_cast<double>(reader.pagesVisited.size());
        state.counters["jumps"] = reader.jumps;
    }
}
BENCHMARK(tenThousandTurns)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    return velmora::bench::runQtBenchmarks(argc, argv);
}
