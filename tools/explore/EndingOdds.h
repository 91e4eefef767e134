// `velmora odds`: over the state graph of the search (tools/explore/StateSearch.h), the
// chance of reaching each ending from a fresh start, for a reader who chooses uniformly at
// random among the moves of each page and for one who chooses as well as possible for that
// ending. A roll's outcomes are weighted as the generator gives them (rollWeight).
//
// When the search stopped at its bound, the states found but not searched (the frontier) may
// lead anywhere: each chance is then an interval that is certain. Its lower end is the chance
// of reaching the ending through searched states alone (the frontier counted as reaching
// nothing), its upper end the chance of reaching the ending or the frontier (the frontier
// counted as reaching it); for a random reader that is the lower end plus the chance of
// reaching the frontier, the mass still unexplored. On a complete graph the two ends are one.
//
// Values are found component by component of the graph, from the endings back to the start:
// most components are one state, worked out at once; a loop is iterated until its values
// stop changing, from below, so a loop that never ends counts as not reaching the ending.
#pragma once

#include <vector>

#include "tools/explore/StateSearch.h"

namespace velmora {

struct EndingOdds {
    int paragraph = 0;
    double randomReader = 0;  // lower ends (the chances, on a complete graph)
    double bestReader = 0;
    double randomUpper = 0;  // upper ends
    double bestUpper = 0;
};

struct OddsReport {
    std::vector<EndingOdds> endings;
    // The chance that a random reader reaches a state that was not searched; 0 when complete.
    double unexplored = 0;
};

OddsReport oddsReport(const StateGraph& graph);
// The endings of oddsReport.
std::vector<EndingOdds> endingOdds(const StateGraph& graph);

}  // namespace velmora
