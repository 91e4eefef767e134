// Start-up on the story's first page: the presents, title and opening credits pages follow
// each other on the splash timer, and what interrupts them.
#include <gmock/gmock.h>

#include "tests/shell/ReaderFixture.h"

namespace velmora::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

class ReaderSplash : public ReaderFixture {};

TEST_F(ReaderSplash, PresentsTitleAndOpeningCreditsFollowTwoSecondsApart) {
    HeadlessReader& run = startReader();
    HeadlessPlatform& platform = run.platform;
    EXPECT_THAT(drawnTexts(platform), ElementsAre("Presents"));
    EXPECT_EQ(platform.timerInterval(1), 2000);

    ASSERT_TRUE(platform.fireTimer(1));
    EXPECT_THAT(drawnTexts(platform), ElementsAre("The Fixture Tale"));
    EXPECT_TRUE(platform.timerSet(1));

    ASSERT_TRUE(platform.fireTimer(1));
    EXPECT_FALSE(platform.timerSet(1));
    const auto credits = drawnTexts(platform);
    EXPECT_THAT(credits, Contains("v1.2"));
    EXPECT_THAT(credits, Contains(" author: A. Writer"));
    EXPECT_THAT(pageButtons(run), ElementsAre("INSTRUCTIONS"));
    EXPECT_TRUE(enabled(platform, 511));   // Next into the story
    EXPECT_TRUE(enabled(platform, 512));   // Prev to the title page
    EXPECT_FALSE(enabled(platform, 510));  // still in the main section

    ASSERT_TRUE(platform.click(511));
    EXPECT_EQ(run.reader.state().currentPage, kRoadPage);
    EXPECT_TRUE(run.reader.state().inMainSection);
    EXPECT_THAT(drawnTexts(platform), Contains("The road"));
}

TEST_F(ReaderSplash, PrevOnTheCreditsShowsTheTitleAgainThenTheCredits) {
    HeadlessReader& run = startReader();
    run.platform.fireTimer(1);
    run.platform.fireTimer(1);
    ASSERT_TRUE(run.platform.click(512));
    EXPECT_THAT(drawnTexts(run.platform), ElementsAre("The Fixture Tale"));
    ASSERT_TRUE(run.platform.fireTimer(1));
    EXPECT_THAT(pageButtons(run), ElementsAre("INSTRUCTIONS"));
}

TEST_F(ReaderSplash, AboutDuringTheSplashShowsAtOnceAndTheTimerThenShowsTheStory) {
    HeadlessReader& run = startReader();
    run.platform.setOsVersion({5, 1});
    run.reader.onCommand(507, 0);
    EXPECT_THAT(drawnTexts(run.platform), Contains("A 2.9.4; B 730; C 3.56; O 5.1; P 1.11"));
    EXPECT_TRUE(enabled(run.platform, 510));  // About is a side page

    ASSERT_TRUE(run.platform.fireTimer(1));  // still pending from the presents page
    EXPECT_THAT(drawnTexts(run.platform), Contains("The road"));
    EXPECT_EQ(run.reader.state().pendingBuiltInPage, BuiltInPageCode::None);
    EXPECT_FALSE(run.platform.timerSet(1));
}

TEST_F(ReaderSplash, AMenuPageDuringTheSplashWaitsForTheNextNavigation) {
    HeadlessReader& run = startReader();
    run.reader.onCommand(503, 0);  // the objective
    EXPECT_EQ(run.reader.state().currentPage, 4);
    EXPECT_THAT(drawnTexts(run.platform), ElementsAre("The Fixture Tale"));  // the title page
}

}  // namespace
}  // namespace velmora::test
