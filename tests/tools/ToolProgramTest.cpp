// The `velmora` program itself, started as a process: what only a process shows (its exit codes
// as the shell sees them, help, an unknown subcommand) and one build and one check run from a
// folder whose path holds a blank, with the source given relative to it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace velmora {
namespace {

using test::readFile;
using test::runTool;
using test::TempFolder;
using test::ToolPlace;
using test::ToolRun;
using ::testing::HasSubstr;

const char* const kCleanBook =
    "[book]\ntitle: T\n[paragraph 1]\n<H>Start<J> One two three. <M \"On\" 2> <G>\n"
    "[paragraph 2]\nAgain. <G>\n[paragraph 3]\nGoal. <G>\n[paragraph 4]\nBy us. <G>\n";

TEST(ToolProgram, HelpIsASuccess) {
    const TempFolder folder;
    const ToolRun run = runTool(folder, {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.out, HasSubstr("verify"));
}

TEST(ToolProgram, BadCommandLinesExitWithTwoAndOneLine) {
    const TempFolder folder;
    const std::vector<std::vector<std::string>> commandLines = {
        {}, {"lint", "book"}, {"check", "--frobnicate"}, {"dump", ".", "--page", "0"}};
    for (const std::vector<std::string>& arguments : commandLines) {
        SCOPED_TRACE(arguments.empty() ? "" : arguments.front());
        const ToolRun run = runTool(folder, arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST(ToolProgram, BuildsAndChecksFromAFolderWhosePathHasABlank) {
    const TempFolder folder;
    folder.write("my books/the book/book.txt", kCleanBook);
    const ToolPlace place{folder.path() / "my books", {}};

    const ToolRun check = runTool(folder, {"check", "the book"}, place);
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(check.out, "velmora check: 0 errors, 0 warnings\n");

    const ToolRun build = runTool(folder, {"build", "the book", "--out", "built tables"}, place);
    EXPECT_EQ(build.exitCode, 0) << build.err;
    EXPECT_THAT(build.out, HasSubstr("velmora build: 4 paragraphs with text"));
    EXPECT_THAT(readFile(folder.path() / "my books" / "built tables" / "BookTables.cpp"),
                HasSubstr("const Book& compiledInBook()"));
}

TEST(ToolProgram, AnErrorInTheBookExitsWithOne) {
    const TempFolder folder;
    folder.write("src/book.txt", "[book]\ncolour: red\n");
    const ToolRun run = runTool(folder, {"check", (folder.path() / "src").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.out, HasSubstr("velmora check: 1 error, 0 warnings\n"));
}

}  // namespace
}  // namespace velmora
