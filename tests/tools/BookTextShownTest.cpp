// The book holds its text in Windows-1252; everything the author tool prints is UTF-8. On the
// fixture book tests/tools/books/accents (é, ’ and € in the book's title, a page title, prose,
// a button's label, a typed answer, a variable's value and a variable's name), each way the
// tool shows the text shows the characters as written, and each JSON output parses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolCall.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::callTool;
using test::TempFolder;
using test::ToolRun;

const std::string kBook = std::string(VELMORA_SOURCE_DIR) + "/tests/tools/books/accents";

// As book.txt writes them.
const std::string kPageTitle = "Caf\xC3\xA9\xE2\x80\x99s \xE2\x82\xAC";
const std::string kProse =
    "It\xE2\x80\x99s 5 \xE2\x82\xAC for the cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
    "e.";
const std::string kLabel = "L\xE2\x80\x99\xC3\xA9t\xC3\xA9 \xC3\xA0 c\xC3\xB4t\xC3\xA9";
const std::string kAnswer = "cr\xC3\xA8me";
const std::string kVariableName = "cl\xC3\xA9 \xC3\xA0 molette";

// How the printed text is looked at. JSON is parsed (invalid UTF-8 fails) and written again
// without escapes, so that the characters can be looked for as they read.
enum class Output {
    Text,       // standard output as it is
    Json,       // one JSON value
    JsonLines,  // one JSON value a line
};

struct ShownCase {
    const char* what;
    std::vector<std::string> arguments;  // after the book; "SCRIPT" stands for the script's path
    Output output;
    std::vector<std::string> shown;  // each appears in what is printed
};

std::string jsonLinesWrittenAgain(const std::string& out) {
    std::string written;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        written += json::parse(line).dump() + "\n";
    }
    return written;
}

std::string printedText(const std::string& out, Output output) {
    switch (output) {
        case Output::Json:
            return json::parse(out).dump();
        case Output::JsonLines:
            return jsonLinesWrittenAgain(out);
        case Output::Text:
            break;
    }
    return out;
}

TEST(BookTextShown, EveryOutputShowsTheCharactersAsWritten) {
    const std::vector<ShownCase> cases = {
        {"dump --text",
         {"dump", kBook, "1", "--text"},
         Output::Text,
         {kPageTitle, kProse, "[1] " + kLabel}},
        {"dump",
         {"dump", kBook, "1"},
         Output::Json,
         {"\"text\":\"" + kPageTitle + "\"", "\"text\":\"" + kProse + " \"",
          "\"label\":\"" + kLabel + "\"", "\"answer1\":\"" + kAnswer + "\""}},
        {"play --script, dump",
         {"play", kBook, "--start", "1", "--script", "SCRIPT"},
         Output::JsonLines,
         {"\"pageTitle\":\"" + kPageTitle + "\"", "\"text\":\"" + kProse + " \"",
          "\"label\":\"" + kLabel + "\"", "\"answer1\":\"" + kAnswer + "\""}},
        {"check", {"check", kBook}, Output::Text, {"variable 1 (" + kVariableName + ")"}},
        {"check --json",
         {"check", kBook, "--json"},
         Output::Json,
         {"\"message\":\"variable 1 (" + kVariableName + ")"}},
    };
    TempFolder folder;
    folder.write("script.txt", "dump\n");
    const std::string script = (folder.path() / "script.txt").string();
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = c.arguments;
        for (std::string& argument : arguments) {
            argument = argument == "SCRIPT" ? script : argument;
        }
        const ToolRun run = callTool(arguments);
        ASSERT_NE(run.exitCode, 2) << run.err;
        const std::string printed = printedText(run.out, c.output);
        for (const std::string& text : c.shown) {
            EXPECT_NE(printed.find(text), std::string::npos) << text << "\nin\n" << printed;
        }
    }
}

// The terminal's transcript of the page is the one `play` shows: the script's `dump text`
// prints it line by line, the title centred, the rest wrapped at 80 columns by characters.
TEST(BookTextShown, PlayScriptTextCountsColumnsByCharacters) {
    TempFolder folder;
    folder.write("script.txt", "dump text\n");
    const ToolRun run = callTool(
        {"play", kBook, "--start", "1", "--script", (folder.path() / "script.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // "Café’s €" is 8 characters: (80 - 8) / 2 blanks before it.
    EXPECT_EQ(run.out, std::string(36, ' ') + kPageTitle + "\n" + kProse + " [1] " + kLabel +
                           " [answer: _____]\n");
}

// What the author types (an answer in a script or at the terminal, a value for --set) is
// UTF-8, compared in the book's character set; a character the set lacks matches nothing.
TEST(BookTextShown, TypedTextIsComparedAsTheAuthorWroteIt) {
    const struct {
        const char* answer;
        const char* pageTitle;  // of the page the answer leads to
    } answers[] = {
        {"cr\xC3\xA8me", "\xC3\x89t\xC3\xA9"},  // crème: the answer
        {"cr\xC3\xAAme", "Non"},                // crême is another word
        {"cr\xC5\x82me", "Non"},                // crłme: ł is in no book
    };
    for (const auto& c : answers) {
        SCOPED_TRACE(c.answer);
        TempFolder folder;
        folder.write("script.txt", std::string("answer 4000 ") + c.answer + "\ndump text\n");
        const ToolRun run = callTool(
            {"play", kBook, "--start", "1", "--script", (folder.path() / "script.txt").string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(c.pageTitle), std::string::npos) << run.out;
    }

    const ToolRun set = callTool(
        {"dump", kBook, "1", "--text", "--set", "t\xC3\xAAte=l\xE2\x80\x99\xC3\xA9t\xC3\xA9"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_NE(set.out.find("for the l\xE2\x80\x99\xC3\xA9t\xC3\xA9."), std::string::npos)
        << set.out;
    const ToolRun unknown = callTool({"dump", kBook, "1", "--text", "--set",
                                      "t\xC3\xAAte=l\xE2\x80\x99"
                                      "et\xC3\xA9"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("did you mean 'l\xE2\x80\x99\xC3\xA9t\xC3\xA9'"), std::string::npos)
        << unknown.err;
}

}  // namespace
}  // namespace velmora
