// `velmora explore`, `verify` and `odds` on fixture books with known answers (tests/explore/
// books): an unreachable paragraph, a soft-lock behind a flag, a loop without an ending, pages
// with no way on that are shown only on the side, a message behind a failed roll
// or behind random values a page draws, and books of rolls whose odds are worked out by hand. Every
// finding's script is played by `velmora play` and must reach the finding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "markup/Random.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolCall.h"
#include "tools/checker/PageChecker.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/explore/EndingOdds.h"
#include "tools/explore/Explorer.h"
#include "tools/explore/ReaderSession.h"
#include "tools/explore/ScriptFiles.h"
#include "tools/explore/StateReduction.h"
#include "tools/explore/StateSearch.h"
#include "tools/explore/StateTable.h"
#include "tools/explore/StoryEndings.h"
#include "tools/harness/TemporaryFolder.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::arguments;
using test::callTool;
using test::readFile;
using test::TempFolder;
using test::ToolRun;

std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/explore/books" / name;
}

std::unique_ptr<CompiledBook> compiled(const std::string& name) {
    CompileResult result = compileBookFolder(fixture(name));
    EXPECT_TRUE(result.ok()) << name;
    return std::move(result.book);
}

// Plays a script with `velmora play`, its progress file in the folder, and returns its last
// dump.
json playedTo(const TempFolder& folder, const std::string& book,
              const std::filesystem::path& script) {
    const ToolRun run = callTool({"play", fixture(book).string(), "--script", script.string(),
                                  "--dir", folder.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        last = line;
    }
    return last.empty() ? json() : json::parse(last);
}

// --- the moves layer -------------------------------------------------------------------------

std::vector<std::string> moveLines(const ReaderSession& session) {
    std::vector<std::string> lines;
    for (const Move& move : session.moves()) {
        lines.push_back(scriptLine(move));
    }
    return lines;
}

TEST(ReaderSession, OffersEveryMoveOfThePageAndEachLeadsWhereTheEngineSays) {
    const auto book = compiled("moves");
    TemporaryFolder folder;
    ReaderSession session(*book, folder.path());
    EXPECT_EQ(session.paragraph(), 1);
    const std::vector<std::string> expected = {"answer 4000 river", "answer 4000 a stream",
                                               "answer 4000 ?",     "click 5000",
                                               "click 5001",        "command 511"};
    ASSERT_EQ(moveLines(session), expected);

    struct Outcome {
        std::size_t move;
        int paragraph;
        bool inMainSection;
        std::vector<std::string> movesThere;
    };
    const Outcome outcomes[] = {
        {0, 10, true, {}},
        {1, 11, true, {}},
        {2, 12, true, {}},
        {3, 10, true, {}},
        {4, 13, false, {"command 510"}},
        {5, 11, true, {}},
    };
    for (const Outcome& outcome : outcomes) {
        session.restore(session.start());
        session.perform(session.moves()[outcome.move]);
        EXPECT_TRUE(session.moved());
        EXPECT_EQ(session.paragraph(), outcome.paragraph) << outcome.move;
        EXPECT_EQ(session.arrived().paragraph(), outcome.paragraph);
        EXPECT_EQ(session.inMainSection(), outcome.inMainSection);
        EXPECT_EQ(moveLines(session), outcome.movesThere) << outcome.move;
    }
    // Rtrn from the side page goes back to the story's page.
    session.restore(session.start());
    session.perform(session.moves()[4]);
    session.perform(session.moves()[0]);
    EXPECT_EQ(session.paragraph(), 1);
    EXPECT_TRUE(session.inMainSection());
}

TEST(ReaderSession, RestoringAStateBuildsItsPageAgainWithItsVariables) {
    const auto book = compiled("softlock");
    TemporaryFolder folder;
    ReaderSession session(*book, folder.path());
    session.perform(session.moves()[0]);  // takes the key
    const ReaderSnapshot withKey = session.arrived();
    EXPECT_EQ(moveLines(session), std::vector<std::string>{"click 5000"});
    session.restore(session.start());
    session.perform(session.moves()[1]);  // leaves it
    EXPECT_TRUE(session.moves().empty());
    session.restore(withKey);
    EXPECT_EQ(session.paragraph(), 10);
    EXPECT_EQ(moveLines(session), std::vector<std::string>{"click 5000"});
}

// --- the roll door: a seed that makes the die show a chosen number --------------------------

class CountingSeed final : public SeedSource {
  public:
    std::uint32_t tickCount() override { return 0; }
};

TEST(RollDoor, EverySeedForRollMakesTheDieShowThatNumber) {
    CountingSeed source;
    RandomGenerator generator(source);
    for (int sides : {20, 100}) {
        for (int number = 1; number <= sides; ++number) {
            generator.seed(seedForRoll(sides, number));
            EXPECT_EQ(generator.nextRandom() % sides + 1, number) << sides << " " << number;
        }
    }
}

// A roll followed by a page's random values, as one `seed` line must force them.
TEST(RollDoor, SeedForNumbersForcesEachNumberInTurn) {
    CountingSeed source;
    RandomGenerator generator(source);
    const std::vector<std::vector<ForcedNumber>> cases = {
        {{20, 16}},
        {{20, 1}, {3, 1}, {2, 2}},
        {{100, 100}, {256, 200}},
        {{3, 3}, {7, 5}, {5, 1}},
        {{1, 1}, {2, 1}, {2, 2}, {2, 1}},
    };
    for (const std::vector<ForcedNumber>& numbers : cases) {
        generator.seed(seedForNumbers(numbers));
        for (const ForcedNumber& wanted : numbers) {
            EXPECT_EQ(generator.nextRandom() % wanted.sides + 1, wanted.number)
                << wanted.sides << " " << wanted.number;
        }
    }
}

TEST(RollDoor, WeightsCountTheGeneratorsValuesExactly) {
    for (int sides : {20, 100}) {
        std::vector<std::uint32_t> counted(sides + 1, 0);
        for (int value = 0; value < 32768; ++value) {
            ++counted[value % sides + 1];
        }
        for (int number = 1; number <= sides; ++number) {
            EXPECT_EQ(rollWeight(sides, number), counted[number]) << sides << " " << number;
        }
    }
    EXPECT_EQ(rollWeight(20, 8), 1639u);
    EXPECT_EQ(rollWeight(20, 9), 1638u);
    EXPECT_EQ(rollWeight(100, 68), 328u);
    EXPECT_EQ(rollWeight(100, 69), 327u);
}

// --- verify: each fixture's finding, and its script played ---------------------------------

struct FindingCase {
    const char* book;
    const char* kind;  // "unreachable", "soft-lock", "message"
    int paragraph;
    const char* message;
};

const FindingCase kFindingCases[] = {
    {"unreachable", "unreachable", 30, ""},
    {"softlock", "soft-lock", 10, ""},
    {"rollmessage", "message", 12, "Can't remove an operand from an empty stack!"},
    // Behind a roll and two random values drawn as the page is built.
    {"draws", "message", 24, "Can't remove an operand from an empty stack!"},
};

class VerifyFinds : public ::testing::TestWithParam<FindingCase> {};

TEST_P(VerifyFinds, TheFindingAndAScriptThatReachesIt) {
    const FindingCase& expected = GetParam();
    const auto book = compiled(expected.book);
    const VerifyReport report = verifyBook(*book, 10000);
    EXPECT_TRUE(report.graph.complete);
    const std::string kind = expected.kind;
    if (kind == "unreachable") {
        EXPECT_EQ(report.unreachable, std::vector<int>{expected.paragraph});
        EXPECT_TRUE(report.softLocks.empty());
        EXPECT_TRUE(report.messages.empty());
        return;
    }
    EXPECT_TRUE(report.unreachable.empty());
    const std::vector<StateFinding>& findings =
        kind == "soft-lock" ? report.softLocks : report.messages;
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].paragraph, expected.paragraph);
    EXPECT_EQ(findings[0].text, expected.message);
    EXPECT_EQ(kind == "soft-lock" ? report.messages.size() : report.softLocks.size(), 0u);

    TempFolder folder;
    ScriptFiles files(folder.path() / "scripts", fixture(expected.book));
    const auto script = files.write(kind, "the finding", findings[0].script);
    const json page = playedTo(folder, expected.book, script);
    EXPECT_EQ(page["currentPage"], expected.paragraph + 1);
    if (kind == "soft-lock") {
        EXPECT_TRUE(page["buttons"].empty()) << page.dump();
        EXPECT_FALSE(page["nextEnabled"].get<bool>());
        EXPECT_FALSE(page["prevEnabled"].get<bool>());
        EXPECT_FALSE(page["returnEnabled"].get<bool>());
    } else {
        EXPECT_NE(page["messages"].dump().find(expected.message), std::string::npos) << page.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, VerifyFinds, ::testing::ValuesIn(kFindingCases));

TEST(Verify, TheMessageScriptForcesTheFailingRoll) {
    const auto book = compiled("rollmessage");
    const VerifyReport report = verifyBook(*book, 10000);
    ASSERT_EQ(report.messages.size(), 1u);
    const std::vector<std::string>& script = report.messages[0].script;
    // Rolls 1 to 15 lead across; the failing band starts at 16.
    EXPECT_NE(std::find(script.begin(), script.end(), "# the twenty-sided die shows 16"),
              script.end());
    EXPECT_NE(
        std::find(script.begin(), script.end(), "seed " + std::to_string(seedForRoll(20, 16))),
        script.end());
}

TEST(Verify, StopsAtTheBoundAndSaysSo) {
    const auto book = compiled("twoflips");
    const VerifyReport whole = verifyBook(*book, 10000);
    EXPECT_TRUE(whole.graph.complete);
    const VerifyReport cut = verifyBook(*book, 2);
    EXPECT_FALSE(cut.graph.complete);
    EXPECT_EQ(cut.graph.stateCount, 2u);
    EXPECT_TRUE(cut.softLocks.empty());  // unsearched states are not judged
    // The first state was being taken apart when the table filled: it is not searched either.
    EXPECT_EQ(cut.graph.searchedCount, 0u);
    EXPECT_EQ(cut.unfinished,
              (std::vector<int>{cut.graph.paragraphOf[0], cut.graph.paragraphOf[1]}));
    EXPECT_TRUE(whole.unfinished.empty());
}

TEST(Verify, TellsItsProgressAndWhenItIsOver) {
    const auto book = compiled("twoflips");
    struct Call {
        std::size_t searched;
        std::size_t found;
        bool finished;
    };
    for (const std::size_t bound : {std::size_t{10000}, std::size_t{2}}) {
        std::vector<Call> calls;
        const VerifyReport report =
            verifyBook(*book, bound, StateReturn::Rewind,
                       [&calls](std::size_t searched, std::size_t found, bool finished) {
                           calls.push_back({searched, found, finished});
                       });
        ASSERT_FALSE(calls.empty());
        EXPECT_TRUE(calls.back().finished);
        EXPECT_EQ(calls.back().found, report.graph.stateCount);
        EXPECT_EQ(calls.back().searched == calls.back().found, report.graph.complete) << bound;
    }
}

TEST(Verify, EachRollIsCutAtItsOwnPagesChance) {
    const auto book = compiled("bands");
    const VerifyReport report = verifyBook(*book, 10000);
    ASSERT_TRUE(report.graph.complete);
    // State 0 is the yard: Look around (move 0), then Jump the ditch (move 1), whose die is
    // cut at 5 although the ditch's own roll, in the same place, is cut at 15.
    std::vector<std::pair<int, std::uint32_t>> jumps;
    for (std::uint32_t edge = report.graph.edgeStart[0]; edge < report.graph.edgeStart[1]; ++edge) {
        if (report.graph.edges[edge].move == 1) {
            jumps.emplace_back(report.graph.edges[edge].roll, report.graph.edges[edge].weight);
        }
    }
    const std::vector<std::pair<int, std::uint32_t>> expected = {{1, 8195}, {6, 32768 - 8195}};
    EXPECT_EQ(jumps, expected);
}

// Going back to a state by putting back what its page build left must find exactly the graph
// that building the page again before every move finds.
TEST(Verify, RewindingFindsTheSameGraphAsRebuilding) {
    const std::filesystem::path books[] = {fixture("unreachable"),
                                           fixture("softlock"),
                                           fixture("rollmessage"),
                                           fixture("twoflips"),
                                           fixture("lock"),
                                           fixture("bands"),
                                           std::filesystem::path(VELMORA_SOURCE_DIR) / "book"};
    for (const std::filesystem::path& folder : books) {
        const CompileResult result = compileBookFolder(folder);
        ASSERT_TRUE(result.ok()) << folder;
        const VerifyReport rewound = verifyBook(*result.book, 4000, StateReturn::Rewind);
        const VerifyReport rebuilt = verifyBook(*result.book, 4000, StateReturn::Rebuild);
        EXPECT_EQ(rewound.graph.stateCount, rebuilt.graph.stateCount) << folder;
        EXPECT_EQ(rewound.graph.paragraphOf, rebuilt.graph.paragraphOf) << folder;
        EXPECT_EQ(rewound.graph.edgeStart, rebuilt.graph.edgeStart) << folder;
        EXPECT_TRUE(rewound.graph.edges == rebuilt.graph.edges) << folder;
        EXPECT_EQ(rewound.softLocks.size(), rebuilt.softLocks.size()) << folder;
        EXPECT_EQ(rewound.messages.size(), rebuilt.messages.size()) << folder;
    }
}

// --- the reduced search: the same answers from fewer states ---------------------------------

SearchOptions searchOptions(std::size_t maxStates, bool reduce, bool mergeValues = true) {
    SearchOptions options;
    options.maxStates = maxStates;
    options.reduce = reduce;
    options.mergeValues = mergeValues;
    return options;
}

std::vector<std::pair<int, std::string>> messagesOf(const VerifyReport& report) {
    std::vector<std::pair<int, std::string>> messages;
    for (const StateFinding& finding : report.messages) {
        messages.emplace_back(finding.paragraph, finding.text);
    }
    std::sort(messages.begin(), messages.end());
    return messages;
}

std::vector<int> softLockParagraphs(const VerifyReport& report) {
    std::vector<int> paragraphs;
    for (const StateFinding& finding : report.softLocks) {
        paragraphs.push_back(finding.paragraph);
    }
    std::sort(paragraphs.begin(), paragraphs.end());
    return paragraphs;
}

// Every fixture book, searched to the end with every byte of a state counted and with only
// what can still be read (with values no test can tell apart stored apart, and as one): the
// same paragraphs in no state, soft-locks, messages and odds. The docs' example book too,
// where merged values take its 41 states to 5.
TEST(ReducedSearch, FindsWhatTheFullSearchFindsOnEveryFixture) {
    for (const char* name :
         {"unreachable", "softlock", "rollmessage", "draws", "twoflips", "lock", "bands", "hub",
          "loop", "moves", "sidepages", "counters", "thresholds", "../../../docs/examples/ferry"}) {
        for (const bool merge : {false, true}) {
            SCOPED_TRACE(std::string(name) + (merge ? ", values merged" : ""));
            const auto book = compiled(name);
            const VerifyReport full = verifyBook(*book, searchOptions(100000, false));
            const VerifyReport reduced = verifyBook(*book, searchOptions(100000, true, merge));
            ASSERT_TRUE(full.graph.complete);
            ASSERT_TRUE(reduced.graph.complete);
            EXPECT_LE(reduced.graph.stateCount, full.graph.stateCount);
            EXPECT_EQ(reduced.unreachable, full.unreachable);
            EXPECT_EQ(softLockParagraphs(reduced), softLockParagraphs(full));
            EXPECT_EQ(messagesOf(reduced), messagesOf(full));
            const std::vector<EndingOdds> fullOdds = endingOdds(full.graph);
            const std::vector<EndingOdds> reducedOdds = endingOdds(reduced.graph);
            ASSERT_EQ(reducedOdds.size(), fullOdds.size());
            for (std::size_t ending = 0; ending < fullOdds.size(); ++ending) {
                EXPECT_EQ(reducedOdds[ending].paragraph, fullOdds[ending].paragraph);
                EXPECT_NEAR(reducedOdds[ending].randomReader, fullOdds[ending].randomReader, 1e-9);
                EXPECT_NEAR(reducedOdds[ending].bestReader, fullOdds[ending].bestReader, 1e-9);
            }
        }
    }
}

// The hours count up and are tested `x 3`: from four up they are one class. The oil burns
// down and is tested `y 2`: dry and low are one. The pennies go both ways: every count is
// its own. On the yard, where all three are live.
TEST(ValueMerging, EachClassIsStoredAsItsSmallestValue) {
    const auto book = compiled("thresholds");
    const StateReduction reduction(*book);
    const int yard = 11;
    struct Case {
        int variable;
        int value;
        int stored;
    };
    const Case cases[] = {{1, 0, 0}, {1, 3, 3}, {1, 4, 4}, {1, 7, 4}, {1, 11, 4},
                          {2, 0, 0}, {2, 1, 0}, {2, 2, 2}, {2, 4, 4}, {3, 0, 0},
                          {3, 1, 1}, {3, 2, 2}, {3, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("variable " + std::to_string(c.variable) + " = " + std::to_string(c.value));
        ReaderSnapshot snapshot;
        snapshot.currentPage = yard + 1;
        snapshot.mainPage = yard + 1;
        const auto at = static_cast<std::size_t>(2 * c.variable);
        snapshot.variables[at] = static_cast<std::uint8_t>(c.variable == 1 ? c.value : 0);
        snapshot.variables[at + 1] = static_cast<std::uint8_t>(c.variable == 1 ? 0 : c.value);
        reduction.reduce(snapshot);
        const int stored = c.variable == 1 ? snapshot.variables[at] : snapshot.variables[at + 1];
        EXPECT_EQ(stored, c.stored);
    }
}

// What the engine tells of the yard's builds: each test with its number, each setter with what
// it adds, on the page and as a button; the night page compares the pennies with 2.
TEST(ValueMerging, TheEngineTellsEachTestAndSetter) {
    using Kind = checker::PageFacts::ValueUse::Kind;
    const auto book = compiled("thresholds");
    const std::vector<checker::PageFacts> facts = checker::allPageFacts(*book);
    struct Case {
        int paragraph;
        Kind kind;
        int variable;
        char op;
        int amount;
    };
    const Case cases[] = {
        {11, Kind::Add, 1, 0, 1},    {11, Kind::Add, 2, 0, -1},   {11, Kind::Test, 3, 'x', 0},
        {11, Kind::Add, 3, 0, -1},   {11, Kind::Test, 1, 'x', 3}, {12, Kind::Add, 3, 0, 2},
        {13, Kind::Test, 2, 'y', 2}, {21, Kind::Test, 3, '=', 2}, {1, Kind::Set, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("paragraph " + std::to_string(c.paragraph) + ", variable " +
                     std::to_string(c.variable));
        bool found = false;
        for (const checker::PageFacts::ValueUse& use : facts[c.paragraph].valueUses) {
            found = found || (use.kind == c.kind && use.variable == c.variable && use.op == c.op &&
                              (c.kind == Kind::Set || use.amount == c.amount));
        }
        EXPECT_TRUE(found);
    }
}

// Merging the values is what makes the hours and the oil cheap: the same answers (above),
// from fewer states than the reduction without it.
TEST(ValueMerging, TakesStatesAwayFromTheCounters) {
    const auto book = compiled("thresholds");
    const VerifyReport apart = verifyBook(*book, searchOptions(100000, true, false));
    const VerifyReport merged = verifyBook(*book, searchOptions(100000, true, true));
    ASSERT_TRUE(apart.graph.complete);
    ASSERT_TRUE(merged.graph.complete);
    EXPECT_LT(merged.graph.stateCount * 2, apart.graph.stateCount)
        << merged.graph.stateCount << " of " << apart.graph.stateCount;
}

// Spent pennies, a drawn noise that nothing reads, a restart point that no button can use any
// more and a finished count of steps are each one state less.
TEST(ReducedSearch, ForgetsWhatNoPageToComeReads) {
    const auto book = compiled("counters");
    const VerifyReport full = verifyBook(*book, searchOptions(100000, false));
    const VerifyReport reduced = verifyBook(*book, searchOptions(100000, true));
    EXPECT_LT(reduced.graph.stateCount * 2, full.graph.stateCount)
        << reduced.graph.stateCount << " of " << full.graph.stateCount;
    std::size_t drawEdges = 0;
    for (const StateEdge& edge : reduced.graph.edges) {
        drawEdges += edge.move == kDrawMove ? 1 : 0;
    }
    EXPECT_EQ(drawEdges, 0u) << "the noise is drawn, and never read";
}

// The reduced state of every state of the full search behaves as that state: each full state
// whose reduction the reduced search also took apart lies on the same paragraph, ends or not
// alike, and has the same moves, rolls and weights, each leading to the reduction of where the
// full state's move leads. Returns how many states were compared.
std::size_t compareReducedMoves(const CompiledBook& book, std::size_t maxStates) {
    const StateReduction reduction(book);
    const auto keyOf = [](const ReaderSnapshot& snapshot, const BuildForcing& forcing) {
        std::string key(reinterpret_cast<const char*>(&snapshot.variables),
                        sizeof snapshot.variables);
        key.append(reinterpret_cast<const char*>(&snapshot.restartPoints),
                   sizeof snapshot.restartPoints);
        key.append(reinterpret_cast<const char*>(&snapshot.snapshots), sizeof snapshot.snapshots);
        key += std::to_string(snapshot.currentPage) + "/" + std::to_string(snapshot.mainPage) +
               (snapshot.inMainSection ? "m" : "s") + std::to_string(forcing.seed) + "/" +
               std::to_string(forcing.draws);
        return key;
    };
    std::vector<std::string> fullKeys;
    SearchOptions full = searchOptions(maxStates, false);
    full.stored = [&](std::uint32_t, const ReaderSnapshot& snapshot, const BuildForcing& forcing) {
        ReaderSnapshot reduced = snapshot;
        reduction.reduce(reduced);
        fullKeys.push_back(keyOf(reduced, forcing));
    };
    std::map<std::string, std::uint32_t> reducedIndex;
    SearchOptions reduced = searchOptions(maxStates, true);
    reduced.stored = [&](std::uint32_t index, const ReaderSnapshot& snapshot,
                         const BuildForcing& forcing) {
        reducedIndex.emplace(keyOf(snapshot, forcing), index);
    };
    const VerifyReport fullReport = verifyBook(book, full);
    const VerifyReport reducedReport = verifyBook(book, reduced);
    const StateGraph& a = fullReport.graph;
    const StateGraph& b = reducedReport.graph;
    std::size_t compared = 0;
    for (std::uint32_t state = 0; state < a.searchedCount; ++state) {
        const auto found = reducedIndex.find(fullKeys[state]);
        if (found == reducedIndex.end() || found->second >= b.searchedCount) {
            continue;
        }
        const std::uint32_t mate = found->second;
        ++compared;
        EXPECT_EQ(a.paragraphOf[state], b.paragraphOf[mate]);
        EXPECT_EQ(a.endingState[state], b.endingState[mate]);
        const std::uint32_t edges = a.edgeStart[state + 1] - a.edgeStart[state];
        if (edges != b.edgeStart[mate + 1] - b.edgeStart[mate]) {
            ADD_FAILURE() << "state " << state << " has " << edges << " edges, its mate "
                          << b.edgeStart[mate + 1] - b.edgeStart[mate];
            return compared;
        }
        for (std::uint32_t edge = 0; edge < edges; ++edge) {
            const StateEdge& x = a.edges[a.edgeStart[state] + edge];
            const StateEdge& y = b.edges[b.edgeStart[mate] + edge];
            EXPECT_EQ(x.move, y.move);
            EXPECT_EQ(x.roll, y.roll);
            EXPECT_EQ(x.weight, y.weight);
            const auto target = reducedIndex.find(fullKeys[x.target]);
            EXPECT_TRUE(target != reducedIndex.end() && target->second == y.target)
                << "state " << state << " move " << x.move;
        }
    }
    EXPECT_EQ(reducedReport.messages.size(), fullReport.messages.size());
    EXPECT_EQ(reducedReport.softLocks.size(), fullReport.softLocks.size());
    return compared;
}

// On the sample book's first 20,000 states, and on the whole of the fixture whose counters
// merge: many full states have a reduced mate that was taken apart, and each moves alike.
TEST(ReducedSearch, EachReducedStateMovesAsTheStatesItStandsFor) {
    const CompileResult result =
        compileBookFolder(std::filesystem::path(VELMORA_SOURCE_DIR) / "book");
    ASSERT_TRUE(result.ok());
    const auto thresholds = compiled("thresholds");
    struct Case {
        const char* name;
        const CompiledBook* book;
        std::size_t maxStates;
    };
    const Case cases[] = {{"sample book", result.book.get(), 20000},
                          {"thresholds", thresholds.get(), 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t compared = compareReducedMoves(*c.book, c.maxStates);
        const VerifyReport full = verifyBook(*c.book, searchOptions(c.maxStates, false));
        EXPECT_GT(compared, full.graph.searchedCount / 4)
            << compared << " of " << full.graph.searchedCount;
    }
}

// --- the order of the search and its jobs ----------------------------------------------------

SearchOptions orderedSearch(std::size_t maxStates, SearchOrder order, int jobs) {
    SearchOptions options = searchOptions(maxStates, true);
    options.order = order;
    options.jobs = jobs;
    return options;
}

// Searched to the end, the likeliest states first (with one job or two) find what the
// breadth-first search finds: the same states, verdicts and odds.
TEST(SearchOrder, TheLikeliestFirstFindsWhatBreadthFirstFindsOnEveryFixture) {
    for (const char* name :
         {"unreachable", "softlock", "rollmessage", "draws", "twoflips", "lock", "bands", "hub",
          "loop", "moves", "sidepages", "counters", "thresholds"}) {
        for (const int jobs : {1, 2}) {
            SCOPED_TRACE(std::string(name) + ", jobs " + std::to_string(jobs));
            const auto book = compiled(name);
            const VerifyReport wide =
                verifyBook(*book, orderedSearch(100000, SearchOrder::BreadthFirst, 1));
            const VerifyReport likely =
                verifyBook(*book, orderedSearch(100000, SearchOrder::Likeliest, jobs));
            ASSERT_TRUE(likely.graph.complete);
            EXPECT_EQ(likely.graph.stateCount, wide.graph.stateCount);
            EXPECT_EQ(likely.graph.edgeCount, wide.graph.edgeCount);
            EXPECT_EQ(likely.unreachable, wide.unreachable);
            EXPECT_EQ(softLockParagraphs(likely), softLockParagraphs(wide));
            EXPECT_EQ(messagesOf(likely), messagesOf(wide));
            const std::vector<EndingOdds> a = endingOdds(wide.graph);
            const std::vector<EndingOdds> b = endingOdds(likely.graph);
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t ending = 0; ending < a.size(); ++ending) {
                EXPECT_NEAR(a[ending].randomReader, b[ending].randomReader, 1e-9);
                EXPECT_NEAR(a[ending].bestReader, b[ending].bestReader, 1e-9);
            }
        }
    }
}

// Cut at the same bound, the likeliest states first leave less of a random reader's chance
// unexplored than the breadth-first search, and both intervals hold the other's.
TEST(SearchOrder, TheLikeliestFirstLeavesLessUnexplored) {
    const CompileResult result =
        compileBookFolder(std::filesystem::path(VELMORA_SOURCE_DIR) / "book");
    ASSERT_TRUE(result.ok());
    const OddsReport wide = oddsReport(
        verifyBook(*result.book, orderedSearch(30000, SearchOrder::BreadthFirst, 1)).graph);
    const OddsReport likely =
        oddsReport(verifyBook(*result.book, orderedSearch(30000, SearchOrder::Likeliest, 1)).graph);
    EXPECT_LT(likely.unexplored, wide.unexplored);
    ASSERT_EQ(likely.endings.size(), wide.endings.size());
    for (std::size_t ending = 0; ending < wide.endings.size(); ++ending) {
        SCOPED_TRACE(wide.endings[ending].paragraph);
        EXPECT_LE(likely.endings[ending].randomReader, wide.endings[ending].randomUpper + 1e-12);
        EXPECT_LE(wide.endings[ending].randomReader, likely.endings[ending].randomUpper + 1e-12);
        EXPECT_LE(likely.endings[ending].bestReader, wide.endings[ending].bestUpper + 1e-12);
        EXPECT_LE(wide.endings[ending].bestReader, likely.endings[ending].bestUpper + 1e-12);
    }
}

// One job or two: the same graph, state for state and edge for edge, cut at a bound too, in
// either order.
TEST(SearchJobs, TwoJobsFindTheSameGraphAsOne) {
    const CompileResult result =
        compileBookFolder(std::filesystem::path(VELMORA_SOURCE_DIR) / "book");
    ASSERT_TRUE(result.ok());
    for (const SearchOrder order : {SearchOrder::BreadthFirst, SearchOrder::Likeliest}) {
        SCOPED_TRACE(order == SearchOrder::Likeliest ? "likeliest first" : "breadth-first");
        const VerifyReport one = verifyBook(*result.book, orderedSearch(25000, order, 1));
        const VerifyReport two = verifyBook(*result.book, orderedSearch(25000, order, 2));
        ASSERT_FALSE(one.graph.complete);
        EXPECT_EQ(two.graph.searchedCount, one.graph.searchedCount);
        EXPECT_EQ(two.graph.paragraphOf, one.graph.paragraphOf);
        EXPECT_EQ(two.graph.edgeStart, one.graph.edgeStart);
        EXPECT_TRUE(two.graph.edges == one.graph.edges);
        EXPECT_EQ(two.unfinished, one.unfinished);
    }
}

// The tool's reports, with their findings' scripts, are the same for one job and two.
TEST(SearchJobs, TheReportsAreTheSameForOneJobAndTwo) {
    struct Case {
        const char* command;
        const char* book;
    };
    const Case cases[] = {{"verify", "softlock"},
                          {"verify", "rollmessage"},
                          {"odds", "draws"},
                          {"odds", "thresholds"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.book);
        TempFolder folder;
        std::vector<std::string> outputs;
        for (const char* jobs : {"1", "2"}) {
            std::vector<std::string> args = {c.command, fixture(c.book).string(), "--jobs", jobs};
            if (std::string(c.command) == "verify") {
                args.insert(args.end(), {"--scripts", (folder.path() / jobs).string()});
            }
            const ToolRun run = callTool(args);
            std::string out = run.out;
            // The scripts' folder is named in the report.
            for (std::size_t at;
                 (at = out.find((folder.path() / jobs).string())) != std::string::npos;) {
                out.replace(at, (folder.path() / jobs).string().size(), "SCRIPTS");
            }
            outputs.push_back(out);
        }
        EXPECT_EQ(outputs[0], outputs[1]);
    }
}

// --- odds ----------------------------------------------------------------------------------

double chanceOf(int sides, int upTo) {
    double weight = 0;
    for (int number = 1; number <= upTo; ++number) {
        weight += rollWeight(sides, number);
    }
    return weight / 32768.0;
}

TEST(Odds, TwoRollEndingsMatchTheWorkingByHand) {
    const double heads = chanceOf(20, 10);  // 16388 / 32768: a hair over one half
    const double lock = chanceOf(20, 5);    // 8195 / 32768: a hair over one quarter
    // The field's random values: the weather of three values, a coin of two.
    const double still = rollWeight(3, 1) / 32768.0;
    const double stormy = rollWeight(3, 3) / 32768.0;
    const double coin = 0.5;
    struct Expected {
        const char* book;
        int ending;
        double random;
        double best;
    };
    const Expected cases[] = {
        {"twoflips", 21, heads * heads / 2, heads * heads},
        {"twoflips", 22, heads * (1 - heads) / 2, heads * (1 - heads)},
        {"twoflips", 12, (1 - heads) / 2, 1 - heads},
        {"twoflips", 13, 0.5, 1.0},
        {"lock", 20, lock + (1 - lock) * lock, lock + (1 - lock) * lock},
        {"lock", 12, (1 - lock) * (1 - lock), (1 - lock) * (1 - lock)},
        // Sheltering is the only move in a storm without a coin, one of two with one.
        {"draws", 21, heads * stormy * ((1 - coin) + coin / 2), heads * stormy},
        {"draws", 24, heads * still * coin / 2, heads * still * coin},
        {"draws", 12, 1 - heads, 1 - heads},
    };
    for (const Expected& expected : cases) {
        const auto book = compiled(expected.book);
        const VerifyReport report = verifyBook(*book, 10000);
        ASSERT_TRUE(report.graph.complete);
        bool found = false;
        for (const EndingOdds& odds : endingOdds(report.graph)) {
            if (odds.paragraph == expected.ending) {
                found = true;
                EXPECT_NEAR(odds.randomReader, expected.random, 1e-9) << expected.book;
                EXPECT_NEAR(odds.bestReader, expected.best, 1e-9) << expected.book;
            }
        }
        EXPECT_TRUE(found) << expected.book << " " << expected.ending;
    }
    // The hand's figures, with an even die: 0.25 and 0.4375.
    EXPECT_NEAR(heads * heads, 0.25, 5e-4);
    EXPECT_NEAR(lock + (1 - lock) * lock, 0.4375, 5e-4);
}

TEST(Odds, TheCommandPrintsFourDecimals) {
    TempFolder folder;
    const ToolRun run = callTool({"odds", fixture("lock").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("paragraph 20 open: random 0.4376, best 0.4376"), std::string::npos)
        << run.out;
    const ToolRun cut = callTool({"odds", fixture("lock").string(), "--max-states", "2"});
    EXPECT_EQ(cut.exitCode, 0) << cut.err;
    EXPECT_NE(cut.out.find("stopped at 2 states"), std::string::npos) << cut.out;
    EXPECT_NE(cut.out.find("To narrow them, search more states (--max-states); velmora verify " +
                           fixture("lock").string() + " --explain names the variables"),
              std::string::npos)
        << cut.out;
}

// Cut at every bound, each ending's interval holds the complete graph's chance, for both
// readers, and the random reader's interval is as wide as the mass not searched; at the end it
// closes on the chance.
TEST(Odds, TheIntervalsOfACutSearchHoldTheChance) {
    for (const char* name : {"twoflips", "lock", "draws", "counters"}) {
        SCOPED_TRACE(name);
        const auto book = compiled(name);
        const VerifyReport whole = verifyBook(*book, 100000);
        ASSERT_TRUE(whole.graph.complete);
        const std::vector<EndingOdds> exact = endingOdds(whole.graph);
        bool narrowed = false;
        for (std::size_t bound = 1; bound <= whole.graph.stateCount; ++bound) {
            SCOPED_TRACE(bound);
            const OddsReport cut = oddsReport(verifyBook(*book, bound).graph);
            ASSERT_EQ(cut.endings.size(), exact.size());
            for (std::size_t ending = 0; ending < exact.size(); ++ending) {
                const EndingOdds& odds = cut.endings[ending];
                EXPECT_LE(odds.randomReader, exact[ending].randomReader + 1e-12);
                EXPECT_GE(odds.randomUpper, exact[ending].randomReader - 1e-12);
                EXPECT_LE(odds.bestReader, exact[ending].bestReader + 1e-12);
                EXPECT_GE(odds.bestUpper, exact[ending].bestReader - 1e-12);
                EXPECT_NEAR(odds.randomUpper - odds.randomReader, cut.unexplored, 1e-12);
            }
            narrowed = narrowed || (cut.unexplored > 0 && cut.unexplored < 1);
        }
        EXPECT_TRUE(narrowed) << "some bound leaves only part of the mass unexplored";
        EXPECT_EQ(oddsReport(whole.graph).unexplored, 0.0);
    }
}

// One outcome of a move in a graph made by hand.
struct Outcome {
    std::uint32_t state = 0;
    std::uint16_t move = 0;
    std::uint32_t target = 0;
    std::uint32_t weight = kRollWeightTotal;
};

// A graph made by hand: state i shows paragraphs[i], those on `endings` are endings, and the
// others from `searched` on were found but not searched.
StateGraph handGraph(const std::vector<int>& paragraphs, const std::vector<int>& endings,
                     std::size_t searched, std::vector<Outcome> outcomes) {
    std::stable_sort(outcomes.begin(), outcomes.end(), [](const Outcome& a, const Outcome& b) {
        return std::pair(a.state, a.move) < std::pair(b.state, b.move);
    });
    StateGraph graph;
    graph.stateCount = graph.maxStates = paragraphs.size();
    graph.searchedCount = searched;
    graph.paragraphOf = paragraphs;
    graph.endings = endings;
    graph.complete = true;
    for (std::size_t state = 0; state < paragraphs.size(); ++state) {
        const bool ending = std::ranges::count(endings, paragraphs[state]) > 0;
        graph.endingState.push_back(ending);
        graph.complete = graph.complete && (ending || state < searched);
    }
    graph.edgeStart.assign(paragraphs.size() + 1, 0);
    for (const Outcome& outcome : outcomes) {
        ++graph.edgeStart[outcome.state + 1];
        graph.edges.push_back({outcome.target, outcome.move, -1, outcome.weight});
    }
    for (std::size_t state = 0; state < paragraphs.size(); ++state) {
        graph.edgeStart[state + 1] += graph.edgeStart[state];
    }
    graph.edgeCount = graph.edges.size();
    return graph;
}

// Graphs whose chances of ending 20 are known (state 0 is the start): each reported end is a
// bound of the chance, and where the iterates can meet, it is the chance. A roll of one half
// is 16384 of the 32768.
TEST(Odds, EachEndBoundsTheChanceOnGraphsMadeByHand) {
    constexpr std::uint32_t kHalf = kRollWeightTotal / 2;
    constexpr std::uint32_t kQuarter = kRollWeightTotal / 4;
    struct Case {
        const char* name;
        StateGraph graph;
        double randomLower, randomUpper, bestLower, bestUpper, unexplored;
        bool closes;  // the ends are the figures, not only on either side of them
    };
    const Case cases[] = {
        {"one state comes back to itself but on one roll in 32768, and so ends with certainty",
         handGraph({1, 20}, {20}, 1, {{0, 0, 0, kRollWeightTotal - 1}, {0, 0, 1, 1}}), 1, 1, 1, 1,
         0, true},
        {"a loop of two states left only by two rare rolls in a row: the sweeps stop first",
         handGraph({1, 2, 20}, {20}, 2,
                   {{0, 0, 0, kRollWeightTotal - 1},
                    {0, 0, 1, 1},
                    {1, 0, 0, kRollWeightTotal - 1},
                    {1, 0, 2, 1}}),
         1, 1, 1, 1, 0, false},
        {"a loop with no way out, the ending out of reach",
         handGraph({1, 2, 20}, {20}, 2, {{0, 0, 1}, {1, 0, 0}}), 0, 0, 0, 0, 0, true},
        {"one move to the ending, one into a loop with no way out",
         handGraph({1, 2, 3, 20}, {20}, 3, {{0, 0, 1}, {0, 1, 3}, {1, 0, 2}, {2, 0, 1}}), 0.5, 0.5,
         1, 1, 0, true},
        {"the best reader can go round forever or roll for the ending at one half",
         handGraph({1, 2, 20, 12}, {20, 12}, 2,
                   {{0, 0, 1}, {0, 1, 2, kHalf}, {0, 1, 3, kHalf}, {1, 0, 0}}),
         0.5, 0.5, 0.5, 0.5, 0, true},
        {"cut: one move to a state not searched, one rolling for either ending or the way back",
         handGraph(
             {1, 2, 20, 3, 12}, {20, 12}, 2,
             {{0, 0, 3}, {0, 1, 2, kHalf}, {0, 1, 4, kQuarter}, {0, 1, 1, kQuarter}, {1, 0, 0}}),
         2.0 / 7, 6.0 / 7, 2.0 / 3, 1, 4.0 / 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OddsReport report = oddsReport(c.graph);
        const auto ending = std::ranges::find(report.endings, 20, &EndingOdds::paragraph);
        ASSERT_NE(ending, report.endings.end());
        EXPECT_LE(ending->randomReader, c.randomLower + 1e-12);
        EXPECT_GE(ending->randomUpper, c.randomUpper - 1e-12);
        EXPECT_LE(ending->bestReader, c.bestLower + 1e-12);
        EXPECT_GE(ending->bestUpper, c.bestUpper - 1e-12);
        EXPECT_LE(report.unexplored, c.unexplored + 1e-12);
        EXPECT_GE(report.unexploredUpper, c.unexplored - 1e-12);
        if (c.closes) {
            EXPECT_NEAR(ending->randomReader, c.randomLower, 1e-12);
            EXPECT_NEAR(ending->randomUpper, c.randomUpper, 1e-12);
            EXPECT_NEAR(ending->bestReader, c.bestLower, 1e-12);
            EXPECT_NEAR(ending->bestUpper, c.bestUpper, 1e-12);
            EXPECT_NEAR(report.unexplored, c.unexplored, 1e-12);
            EXPECT_NEAR(ending->randomUpper - ending->randomReader, report.unexplored, 1e-12);
        }
    }
}

// The apples are counted at the market and read at the gate, so they multiply the most
// states; the pennies count only up to the market, the steps only on the road (and the apples
// tested `x 1` take three values: none, one, and two or more).
TEST(Verify, ExplainNamesTheCountersThatMultiplyTheStates) {
    TempFolder folder;
    const ToolRun run = callTool({"verify", fixture("counters").string(), "--explain", "--scripts",
                                  (folder.path() / "scripts").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::size_t apples = run.out.find("  variable 2 apples: ");
    const std::size_t steps = run.out.find("  variable 4 steps: 4 states, 1 paragraphs, up to 3");
    const std::size_t pennies =
        run.out.find("  variable 1 pennies: 5 states, 2 paragraphs, up to 4");
    ASSERT_NE(apples, std::string::npos) << run.out;
    ASSERT_NE(steps, std::string::npos) << run.out;
    ASSERT_NE(pennies, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("up to 3 values (on paragraph 11 market)", apples), std::string::npos);
    EXPECT_LT(apples, pennies);
    EXPECT_LT(pennies, steps);
    EXPECT_EQ(run.out.find("variable 3 noise"), std::string::npos) << "drawn, never read";
}

// --- explore -------------------------------------------------------------------------------

TEST(Explore, FindsTheUnvisitedTheStuckAndTheEndings) {
    ExploreOptions options;
    options.runs = 400;
    options.seed = 5;
    options.jobs = 2;
    const ExploreReport unreachable = explore(*compiled("unreachable"), options);
    EXPECT_EQ(unreachable.neverVisited, std::vector<int>{30});
    EXPECT_EQ(unreachable.ended, 400);

    const ExploreReport softlock = explore(*compiled("softlock"), options);
    ASSERT_EQ(softlock.stuck.size(), 1u);
    EXPECT_EQ(softlock.stuck[0].paragraph, 10);
    EXPECT_EQ(softlock.stuckRuns + softlock.ended, 400);
    EXPECT_GT(softlock.stuckRuns, 100);  // half the runs leave without the key

    const ExploreReport lock = explore(*compiled("lock"), options);
    ASSERT_EQ(lock.endings.size(), 2u);
    for (const EndingTally& ending : lock.endings) {
        const double exact = ending.paragraph == 20 ? 0.4376 : 0.5624;
        EXPECT_LE(ending.low, exact) << ending.paragraph;
        EXPECT_GE(ending.high, exact) << ending.paragraph;
    }
}

TEST(Explore, TheMessageScriptReplaysToTheMessage) {
    ExploreOptions options;
    options.runs = 50;
    options.seed = 3;
    const ExploreReport report = explore(*compiled("rollmessage"), options);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].paragraph, 12);
    TempFolder folder;
    ScriptFiles files(folder.path() / "scripts", fixture("rollmessage"));
    const auto script = files.write("message", "the message", report.messages[0].script);
    const json page = playedTo(folder, "rollmessage", script);
    EXPECT_EQ(page["currentPage"], 13);
    EXPECT_NE(page["messages"].dump().find("empty stack"), std::string::npos) << page.dump();
}

// Only a page that some way shows in the main section can end the story: a side page, a page
// reached from one, a detail page and the menu's pages are left by Rtrn.
TEST(StoryEndings, PagesShownOnlyOnTheSideEndNothing) {
    struct Case {
        const char* book;
        std::vector<int> endings;
    };
    const Case cases[] = {
        {"sidepages", {20}},
        {"moves", {10, 11, 12}},  // 13, the sign, is a side page
        {"lock", {12, 20}},
        {"loop", {}},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.book);
        const StoryEndings endings(*compiled(expected.book));
        EXPECT_EQ(endings.endings(), expected.endings);
    }
    ExploreOptions options;
    options.runs = 200;
    const ExploreReport report = explore(*compiled("sidepages"), options);
    EXPECT_EQ(report.ended, 200);
    EXPECT_TRUE(report.stuck.empty());
    ASSERT_EQ(report.endings.size(), 1u);
    EXPECT_EQ(report.endings[0].reached, 200);
}

// A run that makes every step reports the loop it went round last, if its last page came
// before: the pond and the reeds lead to each other for ever.
TEST(Explore, NamesTheLoopARunWentRound) {
    struct Case {
        int steps;
        std::vector<int> cycle;  // empty: the run went round no loop
    };
    const Case cases[] = {
        {30, {12, 13}},
        {3, {12, 13}},
        {2, {}},
        {0, {}},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.steps);
        ExploreOptions options;
        options.runs = 20;
        options.steps = expected.steps;
        const ExploreReport report = explore(*compiled("loop"), options);
        EXPECT_EQ(report.unfinished, 20);
        if (expected.cycle.empty()) {
            EXPECT_TRUE(report.loops.empty());
            continue;
        }
        ASSERT_EQ(report.loops.size(), 1u);
        EXPECT_EQ(report.loops[0].cycle, expected.cycle);
        EXPECT_EQ(report.loops[0].count, 20);
    }
}

// Runs that wander two loops through one page are named by the last loop alone, never by
// the whole way since they last stood on their last page.
TEST(Explore, ALoopHoldsNoPageTwice) {
    ExploreOptions options;
    options.runs = 200;
    options.steps = 40;  // a run ends at the well or the mill
    const ExploreReport report = explore(*compiled("hub"), options);
    EXPECT_EQ(report.unfinished, 200);
    std::vector<std::vector<int>> cycles;
    int runs = 0;
    for (const ExploreFinding& loop : report.loops) {
        cycles.push_back(loop.cycle);
        runs += loop.count;
    }
    const std::vector<std::vector<int>> expected = {{12, 13}, {12, 14}};
    EXPECT_EQ(cycles, expected);
    EXPECT_EQ(runs, 200);
}

TEST(Explore, TheLoopScriptGoesRoundTheLoopOnce) {
    TempFolder folder;
    const std::filesystem::path scripts = folder.path() / "scripts";
    const ToolRun run = callTool({"explore", fixture("loop").string(), "--runs", "10", "--steps",
                                  "40", "--scripts", scripts.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::filesystem::path script = scripts / "loop-1.play";
    EXPECT_NE(run.out.find("loops:\n  12 pond -> 13 reeds -> 12 pond: 10 runs, script " +
                           script.string() + "\n"),
              std::string::npos)
        << run.out;
    const std::string text = readFile(script);
    EXPECT_NE(text.find("# goes once round the loop 12 pond -> 13 reeds -> 12 pond\n"),
              std::string::npos)
        << text;
    // To the pond, to the reeds, and back to the pond.
    std::size_t clicks = 0;
    for (std::size_t at = text.find("click "); at != std::string::npos;
         at = text.find("click ", at + 1)) {
        ++clicks;
    }
    EXPECT_EQ(clicks, 3u) << text;
    const json page = playedTo(folder, "loop", script);
    EXPECT_EQ(page["paragraph"], 12);
    EXPECT_EQ(page["pageTitle"], "The pond");

    const ToolRun asJson = callTool({"explore", fixture("loop").string(), "--runs", "10", "--steps",
                                     "40", "--scripts", scripts.string(), "--json"});
    const json report = json::parse(asJson.out);
    ASSERT_EQ(report["loops"].size(), 1u);
    EXPECT_EQ(report["loops"][0]["cycle"][1]["label"], "13 reeds");
    EXPECT_EQ(report["loops"][0]["runs"], 10);
}

TEST(Explore, TheSameSeedGivesTheSameReportForOneAndFourJobs) {
    TempFolder folder;
    const std::vector<std::string> base = {"explore", fixture("twoflips").string(), "--scripts",
                                           (folder.path() / "scripts").string()};
    const ToolRun one = callTool(arguments(base, "--runs 300 --seed 11 --json --jobs 1"));
    const ToolRun four = callTool(arguments(base, "--runs 300 --seed 11 --json --jobs 4"));
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(one.out, four.out);
    const ToolRun other = callTool(arguments(base, "--runs 300 --seed 12 --json --jobs 1"));
    EXPECT_NE(one.out, other.out);  // the seed matters
}

}  // namespace
}  // namespace velmora
