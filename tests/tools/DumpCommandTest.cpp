// `velmora dump`, called in process, on the fixture books in tests/markup/books/dump (a door with
// buttons, an answer box and a restart point) and tests/tools/books/text (prose that wraps,
// pictures, variables that share a `name:`).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolCall.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::arguments;
using test::callTool;
using test::readFile;
using test::TempFolder;
using test::ToolRun;

const std::string kDoorBook = std::string(VELMORA_SOURCE_DIR) + "/tests/markup/books/dump";
const std::string kTextBook = std::string(VELMORA_SOURCE_DIR) + "/tests/tools/books/text";

// Calls `velmora dump <book> <words>`.
ToolRun runDumpOf(const std::string& book, const std::string& words) {
    return callTool(arguments({"dump", book}, words));
}

ToolRun runDump(const std::string& arguments) {
    return runDumpOf(kDoorBook, arguments);
}

TEST(DumpCommand, PrintsTheBuiltPageAsJson) {
    const ToolRun run = runDump("1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const json page = json::parse(run.out);
    EXPECT_EQ(page["page"], 2);
    EXPECT_EQ(page["paragraph"], 1);
    EXPECT_EQ(page["paragraphName"], nullptr);

    const json expectedItems = json::parse(R"([
        {"kind": 12, "kindName": "title", "text": "The Door"},
        {"kind": 13, "kindName": "picture", "ref": 1701, "inline": 0},
        {"kind": 1, "kindName": "text", "text": "A door stands in the wall. You hold the key. "},
        {"kind": 15, "kindName": "button", "ref": 0}, {"kind": 9, "kindName": "lineBreak"},
        {"kind": 5, "kindName": "boldOn"}, {"kind": 15, "kindName": "button", "ref": 1},
        {"kind": 6, "kindName": "boldOff"},
        {"kind": 15, "kindName": "button", "ref": 2}, {"kind": 15, "kindName": "button", "ref": 3},
        {"kind": 1, "kindName": "text", "text": "at the door "},
        {"kind": 9, "kindName": "lineBreak"}])");
    EXPECT_EQ(page["items"], expectedItems);
    EXPECT_EQ(page["buttons"], json::parse(R"([
        {"id": 5000, "label": "Open it", "picture": null, "bold": false},
        {"id": 5001, "label": "pay a coin", "picture": null, "bold": true},
        {"id": 5002, "label": "Pick the lock", "picture": null, "bold": false},
        {"id": 5003, "label": "Start over", "picture": null, "bold": false}])"));
    EXPECT_EQ(page["answerBoxes"], json::array());

    ASSERT_EQ(page["hotwords"].size(), 4u);
    EXPECT_EQ(page["hotwords"][1], json::parse(R"({
        "kind": "R", "kindName": "setValue", "variable": 1, "value": 4, "threshold2": 0, "threshold3": 0,
        "answer1": "", "answer2": "", "answer3": "", "controlId": 5001,
        "target": 16, "elseTarget": 0, "target2": 0, "target3": 0})"));
    EXPECT_EQ(page["hotwords"][0]["kindName"], "goTo");
    EXPECT_EQ(page["hotwords"][2]["kind"], "L");
    EXPECT_EQ(page["hotwords"][2]["kindName"], "chance");
    EXPECT_EQ(page["hotwords"][2]["value"], 6);
    EXPECT_EQ(page["hotwords"][2]["elseTarget"], 18);
    EXPECT_EQ(page["hotwords"][3]["kind"], "u");
    EXPECT_EQ(page["hotwords"][3]["kindName"], "restart");

    EXPECT_EQ(page["next"], json::parse(R"({"mode": 1, "value": 12})"));
    EXPECT_EQ(page["prev"], json::parse(R"({"mode": 1, "value": 2})"));
    EXPECT_EQ(page["messages"], json::array());
    EXPECT_EQ(page["sounds"], json::parse(R"([{"request": "play", "name": "BELL"}])"));
    EXPECT_EQ(page["variables"],
              json::parse(R"([{"variable": 1, "name": "coins", "flag": 3, "value": 3}])"));
    EXPECT_EQ(page["restartPoints"],
              json::parse(R"([{"restartPoint": 0, "reached": 1, "paragraph": 1}])"));
}

TEST(DumpCommand, OptionsSetTheStateBeforeTheBuild) {
    const ToolRun run = runDump("1 --set 2=1 --set 1=7 --flag 2=1 --main-page 30 --seed 5");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json page = json::parse(run.out);
    EXPECT_EQ(page["answerBoxes"], json::parse(R"([{"id": 4000, "maximumCharacters": 5}])"));
    EXPECT_EQ(page["hotwords"][0]["kind"], "S");
    EXPECT_EQ(page["hotwords"][0]["answer2"], "push");
    EXPECT_EQ(page["hotwords"][1]["value"], 4);  // 3 + 1: <R %1 3> ran first
    EXPECT_EQ(page["restartPoints"][0]["paragraph"], 29);
    // Variable 1 was 7 and is 3 now; variable 2's flag and value are as the options set them.
    EXPECT_EQ(page["variables"],
              json::parse(R"([{"variable": 1, "name": "coins", "flag": 3, "value": 3}])"));
}

TEST(DumpCommand, ReachedRestartPointOffersItsHotwordOnAnotherPage) {
    const ToolRun before = runDump("2");
    ASSERT_EQ(before.exitCode, 0) << before.err;
    EXPECT_EQ(json::parse(before.out)["hotwords"], json::array());
    const ToolRun run = runDump("2 --reached 0=1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json page = json::parse(run.out);
    ASSERT_EQ(page["hotwords"].size(), 1u);
    EXPECT_EQ(page["hotwords"][0]["kind"], "u");
    EXPECT_EQ(page["restartPoints"], json::array());
}

// Pixels by hand from the headless metrics: the reader's fonts are 21 high, so a line of text
// is 25 high and 7 pixels a character; at 300 x 200 the right limit is 276, the text area
// ends at 175 and the scroll page is 157.
TEST(DumpCommand, LayoutAddsWhatThePaintDrew) {
    const ToolRun run = runDump("1 --layout 300 200");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json page = json::parse(run.out);
    const json& drawn = page["drawn"];
    ASSERT_GE(drawn.size(), 5u);
    EXPECT_EQ(drawn[0], json::parse(R"({"type": "text", "x": 0, "y": 0, "width": 300,
        "height": 25, "text": "The Door", "bold": false,
        "flags": ["center", "top", "singleLine", "noPrefix"]})"));
    EXPECT_EQ(drawn[1], json::parse(R"({"type": "invert", "x": 0, "y": 0, "width": 300,
        "height": 25})"));
    EXPECT_EQ(drawn[2], json::parse(R"({"type": "picture", "x": 24, "y": 25, "width": 24,
        "height": 16, "bitmap": 1701})"));
    // The run fills its first line by itself and is drawn at once between the margins.
    EXPECT_EQ(drawn[3]["text"], "A door stands in the wall. You ");
    EXPECT_EQ(drawn[3]["y"], 41);
    EXPECT_EQ(drawn[3]["width"], 252);
    // "hold the key. " (98 pixels) shares its line with the first button, 2 pixels after it.
    EXPECT_EQ(page["controls"][0], json::parse(R"({"id": 5000, "x": 122, "y": 67,
        "width": 61, "height": 29, "visible": true, "focus": false})"));
    EXPECT_EQ(page["contentHeight"], 154);
    EXPECT_EQ(page["scroll"], json::parse(R"({"minimum": 0, "maximum": 156, "page": 157,
        "position": 0})"));
}

TEST(DumpCommand, BadPageOrOptionGivesOneLineAndExitCodeTwo) {
    const char* const arguments[] = {
        "531",
        "-1",
        "",
        "1 --page 2",
        "--page 0",
        "--page 532",
        "1 --set 107=1",
        "1 --set 1",
        "1 --set =1",
        "1 --flag 1=2",
        "1 --reached 16=1",
        "1 --main-page 0",
        "1 --seed -1",
        "1 --set 1=x",
        "1 --layout 0 200",
        "1 --layout 300 x",
    };
    for (const char* argument : arguments) {
        SCOPED_TRACE(argument);
        const ToolRun run = runDump(argument);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    EXPECT_EQ(runDump("1 --colour red").exitCode, 2);  // the command line parser's own check
}

TEST(DumpCommand, NeitherAParagraphNorAPageSaysSo) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "velmora dump: give a paragraph (a number from 0 to 530 or a name) or --page N\n"},
        {"--set 1=1",
         "velmora dump: give a paragraph (a number from 0 to 530 or a name) or --page N\n"},
        {"1 --page 2", "velmora dump: give a paragraph or --page, not both\n"}};
    for (const auto& [argument, err] : cases) {
        SCOPED_TRACE(argument);
        const ToolRun run = runDump(argument);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, err);
    }
}

const std::string kPlayBook = std::string(VELMORA_SOURCE_DIR) + "/tests/tools/books/play";

// The text of the first text item, or "".
std::string firstText(const json& items) {
    for (const json& item : items) {
        if (item["kindName"] == "text") {
            return item["text"];
        }
    }
    return "";
}

struct BuiltInPageCase {
    const char* arguments;
    const char* firstText;    // the text of the page's first text item
    const char* firstButton;  // the label of its first button, or "" for none
};

// The play fixture has no paragraphs 5 and 6: the reader builds the Information Screen and the
// hints page itself, and the dump shows them as it does, not a missing paragraph.
TEST(DumpCommand, TheReadersOwnInformationAndHintsPagesAreShownAsTheReaderBuildsThem) {
    const BuiltInPageCase cases[] = {
        {"5", "You have the following items", ""},
        {"--page 6", "You have the following items", ""},
        {"5 --flag coins=1", "You have the following items", "coins"},
        {"5 --set coins=3 --flag coins=1 --layout 414 552", "You have the following items",
         "coins"},
        {"6", "The idea of an Ve", ""},
    };
    for (const BuiltInPageCase& built : cases) {
        SCOPED_TRACE(built.arguments);
        const ToolRun run = runDumpOf(kPlayBook, built.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const json page = json::parse(run.out);
        EXPECT_EQ(page["messages"], json::array());
        EXPECT_EQ(page["sounds"], json::array());
        EXPECT_THAT(firstText(page["items"]), ::testing::StartsWith(built.firstText));
        if (*built.firstButton == '\0') {
            EXPECT_EQ(page["buttons"], json::array());
        } else {
            ASSERT_FALSE(page["buttons"].empty());
            EXPECT_EQ(page["buttons"][0]["label"], built.firstButton);
        }
    }
    EXPECT_EQ(runDumpOf(kPlayBook, "5 --text").out, "You have the following items\n");
}

// A book that gives paragraph 5 text shows it there.
TEST(DumpCommand, AnInformationParagraphWithTextIsThatParagraph) {
    TempFolder folder;
    folder.write("src/book.txt",
                 "[book]\ntitle: T\n[paragraph 1]\nOne. <G>\n[paragraph 2]\nTwo. <G>\n"
                 "[paragraph 3]\nThree. <G>\n[paragraph 4]\nFour. <G>\n[paragraph 5]\n"
                 "<H>What you carry<J> Nothing yet. <G>\n");
    const ToolRun run = runDumpOf((folder.path() / "src").string(), "5");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json page = json::parse(run.out);
    EXPECT_EQ(page["items"][0]["text"], "What you carry");
    EXPECT_EQ(page["messages"], json::array());
}

// The paragraph number is what the author writes; --page keeps the page index (one more).
TEST(DumpCommand, TheParagraphNumberAndPageIndexBuildTheSamePage) {
    const ToolRun byParagraph = runDump("2");
    const ToolRun byPage = runDump("--page 3");
    ASSERT_EQ(byParagraph.exitCode, 0) << byParagraph.err;
    ASSERT_EQ(byPage.exitCode, 0) << byPage.err;
    EXPECT_EQ(byParagraph.out, byPage.out);
    EXPECT_EQ(json::parse(byParagraph.out)["items"][0]["text"], "Start again");
}

// Numbers on the command line are decimal: a leading zero does not make them octal.
TEST(DumpCommand, NumbersWithLeadingZerosAreDecimal) {
    const ToolRun zeros = runDump("--page 010 --main-page 030 --seed 05");
    const ToolRun plain = runDump("--page 10 --main-page 30 --seed 5");
    ASSERT_EQ(zeros.exitCode, 0) << zeros.err;
    EXPECT_EQ(zeros.out, plain.out);
    EXPECT_EQ(nlohmann::json::parse(zeros.out)["page"], 10);
}

// Variables by their source name or unique `name:`, list values by their text, restart points'
// paragraphs by number: the same state as the numbers give.
TEST(DumpCommand, SetAndFlagTakeNamesAndValueTexts) {
    const ToolRun byNumber = runDump("1 --set 2=1 --set 1=7 --flag 2=1");
    const ToolRun byName = runDump("1 --set key=lost --set coins=7 --flag key=1");
    ASSERT_EQ(byName.exitCode, 0) << byName.err;
    EXPECT_EQ(byName.out, byNumber.out);
    EXPECT_EQ(json::parse(byName.out)["hotwords"][0]["kind"], "S");  // key lost: the answer box

    const ToolRun picture = runDumpOf(kTextBook, "1 --set portrait=owl");
    const ToolRun pictureIndex = runDumpOf(kTextBook, "1 --set 4=1");
    ASSERT_EQ(picture.exitCode, 0) << picture.err;
    EXPECT_EQ(picture.out, pictureIndex.out);
}

struct BadOption {
    const char* arguments;
    const char* error;  // the whole line on standard error
};

TEST(DumpCommand, UnknownNamesAndValuesOutOfRangeAreErrors) {
    const BadOption cases[] = {
        {"1 --set owel=1",
         "velmora dump: --set owel=1: no variable is named 'owel', did you "
         "mean 'owl'?"},
        {"1 --set owl=frendly",
         "velmora dump: --set owl=frendly: 'frendly' is not a value of "
         "variable 0 (owl), did you mean 'friendly'?"},
        {"1 --flag lamb=1",
         "velmora dump: --flag lamb=1: no variable is named 'lamb', did you "
         "mean 'lamp'?"},
        {"1 --set lamp=dark",
         "velmora dump: --set lamp=dark: 'lamp' is the name of variables 2 "
         "and 3: give its number"},
        {"1 --set portrait=cat",
         "velmora dump: --set portrait=cat: 'cat' is not a value of "
         "variable 4 (portrait)"},
        {"qwerty", "velmora dump: paragraph qwerty: no paragraph is named 'qwerty'"},
        // A list holds its entries' indexes only: 257 is not read as 257 mod 256.
        {"1 --set owl=3",
         "velmora dump: --set owl=3: variable 0 (owl) holds the entries 0 to 2, "
         "not 3"},
        {"1 --set 0=257",
         "velmora dump: --set 0=257: variable 0 (owl) holds the entries 0 to 2, "
         "not 257"},
        // A number holds what its assignments are clamped to, minimum to count - 1.
        {"1 --set oil=9", "velmora dump: --set oil=9: variable 1 (oil) holds 2 to 8, not 9"},
        {"1 --set oil=1", "velmora dump: --set oil=1: variable 1 (oil) holds 2 to 8, not 1"},
        {"1 --set oil=many",
         "velmora dump: --set oil=many: variable 1 (oil) is a number: 'many' "
         "is not one"},
        {"1 --set 5=1",
         "velmora dump: --set 5=1: variable 5 has no values: it holds only 0, "
         "not 1"},
        {"1 --reached 0=99999",
         "velmora dump: --reached 0=99999: paragraph 99999 is not between "
         "0 and 530"},
        {"1 --reached 0=nowhere",
         "velmora dump: --reached 0=nowhere: no paragraph is named "
         "'nowhere'"},
    };
    for (const BadOption& bad : cases) {
        SCOPED_TRACE(bad.arguments);
        const ToolRun run = runDumpOf(kTextBook, bad.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(bad.error) + "\n");
    }
}

TEST(DumpCommand, ValuesAtTheEndsOfTheirRangesAreTaken) {
    for (const char* argument : {"1 --set oil=2", "1 --set oil=8", "1 --set owl=2",
                                 "1 --set owl=asleep", "1 --set 5=0", "1 --reached 15=530"}) {
        SCOPED_TRACE(argument);
        const ToolRun run = runDumpOf(kTextBook, argument);
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    EXPECT_THAT(runDumpOf(kTextBook, "1 --set oil=8 --text").out,
                ::testing::HasSubstr("which holds 8 measures"));
}

// The page as `velmora play` shows it, 80 columns wide on a pipe: the title centred, prose
// wrapped at blanks, a value glued to the word after it, a word longer than a line cut, the
// pictures by their files' names, the choices numbered and the answer box as wide as its answer.
TEST(DumpCommand, TextPrintsThePageAsPlayShowsIt) {
    const ToolRun run = runDumpOf(kTextBook, "1 --set owl=friendly --text");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "                                    The owl\n"
              "[picture: owl]\n"
              "                                     Night\n"
              "The owl is friendly. It watches the lamp, which holds 0 measures of oil, from\n"
              "the top of a very long shelf of unreadable books.\n"
              "Supercalifragilisticexpialidociousandthensomemorelettersuntilthewordislongerthan\n"
              "aline ends here. [picture: lamp] A lamp.\n"
              "[1] [picture: lamp] [2] friendly [answer: ____]\n");

    const ToolRun door = runDump("1 --text");
    ASSERT_EQ(door.exitCode, 0) << door.err;
    EXPECT_EQ(door.out,
              "(sound: BELL)\n"
              "                                    The Door\n"
              "[picture: door]\n"
              "A door stands in the wall. You hold the key. [1] Open it\n"
              "[2] pay a coin [3] Pick the lock [4] Start over at the door\n");
}

// Names given in the source (`[paragraph 20 yard]`) name the paragraph to dump, a paragraph
// of --reached and a variable, and the JSON shows the paragraph's name.
TEST(DumpCommand, SourceNamesNameParagraphsAndVariables) {
    test::TempFolder folder;
    folder.write("book.txt", R"([variable 7 owl]
name: the owl
values: wary | friendly

[paragraph 1]
<H>Start<J> <M "Go" 20> <G>

[paragraph 20 yard]
<H>The yard<J> The owl is <l %7>. <s *0> <G>
)");
    const CompileResult compiled = compileBookFolder(folder.path());
    if (!compiled.ok() || !compiled.book->names().paragraphNamed("yard")) {
        GTEST_SKIP() << "the compiler does not read names in section headers yet";
    }
    const ToolRun run =
        runDumpOf(folder.path().string(), "yard --set owl=friendly --reached 0=yard");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json page = json::parse(run.out);
    EXPECT_EQ(page["paragraph"], 20);
    EXPECT_EQ(page["paragraphName"], "yard");
    EXPECT_EQ(page["items"][1]["text"], "The owl is friendly. ");
    EXPECT_EQ(runDumpOf(folder.path().string(), "yarn").err,
              "velmora dump: paragraph yarn: no paragraph is named 'yarn', did you mean "
              "'yard'?\n");
    EXPECT_EQ(runDumpOf(folder.path().string(), "20 --set owll=1").err,
              "velmora dump: --set owll=1: no variable is named 'owll', did you mean 'owl'?\n");
}

}  // namespace
}  // namespace velmora
