// Condition expressions of the commands O and o.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MarkupFixture.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct ConditionCase {
    const char* command;
    std::vector<std::pair<int, int>> values;  // variable, value
    std::vector<std::pair<int, int>> flags;   // variable, flag byte
    bool expected;
};

bool evaluate(MarkupPage& page, const ConditionCase& c) {
    for (const auto& [variable, value] : c.values) {
        page.story.setVariableValue(variable, value);
    }
    for (const auto& [variable, flag] : c.flags) {
        page.story.storyVariable(variable).flag = static_cast<std::uint8_t>(flag);
    }
    page.setCommand(c.command);
    return page.engine.evaluateCondition();
}

TEST(Condition, EvaluatesComparisonsTestsAndCombinations) {
    const ConditionCase cases[] = {
        {"O (%88 = 1)", {{88, 1}}, {}, true},
        {"O (%88 = 1)", {{88, 0}}, {}, false},
        {"O(%88 = 1)", {{88, 1}}, {}, true},  // the blank after the letter is optional
        {"O (%66 x 6)", {{66, 7}}, {}, true},
        {"O (%66 x 6)", {{66, 6}}, {}, false},
        {"O (%66 y 6)", {{66, 5}}, {}, true},
        {"O (%66 y 6)", {{66, 6}}, {}, false},
        {"O (%99 = %59)", {{99, 1}, {59, 1}}, {}, true},
        {"O (%99 = %59)", {{99, 1}, {59, 0}}, {}, false},
        {"O (%43 = 1)", {{43, 1}}, {}, true},  // a list variable compares its entry index
        {"O (%5 = -1)", {{5, 1}}, {}, true},   // a minus sign is ignored
        {"O (%5 = 300)", {{5, 300}}, {}, true},
        {"O !(X %61)", {}, {{61, 0}}, true},
        {"O !(X %61)", {}, {{61, 1}}, false},
        {"O (X %5)", {{5, 257}}, {}, true},  // a number's flag is its low byte
        {"O (X %5)", {{5, 256}}, {}, false},
        {"O (%43 = 0) & (%85 = 1)", {{43, 0}, {85, 1}}, {}, true},
        {"O (%43 = 0) & (%85 = 1)", {{43, 2}, {85, 1}}, {}, false},
        {"O (X %103) | (%103 = 1)", {}, {{103, 1}}, true},
        {"O (X %103) | (%103 = 1)", {{103, 1}}, {}, true},
        {"O (X %103) | (%103 = 1)", {}, {}, false},
        {"O (%52 = 1) & (%8 = 1) & !(X %7)", {{52, 1}, {8, 1}}, {}, true},
        {"O (%52 = 1) & (%8 = 1) & !(X %7)", {{52, 1}, {8, 0}}, {}, false},
        {"O (%52 = 1) & (%8 = 1) & !(X %7)", {{52, 1}, {8, 1}}, {{7, 1}}, false},
        // Strictly left to right: ((A) | (B)) & (C), where precedence would say true.
        {"O (%1 = 1) | (%2 = 1) & (%3 = 1)", {{1, 1}}, {}, false},
        {"O (%1 = 1) | (%2 = 1) & (%3 = 1)", {{1, 1}, {3, 1}}, {}, true},
        {"O (%1 = 1) | (%2 = 1) & (%3 = 1)", {{2, 1}, {3, 1}}, {}, true},
        {"O ((%52 = 0) & !(%69 = 3) ) | (%78 = 1)", {}, {}, true},
        {"O ((%52 = 0) & !(%69 = 3) ) | (%78 = 1)", {{69, 3}}, {}, false},
        {"O ((%52 = 0) & !(%69 = 3) ) | (%78 = 1)", {{69, 3}, {78, 1}}, {}, true},
        {"O", {}, {}, false},
        {"O %5 = 1", {}, {}, true},      // bare: nothing is evaluated, the last number read
        {"O %5 = 256", {}, {}, false},   // only the low 8 bits of the result count
        {"O (%500 = 0)", {}, {}, true},  // a variable outside the table reads as 0
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.command);
        MarkupPage page;
        EXPECT_EQ(evaluate(page, c), c.expected);
        EXPECT_THAT(page.messages(), IsEmpty());
    }
}

// The second group fills the operator stack, which is reported, when it is evaluated.
TEST(Condition, AndOrSkipTheNextGroupOnceTheResultIsKnown) {
    const char* const kOverloaded = "(X X X X X X X X X %85)";
    MarkupPage skipped;
    const std::string andCommand = std::string("O (%43 = 0) & ") + kOverloaded;
    EXPECT_FALSE(evaluate(skipped, {andCommand.c_str(), {{43, 2}}, {}, false}));
    const std::string orCommand = std::string("O (%43 = 2) | ") + kOverloaded;
    EXPECT_TRUE(evaluate(skipped, {orCommand.c_str(), {{43, 2}}, {}, true}));
    EXPECT_THAT(skipped.messages(), IsEmpty());

    MarkupPage evaluated;
    evaluate(evaluated, {andCommand.c_str(), {{43, 0}}, {}, false});
    EXPECT_THAT(evaluated.messages(), ElementsAre("Operators stack overflow"));
}

TEST(Condition, ConditionsOnAPageShowOrSkipTheirBlocks) {
    MarkupPage page;
    page.story.setVariableValue(43, 2);
    page.build("<O (%43 = 0) & (%85 = 1) >{yes} <O !(X %61) >{no} <G>");
    EXPECT_EQ(page.describeItems(), "[no]");
}

struct StackCase {
    const char* command;
    std::vector<std::string> messages;
};

TEST(Condition, StackFaultsAreReportedAndTheEvaluationGoesOn) {
    const StackCase cases[] = {
        // Ten operands at once: the tenth push is stored and reported.
        {"O %1 = %2 = %3 = %4 = %5 = %6 = %7 = %8 = %9 = %10", {"Operands stack overflow"}},
        // An eleventh operand is dropped and reported again; the tenth operator is reported.
        {"O %1 = %2 = %3 = %4 = %5 = %6 = %7 = %8 = %9 = %10 = 1",
         {"Operands stack overflow", "Operators stack overflow", "Operands stack overflow"}},
        {"O X X X X X X X X X X X", {"Operators stack overflow", "Operators stack overflow"}},
        // A comparison without a left side removes from an empty stack.
        {"O (= 1)", {"Can't remove an operand from an empty stack!"}},
        {"O (X)", {"Can't remove an operand from an empty stack!"}},
        // `)` without an operator only lowers the level.
        {"O (%5 = 0)))", {}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.command);
        MarkupPage page;
        page.setCommand(c.command);
        page.engine.evaluateCondition();
        EXPECT_EQ(page.messages(), c.messages);
    }
}

TEST(Condition, DeepNestingStillEvaluatesAfterTheOverflowMessage) {
    MarkupPage page;
    page.story.setVariableValue(1, 1);
    // Nine nested `!` groups around one test: nine operators, then the tenth (X).
    page.setCommand("O !(!(!(!(!(!(!(!(!((X %1)))))))))) ");
    EXPECT_FALSE(page.engine.evaluateCondition());  // nine negations of a set flag
    EXPECT_THAT(page.messages(), ElementsAre("Operators stack overflow"));
}

}  // namespace
}  // namespace velmora::test
