// Small books for the checker's tests: a base book that is clean, with paragraph 7 (and any
// sections after it) given by each test, and the findings reduced to what a test compares.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/checker/BookChecker.h"

namespace velmora::test {

// Lines 1 to 24; paragraph 7's text starts on line 25.
inline constexpr const char* kBaseBook =
    "[variable 0]\n"                                                    // 1
    "name: gold\n"                                                      // 2
    "kind: number\n"                                                    // 3
    "count: 10\n"                                                       // 4
    "[variable 1]\n"                                                    // 5
    "name: key\n"                                                       // 6
    "values: lost | found\n"                                            // 7
    "[variable 2]\n"                                                    // 8
    "kind: pictures\n"                                                  // 9
    "values: 0 | 1\n"                                                   // 10
    "[pictures]\n"                                                      // 11
    "0 1701 a.bmp\n"                                                    // 12
    "1 1702 b.bmp\n"                                                    // 13
    "[sounds]\n"                                                        // 14
    "0 DING ding.wav\n"                                                 // 15
    "[paragraph 1]\n"                                                   // 16
    "<s *0> <O (X %0) & (%1 = 0) & (X %2)>{<N %0>} <M \"Go\" 7> <G>\n"  // 17
    "[paragraph 2]\n"                                                   // 18
    "<u *0 \"Back\">{<U>} <G>\n"                                        // 19
    "[paragraph 3]\n"                                                   // 20
    "Objective. <G>\n"                                                  // 21
    "[paragraph 4]\n"                                                   // 22
    "Credits. <G>\n"                                                    // 23
    "[paragraph 7]\n";                                                  // 24
inline constexpr int kFixtureLine = 25;

// What a test compares of a finding: no file, no message.
struct Found {
    std::string rule;
    int line = 0;
    int column = 0;
    Severity severity = Severity::Error;
    bool operator==(const Found&) const = default;
};

inline void PrintTo(const Found& found, std::ostream* out) {
    *out << "[" << found.rule << "] " << found.line << ":" << found.column << " "
         << severityName(found.severity);
}

inline std::vector<Finding> checkFixture(const std::string& paragraph7) {
    return checkBookText(std::string(kBaseBook) + paragraph7, ".", "book.txt",
                         {.checkFiles = false});
}

inline std::vector<Found> foundIn(const std::vector<Finding>& findings) {
    std::vector<Found> found;
    for (const Finding& finding : findings) {
        found.push_back({finding.rule, finding.line, finding.column, finding.severity});
    }
    return found;
}

inline std::string listed(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& finding : findings) {
        text += finding.toString() + "\n";
    }
    return text;
}

}  // namespace velmora::test
