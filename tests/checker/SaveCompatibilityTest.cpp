// `velmora check SRC --since OLD_SRC`: what a new version of a book breaks in progress saved
// with an old one. A table of old book, new book and the findings expected, then the command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/checker/CheckerFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolCall.h"
#include "tools/checker/SaveCompatibility.h"

namespace velmora {
namespace {

using test::callTool;
using test::Found;
using test::foundIn;
using test::TempFolder;
using test::ToolRun;

// A clean book: every variable used, every paragraph reached, restart points 0 and 1 recorded.
// Markup uses numbers, so that a test may take a header's name or section away.
constexpr const char* kOldBook =
    "[variable 0 gold]\n"                                                      // 1
    "kind: number\n"                                                           // 2
    "count: 10\n"                                                              // 3
    "[variable 1 key]\n"                                                       // 4
    "values: lost | found | gone\n"                                            // 5
    "[variable 2 oil]\n"                                                       // 6
    "kind: number\n"                                                           // 7
    "count: 5\n"                                                               // 8
    "[paragraph 1 start]\n"                                                    // 9
    "<s *0> <R %0 1> <R %1 1> <R %2 1> <M \"Yard\" 20> <M \"Well\" 21> <G>\n"  // 10
    "[paragraph 2]\n"                                                          // 11
    "<u *0 \"Back\">{<U>} <u *1 \"Well\">{<U>} <G>\n"                          // 12
    "[paragraph 3]\n"                                                          // 13
    "Objective. <G>\n"                                                         // 14
    "[paragraph 4]\n"                                                          // 15
    "Credits. <G>\n"                                                           // 16
    "[paragraph 20 yard]\n"                                                    // 17
    "The yard. <M \"On\" 21> <G>\n"                                            // 18
    "[paragraph 21 well]\n"                                                    // 19
    "The well. <s *1> <M \"Back\" 1> <G>\n";                                   // 20

using Edit = std::pair<std::string, std::string>;

// The old book with each edit's first `from` replaced by its `to`, one edit after the other.
std::string edited(const std::vector<Edit>& edits) {
    // Each edit works on the text left by the ones before it. In the swap of two names the search
    // text holds the paragraph number as well, so the second edit cannot hit the line the first
    // one wrote.
    std::string text = kOldBook;
    for (const auto& [from, to] : edits) {
        const std::size_t at = text.find(from);
        // ASSERT returns without a value and so cannot stand in a function that returns a string.
        // An edit that matches nothing fails here, instead of quietly comparing the old book with
        // itself.
        EXPECT_NE(at, std::string::npos) << from;
        // Replacing at npos would throw std::out_of_range, so an edit that was not found is
        // skipped.
        if (at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

std::string edited(const std::string& from, const std::string& to) {
    return edited({{from, to}});
}

// Compiles from memory under the name book.txt, with which the expected messages below begin. File
// checks are off, so a book may list a picture such as a.bmp that is not there. A failed compile
// is reported here, but the caller must still test the pointer before using it.
std::unique_ptr<CompiledBook> compiled(const std::string& text) {
    CompileResult result = compileBookText(text, ".", "book.txt", {.checkFiles = false});
    // The first diagnostic is read only when there is one, so the failure message does not index
    // an empty list.
    EXPECT_TRUE(result.ok()) << (result.diagnostics.empty() ? ""
                                                            : result.diagnostics[0].toString());
    return std::move(result.book);
}

struct SaveCase {
    const char* what;
    std::string oldBook;
    std::string newBook;
    std::vector<Found> expected;
};

Found error(const char* rule, int line) {
    return {rule, line, 1, Severity::Error};
}
Found warning(const char* rule, int line) {
    return {rule, line, 1, Severity::Warning};
}

// The comparison runs from old to new. Additions such as paragraph 30, variable 9 or a fourth list
// entry raise nothing; what a save may hold and the new book no longer offers is an error, with
// paragraph 6 as the exception.
TEST(SaveCompatibility, FindsWhatANewVersionBreaksInOldSaves) {
    const std::string old = kOldBook;
    // A number variable holds its minimum, 0 unless given, up to count - 1. Oil with count 5 holds
    // 0 to 4; count 3 leaves 0 to 2 and minimum 1 leaves 1 to 4, so both lose values. Count 9 with
    // minimum -2 gives -2 to 8, which still contains the old range.
    const std::vector<SaveCase> cases = {
        {"the same book", old, old, {}},
        {"a paragraph that lost its text, where a restart point was recorded",
         old,
         edited("[paragraph 21 well]\nThe well. <s *1> <M \"Back\" 1> <G>\n", ""),
         {error("save-paragraph", 1), error("save-restart", 1)}},
        {"paragraph 6 without text is the reader's hints page",
         old + "[paragraph 6]\nHints. <G>\n",
         old,
         {}},
        {"a new paragraph", old, old + "[paragraph 30 barn]\nThe barn. <G>\n", {}},
        {"a paragraph renamed",
         old,
         edited("[paragraph 21 well]", "[paragraph 21 pump]"),
         {warning("save-renumbered", 19)}},
        {"a name given where there was none",
         old,
         edited("[paragraph 3]", "[paragraph 3 task]"),
         {}},
        {"a name taken away", old, edited("[paragraph 20 yard]", "[paragraph 20]"), {}},
        {"a paragraph moved to another number",
         old,
         edited("[paragraph 20 yard]", "[paragraph 22 yard]"),
         {error("save-paragraph", 1), warning("save-renumbered", 17)}},
        {"two names swapped",
         old,
         edited({{"[paragraph 21 well]", "[paragraph 21 yard]"},
                 {"[paragraph 20 yard]", "[paragraph 20 well]"}}),
         {warning("save-renumbered", 17), warning("save-renumbered", 17),
          warning("save-renumbered", 19), warning("save-renumbered", 19)}},
        {"a number variable made a list",
         old,
         edited("kind: number\ncount: 10\n", "values: a|b\n"),
         {error("save-variable", 1)}},
        {"a list made a picture list",
         old + "[pictures]\n0 1701 a.bmp\n",
         edited("values: lost | found | gone\n", "kind: pictures\nvalues: 0\n") +
             "[pictures]\n0 1701 a.bmp\n",
         {error("save-variable", 4)}},
        {"a value list that lost an entry",
         old,
         edited("values: lost | found | gone", "values: lost | found"),
         {error("save-variable", 4)}},
        {"a value list that gained one",
         old,
         edited("values: lost | found | gone", "values: lost | found | gone | sold"),
         {}},
        {"a number whose count shrank",
         old,
         edited("count: 5", "count: 3"),
         {error("save-variable", 6)}},
        {"a number whose minimum rose",
         old,
         edited("count: 5", "count: 5\nminimum: 1"),
         {error("save-variable", 6)}},
        {"a number whose range grew", old, edited("count: 5", "count: 9\nminimum: -2"), {}},
        {"a variable declared no more",
         old,
         edited("[variable 2 oil]\nkind: number\ncount: 5\n", ""),
         {error("save-variable", 1)}},
        {"a variable renamed",
         old,
         edited("[variable 2 oil]", "[variable 2 lamp]"),
         {warning("save-renumbered", 6)}},
        {"a variable name moved to another number",
         old,
         edited("[variable 2 oil]", "[variable 2]\nkind: number\ncount: 5\n[variable 3 oil]"),
         {warning("save-renumbered", 9)}},
        {"a new variable at a number nothing used",
         old,
         old + "[variable 9 rope]\nvalues: a\n",
         {}},
        {"a restart point recorded on another paragraph now",
         old,
         edited({{"<s *0> <R %0 1>", "<R %0 1>"}, {"The yard. ", "The yard. <s *0> "}}),
         {error("save-restart", 9)}},
        {"a restart point's paragraph field is not read from a save",
         old,
         old + "[restart 0]\nparagraph: 20\n",
         {}},
    };
    for (const SaveCase& test : cases) {
        SCOPED_TRACE(test.what);
        const std::unique_ptr<CompiledBook> before = compiled(test.oldBook);
        const std::unique_ptr<CompiledBook> after = compiled(test.newBook);
        // Both books are dereferenced below, so a null one must end the test; the rows after it
        // are then not run.
        ASSERT_TRUE(before && after);
        // The check runs a second time only when the comparison fails, to print the findings with
        // their messages.
        EXPECT_EQ(foundIn(checkSaveCompatibility(*before, *after)), test.expected)
            << test::listed(checkSaveCompatibility(*before, *after));
    }
}

TEST(SaveCompatibility, MessagesNameTheOldPlaceAndWhatASaveMeets) {
    const std::unique_ptr<CompiledBook> before = compiled(kOldBook);
    // List entries count from 0, so three cut to one lose entries 1 and 2. Oil goes from 0 to 4
    // down to 1 to 3 and loses a value at either end. In the renaming case "well" exists in both
    // books and gets a warning for moving, while "yard" is gone and "barn" is new, which makes
    // three warnings where the full swap above makes four.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {edited("[paragraph 20 yard]\nThe yard. <M \"On\" 21> <G>\n", ""),
         "book.txt:1:1: error: paragraph 20 yard has no text now (it had, at book.txt:17): a save "
         "standing there, or returning there to a restart point, shows 'Paragraph does not exist' "
         "and an empty page [save-paragraph]"},
        {edited("values: lost | found | gone", "values: lost"),
         "book.txt:4:1: error: variable 1 key has 1 entry now, 3 before: a save holding entries "
         "1 to 2 shows no value for it [save-variable]"},
        {edited("count: 5", "count: 4\nminimum: 1"),
         "book.txt:6:1: error: variable 2 oil holds 1 to 3 now, 0 to 4 before: a save holding 0 "
         "or 4 keeps it until the story sets it [save-variable]"},
        {edited({{"[paragraph 21 well]", "[paragraph 21 barn]"},
                 {"[paragraph 20 yard]", "[paragraph 20 well]"}}),
         "book.txt:17:1: warning: paragraph 20 was 'yard' and is 'well' now: saves hold numbers, "
         "so a reader saved at 20 yard resumes at 20 well [save-renumbered]\n"
         "book.txt:17:1: warning: paragraph name 'well' moved from 21 to 20: saves hold numbers, "
         "so a reader saved at 21 well resumes at 21, now 'barn' [save-renumbered]\n"
         "book.txt:19:1: warning: paragraph 21 was 'well' and is 'barn' now: saves hold numbers, "
         "so a reader saved at 21 well resumes at 21 barn [save-renumbered]"},
        {edited("<s *1> ", ""),
         "book.txt:19:1: error: restart point 1 was recorded at paragraph 21 well, which records "
         "it no more: a save that reached it there still returns to 21 [save-restart]"},
    };
    for (const auto& [newBook, expected] : cases) {
        SCOPED_TRACE(expected);
        const std::unique_ptr<CompiledBook> after = compiled(newBook);
        ASSERT_TRUE(after);
        std::string listed = test::listed(checkSaveCompatibility(*before, *after));
        // The listing ends its last finding with a line break too, which the expected texts leave
        // out.
        EXPECT_EQ(listed, expected + "\n");
    }
}

// The two versions in folders "new" and "old" of `folder`.
struct TwoVersions {
    std::string newSource;
    std::string oldSource;
};

// Takes the new book first, in the order of the struct. The returned paths point into `folder`,
// which must live until the tool has run.
TwoVersions writeVersions(const TempFolder& folder, const std::string& newBook,
                          const std::string& oldBook) {
    folder.write("new/book.txt", newBook);
    folder.write("old/book.txt", oldBook);
    return {(folder.path() / "new").string(), (folder.path() / "old").string()};
}

// One error is enough for exit code 1. The printed path is the new source folder as given on the
// command line with /book.txt after it, and the summary line follows the findings.
TEST(SaveCompatibilityCommand, AnErrorIsPrintedLikeCheckFindingsAndExitsWithOne) {
    TempFolder folder;
    const TwoVersions versions = writeVersions(
        folder, edited("values: lost | found | gone", "values: lost | found"), kOldBook);
    const ToolRun run = callTool({"check", versions.newSource, "--since", versions.oldSource});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out, versions.newSource +
                           "/book.txt:4:1: error: variable 1 key has 2 entries now, 3 before: a "
                           "save holding entry 2 shows no value for it [save-variable]\n"
                           "velmora check: 1 error, 0 warnings\n");
}

TEST(SaveCompatibilityCommand, WarningsAloneExitWithZero) {
    TempFolder folder;
    const TwoVersions versions =
        writeVersions(folder, edited("[variable 2 oil]", "[variable 2 lamp]"), kOldBook);
    const ToolRun run = callTool({"check", versions.newSource, "--since", versions.oldSource});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The rule's tag directly followed by the summary shows that the warning is the last finding
    // printed, whatever its wording.
    EXPECT_NE(run.out.find("[save-renumbered]\nvelmora check: 0 errors, 1 warning\n"),
              std::string::npos)
        << run.out;
}

// Standard output must be JSON alone: a summary line after the array would make parse throw and
// fail the test. The exit code is 1 for an error, as in the text form.
TEST(SaveCompatibilityCommand, JsonHoldsTheSaveFindingsInTheSameShape) {
    TempFolder folder;
    const TwoVersions versions = writeVersions(folder, edited("count: 5", "count: 3"), kOldBook);
    const ToolRun run =
        callTool({"check", versions.newSource, "--since", versions.oldSource, "--json"});
    EXPECT_EQ(run.exitCode, 1);
    const nlohmann::json findings = nlohmann::json::parse(run.out);
    ASSERT_EQ(findings.size(), 1u) << run.out;
    // Whole objects are compared, so an added or a missing key fails as well. The rule has its own
    // key, and the message comes without the bracketed tag of the text form. Count 5 cut to 3
    // turns 0 to 4 into 0 to 2, which strands 3 and 4.
    EXPECT_EQ(findings[0],
              (nlohmann::json{{"file", versions.newSource + "/book.txt"},
                              {"line", 6},
                              {"column", 1},
                              {"severity", "error"},
                              {"rule", "save-variable"},
                              {"message",
                               "variable 2 oil holds 0 to 2 now, 0 to 4 before: a save "
                               "holding 3 to 4 keeps it until the story sets it"}}));
}

// The same folder serves as both versions, so a finding here means that equal books were taken for
// different ones or that the ordinary check found something.
TEST(SaveCompatibilityCommand, TheSampleBookComparedWithItselfHasNoFinding) {
    const std::string book = (std::filesystem::path(VELMORA_SOURCE_DIR) / "book").string();
    const ToolRun run = callTool({"check", book, "--since", book});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "velmora check: 0 errors, 0 warnings\n");
}

// The finding carries the old folder's path and the line of the unknown field there, 2. The folder
// exists, so this counts as a finding with exit code 1 and not as a bad command line with 2.
TEST(SaveCompatibilityCommand, AnOldVersionThatDoesNotCompileIsNamedAndExitsWithOne) {
    TempFolder folder;
    const TwoVersions versions = writeVersions(folder, kOldBook, "[book]\ncolour: red\n");
    const ToolRun run = callTool({"check", versions.newSource, "--since", versions.oldSource});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, versions.oldSource +
                           "/book.txt:2:1: error: the old version does not compile: unknown field "
                           "'colour' [source]\n"
                           "velmora check: 1 error, 0 warnings\n");
}

// The old book lists a picture file that is not written to its folder, and the new book has no
// pictures section. Neither the absent file nor the dropped picture may become a finding.
TEST(SaveCompatibilityCommand, TheOldVersionNeedsNoPictureOrSoundFiles) {
    TempFolder folder;
    const TwoVersions versions =
        writeVersions(folder, kOldBook, std::string(kOldBook) + "[pictures]\n0 1701 gone.bmp\n");
    const ToolRun run = callTool({"check", versions.newSource, "--since", versions.oldSource});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "velmora check: 0 errors, 0 warnings\n");
}

// Exit code 2 sets a bad command line apart from findings, which give 1. Nothing may reach
// standard output; the wording on the error stream is left open.
TEST(SaveCompatibilityCommand, AMissingOldFolderIsABadCommandLine) {
    TempFolder folder;
    folder.write("new/book.txt", kOldBook);
    const ToolRun run = callTool({"check", (folder.path() / "new").string(), "--since",
                                  (folder.path() / "absent").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
}

}  // namespace
}  // namespace velmora
