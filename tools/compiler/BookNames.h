// The names an author gives in a book's source: `[paragraph 20 yard]` names paragraph 20
// "yard", `[variable 7 owl]` names variable 7 "owl". Markup may then write `@yard` where a
// paragraph number goes and `%{owl}` where a variable goes; the compiler puts the numbers in,
// so the reader's tables never hold a name. The tools keep the names to show them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "story/Book.h"

namespace velmora {

struct BookNames {
    std::array<std::string, kParagraphCount> paragraphs;  // empty: not named
    std::array<std::string, kVariableCount> variables;    // empty: not named

    // The paragraph or variable of that name (names are case-sensitive).
    std::optional<int> paragraphNamed(std::string_view name) const;
    std::optional<int> variableNamed(std::string_view name) const;

    // The source's name of a paragraph; "" for one without (also one outside the book).
    std::string paragraphName(int paragraph) const;
    // "20 yard" for a named paragraph, "20" for another (also one outside the book): how the
    // tools name a paragraph.
    std::string paragraphLabel(int paragraph) const;
    // "7 owl" or "7", the same for a variable.
    std::string variableLabel(int variable) const;
};

// A name is a letter followed by letters, digits, `_` and `-`.
bool isValidName(std::string_view name);

// The names of `known` that are closest to `wanted` (a few edits apart, case ignored, or
// holding it), best first, at most `limit`: for "did you mean" in error messages.
std::vector<std::string> closeMatches(std::string_view wanted,
                                      const std::vector<std::string>& known, int limit = 3);

// ", did you mean 'a', 'b' or 'c'?" for the matches, or "" when there are none.
std::string didYouMean(const std::vector<std::string>& matches);

}  // namespace velmora
