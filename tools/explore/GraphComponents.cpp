#include "tools/explore/GraphComponents.h"

namespace velmora {

namespace {

// Finds the maximal end components by refining the graph's components: keep only the moves whose
// every outcome stays in the state's set, drop the states left without one, split each set by the
// components of the moves kept, until nothing changes.
class EndComponentSearch {
  public:
    EndComponentSearch(const StateGraph& graph, const Components& components,
                       const std::function<bool(std::uint32_t)>& open)
        : graph_(graph),
          components_(components),
          open_(open),
          label_(graph.stateCount, kNoIndex),
          keep_(graph.edgeCount, false) {}

    EndComponents run() {
        labelCandidates();
        while (refine()) {
        }
        return collect();
    }

  private:
    // The open states of the graph components of more than one state, each labelled with its
    // component.
    void labelCandidates() {
        for (std::size_t component = 0; component + 1 < components_.start.size(); ++component) {
            const std::uint32_t first = components_.start[component];
            const std::uint32_t last = components_.start[component + 1];
            for (std::uint32_t at = first; last - first > 1 && at < last; ++at) {
                const std::uint32_t state = components_.order[at];
                if (open_(state)) {
                    label_[state] = static_cast<std::uint32_t>(component);
                }
            }
        }
    }

    // One round; whether it changed the sets.
    bool refine() {
        const std::size_t dropped = keepStayingMoves();
        sets_ = componentsOf(
            graph_, [this](std::uint32_t state) { return label_[state] != kNoIndex; },
            [this](std::uint32_t edge) {
                const StateEdge& outcome = graph_.edges[edge];
                return keep_[edge] && outcome.weight > 0 && label_[outcome.target] != kNoIndex;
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
            if (label_[state] == kNoIndex) {
                continue;
            }
            bool kept = false;
            forEachMove(graph_, state, [&](std::uint32_t first, std::uint32_t last) {
                const bool stays = !leaves(label_[state], first, last);
                std::fill(keep_.begin() + first, keep_.begin() + last, stays);
                kept = kept || stays;
            });
            if (!kept) {
                label_[state] = kNoIndex;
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
        std::vector<std::uint32_t> componentOf(graph_.stateCount, kNoIndex);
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
    const std::function<bool(std::uint32_t)>& open_;
    std::vector<std::uint32_t> label_;  // per state: its set, kNoIndex for none
    std::vector<bool> keep_;            // per edge: its move stays in its state's set
    Components sets_;
    std::size_t labels_ = kNoIndex;  // the sets after the last round; none counted before the first
};

}  // namespace

Components componentsOf(const StateGraph& graph) {
    return componentsOf(
        graph, [](std::uint32_t) { return true; }, [](std::uint32_t) { return true; });
}

EndComponents endComponentsOf(const StateGraph& graph, const Components& components,
                              const std::function<bool(std::uint32_t)>& open) {
    return EndComponentSearch(graph, components, open).run();
}

}  // namespace velmora
