// The reader's own pages as a reader meets them: the Sounds switch, the Information page a
// book gets when its own has no text, the hints page, and sounds played by a page.
#include <gmock/gmock.h>

#include "tests/shell/ReaderFixture.h"

namespace velmora::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ReaderBuiltInPages : public ReaderFixture {
  protected:
    // The check box of the Sounds page, as the platform holds it.
    static const ControlRecord* soundCheckBox(const HeadlessPlatform& platform) {
        return platform.control(kSoundCheckBoxCommand);
    }
};

TEST_F(ReaderBuiltInPages, TheSoundsCheckBoxShowsTheSettingAndOkStoresIt) {
    HeadlessReader& run = startOnStory();
    ASSERT_EQ(run.reader.soundSetting(), 1);  // a new progress file starts with sound on
    click(run, "Walk north");
    run.reader.onCommand(504, 0);
    ASSERT_NE(soundCheckBox(run.platform), nullptr);
    EXPECT_TRUE(soundCheckBox(run.platform)->checked);
    EXPECT_EQ(soundCheckBox(run.platform)->text, "Sound");
    EXPECT_TRUE(enabled(run.platform, 510));

    ASSERT_TRUE(run.platform.click(kSoundCheckBoxCommand));  // toggles itself, nothing more
    EXPECT_EQ(run.reader.soundSetting(), 1);
    ASSERT_TRUE(click(run, "Ok"));
    EXPECT_EQ(run.reader.soundSetting(), 0);
    EXPECT_EQ(run.reader.state().currentPage, kGatePage);
    EXPECT_TRUE(run.reader.state().inMainSection);
}

TEST_F(ReaderBuiltInPages, RtrnStoresTheSoundsCheckBoxAndTheMenuDiscardsIt) {
    HeadlessReader& run = startOnStory();
    run.reader.onCommand(504, 0);
    run.platform.click(kSoundCheckBoxCommand);
    run.reader.onCommand(503, 0);  // leaving by the menu
    EXPECT_EQ(run.reader.soundSetting(), 1);

    run.reader.onCommand(504, 0);
    run.platform.click(kSoundCheckBoxCommand);
    ASSERT_TRUE(run.platform.click(510));
    EXPECT_EQ(run.reader.soundSetting(), 0);
    EXPECT_EQ(run.reader.state().currentPage, kRoadPage);
}

TEST_F(ReaderBuiltInPages, TheSoundsPageSaysSoundIsNotAvailableOnlyWhenItIsNot) {
    HeadlessReader& run = startOnStory();
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        run.platform.sound().setAvailable(available);
        run.reader.onCommand(504, 0);
        ASSERT_NE(soundCheckBox(run.platform), nullptr);
        const auto texts = drawnTexts(run.platform);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), kNoSoundNotice), available ? 0 : 1);
        EXPECT_TRUE(enabled(run.platform, kSoundsOkCommand)) << "the page is otherwise the same";
        run.reader.onCommand(503, 0);  // leaving by the menu
    }
}

TEST_F(ReaderBuiltInPages, APagePlaysItsSoundOnlyWhileSoundsAreOn) {
    HeadlessReader& run = startOnStory();
    ASSERT_FALSE(run.platform.sounds().empty());
    EXPECT_EQ(run.platform.sounds().back().name, "BELL");
    const std::size_t played = run.platform.sounds().size();

    run.reader.onCommand(504, 0);
    run.platform.click(kSoundCheckBoxCommand);
    click(run, "Ok");  // rebuilds the road with sound off
    EXPECT_EQ(run.platform.sounds().size(), played);

    run.reader.onCommand(504, 0);
    run.platform.click(kSoundCheckBoxCommand);
    click(run, "Ok");  // sound on again: the road's bell rings as it is rebuilt
    EXPECT_EQ(run.platform.sounds().size(), played + 1);
}

TEST_F(ReaderBuiltInPages, TheInformationPageListsTheCharacterAndTheItemsHeld) {
    HeadlessReader& run = startOnStory();
    StoryDatabase& story = run.reader.page().story;
    story.setVariableValue(0, 1);     // Character: a thief
    story.storyVariable(1).flag = 1;  // the lamp, lit
    story.storyVariable(2).flag = 1;  // "character" in lower case is an ordinary item
    story.setVariableValue(3, 257);   // a number whose low byte is 1 counts as held
    run.reader.onCommand(501, 0);

    EXPECT_THAT(pageButtons(run), ElementsAre("a thief", "lamp", "character", "coins"));
    const auto texts = drawnTexts(run.platform);
    EXPECT_THAT(texts, Contains(HasSubstr("You are : ")));
    EXPECT_THAT(texts, Contains(HasSubstr("You have the following items")));
    EXPECT_THAT(texts, Contains(HasSubstr(" : lit")));
    EXPECT_TRUE(run.reader.state().informationPageShown);
}

TEST_F(ReaderBuiltInPages, AnInformationItemWithAValueIsNamedWithItForScreenReaders) {
    HeadlessReader& run = startOnStory();
    run.reader.page().story.storyVariable(1).flag = 1;  // the lamp, lit
    run.reader.page().story.storyVariable(2).flag = 1;  // an item without values
    run.reader.onCommand(501, 0);
    ASSERT_THAT(pageButtons(run), ElementsAre("a cartographer", "lamp", "character"));
    EXPECT_EQ(run.platform.control(kWordButtonIdBase + 1)->spokenName, "lamp: lit");
    EXPECT_EQ(run.platform.control(kWordButtonIdBase + 2)->spokenName, "")
        << "its label says it all";
}

TEST_F(ReaderBuiltInPages, AnItemOpensItsDetailAsASidePageAndRtrnGoesToTheStory) {
    HeadlessReader& run = startOnStory();
    click(run, "Walk north");
    run.reader.page().story.storyVariable(1).flag = 1;
    run.reader.onCommand(501, 0);
    ASSERT_TRUE(click(run, "lamp"));
    EXPECT_EQ(run.reader.state().currentPage, 22);  // paragraph 21, the lamp's detail
    EXPECT_FALSE(run.reader.state().inMainSection);
    EXPECT_THAT(drawnTexts(run.platform), Contains("The lamp"));

    ASSERT_TRUE(run.platform.click(510));
    EXPECT_EQ(run.reader.state().currentPage, kGatePage);
}

TEST_F(ReaderBuiltInPages, TheCharacterButtonOpensTheCharactersDetail) {
    HeadlessReader& run = startOnStory();
    run.reader.onCommand(501, 0);
    ASSERT_TRUE(click(run, "a cartographer"));
    EXPECT_EQ(run.reader.state().currentPage, 21);
}

TEST_F(ReaderBuiltInPages, TheHintsPageNamesTheSupportAddressAfterTwoBlanks) {
    HeadlessReader& run = startOnStory();
    run.reader.onCommand(506, 0);
    std::string page;
    for (const std::string& text : drawnTexts(run.platform)) {
        page += text + "|";
    }
    EXPECT_THAT(page, HasSubstr("The idea of an "));
    EXPECT_THAT(page, HasSubstr("help@example.org"));
    EXPECT_FALSE(run.reader.state().informationPageShown);
}

TEST_F(ReaderBuiltInPages, ABuiltInPageAskedForOnTheTextlessInformationRowWaits) {
    HeadlessReader& run = startOnStory();
    run.reader.onCommand(501, 0);
    run.reader.onCommand(507, 0);  // About, while row 6 has no text
    EXPECT_TRUE(run.reader.state().informationPageShown);
    EXPECT_EQ(run.reader.state().pendingBuiltInPage, BuiltInPageCode::About);
    run.reader.onCommand(503, 0);  // a page with text: the About page comes now
    EXPECT_EQ(run.reader.state().pendingBuiltInPage, BuiltInPageCode::None);
    EXPECT_THAT(drawnTexts(run.platform), Contains("example.org"));
}

}  // namespace
}  // namespace velmora::test
