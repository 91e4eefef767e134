// bench_qt_startup: start-up of the reader on the Qt backend to its first painted page, side by
// side with a bare Qt window of the same size with a menu bar and a scroll bar. A QApplication
// can be made only once per process, so every start-up is a child process (qt_first_paint),
// launched alternately as the reader and as the bare window; each child reports its own time
// to first paint and its peak resident memory, and this program prints the medians.
//
//   bench_qt_startup [--runs N] [--paragraph P] [--verbose]
//
// The reader resumes a progress file written here once, left on paragraph P (10 unless told),
// so its first page is that story page, not a splash page. Every child runs with TMPDIR set to
// a folder of this run, so the reader's single-instance socket meets no other reader's (and
// with XDG_RUNTIME_DIR there too when the session has none).
// QT_QPA_PLATFORM is offscreen unless set. Other arguments (Google Benchmark's flags, which
// `./dev bench` passes to every program) are ignored.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/harness/HeadlessReader.h"

extern char** environ;

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTimeTarget = 1.5;    // the reader's time to first paint / the bare window's
constexpr double kMemoryTarget = 1.3;  // the reader's peak RSS / the bare window's

constexpr int pageOf(int paragraph) {
    return paragraph + 1;
}

using bench::ScratchFolder;

// Writes a progress file into `folder` left on `paragraph`'s page, as a reader that went there
// and was closed leaves it.
bool writeProgressAt(const std::filesystem::path& folder, int paragraph) {
    const CompileResult compiled = compileBookFolder(VELMORA_SOURCE_DIR "/book");
    if (!compiled.ok()) {
        return false;
    }
    HeadlessReader run(*compiled.book, folder);
    run.platform.setRecording(false);
    if (!run.reader.startUp()) {
        return false;
    }
    run.reader.navigation().goToPage(pageOf(paragraph), NavigationMode::StayInSection);
    run.quit();
    return true;
}

// One child's line "key=value key=value ...".
using Report = std::map<std::string, std::string>;

Report parseReport(const std::string& line) {
    Report report;
    std::istringstream fields(line);
    std::string field;
    while (fields >> field) {
        const std::size_t equals = field.find('=');
        if (equals != std::string::npos) {
            report[field.substr(0, equals)] = field.substr(equals + 1);
        }
    }
    return report;
}

double number(const Report& report, const char* key) {
    const auto found = report.find(key);
    return found != report.end() ? std::atof(found->second.c_str()) : 0.0;
}

// The whole output of a file descriptor, up to its end.
std::string readAll(int descriptor) {
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(descriptor, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// Runs `argv` (null-terminated) with its standard output into `text`; false when it could not
// be started or did not exit with 0.
bool runCapturingOutput(std::vector<char*>& argv, std::string& text) {
    int output[2];
    if (pipe(output) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    text = spawned == 0 ? readAll(output[0]) : std::string();
    close(output[0]);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Runs the helper with `arguments` and the spawn time, and returns what it printed; an empty
// report when it failed.
Report runChild(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), VELMORA_FIRST_PAINT_PROGRAM);
    arguments.push_back("--launched-at");
    arguments.push_back(std::to_string(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count()));
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::string text;
    return runCapturingOutput(argv, text) ? parseReport(text) : Report{};
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Samples {
    std::vector<Report> reports;

    std::vector<double> values(const char* key) const {
        std::vector<double> all;
        for (const Report& report : reports) {
            all.push_back(number(report, key));
        }
        return all;
    }
    double medianOf(const char* key) const { return median(values(key)); }
    double lowest(const char* key) const {
        const std::vector<double> all = values(key);
        return all.empty() ? 0.0 : *std::min_element(all.begin(), all.end());
    }
    double highest(const char* key) const {
        const std::vector<double> all = values(key);
        return all.empty() ? 0.0 : *std::max_element(all.begin(), all.end());
    }
};

struct Options {
    int runs = 20;
    int paragraph = 10;
    bool verbose = false;
};

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--paragraph") == 0 && i + 1 < argc) {
            options.paragraph = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            options.verbose = true;
        }
    }
    return options;
}

// "median (lowest-highest)"
std::string spread(const Samples& samples, const char* key) {
    char text[96];
    std::snprintf(text, sizeof text, "%.1f (%.1f-%.1f)", samples.medianOf(key), samples.lowest(key),
                  samples.highest(key));
    return text;
}

void printRow(const char* what, const Samples& reader, const Samples& bare, const char* key,
              double target) {
    const double ratio = reader.medianOf(key) / bare.medianOf(key);
    std::printf("%-27s %-27s %-27s %5.2f", what, spread(reader, key).c_str(),
                spread(bare, key).c_str(), ratio);
    if (target > 0) {
        std::printf("  at most %.1f: %s", target, ratio <= target ? "met" : "MISSED");
    }
    std::printf("\n");
}

// Makes the progress folder (with a progress file left on `paragraph`) and the children's
// temporary folder inside `scratch`, and points TMPDIR at the latter.
bool prepareFolders(const ScratchFolder& scratch, int paragraph) {
    const std::filesystem::path sockets = scratch.path() / "tmp";
    std::error_code error;
    if (!scratch.made() || !std::filesystem::create_directory(scratch.path() / "progress", error) ||
        !std::filesystem::create_directory(sockets, error) ||
        !writeProgressAt(scratch.path() / "progress", paragraph)) {
        return false;
    }
    std::filesystem::permissions(sockets, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    setenv("TMPDIR", sockets.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", sockets.c_str(), 0);  // Qt asks for one when the session has none
    return true;
}

void printReport(const Report& report) {
    for (const auto& [key, value] : report) {
        std::printf("%s=%s ", key.c_str(), value.c_str());
    }
    std::printf("\n");
}

// Runs the start-ups, alternating reader, bare, bare, reader, ...; false when one failed or
// the reader did not resume where the progress file was left.
bool collect(const Options& options, const std::filesystem::path& progress, Samples& reader,
             Samples& bare) {
    const std::vector<std::string> readerArguments = {"--reader", progress.string()};
    const std::vector<std::string> bareArguments = {"--bare"};
    // One of each first, not counted: the files are in the page cache from then on.
    runChild(readerArguments);
    runChild(bareArguments);
    for (int i = 0; i < options.runs * 2; ++i) {
        const bool readerTurn = (i % 2 == 0) == (i / 2 % 2 == 0);
        const Report report = runChild(readerTurn ? readerArguments : bareArguments);
        if (report.empty() || number(report, "messages") != 0 ||
            (readerTurn && number(report, "page") != pageOf(options.paragraph))) {
            std::fprintf(stderr,
                         "bench_qt_startup: a start-up failed or did not resume on "
                         "page %d\n",
                         pageOf(options.paragraph));
            return false;
        }
        (readerTurn ? reader : bare).reports.push_back(report);
        if (options.verbose) {
            printReport(report);
        }
    }
    return true;
}

void printSummary(const Options& options, const Samples& reader, const Samples& bare) {
    std::printf(
        "Start-up to the first painted page, QT_QPA_PLATFORM=%s, %d runs each, alternating.\n"
        "Reader: resumed on paragraph %d (page %d), window %s; bare window %s.\n\n",
        getenv("QT_QPA_PLATFORM"), options.runs, options.paragraph, pageOf(options.paragraph),
        reader.reports.front().at("window").c_str(), bare.reports.front().at("window").c_str());
    std::printf("%-27s %-27s %-27s %5s\n", "median (lowest-highest)", "reader", "bare", "ratio");
    printRow("to first paint (ms)", reader, bare, "paint_ms", kTimeTarget);
    printRow("  of which to shown (ms)", reader, bare, "shown_ms", 0);
    printRow("spawn to first paint (ms)", reader, bare, "launch_ms", 0);
    printRow("CPU to first paint (ms)", reader, bare, "cpu_ms", 0);
    printRow("QApplication (ms)", reader, bare, "app_ms", 0);
    printRow("peak RSS, ru_maxrss (KB)", reader, bare, "maxrss_kb", kMemoryTarget);
    printRow("peak RSS, VmHWM (KB)", reader, bare, "hwm_kb", 0);
}

int run(const Options& options) {
    ScratchFolder scratch;
    if (!prepareFolders(scratch, options.paragraph)) {
        std::fprintf(stderr, "bench_qt_startup: no progress file could be written\n");
        return 1;
    }
    Samples reader, bare;
    if (!collect(options, scratch.path() / "progress", reader, bare)) {
        return 1;
    }
    printSummary(options, reader, bare);
    return 0;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    if (getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    return velmora::run(velmora::parseOptions(argc, argv));
}
