// `velmora play` without a script, called in process with keystrokes as its input, on the fixture
// book in tests/tools/books/play: a road, a sign whose broken condition shows a message, a
// gate whose lock takes the answer "open" (ringing BELL), the tower behind it and a locked
// page. Neither input nor output is a terminal, so pages are 80 columns wide and never bold,
// and every line typed is echoed after its prompt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "progress/ProgressFile.h"
#include "progress/ProgressImage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolCall.h"
#include "tools/explore/StateSearch.h"

namespace velmora {
namespace {

using test::readFile;
using test::TempFolder;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kBook = std::string(VELMORA_SOURCE_DIR) + "/tests/tools/books/play";

constexpr int kGatePage = 11;
constexpr int kTowerPage = 12;

using TerminalRun = test::ToolRun;

// Calls `velmora play <fixture> --dir <folder>/progress` in process with `keys` as its input.
TerminalRun play(const TempFolder& folder, const std::string& keys) {
    const auto progress = folder.path() / "progress";
    std::filesystem::create_directories(progress);
    return test::callTool({"play", kBook, "--dir", progress.string()}, keys);
}

// The page index the progress file keeps, or -1 when nothing was written.
int savedPage(const TempFolder& folder) {
    const std::string bytes = readFile(folder.path() / "progress" / ProgressFile::kFileName);
    if (bytes.size() < static_cast<std::size_t>(ProgressImage::kSavedPageIndexOffset + 2)) {
        return -1;
    }
    const auto byte = [&](int offset) { return static_cast<unsigned char>(bytes.at(offset)); };
    return byte(ProgressImage::kSavedPageIndexOffset) |
           byte(ProgressImage::kSavedPageIndexOffset + 1) << 8;
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Three presses of Enter: the presents page and the title page go on with the splash timer,
// the opening credits with Next.
const char* const kToTheRoad = "\n\n\n";

const char* const kRoad =
    "\n"
    "                                    The road\n"
    "A road runs north. [1] Walk north [2] Read the sign\n";
const char* const kGate =
    "\n"
    "                                    The gate\n"
    "A gate with a lock. [answer: ____]\n";
// The tower has no way on: an ending.
const char* const kTower =
    "\n"
    "                                   The tower\n"
    "You made it.\n"
    "(this is an ending: type beginning to start the story again, or quit)\n";

TEST(PlayTerminal, PlaysAChoiceAnAnswerInfoAndBackThenSavesOnQuit) {
    TempFolder folder;
    const TerminalRun run = play(folder, std::string(kToTheRoad) + "1\nopen\ninfo\nback\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string splash =
        "\n"
        "                                [picture: gate]\n"
        "\n"
        "                                    Presents\n"
        "(press Enter to go on)\n"
        "> \n"
        "\n"
        "                                [picture: gate]\n"
        "\n"
        "                                    The Gate\n"
        "(press Enter to go on)\n"
        "> \n"
        "\n"
        "                                    The Gate\n"
        "                                      v1.2\n"
        "author: A. Writer\n"
        "contact:\n"
        "support:\n"
        "copyright:\n"
        "\n"
        "[1] INSTRUCTIONS\n"
        "> \n";
    EXPECT_EQ(run.out, splash + kRoad + "> 1\n(sound: BELL)\n" + kGate + "? open\n" + kTower +
                           "> info\n"
                           "\n"
                           "You have the following items\n"
                           "> back\n" +
                           kTower + "> quit\n");
    EXPECT_EQ(savedPage(folder), kTowerPage);
}

TEST(PlayTerminal, TheEndOfInputSavesAndTheNextRunResumesThere) {
    TempFolder folder;
    ASSERT_EQ(play(folder, std::string(kToTheRoad) + "1\n").exitCode, 0);
    EXPECT_EQ(savedPage(folder), kGatePage);

    // No splash pages: the gate at once, and its answer box takes the answer.
    const TerminalRun resumed = play(folder, "open\nquit\n");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_EQ(resumed.out,
              std::string("(sound: BELL)\n") + kGate + "? open\n" + kTower + "> quit\n");
    EXPECT_EQ(savedPage(folder), kTowerPage);
}

struct Refusal {
    const char* line;
    const char* reply;
};

// On the road: Rtrn, Next and Prev lead nowhere, and mistakes are answered without leaving it.
TEST(PlayTerminal, DisabledCommandsAndMistakesSaySoAndKeepThePage) {
    const Refusal cases[] = {
        {"back", "'back' is not available on this page."},
        {"next", "'next' is not available on this page."},
        {"prev", "'prev' is not available on this page."},
        {"3", "There is no choice 3 on this page: choose 1 to 2."},
        {"0", "There is no choice 0 on this page: choose 1 to 2."},
        {"fly", "There is no command 'fly'; type help for the commands."},
        {"infos", "There is no command 'infos', did you mean 'info'?"},
        {"goto", "'goto' needs a word after it; type help for the commands."},
        {"vars now", "'vars' takes no words; type help for the commands."},
        {"goto 99", "goto 99: paragraph 99 has no text"},
        {"set coins", "set needs NAME=VALUE, not 'coins'"},
        {"set purse=1", "set purse=1: no variable is named 'purse'"},
        {"", "Type a choice's number or a command (help lists them)."},
    };
    std::string keys = kToTheRoad;
    for (const Refusal& refusal : cases) {
        keys += std::string(refusal.line) + "\n";
    }
    TempFolder folder;
    const TerminalRun run = play(folder, keys + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.line);
        EXPECT_THAT(run.out,
                    HasSubstr(std::string("> ") + refusal.line + "\n" + refusal.reply + "\n> "));
    }
    EXPECT_EQ(occurrences(run.out, "The road"), 1);
    EXPECT_EQ(savedPage(folder), 2);
}

TEST(PlayTerminal, MessagesShowInlineAndHelpOpensTheInstructions) {
    TempFolder folder;
    const TerminalRun run = play(folder, std::string(kToTheRoad) + "2\nhelp\nback\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("> 2\n-- message: Can't remove an operand from an empty "
                                   "stack! --\n\n"
                                   "                                    The sign\n"));
    EXPECT_THAT(run.out, HasSubstr("[picture: help] Displays this screen\n"));
    EXPECT_THAT(run.out, HasSubstr("Type a choice's number to click it, or a command:\n"));
    // Rtrn builds the sign again, and with it the message.
    EXPECT_THAT(run.out, HasSubstr("> back\n-- message: Can't remove an operand from an empty "
                                   "stack! --\n\n                                    The sign\n"));
}

// At the `? ` prompt a line is the answer, a line starting with / a command or a choice.
TEST(PlayTerminal, TheAnswerPromptTakesCommandsAfterASlash) {
    TempFolder folder;
    const TerminalRun run =
        play(folder, std::string(kToTheRoad) + "1\n/1\n/info\n/back\nshut\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("? /1\nThis page has no choices.\n? /info\n"));
    EXPECT_THAT(run.out, HasSubstr("> /back\n(sound: BELL)\n" + std::string(kGate) +
                                   "? shut\n\n"
                                   "                                     Locked\n"));
}

// Only Start over asks Yes/No: "no" leaves the story as it was, "yes" starts it again.
TEST(PlayTerminal, StartOverAsksAndOnlyYesStartsAgain) {
    TempFolder folder;
    const std::string toTheTower = std::string(kToTheRoad) + "1\nopen\n";
    const TerminalRun declined = play(folder, toTheTower + "beginning\nno\nquit\n");
    ASSERT_EQ(declined.exitCode, 0) << declined.err;
    EXPECT_THAT(declined.out, HasSubstr("> beginning\nDo you really want to start again? "
                                        "(yes/no) no\n> quit\n"));
    EXPECT_EQ(savedPage(folder), kTowerPage);

    const TerminalRun accepted = play(folder, "beginning\nmaybe\ny\nquit\n");
    ASSERT_EQ(accepted.exitCode, 0) << accepted.err;
    EXPECT_THAT(accepted.out, HasSubstr("(yes/no) maybe\nDo you really want to start again? "
                                        "(yes/no) y\n" +
                                        std::string(kRoad) + "> quit\n"));
    EXPECT_EQ(savedPage(folder), 2);
}

// The Sounds page's check box is a choice; what it is set to is kept in the progress file.
TEST(PlayTerminal, TheSoundsCheckBoxIsAChoiceAndItsSettingIsSaved) {
    TempFolder folder;
    const TerminalRun run = play(folder, std::string(kToTheRoad) + "sounds\n1\n2\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("[1] [x] Sound"));
    EXPECT_THAT(run.out, HasSubstr("> 1\n\n"));
    EXPECT_THAT(run.out, HasSubstr("[1] [ ] Sound"));
    EXPECT_THAT(run.out, HasSubstr("> 2\n" + std::string(kRoad)));

    const TerminalRun again = play(folder, "sounds\nquit\n");
    EXPECT_THAT(again.out, HasSubstr("[1] [ ] Sound"));
    EXPECT_THAT(again.out, Not(HasSubstr("[x] Sound")));
}

// `where` names the paragraph on screen as the source does: the gate is `[paragraph 10 gate]`
// (its answer box takes the command after a slash).
TEST(PlayTerminal, WhereNamesTheParagraphOnScreen) {
    TempFolder folder;
    const TerminalRun run = play(folder, std::string(kToTheRoad) + "where\n1\n/where\n/quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("> where\nparagraph 1\n"));
    EXPECT_THAT(run.out, HasSubstr("? /where\nparagraph 10 gate\n"));
}

// For testing a book: the variables by name, a value set on the page's entry state (the gate
// adds 5 coins as it is built, so 3 becomes 8), a jump by name, and commands after ':' at the
// answer prompt, where a bare word is the answer.
TEST(PlayTerminal, VarsSetAndGotoTestTheStoryAndColonStartsACommandAtTheAnswerPrompt) {
    TempFolder folder;
    const TerminalRun run =
        play(folder, std::string(kToTheRoad) + "vars\ngoto gate\n:set coins=3\n:vars\nwhere\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("> vars\n0 (coins) = 0\n> goto gate\n(sound: BELL)\n" +
                                   std::string(kGate) + "? :set coins=3\n(sound: BELL)\n" + kGate +
                                   "? :vars\n0 (coins) = 8\n? where\n"));
    // `where` was the answer: a wrong one, which leads to the locked page.
    EXPECT_THAT(run.out, HasSubstr("? where\n\n                                     Locked\n"));
}

TEST(PlayTerminal, StartAndSetBeginThereWithThoseValues) {
    TempFolder folder;
    const auto progress = folder.path() / "progress";
    std::filesystem::create_directories(progress);
    const TerminalRun run = test::callTool(
        {"play", kBook, "--dir", progress.string(), "--start", "11", "--set", "coins=4"},
        "vars\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kTower) + "> vars\n0 (coins) = 4\n> quit\n");
}

// The fixture book in tests/tools/books/dice: at the ford, "Wade across" rolls 1 to 12 of 20 to
// the far bank and else to the current; "Wait" rolls 1 to 30 of 100 to the far bank, the next
// 50 to the current, the next 10 to dusk and the rest to night; "Leap" rolls only 1 of 20 to the
// far bank. The ford lights the lantern, a list variable, and sets its flag.
const std::string kDiceBook = std::string(VELMORA_SOURCE_DIR) + "/tests/tools/books/dice";

TerminalRun playDice(const std::vector<std::string>& options, const std::string& keys) {
    std::vector<std::string> arguments = {"play", kDiceBook};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return test::callTool(arguments, keys);
}

struct RollCase {
    const char* choice;
    int sides;
    int roll;  // forced through the seed
    const char* told;
    const char* title;  // of the page the roll leads to
};

// After the click the roll is told (the number, which outcome with its numbers, and where it
// leads), then the page it led to.
TEST(PlayTerminal, EachRollIsToldWithItsNumberOutcomeAndTarget) {
    const RollCase cases[] = {
        {"1", 20, 12,
         "(rolled 12 of 20: within the chance, 1 to 12, leads to paragraph 10 far-bank)",
         "The far bank"},
        {"1", 20, 13, "(rolled 13 of 20: past the chance, 13 to 20, leads to paragraph 11)",
         "The current"},
        {"2", 100, 1, "(rolled 1 of 100: band 1 of 3, 1 to 30, leads to paragraph 10 far-bank)",
         "The far bank"},
        {"2", 100, 80, "(rolled 80 of 100: band 2 of 3, 31 to 80, leads to paragraph 11)",
         "The current"},
        {"2", 100, 81, "(rolled 81 of 100: band 3 of 3, 81 to 90, leads to paragraph 12)", "Dusk"},
        {"2", 100, 100, "(rolled 100 of 100: the rest, 91 to 100, leads to paragraph 13)", "Night"},
        {"3", 20, 1, "(rolled 1 of 20: within the chance, only 1, leads to paragraph 10 far-bank)",
         "The far bank"},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.told);
        const std::string seed = std::to_string(seedForRoll(c.sides, c.roll));
        const TerminalRun run =
            playDice({"--start", "ford", "--seed", seed}, std::string(c.choice) + "\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string told = std::string("> ") + c.choice + "\n" + c.told + "\n\n";
        EXPECT_THAT(run.out, HasSubstr(told));
        EXPECT_NE(run.out.find(c.title, run.out.find(told)), std::string::npos);
        EXPECT_EQ(occurrences(run.out, "(rolled "), 1);
    }
}

// A list variable shows its value with the entry's text, and its flag once set.
TEST(PlayTerminal, VarsShowsAListsEntryAndItsFlag) {
    const TerminalRun run = playDice({"--start", "far-bank"}, "vars\ngoto ford\nvars\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("> vars\n0 lantern = 0 dark\n1 (luck) = 0\n> goto ford\n"));
    EXPECT_THAT(run.out, HasSubstr("> vars\n0 lantern = 1 lit, flag set\n1 (luck) = 0\n> quit\n"));
}

}  // namespace
}  // namespace velmora
