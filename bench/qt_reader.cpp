// Page turns of the whole reader on the Qt backend (run it with QT_QPA_PLATFORM=offscreen; it
// picks offscreen itself when nothing is set): the sample book compiled in, as velmora-reader
// has it, with the resources registered from the repository's files.
//
// A turn is a mouse click (QTest::mouseClick) on a word button's widget: the button's clicked
// signal reaches the reader, whose goToPage rebuilds the page (the previous controls hidden and
// handed to deleteLater, the paragraph assembled, its markup run, new widgets made) and draws it
// into the page's backing image before the click returns. The time runs on until the event loop
// has painted the page area (Qt copies the image to the offscreen screen and the owner-drawn
// buttons draw themselves) and has deleted the previous page's widgets.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "QtReaderResources.h"
#include "ScratchFolder.h"
#include "bench/QtBenchmarkMain.h"
#include "platform/qt/QtPlatform.h"
#include "shell/NavigationBar.h"
#include "shell/Reader.h"
#include "story/CompiledInBook.h"
#include "support/CountingNew.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSettleRounds = 50;

constexpr int pageOf(int paragraph) {
    return paragraph + 1;
}

using bench::ScratchFolder;

// Counts the paint events of the page area, and notes the first one that comes while the
// reader shows an awaited page. Qt repaints a button at once as it is pressed and as it is
// released, and the page area under it with it, before the clicked signal turns the page:
// those paints show the old page and do not count as the new page's.
class PagePaints final : public QObject {
  public:
    explicit PagePaints(const ReaderState& state) : state_(state) {}
    void watch(QWidget* pageArea) { pageArea->installEventFilter(this); }
    int paints() const { return paints_; }
    void await(int page) {
        awaitedPage_ = page;
        awaitedPainted_ = false;
    }
    bool awaitedPainted() const { return awaitedPainted_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints_;
            awaitedPainted_ = awaitedPainted_ || state_.currentPage == awaitedPage_;
        }
        return false;
    }

  private:
    const ReaderState& state_;
    int paints_ = 0;
    int awaitedPage_ = 0;
    bool awaitedPainted_ = false;
};

// The reader on the Qt backend, started on a fresh progress file in its own folder and taken
// past the splash pages to the story's first page. Message boxes are answered, and counted.
struct QtStoryReader {
    explicit QtStoryReader(const bench::ReaderResourceFiles& files)
        : reader(compiledInBook(), platform.roles(), folder.path()) {
        bench::registerReaderResources(platform, files);
        platform.dialogs().setAnswerer([this](const char*, const char*, MessageBoxButtons) {
            ++messages;
            return MessageBoxAnswer::Ok;
        });
        started = folder.made() && reader.startUp();
        if (started) {
            pagePaints.watch(platform.window().pageWidget());
            started = bench::goPastTheSplashPages(platform, reader);
        }
    }
    int currentPage() const { return reader.state().currentPage; }
    // Shows the page scrolled to its end, where its buttons are (a button below the page area
    // is hidden and cannot be clicked).
    void goTo(int page) {
        reader.navigation().goToPage(page, NavigationMode::StayInSection);
        platform.runQueuedEvents();
        QTest::keyClick(platform.window().pageWidget(), Qt::Key_End);
        platform.runQueuedEvents();
    }
    // The widget of the shown page's button labelled `label`, or null.
    QWidget* button(std::string_view label) {
        const PageControls& controls = reader.page().controls;
        for (int i = 0; i < controls.buttonCount(); ++i) {
            if (label == controls.button(i).label) {
                return platform.controls().widget(controls.buttonHandle(i));
            }
        }
        return nullptr;
    }
    // Clicks the button labelled `label`; true when that arrived on `page` and painted it.
    bool clickTo(std::string_view label, int page) {
        QWidget* widget = button(label);
        return widget != nullptr && !widget->isHidden() && click(widget, page);
    }
    // Clicks the widget and runs the event loop until the page area was painted showing
    // `page` and the previous page's widgets are deleted; false when that did not happen.
    bool click(QWidget* widget, int page) {
        pagePaints.await(page);
        const Clock::time_point begin = Clock::now();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        inMouseClick += Clock::now() - begin;
        for (int round = 0; round < kSettleRounds && !pagePaints.awaitedPainted(); ++round) {
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pagePaints.awaitedPainted();
    }

    ScratchFolder folder;
    QtPlatform platform;
    Reader reader;
    PagePaints pagePaints{reader.state()};
    // Time spent inside QTest::mouseClick: the press and release, and the reader's handling of
    // the click (rebuild, layout, drawing into the backing image).
    Clock::duration inMouseClick{};
    int messages = 0;
    bool started = false;
};

const bench::ReaderResourceFiles& resourceFiles() {
    static const bench::ReaderResourceFiles files = bench::readerResourceFiles();
    return files;
}

struct Turn {
    int from;
    const char* label;
    int to;
};

void reportTurns(benchmark::State& state, const QtStoryReader& reader, long allocations,
                 int paints) {
    const double turns = static_cast<double>(state.iterations());
    state.counters["click_us"] =
        std::chrono::duration<double, std::micro>(reader.inMouseClick).count() / turns;
    state.counters["allocs/turn"] = static_cast<double>(allocations) / turns;
    state.counters["paints/turn"] = paints / turns;
    state.counters["messages"] = reader.messages;
}

// Each iteration goes to `from` and scrolls to its end (not timed), then clicks the button and
// runs the event loop until `to` is painted (timed).
void turnPage(benchmark::State& state, Turn turn) {
    QtStoryReader reader(resourceFiles());
    bool arrived = reader.started;
    for (int warmUp = 0; warmUp < 3 && arrived; ++warmUp) {
        reader.goTo(pageOf(turn.from));
        arrived = reader.clickTo(turn.label, pageOf(turn.to));
    }
    if (!arrived) {
        state.SkipWithError("the button does not lead to the expected page");
        return;
    }
    long allocations = 0;
    int paints = 0;
    reader.inMouseClick = {};
    for (auto _ : state) {
        reader.goTo(pageOf(turn.from));
        QWidget* widget = reader.button(turn.label);
        if (widget == nullptr) {
            state.SkipWithError("the button is missing");
            break;
        }
        const long allocationsBefore = support::allocationCount();
        const int paintsBefore = reader.pagePaints.paints();
        const Clock::time_point begin = Clock::now();
        const bool painted = reader.click(widget, pageOf(turn.to));
        const Clock::time_point end = Clock::now();
        if (!painted) {
            state.SkipWithError("a click was not followed by the new page's paint");
            break;
        }
        paints += reader.pagePaints.paints() - paintsBefore;
        allocations += support::allocationCount() - allocationsBefore;
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    if (reader.currentPage() != pageOf(turn.to)) {
        state.SkipWithError("the last click did not arrive");
    }
    reportTurns(state, reader, allocations, paints);
    state.counters["chars"] = reader.reader.page().paragraph.length();
    state.counters["buttons"] = reader.reader.page().controls.buttonCount();
}

// Paragraph 95 (the crypt, 726 characters, a sound) is the longest page a word button leads to;
// paragraph 91's button leads into it, and from it one leads on to 148. Paragraph 132 is the
// median of the pages word buttons lead to.
BENCHMARK_CAPTURE(turnPage, intoLongest_91to95, Turn{91, "Go down into the crypt", 95})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(turnPage, fromLongest_95to148, Turn{95, "Look at the casks", 148})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(turnPage, intoMedian_13to132, Turn{13, "Look in the lamp room", 132})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Paragraphs 91 and 95, the longest pair whose word buttons lead to each other: each iteration
// is one click and its paint, alternating, with nothing else between turns (each page's buttons
// are in view without scrolling).
void alternateClicks(benchmark::State& state) {
    QtStoryReader reader(resourceFiles());
    const Turn turns[2] = {{91, "Go down into the crypt", 95},
                           {95, "Climb back up to the chapel", 91}};
    bool arrived = reader.started;
    if (arrived) {
        reader.goTo(pageOf(91));
    }
    for (int turn = 0; turn < 6 && arrived; ++turn) {
        arrived = reader.clickTo(turns[turn % 2].label, pageOf(turns[turn % 2].to));
    }
    if (!arrived) {
        state.SkipWithError("the two pages do not lead to each other");
        return;
    }
    const long allocationsBefore = support::allocationCount();
    const int paintsBefore = reader.pagePaints.paints();
    reader.inMouseClick = {};
    int turn = 0;
    for (auto _ : state) {
        QWidget* widget = reader.button(turns[turn].label);
        if (widget == nullptr) {
            state.SkipWithError("a button is missing");
            break;
        }
        if (!reader.click(widget, pageOf(turns[turn].to))) {
            state.SkipWithError("a click was not followed by the new page's paint");
            break;
        }
        turn = 1 - turn;
    }
    if (reader.currentPage() != pageOf(turns[1 - turn].to)) {
        state.SkipWithError("a click did not arrive");
    }
    reportTurns(state, reader, support::allocationCount() - allocationsBefore,
                reader.pagePaints.paints() - paintsBefore);
}
BENCHMARK(alternateClicks)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    return velmora::bench::runQtBenchmarks(argc, argv);
}
