// `velmora explore`: many random play-throughs of a book from a fresh start. Each run chooses
// uniformly among the moves of the page on screen (tools/explore/ReaderSession.h) until it
// reaches an ending, gets stuck, or has made its number of steps. The runs are spread over
// threads, each with a reader of its own; run r's choices and rolls depend only on the seed
// and r, so the report is the same whatever the number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/compiler/BookCompiler.h"

namespace velmora {

struct ExploreOptions {
    int runs = 1000;
    std::uint64_t seed = 1;
    int steps = 500;
    int jobs = 1;
    // Called now and then from the threads with the number of runs done (for a progress bar).
    std::function<void(int)> progress;
};

// A finding and the `velmora play` script (with `seed` lines) that reproduces it.
struct ExploreFinding {
    int paragraph = 0;
    std::string text;  // the message, or what was not used
    int run = 0;       // the first run that met it
    int count = 0;     // how many runs met it
    std::vector<std::string> script;
    // A loop: the paragraphs it goes round, in order, from the one its script first comes
    // back to.
    std::vector<int> cycle;
};

struct EndingTally {
    int paragraph = 0;
    int reached = 0;
    double share = 0;  // of all runs
    double low = 0;    // a 95 % Wilson score interval of the share
    double high = 0;
};

struct ExploreReport {
    int runs = 0;
    int ended = 0;                              // reached an ending
    int stuckRuns = 0;                          // stood on a page with no way on
    int unfinished = 0;                         // made every step without either
    std::vector<int> visited;                   // paragraphs with text that some run showed
    std::vector<int> neverVisited;              // paragraphs with text no run showed
    std::vector<ExploreFinding> neverClicked;   // buttons shown but never clicked
    std::vector<ExploreFinding> neverAccepted;  // stored answers shown but never given
    std::vector<EndingTally> endings;           // every ending of the book, reached or not
    std::vector<ExploreFinding> messages;       // text: the message
    std::vector<ExploreFinding> stuck;          // one per paragraph where runs got stuck
    // One per loop that runs went round until they had made every step; the script goes
    // round it once.
    std::vector<ExploreFinding> loops;
};

ExploreReport explore(const CompiledBook& book, const ExploreOptions& options);

// The seed of run `run` of an exploration seeded `seed`: its choices and the reader's rolls.
std::uint64_t runSeed(std::uint64_t seed, int run);

}  // namespace velmora
