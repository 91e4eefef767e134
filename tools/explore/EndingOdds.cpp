#include "tools/explore/EndingOdds.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr double kSettled = 1e-12;
constexpr int kMostSweeps = 200000;

enum class Reader { Random, Best };

// The value of one state from its successors' values: moves are averaged (Random) or the
// best taken (Best); a move's outcomes are weighted by their rolls.
double stateValue(const StateGraph& graph, const std::vector<double>& values, std::size_t state,
                  Reader reader) {
    const std::uint32_t first = graph.edgeStart[state];
    const std::uint32_t last = graph.edgeStart[state + 1];
    double total = 0;
    double best = 0;
    int moves = 0;
    for (std::uint32_t edge = first; edge < last;) {
        const std::uint16_t move = graph.edges[edge].move;
        double value = 0;
        for (; edge < last && graph.edges[edge].move == move; ++edge) {
            value += values[graph.edges[edge].target] * graph.edges[edge].weight;
        }
        value /= kRollWeightTotal;
        total += value;
        best = std::max(best, value);
        ++moves;
    }
    if (moves == 0) {
        return 0;
    }
    return reader == Reader::Best ? best : total / moves;
}

double reachChance(const StateGraph& graph, int ending, Reader reader) {
    const std::size_t count = graph.stateCount;
    std::vector<double> values(count, 0.0);
    for (std::size_t state = 0; state < count; ++state) {
        if (graph.endingState[state] && graph.paragraphOf[state] == ending) {
            values[state] = 1.0;
        }
    }
    for (int sweep = 0; sweep < kMostSweeps; ++sweep) {
        double change = 0;
        // Later states are nearer the endings: sweep from them back to the start.
        for (std::size_t state = count; state-- > 0;) {
            if (graph.endingState[state]) {
                continue;
            }
            const double value = stateValue(graph, values, state, reader);
            change = std::max(change, std::fabs(value - values[state]));
            values[state] = value;
        }
        if (change < kSettled) {
            break;
        }
    }
    return count == 0 ? 0.0 : values[0];
}

}  // namespace

std::vector<EndingOdds> endingOdds(const StateGraph& graph) {
    std::vector<EndingOdds> odds;
    for (int ending : graph.endings) {
        odds.push_back(EndingOdds{ending, reachChance(graph, ending, Reader::Random),
                                  reachChance(graph, ending, Reader::Best)});
    }
    return odds;
}

}  // namespace velmora
