// `velmora check` on a book written with names: its messages name paragraphs and variables as
// the author did, and its findings point at the author's own text, names and all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/names/NamesFixture.h"
#include "tools/checker/BookChecker.h"

namespace velmora {
namespace {

// Checks the text as if it were a file named book.txt, the name that starts each expected line.
// The check of files is off because the book exists only as a string.
std::vector<Finding> checkFixture(const std::string& text) {
    return checkBookText(text, ".", "book.txt", {.checkFiles = false});
}

// Keeps the order of the findings, so a test that compares the whole list also fails on an extra
// finding or a changed order.
std::vector<std::string> linesOf(const std::vector<Finding>& findings) {
    std::vector<std::string> lines;
    for (const Finding& finding : findings) {
        lines.push_back(finding.toString());
    }
    return lines;
}

constexpr const char* kBook =
    "[variable 0 gold]\n"                                                // 1
    "kind: number\n"                                                     // 2
    "count: 10\n"                                                        // 3
    "detail: 30\n"                                                       // 4
    "[variable 1 owl]\n"                                                 // 5
    "name: The owl\n"                                                    // 6
    "values: asleep | awake\n"                                           // 7
    "[paragraph 1 start]\n"                                              // 8
    "<s *0> <g \"Map\" @map> <R %{gold} 50> <M \"Vault\" @vault> <G>\n"  // 9
    "[paragraph 2]\n"                                                    // 10
    "<u *0 \"Back\">{<U>} <G>\n"                                         // 11
    "[paragraph 3]\n"                                                    // 12
    "Objective. <G>\n"                                                   // 13
    "[paragraph 4]\n"                                                    // 14
    "Credits. <G>\n"                                                     // 15
    "[paragraph 20 map]\n"                                               // 16
    "A map. <G>\n"                                                       // 17
    "[paragraph 21 lost]\n"                                              // 18
    "Nobody comes here. <G>\n"                                           // 19
    "[paragraph 22 vault]\n"                                             // 20
    "<O (%{gold} x 5)>{<M \"Open\" @start>} <M %{gold} @start> <G>\n";   // 21

TEST(CheckNames, MessagesNameParagraphsAndVariablesAsTheAuthorDid) {
    const std::vector<Finding> findings = checkFixture(kBook);
    EXPECT_EQ(linesOf(findings),
              (std::vector<std::string>{
                  "book.txt:4:1: error: the detail of variable 0 gold leads to paragraph 30, "
                  "which has no text [target]",
                  "book.txt:5:1: warning: variable 1 owl (The owl) is declared but no "
                  "paragraph uses it [variable-unused]",
                  // The clamped number is found in the command the names were replaced in,
                  // at the number as written.
                  "book.txt:9:34: warning: variable 0 gold holds 0 to 9: <R> sets it to 9, "
                  "never 50 [clamped]",
                  "book.txt:16:1: warning: paragraph 20 map is opened as a side page by <g> but "
                  "has no <m> back to the story: only Rtrn leads back [side-page]",
                  "book.txt:18:1: warning: paragraph 21 lost has text, but no target, restart "
                  "point or detail leads to it [unreachable]",
              }));
}

// A source the compiler refuses gives its diagnostics, at their columns where they have one.
TEST(CheckNames, CompilerProblemsKeepTheirColumns) {
    const std::vector<Finding> findings =
        checkFixture("[paragraph 1 start]\n<M \"Go\" @strat> <G>\n[bogus]\n");
    EXPECT_EQ(linesOf(findings),
              (std::vector<std::string>{
                  "book.txt:2:9: error: unknown paragraph name 'strat', did you mean 'start'? "
                  "[source]",
                  "book.txt:3:1: error: unknown section [bogus] [source]",
              }));
}

}  // namespace
}  // namespace velmora
