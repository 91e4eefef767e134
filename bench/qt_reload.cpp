// The author's preview of a full-size book folder (531 paragraphs generated from the sample
// book's prose, bench/GeneratedBook.h) on the Qt backend (run it with QT_QPA_PLATFORM=offscreen;
// it picks offscreen itself when nothing is set), with the Qt reader's own BookFiles: each
// version's pictures are read and registered with the window before it is shown.
//
// Each iteration saves the next edition of book.txt with a small edit of the page on screen
// (not timed), then reloads it (timed): the compile and check, the pictures read, the swap under
// the running reader and its rebuild, and the event loop until the page area has been painted
// with the new version.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QEvent>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "bench/GeneratedBook.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/ScratchFolder.h"
#include "platform/qt/QtPlatform.h"
#include "reader/QtBookFiles.h"
#include "resources/ProgramResources.h"
#include "shell/Reader.h"
#include "tools/preview/PreviewSession.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSettleRounds = 50;

const bench::SampleWords& sampleWords() {
    static const bench::SampleWords words = bench::sampleWords(VELMORA_SOURCE_DIR "/book/book.txt");
    return words;
}

// The navigation bar's bitmaps and the window's icon, from the repository's files.
void registerProgramFiles(QtPlatform& platform) {
    const std::filesystem::path bitmaps(VELMORA_SOURCE_DIR "/resources/bitmaps");
    for (const auto& entry : std::filesystem::directory_iterator(bitmaps)) {
        if (entry.path().extension() == ".bmp") {
            platform.registerBitmap(std::stoi(entry.path().stem().string()),
                                    QString::fromStdString(entry.path().string()));
        }
    }
    platform.registerIcon(kIconResource,
                          QStringLiteral(VELMORA_SOURCE_DIR "/resources/icon/velmora-420-256.png"));
}

// Counts the paint events of the page area.
class PagePaints final : public QObject {
  public:
    void watch(QWidget* pageArea) { pageArea->installEventFilter(this); }
    int paints() const { return paints_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints_ += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }

  private:
    int paints_ = 0;
};

// Runs the event loop until the page area has been painted after `paintsBefore`.
bool paintedSince(const PagePaints& paints, int paintsBefore) {
    for (int round = 0; round < kSettleRounds && paints.paints() == paintsBefore; ++round) {
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return paints.paints() > paintsBefore;
}

struct QtPreviewOfGeneratedBook {
    QtPreviewOfGeneratedBook() : book(sampleWords()) {
        registerProgramFiles(platform);
        files.attach(platform);
        platform.dialogs().setAnswerer([this](const char*, const char*, MessageBoxButtons) {
            ++messages;
            return MessageBoxAnswer::Ok;
        });
        started = folder.made() && sampleWords().enough() && book.write(bookFolder(), 0) &&
                  session.open() && startReader();
        if (started) {
            pagePaints.watch(platform.window().pageWidget());
            platform.runQueuedEvents();
            started = session.goToParagraph(bench::kEditedParagraphName).empty();
            platform.runQueuedEvents();
        }
    }
    std::filesystem::path bookFolder() const { return folder.path() / "book"; }
    bool startReader() {
        std::filesystem::create_directories(folder.path() / "progress");
        reader = std::make_unique<Reader>(session.book().book(), platform.roles(),
                                          folder.path() / "progress", "velmora-bench-reload");
        session.attach(*reader);
        return reader->startUp();
    }
    bool showsEdition(int edition) const {
        return std::strstr(reader->page().paragraph.text(),
                           bench::editionSentence(edition).c_str()) != nullptr;
    }

    bench::ScratchFolder folder;
    bench::GeneratedBook book;
    QtPlatform platform;
    QtBookFiles files;
    PreviewSession session{bookFolder(), files};
    std::unique_ptr<Reader> reader;
    PagePaints pagePaints;
    int messages = 0;
    bool started = false;
};

void reloadAfterASmallEdit(benchmark::State& state) {
    QtPreviewOfGeneratedBook preview;
    if (!preview.started) {
        state.SkipWithError("the generated book is not shown");
        return;
    }
    int edition = 0;
    int failed = 0;
    double compileMilliseconds = 0;
    Clock::duration inReload{};
    for (auto _ : state) {
        preview.book.writeSource(preview.bookFolder(), ++edition);
        const int paintsBefore = preview.pagePaints.paints();
        const Clock::time_point begin = Clock::now();
        const ReloadOutcome outcome = preview.session.reload();
        inReload += Clock::now() - begin;
        const bool painted = paintedSince(preview.pagePaints, paintsBefore);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        failed += outcome.shown && outcome.notes.empty() && painted ? 0 : 1;
        compileMilliseconds += preview.session.lastCompileMilliseconds();
    }
    if (failed > 0 || !preview.showsEdition(edition) ||
        preview.reader->state().currentPage != bench::kEditedParagraph + 1) {
        state.SkipWithError("a reload did not paint the saved edition on the same page");
    }
    const double reloads = static_cast<double>(state.iterations());
    state.counters["compile_check_ms"] = compileMilliseconds / reloads;
    state.counters["reload_call_ms"] =
        std::chrono::duration<double, std::milli>(inReload).count() / reloads;
    state.counters["messages"] = preview.messages;
}
BENCHMARK(reloadAfterASmallEdit)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    return velmora::bench::runQtBenchmarks(argc, argv);
}
