// The components of the search's state graph (tools/explore/StateSearch.h) that `velmora odds`
// (tools/explore/EndingOdds.h) works on: its strongly connected components, and the maximal
// end components of the states a reader moves on from.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "tools/explore/StateSearch.h"

namespace velmora {

inline constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;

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
          index_(graph.stateCount, kNoIndex),
          low_(graph.stateCount, 0),
          onStack_(graph.stateCount, false) {}

    Components run() {
        for (std::uint32_t root = 0; root < graph_.stateCount; ++root) {
            if (index_[root] == kNoIndex && take_(root)) {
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
        if (index_[target] == kNoIndex) {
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

// Every state and every edge.
Components componentsOf(const StateGraph& graph);

// The maximal end components among the states `open` accepts: sets of states where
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

// A state alone in its graph component is left out: in an end component only by a move that
// always comes back to it, it is worked out at once (tools/explore/EndingOdds.cpp).
EndComponents endComponentsOf(const StateGraph& graph, const Components& components,
                              const std::function<bool(std::uint32_t)>& open);

}  // namespace velmora
