// Moving through the fixture book by the reader's own means: word buttons, side pages and
// Rtrn, Next and Prev, the menu's fixed pages, starting over, restart points, and the rule
// that only the first activation of a page counts.
#include <gmock/gmock.h>

#include "tests/shell/ReaderFixture.h"

namespace velmora::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class ReaderNavigationTest : public ReaderFixture {};

TEST_F(ReaderNavigationTest, AWordButtonMovesTheMainSectionAlong) {
    HeadlessReader& run = startOnStory();
    ASSERT_TRUE(click(run, "Walk north"));
    EXPECT_EQ(run.reader.state().currentPage, kGatePage);
    EXPECT_EQ(run.reader.state().mainPage, kGatePage);
    EXPECT_THAT(drawnTexts(run.platform), Contains("The gate"));
    EXPECT_FALSE(enabled(run.platform, 510));
}

TEST_F(ReaderNavigationTest, ASidePageLeavesTheMainPageAndRtrnReturnsToIt) {
    HeadlessReader& run = startOnStory();
    ASSERT_TRUE(click(run, "Read the sign"));  // <g>: a side page
    EXPECT_EQ(run.reader.state().currentPage, kSignPage);
    EXPECT_EQ(run.reader.state().mainPage, kRoadPage);
    EXPECT_FALSE(run.reader.state().inMainSection);
    EXPECT_TRUE(enabled(run.platform, 510));
    const int sideImage = run.platform.control(510)->image;

    ASSERT_TRUE(run.platform.click(510));
    EXPECT_EQ(run.reader.state().currentPage, kRoadPage);
    EXPECT_TRUE(run.reader.state().inMainSection);
    EXPECT_FALSE(enabled(run.platform, 510));
    EXPECT_NE(run.platform.control(510)->image, sideImage);  // the greyed bitmap
}

TEST_F(ReaderNavigationTest, AMainSectionHotwordOnASidePageEntersTheMainSection) {
    HeadlessReader& run = startOnStory();
    click(run, "Read the sign");
    ASSERT_TRUE(click(run, "Walk on"));  // <m>
    EXPECT_TRUE(run.reader.state().inMainSection);
    EXPECT_EQ(run.reader.state().mainPage, kGatePage);
}

TEST_F(ReaderNavigationTest, MenuPagesAreSidePagesAndRtrnGoesBackToTheStory) {
    HeadlessReader& run = startOnStory();
    click(run, "Walk north");
    const struct {
        int command;
        int page;
    } cases[] = {{501, 6}, {502, 3}, {503, 4}, {506, 7}, {508, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        run.reader.onCommand(c.command, 0);
        EXPECT_EQ(run.reader.state().currentPage, c.page);
        EXPECT_FALSE(run.reader.state().inMainSection);
        EXPECT_TRUE(enabled(run.platform, 510));
    }
    // One side page opened from another still returns to the story.
    ASSERT_TRUE(run.platform.click(510));
    EXPECT_EQ(run.reader.state().currentPage, kGatePage);
    EXPECT_TRUE(run.reader.state().inMainSection);
}

TEST_F(ReaderNavigationTest, NextAndPrevFollowTheirTargetsAndSwapTheirBitmaps) {
    HeadlessReader& run = startOnStory();
    // The road sets only Next (to paragraph 11).
    EXPECT_TRUE(enabled(run.platform, 511));
    EXPECT_FALSE(enabled(run.platform, 512));
    const int nextImage = run.platform.control(511)->image;
    const int prevImage = run.platform.control(512)->image;
    EXPECT_NE(nextImage, 0);
    EXPECT_NE(prevImage, 0);

    ASSERT_TRUE(click(run, "Walk north"));  // the gate sets only Prev
    EXPECT_FALSE(enabled(run.platform, 511));
    EXPECT_TRUE(enabled(run.platform, 512));
    EXPECT_NE(run.platform.control(511)->image, nextImage);  // greyed
    EXPECT_NE(run.platform.control(512)->image, prevImage);  // no longer greyed

    ASSERT_TRUE(run.platform.click(512));
    EXPECT_EQ(run.reader.state().currentPage, kRoadPage);
    ASSERT_TRUE(run.platform.click(511));
    EXPECT_EQ(run.reader.state().currentPage, kTowerPage);
    EXPECT_FALSE(enabled(run.platform, 511));  // the tower sets no target
    EXPECT_FALSE(enabled(run.platform, 512));
}

TEST_F(ReaderNavigationTest, AnAnswerLeadsByWhatIsTyped) {
    const struct {
        const char* typed;
        int page;
    } cases[] = {{"open", kTowerPage}, {"OPen", kTowerPage}, {"shut", kLockedPage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        readers_.clear();
        HeadlessReader& run = startOnStory();
        click(run, "Walk north");
        run.platform.type(kAnswerBoxIdBase, c.typed);
        run.platform.pressKey(kAnswerBoxIdBase, Key::Enter);
        EXPECT_EQ(run.reader.state().currentPage, c.page);
    }
}

TEST_F(ReaderNavigationTest, AnswerBoxNotificationsOtherThanSubmitDoNothing) {
    HeadlessReader& run = startOnStory();
    click(run, "Walk north");
    run.platform.type(kAnswerBoxIdBase, "open");
    run.reader.onCommand(kAnswerBoxIdBase, 0x300);  // the text changed
    EXPECT_EQ(run.reader.state().currentPage, kGatePage);
    run.reader.onCommand(kAnswerBoxIdBase, kAnswerSubmittedNotification);
    EXPECT_EQ(run.reader.state().currentPage, kTowerPage);
}

TEST_F(ReaderNavigationTest, OnlyTheFirstActivationOfAPageCounts) {
    HeadlessReader& run = startOnStory();
    run.reader.onCommand(kWordButtonIdBase + 50, 0);  // no hotword has this id
    EXPECT_EQ(run.reader.state().currentPage, kRoadPage);
    ASSERT_TRUE(click(run, "Walk north"));  // ignored until the page is rebuilt
    EXPECT_EQ(run.reader.state().currentPage, kRoadPage);

    run.reader.onCommand(503, 0);  // any rebuild clears the latch
    ASSERT_TRUE(run.platform.click(510));
    ASSERT_TRUE(click(run, "Walk north"));
    EXPECT_EQ(run.reader.state().currentPage, kGatePage);
}

TEST_F(ReaderNavigationTest, StartingOverAsksFirstAndNoChangesNothing) {
    HeadlessReader& run = startOnStory();
    click(run, "Take the lamp");   // sets the lamp's flag, goes to the gate
    run.reader.onCommand(503, 0);  // the objective, a side page
    ASSERT_EQ(run.reader.page().story.storyVariable(1).flag, 1);

    run.platform.scriptMessageBoxAnswers({MessageBoxAnswer::No});
    run.reader.onCommand(500, 0);
    const MessageBoxRecord& asked = run.platform.messageBoxes().back();
    EXPECT_EQ(asked.text, "Do you really want to start again?");
    EXPECT_EQ(asked.caption, "Beginning of Book");
    EXPECT_EQ(asked.buttons, MessageBoxButtons::YesNo);
    EXPECT_EQ(asked.owner, MessageBoxOwner::MainWindow);
    EXPECT_EQ(run.reader.state().currentPage, 4);
    EXPECT_EQ(run.reader.page().story.storyVariable(1).flag, 1);

    run.platform.scriptMessageBoxAnswers({MessageBoxAnswer::Yes});
    run.reader.onCommand(500, 0);
    EXPECT_EQ(run.reader.state().currentPage, kRoadPage);
    EXPECT_EQ(run.reader.state().mainPage, kRoadPage);
    EXPECT_TRUE(run.reader.state().inMainSection);
    EXPECT_FALSE(enabled(run.platform, 510));
    EXPECT_EQ(run.reader.page().story.storyVariable(1).flag, 0);
    EXPECT_EQ(run.reader.page().story.restartPoint(0).reached, 0);
}

TEST_F(ReaderNavigationTest, ARestartPointIsOfferedOnceRecordedAndReturnsToItsPage) {
    HeadlessReader& run = startOnStory();
    run.reader.onCommand(502, 0);
    EXPECT_THAT(pageButtons(run), Not(Contains("Back to the gate")));
    run.platform.click(510);

    click(run, "Walk north");  // the gate records restart point 0
    click(run, "Back");
    click(run, "Read the sign");  // sets the coins after the snapshot
    ASSERT_EQ(run.reader.page().story.variableValue(3), 5);
    run.reader.onCommand(502, 0);
    ASSERT_THAT(pageButtons(run), Contains("Back to the gate"));
    EXPECT_EQ(run.platform.control(kWordButtonIdBase)->spokenName, "Back to The gate")
        << "the title of the page it returns to";
    ASSERT_TRUE(click(run, "Back to the gate"));
    EXPECT_EQ(run.reader.state().currentPage, kGatePage);
    EXPECT_TRUE(run.reader.state().inMainSection);
    EXPECT_EQ(run.reader.page().story.variableValue(3), 0);  // the snapshot's value
}

// Restart points 0 to 4, each returning to a paragraph of its own, and the RESTART screen
// offering them all.
constexpr const char* kRestartTitlesBook = R"(
[restart 0]
paragraph: 10
name: the gate
[restart 1]
paragraph: 11
name: the tower
[restart 2]
paragraph: 12
name: the field
[restart 3]
paragraph: 13
name: the ford
[restart 4]
paragraph: 14
[paragraph 1]
Start. <G>
[paragraph 2]
<H>Restart<J> <u *0 "Back to">{<U>} <u *1 "Back to">{<U>} <u *2 "Back to">{<U>}
<u *3 "Return">{<U>} <u *4 "Back to">{<U>} <G>
[paragraph 3]
Objective. <G>
[paragraph 4]
Credits. <G>
[paragraph 10]
<H>The gate<J> A gate. <G>
[paragraph 11]
<H>  The old
tower <J> A tower. <G>
[paragraph 12]
A field without a title. <G>
[paragraph 13]
<H>The ford <G>
[paragraph 14]
No title. <G>
)";

TEST_F(ReaderNavigationTest, RestartButtonsAreNamedByTheTitleOfThePageTheyReturnTo) {
    book_ = compileFixture(kRestartTitlesBook);
    HeadlessReader& run = startOnStory();
    for (int point = 0; point <= 4; ++point) {
        run.reader.page().story.restartPoint(point).reached = 1;
    }
    run.reader.onCommand(502, 0);
    const struct {
        int point;
        const char* spokenName;
    } cases[] = {
        {0, "Back to The gate"},
        {1, "Back to The old tower"},  // blanks at its ends dropped, a run of them one
        {2, "Back to the field"},      // no title: the label and the point's name
        {3, "Return the ford"},        // a title never closed is none
        {4, "Back to "},               // neither a title nor a name: the label and its blank
    };
    ASSERT_EQ(run.reader.page().controls.buttonCount(), 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        EXPECT_EQ(run.platform.control(kWordButtonIdBase + c.point)->spokenName, c.spokenName);
    }
}

TEST_F(ReaderNavigationTest, TheInstructionsShowTheBarsBitmapsInline) {
    HeadlessReader& run = startOnStory();
    ASSERT_TRUE(run.platform.click(513));
    EXPECT_FALSE(run.reader.state().inMainSection);
    std::vector<int> bitmaps;
    for (std::size_t i = run.platform.lastPaintBegin(); i < run.platform.drawn().size(); ++i) {
        if (run.platform.drawn()[i].kind == DrawRecord::Kind::Bitmap) {
            bitmaps.push_back(run.platform.drawn()[i].bitmapResource);
        }
    }
    EXPECT_THAT(bitmaps, ElementsAre(1112, 1107, 1108, 1110, 1111, 1109));
}

}  // namespace
}  // namespace velmora::test
