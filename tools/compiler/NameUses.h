// Finds the names that a paragraph's markup uses in place of numbers: `@yard` where a command
// reads a paragraph number, `%{owl}` where it reads a variable number.
//
// The search follows the engine's scanner (markup/MarkupEngine.cpp): a command runs from `<`
// to the next `>`, whatever stands between (a `>` in a label ends it too), a `<` on the way
// starts it afresh and a `}` abandons it. Within a command, names count only in the arguments
// of the letters that read a paragraph number (`@`) or a variable number (`%{`), never in a
// quoted label or a typed answer; prose is never looked at. So a name stands only where the
// engine reads a number, and a book without names reads as it did.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::compiler {

enum class NameKind { Paragraph, Variable };

struct NameUse {
    enum class Problem {
        None,
        Unclosed,  // `%{` with no `}` before the command's end
        Misplaced  // `%{name}` in a command that reads no variable
    };
    NameKind kind = NameKind::Paragraph;
    // The stretch of the text that the number replaces: `@yard`, or `{owl}` after its `%`.
    int start = 0;
    int end = 0;
    std::string name;  // as written, maybe not a valid name
    Problem problem = Problem::None;
};

// The name uses of an assembled paragraph text, in text order.
std::vector<NameUse> findNameUses(std::string_view text);

}  // namespace velmora::compiler
