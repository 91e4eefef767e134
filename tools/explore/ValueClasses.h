// Which values of a variable no page to come can tell apart, so that the state search
// (tools/explore/StateSearch.h) stores them as one. Worked out once per book, like the live
// variables (tools/explore/StateReduction.h), from what the engine tells of every page's
// builds (tools/checker/PageChecker.h: PageFacts::valueUses) and from where every page leads.
//
// For each page, in the section it is shown in, and each variable, the union over that page
// and every page a way from it reaches of
// - the places where a test's answer changes (cuts): `= n` cuts at n and n + 1, `x n` at
//   n + 1, `y n` at n;
// - whether a number is added (up), taken away (down), or the value is read whole (compared
//   with another variable, copied, added to another, or a number variable's flag byte, which
//   is the low byte of its number).
// Values then merge only where that is certain: read whole, or both added to and taken from,
// nothing merges; added to only, every value from the highest cut up is one (an addition and
// the clamp below count − 1 keep it there); taken from only, every value below the lowest cut
// is one; neither, the values between two cuts are one. A merged value becomes the smallest of
// its class that the variable can hold (the highest class of values taken from: its highest).
// The menu's own built pages count as reading every variable whole.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/checker/BookLinks.h"
#include "tools/checker/PageChecker.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/explore/StoryEndings.h"

namespace velmora {

class ValueClasses {
  public:
    ValueClasses(const CompiledBook& book, const std::vector<checker::PageFacts>& facts,
                 const std::vector<BookLink>& links, const StoryEndings& endings);

    // Puts each variable's value in `bytes` to its class's representative, for a page about
    // to be built in that section (and on a side page for its main section's page too: pass
    // that as `alsoParagraph`, -1 for none).
    void merge(VariableSnapshot& bytes, int paragraph, bool inMainSection,
               int alsoParagraph = -1) const;

    // The value the class of `value` is stored as (the tests use it).
    std::int32_t representative(int variable, std::int32_t value, int paragraph,
                                bool inMainSection) const;

  private:
    struct Tests {
        bool exact = false;
        bool up = false;
        bool down = false;
        std::vector<std::int32_t> cuts;  // sorted, each once
        bool unite(const Tests& other);
    };
    struct Range {
        bool merges = false;  // false: the variable's values are kept as they are
        std::int32_t lowest = 0;
        std::int32_t highest = 0;
    };
    static std::size_t nodeOf(int paragraph, bool inMainSection);
    const Tests& testsOf(std::size_t node, int variable) const {
        return tests_[node * kVariableCount + static_cast<std::size_t>(variable)];
    }
    Tests& testsOf(std::size_t node, int variable) {
        return tests_[node * kVariableCount + static_cast<std::size_t>(variable)];
    }
    void addOwnUses(const checker::PageFacts& facts, std::size_t node);
    void spreadAlongLinks(const std::vector<BookLink>& links, const StoryEndings& endings);
    std::int32_t classOf(int variable, std::int32_t value, const Tests& first,
                         const Tests* second) const;

    // Per node, the variables whose values can merge there (the others are kept as they are),
    // so that storing a state looks at those alone.
    void listMergeable();
    void mergeAt(VariableSnapshot& bytes, const std::vector<std::uint8_t>& variables,
                 std::size_t node, std::optional<std::size_t> alsoNode) const;

    std::vector<Range> ranges_;                         // per variable
    std::vector<std::vector<std::uint8_t>> mergeable_;  // per node
    std::vector<bool> numbers_;  // per variable: a number variable (two bytes)
    std::vector<Tests> tests_;   // per node (2 per paragraph) and variable
};

}  // namespace velmora
