// `velmora play` without a script, called in process with keystrokes as its input, on the fixture
// book in tests/tools/books/play: a road, a sign whose broken condition shows a message, a
// gate whose lock takes the answer "open" (ringing BELL), the tower behind it and a locked
// page. Neither input nor output is a terminal, so pages are 80 columns wide and never bold,
// and every line typed is echoed after its prompt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "progress/ProgressFile.h"
#include "progress/ProgressImage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolCall.h"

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

}  // namespace
}  // namespace velmora
