// The command set: formatting, setters and their clamping, printing values, restart points,
// Next and Prev targets, sounds and the chaining of conditions.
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

struct FormattingCase {
    const char* text;
    const char* items;
};

TEST(Command, FormattingLettersAddTheirItems) {
    const FormattingCase cases[] = {
        {"<B>x <D>", "bold|[x ]|/bold"},
        {"<P><T><U>", "para|tab|break"},
        {"<W 1><W0><W 2><W 7>", "centre|left|right"},
        {"<V 1><v 12><V1>", "pic1701|inline1712|pic1701"},
        {"<V 99>", "pic0"},  // no such picture: an entry without a bitmap
        {"<F><G><I><K><Z><>< U><%>", ""},
        {"<a>", "[ ]"},
    };
    for (const FormattingCase& c : cases) {
        SCOPED_TRACE(c.text);
        MarkupPage page;
        page.build(c.text);
        EXPECT_EQ(page.describeItems(), c.items);
        EXPECT_THAT(page.messages(), IsEmpty());
    }
}

struct SetterCase {
    const char* command;
    std::vector<std::pair<int, int>> before;  // variable, value
    int variable;
    int expected;
};

// The upper bound count − 1 is applied before the minimum, so the minimum wins where the two
// cross. For %9 the written 1 passes the upper bound 2 and is then raised to 5; in the opposite
// order it would end at 2. R replaces the value, while r adds to the old one: 10 with -3 gives 7,
// and 8 plus 1 is cut back to 8.
TEST(Command, SettersClampUpperBoundFirst) {
    const SetterCase cases[] = {
        {"<R %66 20>", {}, 66, 8},         // count 9
        {"<R %66 -5>", {{66, 4}}, 66, 0},  // minimum 0
        {"<R %66 5>", {}, 66, 5},
        {"<R %27 1>", {}, 27, 0},                 // count 0: count − 1 is −1, minimum wins
        {"<R %9 1>", {}, 9, 5},                   // minimum 5 above count − 1 = 2
        {"<R %5 -%6>", {{5, 10}, {6, 3}}, 5, 3},  // R ignores the sign
        {"<r %5 -%6>", {{5, 10}, {6, 3}}, 5, 7},
        {"<r %5 %6>", {{5, 10}, {6, 3}}, 5, 13},
        {"<r %66 1>", {{66, 3}}, 66, 4},
        {"<r %66 1>", {{66, 8}}, 66, 8},
        {"<r %66 -2>", {{66, 1}}, 66, 0},
        {"<R %0 1>", {}, 0, 1},  // a value list keeps an entry index
        {"<R%43 2>", {}, 43, 2},
        {"<R %5 %66>", {{66, 6}}, 5, 6},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.command);
        MarkupPage page;
        for (const auto& [variable, value] : c.before) {
            page.story.setVariableValue(variable, value);
        }
        page.build(c.command);
        EXPECT_EQ(page.story.variableValue(c.variable), c.expected);
        EXPECT_EQ(page.engine.hotwordCount(), 0);
    }
}

TEST(Command, SettersOutsideTheVariableTableChangeNothing) {
    MarkupPage page;
    page.build("<R %300 5><r %-1 2><N %107><Q %500><l %200><R %5 %999>");
    // Going through the whole table catches a write that a bad index sent to some other variable.
    // The last command has a valid target, %5, but a source outside the table, and %5 has to stay
    // at 0 too.
    for (int v = 0; v < kVariableCount; ++v) {
        ASSERT_EQ(page.story.variableValue(v), 0) << v;
        ASSERT_EQ(page.story.storyVariable(v).flag, 0) << v;
    }
    EXPECT_EQ(page.describeItems(), "");
}

// One page serves the three builds because the generator's sequence runs on from build to build,
// one draw for each z. The remainder by the variable's count keeps the result in 0 to count − 1:
// 41 % 4 is 1, 18467 % 4 is 3 and 6334 % 9 is 7. An additional draw in between would shift the
// later values.
TEST(Command, RandomAssignmentDrawsBelowTheCountAtEveryBuild) {
    MarkupPage page;  // seeded with 1: the generator yields 41, 18467, 6334, ...
    page.build("<R %4 z>");
    EXPECT_EQ(page.story.variableValue(4), 41 % 4);
    page.build("<R %4 z>");
    EXPECT_EQ(page.story.variableValue(4), 18467 % 4);
    page.build("<R %66 z>");
    EXPECT_EQ(page.story.variableValue(66), 6334 % 9);
}

TEST(Command, SetterWithAButtonStoresTheValueComputedAtBuildTime) {
    MarkupPage page;
    page.story.setVariableValue(66, 3);
    // Two builds in a row show that the sum is not stored: had the first one written 4, the second
    // would compute 5 for the hotword.
    page.build("<r %66 1 \"satchel\" 216>");
    page.build("<r %66 1 \"satchel\" 216>");
    EXPECT_EQ(page.story.variableValue(66), 3);  // nothing happens until the click
    ASSERT_EQ(page.engine.hotwordCount(), 1);
    EXPECT_EQ(page.engine.hotword(0).kind, HotwordKind::SetValue);
    EXPECT_EQ(page.engine.hotword(0).variable, 66);
    EXPECT_EQ(page.engine.hotword(0).value, 4);
    EXPECT_STREQ(page.controls.button(0).label, "satchel");

    // The control id picks the hotword; the second argument is typed text, which a button does not
    // have. The request names page 217 for the written target 216, since page numbers run one
    // above paragraph numbers here.
    page.engine.activateHotword(kWordButtonIdBase, "");
    EXPECT_EQ(page.story.variableValue(66), 4);
    EXPECT_THAT(page.navigation.requests(),
                ElementsAre(RecordingNavigation::PageRequest{217, NavigationMode::StayInSection}));
}

TEST(Command, FlagSettersActAtOnceOrOnActivation) {
    MarkupPage page;
    page.build("<N %63>");
    EXPECT_EQ(page.story.storyVariable(63).flag, 1);
    page.build("<Q %63>");
    EXPECT_EQ(page.story.storyVariable(63).flag, 0);

    page.build("<N %63 \"map\" 30>");
    EXPECT_EQ(page.story.storyVariable(63).flag, 0);
    EXPECT_EQ(page.engine.hotword(0).kind, HotwordKind::SetFlag);
    EXPECT_EQ(page.engine.hotword(0).variable, 63);
    page.engine.activateHotword(kWordButtonIdBase, "");
    EXPECT_EQ(page.story.storyVariable(63).flag, 1);

    // 515 is 2 × 256 + 3. Clearing the flag empties the low byte only, which takes off 3 and
    // leaves 512. setVariableValue() does not clamp to the count of 9, otherwise 515 could not be
    // set up this way.
    page.story.setVariableValue(66, 515);
    page.build("<Q %66 $2 31>");  // a flag setter with a picture button
    page.engine.activateHotword(kWordButtonIdBase, "");
    EXPECT_EQ(page.story.variableValue(66), 512);  // the number's low byte
    EXPECT_EQ(page.navigation.requests().back(),
              (RecordingNavigation::PageRequest{32, NavigationMode::StayInSection}));
}

struct ShowCase {
    const char* text;
    const char* items;
};

// A number is printed with a blank in front of it, a list entry without one, and a picture list
// adds an inline picture instead of text. Hence "Found 7east": the list entry brings no blank of
// its own, and it takes the command a to put one in.
TEST(Command, ShowingAValue) {
    const ShowCase cases[] = {
        {"Count<l %66> <G>", "[Count 7]"},
        {"<l %43>", "[east]"},
        {"<l %7>", "inline1703"},
        {"<l %27>", ""},  // a list without entries shows nothing
        {"<H>Found<l %66> <l %43><J>", "title[Found 7east]"},  // blanks after a command drop
        {"<H>Found<l %66><a><l %43><J>", "title[Found 7 east]"},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.text);
        MarkupPage page;
        page.story.setVariableValue(66, 7);
        page.story.setVariableValue(43, 2);
        page.story.setVariableValue(7, 1);
        page.build(c.text);
        EXPECT_EQ(page.describeItems(), c.items);
        EXPECT_THAT(page.messages(), IsEmpty());
    }
}

TEST(Command, PicturesAreNotAllowedInATitle) {
    MarkupPage page;
    page.build("<H>Hall<l %7><J>");
    EXPECT_THAT(page.messages(), ElementsAre("Images not allowed in title"));
    EXPECT_EQ(page.describeItems(), "title[Hall]");
}

// The shown value is a blank and a digit, so 298 letters grow to 300, the length in the message.
// The blank still fits as character 299 and the digit is dropped.
TEST(Command, ShownValueThatOverfillsTheTitleIsReportedWithItsLength) {
    MarkupPage page;
    page.story.setVariableValue(66, 7);
    page.build(("<H>" + std::string(298, 'h') + "<l %66><J>").c_str());
    EXPECT_THAT(page.messages(), ElementsAre("300 is Too many letters in word"));
    EXPECT_EQ(page.describeItems(), "title[" + std::string(298, 'h') + " ]");
}

TEST(Command, RecordingARestartPointTakesTheMainPageAndASnapshot) {
    MarkupPage page;
    page.navigation.setMainPage(41);
    page.story.setVariableValue(66, 300);
    page.story.storyVariable(63).flag = 1;
    page.build("<s *6 >");
    const RestartPoint& point = page.story.restartPoint(6);
    EXPECT_EQ(point.reached, 1);
    EXPECT_EQ(point.paragraph, 40);
    // Clearing the live variables first means the values checked below can come only from the
    // snapshot. 300 does not fit in one byte, so it also shows that the number is kept whole.
    page.story.resetStoryVariables();
    page.story.restoreSnapshot(6);
    EXPECT_EQ(page.story.variableValue(66), 300);
    EXPECT_EQ(page.story.storyVariable(63).flag, 1);

    page.build("<s *16><s *-1>");  // outside the table: nothing is recorded
    // Point 15 staying unreached shows that 16 is not pulled back to the entry below it.
    EXPECT_EQ(page.story.restartPoint(15).reached, 0);
}

// For a point not yet reached the command acts like a false condition: no button, and the block
// behind it is skipped.
TEST(Command, RestartHotwordOnlyForAReachedPoint) {
    MarkupPage page;
    page.build("<u *3 \"Back to\">{<U>} after <G>");
    EXPECT_EQ(page.engine.hotwordCount(), 0);
    EXPECT_EQ(page.describeItems(), "[after ]");

    page.story.restartPoint(3).reached = 1;
    page.build("<u *3 \"Back to\">{<U>} after <G>");
    ASSERT_EQ(page.engine.hotwordCount(), 1);
    EXPECT_EQ(page.engine.hotword(0).kind, HotwordKind::Restart);
    EXPECT_EQ(page.engine.hotword(0).variable, 3);
    EXPECT_STREQ(page.controls.button(0).label, "Back to");
    // The point's name and a blank follow the button, ahead of the block's break.
    EXPECT_EQ(page.describeItems(), "button0|[at the gate ]|break|[after ]");
}

TEST(Command, NextAndPrevTargets) {
    MarkupPage page;
    page.build("<n 12><p3>");
    EXPECT_EQ(page.navigation.nextTarget(), (NavTarget{TargetMode::Paragraph, 12}));
    EXPECT_EQ(page.navigation.prevTarget(), (NavTarget{TargetMode::Paragraph, 3}));
    // A page that sets no target must not inherit the one from the page before.
    page.build("<G>");
    EXPECT_EQ(page.navigation.nextTarget(), NavTarget{});
}

TEST(Command, SoundsPlayByTableNameAndStopAlways) {
    MarkupPage page;
    page.build("<A 2><A1><C><A 99><A -1>");
    EXPECT_THAT(page.sounds(), ElementsAre("play TRAIN", "play BELL", "stop"));

    MarkupPage silent;
    // The sound setting holds back playing but not the stop, so a sound already running can still
    // be ended.
    silent.soundSetting = 0;
    silent.build("<A 2><C>");
    EXPECT_THAT(silent.sounds(), ElementsAre("stop"));
}

struct ChainCase {
    int variable1, variable2;
    const char* items;
};

// A lower-case o or an E is considered only while no earlier branch of the chain has been taken.
// With both variables at 1 the second condition is true as well, yet its block stays hidden.
TEST(Command, ExactlyOneBranchOfAChainIsShown) {
    const ChainCase cases[] = {
        {1, 0, "[one]"},
        {0, 1, "[two]"},
        {0, 0, "[three]"},
        {1, 1, "[one]"},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.variable1) + "," + std::to_string(c.variable2));
        MarkupPage page;
        page.story.setVariableValue(1, c.variable1);
        page.story.setVariableValue(2, c.variable2);
        page.build("<O (%1 = 1) >{one} <o (%2 = 1) >{two} <E>{three} <G>");
        EXPECT_EQ(page.describeItems(), c.items);
    }
}

TEST(Command, OtherwiseBeforeAnyConditionIsFalse) {
    MarkupPage page;
    // With %2 at 1 the condition of o is true in itself, so its block can be hidden only because
    // no false condition came before it.
    page.story.setVariableValue(2, 1);
    page.build("<E>{else} <o (%2 = 1) >{otherwise} <G>");
    EXPECT_EQ(page.describeItems(), "");
}

TEST(Command, EveryPageStartsItsChainAfresh) {
    MarkupPage page;
    page.build("<O (%1 = 1) >{one} <G>");
    // The first page ends on a false condition, which is just what E looks for. E on the next page
    // shows nothing only because the build clears the chain first.
    EXPECT_FALSE(page.engine.state().lastCondition);
    page.build("<E>{else} <G>");
    EXPECT_EQ(page.describeItems(), "");
}

}  // namespace
}  // namespace velmora::test
