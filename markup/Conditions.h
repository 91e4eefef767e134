// The condition expressions of the commands O and o: `(%43 = 0) & (%85 = 1)`, `!(X %61)`,
// `(%66 x 6)`. One left-to-right pass over the command text with an operand stack and an
// operator stack; parentheses decide what is combined, `&` and `|` are applied from left to
// right and short-circuit by jumping over the next parenthesised group.
#pragma once

#include <array>
#include <cstdint>

#include "markup/MarkupState.h"
#include "story/MessageSink.h"
#include "story/StoryDatabase.h"

namespace velmora {

inline constexpr int kConditionStackCapacity = 10;

enum class OperandKind : std::uint8_t {
    Result = 0,             // a test's result, or of `!`, `&`, `|`
    VariableReference = 2,  // the value is a variable number
    Number = 3,             // a number written after a comparison operator
};

struct ConditionOperand {
    std::int32_t value = 0;
    OperandKind kind = OperandKind::Result;
    // Where the `%` of a variable reference stands in the command text; kept only while an
    // observer listens.
    std::int16_t position = 0;
};

struct ConditionOperator {
    char op = 0;             // = x y X ! & |
    std::int16_t level = 0;  // the parenthesis level it was written at
};

class ConditionEvaluator {
  public:
    // Reads the command text through `state`'s cursor and the variables of `story`; stack
    // faults are reported to `messages`.
    ConditionEvaluator(MarkupState& state, const StoryDatabase& story, MessageSink& messages);

    // Evaluates the condition of the command in state.commandText (letter at position 0).
    bool evaluateCondition();
    // Moves the cursor over the next parenthesised group, stopping on its closing `)`.
    void skipGroup(int level);

  private:
    void handle(char c);
    void readDigit(char c);
    void readPercent();
    void readComparison(char op);
    void reduce();
    void reduceComparison(char op);
    void reduceTest();
    bool reduceOuter();

    // A push onto a full stack shows the overflow message again and is dropped.
    void pushOperand(std::int32_t value, OperandKind kind);
    void pushOperator(char op, int level);
    // Removal from an empty stack shows its message and yields 0.
    std::int32_t popOperandValue();
    std::int32_t popOperandResolved();
    // popOperandValue of an operand used as a variable number, told to the observer.
    std::int32_t popVariableNumber();
    // Out of line, so that the evaluator stays as small as it was for the reader.
    [[gnu::noinline]] void observeVariable(const ConditionOperand& operand) const;
    [[gnu::noinline]] void observeEnd() const;
    [[gnu::noinline]] void observeTest(char op) const;
    [[gnu::noinline]] void observeIgnoredCharacter() const;
    [[gnu::noinline]] void observeDroppedDigit() const;
    [[gnu::noinline]] void markVariableReference();
    void popOperator();
    // The top operand's value; 0 when the stack is empty.
    std::int32_t topOperandValue() const;
    bool operatorAtLevel() const;

    MarkupState& state_;
    const StoryDatabase& story_;
    MessageSink& messages_;
    std::array<ConditionOperand, kConditionStackCapacity> operands_{};
    int operandCount_ = 0;
    std::array<ConditionOperator, kConditionStackCapacity> operators_{};
    int operatorCount_ = 0;
    std::int16_t level_ = 0;
    bool afterComparison_ = false;
};

}  // namespace velmora
