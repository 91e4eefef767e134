// Small books for the checker's tests: a base book that is clean, with paragraph 7 (and any
// sections after it) given by each test, and the findings reduced to what a test compares.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/checker/BookChecker.h"

namespace velmora::test {

// Lines 1 to 25; paragraph 7's text starts on line 26.
inline constexpr const char* kBaseBook =
    "[variable 0]\n"                                                   // 1
    "name: gold\n"                                                     // 2
    "kind: number\n"                                                   // 3
    "count: 10\n"                                                      // 4
    "[variable 1]\n"                                                   // 5
    "name: key\n"                                                      // 6
    "values: lost | found\n"                                           // 7
    "detail: 4\n"                                                      // 8
    "[variable 2]\n"                                                   // 9
    "kind: pictures\n"                                                 // 10
    "values: 0 | 1\n"                                                  // 11
    "[pictures]\n"                                                     // 12
    "0 1701 a.bmp alt: A lamp\n"                                       // 13
    "1 1702 b.bmp\n"                                                   // 14
    "[sounds]\n"                                                       // 15
    "0 DING ding.wav\n"                                                // 16
    "[paragraph 1]\n"                                                  // 17
    "<s *0> <O (X %0) & (%1 = 0) & (X %2)>{<A 0>} <M \"Go\" 7> <G>\n"  // 18
    "[paragraph 2]\n"                                                  // 19
    "<u *0 \"Back\">{<U>} <G>\n"                                       // 20
    "[paragraph 3]\n"                                                  // 21
    "Objective. <G>\n"                                                 // 22
    "[paragraph 4]\n"                                                  // 23
    "Credits. <G>\n"                                                   // 24
    "[paragraph 7]\n";                                                 // 25
// Must stay one more than the number of lines in kBaseBook, because the tests work out their
// expected lines from it. A line added to the base book moves this number, the line notes beside
// the book and the tests that write 26 out in a printed finding.
inline constexpr int kFixtureLine = 26;

// What a test compares of a finding: no file, no message.
struct Found {
    std::string rule;
    int line = 0;
    int column = 0;
    Severity severity = Severity::Error;
    // Compares all four fields, and lets EXPECT_EQ compare whole vectors of Found.
    bool operator==(const Found&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Found. Without it a failed row would print the raw bytes of the struct.
inline void PrintTo(const Found& found, std::ostream* out) {
    *out << "[" << found.rule << "] " << found.line << ":" << found.column << " "
         << severityName(found.severity);
}

inline std::vector<Finding> checkFixture(const std::string& paragraph7) {
    // The name book.txt is what a printed finding begins with. File checks are off because the
    // pictures and sounds of the base book are only names here.
    return checkBookText(std::string(kBaseBook) + paragraph7, ".", "book.txt",
                         {.checkFiles = false});
}

// Keeps the checker's order, so a comparison also tests how the findings are sorted.
inline std::vector<Found> foundIn(const std::vector<Finding>& findings) {
    std::vector<Found> found;
    for (const Finding& finding : findings) {
        found.push_back({finding.rule, finding.line, finding.column, finding.severity});
    }
    return found;
}

// One finding a line, messages included, for the text of a failed test.
inline std::string listed(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& finding : findings) {
        text += finding.toString() + "\n";
    }
    return text;
}

}  // namespace velmora::test
