// Mistakes on the author tool's command line are told in the tool's own words: what was wrong
// and what would be right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolCall.h"

namespace velmora {
namespace {

using test::callTool;
using test::TempFolder;
using test::ToolRun;

// One row of the table: the arguments of a call and the exact text it must leave on standard
// error. Both pass through replaced() first, as the folder's path is known only at run time.
struct BadCommandLine {
    std::vector<std::string> arguments;  // "DIR" is replaced by the test's folder
    std::string err;                     // "DIR" likewise
};

// Works on its own copy of the text, so the table's row keeps its placeholders. With the folder
// "/t/a", "DIR/src" becomes "/t/a/src" and the search goes on at index 4, behind the inserted
// path. Without that step, a folder whose path contains "DIR" would be replaced again without end.
std::string replaced(std::string text, const std::string& folder) {
    for (auto at = text.find("DIR"); at != std::string::npos; at = text.find("DIR", at)) {
        text.replace(at, 3, folder);
        at += folder.size();
    }
    return text;
}

TEST(CommandLineMessages, SayWhatIsWrongAndWhatWouldBeRight) {
    TempFolder folder;
    folder.write("src/book.txt", "[book]\ntitle: T\n");
    // Both files lie in the same folder, but only the message for book.txt goes on to name the
    // folder to give instead.
    folder.write("src/notes.txt", "");
    const BadCommandLine cases[] = {
        {{"check", "DIR/src/book.txt"},
         "velmora: source: DIR/src/book.txt is a file: the argument must be the book's folder, "
         "DIR/src/\n"},
        {{"dump", "DIR/src/notes.txt", "1"},
         "velmora: source: DIR/src/notes.txt is a file: the argument must be the book's folder\n"},
        {{"check", "DIR/absent"}, "velmora: source: no such folder: DIR/absent\n"},
        {{"graph", "DIR/src", "--format", "png"},
         "velmora: --format: 'png' is not one of its values: use dot, svg or html\n"},
        {{"chek", "DIR/src"}, "velmora: unknown subcommand 'chek', did you mean 'check'?\n"},
        {{"verfy", "DIR/src"}, "velmora: unknown subcommand 'verfy', did you mean 'verify'?\n"},
    };
    for (const BadCommandLine& bad : cases) {
        std::vector<std::string> arguments;
        for (const std::string& argument : bad.arguments) {
            arguments.push_back(replaced(argument, folder.path().string()));
        }
        // front() and back() need at least one argument, so no row may have an empty list.
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        const ToolRun run = callTool(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, replaced(bad.err, folder.path().string()));
    }
}

TEST(CommandLineMessages, AFormatIsTakenInAnyCase) {
    TempFolder folder;
    folder.write("src/book.txt",
                 "[book]\ntitle: T\n[paragraph 1]\nOne. <G>\n[paragraph 2]\nTwo. <G>\n"
                 "[paragraph 3]\nThree. <G>\n[paragraph 4]\nFour. <G>\n");
    const ToolRun run = callTool({"graph", (folder.path() / "src").string(), "--format", "DOT"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with "digraph". On failure just the first 80 characters are shown.
    EXPECT_EQ(run.out.rfind("digraph", 0), 0u) << run.out.substr(0, 80);
}

}  // namespace
}  // namespace velmora
