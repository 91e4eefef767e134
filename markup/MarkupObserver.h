// A narrow door through which the markup engine tells a tool what it meets while it runs a
// paragraph, and where: the author tool's checker learns every finding from the engine's own
// rules instead of parsing the markup a second time.
//
// The engine holds a pointer to one observer in MarkupState; it is null unless a tool sets it
// (the reader never does), so the reader pays one null test per event and behaves the same.
// Every method has an empty body: an observer overrides what it needs. No method may change
// the engine's state.
//
// Positions: the scanner names places in the paragraph text it scans (state.text); the command
// set and the condition evaluator name places in the command text (state.commandText, whose
// position 0 is the command's letter, just after its `<`).
#pragma once

#include <cstdint>

#include "markup/Hotwords.h"
#include "markup/MarkupState.h"

namespace velmora {

// What a number that a command reads stands for.
enum class MarkupNumber : std::uint8_t {
    Paragraph,     // a target of M g m N Q R r L d S n p (u reads one too, and never uses it)
    Variable,      // %v of N Q R r l, of a variable button, of a setter's value
    RestartPoint,  // *k of s and u
    Picture,       // V v, and $n of a picture button
    Sound,         // A
    Alignment,     // W
    Value,         // the number that R assigns or r adds
    Chance,        // the chance of L, the bands of d
};

// What a chance (`L`) or percentage (`d`) hotword rolled when it was activated, and what the
// roll chose. The hotword's numbers fall into bands compared in order, the first band whose
// upper end the roll does not pass wins, and a roll past them all takes the last target.
struct DiceRoll {
    HotwordKind kind = HotwordKind::None;  // Chance or Percentage
    int sides = 0;                         // 20 or 100
    int number = 0;                        // what the die shows, 1 to sides
    int bands = 0;    // the bands before the last target: 1 for L, 1 to 3 for d
    int outcome = 0;  // the band that took the roll, 0 to bands - 1; bands: the last target
    int lowest = 0;   // the numbers that choose this outcome: lowest to highest
    int highest = 0;
    int target = 0;  // the paragraph the outcome leads to

    bool operator==(const DiceRoll&) const = default;
};

class MarkupObserver {
  public:
    virtual ~MarkupObserver() = default;

    // --- the scanner (places in the paragraph text) -------------------------------------
    // A character that the scanner handles on its own rather than in a run: every markup
    // character (`<`, `>`, `{`, `}`), and every character between words or after a
    // condition. `before` is the scan state it met the character in.
    virtual void characterHandled(char /*c*/, int /*position*/, ScanState /*before*/) {}

    // --- the command set (places in the command text) -----------------------------------
    // A number read from `start` to `end`; an empty stretch, or one without digits, reads 0.
    virtual void numberRead(MarkupNumber /*what*/, int /*start*/, int /*end*/,
                            std::int32_t /*value*/) {}
    // A label or answer of `length` characters from `start`, of which `kept` were kept.
    virtual void textRead(int /*start*/, int /*length*/, int /*kept*/) {}
    // A hotword whose button form at `position` is neither `"label"`, `$picture` nor
    // `%variable`: it gets no control.
    virtual void noButtonForm(int /*position*/) {}
    // A command letter that does nothing (also the empty command, letter NUL).
    virtual void letterWithoutEffect(char /*letter*/) {}
    // `<R %v z>` drew a number from the generator for a variable of `count` listed values
    // (the value is the number modulo `count`; 0: the number itself).
    virtual void randomValueDrawn(int /*count*/) {}

    // --- activation ---------------------------------------------------------------------
    // A chance or percentage hotword was activated and rolled its die: told once per roll,
    // before the navigation to the chosen target.
    virtual void diceRolled(const DiceRoll& /*roll*/) {}

    // --- the condition evaluator (places in the command text) ---------------------------
    // A character that means nothing in a condition (blanks are not told).
    virtual void conditionCharacterIgnored(int /*position*/) {}
    // A digit that no operand takes.
    virtual void conditionDigitDropped(int /*position*/) {}
    // `&` or `|` jumped over the group from `from` to its closing `)` at `to`.
    virtual void conditionGroupJumped(int /*from*/, int /*to*/) {}
    // An operand used as a variable number: the left side of a comparison, the operand of X,
    // a `%` on the right side. `isReference` tells whether it was written as `%n`, and then
    // `position` is where its `%` stands (0 for other operands).
    virtual void conditionVariable(int /*position*/, std::int32_t /*variable*/,
                                   bool /*isReference*/) {}
    // A test about to be decided: `op` is `=`, `x` or `y`, a comparison of the variable's value
    // with `right` (a number, or when `rightIsVariable` the number of a variable whose value
    // is compared), or `X`, a test of the variable's flag (`right` 0).
    virtual void conditionTest(char /*op*/, std::int32_t /*variable*/, std::int32_t /*right*/,
                               bool /*rightIsVariable*/) {}
    // The evaluation is over: the parenthesis level and what is left on the stacks.
    virtual void conditionEnded(int /*level*/, int /*operators*/, int /*operands*/,
                                bool /*resultOnTop*/) {}
};

// MarkupState::readNumber, told to the observer when there is one.
inline std::int32_t readObservedNumber(MarkupState& state, MarkupNumber what) {
    const int start = state.commandPosition;
    const std::int32_t value = state.readNumber();
    if (state.observer != nullptr) [[unlikely]] {
        state.observer->numberRead(what, start, state.commandPosition, value);
    }
    return value;
}

}  // namespace velmora
