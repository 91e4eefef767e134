// `velmora odds`: over the state graph of the search (tools/explore/StateSearch.h), the
// chance of reaching each ending from a fresh start, for a reader who chooses uniformly at
// random among the moves of each page and for one who chooses as well as possible for that
// ending. A roll's outcomes are weighted as the generator gives them (rollWeight). Found by
// iterating the values of every state until they stop changing: from below, so a loop that
// never ends counts as not reaching the ending.
#pragma once

#include <vector>

#include "tools/explore/StateSearch.h"

namespace velmora {

struct EndingOdds {
    int paragraph = 0;
    double randomReader = 0;
    double bestReader = 0;
};

std::vector<EndingOdds> endingOdds(const StateGraph& graph);

}  // namespace velmora
