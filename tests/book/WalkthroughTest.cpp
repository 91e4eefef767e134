// The walkthroughs of the sample book: scripts for `velmora play` in tests/book/walkthroughs/
// that reach every ending with a fixed seed. Each must end on its ending's page with the
// story in the state that ending tells of, and no page on the way may show a message.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolCall.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {
namespace {

using nlohmann::json;

const std::filesystem::path kSourceDir(VELMORA_SOURCE_DIR);

struct Walkthrough {
    const char* name;
    std::vector<const char*> sittings;  // scripts run one after another on one progress file
    unsigned seed;
    const char* endingParagraph;  // its name in book/book.txt
    const char* endingTitle;
    // Values at the end, by the variables' names in book/book.txt. A resumed run reports what
    // changed since the progress file was read; a variable that no sitting changed is 0.
    std::map<std::string, int> variables;
    int restartPointsReached;  // in the last sitting
};

void PrintTo(const Walkthrough& walk, std::ostream* out) {
    *out << walk.name;
}

const Walkthrough kWalkthroughs[] = {
    // The careful reader: every optional scene of the main line and every side page, the
    // letter read. Every clue counts once (nineteen of them), two hours are left at the last of
    // the night, and the letter, the tag and the ledger go into the excise officer's hand.
    {"best, the careful reader",
     {"best.txt"},
     2,
     "end-light",
     "The lantern of Fennick Weir",
     {{"character", 1},
      {"gate", 1},
      {"lantern", 1},
      {"oil", 5},
      {"hours", 2},
      {"key", 2},
      {"clues", 19},
      {"proof", 3},
      {"jory", 1}},
     8},
    // The key kept and Hobb trusted: his men wind the gate up again, Wren shuts and locks it.
    {"hobb's men undone by the key",
     {"hobb.txt"},
     2,
     "end-light",
     "The lantern of Fennick Weir",
     {{"character", 1},
      {"key", 1},
      {"oswin", 2},
      {"hobb", 3},
      {"jory", 3},
      {"gate", 1},
      {"lantern", 1},
      {"proof", 2},
      {"hours", 1}},
     8},
    {"aground, quit on the towpath and resumed",
     {"aground-1.txt", "aground-2.txt"},
     2,
     "end-aground",
     "The barge on the weir",
     {{"gate", 0}, {"lantern", 0}, {"key", 2}, {"oswin", 1}, {"hours", 6}},
     3},  // the second sitting records the mill door, the tunnel and the last of the night
    {"stranded",
     {"stranded.txt"},
     2,
     "end-stranded",
     "Stranded",
     {{"hobb", 1}, {"boat", 0}, {"gate", 0}},
     6},
    {"lost, through every restart point but the last",
     {"lost.txt"},
     2,
     "end-lost",
     "Lost in the dark",
     {{"gate", 0}, {"tag", 0}, {"bell", 0}, {"map", 0}, {"handlamp", 1}, {"matches", 1}},
     7},
    {"swept", {"swept.txt"}, 2, "end-swept", "Swept away", {{"boat", 0}, {"lantern", 0}}, 6},
    // The lantern burns, but with one clue and no proof there is nothing to tell the officer.
    {"quiet",
     {"quiet.txt"},
     2,
     "end-quiet",
     "A quiet morning",
     {{"character", 0},
      {"gate", 1},
      {"lantern", 1},
      {"clues", 1},
      {"proof", 0},
      {"letter", 0},
      {"oil", 3}},
     5},
    // The bell rung and the gate shut, but lamp and matches soaked: Tamsin's lamp saves the barge.
    {"tamsin, past Jory on a supper's courage",
     {"tamsin.txt"},
     2,
     "end-tamsin",
     "Two lights",
     {{"bell", 1},
      {"gate", 1},
      {"lantern", 0},
      {"handlamp", 1},
      {"matches", 1},
      {"courage", 1},
      {"jory", 1}},
     8},
};

// The sample book compiled once, for the numbers of the names the walkthroughs use.
const BookNames& sampleBookNames() {
    static const CompileResult compiled = compileBookFolder(kSourceDir / "book");
    if (!compiled.ok()) {
        ADD_FAILURE() << "book/book.txt does not compile";
        static const BookNames none;
        return none;
    }
    return compiled.book->names();
}

struct Sitting {
    int exitCode = -1;
    std::vector<json> dumps;
    std::string errors;
};

Sitting play(const test::TempFolder& folder, const std::string& script, unsigned seed) {
    const auto progress = folder.path() / "progress";
    std::filesystem::create_directories(progress);
    const test::ToolRun run =
        test::callTool({"play", (kSourceDir / "book").string(), "--script",
                        (kSourceDir / "tests/book/walkthroughs" / script).string(), "--dir",
                        progress.string(), "--seed", std::to_string(seed)});
    Sitting sitting{run.exitCode, {}, run.err};
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        sitting.dumps.push_back(json::parse(line));
    }
    return sitting;
}

int valueOf(const json& dump, int variable) {
    for (const json& changed : dump["variables"]) {
        if (changed["variable"] == variable) {
            return changed["value"];
        }
    }
    return 0;
}

int reachedRestartPoints(const json& dump) {
    int reached = 0;
    for (const json& point : dump["restartPoints"]) {
        reached += point["reached"] != 0 ? 1 : 0;
    }
    return reached;
}

class WalkthroughTest : public ::testing::TestWithParam<Walkthrough> {};

TEST_P(WalkthroughTest, EndsOnItsEndingInItsState) {
    const Walkthrough& walk = GetParam();
    test::TempFolder folder;
    json last;
    for (const char* script : walk.sittings) {
        SCOPED_TRACE(script);
        const Sitting sitting = play(folder, script, walk.seed);
        ASSERT_EQ(sitting.exitCode, 0) << sitting.errors;
        for (const json& dump : sitting.dumps) {
            EXPECT_TRUE(dump["messages"].empty()) << dump["pageTitle"] << ": " << dump["messages"];
        }
        if (!sitting.dumps.empty()) {
            last = sitting.dumps.back();
        }
    }
    ASSERT_FALSE(last.is_null()) << "no dump at the end of the walkthrough";
    const BookNames& names = sampleBookNames();
    const std::optional<int> ending = names.paragraphNamed(walk.endingParagraph);
    ASSERT_TRUE(ending.has_value()) << walk.endingParagraph;
    EXPECT_EQ(last["currentPage"], *ending + 1);
    EXPECT_EQ(last["pageTitle"], walk.endingTitle);
    EXPECT_TRUE(last["inMainSection"].get<bool>());
    for (const auto& [name, value] : walk.variables) {
        const std::optional<int> variable = names.variableNamed(name);
        ASSERT_TRUE(variable.has_value()) << name;
        EXPECT_EQ(valueOf(last, *variable), value) << "variable " << name;
    }
    EXPECT_EQ(reachedRestartPoints(last), walk.restartPointsReached);
}

INSTANTIATE_TEST_SUITE_P(SampleBook, WalkthroughTest, ::testing::ValuesIn(kWalkthroughs),
                         [](const ::testing::TestParamInfo<Walkthrough>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                                     name += c;
                                 } else if (!name.empty() && name.back() != '_') {
                                     name += '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace velmora
