// Declaring hotwords: the button forms, the chance and percentage bands, the answers, and
// what is kept of over-long or unterminated arguments.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "MarkupFixture.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(HotwordDeclaration, QuotedGoToDeclaresAWordButton) {
    MarkupPage page;
    page.build("Go <M \"Save\" 437> now <G>");
    ASSERT_EQ(page.engine.hotwordCount(), 1);
    const Hotword& hotword = page.engine.hotword(0);
    EXPECT_EQ(hotword.kind, HotwordKind::GoTo);
    EXPECT_EQ(hotword.target, 437);
    EXPECT_EQ(hotword.controlId, kWordButtonIdBase);
    ASSERT_EQ(page.controls.buttonCount(), 1);
    EXPECT_STREQ(page.controls.button(0).label, "Save");
    // The blank right after the command is dropped, so the text behind the button begins with the
    // word itself.
    EXPECT_EQ(page.describeItems(), "[Go ]|button0|[now ]");
}

// The first character of the argument picks the form: $ a picture, % the value of a variable, a
// quote a word label, and a digit no button at all. Variables are read during the build, so they
// are set first. Hotword 4 has no control, so from there on the hotword and button indexes differ
// by one: hotword 5 owns button 4.
TEST(HotwordDeclaration, ButtonFormsByTheirFirstCharacter) {
    MarkupPage page;
    page.story.setVariableValue(59, 1);
    page.story.setVariableValue(66, 12);
    page.story.setVariableValue(7, 1);
    page.build("<g $12 40><m %59 41><M %66 42><M %7 43><M 437><M \"\"44><M %27 45>");
    ASSERT_EQ(page.engine.hotwordCount(), 7);
    const char kinds[] = {'g', 'm', 'M', 'M', 'M', 'M', 'M'};
    const int targets[] = {40, 41, 42, 43, 437, 44, 45};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Comparing letters checks that the case is kept: g, m and M are different kinds.
        EXPECT_EQ(hotwordLetter(page.engine.hotword(i).kind), kinds[i]);
        EXPECT_EQ(page.engine.hotword(i).target, targets[i]);
    }
    EXPECT_EQ(page.controls.button(0).picture, 12);  // picture button
    EXPECT_EQ(page.controls.button(0).labelLength, 0);
    EXPECT_STREQ(page.controls.button(1).label, "rope");  // the list entry of variable 59
    EXPECT_STREQ(page.controls.button(2).label, " 12");   // a number with its leading blank
    EXPECT_EQ(page.controls.button(3).picture, 3);        // picture list entry 1
    EXPECT_EQ(page.engine.hotword(4).controlId, 0);       // no button form: no control
    EXPECT_STREQ(page.controls.button(4).label, "");      // `""`: an empty label
    EXPECT_STREQ(page.controls.button(5).label, "");      // a list without entries
    EXPECT_EQ(page.controls.buttonCount(), 6);
    EXPECT_EQ(page.describeItems(), "button0|button1|button2|button3|button4|button5");
}

TEST(HotwordDeclaration, LabelsAreCutToNinetyNineCharacters) {
    MarkupPage page;
    const std::string label(150, 'l');
    page.build(("<M \"" + label + "\" 12>").c_str());
    EXPECT_EQ(std::string(page.controls.button(0).label), std::string(99, 'l'));
    EXPECT_EQ(page.engine.hotword(0).target, 12);  // the arguments after it are still read
}

// An argument without its closer takes in the remaining text up to the end of the command, numbers
// included. None are left for the targets, which stay 0; in the third command even (5) becomes
// label text, so the chance in value is 0 as well.
TEST(HotwordDeclaration, MissingClosersStopAtTheEndOfTheCommand) {
    MarkupPage page;
    page.build("<M \"Save 437><S (north 120><L \"dig (5) 6 7>");
    ASSERT_EQ(page.engine.hotwordCount(), 3);
    EXPECT_STREQ(page.controls.button(0).label, "Save 437");
    EXPECT_EQ(page.engine.hotword(0).target, 0);
    EXPECT_STREQ(page.engine.hotword(1).answer1, "north 120");
    EXPECT_EQ(page.engine.hotword(1).elseTarget, 0);
    EXPECT_STREQ(page.controls.button(1).label, "dig (5) 6 7");
    EXPECT_EQ(page.engine.hotword(2).value, 0);
    EXPECT_THAT(page.messages(), IsEmpty());
}

// A band that the command does not give has 0 for both its threshold and its target.
struct ChanceCase {
    const char* command;
    char kind;
    int value, threshold2, threshold3;
    int target, target2, target3, elseTarget;
};

// Each band adds its percentage to the sum so far: 30, then 30 + 50 = 80, then 80 + 20 = 100. The
// number left over after the last band and its target is the else target. Sums are kept in 8
// signed bits, so 100 + 60 = 160 comes out as 160 − 256 = −96 and 200 as −56, while 101 still
// fits.
TEST(HotwordDeclaration, ChanceAndPercentageBandsAreRunningSums) {
    const ChanceCase cases[] = {
        {"<d \"Draw\" (30) 100 (50) 101 (20) 102 103>", 'd', 30, 80, 100, 100, 101, 102, 103},
        {"<d \"Draw\" (30) 100 (50) 101 103>", 'd', 30, 80, 0, 100, 101, 0, 103},
        {"<d \"x\" (101) 5 6>", 'd', 101, 0, 0, 5, 0, 0, 6},
        {"<d \"x\" (100) 5 (60) 7 8>", 'd', 100, -96, 0, 5, 7, 0, 8},  // 160 in 8 signed bits
        {"<L \"x\" (200) 5 6>", 'L', -56, 0, 0, 5, 0, 0, 6},           // 200 in 8 signed bits
        {"<L \"Jump\" (12) 30 31>", 'L', 12, 0, 0, 30, 0, 0, 31},
        {"<L \"Jump\"(12)30 31>", 'L', 12, 0, 0, 30, 0, 0, 31},
    };
    for (const ChanceCase& c : cases) {
        SCOPED_TRACE(c.command);
        MarkupPage page;
        page.build(c.command);
        ASSERT_EQ(page.engine.hotwordCount(), 1);
        const Hotword& h = page.engine.hotword(0);
        EXPECT_EQ(hotwordLetter(h.kind), c.kind);
        EXPECT_EQ(h.value, c.value);
        EXPECT_EQ(h.threshold2, c.threshold2);
        EXPECT_EQ(h.threshold3, c.threshold3);
        EXPECT_EQ(h.target, c.target);
        EXPECT_EQ(h.target2, c.target2);
        EXPECT_EQ(h.target3, c.target3);
        EXPECT_EQ(h.elseTarget, c.elseTarget);
        EXPECT_EQ(h.controlId, kWordButtonIdBase);
    }
}

struct AnswerCase {
    const char* command;
    const char* answer1;
    const char* answer2;
    const char* answer3;
    int target, target2, target3, elseTarget;
    int width;
};

// The box is as wide as the longest stored answer: n, north-east and ne give 10. The width is
// taken after the cut to 19 characters, and an empty answer gives 0. The number after the last
// pair of answer and target is the else target, and a second closing bracket after an answer is
// skipped.
TEST(HotwordDeclaration, AnswersTargetsAndBoxWidth) {
    const AnswerCase cases[] = {
        {"<S (north) 120 (n) 121 200>", "north", "n", "", 120, 121, 0, 200, 5},
        {"<S (North Gate) 7 8>", "North Gate", "", "", 7, 0, 0, 8, 10},
        {"<S (n) 1 (north-east) 2 (ne) 3 4>", "n", "north-east", "ne", 1, 2, 3, 4, 10},
        {"<S () 1 2>", "", "", "", 1, 0, 0, 2, 0},
        {"<S (north)) 120 200>", "north", "", "", 120, 0, 0, 200, 5},
        // Longer answers are cut to 19 characters, and so is the box.
        {"<S (the long way round the hill) 1 2>", "the long way round ", "", "", 1, 0, 0, 2, 19},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.command);
        MarkupPage page;
        page.build(c.command);
        ASSERT_EQ(page.engine.hotwordCount(), 1);
        const Hotword& h = page.engine.hotword(0);
        EXPECT_EQ(h.kind, HotwordKind::Answer);
        EXPECT_STREQ(h.answer1, c.answer1);
        EXPECT_STREQ(h.answer2, c.answer2);
        EXPECT_STREQ(h.answer3, c.answer3);
        EXPECT_EQ(h.target, c.target);
        EXPECT_EQ(h.target2, c.target2);
        EXPECT_EQ(h.target3, c.target3);
        EXPECT_EQ(h.elseTarget, c.elseTarget);
        EXPECT_EQ(h.controlId, kAnswerBoxIdBase);
        ASSERT_EQ(page.controls.answerBoxCount(), 1);
        EXPECT_EQ(page.controls.answerBox(0).maximumCharacters, c.width);
    }
}

TEST(HotwordDeclaration, TheHundredthHotwordIsReportedAndNothingIsWrittenBeyond) {
    MarkupPage page;
    std::string text;
    // The target equals the loop index, so slot 99 holding 99 shows that the 101st declaration,
    // with target 100, did not overwrite the last slot.
    for (int i = 0; i < 101; ++i) {
        text += "<M " + std::to_string(i) + ">";
    }
    // The variable starts at 0, so the condition holds and U runs as one more command that finds
    // the table full.
    text += "<G><O (%5 = 0) >{<U>}";  // conditions are not checked
    page.build(text.c_str());
    EXPECT_EQ(page.engine.hotwordCount(), kHotwordCapacity);
    EXPECT_EQ(page.engine.hotword(99).target, 99);
    // After the hundredth declaration, the one that found no room, G and U; not after O.
    EXPECT_THAT(
        page.messages(),
        ElementsAre("Hotwords structure array overflow", "Hotwords structure array overflow",
                    "Hotwords structure array overflow", "Hotwords structure array overflow"));
    // A go-to with a bare number has no button and adds no item, so only the break from U is left.
    EXPECT_EQ(page.describeItems(), "break");
}

TEST(HotwordDeclaration, TheTableStartsEmptyOnEveryPage) {
    MarkupPage page;
    page.build("<M \"a\" 1><M \"b\" 2>");
    // Ids start over along with the table. If both carried on, c would be the third hotword, with
    // the base plus 2 as its id.
    page.build("<M \"c\" 3>");
    ASSERT_EQ(page.engine.hotwordCount(), 1);
    EXPECT_EQ(page.engine.hotword(0).target, 3);
    EXPECT_EQ(page.engine.hotword(0).controlId, kWordButtonIdBase);
}

}  // namespace
}  // namespace velmora::test
