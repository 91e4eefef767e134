#include "tools/explore/EndingOdds.h"

#include <algorithm>
#include <cstdint>

#include "tools/explore/GraphComponents.h"

namespace velmora {

namespace {

// A loop stops once every state's upper end is this close to its lower end.
constexpr double kClose = 1e-12;
constexpr int kMostSweeps = 1000000;

enum class Reader { Random, Best };

// What a state is worth before any move: 1 on what is reached, 0 where the search stops
// without it, and worked out from the moves everywhere else.
enum class Fixed : std::uint8_t { No, Zero, One };

// Every target set fixes the same states: the endings and the states not searched.
bool settled(const StateGraph& graph, std::uint32_t state) {
    return graph.endingState[state] || state >= graph.searchedCount;
}

// The lower and upper ends of a value, side by side so that a sweep reads both at once.
struct Bounds {
    double lower = 0;
    double upper = 0;
};

// The ends of the move whose outcomes start at `edge`, weighted by their rolls; `edge` is left
// at the next move's first outcome, or at `last`.
Bounds nextMoveBounds(const StateGraph& graph, const std::vector<Bounds>& values,
                      std::uint32_t& edge, std::uint32_t last) {
    const std::uint16_t move = graph.edges[edge].move;
    Bounds sum;
    for (; edge < last && graph.edges[edge].move == move; ++edge) {
        const Bounds& next = values[graph.edges[edge].target];
        sum.lower += next.lower * graph.edges[edge].weight;
        sum.upper += next.upper * graph.edges[edge].weight;
    }
    return {sum.lower / kRollWeightTotal, sum.upper / kRollWeightTotal};
}

// The ends of one state from its successors' ends: moves are averaged (Random) or the best
// taken (Best).
Bounds stateBounds(const StateGraph& graph, const std::vector<Bounds>& values, std::uint32_t state,
                   Reader reader) {
    const std::uint32_t last = graph.edgeStart[state + 1];
    Bounds total;
    Bounds best;
    int moves = 0;
    for (std::uint32_t edge = graph.edgeStart[state]; edge < last; ++moves) {
        const Bounds move = nextMoveBounds(graph, values, edge, last);
        total.lower += move.lower;
        total.upper += move.upper;
        best.lower = std::max(best.lower, move.lower);
        best.upper = std::max(best.upper, move.upper);
    }
    if (moves == 0 || reader == Reader::Best) {
        return best;
    }
    return {total.lower / moves, total.upper / moves};
}

// A state alone on a loop back to itself, solved at once. Taking move m forever, the reader
// leaves with the weight L(m) of its other outcomes and reaches what they reach, N(m)
// (weights times values): N(m) / L(m). A random reader, averaging the moves each time,
// reaches the sum of N over the sum of L. A move that always comes back reaches nothing.
Bounds loopBounds(const StateGraph& graph, const std::vector<Bounds>& values, std::uint32_t state,
                  Reader reader) {
    Bounds reached;
    Bounds best;
    double left = 0;
    forEachMove(graph, state, [&](std::uint32_t first, std::uint32_t last) {
        Bounds move;
        double leaves = 0;
        for (std::uint32_t edge = first; edge < last; ++edge) {
            const StateEdge& outcome = graph.edges[edge];
            if (outcome.target != state) {
                move.lower += values[outcome.target].lower * outcome.weight;
                move.upper += values[outcome.target].upper * outcome.weight;
                leaves += outcome.weight;
            }
        }
        if (leaves > 0) {
            reached.lower += move.lower;
            reached.upper += move.upper;
            left += leaves;
            best.lower = std::max(best.lower, move.lower / leaves);
            best.upper = std::max(best.upper, move.upper / leaves);
        }
    });
    if (left == 0 || reader == Reader::Best) {
        return best;
    }
    return {reached.lower / left, reached.upper / left};
}

class OddsSolver {
  public:
    explicit OddsSolver(const StateGraph& graph)
        : graph_(graph),
          components_(componentsOf(graph)),
          fixed_(graph.stateCount, Fixed::No),
          reaches_(graph.stateCount, false),
          values_(graph.stateCount) {
        findPredecessors();
        findLoopsAlone();
    }

    // The states to be reached: those `fixedOf` makes One.
    template <typename FixedOf>
    void aimAt(FixedOf&& fixedOf) {
        for (std::uint32_t state = 0; state < graph_.stateCount; ++state) {
            fixed_[state] = fixedOf(state);
        }
        markReaching();
    }

    // The lower and upper ends of the chance from the start of reaching them.
    Bounds chance(Reader reader) {
        if (reader == Reader::Best && !endsFound_) {
            ends_ = endComponentsOf(graph_, components_, [this](std::uint32_t state) {
                return !settled(graph_, state);
            });
            endsFound_ = true;
        }
        for (std::uint32_t state = 0; state < graph_.stateCount; ++state) {
            values_[state] = {fixed_[state] == Fixed::One ? 1.0 : 0.0,
                              fixed_[state] == Fixed::Zero ? 0.0 : 1.0};
        }
        const std::size_t count = components_.start.size() - 1;
        for (std::size_t component = 0; component < count; ++component) {
            solve(component, reader);
        }
        return graph_.stateCount == 0 ? Bounds{} : values_[0];
    }

  private:
    // The states each state is reached from, by an outcome that can happen.
    void findPredecessors() {
        predecessorStart_.assign(graph_.stateCount + 1, 0);
        for (const StateEdge& edge : graph_.edges) {
            predecessorStart_[edge.target + 1] += edge.weight > 0 ? 1 : 0;
        }
        for (std::size_t state = 0; state < graph_.stateCount; ++state) {
            predecessorStart_[state + 1] += predecessorStart_[state];
        }
        predecessors_.resize(predecessorStart_.back());
        std::vector<std::uint32_t> next(predecessorStart_.begin(), predecessorStart_.end() - 1);
        for (std::uint32_t state = 0; state < graph_.stateCount; ++state) {
            for (std::uint32_t edge = graph_.edgeStart[state]; edge < graph_.edgeStart[state + 1];
                 ++edge) {
                if (graph_.edges[edge].weight > 0) {
                    predecessors_[next[graph_.edges[edge].target]++] = state;
                }
            }
        }
    }

    // The states with a way to a target, by a search back from the targets; every other
    // state's value is exactly 0, so it is fixed there.
    void markReaching() {
        std::fill(reaches_.begin(), reaches_.end(), false);
        std::vector<std::uint32_t> stack;
        for (std::uint32_t state = 0; state < graph_.stateCount; ++state) {
            if (fixed_[state] == Fixed::One) {
                reaches_[state] = true;
                stack.push_back(state);
            }
        }
        while (!stack.empty()) {
            const std::uint32_t state = stack.back();
            stack.pop_back();
            for (std::uint32_t at = predecessorStart_[state]; at < predecessorStart_[state + 1];
                 ++at) {
                const std::uint32_t from = predecessors_[at];
                if (!reaches_[from] && fixed_[from] == Fixed::No) {
                    reaches_[from] = true;
                    stack.push_back(from);
                }
            }
        }
        for (std::uint32_t state = 0; state < graph_.stateCount; ++state) {
            if (!reaches_[state]) {
                fixed_[state] = Fixed::Zero;
            }
        }
    }

    // Whether the state's value is worked out from its moves.
    bool open(std::uint32_t state) const { return fixed_[state] == Fixed::No; }

    // The values start at their fixed values, the upper ends of the others at 1.
    void solve(std::size_t component, Reader reader) {
        const std::uint32_t first = components_.start[component];
        if (components_.start[component + 1] - first > 1) {
            iterate(component, reader);
            return;
        }
        const std::uint32_t state = components_.order[first];
        if (open(state)) {
            values_[state] = loopsAlone_[component] ? loopBounds(graph_, values_, state, reader)
                                                    : stateBounds(graph_, values_, state, reader);
        }
    }

    // Gauss-Seidel sweeps of both ends, the lower from 0 and the upper from 1, until they
    // meet: the lower end only rises to the value, the upper only falls to it.
    void iterate(std::size_t component, Reader reader) {
        const std::uint32_t first = components_.start[component];
        const std::uint32_t last = components_.start[component + 1];
        const bool deflating =
            reader == Reader::Best && ends_.firstOf[component] < ends_.firstOf[component + 1];
        for (int sweep = 0; sweep < kMostSweeps; ++sweep) {
            double gap = sweepOnce(first, last, reader);
            if (deflating) {
                deflate(component);
                gap = widestGap(first, last);
            }
            if (gap < kClose) {
                return;
            }
        }
    }

    // One sweep; the widest gap between the ends it leaves.
    double sweepOnce(std::uint32_t first, std::uint32_t last, Reader reader) {
        double gap = 0;
        for (std::uint32_t at = first; at < last; ++at) {
            const std::uint32_t state = components_.order[at];
            if (open(state)) {
                const Bounds value = stateBounds(graph_, values_, state, reader);
                values_[state] = value;
                gap = std::max(gap, value.upper - value.lower);
            }
        }
        return gap;
    }

    // Caps the upper ends in each end component of the component at the best of the moves
    // that leave it (0 when none does), the most the best reader can get out of it.
    void deflate(std::size_t component) {
        for (std::uint32_t end = ends_.firstOf[component]; end < ends_.firstOf[component + 1];
             ++end) {
            double cap = 0;
            for (std::uint32_t exit = ends_.exitStart[end]; exit < ends_.exitStart[end + 1];
                 ++exit) {
                auto [edge, last] = ends_.exits[exit];
                cap = std::max(cap, nextMoveBounds(graph_, values_, edge, last).upper);
            }
            for (std::uint32_t at = ends_.stateStart[end]; at < ends_.stateStart[end + 1]; ++at) {
                double& upper = values_[ends_.states[at]].upper;
                upper = std::min(upper, cap);
            }
        }
    }

    double widestGap(std::uint32_t first, std::uint32_t last) const {
        double gap = 0;
        for (std::uint32_t at = first; at < last; ++at) {
            const std::uint32_t state = components_.order[at];
            gap = std::max(gap, values_[state].upper - values_[state].lower);
        }
        return gap;
    }

    // Which components are one state with a way back to itself.
    void findLoopsAlone() {
        loopsAlone_.assign(components_.start.size() - 1, false);
        for (std::size_t component = 0; component < loopsAlone_.size(); ++component) {
            const std::uint32_t state = components_.order[components_.start[component]];
            const auto first = graph_.edges.begin() + graph_.edgeStart[state];
            const auto last = graph_.edges.begin() + graph_.edgeStart[state + 1];
            loopsAlone_[component] =
                components_.start[component + 1] - components_.start[component] == 1 &&
                std::any_of(first, last,
                            [state](const StateEdge& edge) { return edge.target == state; });
        }
    }

    const StateGraph& graph_;
    Components components_;
    EndComponents ends_;
    bool endsFound_ = false;
    std::vector<std::uint32_t> predecessorStart_;  // per state, and one past the last
    std::vector<std::uint32_t> predecessors_;
    std::vector<bool> loopsAlone_;  // per component
    std::vector<Fixed> fixed_;      // per state, for the chance being worked out
    std::vector<bool> reaches_;
    std::vector<Bounds> values_;
};

}  // namespace

OddsReport oddsReport(const StateGraph& graph) {
    OddsSolver solver(graph);
    const auto unsearched = [&graph](std::uint32_t state) {
        return settled(graph, state) && !graph.endingState[state];
    };
    const auto endingOrNothing = [&graph](std::uint32_t state, int ending) {
        if (graph.endingState[state]) {
            return graph.paragraphOf[state] == ending ? Fixed::One : Fixed::Zero;
        }
        return Fixed::No;
    };
    OddsReport report;
    solver.aimAt([&](std::uint32_t state) {
        return unsearched(state) ? Fixed::One : graph.endingState[state] ? Fixed::Zero : Fixed::No;
    });
    const Bounds frontier = solver.chance(Reader::Random);
    report.unexplored = frontier.lower;
    report.unexploredUpper = frontier.upper;
    for (const int ending : graph.endings) {
        EndingOdds odds;
        odds.paragraph = ending;
        solver.aimAt([&](std::uint32_t state) {
            return unsearched(state) ? Fixed::Zero : endingOrNothing(state, ending);
        });
        const Bounds random = solver.chance(Reader::Random);
        const Bounds best = solver.chance(Reader::Best);
        odds.randomReader = random.lower;
        odds.bestReader = best.lower;
        // A random reader who reaches the ending or the frontier reaches one of the two, never
        // both: the chance of either is the sum, bounded by the sum of the upper ends.
        odds.randomUpper = std::min(1.0, random.upper + frontier.upper);
        odds.bestUpper = best.upper;
        if (frontier.upper > 0) {
            solver.aimAt([&](std::uint32_t state) {
                return unsearched(state) ? Fixed::One : endingOrNothing(state, ending);
            });
            odds.bestUpper = solver.chance(Reader::Best).upper;
        }
        report.endings.push_back(odds);
    }
    return report;
}

std::vector<EndingOdds> endingOdds(const StateGraph& graph) {
    return oddsReport(graph).endings;
}

}  // namespace velmora
