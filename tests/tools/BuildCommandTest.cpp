// `velmora build`, called in process: what it writes, what it prints and its exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolCall.h"

namespace velmora {
namespace {

using test::callTool;
using test::readFile;
using test::TempFolder;
using test::ToolRun;

// A small book with nothing for the checks to find, with `extra` on paragraph 1.
std::string cleanBook(const std::string& extra = "") {
    return "[book]\ntitle: T\n[paragraph 1]\n<H>Start<J> One two three. " + extra +
           "<M \"On\" 2> <G>\n[paragraph 2]\nAgain. <G>\n[paragraph 3]\nGoal. <G>\n"
           "[paragraph 4]\nBy us. <G>\n";
}

TEST(BuildCommand, GoodSourceWritesTablesAndResourcesAndASummary) {
    TempFolder folder;
    folder.write("src/book.txt", cleanBook());
    const auto out = folder.path() / "out";
    const ToolRun run =
        callTool({"build", (folder.path() / "src").string(), "--out", out.string()});
    // The 8 words expected below are Start, One two three, Again, Goal and By us: 1 + 3 + 1 + 1 +
    // 2.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The title and the prose count, the button's label and the markup do not.
    EXPECT_EQ(run.out,
              "velmora build: 4 paragraphs with text, 8 words of prose, 0 pictures, 0 sounds, 1 "
              "text block\n");
    EXPECT_EQ(run.err, "");
    EXPECT_NE(readFile(out / "BookTables.cpp").find("const Book& compiledInBook()"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(out / "resources.txt"));
}

TEST(BuildCommand, AnErrorOfTheChecksStopsTheBuildBeforeAnythingIsWritten) {
    TempFolder folder;
    // <V 9> starts in column 28, so its number is in column 31, where the error points, and <K>
    // starts in column 34. The book has no [pictures] section, so there is no entry 9 to find.
    folder.write("src/book.txt", cleanBook("<V 9> <K> "));
    const auto out = folder.path() / "out";
    const ToolRun run =
        callTool({"build", (folder.path() / "src").string(), "--out", out.string()});
    const std::string file = (folder.path() / "src" / "book.txt").string();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, file +
                           ":4:31: error: picture 9 is not in [pictures]: nothing is shown "
                           "[picture]\n" +
                           file + ":4:34: warning: <K> does nothing [no-effect]\n" +
                           "velmora build: 1 error, 1 warning: nothing was written\n");
    EXPECT_EQ(run.out, "");
    // Nothing made this folder before the call, so its absence shows that the build does not even
    // create it when the checks find an error.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(BuildCommand, WarningsArePrintedAndTheBuildGoesOn) {
    TempFolder folder;
    folder.write("src/book.txt", cleanBook("<K> "));
    const auto out = folder.path() / "out";
    const ToolRun run =
        callTool({"build", (folder.path() / "src").string(), "--out", out.string()});
    EXPECT_EQ(run.exitCode, 0);
    // The whole of standard error is this one warning: the closing line with the counts belongs to
    // a build that was stopped.
    EXPECT_EQ(run.err, (folder.path() / "src" / "book.txt").string() +
                           ":4:28: warning: <K> does nothing [no-effect]\n");
    EXPECT_TRUE(std::filesystem::exists(out / "BookTables.cpp"));
}

TEST(BuildCommand, BadSourceReportsEveryProblemAsCheckDoesAndWritesNothing) {
    TempFolder folder;
    folder.write("src/book.txt", "[book]\ncolour: red\n[paragraph 1]\n\"open\n[chapter 2]\n");
    const auto out = folder.path() / "out";
    const ToolRun run =
        callTool({"build", (folder.path() / "src").string(), "--out", out.string()});
    const std::string file = (folder.path() / "src" / "book.txt").string();
    EXPECT_EQ(run.exitCode, 1);
    // In check's own form: a problem of a whole line points at its first column.
    EXPECT_EQ(run.err, file + ":2:1: error: unknown field 'colour' [source]\n" + file +
                           ":4:1: error: unterminated quoted label [source]\n" + file +
                           ":5:1: error: unknown section [chapter 2] [source]\n" +
                           "velmora build: 3 errors, 0 warnings: nothing was written\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(BuildCommand, BadCommandLinesExitWithTwo) {
    TempFolder folder;
    // Exit code 2 means the command could not be run as given: no subcommand, no source folder, no
    // --out, an unknown subcommand, or a source folder that does not exist. Faults inside a book
    // give 1, as above.
    const std::vector<std::vector<std::string>> commandLines = {
        {},
        {"build"},
        {"build", folder.path().string()},
        {"frobnicate"},
        {"build", (folder.path() / "absent").string(), "--out", "x"}};
    for (const std::vector<std::string>& arguments : commandLines) {
        // The first row is empty, and back() on an empty vector is undefined.
        SCOPED_TRACE(arguments.empty() ? "" : arguments.back());
        EXPECT_EQ(callTool(arguments).exitCode, 2);
    }
}

}  // namespace
}  // namespace velmora
