// `velmora check`, called in process: its lines, its summary, its JSON and its exit codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/checker/CheckerFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolCall.h"

namespace velmora {
namespace {

using test::callTool;
using test::readFile;
using test::TempFolder;
using test::ToolRun;

// A source folder holding the base book with this paragraph 7; the pictures and sounds the
// base book names are there.
std::string writeBook(const TempFolder& folder, const std::string& paragraph7) {
    // A BMP header of a picture 1 by 1 pixel, 24 bits per pixel.
    std::string bmp(58, '\0');
    // The 58 bytes are the 14-byte file header, the 40-byte info header at offset 14 and one pixel
    // row padded from 3 to 4 bytes. The fields are little-endian, so setting the low byte is
    // enough for values this small.
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[14] = 40;
    bmp[18] = 1;
    bmp[22] = 1;
    bmp[26] = 1;
    bmp[28] = 24;
    folder.write("src/a.bmp", bmp);
    folder.write("src/b.bmp", bmp);
    // The length is given because the literal holds zero bytes: without it the string would end
    // after the fifth character.
    folder.write("src/ding.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    // The text goes straight after the base book, so the line numbers the tests expect depend on
    // the length of kBaseBook: a line added there moves the 26 below.
    folder.write("src/book.txt", std::string(test::kBaseBook) + paragraph7);
    return (folder.path() / "src").string();
}

TEST(CheckCommand, ACleanBookPrintsItsSummaryAndExitsWithZero) {
    TempFolder folder;
    const std::string source = writeBook(folder, "Seven. <M \"Back\" 1> <G>\n");
    const ToolRun run = callTool({"check", source});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "velmora check: 0 errors, 0 warnings\n");
    EXPECT_EQ(run.err, "");
}

// In `<V 9> <K> <G>` the picture error points at the number, column 4, while the warning points at
// the opening `<` of `<K>`, column 7. The summary uses the singular for a count of one.
TEST(CheckCommand, FindingsComeOneALineWithASummaryAndAnErrorExitsWithOne) {
    TempFolder folder;
    const std::string source = writeBook(folder, "<V 9> <K> <G>\n");
    const ToolRun run = callTool({"check", source});
    const std::string file = source + "/book.txt";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, file +
                           ":26:4: error: picture 9 is not in [pictures]: nothing is shown "
                           "[picture]\n" +
                           file + ":26:7: warning: <K> does nothing [no-effect]\n" +
                           "velmora check: 1 error, 1 warning\n");
}

TEST(CheckCommand, WarningsAloneExitWithZero) {
    TempFolder folder;
    const std::string source = writeBook(folder, "<K> <G>\n");
    const ToolRun run = callTool({"check", source});
    EXPECT_EQ(run.exitCode, 0);
    // Only the summary is searched for, since the warning's own line is printed as well.
    EXPECT_NE(run.out.find("velmora check: 0 errors, 1 warning\n"), std::string::npos);
}

TEST(CheckCommand, JsonPrintsTheSameFindingsAsOneArray) {
    TempFolder folder;
    const std::string source = writeBook(folder, "<V 9> <K> <G>\n");
    const ToolRun run = callTool({"check", source, "--json"});
    EXPECT_EQ(run.exitCode, 1);
    // The whole output must parse as JSON, so a summary line after the array would make this
    // throw.
    const nlohmann::json findings = nlohmann::json::parse(run.out);
    ASSERT_TRUE(findings.is_array());
    // Stops the test here on a wrong size, as the indexing below needs both elements.
    ASSERT_EQ(findings.size(), 2u);
    // The whole object is compared, so an extra field fails too. The rule has its own field and is
    // not appended to the message as in the text output. The outer parentheses keep the macro from
    // splitting at the commas inside the braces.
    EXPECT_EQ(findings[0],
              (nlohmann::json{{"file", source + "/book.txt"},
                              {"line", 26},
                              {"column", 4},
                              {"severity", "error"},
                              {"rule", "picture"},
                              {"message", "picture 9 is not in [pictures]: nothing is shown"}}));
    EXPECT_EQ(findings[1]["severity"], "warning");
    EXPECT_EQ(findings[1]["rule"], "no-effect");
}

// A problem found in compiling the source is printed in the same form as a checker finding, under
// the rule `source`, and counts in the summary.
TEST(CheckCommand, ASourceWithProblemsReportsThemAndExitsWithOne) {
    TempFolder folder;
    folder.write("src/book.txt", "[book]\ncolour: red\n");
    const ToolRun run = callTool({"check", (folder.path() / "src").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, (folder.path() / "src" / "book.txt").string() +
                           ":2:1: error: unknown field 'colour' [source]\n"
                           "velmora check: 1 error, 0 warnings\n");
}

// Exit code 2 keeps a call that could not be carried out apart from a book with errors, which
// gives 1. The cases are a missing folder argument, a folder that does not exist and an unknown
// option; the explanation goes to the error stream only.
TEST(CheckCommand, BadCommandLinesExitWithTwo) {
    TempFolder folder;
    const std::vector<std::vector<std::string>> commandLines = {
        {"check"}, {"check", (folder.path() / "absent").string()}, {"check", ".", "--frobnicate"}};
    for (const std::vector<std::string>& arguments : commandLines) {
        SCOPED_TRACE(arguments.back());
        const ToolRun run = callTool(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

TEST(CheckCommand, AnUnknownSubcommandIsNamedWithTheKnownOnes) {
    TempFolder folder;
    const ToolRun run = callTool({"lint", "book"});
    EXPECT_EQ(run.exitCode, 2);
    // The match is exact, so a subcommand added, renamed or reordered in the tool's list has to be
    // changed here too.
    EXPECT_EQ(run.err,
              "velmora: unknown subcommand 'lint'; the subcommands are build, check, dump, play, "
              "graph, explore, verify, odds\n");
}

}  // namespace
}  // namespace velmora
