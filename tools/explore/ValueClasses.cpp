/*
 * Finds which values of a variable later pages could still tell apart, and rewrites a snapshot so
 * that the rest fall together. The constructor notes what each page does with each variable,
 * spreads the notes back along the links until they settle, and then lists the variables that can
 * merge. From then on the tables are only read: merge() goes through those lists and classOf()
 * picks the value to store. In doubt a value stays as it is, since a wrong merge would make
 * different states look the same.
 */
#include "tools/explore/ValueClasses.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

using Kind = checker::PageFacts::ValueUse::Kind;

// addCut() refuses this value, so it can't be taken for a real cut, and the range's lowest value
// wins over it in classOf().
constexpr std::int32_t kNoCut = std::numeric_limits<std::int32_t>::min();

// Takes 64 bits so that n + 1 can't overflow for the largest n. The list stays sorted and without
// duplicates, which the searches below rely on.
void addCut(std::vector<std::int32_t>& cuts, std::int64_t cut) {
    if (cut <= std::numeric_limits<std::int32_t>::min() ||
        cut >= std::numeric_limits<std::int32_t>::max()) {
        return;  // no value a variable holds lies past it
    }
    const auto at = std::lower_bound(cuts.begin(), cuts.end(), static_cast<std::int32_t>(cut));
    if (at == cuts.end() || *at != cut) {
        cuts.insert(at, static_cast<std::int32_t>(cut));
    }
}

std::int32_t highestCut(const std::vector<std::int32_t>& cuts) {
    return cuts.empty() ? kNoCut : cuts.back();
}

std::int32_t lowestCut(const std::vector<std::int32_t>& cuts) {
    return cuts.empty() ? std::numeric_limits<std::int32_t>::max() : cuts.front();
}

// The highest cut at or below the value.
std::int32_t cutBelow(const std::vector<std::int32_t>& cuts, std::int32_t value) {
    const auto above = std::upper_bound(cuts.begin(), cuts.end(), value);
    return above == cuts.begin() ? kNoCut : *(above - 1);
}

// Two bytes per variable. A number uses both, signed and low byte first: FE FF is -2. Otherwise
// the value is the second byte, and store() leaves the flag in the first alone.
std::int32_t valueOf(const VariableSnapshot& bytes, int variable, bool number) {
    const auto at = static_cast<std::size_t>(2 * variable);
    if (number) {
        return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    return bytes[at + 1];
}

void store(VariableSnapshot& bytes, int variable, bool number, std::int32_t value) {
    const auto at = static_cast<std::size_t>(2 * variable);
    if (number) {
        const auto bits = static_cast<std::uint16_t>(value);
        bytes[at] = static_cast<std::uint8_t>(bits & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>(bits >> 8);
    } else {
        bytes[at + 1] = static_cast<std::uint8_t>(value);
    }
}

}  // namespace

// Tells whether anything was added; cuts are never removed, so comparing their number is enough. A
// page that links to itself passes its own object as `other`: no cut is new then, so nothing is
// inserted while the loop runs.
bool ValueClasses::Tests::unite(const Tests& other) {
    const bool before[] = {exact, up, down};
    const std::size_t cutCount = cuts.size();
    exact = exact || other.exact;
    up = up || other.up;
    down = down || other.down;
    for (const std::int32_t cut : other.cuts) {
        addCut(cuts, cut);
    }
    return before[0] != exact || before[1] != up || before[2] != down || cutCount != cuts.size();
}

// Paragraph 3 has node 6 on the side and node 7 in the main section.
std::size_t ValueClasses::nodeOf(int paragraph, bool inMainSection) {
    return 2 * static_cast<std::size_t>(paragraph) + (inMainSection ? 1 : 0);
}

ValueClasses::ValueClasses(const CompiledBook& book, const std::vector<checker::PageFacts>& facts,
                           const std::vector<BookLink>& links, const StoryEndings& endings)
    : ranges_(kVariableCount),
      numbers_(kVariableCount),
      tests_(2 * static_cast<std::size_t>(kParagraphCount) * kVariableCount) {
    for (int variable = 0; variable < kVariableCount; ++variable) {
        const VariableDefinition& definition = book.book().variables[variable];
        numbers_[variable] = definition.kind == VariableKind::Number;
        // Every assignment clamps to minimum .. count − 1.
        Range& range = ranges_[variable];
        range.lowest = definition.minimum;
        range.highest = definition.count - 1;
        // A variable of one value has nothing to merge.
        range.merges = definition.count > 0 && range.lowest < range.highest;
    }
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        const bool builtByReader =
            isMenuParagraph(paragraph) && book.book().paragraphs[paragraph].block == -1;
        for (const bool main : {false, true}) {
            const std::size_t node = nodeOf(paragraph, main);
            if (builtByReader) {
                for (int variable = 0; variable < kVariableCount; ++variable) {
                    testsOf(node, variable).exact = true;
                }
            } else if (!(main && endings.isEnding(paragraph) && !facts[paragraph].showsMessage)) {
                // An ending in the main section that shows no message gets no tests here, and no
                // link adds any later, so there a mergeable variable drops to its lowest value.
                addOwnUses(facts[paragraph], node);
            }
        }
    }
    spreadAlongLinks(links, endings);
    listMergeable();
}

// Leaves out what classOf() would return unchanged anyway, so the lists save time without changing
// a result. An index is kept in one byte, so kVariableCount must not exceed 256.
void ValueClasses::listMergeable() {
    mergeable_.assign(2 * static_cast<std::size_t>(kParagraphCount), {});
    for (std::size_t node = 0; node < mergeable_.size(); ++node) {
        for (int variable = 0; variable < kVariableCount; ++variable) {
            const Tests& tests = testsOf(node, variable);
            if (ranges_[variable].merges && !tests.exact && !(tests.up && tests.down)) {
                mergeable_[node].push_back(static_cast<std::uint8_t>(variable));
            }
        }
    }
}

void ValueClasses::addOwnUses(const checker::PageFacts& facts, std::size_t node) {
    for (const checker::PageFacts::ValueUse& use : facts.valueUses) {
        Tests& tests = testsOf(node, use.variable);
        const bool number = numbers_[use.variable];
        switch (use.kind) {
            case Kind::Test:
                // `= 5` cuts at 5 and 6, which parts the values into those below 5, 5 itself and
                // those above.
                if (use.op == '=') {
                    addCut(tests.cuts, use.amount);
                    addCut(tests.cuts, std::int64_t{use.amount} + 1);
                } else if (use.op == 'x') {
                    addCut(tests.cuts, std::int64_t{use.amount} + 1);
                } else if (use.op == 'y') {
                    addCut(tests.cuts, use.amount);
                } else {
                    tests.exact = tests.exact || number;  // X reads a number's low byte
                }
                break;
            case Kind::Read:
                tests.exact = true;
                break;
            // A set adds no test, but it doesn't hold back the tests of later pages either; that
            // can keep more values apart than needed, not fewer.
            case Kind::Set:
                break;
            case Kind::Add:
                tests.up = tests.up || use.op == '%' || use.amount > 0;
                tests.down = tests.down || use.op == '%' || use.amount < 0;
                break;
            case Kind::FlagSet:
                tests.exact = tests.exact || number;  // N and Q write a number's low byte
                break;
        }
    }
}

// Until nothing changes: each page takes the tests of the pages its links lead to, as the
// live variables are worked out (a restart button brings the values of a snapshot, whose
// classes are those of its paragraph).
void ValueClasses::spreadAlongLinks(const std::vector<BookLink>& links,
                                    const StoryEndings& endings) {
    const auto known = [](int paragraph) { return paragraph >= 0 && paragraph < kParagraphCount; };
    // Ends because tests only grow and their cuts come from a finite set. The order of the links
    // affects the number of rounds, not the result.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto link = links.rbegin(); link != links.rend(); ++link) {
            if (link->kind == LinkKind::Detail || link->kind == LinkKind::Restart ||
                !known(link->from) || !known(link->to)) {
                continue;
            }
            for (const bool main : {false, true}) {
                if (main && endings.isEnding(link->from)) {
                    continue;  // the search stops there
                }
                const std::size_t from = nodeOf(link->from, main);
                const std::size_t to = nodeOf(link->to, linkLeadsIntoMain(*link, main));
                for (int variable = 0; variable < kVariableCount; ++variable) {
                    // unite() stands first so that it runs for every variable; behind `changed ||`
                    // it would be skipped after the first change of a round.
                    changed = testsOf(from, variable).unite(testsOf(to, variable)) || changed;
                }
            }
        }
    }
}

std::int32_t ValueClasses::classOf(int variable, std::int32_t value, const Tests& first,
                                   const Tests* second) const {
    const Range& range = ranges_[variable];
    // A value outside the range is kept, since the reasoning about clamping holds for values
    // inside it.
    if (!range.merges || value < range.lowest || value > range.highest) {
        return value;
    }
    const Tests none;
    const Tests& other = second != nullptr ? *second : none;
    const bool up = first.up || other.up;
    const bool down = first.down || other.down;
    if (first.exact || other.exact || (up && down)) {
        return value;
    }
    if (up) {
        // From the highest cut up, an addition never brings a value below it again.
        const std::int32_t from =
            std::max({highestCut(first.cuts), highestCut(other.cuts), range.lowest});
        // With a highest cut of 10, 15 becomes 10 but 7 stays 7: 7 and 8 may need different
        // additions to reach the cut.
        return value >= from ? from : value;
    }
    if (down) {
        const std::int32_t below = std::min(lowestCut(first.cuts), lowestCut(other.cuts));
        // With a lowest cut of 5 and a range from 0, 3 becomes 0 and 8 stays 8. Without cuts every
        // value in the range becomes 0.
        return value < below ? range.lowest : value;
    }
    // The larger of the two is the nearest cut of both pages together. With cuts 5 and 6 and a
    // range from 0, 3 becomes 0, 5 stays 5 and 9 becomes 6.
    return std::max({cutBelow(first.cuts, value), cutBelow(other.cuts, value), range.lowest});
}

std::int32_t ValueClasses::representative(int variable, std::int32_t value, int paragraph,
                                          bool inMainSection) const {
    return classOf(variable, value, testsOf(nodeOf(paragraph, inMainSection), variable), nullptr);
}

void ValueClasses::merge(VariableSnapshot& bytes, int paragraph, bool inMainSection,
                         int alsoParagraph) const {
    const std::size_t node = nodeOf(paragraph, inMainSection);
    if (alsoParagraph < 0 || alsoParagraph >= kParagraphCount) {
        mergeAt(bytes, mergeable_[node], node, std::nullopt);
        return;
    }
    // A variable merges only where both pages let it; each list is gone through, and a value
    // already merged stays as it is.
    const std::size_t also = nodeOf(alsoParagraph, true);
    // A variable on one list alone comes back unchanged, because the other page's tests forbid
    // merging; so does one added to on one page and taken from on the other.
    mergeAt(bytes, mergeable_[node], node, also);
    mergeAt(bytes, mergeable_[also], also, node);
}

// With `alsoNode`, that node's tests count too.
void ValueClasses::mergeAt(VariableSnapshot& bytes, const std::vector<std::uint8_t>& variables,
                           std::size_t node, std::optional<std::size_t> alsoNode) const {
    for (const std::uint8_t variable : variables) {
        const bool number = numbers_[variable];
        const std::int32_t value = valueOf(bytes, variable, number);
        const Tests* second = alsoNode ? &testsOf(*alsoNode, variable) : nullptr;
        const std::int32_t merged = classOf(variable, value, testsOf(node, variable), second);
        if (merged != value) {
            store(bytes, variable, number, merged);
        }
    }
}

}  // namespace velmora
