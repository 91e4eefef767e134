#include "tools/explore/EndingOdds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora {

namespace {

constexpr double kSettled = 1e-14;
constexpr int kMostSweeps = 1000000;

enum class Reader { Random, Best };

// What a state is worth before any move: 1 on what is reached, 0 where the search stops
// without it, and worked out from the moves everywhere else.
enum class Fixed : std::uint8_t { No, Zero, One };

// The graph's strongly connected components, each a run of states in `order`, sinks first
// (Tarjan's, without recursion).
struct Components {
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> start;  // per component, and one past the last
};

Components componentsOf(const StateGraph& graph) {
    const auto count = static_cast<std::uint32_t>(graph.stateCount);
    constexpr std::uint32_t kUnseen = 0xFFFFFFFF;
    std::vector<std::uint32_t> index(count, kUnseen);
    std::vector<std::uint32_t> low(count, 0);
    std::vector<bool> onStack(count, false);
    std::vector<std::uint32_t> stack;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;  // state, next edge
    Components components;
    std::uint32_t next = 0;
    for (std::uint32_t root = 0; root < count; ++root) {
        if (index[root] != kUnseen) {
            continue;
        }
        calls.emplace_back(root, graph.edgeStart[root]);
        index[root] = low[root] = next++;
        stack.push_back(root);
        onStack[root] = true;
        while (!calls.empty()) {
            auto& [state, edge] = calls.back();
            if (edge < graph.edgeStart[state + 1]) {
                const std::uint32_t target = graph.edges[edge++].target;
                if (index[target] == kUnseen) {
                    index[target] = low[target] = next++;
                    stack.push_back(target);
                    onStack[target] = true;
                    calls.emplace_back(target, graph.edgeStart[target]);
                } else if (onStack[target]) {
                    low[state] = std::min(low[state], index[target]);
                }
                continue;
            }
            const std::uint32_t done = state;
            calls.pop_back();
            if (!calls.empty()) {
                low[calls.back().first] = std::min(low[calls.back().first], low[done]);
            }
            if (low[done] == index[done]) {
                components.start.push_back(static_cast<std::uint32_t>(components.order.size()));
                std::uint32_t member = 0;
                do {
                    member = stack.back();
                    stack.pop_back();
                    onStack[member] = false;
                    components.order.push_back(member);
                } while (member != done);
            }
        }
    }
    components.start.push_back(static_cast<std::uint32_t>(components.order.size()));
    return components;
}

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

class OddsSolver {
  public:
    explicit OddsSolver(const StateGraph& graph)
        : graph_(graph), components_(componentsOf(graph)), values_(graph.stateCount, 0.0) {}

    // The chance from the start of reaching a state that `fixedOf` makes One.
    template <typename FixedOf>
    double chance(Reader reader, FixedOf&& fixedOf) {
        const std::size_t count = components_.start.size() - 1;
        for (std::size_t component = 0; component < count; ++component) {
            solve(component, reader, fixedOf);
        }
        return graph_.stateCount == 0 ? 0.0 : values_[0];
    }

  private:
    template <typename FixedOf>
    void solve(std::size_t component, Reader reader, FixedOf& fixedOf) {
        const std::uint32_t first = components_.start[component];
        const std::uint32_t last = components_.start[component + 1];
        for (std::uint32_t at = first; at < last; ++at) {
            const std::uint32_t state = components_.order[at];
            const Fixed fixed = fixedOf(state);
            values_[state] = fixed == Fixed::One ? 1.0 : 0.0;
        }
        // One state without a way back to itself is worked out once; a loop until it settles.
        const int sweeps =
            last - first == 1 && !leadsToItself(components_.order[first]) ? 1 : kMostSweeps;
        for (int sweep = 0; sweep < sweeps; ++sweep) {
            double change = 0;
            for (std::uint32_t at = first; at < last; ++at) {
                const std::uint32_t state = components_.order[at];
                if (fixedOf(state) != Fixed::No) {
                    continue;
                }
                const double value = stateValue(graph_, values_, state, reader);
                change = std::max(change, std::fabs(value - values_[state]));
                values_[state] = value;
            }
            if (change < kSettled) {
                break;
            }
        }
    }

    bool leadsToItself(std::uint32_t state) const {
        for (std::uint32_t edge = graph_.edgeStart[state]; edge < graph_.edgeStart[state + 1];
             ++edge) {
            if (graph_.edges[edge].target == state) {
                return true;
            }
        }
        return false;
    }

    const StateGraph& graph_;
    Components components_;
    std::vector<double> values_;
};

}  // namespace

OddsReport oddsReport(const StateGraph& graph) {
    OddsSolver solver(graph);
    const auto unsearched = [&graph](std::uint32_t state) {
        return state >= graph.searchedCount && !graph.endingState[state];
    };
    const auto endingOrNothing = [&graph](std::uint32_t state, int ending) {
        if (graph.endingState[state]) {
            return graph.paragraphOf[state] == ending ? Fixed::One : Fixed::Zero;
        }
        return Fixed::No;
    };
    OddsReport report;
    report.unexplored = solver.chance(Reader::Random, [&](std::uint32_t state) {
        return unsearched(state) ? Fixed::One : graph.endingState[state] ? Fixed::Zero : Fixed::No;
    });
    for (const int ending : graph.endings) {
        EndingOdds odds;
        odds.paragraph = ending;
        const auto lower = [&](std::uint32_t state) {
            return unsearched(state) ? Fixed::Zero : endingOrNothing(state, ending);
        };
        const auto upper = [&](std::uint32_t state) {
            return unsearched(state) ? Fixed::One : endingOrNothing(state, ending);
        };
        odds.randomReader = solver.chance(Reader::Random, lower);
        odds.bestReader = solver.chance(Reader::Best, lower);
        odds.randomUpper = std::min(1.0, odds.randomReader + report.unexplored);
        odds.bestUpper =
            report.unexplored > 0 ? solver.chance(Reader::Best, upper) : odds.bestReader;
        report.endings.push_back(odds);
    }
    return report;
}

std::vector<EndingOdds> endingOdds(const StateGraph& graph) {
    return oddsReport(graph).endings;
}

}  // namespace velmora
