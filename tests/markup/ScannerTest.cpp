// The markup scanner: how prose, commands and braced blocks of a paragraph become page items.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "MarkupFixture.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct ScanCase {
    const char* text;
    int variable5;  // the condition of the skip cases tests (%5 = 1)
    const char* items;
};

TEST(Scanner, TurnsProseCommandsAndBlocksIntoItems) {
    const ScanCase cases[] = {
        {"", 0, ""},
        {"no commands at all ", 0, ""},  // the last run is never flushed
        {"a > b <G>", 0, "[a  b ]"},
        {"word <U>", 0, "[word ]|break"},
        {"<U>   word <U>", 0, "break|[word ]|break"},
        {"a{b} c <G>", 0, "[abc ]"},  // blanks after a block are dropped
        {"a} b <G>", 0, "[ab ]"},     // `}` ends the run's state, not the run
        {"<R %1 }> shown <G>", 0, "[shown ]"},
        {"<U <P>x <G>", 0, "para|[x ]"},  // a `<` in a command starts it afresh
        {"< U>x <G>", 0, "[x ]"},         // the blank is the letter
        {"<>x <G>", 0, "[x ]"},
        {"<O (%5 = 1) > 3{ab}cd}ef <G>", 1, "[abcdef ]"},
        {"<O (%5 = 1) > 3{ab}cd}ef <G>", 0, "[ef ]"},
        {"<O (%5 = 1) > {ab}cd}ef <G>", 0, "[cdef ]"},
        {"<O (%5 = 1) > 1 x 2{abcdefghijk}l}n <G>", 0, "[n ]"},  // digits 1 and 2 make 12
        {"<O (%5 = 1) > some words {x} <G>", 1, "[x]"},
        {"<O (%5 = 1) > some words {x} <G>", 0, ""},
        {"<O (%5 = 1) > <U> after <G>", 0, "break|[after ]"},
        {"<O (%5 = 1) >{<U>in} out <G>", 0, "[out ]"},
        {"<O (%5 = 1) >{<U>in} out <G>", 1, "break|[inout ]"},
        {"before <O (%5 = 1) > 99{abc", 0, "[before ]"},  // a jump past the end ends the scan
        {"<H>Old Mill<J>", 0, "title[Old Mill]"},
        {"intro <H>Old <B>Mill<J> text <G>", 0, "[intro ]|bold|title[Old Mill]|[text ]"},
        {"<H>A<a>B<J>", 0, "title[A B]"},
        {"x<a>y <G>", 0, "[x y ]"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.text);
        MarkupPage page;
        page.story.setVariableValue(5, c.variable5);
        page.build(c.text);
        EXPECT_EQ(page.describeItems(), c.items);
        EXPECT_THAT(page.messages(), IsEmpty());
    }
}

TEST(Scanner, AbandonedCommandIsNeverRun) {
    MarkupPage page;
    page.build("<R %1 7 }> shown <G>");
    EXPECT_EQ(page.story.variableValue(1), 0);
}

TEST(Scanner, CommandsInASkippedBlockNeverRun) {
    MarkupPage page;
    page.build("<O (%5 = 1) >{<R %1 7><A 1>} <G>");
    EXPECT_EQ(page.story.variableValue(1), 0);
    EXPECT_THAT(page.sounds(), IsEmpty());
}

std::string words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "abcdefgh ";
    }
    return text;
}

TEST(Scanner, LongProseGoesToThePageAtTheFirstBlankPastOneHundredFifty) {
    MarkupPage page;
    const std::string text = words(20);  // no closing command: what is pending stays pending
    page.build(text.c_str());
    ASSERT_EQ(page.items.count(), 1);
    EXPECT_EQ(std::string(page.items.item(0).text), words(17));  // 153 characters
    EXPECT_EQ(page.engine.state().pendingLength, 27);
}

TEST(Scanner, ShortProseWaitsForTheNextCommand) {
    MarkupPage page;
    const std::string text = words(16);  // 144 characters: never more than 150 at a blank
    page.build(text.c_str());
    EXPECT_EQ(page.items.count(), 0);
    EXPECT_EQ(page.engine.state().pendingLength, 144);
}

TEST(Scanner, TitleModeKeepsEveryWordPending) {
    MarkupPage page;
    const std::string text = "<H>" + words(20);
    page.build(text.c_str());
    EXPECT_EQ(page.items.count(), 0);
    EXPECT_EQ(page.engine.state().pendingLength, 180);

    const std::string title = "<H>" + words(20) + "<U><J>";
    page.build(title.c_str());
    EXPECT_EQ(page.describeItems(), "break|title[" + words(20) + "]");
}

TEST(Scanner, TitleModeLastsUntilJAcrossPages) {
    MarkupPage page;
    page.build("<H>Old");
    page.build("Mill<J>");
    EXPECT_EQ(page.describeItems(), "title[Mill]");
}

TEST(Scanner, TheThreeHundredthLetterOfAWordIsReported) {
    MarkupPage page;
    const std::string word(305, 'w');
    page.build((word + " <G>").c_str());
    EXPECT_THAT(page.messages(), ElementsAre("300 is Too many letters in word"));
    // The run is cut, not shortened: the page still shows every letter.
    EXPECT_EQ(page.describeItems(), "[" + word + " ]");
}

TEST(Scanner, ATitleKeepsItsFirstTwoHundredNinetyNineLetters) {
    MarkupPage page;
    const std::string word(320, 't');
    page.build(("<H>" + word + "<J>").c_str());
    EXPECT_THAT(page.messages(), ElementsAre("300 is Too many letters in word"));
    EXPECT_EQ(page.describeItems(), "title[" + std::string(299, 't') + "]");
}

TEST(Scanner, TheFourHundredthLetterOfACommandIsReportedAndTheRestDropped) {
    MarkupPage page;
    const std::string label(420, 'q');
    page.build(("<M \"" + label + "\" 12> after <G>").c_str());
    EXPECT_THAT(page.messages(), ElementsAre("400 is Too many letters in command"));
    ASSERT_EQ(page.engine.hotwordCount(), 1);
    EXPECT_EQ(page.engine.hotword(0).target, 0);  // the target was past the 399th letter
    EXPECT_EQ(page.describeItems(), "button0|[after ]");
}

TEST(Scanner, ShownBlockDoesNotBreakTheRun) {
    MarkupPage page;
    page.story.setVariableValue(5, 1);
    page.build("one<O (%5 = 1) >{two}three <G>");
    EXPECT_EQ(page.describeItems(), "[onetwothree ]");  // `<` flushes; the list joins runs
    EXPECT_EQ(page.items.count(), 1);
}

}  // namespace
}  // namespace velmora::test
