// `velmora verify` and `velmora odds`: a search of every reader state reachable from a fresh
// start (breadth first, or the likeliest states first: SearchOrder)
// (tools/explore/ReaderSnapshot.h: page, main page, section, every variable byte, restart points
// and snapshots). Every move of every state is taken, and a chance or percentage button once for
// each band of its die: the reader's generator is seeded so that the roll shows a number of that
// band. States are stored once, by hash, in a StateTable (tools/explore/StateTable.h).
//
// A state costs one page build: the session (tools/explore/ReaderSession.h) skips the build a
// move leads to once its state is caught, and goes back to the state for its next move by
// putting back what the state's own build left.
//
// Random values a page build draws (`<R %v z>`) are branched too: a state whose build draws is
// a chance node, with an edge (move kDrawMove) to the same state with each value forced.
//
// States are taken apart a batch at a time, each batch split among the jobs' sessions; what
// their moves lead to is stored afterwards in the batch's order, so the graph does not depend
// on the number of jobs. The graph numbers the searched states first, in the order searched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tools/compiler/BookCompiler.h"
#include "tools/explore/ReaderSnapshot.h"

namespace velmora {

// The move of an edge that forces a random value of the page's build: at a state whose page
// draws one, the only way on.
inline constexpr std::uint16_t kDrawMove = 0xFFFF;

// One outcome of one move of a state.
struct StateEdge {
    std::uint32_t target = 0;  // state index
    std::uint16_t move = 0;    // index in the state's moves
    std::int16_t roll = -1;    // the die's number shown (1 to sides), -1 for no roll
    std::uint32_t weight = 0;  // out of kRollWeightTotal
    bool operator==(const StateEdge&) const = default;
};

// The generator's numbers are 15-bit: 32,768 equally likely values.
inline constexpr std::uint32_t kRollWeightTotal = 32768;

// How many of the generator's 32,768 values give this number on a die of `sides` sides
// (value % sides + 1): 32768 is no multiple of 20 or 100, so the low numbers come up a little
// more often.
std::uint32_t rollWeight(int sides, int number);
// The generator state (for `seed`) whose next number shows `number` on a die of `sides`.
std::uint32_t seedForRoll(int sides, int number);

// A number the generator is to give: `number` (1 to sides) on a die of `sides` sides, that is
// a value whose remainder by `sides` is number − 1. A random value drawn from a list of n
// values is a die of n sides.
struct ForcedNumber {
    int sides = 0;
    int number = 0;
};
// A generator state (for `seed`) whose next numbers come out as `numbers`, in order (one roll,
// then a page's random values, say). Throws when the search for one gives up.
std::uint32_t seedForNumbers(std::span<const ForcedNumber> numbers);

struct StateFinding {
    int paragraph = 0;
    std::string text;                 // the message; empty for other findings
    std::uint32_t state = 0;          // the first state found (the nearest to the start)
    std::vector<std::string> script;  // the shortest `velmora play` script reaching it
};

struct StateGraph {
    bool complete = false;      // every reachable state was visited
    std::size_t maxStates = 0;  // the bound
    std::size_t stateCount = 0;
    // States before this one had every move taken; the rest (the frontier) were found but
    // not searched, and have no edges.
    std::size_t searchedCount = 0;
    std::size_t edgeCount = 0;
    std::size_t storedBytes = 0;           // what the state table and pools take, roughly
    std::vector<int> paragraphOf;          // per state
    std::vector<bool> endingState;         // per state
    std::vector<std::uint32_t> edgeStart;  // per state, and one past the last
    std::vector<StateEdge> edges;
    std::vector<int> endings;  // ending paragraphs of the book
};

struct VerifyReport {
    StateGraph graph;
    std::vector<int> unreachable;         // story paragraphs with text in no state
    std::vector<StateFinding> softLocks;  // one per paragraph: states that lead nowhere else
    std::vector<StateFinding> messages;   // one per paragraph and message
    // When the search stopped at its bound: the paragraphs of the states found but not
    // searched, whose moves (and so whose freedom from soft-locks and messages) are not known.
    std::vector<int> unfinished;
};

// How the search goes back to a state for each of its moves after the first: by putting back
// what the state's page build left, without building again (the fast way, the default), or by
// building the state's page again before every move (slower; the tests check the two agree).
enum class StateReturn { Rewind, Rebuild };

// Told now and then how many states were searched (all their moves taken) and found, and
// once more when the search is over.
using SearchProgress = std::function<void(std::size_t searched, std::size_t found, bool finished)>;

// Told of each state as it is stored: its index in the order found (breadth-first, its index
// in the graph too), what it holds (with the reduction on, reduced), and how its build draws.
struct BuildForcing;
using StateStored = std::function<void(std::uint32_t index, const ReaderSnapshot& snapshot,
                                       const BuildForcing& forcing)>;

// Which states the search takes apart first. Breadth-first, every finding's script is as
// short as can be. The likeliest first, a search cut at its bound leaves the least chance
// unexplored: the states a random reader reaches with the most chance so far come first
// (of two alike, the one found first). Searched to the end, both find the same states.
enum class SearchOrder { BreadthFirst, Likeliest };

struct SearchOptions {
    std::size_t maxStates = 1000000;
    StateReturn stateReturn = StateReturn::Rewind;
    // Whether states are reduced to what can still be read (tools/explore/StateReduction.h):
    // the same answers from fewer states. Off, every byte of a state counts.
    bool reduce = true;
    // With the reduction: whether values of a variable that no test to come can tell apart
    // are stored as one (tools/explore/ValueClasses.h).
    bool mergeValues = true;
    SearchOrder order = SearchOrder::BreadthFirst;
    // Reader sessions that take states apart side by side; the report is the same for any.
    int jobs = 1;
    SearchProgress progress;
    StateStored stored;
};

// The jobs a search runs when `asked` is 0: one per core, at most two (the search's table is
// shared, so more jobs mostly wait for it).
int searchJobs(int asked);

// Searches the states of `book`, at most `maxStates` of them.
VerifyReport verifyBook(const CompiledBook& book, const SearchOptions& options);
VerifyReport verifyBook(const CompiledBook& book, std::size_t maxStates,
                        StateReturn stateReturn = StateReturn::Rewind,
                        const SearchProgress& progress = {});

}  // namespace velmora
