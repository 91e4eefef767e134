#include "tools/explore/StateSearch.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <span>
#include <stdexcept>
#include <thread>

#include "tools/explore/ReaderSession.h"
#include "tools/explore/StateReduction.h"
#include "tools/explore/StateTable.h"
#include "tools/explore/StoryEndings.h"
#include "tools/harness/TemporaryFolder.h"
#include "tools/script/PlayScript.h"

namespace velmora {

namespace {

// The generator: state = state × 214013 + 2531011, number = bits 16 to 30 of the state.
constexpr std::uint32_t kMultiplier = 214013;
constexpr std::uint32_t kIncrement = 2531011;

constexpr std::uint32_t inverseOf(std::uint32_t odd) {
    std::uint32_t inverse = odd;  // right in the lowest 3 bits; each step doubles that
    for (int step = 0; step < 5; ++step) {
        inverse *= 2 - odd * inverse;
    }
    return inverse;
}
static_assert(inverseOf(kMultiplier) * kMultiplier == 1);

// How many states are searched between two reports of progress.
constexpr std::uint32_t kProgressEvery = 1U << 16;

// A draw over more values than this is left to the generator (a variable without a value
// list draws from all 32,768).
constexpr int kMostDrawnValues = 256;

// How a state was first reached: from which state, by which move, with which roll (for a
// forced draw: the value's number, 1 to sides, of `sides` values).
struct Arrival {
    std::uint32_t parent = 0;
    std::uint16_t move = 0;
    std::int16_t roll = -1;
    std::uint16_t sides = 0;
};

std::uint32_t bandWeight(int sides, int first, int last) {
    std::uint32_t weight = 0;
    for (int number = first; number <= last; ++number) {
        weight += rollWeight(sides, number);
    }
    return weight;
}

// One way a move can turn out: a move without a die has one, a roll one per band of its die.
struct Outcome {
    std::uint16_t move = 0;
    std::int16_t roll = -1;    // the lowest number of the band, -1 for no roll
    std::uint32_t weight = 0;  // out of kRollWeightTotal
};

// The die's bands: the numbers 1 to sides split where the hotword's thresholds cut them. All
// numbers of a band lead the same way, so each band is one outcome.
void addRollOutcomes(const Hotword& hotword, int sides, std::uint16_t move,
                     std::vector<Outcome>& outcomes) {
    std::array<int, 3> cuts = {hotword.value, sides, sides};
    if (hotword.kind == HotwordKind::Percentage) {
        cuts = {hotword.value, hotword.threshold2, hotword.threshold3};
    }
    std::sort(cuts.begin(), cuts.end());
    int first = 1;
    for (int cut : cuts) {
        if (cut >= first && cut < sides) {
            outcomes.push_back(
                {move, static_cast<std::int16_t>(first), bandWeight(sides, first, cut)});
            first = cut + 1;
        }
    }
    outcomes.push_back({move, static_cast<std::int16_t>(first), bandWeight(sides, first, sides)});
}

std::string dieComment(int sides, int number) {
    return scriptComment("the " + std::string(sides == 20 ? "twenty" : "hundred") +
                         "-sided die shows " + std::to_string(number));
}

std::string drawComment(const ForcedNumber& draw) {
    return scriptComment("a random value drawn on the page comes out as " +
                         std::to_string(draw.number - 1) + " (of 0 to " +
                         std::to_string(draw.sides - 1) + ")");
}

// Whether the generator, from `state`, goes on to give `numbers`.
bool followsWith(std::uint32_t state, std::span<const ForcedNumber> numbers) {
    for (const ForcedNumber& wanted : numbers) {
        state = state * kMultiplier + kIncrement;
        const auto value = static_cast<int>((state >> 16) & 0x7FFF);
        if (value % wanted.sides != wanted.number - 1) {
            return false;
        }
    }
    return true;
}

// What one state's moves lead to, worked out without touching the state table, so that two
// expanders can work side by side; the search stores the outcomes afterwards, in order.
struct Successor {
    ReaderSnapshot snapshot;  // reduced, when the search reduces
    BuildForcing forcing;
    Arrival arrival;
    bool stays = false;  // the move built no page: the edge leads back to the state
    StateEdge edge;      // all but its target
};

struct Expansion {
    std::uint32_t index = 0;
    std::size_t successorCount = 0;  // of successors, which keeps its capacity
    std::vector<Successor> successors;
    std::vector<std::string> messages;
};

// Takes every move of a state, in a reader session of its own.
class Expander {
  public:
    Expander(const CompiledBook& book, const SearchOptions& options,
             const StateReduction* reduction)
        : session_(book, folder_.path(), SessionWindow::WholePage),
          stateReturn_(options.stateReturn),
          reduction_(reduction) {
        session_.seedEveryBuild(kSearchBuildSeed);
        session_.setRewinding(stateReturn_ == StateReturn::Rewind);
        session_.watchDraws();
        session_.restore(session_.start());
    }

    const ReaderSnapshot& start() const { return session_.start(); }

    void expand(const StateTable& table, std::uint32_t index, bool ending, Expansion& out) {
        out.index = index;
        out.successorCount = 0;
        out.messages.clear();
        const ReaderSnapshot snapshot = table.snapshot(index);
        const BuildForcing forcing = table.forcing(index);
        session_.seedEveryBuild(forcing.seed);
        session_.restore(snapshot);
        if (!ending && drawToForce(forcing) &&
            (reduction_ == nullptr || reduction_->drawsMatter(snapshot))) {
            branchDraw(index, snapshot, forcing, out);
            return;
        }
        out.messages = session_.messages();
        if (ending) {
            return;
        }
        // Read before any move is taken: a move may leave another page's tables on screen.
        listOutcomes();
        bool fresh = true;
        for (const Outcome& outcome : outcomes_) {
            takeMove(index, snapshot, outcome, fresh, out);
        }
    }

  private:
    Successor& nextSuccessor(Expansion& out) {
        if (out.successorCount == out.successors.size()) {
            out.successors.emplace_back();
        }
        return out.successors[out.successorCount++];
    }

    void keep(const ReaderSnapshot& arrived, Successor& successor) const {
        successor.snapshot = arrived;
        if (reduction_ != nullptr) {
            reduction_->reduce(successor.snapshot);
        }
    }

    // Whether the page's build drew a value that the state does not force yet.
    bool drawToForce(BuildForcing forcing) const {
        const ReaderSession::BuildDraws& draws = session_.buildDraws();
        const int recorded = std::min(draws.drawn, ReaderSession::BuildDraws::kMost);
        if (forcing.draws >= recorded) {
            return false;
        }
        const int count = draws.counts[forcing.draws];
        return count >= 1 && count <= kMostDrawnValues;
    }

    // A chance node: an edge to the same snapshot with its next draw forced to each value.
    void branchDraw(std::uint32_t index, const ReaderSnapshot& snapshot, BuildForcing forcing,
                    Expansion& out) {
        std::vector<ForcedNumber>& numbers = numbers_;
        listForcedNumbers(forcing, numbers);
        const int sides = session_.buildDraws().counts[forcing.draws];
        numbers.push_back({sides, 0});
        for (int number = 1; number <= sides; ++number) {
            numbers.back().number = number;
            Successor& successor = nextSuccessor(out);
            const auto roll = static_cast<std::int16_t>(number);
            keep(snapshot, successor);
            successor.forcing = {seedForNumbers(numbers),
                                 static_cast<std::uint8_t>(numbers.size())};
            successor.arrival = {index, kDrawMove, roll, static_cast<std::uint16_t>(sides)};
            successor.stays = false;
            successor.edge = {0, kDrawMove, roll, rollWeight(sides, number)};
        }
    }

    // The draws a state forces, as its seed makes them come out.
    void listForcedNumbers(BuildForcing forcing, std::vector<ForcedNumber>& numbers) const {
        const ReaderSession::BuildDraws& draws = session_.buildDraws();
        numbers.clear();
        std::uint32_t state = forcing.seed;
        for (int draw = 0; draw < forcing.draws; ++draw) {
            state = state * kMultiplier + kIncrement;
            const int sides = draws.counts[static_cast<std::size_t>(draw)];
            numbers.push_back({sides, static_cast<int>((state >> 16) & 0x7FFF) % sides + 1});
        }
    }

    // The outcomes of every move of the page on screen, into outcomes_ (moves_ keeps the moves).
    void listOutcomes() {
        moves_.assign(session_.moves().begin(), session_.moves().end());
        outcomes_.clear();
        for (std::size_t move = 0; move < moves_.size(); ++move) {
            const auto moveIndex = static_cast<std::uint16_t>(move);
            if (moves_[move].sides == 0) {
                outcomes_.push_back({moveIndex, -1, kRollWeightTotal});
            } else {
                addRollOutcomes(session_.hotword(moves_[move].hotword), moves_[move].sides,
                                moveIndex, outcomes_);
            }
        }
    }

    void takeMove(std::uint32_t index, const ReaderSnapshot& snapshot, const Outcome& outcome,
                  bool& fresh, Expansion& out) {
        const Move& move = moves_[outcome.move];
        if (!fresh && stateReturn_ == StateReturn::Rewind) {
            session_.rewind();
        } else if (!fresh) {
            session_.restore(snapshot);
        }
        fresh = false;
        if (outcome.roll > 0) {
            session_.seedRandom(seedForRoll(move.sides, outcome.roll));
        }
        session_.perform(move);
        Successor& successor = nextSuccessor(out);
        successor.stays = !session_.moved();
        if (!successor.stays) {
            keep(session_.arrived(), successor);
        }
        successor.forcing = {};
        successor.arrival = {index, outcome.move, outcome.roll};
        successor.edge = {0, outcome.move, outcome.roll, outcome.weight};
    }

    TemporaryFolder folder_;
    ReaderSession session_;
    StateReturn stateReturn_;
    const StateReduction* reduction_;
    std::vector<Move> moves_;
    std::vector<Outcome> outcomes_;
    std::vector<ForcedNumber> numbers_;
};

// How many states are taken apart together (and, in the likeliest order, chosen together): a
// fixed number, so that the order, and so the report, is the same for any number of jobs.
constexpr std::size_t kBatch = 2048;

class StateSearch {
  public:
    StateSearch(const CompiledBook& book, const SearchOptions& options)
        : book_(book),
          endings_(book),
          maxStates_(options.maxStates),
          order_(options.order),
          table_(options.maxStates),
          stored_(options.stored) {
        if (options.reduce) {
            reduction_ = std::make_unique<StateReduction>(book, options.mergeValues);
        }
        const int jobs = std::max(1, options.jobs);
        for (int job = 0; job < jobs; ++job) {
            expanders_.push_back(std::make_unique<Expander>(book, options, reduction_.get()));
        }
        ReaderSnapshot start = expanders_.front()->start();
        if (reduction_) {
            reduction_->reduce(start);
        }
        add(start, Arrival{}, {});
        if (order_ == SearchOrder::Likeliest) {
            priority_[0] = 1.0;
            queue_.push({1.0, 0});
        }
    }

    VerifyReport run(const SearchProgress& progress) {
        VerifyReport report;
        bool full = false;
        std::vector<std::uint32_t> batch;
        while (!full && nextBatch(batch)) {
            expandAll(batch);
            for (std::size_t at = 0; at < batch.size() && !full; ++at) {
                full = !commit(expansions_[at]);
            }
            if (progress && expandedOrder_.size() / kProgressEvery !=
                                (expandedOrder_.size() - batch.size()) / kProgressEvery) {
                progress(expandedOrder_.size(), table_.size(), false);
            }
        }
        const std::size_t searched = expandedOrder_.size();
        if (progress) {
            progress(searched, table_.size(), true);
        }
        buildGraph(report.graph, full);
        for (StateFinding& finding : messages_) {
            finding.state = newIndex_[finding.state];
            report.messages.push_back(std::move(finding));
        }
        findUnreachable(report);
        findSoftLocks(report);
        findUnfinished(report);
        return report;
    }

    // The state's index in the order the search found it (its script's way there).
    std::uint32_t foundIndex(std::uint32_t graphIndex) const { return oldIndex_[graphIndex]; }

  private:
    struct Queued {
        double priority = 0;
        std::uint32_t index = 0;
        // The likelier first; of two alike, the one found first.
        bool operator<(const Queued& other) const {
            return priority != other.priority ? priority < other.priority : index > other.index;
        }
    };

    // The states to take apart next: in the breadth-first order the next ones found, in the
    // likeliest order those that a random reader reaches with the most chance so far.
    bool nextBatch(std::vector<std::uint32_t>& batch) {
        batch.clear();
        if (order_ == SearchOrder::BreadthFirst) {
            for (; nextInOrder_ < table_.size() && batch.size() < kBatch; ++nextInOrder_) {
                batch.push_back(nextInOrder_);
            }
            return !batch.empty();
        }
        while (!queue_.empty() && batch.size() < kBatch) {
            const Queued top = queue_.top();
            queue_.pop();
            if (!taken_[top.index] && priority_[top.index] == top.priority) {
                taken_[top.index] = true;
                batch.push_back(top.index);
            }
        }
        return !batch.empty();
    }

    // Each expander takes every jobs-th state of the batch.
    void expandAll(const std::vector<std::uint32_t>& batch) {
        if (expansions_.size() < batch.size()) {
            expansions_.resize(batch.size());
        }
        const auto work = [&](std::size_t job) {
            for (std::size_t at = job; at < batch.size(); at += expanders_.size()) {
                expanders_[job]->expand(table_, batch[at], endingState_[batch[at]],
                                        expansions_[at]);
            }
        };
        std::vector<std::thread> helpers;
        for (std::size_t job = 1; job < expanders_.size() && job < batch.size(); ++job) {
            helpers.emplace_back(work, job);
        }
        work(0);
        for (std::thread& helper : helpers) {
            helper.join();
        }
    }

    // Stores what a state's moves lead to; false when the table filled up (the state then
    // counts as not searched, and its edges are dropped).
    bool commit(const Expansion& expansion) {
        const std::size_t first = edges_.size();
        for (std::size_t at = 0; at < expansion.successorCount; ++at) {
            const Successor& successor = expansion.successors[at];
            const std::int64_t target =
                successor.stays ? expansion.index
                                : add(successor.snapshot, successor.arrival, successor.forcing);
            if (target < 0) {
                edges_.resize(first);
                return false;
            }
            StateEdge edge = successor.edge;
            edge.target = static_cast<std::uint32_t>(target);
            edges_.push_back(edge);
        }
        noteMessages(expansion);
        expandedOrder_.push_back(expansion.index);
        expansionStart_.push_back(static_cast<std::uint32_t>(first));
        if (order_ == SearchOrder::Likeliest) {
            passOnChance(expansion.index, first);
        }
        return true;
    }

    // A random reader's chance of coming to the state so far flows on along its edges to the
    // states not yet taken apart: each move alike, each outcome of a move by its weight.
    void passOnChance(std::uint32_t index, std::size_t first) {
        const double chance = priority_[index];
        std::size_t moves = 0;
        for (std::size_t edge = first; edge < edges_.size(); ++edge) {
            moves += edge == first || edges_[edge].move != edges_[edge - 1].move ? 1 : 0;
        }
        for (std::size_t edge = first; edge < edges_.size(); ++edge) {
            const std::uint32_t target = edges_[edge].target;
            if (taken_[target]) {
                continue;
            }
            priority_[target] +=
                chance * edges_[edge].weight /
                (static_cast<double>(kRollWeightTotal) * static_cast<double>(moves));
            queue_.push({priority_[target], target});
        }
    }

    // The state's index; a new state is stored unless the table is full (then -1).
    std::int64_t add(const ReaderSnapshot& snapshot, Arrival arrival, BuildForcing forcing) {
        const std::optional<StateTable::Found> found =
            table_.add(snapshot, forcing, arrival.parent);
        if (!found) {
            return -1;
        }
        if (found->isNew) {
            if (stored_) {
                stored_(found->index, snapshot, forcing);
            }
            arrivals_.push_back(arrival);
            paragraphOf_.push_back(snapshot.paragraph());
            endingState_.push_back(
                endings_.isEndingState(snapshot.paragraph(), snapshot.inMainSection));
            if (order_ == SearchOrder::Likeliest) {
                priority_.push_back(0.0);
                taken_.push_back(false);
            }
        }
        return found->index;
    }

    void noteMessages(const Expansion& expansion) {
        const int paragraph = paragraphOf_[expansion.index];
        for (const std::string& message : expansion.messages) {
            if (messageSeen_.emplace(std::make_pair(paragraph, message), true).second) {
                messages_.push_back(StateFinding{paragraph, message, expansion.index, {}});
            }
        }
    }

    // The graph numbers the states taken apart first, in the order they were, then the rest
    // in the order found: the searched states are the first searchedCount.
    void buildGraph(StateGraph& graph, bool full) {
        const std::size_t count = table_.size();
        const std::size_t searched = expandedOrder_.size();
        newIndex_.assign(count, 0);
        oldIndex_.clear();
        oldIndex_.reserve(count);
        std::vector<bool> searchedState(count, false);
        for (const std::uint32_t state : expandedOrder_) {
            searchedState[state] = true;
            newIndex_[state] = static_cast<std::uint32_t>(oldIndex_.size());
            oldIndex_.push_back(state);
        }
        for (std::uint32_t state = 0; state < count; ++state) {
            if (!searchedState[state]) {
                newIndex_[state] = static_cast<std::uint32_t>(oldIndex_.size());
                oldIndex_.push_back(state);
            }
        }
        graph.complete = !full;
        graph.maxStates = maxStates_;
        graph.stateCount = count;
        graph.searchedCount = searched;
        graph.edgeCount = edges_.size();
        graph.storedBytes = table_.bytes() + arrivals_.capacity() * sizeof(Arrival) +
                            edges_.capacity() * sizeof(StateEdge);
        graph.paragraphOf.resize(count);
        graph.endingState.resize(count);
        for (std::size_t state = 0; state < count; ++state) {
            graph.paragraphOf[state] = paragraphOf_[oldIndex_[state]];
            graph.endingState[state] = endingState_[oldIndex_[state]];
        }
        graph.edgeStart.assign(expansionStart_.begin(), expansionStart_.end());
        graph.edgeStart.resize(count + 1, static_cast<std::uint32_t>(edges_.size()));
        graph.edges = edges_;
        for (StateEdge& edge : graph.edges) {
            edge.target = newIndex_[edge.target];
        }
        graph.endings = endings_.endings();
    }

    void findUnreachable(VerifyReport& report) const {
        std::vector<bool> reached(kParagraphCount, false);
        for (int paragraph : paragraphOf_) {
            if (paragraph >= 0 && paragraph < kParagraphCount) {
                reached[paragraph] = true;
            }
        }
        for (int paragraph : endings_.storyParagraphs()) {
            if (!reached[paragraph]) {
                report.unreachable.push_back(paragraph);
            }
        }
    }

    static void findUnfinished(VerifyReport& report) {
        const StateGraph& graph = report.graph;
        std::vector<bool> unfinished(kParagraphCount + 1, false);
        for (std::size_t state = graph.searchedCount; state < graph.stateCount; ++state) {
            const int paragraph = graph.paragraphOf[state];
            if (paragraph >= 0 && paragraph < kParagraphCount && !graph.endingState[state]) {
                unfinished[paragraph] = true;
            }
        }
        for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
            if (unfinished[paragraph]) {
                report.unfinished.push_back(paragraph);
            }
        }
    }

    // A state can leave its paragraph when a move leads to another paragraph, or to a state
    // of the same paragraph that can. The rest, endings apart, are soft-locks.
    static void findSoftLocks(VerifyReport& report) {
        const StateGraph& graph = report.graph;
        const std::size_t count = graph.stateCount;
        std::vector<bool> canLeave(count, false);
        for (std::size_t state = graph.searchedCount; state < count; ++state) {
            canLeave[state] = true;  // not searched: nothing is known against it
        }
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t state = count; state-- > 0;) {
                if (canLeave[state] || graph.endingState[state]) {
                    continue;
                }
                for (std::uint32_t edge = graph.edgeStart[state]; edge < graph.edgeStart[state + 1];
                     ++edge) {
                    const std::uint32_t target = graph.edges[edge].target;
                    if (graph.paragraphOf[target] != graph.paragraphOf[state] || canLeave[target] ||
                        (graph.endingState[target] && target != state)) {
                        canLeave[state] = true;
                        changed = true;
                        break;
                    }
                }
            }
        }
        std::vector<bool> reported(kParagraphCount + 1, false);
        for (std::uint32_t state = 0; state < count; ++state) {
            if (canLeave[state] || graph.endingState[state]) {
                continue;
            }
            const int paragraph = graph.paragraphOf[state];
            if (!reported[paragraph]) {
                reported[paragraph] = true;
                report.softLocks.push_back(StateFinding{paragraph, "", state, {}});
            }
        }
    }

  public:
    // The shortest script to a state: the opening, then each move on the way. A `seed` line
    // before a move makes its roll, and the values its page's build draws, come out as they
    // did in the search.
    std::vector<std::string> scriptTo(std::uint32_t state) {
        std::vector<std::uint32_t> path;
        for (std::uint32_t at = state; at != 0; at = arrivals_[at].parent) {
            path.push_back(at);
        }
        std::reverse(path.begin(), path.end());
        ReaderSession& session = scriptSession();
        std::vector<std::string> script = ReaderSession::openingScript();
        // Values drawn by the first page's build are forced before the opening's last line.
        std::size_t step = 0;
        const std::vector<ForcedNumber> firstDraws = drawsFrom(path, step);
        const std::string openingMove = script.back();
        script.pop_back();
        session.seedEveryBuild(forceNumbers(firstDraws, false, script));
        session.restore(session.start());
        session.seedEveryBuild(std::nullopt);
        script.push_back(openingMove);
        for (step += firstDraws.size(); step < path.size(); ++step) {
            const Arrival& arrival = arrivals_[path[step]];
            const Move move = session.moves()[arrival.move];
            std::vector<ForcedNumber> numbers;
            if (arrival.roll > 0) {
                numbers.push_back({move.sides, arrival.roll});
            }
            const std::vector<ForcedNumber> draws = drawsFrom(path, step + 1);
            numbers.insert(numbers.end(), draws.begin(), draws.end());
            if (const std::optional<std::uint32_t> seed =
                    forceNumbers(numbers, arrival.roll > 0, script)) {
                session.seedRandom(*seed);
            }
            session.perform(move, &script);
            step += draws.size();
        }
        return script;
    }

  private:
    // The scripts are played in the reader's usual window: replayed in one of that size, they
    // get the scroll keys its clicks need. The generator runs on as in the reader, seeded
    // where the script seeds it.
    ReaderSession& scriptSession() {
        if (!scriptSession_) {
            scriptSession_ = std::make_unique<ReaderSession>(book_, scriptFolder_.path());
        }
        return *scriptSession_;
    }

    // The forced draws that follow path[from], in order.
    std::vector<ForcedNumber> drawsFrom(const std::vector<std::uint32_t>& path,
                                        std::size_t from) const {
        std::vector<ForcedNumber> draws;
        for (std::size_t step = from; step < path.size(); ++step) {
            const Arrival& arrival = arrivals_[path[step]];
            if (arrival.move != kDrawMove) {
                break;
            }
            draws.push_back({arrival.sides, arrival.roll});
        }
        return draws;
    }

    // The script's comments and `seed` line that make the generator give `numbers` (a roll
    // first, if the move rolls, then the drawn values); no seed when there are none.
    std::optional<std::uint32_t> forceNumbers(const std::vector<ForcedNumber>& numbers,
                                              bool firstIsRoll,
                                              std::vector<std::string>& script) const {
        if (numbers.empty()) {
            return std::nullopt;
        }
        for (std::size_t index = 0; index < numbers.size(); ++index) {
            const ForcedNumber& number = numbers[index];
            script.push_back(index == 0 && firstIsRoll ? dieComment(number.sides, number.number)
                                                       : drawComment(number));
        }
        const std::uint32_t seed = seedForNumbers(numbers);
        script.push_back(scriptLine(ScriptStep::seedWith(seed)));
        return seed;
    }

    const CompiledBook& book_;
    TemporaryFolder scriptFolder_;
    std::unique_ptr<ReaderSession> scriptSession_;
    StoryEndings endings_;
    std::size_t maxStates_;
    SearchOrder order_;
    StateTable table_;
    StateStored stored_;
    std::unique_ptr<StateReduction> reduction_;
    std::vector<std::unique_ptr<Expander>> expanders_;
    std::vector<Expansion> expansions_;
    // Per state, in the order found.
    std::vector<Arrival> arrivals_;
    std::vector<int> paragraphOf_;
    std::vector<bool> endingState_;
    std::vector<double> priority_;  // the likeliest order: the chance of coming to it so far
    std::vector<bool> taken_;       // the likeliest order: chosen to be taken apart
    std::priority_queue<Queued> queue_;
    std::uint32_t nextInOrder_ = 0;  // the breadth-first order: the next state to take apart
    // The states taken apart, in that order, and where each one's edges begin.
    std::vector<std::uint32_t> expandedOrder_;
    std::vector<std::uint32_t> expansionStart_;
    std::vector<StateEdge> edges_;
    std::map<std::pair<int, std::string>, bool> messageSeen_;
    std::vector<StateFinding> messages_;
    std::vector<std::uint32_t> newIndex_;  // per state found: its index in the graph
    std::vector<std::uint32_t> oldIndex_;  // per state of the graph: its index as found
};

}  // namespace

std::uint32_t rollWeight(int sides, int number) {
    const auto count = static_cast<std::uint32_t>(sides);
    return kRollWeightTotal / count +
           (static_cast<std::uint32_t>(number - 1) < kRollWeightTotal % count ? 1 : 0);
}

std::uint32_t seedForRoll(int sides, int number) {
    (void)sides;
    // The generator's next state must hold number − 1 in bits 16 to 30; step back one state.
    const std::uint32_t next = static_cast<std::uint32_t>(number - 1) << 16;
    return (next - kIncrement) * inverseOf(kMultiplier);
}

std::uint32_t seedForNumbers(std::span<const ForcedNumber> numbers) {
    if (numbers.empty()) {
        return kSearchBuildSeed;
    }
    const ForcedNumber& first = numbers.front();
    if (numbers.size() == 1) {
        return seedForRoll(first.sides, first.number);
    }
    // The state after the first step holds the first value in bits 16 to 30; its other 17
    // bits are free. Try them until the later values come out too.
    constexpr std::uint32_t kFreeBits = std::uint32_t{1} << 17;
    for (auto value = static_cast<std::uint32_t>(first.number - 1); value < kRollWeightTotal;
         value += static_cast<std::uint32_t>(first.sides)) {
        for (std::uint32_t free = 0; free < kFreeBits; ++free) {
            const std::uint32_t next = (value << 16) | (free & 0xFFFF) | ((free >> 16) << 31);
            if (followsWith(next, numbers.subspan(1))) {
                return (next - kIncrement) * inverseOf(kMultiplier);
            }
        }
    }
    throw std::runtime_error("no generator state gives those " + std::to_string(numbers.size()) +
                             " numbers in a row");
}

int searchJobs(int asked) {
    if (asked > 0) {
        return asked;
    }
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, 2U));
}

VerifyReport verifyBook(const CompiledBook& book, std::size_t maxStates, StateReturn stateReturn,
                        const SearchProgress& progress) {
    SearchOptions options;
    options.maxStates = maxStates;
    options.stateReturn = stateReturn;
    options.progress = progress;
    return verifyBook(book, options);
}

VerifyReport verifyBook(const CompiledBook& book, const SearchOptions& options) {
    StateSearch search(book, options);
    VerifyReport report = search.run(options.progress);
    for (StateFinding& finding : report.softLocks) {
        finding.script = search.scriptTo(search.foundIndex(finding.state));
    }
    for (StateFinding& finding : report.messages) {
        finding.script = search.scriptTo(search.foundIndex(finding.state));
    }
    return report;
}

}  // namespace velmora
