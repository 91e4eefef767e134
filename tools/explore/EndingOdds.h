// `velmora odds`: over the state graph of the search (tools/explore/StateSearch.h), the
// chance of reaching each ending from a fresh start, for a reader who chooses uniformly at
// random among the moves of each page and for one who chooses as well as possible for that
// ending. A roll's outcomes are weighted as the generator gives them (rollWeight).
//
// Each chance is an interval whose two ends are proven bounds. When the search stopped at its
// bound, the states found but not searched (the frontier) may lead anywhere: the lower end is
// the chance of reaching the ending through searched states alone (the frontier counted as
// reaching nothing), the upper end that of reaching the ending or the frontier (the frontier
// counted as reaching it). For a random reader the two differ by the chance of reaching the
// frontier, the mass still unexplored: reaching the ending and reaching the frontier exclude
// each other, so its upper end is the upper end of the ending's chance plus that of the
// frontier's. On a complete graph the two ends close on the chance, unless a loop mixes too
// slowly for its ends to meet within the sweeps allowed.
//
// Values are found component by component of the graph, from the endings back to the start.
// First, a search back from the states to be reached finds every state with no way to them:
// its value is exactly 0. A component of one state is worked out at once, a state on a loop
// back to itself too (taking a move forever, the reader leaves by its other outcomes). A
// larger loop is iterated twice over in the same Gauss-Seidel sweeps: a lower end from 0,
// which only rises to the value, and an upper end from 1 on the states with a way to the
// targets, which only falls to it, until the two are within 1e-12 on every state (or after
// 1,000,000 sweeps, still bounds). For a random reader (a Markov chain) the upper end comes
// down once the states with no way out are 0. The best reader can instead choose to stay in
// an end component (states whose moves can keep it among them forever), where the upper end
// would hold every state at the value of the others; after each sweep it is capped, on the
// states of each maximal end component, at the best of the moves that leave it (0 if none
// does), which is what the best reader can get out of it (tools/explore/GraphComponents.h).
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
    // The chance that a random reader reaches a state that was not searched (its lower and
    // upper ends); 0 when complete.
    double unexplored = 0;
    double unexploredUpper = 0;
};

OddsReport oddsReport(const StateGraph& graph);
// The endings of oddsReport.
std::vector<EndingOdds> endingOdds(const StateGraph& graph);

}  // namespace velmora
