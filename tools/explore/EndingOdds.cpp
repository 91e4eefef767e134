#include "tools/explore/EndingOdds.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace velmora {

namespace {

// A loop stops once every state's upper end is this close to its lower end.
constexpr double kClose = 1e-12;
constexpr int kMostSweeps = 1000000;
constexpr std::uint32_t kNone = 0xFFFFFFFF;

enum class Reader { Random, Best };

// What a state is worth before any move: 1 on what is reached, 0 where the search stops
// without it, and worked out from the moves everywhere else.
enum class Fixed : std::uint8_t { No, Zero, One };

// Every target set fixes the same states: the endings and the states not searched.
bool settled(const StateGraph& graph, std::uint32_t state) {
    return graph.endingState[state] || state >= graph.searchedCount;
}

// Calls `visit(first, last)` with the edge range of each move of `state`.
template <typename Visit>
void forEachMove(const StateGraph& graph, std::uint32_t state, Visit&& visit) {
    const std::uint32_t last = graph.edgeStart[state + 1];
    for (std::uint32_t edge = graph.edgeStart[state]; edge < last;) {
        const std::uint32_t first = edge;
        const std::uint16_t move = graph.edges[edge].move;
        while (edge < last && graph.edges[edge].move == move) {
            ++edge;
        }
        visit(first, edge);
    }
}

// Strongly connected components, each a run of states in `order`, sinks first.
struct Components {
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> start;  // per component, and one past the last
};

// Tarjan's, without recursion, over the states `take` accepts and the edges `follow` accepts
// (which lead only to states taken).
template <typename Take, typename Follow>
class ComponentSearch {
  public:
    ComponentSearch(const StateGraph& graph, Take take, Follow follow)
        : graph_(graph),
          take_(take),
          follow_(follow),
          index_(graph.stateCount, kNone),
          low_(graph.stateCount, 0),
          onStack_(graph.stateCount, false) {}

    Components run() {
        for (std::uint32_t root = 0; root < graph_.stateCount; ++root) {
            if (index_[root] == kNone && take_(root)) {
                enter(root);
                while (!calls_.empty()) {
                    step();
                }
            }
        }
        components_.start.push_back(static_cast<std::uint32_t>(components_.order.size()));
        return std::move(components_);
    }

  private:
    void enter(std::uint32_t state) {
        index_[state] = low_[state] = next_++;
        stack_.push_back(state);
        onStack_[state] = true;
        calls_.emplace_back(state, graph_.edgeStart[state]);
    }

    // Follows the next edge of the state on top, or closes it when it has none left.
    void step() {
        auto& [state, edge] = calls_.back();
        if (edge == graph_.edgeStart[state + 1]) {
            const std::uint32_t done = state;
            calls_.pop_back();
            close(done);
            return;
        }
        const std::uint32_t at = edge++;
        if (!follow_(at)) {
            return;
        }
        const std::uint32_t target = graph_.edges[at].target;
        if (index_[target] == kNone) {
            enter(target);
        } else if (onStack_[target]) {
            low_[state] = std::min(low_[state], index_[target]);
        }
    }

    void close(std::uint32_t done) {
        if (!calls_.empty()) {
            low_[calls_.back().first] = std::min(low_[calls_.back().first], low_[done]);
        }
        if (low_[done] != index_[done]) {
            return;
        }
        components_.start.push_back(static_cast<std::uint32_t>(components_.order.size()));
        std::uint32_t member = 0;
        do {
            member = stack_.back();
            stack_.pop_back();
            onStack_[member] = false;
            components_.order.push_back(member);
        } while (member != done);
    }

    const StateGraph& graph_;
    Take take_;
    Follow follow_;
    std::vector<std::uint32_t> index_;
    std::vector<std::uint32_t> low_;
    std::vector<bool> onStack_;
    std::vector<std::uint32_t> stack_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls_;  // state, next edge
    Components components_;
    std::uint32_t next_ = 0;
};

template <typename Take, typename Follow>
Components componentsOf(const StateGraph& graph, Take take, Follow follow) {
    return ComponentSearch<Take, Follow>(graph, take, follow).run();
}

Components componentsOf(const StateGraph& graph) {
    return componentsOf(
        graph, [](std::uint32_t) { return true; }, [](std::uint32_t) { return true; });
}

// The maximal end components among the states that are not settled: sets of states where
// the best reader can choose moves that never leave the set, forever. Inside one, iterating
// from above can keep every state at the value of the others, above the true value; the
// true value of each is the best of the moves that leave the set.
struct EndComponents {
    std::vector<std::uint32_t> states;      // grouped by end component
    std::vector<std::uint32_t> stateStart;  // per end component, and one past the last
    std::vector<std::pair<std::uint32_t, std::uint32_t>> exits;  // edge ranges of leaving moves
    std::vector<std::uint32_t> exitStart;  // per end component, and one past the last
    std::vector<std::uint32_t> firstOf;    // per graph component, and one past the last
};

// Finds them by refining the graph's components: keep only the moves whose every outcome
// stays in the state's set, drop the states left without one, split each set by the
// components of the moves kept, until nothing changes.
class EndComponentSearch {
  public:
    EndComponentSearch(const StateGraph& graph, const Components& components)
        : graph_(graph),
          components_(components),
          label_(graph.stateCount, kNone),
          keep_(graph.edgeCount, false) {}

    EndComponents run() {
        labelCandidates();
        while (refine()) {
        }
        return collect();
    }

  private:
    // A state alone in its graph component is worked out without iterating.
    void labelCandidates() {
        for (std::size_t component = 0; component + 1 < components_.start.size(); ++component) {
            const std::uint32_t first = components_.start[component];
            const std::uint32_t last = components_.start[component + 1];
            for (std::uint32_t at = first; last - first > 1 && at < last; ++at) {
                const std::uint32_t state = components_.order[at];
                if (!settled(graph_, state)) {
                    label_[state] = static_cast<std::uint32_t>(component);
                }
            }
        }
    }

    // One round; whether it changed the sets.
    bool refine() {
        const std::size_t dropped = keepStayingMoves();
        sets_ = componentsOf(
            graph_, [this](std::uint32_t state) { return label_[state] != kNone; },
            [this](std::uint32_t edge) {
                const StateEdge& outcome = graph_.edges[edge];
                return keep_[edge] && outcome.weight > 0 && label_[outcome.target] != kNone;
            });
        const std::size_t count = sets_.start.size() - 1;
        for (std::size_t set = 0; set < count; ++set) {
            for (std::uint32_t at = sets_.start[set]; at < sets_.start[set + 1]; ++at) {
                label_[sets_.order[at]] = static_cast<std::uint32_t>(set);
            }
        }
        const bool changed = dropped > 0 || count != labels_;
        labels_ = count;
        return changed;
    }

    // Marks the edges of the moves that stay in their state's set; unlabels the states with
    // none, and says how many.
    std::size_t keepStayingMoves() {
        std::size_t dropped = 0;
        for (std::uint32_t state = 0; state < graph_.stateCount; ++state) {
            if (label_[state] == kNone) {
                continue;
            }
            bool kept = false;
            forEachMove(graph_, state, [&](std::uint32_t first, std::uint32_t last) {
                const bool stays = !leaves(label_[state], first, last);
                std::fill(keep_.begin() + first, keep_.begin() + last, stays);
                kept = kept || stays;
            });
            if (!kept) {
                label_[state] = kNone;
                ++dropped;
            }
        }
        return dropped;
    }

    bool leaves(std::uint32_t label, std::uint32_t first, std::uint32_t last) const {
        for (std::uint32_t edge = first; edge < last; ++edge) {
            if (graph_.edges[edge].weight > 0 && label_[graph_.edges[edge].target] != label) {
                return true;
            }
        }
        return false;
    }

    // The sets left, grouped by the graph component they lie in, with their leaving moves.
    EndComponents collect() const {
        std::vector<std::uint32_t> componentOf(graph_.stateCount, kNone);
        for (std::size_t component = 0; component + 1 < components_.start.size(); ++component) {
            for (std::uint32_t at = components_.start[component];
                 at < components_.start[component + 1]; ++at) {
                componentOf[components_.order[at]] = static_cast<std::uint32_t>(component);
            }
        }
        std::vector<std::uint32_t> sets(labels_);
        for (std::uint32_t set = 0; set < labels_; ++set) {
            sets[set] = set;
        }
        std::stable_sort(sets.begin(), sets.end(), [&](std::uint32_t a, std::uint32_t b) {
            return componentOf[sets_.order[sets_.start[a]]] <
                   componentOf[sets_.order[sets_.start[b]]];
        });
        EndComponents ends;
        ends.firstOf.assign(components_.start.size(), 0);
        for (const std::uint32_t set : sets) {
            addSet(ends, set);
            ++ends.firstOf[componentOf[sets_.order[sets_.start[set]]] + 1];
        }
        for (std::size_t component = 1; component < ends.firstOf.size(); ++component) {
            ends.firstOf[component] += ends.firstOf[component - 1];
        }
        ends.stateStart.push_back(static_cast<std::uint32_t>(ends.states.size()));
        ends.exitStart.push_back(static_cast<std::uint32_t>(ends.exits.size()));
        return ends;
    }

    void addSet(EndComponents& ends, std::uint32_t set) const {
        ends.stateStart.push_back(static_cast<std::uint32_t>(ends.states.size()));
        ends.exitStart.push_back(static_cast<std::uint32_t>(ends.exits.size()));
        for (std::uint32_t at = sets_.start[set]; at < sets_.start[set + 1]; ++at) {
            const std::uint32_t state = sets_.order[at];
            ends.states.push_back(state);
            forEachMove(graph_, state, [&](std::uint32_t first, std::uint32_t last) {
                if (leaves(set, first, last)) {
                    ends.exits.emplace_back(first, last);
                }
            });
        }
    }

    const StateGraph& graph_;
    const Components& components_;
    std::vector<std::uint32_t> label_;  // per state: its set, kNone for none
    std::vector<bool> keep_;            // per edge: its move stays in its state's set
    Components sets_;
    std::size_t labels_ = kNone;  // the sets after the last round; none counted before the first
};

// The lower and upper ends of a value, side by side so that a sweep reads both at once.
struct Bounds {
    double lower = 0;
    double upper = 0;
};

// The ends of one move from its successors' ends: its outcomes weighted by their rolls.
Bounds moveBounds(const StateGraph& graph, const std::vector<Bounds>& values, std::uint32_t first,
                  std::uint32_t last) {
    Bounds sum;
    for (std::uint32_t edge = first; edge < last; ++edge) {
        const StateEdge& outcome = graph.edges[edge];
        sum.lower += values[outcome.target].lower * outcome.weight;
        sum.upper += values[outcome.target].upper * outcome.weight;
    }
    return {sum.lower / kRollWeightTotal, sum.upper / kRollWeightTotal};
}

// The ends of one state from its successors' ends: moves are averaged (Random) or the best
// taken (Best), a move's outcomes weighted by their rolls. (The sweeps' inner loop, in one.)
Bounds stateBounds(const StateGraph& graph, const std::vector<Bounds>& values, std::uint32_t state,
                   Reader reader) {
    const std::uint32_t last = graph.edgeStart[state + 1];
    Bounds total;
    Bounds best;
    int moves = 0;
    for (std::uint32_t edge = graph.edgeStart[state]; edge < last; ++moves) {
        const std::uint16_t move = graph.edges[edge].move;
        Bounds sum;
        for (; edge < last && graph.edges[edge].move == move; ++edge) {
            const Bounds& next = values[graph.edges[edge].target];
            sum.lower += next.lower * graph.edges[edge].weight;
            sum.upper += next.upper * graph.edges[edge].weight;
        }
        total.lower += sum.lower / kRollWeightTotal;
        total.upper += sum.upper / kRollWeightTotal;
        best.lower = std::max(best.lower, sum.lower / kRollWeightTotal);
        best.upper = std::max(best.upper, sum.upper / kRollWeightTotal);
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
            ends_ = EndComponentSearch(graph_, components_).run();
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
                const auto [first, last] = ends_.exits[exit];
                cap = std::max(cap, moveBounds(graph_, values_, first, last).upper);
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
