// `velmora play`, called in process, on the fixture book in tests/tools/books/play: a road, a gate
// whose lock takes the answer "open" (it adds 5 coins and records restart point 0), the tower
// behind it, a locked page, and a sign whose broken condition shows a message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "progress/ProgressFile.h"
#include "progress/ProgressImage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolCall.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/explore/StateSearch.h"
#include "tools/harness/HeadlessReader.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::readFile;
using test::TempFolder;
using ::testing::HasSubstr;

const std::string kBook = std::string(VELMORA_SOURCE_DIR) + "/tests/tools/books/play";

// Page indexes of the fixture (paragraph number + 1).
constexpr int kRoadPage = 2;
// Outside the main section: command 503 opens this page while the dump's mainPage stays on the
// road, which is what the last dump of the play-through checks.
constexpr int kObjectivePage = 4;
// Paragraph 10 plus 1. Dumps give currentPage as the page index, 11, but restart points and
// hotword targets as paragraph numbers, so the gate appears there as 10.
constexpr int kGatePage = 11;
constexpr int kTowerPage = 12;
constexpr int kSignPage = 13;
constexpr int kLockedPage = 14;

const char* const kStartOverQuestion = "Do you really want to start again?";
const char* const kSignMessage = "Can't remove an operand from an empty stack!";

// One finished run of the tool, with its standard output already parsed. The exit code starts at
// -1 so that a run not yet filled in cannot pass for a success.
struct PlayRun {
    int exitCode = -1;
    std::vector<json> dumps;  // standard output, one JSON object a line
    std::string err;
};

using Arguments = std::vector<std::string>;

// Parses standard output line by line, so each line has to be a complete JSON value: json::parse
// throws on a blank line or on plain text. Tests that use `dump text` therefore call
// test::callTool themselves and compare the raw output.
PlayRun playRunOf(const test::ToolRun& tool) {
    PlayRun run{tool.exitCode, {}, tool.err};
    std::istringstream lines(tool.out);
    for (std::string line; std::getline(lines, line);) {
        run.dumps.push_back(json::parse(line));
    }
    return run;
}

// Calls `velmora play <fixture> <arguments>` in process.
PlayRun runPlay(const Arguments& arguments) {
    // No --dir is added here; callers that look at the progress file afterwards pass dirOption.
    Arguments all = {"play", kBook};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return playRunOf(test::callTool(all));
}

// The same with `script` written to <folder>/script.txt and given as --script.
PlayRun play(const TempFolder& folder, const std::string& script, const Arguments& options = {}) {
    // Each call overwrites script.txt but leaves the progress folder alone, so a second play in
    // the same TempFolder resumes from what the first one saved.
    folder.write("script.txt", script);
    Arguments arguments = {"--script", (folder.path() / "script.txt").string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return runPlay(arguments);
}

std::filesystem::path progressFolder(const TempFolder& folder) {
    const auto path = folder.path() / "progress";
    // Does nothing when the folder is already there, so this can be called before a run for its
    // --dir and again afterwards to read the file.
    std::filesystem::create_directories(path);
    return path;
}

Arguments dirOption(const TempFolder& folder) {
    return {"--dir", progressFolder(folder).string()};
}

std::string progressBytes(const TempFolder& folder) {
    return readFile(progressFolder(folder) / ProgressFile::kFileName);
}

// Reads `size` bytes, at most the four an unsigned holds, least significant first. The loop starts
// at the last byte and shifts as it goes: the gate's page index is stored as 0B 00, giving 0, then
// 0 << 8 | 0x0B = 11.
unsigned littleEndian(const std::string& bytes, int offset, int size) {
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i) {
        // The cast keeps bytes of 0x80 and above from being sign-extended into the higher bits,
        // and at() throws if the file is shorter than expected.
        value = value << 8 | static_cast<unsigned char>(bytes.at(offset + i));
    }
    return value;
}

// Keeps the order of the drawn records, on which the ElementsAre checks depend.
std::vector<std::string> drawnTexts(const json& dump) {
    std::vector<std::string> texts;
    for (const json& record : dump["drawn"]) {
        // The type is tested first because the dump is const: operator[] on a const json object
        // must not be given a key that is missing, and "text" is read from text records alone.
        if (record["type"] == "text") {
            texts.push_back(record["text"]);
        }
    }
    return texts;
}

std::vector<std::string> buttonLabels(const json& dump) {
    std::vector<std::string> labels;
    for (const json& button : dump["buttons"]) {
        labels.push_back(button["label"]);
    }
    return labels;
}

// Where the reader is and what the navigation bar allows, as one comparable value.
json position(const json& dump) {
    // Six plain values in braces make a JSON array, so a mismatch prints the whole position at
    // once. The Objective page, for example, gives [4, 2, false, true, false, false]: page 4
    // shown, road kept as main page, Rtrn enabled.
    return {dump["currentPage"],   dump["mainPage"],    dump["inMainSection"],
            dump["returnEnabled"], dump["nextEnabled"], dump["prevEnabled"]};
}

// Order matters here. A `yes` or `no` comes before the command whose question it answers, and each
// `dump` becomes one entry of run.dumps, so adding or moving one shifts the indexes in the test
// below. 5000 and 5001 are a page's first and second word button: on the road they lead to the
// gate and to the sign. The gate is entered twice before the tower, once from the road and once
// from the locked page.
const char* const kPlayThrough = R"(# The splash pages, then the story.
dump
timer
timer
dump
click 511
dump

# The sign's broken condition shows a message; "no" waits for the Yes/No box past it.
no
click 5001
command 500
dump

click 5000
dump
answer 4000 shut
dump
click 5000
  answer 4000 open
dump

yes
command 500
dump
command 503
dump
command 510
click 5000
key PageDown
quit
)";

TEST(PlayCommand, PlaysThroughTheBookAndSavesTheProgressOnQuit) {
    TempFolder folder;
    const PlayRun run = play(folder, kPlayThrough, dirOption(folder));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // An assertion that stops the test, because the nine references below index the vector without
    // a bounds check.
    ASSERT_EQ(run.dumps.size(), 9u);
    const json& presents = run.dumps[0];
    const json& credits = run.dumps[1];
    const json& road = run.dumps[2];
    const json& sign = run.dumps[3];
    const json& gate = run.dumps[4];
    const json& locked = run.dumps[5];
    const json& tower = run.dumps[6];
    const json& startedOver = run.dumps[7];
    const json& objective = run.dumps[8];

    // currentPage, mainPage, inMainSection, Rtrn, Next, Prev.
    EXPECT_EQ(position(presents), json({kRoadPage, kRoadPage, true, false, false, false}));
    EXPECT_THAT(drawnTexts(presents), ::testing::ElementsAre("Presents"));
    // The splash pages report the road as their page, so the page index cannot tell them apart
    // from the story. What differs is the navigation bar: Next and Prev are enabled on the credits
    // and disabled on the road.
    EXPECT_EQ(position(credits), json({kRoadPage, kRoadPage, true, false, true, true}));
    EXPECT_EQ(credits["buttons"][0]["id"], 513);  // the reader's INSTRUCTIONS button
    EXPECT_EQ(position(road), json({kRoadPage, kRoadPage, true, false, false, false}));
    EXPECT_EQ(road["pageTitle"], "The road");
    EXPECT_THAT(buttonLabels(road), ::testing::ElementsAre("Walk north", "Read the sign"));
    // A target is a paragraph number: 12 is the sign, page index 13.
    EXPECT_EQ(road["hotwords"][1]["target"], 12);
    EXPECT_THAT(drawnTexts(road), ::testing::Contains("A road runs north. "));

    // "no" outlived the sign's OK box and kept the reader on the sign.
    EXPECT_EQ(position(sign), json({kSignPage, kSignPage, true, false, false, false}));
    // The order is that of the run: the sign's message appears as the page is built, the question
    // after command 500.
    EXPECT_EQ(sign["messages"], json({kSignMessage, kStartOverQuestion}));

    EXPECT_EQ(gate["currentPage"], kGatePage);
    // The paragraph, with the name the source gives it; the road has none.
    EXPECT_EQ(gate["paragraph"], kGatePage - 1);
    EXPECT_EQ(gate["paragraphName"], "gate");
    EXPECT_EQ(road["paragraphName"], nullptr);
    EXPECT_EQ(gate["answerBoxes"], json::parse(R"([{"id": 4000, "maximumCharacters": 4}])"));
    EXPECT_EQ(gate["hotwords"][0]["answer1"], "open");
    EXPECT_EQ(gate["sounds"], json::parse(R"([{"request": "play", "name": "BELL"}])"));
    // Messages and sounds, unlike variables, cover the time since the previous dump: the sign's
    // two messages are gone here, and the gate's BELL is gone from the locked page's dump.
    EXPECT_EQ(gate["messages"], json::array());

    // Changes are counted from the start of the run, not from the previous dump.
    EXPECT_EQ(position(locked), json({kLockedPage, kLockedPage, true, false, false, false}));
    // Five coins from the first time the gate was built; the wrong answer that led here added
    // none.
    EXPECT_EQ(locked["variables"],
              json::parse(R"([{"variable": 0, "name": "coins", "flag": 5, "value": 5}])"));
    EXPECT_EQ(locked["restartPoints"],
              json::parse(R"([{"restartPoint": 0, "reached": 1, "paragraph": 10}])"));
    EXPECT_EQ(locked["sounds"], json::array());
    EXPECT_EQ(tower["currentPage"], kTowerPage);
    // The way from the locked page back to the gate builds the gate a second time, so 5 + 5 = 10.
    EXPECT_EQ(tower["variables"][0]["value"], 10);

    // "yes": back to the road with every variable and restart point as at the start.
    EXPECT_EQ(position(startedOver), json({kRoadPage, kRoadPage, true, false, false, false}));
    EXPECT_EQ(startedOver["messages"], json({kStartOverQuestion}));
    EXPECT_EQ(startedOver["variables"], json::array());
    // The gate had recorded restart point 0 before this; the empty list shows that starting over
    // took that back too.
    EXPECT_EQ(startedOver["restartPoints"], json::array());

    // Opening Objective changes the current page but not the main page, and Rtrn becomes enabled
    // as the way back to the road.
    EXPECT_EQ(position(objective), json({kObjectivePage, kRoadPage, false, true, false, false}));
    EXPECT_EQ(objective["pageTitle"], "Objective");

    // Quit saved the main section's page (the gate, 5 coins again) in the 5,644-byte file.
    const std::string saved = progressBytes(folder);
    // Checked before any offset is read, since littleEndian throws on a file that is too short.
    ASSERT_EQ(saved.size(), 5644u);
    // The braces turn the constant into an unsigned without narrowing, so both sides of the
    // comparison have the same signedness.
    EXPECT_EQ(littleEndian(saved, ProgressImage::kSavedPageIndexOffset, 2), unsigned{kGatePage});
    EXPECT_EQ(littleEndian(saved, ProgressImage::kVersionOffset, 4), 730u);
    // The first variable slot is coins, variable 0. It holds 5 and not 15, because "yes" cleared
    // the earlier 10 before the gate was built once more.
    EXPECT_EQ(littleEndian(saved, ProgressImage::kVariablesOffset + ProgressImage::kFlagInSlot, 1),
              5u);
    EXPECT_EQ(littleEndian(saved, ProgressImage::kReachedOffset, 1), 1u);
}

// Two runs share one folder: the first saves at the gate with 5 coins, the second must take that
// saved state as its starting point for reporting changes.
TEST(PlayCommand, AResumedStoryReportsChangesSinceTheSavedState) {
    TempFolder folder;
    ASSERT_EQ(
        play(folder, "timer\ntimer\nclick 511\nclick 5000\nquit\n", dirOption(folder)).exitCode, 0);
    const PlayRun run = play(folder, "dump\n", dirOption(folder));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    // No splash: the gate again, whose build adds 5 coins to the 5 saved.
    EXPECT_EQ(position(run.dumps[0]), json({kGatePage, kGatePage, true, false, false, false}));
    // The entry gives the new value, 10, and not the difference of 5 from the saved state.
    EXPECT_EQ(run.dumps[0]["variables"],
              json::parse(R"([{"variable": 0, "name": "coins", "flag": 10, "value": 10}])"));
    EXPECT_EQ(run.dumps[0]["restartPoints"], json::array());  // recorded again, unchanged
}

TEST(PlayCommand, WithoutQuitNothingIsSaved) {
    TempFolder folder;
    // A script that simply ends without `quit` is still a success, exit code 0.
    const PlayRun run = play(folder, "timer\ntimer\nclick 511\nclick 5000\n", dirOption(folder));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Existence is checked apart from the contents, so that an empty file is told from one that
    // was not created.
    EXPECT_TRUE(std::filesystem::exists(progressFolder(folder) / ProgressFile::kFileName));
    EXPECT_EQ(progressBytes(folder), "");  // made at start-up, written only by a normal close
}

TEST(PlayCommand, TheMenusExitClosesAndSavesAsQuitDoes) {
    TempFolder folder;
    const PlayRun run =
        play(folder, "timer\ntimer\nclick 511\nclick 5000\ncommand 509\n", dirOption(folder));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string saved = progressBytes(folder);
    ASSERT_EQ(saved.size(), 5644u);
    EXPECT_EQ(littleEndian(saved, ProgressImage::kSavedPageIndexOffset, 2), unsigned{kGatePage});

    const PlayRun after = play(folder, "command 509\ndump\n", dirOption(folder));
    EXPECT_EQ(after.exitCode, 2);
    EXPECT_EQ(after.err, (folder.path() / "script.txt").string() +
                             ":2: the reader has closed: nothing can follow\n");
}

// A process of its own, so that its temporary folder can be put where the test looks.
TEST(PlayCommand, WithoutDirTheProgressFolderIsTemporary) {
    TempFolder folder;
    folder.write("script.txt", "timer\ntimer\nclick 511\nquit\n");
    // The folder has to exist before the process starts, since TMPDIR points to it; it must be
    // empty again once the process has ended.
    std::filesystem::create_directories(folder.path() / "tmp");
    const test::ToolRun run =
        test::runTool(folder, {"play", kBook, "--script", (folder.path() / "script.txt").string()},
                      {{}, {{"TMPDIR", (folder.path() / "tmp").string()}}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "tmp"));
}

struct BadLine {
    const char* script;
    const char* error;  // after "script.txt:"
};

TEST(PlayCommand, ABadLineNamesItsLineAndExitsWithTwoSavingNothing) {
    const BadLine cases[] = {
        {"dump\nfrobnicate\n", "2: unknown command 'frobnicate'"},
        {"timer\nclik 5000\n", "2: unknown command 'clik', did you mean 'click'?"},
        {"# a comment\n\n   \n command x\n", "4: bad number 'x'"},
        {"click 99999999999\n", "1: bad number '99999999999'"},
        {"command\n", "1: command needs an id"},
        {"command 500 now\n", "1: unexpected 'now' after command"},
        {"answer 4000\n", "1: answer needs a text after the answer box id"},
        {"answer\n", "1: answer needs an id"},
        {"key Left\n", "1: unknown key 'Left': use PageUp, PageDown, Home, End, Up or Down"},
        {"timer now\n", "1: unexpected 'now' after timer"},
        {"quit\n# done\ndump\n", "3: nothing can follow 'quit' (line 1)"},
        {"timer\ntimer\ntimer\n", "3: no timer is set"},
        // The presents page has no word button; Rtrn is disabled in the main section.
        {"click 5000\n", "1: no live, visible and enabled button 5000 on the page"},
        {"timer\ntimer\nclick 510\n", "3: no live, visible and enabled button 510 on the page"},
        {"answer 4000 open\n", "1: no answer box 4000 on the page"},
        {"timer\ntimer\nclick 511\nanswer 5000 open\n", "4: no answer box 5000 on the page"},
        {"timer\ntimer\nclick 511\nclick 5000\nclick 5000\n",
         "5: no live, visible and enabled button 5000 on the page"},
    };
    for (const BadLine& bad : cases) {
        SCOPED_TRACE(bad.script);
        // A new folder for each case, so that no run can resume from another's progress and skip
        // the splash pages its line numbers rely on.
        TempFolder folder;
        const PlayRun run = play(folder, bad.script, dirOption(folder));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, (folder.path() / "script.txt").string() + ":" + bad.error + "\n");
        EXPECT_EQ(progressBytes(folder), "");
    }
}

TEST(PlayCommand, BadCommandLinesExitWithTwo) {
    TempFolder folder;
    folder.write("script.txt", "dump\n");
    // A valid script, so that the exit code 2 comes from the option added to it.
    const Arguments script = {"--script", (folder.path() / "script.txt").string()};
    // 4294967296 is 2^32, one more than the largest 32-bit unsigned number; the last entry is an
    // option without its value.
    const std::vector<std::string> bad = {"--seed x",          "--seed -1",    "--seed 0x10",
                                          "--seed 4294967296", "--colour red", "--dir"};
    std::vector<Arguments> commandLines;
    for (const std::string& words : bad) {
        commandLines.push_back(test::arguments(script, words));
    }
    // A path that exists but is a folder, not a script.
    commandLines.push_back({"--script", folder.path().string()});
    for (const Arguments& arguments : commandLines) {
        SCOPED_TRACE(arguments.back());
        const PlayRun run = runPlay(arguments);
        EXPECT_EQ(run.exitCode, 2);
        // The script's `dump` printed nothing, so the command line was refused before the script
        // was played.
        EXPECT_TRUE(run.dumps.empty());
        EXPECT_NE(run.err, "");
    }
    const PlayRun absent = runPlay({"--script", "/no/such/script.txt"});
    EXPECT_EQ(absent.exitCode, 2);
    EXPECT_EQ(absent.err, "velmora play: cannot read the script '/no/such/script.txt'\n");
}

struct StartCase {
    const char* options;
    int exitCode;
    const char* err;
    int currentPage;  // of the first dump, when the run starts
};

TEST(PlayCommand, StartAndSetBeginAtAParagraphWithThoseValues) {
    // --start takes a paragraph's name or its number. Paragraph 13 is page index 14, one past the
    // sign, hence kSignPage + 1. The page of a refused start is 0 and is not compared.
    const StartCase cases[] = {
        {"--start gate", 0, "", kGatePage},
        {"--start 13 --set coins=9", 0, "", kSignPage + 1},
        {"--set coins=9", 0, "", kRoadPage},  // the splash pages stand for the road
        {"--start nowhere", 2, "velmora play: --start nowhere: no paragraph is named 'nowhere'\n",
         0},
        {"--set coins=x", 2,
         "velmora play: --set coins=x: variable 0 (coins) is a number: 'x' is not one\n", 0},
    };
    for (const StartCase& start : cases) {
        SCOPED_TRACE(start.options);
        TempFolder folder;
        folder.write("script.txt", "dump\n");
        const PlayRun run = runPlay(
            test::arguments({"--script", (folder.path() / "script.txt").string()}, start.options));
        EXPECT_EQ(run.exitCode, start.exitCode);
        EXPECT_EQ(run.err, start.err);
        // A refused start prints no dump, so indexing one would be out of bounds.
        if (start.exitCode == 0) {
            ASSERT_EQ(run.dumps.size(), 1u);
            EXPECT_EQ(run.dumps[0]["currentPage"], start.currentPage);
        }
    }
}

TEST(PlayCommand, DumpTextPrintsThePageAsTheTerminalShowsIt) {
    TempFolder folder;
    folder.write("script.txt", "timer\ntimer\nclick 511\nclick 5001\ndump text\n");
    const test::ToolRun run =
        test::callTool({"play", kBook, "--script", (folder.path() / "script.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The message comes before the page, as it was shown while the page was being built. The title
    // is centred in 80 columns: "The sign" has 8 characters, so (80 - 8) / 2 = 36 spaces precede
    // it.
    EXPECT_EQ(run.out, "-- message: " + std::string(kSignMessage) +
                           " --\n"
                           "                                    The sign\n"
                           "A smudge.It reads TOWER. [1] Walk on\n");
}

// The ford of tests/tools/books/dice: its second button rolls a hundred-sided die whose third
// band, 81 to 90, leads to dusk. A dump shows the rolls since the previous dump.
TEST(PlayCommand, DumpTextTellsTheRollsSinceThePreviousDump) {
    TempFolder folder;
    // The seed line comes before the click that rolls. seedForRoll finds a seed that makes a
    // hundred-sided die give 85, which falls in the band 81 to 90. --start ford skips the splash
    // pages, so the click can follow at once.
    folder.write("script.txt", "seed " + std::to_string(seedForRoll(100, 85)) +
                                   "\nclick 5001\ndump text\ndump text\n");
    const test::ToolRun run =
        test::callTool({"play", std::string(VELMORA_SOURCE_DIR) + "/tests/tools/books/dice",
                        "--start", "ford", "--script", (folder.path() / "script.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string dusk =
        "                                      Dusk\n"
        "The water falls.\n";
    // The page is printed twice but the roll once: the first dump has already told it.
    EXPECT_EQ(run.out,
              "(rolled 85 of 100: band 3 of 3, 81 to 90, leads to paragraph 12)\n" + dusk + dusk);
}

// The sample book's first page holds its buttons below the window's lower edge.
TEST(PlayCommand, AClickOnAButtonBelowTheWindowsEdgeSuggestsScrolling) {
    TempFolder folder;
    folder.write("script.txt", "timer\ntimer\nclick 511\nclick 5000\n");
    const test::ToolRun run = test::callTool({"play", std::string(VELMORA_SOURCE_DIR) + "/book",
                                              "--script", (folder.path() / "script.txt").string()});
    EXPECT_EQ(run.exitCode, 2);
    // A button that is on the page but out of sight gets this advice, while one that is absent
    // gets the "no live, visible and enabled button" message.
    EXPECT_EQ(run.err, (folder.path() / "script.txt").string() +
                           ":4: button 5000 is below the window's lower edge, hidden until the "
                           "page is scrolled to it: put 'key End' (or 'key PageDown') before "
                           "the click\n");
}

TEST(PlayCommand, AProgressFileHeldByAnotherReaderStopsTheStartWithOne) {
    TempFolder folder;
    // Declared before the holder, so that the compiled book is destroyed after the reader that was
    // built on it.
    CompileResult book = compileBookFolder(kBook);
    ASSERT_TRUE(book.ok());
    HeadlessReader holder(*book.book, progressFolder(folder));
    // The holder has to be started first: it is its hold on the progress file that the run below
    // meets.
    ASSERT_TRUE(holder.reader.startUp());

    const PlayRun run = play(folder, "dump\nquit\n", dirOption(folder));
    // Exit code 1 is for a reader that could not start; bad scripts and bad command lines give 2.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.dumps.empty());
    EXPECT_THAT(run.err, HasSubstr("velmora play: I cannot the book?\n"));
    // Closed after the checks, so that the file stays held for the whole of the run above.
    holder.quit();
}

TEST(PlayCommand, AFolderThatCannotHoldTheProgressFileStopsTheStartWithOne) {
    TempFolder folder;
    // The path is passed directly because dirOption would create the folder. Under /proc no folder
    // can be made, not even by root.
    const PlayRun run = play(folder, "dump\n", {"--dir", "/proc/velmora-no-such-folder"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("I cannot the book?"));
}

}  // namespace
}  // namespace velmora
