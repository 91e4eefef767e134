// A seeded stress run of the whole reader in the real window (Qt, offscreen) over the book
// compiled into the program: random clicks anywhere in the window, keys, wheel turns, menu
// commands, typed answers and message-box answers, with the splash timer fired by hand and
// the reader closed and started again over the same progress folder now and then.
//
// After every input the run checks what the reader promises: the page index within the
// book's pages, every shown control of the page wholly above the text area's bottom edge and
// within its width (a control reaching past the bottom edge is hidden, never clipped), and
// after every restart that the new reader loaded the story state, main page and sound setting
// the closing reader saved. Everything random comes from one std::mt19937 seeded with the
// run's seed and nothing reads the clock (the reader's dice are seeded from a tick count the
// run moves on itself), so a seed and an input count reproduce a run.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>

namespace velmora::stress {

struct StressReport {
    int inputsDone = 0;
    int restarts = 0;
    int messageBoxes = 0;
    int answersTyped = 0;
    std::set<int> pagesVisited;
    // Empty while every check held; else what failed, at input `failedInput` (counted from 0).
    std::string failure;
    int failedInput = -1;
    std::deque<std::string> lastInputs;  // the last kInputsRemembered inputs, as text
    std::string inputLog;                // every input, one a line, when asked for
};

inline constexpr int kInputsRemembered = 20;

struct StressOptions {
    int inputs = 1000;
    std::uint32_t seed = 1;
    // One restart in this many inputs on average.
    int inputsPerRestart = 500;
    bool keepInputLog = false;
};

// The line a failure prints: the input, the seed and the command that plays the run again up
// to that input.
std::string failureLine(const StressReport& report, std::uint32_t seed);

// The figures of a run that held, one line.
std::string summaryLine(const StressReport& report, std::uint32_t seed);

// Runs the reader with its progress file in `progressFolder` (which must exist) until
// `options.inputs` inputs are done or a check fails. Needs a QApplication.
StressReport runStress(const StressOptions& options, const std::filesystem::path& progressFolder);

}  // namespace velmora::stress
