/*
 * Works out whether a condition holds by feeding the command text to handle character by
 * character, which fills an operand stack and an operator stack. An operator is stored with the
 * parenthesis level it was written at, and a `)` makes reduce apply the test inside the group and
 * then any `!`, `&` or `|` waiting outside it. When the left side already settles an `&` or `|`,
 * skipGroup moves the cursor shared through the markup state over the right side instead. The
 * story is only read, and stack faults become messages while the pass goes on.
 */
#include "markup/Conditions.h"

#include "markup/MarkupObserver.h"
#include "story/MessageSink.h"

namespace velmora {

ConditionEvaluator::ConditionEvaluator(MarkupState& state, const StoryDatabase& story,
                                       MessageSink& messages)
    : state_(state), story_(story), messages_(messages) {}

// Each call resets the stacks and flags, so one evaluator can serve command after command.
bool ConditionEvaluator::evaluateCondition() {
    operandCount_ = 0;
    operatorCount_ = 0;
    level_ = 0;
    afterComparison_ = false;
    // Position 1 is just past the command letter; an empty command has no letter to pass.
    state_.commandPosition = state_.commandLength > 0 ? 1 : 0;
    state_.skipOptionalBlank();
    while (!state_.atCommandEnd()) {
        // The cursor moves on before the character is handled, so skipGroup starts behind its
        // operator and the observer calls below subtract 1.
        handle(state_.commandText[state_.commandPosition++]);
    }
    if (state_.observer != nullptr) [[unlikely]] {
        observeEnd();
    }
    // Only the low byte decides: a lone `%256` leaves 256 on top and gives false. An empty operand
    // stack gives false too.
    return (topOperandValue() & 0xFF) != 0;
}

void ConditionEvaluator::observeEnd() const {
    // Tells whether a test's result is on top, not whether the condition held.
    const bool result =
        operandCount_ > 0 && operands_[operandCount_ - 1].kind == OperandKind::Result;
    state_.observer->conditionEnded(level_, operatorCount_, operandCount_, result);
}

void ConditionEvaluator::handle(char c) {
    switch (c) {
        case '(':
            ++level_;
            break;
        case ')':
            reduce();
            break;
        case '%':
            readPercent();
            break;
        case '=':
        case 'x':
        case 'y':
            readComparison(c);
            break;
        case 'X':
        case '!':
            pushOperator(c, level_);
            break;
        case '&':
            // A false left side settles `&`: it stays on the stack as the outcome and no operator
            // is pushed to wait for a right side.
            if (topOperandValue() == 0) {
                skipGroup(level_);
            } else {
                pushOperator(c, level_);
            }
            break;
        case '|':
            if (topOperandValue() != 0) {
                skipGroup(level_);
            } else {
                pushOperator(c, level_);
            }
            break;
        default:
            if (c >= '0' && c <= '9') {
                readDigit(c);
            } else if (c != ' ' && state_.observer != nullptr) [[unlikely]] {
                observeIgnoredCharacter();
            }
            break;  // blanks, signs and other letters mean nothing here
    }
}

// A digit with no operand to receive it (a bare number before any `%` or comparison) is
// dropped.
void ConditionEvaluator::readDigit(char c) {
    // After a digit the right side has begun, so a later `%` pushes an operand of its own instead
    // of changing this one.
    afterComparison_ = false;
    if (operandCount_ == 0) {
        if (state_.observer != nullptr) [[unlikely]] {
            observeDroppedDigit();
        }
        return;
    }
    ConditionOperand& top = operands_[operandCount_ - 1];
    // Digits extend the operand on top: 4 and then 3 give 4 * 10 + 3 = 43. Unsigned arithmetic
    // lets an overlong number wrap, where signed overflow would be undefined.
    const auto value =
        static_cast<std::uint32_t>(top.value) * 10 + static_cast<std::uint32_t>(c - '0');
    top.value = static_cast<std::int32_t>(value);
}

// `%` right after a comparison operator turns its right side into a variable reference.
void ConditionEvaluator::readPercent() {
    // In `(%1 = %2)` the `=` has already pushed a right side, so the second `%` only changes its
    // kind and the 2 lands in that same operand.
    if (afterComparison_ && operandCount_ > 0) {
        operands_[operandCount_ - 1].kind = OperandKind::VariableReference;
    } else {
        pushOperand(0, OperandKind::VariableReference);
    }
    if (state_.observer != nullptr) [[unlikely]] {
        markVariableReference();
    }
}

void ConditionEvaluator::readComparison(char op) {
    pushOperator(op, level_);
    // The right side is pushed as 0 in advance to give the digits an operand to build on; without
    // any digits the test compares with 0.
    pushOperand(0, OperandKind::Number);
    afterComparison_ = true;
}

// In `(%43 = 0) & (%85 = 1)` with both tests true, the second `)` finds `=` written at level 1 and
// replaces 85 and 1 by one result. The level then drops to 0, where `&` waits, and reduceOuter
// joins the two results.
void ConditionEvaluator::reduce() {
    if (operatorAtLevel()) {
        const char op = operators_[operatorCount_ - 1].op;
        if (op == '=' || op == 'x' || op == 'y') {
            reduceComparison(op);
        } else if (op == 'X') {
            reduceTest();
        }
    }
    --level_;
    // Several operators may wait at one level: in `(%1 = 1) & !(%2 = 2)` with a true left side,
    // the `!` is on top and must be applied before the `&`.
    while (operatorAtLevel() && reduceOuter()) {
    }
}

void ConditionEvaluator::reduceComparison(char op) {
    if (state_.observer != nullptr) [[unlikely]] {
        observeTest(op);
    }
    popOperator();
    // The right side was pushed last and comes off first. It is resolved to a value, while the
    // left operand is taken as a variable number: `%66 x 6` compares the value of variable 66 with
    // 6.
    const std::int32_t right = popOperandResolved();
    const std::int32_t current = story_.variableValue(popVariableNumber());
    bool holds = current == right;
    if (op == 'x') {
        holds = current > right;
    } else if (op == 'y') {
        holds = current < right;
    }
    pushOperand(holds ? 1 : 0, OperandKind::Result);
}

void ConditionEvaluator::reduceTest() {
    if (state_.observer != nullptr) [[unlikely]] {
        observeTest('X');
    }
    popOperator();
    const std::uint8_t flag = story_.storyVariable(popVariableNumber()).flag;
    // Widening with the sign keeps every nonzero flag nonzero, so it still counts as true.
    pushOperand(static_cast<std::int8_t>(flag), OperandKind::Result);
}

// Applies the operator on top (written at the level just closed back to); false when it is
// one that waits for a group of its own.
bool ConditionEvaluator::reduceOuter() {
    // Reads the top operator unchecked; the caller must have seen operatorAtLevel return true.
    const char op = operators_[operatorCount_ - 1].op;
    if (op == '!') {
        popOperator();
        if (operandCount_ > 0) {
            ConditionOperand& top = operands_[operandCount_ - 1];
            top.value = top.value == 0 ? 1 : 0;
        }
        return true;
    }
    if (op == '&' || op == '|') {
        popOperator();
        // Both operands are popped before they are combined; popping inside `&&` or `||` could
        // leave the left one on the stack.
        const bool right = popOperandValue() != 0;
        const bool left = popOperandValue() != 0;
        const bool combined = op == '&' ? left && right : left || right;
        pushOperand(combined ? 1 : 0, OperandKind::Result);
        return true;
    }
    return false;
}

// Depth counts from `level`, so nested groups are passed whole: in `((%1 = 1) | (%2 = 2))` the
// inner `)` only bring it back to level + 1, and the last one reaches `level`. Without such a `)`
// the cursor runs to the end of the command.
void ConditionEvaluator::skipGroup(int level) {
    const int from = state_.commandPosition;
    int depth = level;
    while (!state_.atCommandEnd()) {
        const char c = state_.cursorChar();
        if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == level) {
            break;  // the `)` is read next and closes the group as usual
        }
        ++state_.commandPosition;
    }
    if (state_.observer != nullptr) [[unlikely]] {
        state_.observer->conditionGroupJumped(from, state_.commandPosition);
    }
}

void ConditionEvaluator::pushOperand(std::int32_t value, OperandKind kind) {
    if (operandCount_ >= kConditionStackCapacity) {
        messages_.showMessage("Operands stack overflow");
        return;
    }
    // Field by field: `position` is written only while an observer listens.
    operands_[operandCount_].value = value;
    operands_[operandCount_].kind = kind;
    ++operandCount_;
    // The tenth operand is stored, yet filling the last slot already shows the message; an
    // eleventh is dropped above.
    if (operandCount_ == kConditionStackCapacity) {
        messages_.showMessage("Operands stack overflow");
    }
}

void ConditionEvaluator::pushOperator(char op, int level) {
    if (operatorCount_ >= kConditionStackCapacity) {
        messages_.showMessage("Operators stack overflow");
        return;
    }
    operators_[operatorCount_++] = {op, static_cast<std::int16_t>(level)};
    if (operatorCount_ == kConditionStackCapacity) {
        messages_.showMessage("Operators stack overflow");
    }
}

std::int32_t ConditionEvaluator::popOperandValue() {
    if (operandCount_ == 0) {
        messages_.showMessage("Can't remove an operand from an empty stack!");
        return 0;
    }
    return operands_[--operandCount_].value;
}

std::int32_t ConditionEvaluator::popOperandResolved() {
    if (operandCount_ == 0) {
        messages_.showMessage("Can't remove an operand from an empty stack!");
        return 0;
    }
    // The reference stays readable after the count drops, because the slot is not overwritten
    // before the next push.
    const ConditionOperand& top = operands_[--operandCount_];
    if (top.kind != OperandKind::VariableReference) {
        return top.value;
    }
    if (state_.observer != nullptr) [[unlikely]] {
        observeVariable(top);
    }
    return story_.variableValue(top.value);
}

std::int32_t ConditionEvaluator::popVariableNumber() {
    if (state_.observer != nullptr && operandCount_ > 0) [[unlikely]] {
        observeVariable(operands_[operandCount_ - 1]);
    }
    return popOperandValue();
}

// The operands the test is about to take: the variable, and for a comparison the right side
// on top of it. A test without them takes nothing the observer could be told of.
void ConditionEvaluator::observeTest(char op) const {
    if (op == 'X') {
        if (operandCount_ >= 1) {
            state_.observer->conditionTest(op, operands_[operandCount_ - 1].value, 0, false);
        }
        return;
    }
    if (operandCount_ >= 2) {
        const ConditionOperand& right = operands_[operandCount_ - 1];
        state_.observer->conditionTest(op, operands_[operandCount_ - 2].value, right.value,
                                       right.kind == OperandKind::VariableReference);
    }
}

void ConditionEvaluator::observeIgnoredCharacter() const {
    state_.observer->conditionCharacterIgnored(state_.commandPosition - 1);
}

void ConditionEvaluator::observeDroppedDigit() const {
    state_.observer->conditionDigitDropped(state_.commandPosition - 1);
}

// The operand on top was just made a variable reference by the `%` before the cursor.
void ConditionEvaluator::markVariableReference() {
    if (operandCount_ > 0) {
        operands_[operandCount_ - 1].position =
            static_cast<std::int16_t>(state_.commandPosition - 1);
    }
}

void ConditionEvaluator::observeVariable(const ConditionOperand& operand) const {
    state_.observer->conditionVariable(operand.position, operand.value,
                                       operand.kind == OperandKind::VariableReference);
}

void ConditionEvaluator::popOperator() {
    if (operatorCount_ == 0) {
        messages_.showMessage("Can't remove an operator from an empty stack!");
        return;
    }
    --operatorCount_;
}

std::int32_t ConditionEvaluator::topOperandValue() const {
    return operandCount_ > 0 ? operands_[operandCount_ - 1].value : 0;
}

bool ConditionEvaluator::operatorAtLevel() const {
    return operatorCount_ > 0 && operators_[operatorCount_ - 1].level == level_;
}

}  // namespace velmora
