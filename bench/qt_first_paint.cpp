// qt_first_paint: one start-up to the first painted page, run as a child process of
// bench_qt_startup (a QApplication can be made once per process). It prints what it measured on
// one line and exits.
//
//   qt_first_paint --reader <progress folder> [--launched-at <steady-clock ns>]
//   qt_first_paint --bare [--launched-at <steady-clock ns>]
//
// --reader: the real reader, as velmora-reader assembles it (QtPlatform, the resources, the
// compiled-in book) but with the resources registered from the repository's files, over the
// progress file in the given folder.
// --bare: a plain top-level QWidget of the reader's window size with a menu bar (the reader's
// menu), an empty white page area and a vertical scroll bar beside it.
//
// Both are timed from just before the first object of the window is made (QtPlatform, or the
// QWidget) to the return of the processEvents call in which the page area got its first paint
// event: for the reader after startUp() has returned, so the page was built and drawn into the
// backing image before Qt copied it to the (offscreen) screen. QApplication is made before and
// timed on its own. Peak resident memory is read right after the first paint.
//
// Output: mode=reader page=11 window=548x732 app_ms=... shown_ms=... paint_ms=... launch_ms=...
// cpu_ms=... maxrss_kb=... hwm_kb=... messages=0
// shown_ms runs to the return of startUp() or show(), paint_ms to the first paint; launch_ms
// (only with --launched-at) from the parent's spawn to the first paint; cpu_ms is the process's
// CPU time up to the first paint, from its start.
#include <sys/resource.h>

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "QtReaderResources.h"
#include "platform/qt/QtPlatform.h"
#include "resources/ProgramResources.h"
#include "shell/Reader.h"
#include "story/CompiledInBook.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPaintDeadline = std::chrono::seconds(20);

double millisecondsBetween(Clock::time_point begin, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - begin).count();
}

// Notes that a widget got a paint event.
class PaintWatcher final : public QObject {
  public:
    void watch(QWidget* widget) {
        painted_ = false;
        widget->installEventFilter(this);
    }
    bool painted() const { return painted_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted_ = true;
        }
        return false;
    }

  private:
    bool painted_ = false;
};

// Runs the event loop's pending work until the watched widget was painted; false if that did
// not happen within the deadline.
bool processUntilPainted(const PaintWatcher& watcher) {
    const Clock::time_point deadline = Clock::now() + kPaintDeadline;
    while (!watcher.painted()) {
        if (Clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// The offscreen plugin has no window manager to pass a fixed size or a raise on to, and says so
// every time; everything else is printed as usual.
void dropOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Peak resident set size so far, in KB: getrusage's, and the kernel's VmHWM.
long peakRusageKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

long peakHwmKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + std::strlen("VmHWM:"));
        }
    }
    return 0;
}

// The size the reader gives its whole window on this screen (shell/Reader.cpp): 92 % of the
// screen height, at least 320, and three quarters of that wide.
QSize readerWindowSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen != nullptr ? screen->geometry().height() : 0;
    const int height = std::max(320, screenHeight * 92 / 100);
    return QSize(height * 75 / 100, height);
}

struct Measured {
    bool ok = false;
    Clock::time_point shown;  // startUp() or show() has returned
    Clock::time_point painted;
    double cpuMs = 0;  // the process's user and system time so far
    long maxRssKb = 0;
    long hwmKb = 0;
    int page = 0;
    QSize window;
    int messages = 0;
};

// Runs the event loop until the watched page area was painted and takes the time and the peak
// memory at once, before anything is torn down.
void waitForFirstPaint(const PaintWatcher& watcher, Measured& measured) {
    measured.ok = processUntilPainted(watcher);
    measured.painted = Clock::now();
    measured.cpuMs = processCpuMs();
    measured.maxRssKb = peakRusageKb();
    measured.hwmKb = peakHwmKb();
}

Measured startReader(const char* progressFolder, const velmora::bench::ReaderResourceFiles& files) {
    Measured measured;
    velmora::QtPlatform platform;
    velmora::bench::registerReaderResources(platform, files);
    platform.dialogs().setAnswerer(
        [&measured](const char*, const char*, velmora::MessageBoxButtons) {
            ++measured.messages;
            return velmora::MessageBoxAnswer::Ok;
        });
    velmora::Reader reader(velmora::compiledInBook(), platform.roles(), progressFolder);
    if (!reader.startUp()) {
        return measured;
    }
    measured.shown = Clock::now();
    PaintWatcher watcher;
    watcher.watch(platform.window().pageWidget());
    waitForFirstPaint(watcher, measured);
    measured.page = reader.state().currentPage;
    measured.window = platform.window().mainWindow()->size();
    return measured;
}

// A menu bar with the reader's menu: one pop-up of nine items.
QMenuBar* readerMenuBar(QWidget& window) {
    auto* menuBar = new QMenuBar(&window);
    QMenu* menu = menuBar->addMenu(QString::fromLatin1(velmora::kMenuTitle));
    for (const velmora::MenuItem& item : velmora::kReaderMenu) {
        menu->addAction(QString::fromLatin1(item.text));
    }
    return menuBar;
}

// Lays the menu bar over a white page area with a vertical scroll bar beside it; returns the
// page area.
QWidget* layOutBareWindow(QWidget& window) {
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setMenuBar(readerMenuBar(window));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    column->addLayout(row);
    auto* page = new QWidget(&window);
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    row->addWidget(page, 1);
    row->addWidget(new QScrollBar(Qt::Vertical, &window));
    return page;
}

Measured startBareWindow() {
    Measured measured;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QWidget* page = layOutBareWindow(window);
    window.setFixedSize(readerWindowSize());
    PaintWatcher watcher;
    watcher.watch(page);
    window.show();
    measured.shown = Clock::now();
    waitForFirstPaint(watcher, measured);
    measured.window = window.size();
    return measured;
}

struct Arguments {
    bool reader = false;
    const char* progressFolder = nullptr;
    long long launchedAt = 0;  // the parent's steady-clock time of the spawn, in ns; 0 unknown
};

// False when neither --reader <folder> nor --bare leads the arguments.
bool parseArguments(int argc, char** argv, Arguments& arguments) {
    arguments.reader = argc >= 3 && std::strcmp(argv[1], "--reader") == 0;
    const bool bare = argc >= 2 && std::strcmp(argv[1], "--bare") == 0;
    arguments.progressFolder = arguments.reader ? argv[2] : nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--launched-at") == 0) {
            arguments.launchedAt = std::atoll(argv[i + 1]);
        }
    }
    return arguments.reader || bare;
}

void printMeasured(const Arguments& arguments, Clock::time_point appBegin, Clock::time_point begin,
                   const Measured& measured) {
    const Clock::time_point launched{std::chrono::nanoseconds(arguments.launchedAt)};
    const double launchMs =
        arguments.launchedAt > 0 ? millisecondsBetween(launched, measured.painted) : 0.0;
    std::printf(
        "mode=%s page=%d window=%dx%d app_ms=%.3f shown_ms=%.3f paint_ms=%.3f launch_ms=%.3f "
        "cpu_ms=%.1f maxrss_kb=%ld hwm_kb=%ld messages=%d\n",
        arguments.reader ? "reader" : "bare", measured.page, measured.window.width(),
        measured.window.height(), millisecondsBetween(appBegin, begin),
        millisecondsBetween(begin, measured.shown), millisecondsBetween(begin, measured.painted),
        launchMs, measured.cpuMs, measured.maxRssKb, measured.hwmKb, measured.messages);
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!parseArguments(argc, argv, arguments)) {
        std::fprintf(stderr,
                     "usage: qt_first_paint --reader <progress folder> | --bare "
                     "[--launched-at <ns>]\n");
        return 2;
    }
    qInstallMessageHandler(dropOffscreenNotes);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // velmora-reader has this list compiled in; listing the files is not part of its start-up.
    const velmora::bench::ReaderResourceFiles files = arguments.reader
                                                          ? velmora::bench::readerResourceFiles()
                                                          : velmora::bench::ReaderResourceFiles{};
    int qtArgc = 1;
    const Clock::time_point appBegin = Clock::now();
    QApplication application(qtArgc, argv);
    const Clock::time_point begin = Clock::now();
    const Measured measured =
        arguments.reader ? startReader(arguments.progressFolder, files) : startBareWindow();
    if (!measured.ok) {
        std::fprintf(stderr, "qt_first_paint: no page was painted\n");
        return 1;
    }
    printMeasured(arguments, appBegin, begin, measured);
    return 0;
}
