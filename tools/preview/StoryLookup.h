// Paragraphs, story variables, their values and restart points as an author names them on the
// command line: by number, or by the names the book's source gives them (`[paragraph 20
// yard]`, `[variable 7 owl]`), a variable also by its `name:` when no other variable has it,
// and a list's value by its text. Each lookup checks that the number is one the book can hold
// and says what is wrong otherwise, naming the closest names for a name it does not know.
// Texts go in and come out in UTF-8, as the author writes them: the book's own Windows-1252
// texts are converted for comparing and showing.
#pragma once

#include <string>
#include <string_view>

#include "tools/compiler/BookCompiler.h"

namespace velmora {

// A number found, or why none was.
struct Lookup {
    int number = 0;
    std::string error;  // empty when found

    bool found() const { return error.empty(); }
};

class StoryLookup {
  public:
    // The book must outlive the lookup.
    explicit StoryLookup(const CompiledBook& book);

    // A paragraph number from 0 to 530, or a paragraph's name.
    Lookup paragraph(std::string_view text) const;
    // A variable number from 0 to 106, a variable's source name, or its `name:` when unique.
    Lookup variable(std::string_view text) const;
    // A value variable `variable` can hold: for a list, an entry's index (0 to count − 1) or its
    // text (for a picture list, the picture file's name); for a number, `minimum` to
    // `count` − 1, the range its assignments are clamped to.
    Lookup value(int variable, std::string_view text) const;
    // A restart point number from 0 to 15.
    Lookup restartPoint(std::string_view text) const;

    // "variable 7 owl", or "variable 1 (coins)" for one known only by its `name:`.
    std::string describeVariable(int variable) const;
    // A list's entry (0 to count − 1) as its text; a picture list's as its picture file's name.
    std::string entryText(int variable, int index) const;

  private:
    Lookup listValue(int variable, std::string_view text) const;

    const CompiledBook& book_;
};

}  // namespace velmora
