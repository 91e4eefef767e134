// `velmora verify --explain`: where the states of the search come from. Told of every state
// the search stores (SearchOptions::stored), it keeps per paragraph the states found there
// and, for each variable, the distinct values (flag and value bytes) it takes in them, and
// the distinct restart points with their snapshots. A variable that takes k values among the
// n states of a paragraph multiplies them: were it one value there, about n (1 − 1/k) of them
// would be one with another. Summed over the paragraphs, that is the states it accounts for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "tools/explore/ReaderSnapshot.h"

namespace velmora {

// What stands for the restart points and their snapshots among the variables.
inline constexpr int kRestartSpread = -1;

struct SpreadEntry {
    int variable = 0;         // or kRestartSpread
    double states = 0;        // the states it accounts for
    int paragraphs = 0;       // where it takes more than one value
    int mostValues = 0;       // the most values it takes on one paragraph
    int paragraphOfMost = 0;  // that paragraph
};

class StateSpread {
  public:
    StateSpread();
    void add(const ReaderSnapshot& snapshot);
    // The variables that multiply the states most, most first; `count` of them at most.
    std::vector<SpreadEntry> worst(std::size_t count) const;
    std::size_t states() const { return states_; }

  private:
    static std::uint64_t keyOf(int paragraph, int variable, std::uint32_t value);
    std::size_t states_ = 0;
    std::vector<std::size_t> statesOf_;  // per paragraph
    // (paragraph, variable, value) seen; (paragraph, the variables' bytes) seen, so a block
    // met again on its paragraph is not taken apart again.
    std::unordered_set<std::uint64_t> values_;
    std::unordered_set<std::uint64_t> blocks_;
    std::vector<std::vector<int>> counts_;  // per paragraph, per variable (and last: restarts)
};

}  // namespace velmora
