// `velmora dump` run as a process on the fixture book in tests/markup/books/dump.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using nlohmann::json;

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `velmora dump <fixture> <arguments>`.
ToolRun runDump(const std::string& arguments) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("velmora-dump-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const std::string book = std::string(VELMORA_SOURCE_DIR) + "/tests/markup/books/dump";
    const std::string command = std::string(VELMORA_TOOL) + " dump " + book + " " + arguments +
                                " > " + (scratch / "out").string() + " 2> " +
                                (scratch / "err").string();
    const int status = std::system(command.c_str());
    ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(scratch / "out"),
                readFile(scratch / "err")};
    std::filesystem::remove_all(scratch);
    return run;
}

TEST(DumpCommand, PrintsTheBuiltPageAsJson) {
    const ToolRun run = runDump("2");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const json page = json::parse(run.out);

    const json expectedItems = json::parse(R"([
        {"kind": 12, "text": "The Door"},
        {"kind": 13, "ref": 1701, "inline": 0},
        {"kind": 1, "text": "A door stands in the wall. You hold the key. "},
        {"kind": 15, "ref": 0}, {"kind": 9}, {"kind": 5}, {"kind": 15, "ref": 1}, {"kind": 6},
        {"kind": 15, "ref": 2}, {"kind": 15, "ref": 3},
        {"kind": 1, "text": "at the door "}, {"kind": 9}])");
    EXPECT_EQ(page["items"], expectedItems);
    EXPECT_EQ(page["buttons"], json::parse(R"([
        {"id": 5000, "label": "Open it", "picture": null, "bold": false},
        {"id": 5001, "label": "pay a coin", "picture": null, "bold": true},
        {"id": 5002, "label": "Pick the lock", "picture": null, "bold": false},
        {"id": 5003, "label": "Start over", "picture": null, "bold": false}])"));
    EXPECT_EQ(page["answerBoxes"], json::array());

    ASSERT_EQ(page["hotwords"].size(), 4u);
    EXPECT_EQ(page["hotwords"][1], json::parse(R"({
        "kind": "R", "variable": 1, "value": 4, "threshold2": 0, "threshold3": 0,
        "answer1": "", "answer2": "", "answer3": "", "controlId": 5001,
        "target": 16, "elseTarget": 0, "target2": 0, "target3": 0})"));
    EXPECT_EQ(page["hotwords"][2]["kind"], "L");
    EXPECT_EQ(page["hotwords"][2]["value"], 6);
    EXPECT_EQ(page["hotwords"][2]["elseTarget"], 18);
    EXPECT_EQ(page["hotwords"][3]["kind"], "u");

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
    const ToolRun run = runDump("2 --set 2=1 --set 1=7 --flag 2=1 --main-page 30 --seed 5");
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
    const ToolRun before = runDump("3");
    ASSERT_EQ(before.exitCode, 0) << before.err;
    EXPECT_EQ(json::parse(before.out)["hotwords"], json::array());
    const ToolRun run = runDump("3 --reached 0=1");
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
    const ToolRun run = runDump("2 --layout 300 200");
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
        "0",
        "532",
        "x",
        "2 --set 107=1",
        "2 --set 1",
        "2 --flag 1=2",
        "2 --reached 16=1",
        "2 --main-page 0",
        "2 --seed -1",
        "2 --set 1=x",
        "2 --layout 0 200",
        "2 --layout 300 x",
    };
    for (const char* argument : arguments) {
        SCOPED_TRACE(argument);
        const ToolRun run = runDump(argument);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    EXPECT_EQ(runDump("2 --colour red").exitCode, 2);  // the command line parser's own check
}

}  // namespace
}  // namespace velmora
