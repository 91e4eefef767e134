// Runs the author tool as a process, as CMake does.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

using test::readFile;
using test::TempFolder;

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ToolRun runTool(const TempFolder& folder, const std::string& arguments) {
    const auto out = folder.path() / "stdout.txt";
    const auto err = folder.path() / "stderr.txt";
    const std::string command =
        std::string(VELMORA_TOOL) + " " + arguments + " > " + out.string() + " 2> " + err.string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

TEST(BuildCommand, GoodSourceWritesTablesAndResourcesAndASummary) {
    TempFolder folder;
    folder.write("src/book.txt",
                 "[book]\ntitle: T\n[paragraph 1]\none two three <G>\n[paragraph 2]\n");
    const auto out = folder.path() / "out";
    const ToolRun run =
        runTool(folder, "build " + (folder.path() / "src").string() + " --out " + out.string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "velmora build: 1 paragraph with text, 4 words, 1 block, 0 pictures, 0 sounds\n");
    EXPECT_EQ(run.err, "");
    EXPECT_NE(readFile(out / "BookTables.cpp").find("const Book& compiledInBook()"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(out / "resources.txt"));
}

TEST(BuildCommand, BadSourceReportsEveryProblemAndWritesNothing) {
    TempFolder folder;
    folder.write("src/book.txt", "[book]\ncolour: red\n[paragraph 1]\n\"open\n[chapter 2]\n");
    const auto out = folder.path() / "out";
    const ToolRun run =
        runTool(folder, "build " + (folder.path() / "src").string() + " --out " + out.string());
    const std::string file = (folder.path() / "src" / "book.txt").string();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, file + ":2: unknown field 'colour'\n" + file +
                           ":4: unterminated quoted label\n" + file +
                           ":5: unknown section [chapter 2]\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(BuildCommand, BadCommandLinesExitWithTwo) {
    TempFolder folder;
    const std::vector<std::string> commandLines = {
        "", "build", "build " + folder.path().string(), "frobnicate",
        "build " + (folder.path() / "absent").string() + " --out x"};
    for (const std::string& arguments : commandLines) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(runTool(folder, arguments).exitCode, 2);
    }
}

}  // namespace
}  // namespace velmora
