#include "tools/explore/StateSearch.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>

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

class StateSearch {
  public:
    StateSearch(const CompiledBook& book, const SearchOptions& options)
        : book_(book),
          session_(book, folder_.path(), SessionWindow::WholePage),
          endings_(book),
          maxStates_(options.maxStates),
          stateReturn_(options.stateReturn),
          table_(options.maxStates),
          stored_(options.stored) {
        if (options.reduce) {
            reduction_ = std::make_unique<StateReduction>(book, options.mergeValues);
        }
        const StateReturn stateReturn = stateReturn_;
        session_.seedEveryBuild(kSearchBuildSeed);
        session_.setRewinding(stateReturn == StateReturn::Rewind);
        session_.watchDraws();
        session_.restore(session_.start());
        add(session_.start(), Arrival{});
    }

    VerifyReport run(const SearchProgress& progress) {
        VerifyReport report;
        std::uint32_t searched = 0;
        while (searched < table_.size() && expand(searched, report)) {
            ++searched;
            if (progress && searched % kProgressEvery == 0) {
                progress(searched, table_.size(), false);
            }
        }
        // The table filled up while the state `searched` was being expanded.
        const bool full = searched < table_.size();
        if (progress) {
            progress(searched, table_.size(), true);
        }
        StateGraph& graph = report.graph;
        graph.complete = !full;
        graph.maxStates = maxStates_;
        graph.stateCount = table_.size();
        graph.searchedCount = searched;
        // When the table filled up, the state being expanded has only some of its edges:
        // they are dropped, and it counts as not searched.
        judged_ = searched;
        if (full) {
            edges_.resize(edgeStart_[searched]);
        }
        edgeStart_.resize(table_.size() + 1, static_cast<std::uint32_t>(edges_.size()));
        graph.edgeCount = edges_.size();
        graph.storedBytes = table_.bytes() + arrivals_.capacity() * sizeof(Arrival) +
                            edges_.capacity() * sizeof(StateEdge);
        graph.paragraphOf = paragraphOf_;
        graph.endingState = endingState_;
        graph.edgeStart = edgeStart_;
        graph.edges = edges_;
        graph.endings = endings_.endings();
        findUnreachable(report);
        findSoftLocks(report);
        findUnfinished(report);
        return report;
    }

  private:
    // The state's index; a new state is stored unless the table is full (then -1). `restarts`:
    // see StateTable::add.
    std::int64_t add(const ReaderSnapshot& full, Arrival arrival, BuildForcing forcing = {},
                     std::optional<std::uint32_t> restarts = std::nullopt) {
        const ReaderSnapshot* stored = &full;
        if (reduction_) {
            reduced_ = full;
            reduction_->reduce(reduced_);
            stored = &reduced_;
            restarts.reset();  // the restart points kept depend on the page
        }
        const ReaderSnapshot& snapshot = *stored;
        const std::optional<StateTable::Found> found =
            table_.add(snapshot, forcing, arrival.parent, restarts);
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
        }
        return found->index;
    }

    // Takes every move of a state; false when the table filled up.
    bool expand(std::uint32_t index, VerifyReport& report) {
        const ReaderSnapshot snapshot = table_.snapshot(index);
        const BuildForcing forcing = table_.forcing(index);
        session_.seedEveryBuild(forcing.seed);
        session_.restore(snapshot);
        edgeStart_.push_back(static_cast<std::uint32_t>(edges_.size()));
        if (!endingState_[index] && drawToForce(forcing) &&
            (!reduction_ || reduction_->drawsMatter(snapshot))) {
            return branchDraw(index, snapshot, forcing);
        }
        noteMessages(index, report);
        if (endingState_[index]) {
            return true;
        }
        // Read before any move is taken: a move may leave another page's tables on screen.
        listOutcomes();
        // Rewinding, every move's state has the restart points this build left.
        movesRestarts_.reset();
        if (stateReturn_ == StateReturn::Rewind && !reduction_) {
            movesRestarts_ = table_.restartsOf(session_.built(), index);
        }
        bool fresh = true;
        for (const Outcome& outcome : outcomes_) {
            if (!takeMove(index, snapshot, outcome, fresh)) {
                return false;
            }
        }
        return true;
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
    bool branchDraw(std::uint32_t index, const ReaderSnapshot& snapshot, BuildForcing forcing) {
        std::vector<ForcedNumber>& numbers = numbers_;
        listForcedNumbers(forcing, numbers);
        const int sides = session_.buildDraws().counts[forcing.draws];
        numbers.push_back({sides, 0});
        for (int number = 1; number <= sides; ++number) {
            numbers.back().number = number;
            const BuildForcing forced{seedForNumbers(numbers),
                                      static_cast<std::uint8_t>(numbers.size())};
            const auto roll = static_cast<std::int16_t>(number);
            const Arrival arrival{index, kDrawMove, roll, static_cast<std::uint16_t>(sides)};
            const std::int64_t target = add(snapshot, arrival, forced);
            if (target < 0) {
                return false;
            }
            edges_.push_back(StateEdge{static_cast<std::uint32_t>(target), kDrawMove, roll,
                                       rollWeight(sides, number)});
        }
        return true;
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

    bool takeMove(std::uint32_t index, const ReaderSnapshot& snapshot, const Outcome& outcome,
                  bool& fresh) {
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
        const Arrival arrival{index, outcome.move, outcome.roll};
        const std::int64_t target =
            session_.moved() ? add(session_.arrived(), arrival, {}, movesRestarts_) : index;
        if (target < 0) {
            return false;
        }
        edges_.push_back(StateEdge{static_cast<std::uint32_t>(target), outcome.move, outcome.roll,
                                   outcome.weight});
        return true;
    }

    void noteMessages(std::uint32_t index, VerifyReport& report) {
        for (const std::string& message : session_.messages()) {
            const auto key = std::make_pair(paragraphOf_[index], message);
            if (messageSeen_.emplace(key, true).second) {
                report.messages.push_back(StateFinding{paragraphOf_[index], message, index, {}});
            }
        }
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

    void findUnfinished(VerifyReport& report) const {
        std::vector<bool> unfinished(kParagraphCount + 1, false);
        for (std::size_t state = judged_; state < paragraphOf_.size(); ++state) {
            const int paragraph = paragraphOf_[state];
            if (paragraph >= 0 && paragraph < kParagraphCount && !endingState_[state]) {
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
    void findSoftLocks(VerifyReport& report) {
        const std::size_t count = table_.size();
        std::vector<bool> canLeave(count, false);
        for (std::size_t state = judged_; state < count; ++state) {
            canLeave[state] = true;  // not searched: nothing is known against it
        }
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t state = count; state-- > 0;) {
                if (canLeave[state] || endingState_[state]) {
                    continue;
                }
                for (std::uint32_t edge = edgeStart_[state]; edge < edgeStart_[state + 1]; ++edge) {
                    const std::uint32_t target = edges_[edge].target;
                    if (paragraphOf_[target] != paragraphOf_[state] || canLeave[target] ||
                        (endingState_[target] && target != state)) {
                        canLeave[state] = true;
                        changed = true;
                        break;
                    }
                }
            }
        }
        std::vector<bool> reported(kParagraphCount + 1, false);
        for (std::uint32_t state = 0; state < count; ++state) {
            if (canLeave[state] || endingState_[state]) {
                continue;
            }
            const int paragraph = paragraphOf_[state];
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
    TemporaryFolder folder_;
    ReaderSession session_;
    TemporaryFolder scriptFolder_;
    std::unique_ptr<ReaderSession> scriptSession_;
    StoryEndings endings_;
    std::size_t maxStates_;
    StateReturn stateReturn_;
    StateTable table_;
    std::vector<Arrival> arrivals_;
    std::vector<int> paragraphOf_;
    std::vector<bool> endingState_;
    std::vector<std::uint32_t> edgeStart_;
    std::vector<StateEdge> edges_;
    std::map<std::pair<int, std::string>, bool> messageSeen_;
    std::size_t judged_ = 0;  // states before this one were searched completely
    std::vector<Move> moves_;
    std::vector<Outcome> outcomes_;
    std::vector<ForcedNumber> numbers_;
    std::optional<std::uint32_t> movesRestarts_;
    StateStored stored_;
    std::unique_ptr<StateReduction> reduction_;
    ReaderSnapshot reduced_;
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
        finding.script = search.scriptTo(finding.state);
    }
    for (StateFinding& finding : report.messages) {
        finding.script = search.scriptTo(finding.state);
    }
    return report;
}

}  // namespace velmora
