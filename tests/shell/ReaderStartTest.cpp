// Start-up and shut-down: the window's size from the screen, the progress file created, kept
// locked, resumed from and written once at a normal exit, and a second reader turned away.
#include <gmock/gmock.h>

#include <fstream>

#include "progress/ProgressImage.h"
#include "tests/shell/ReaderFixture.h"

namespace velmora::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Starts headless readers on one temporary folder and checks what start-up builds and what a
// normal exit leaves on disk. A test usually starts a reader, changes its state directly or by
// clicks, quits it, and then reads the raw bytes of the progress file or starts another reader on
// the same folder. A running reader holds that file and the readers belong to `readers_`, so a
// test clears `readers_` before it starts the next one, unless it wants the two to collide.
class ReaderStart : public ReaderFixture {
  protected:
    std::filesystem::path progressFile() const { return folder_.path() / "VRX4korvale.dat"; }
    std::string progressBytes() const { return readFile(progressFile()); }
    // Joins the first two bytes, low byte first: 0x34 0x12 gives 0x1234, or 4660. The casts to
    // unsigned keep a byte above 127 from spreading its sign into the high byte. The string needs
    // at least two bytes, so this suits a saved file, not the empty one a first start creates.
    static int savedPage(const std::string& bytes) {
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[0]) |
                                         static_cast<std::uint8_t>(bytes[1]) << 8);
    }
    // Leaves a complete progress file that resumes on `pageIndex`.
    void writeProgress(int pageIndex) {
        HeadlessReader& first = startOnStory();
        // The page is set directly, without clicking through the story, because the exit saves
        // `mainPage`.
        first.reader.state().mainPage = static_cast<std::int16_t>(pageIndex);
        first.quit();
        // Destroying the reader lets go of the file for the next one. `first` dangles from here
        // on.
        readers_.clear();
    }
};

// The expected heights fit 92 percent of the screen, rounded down but not below 320, and the
// widths three quarters of the height. For 1080: 993.6 becomes 993, and 744.75 becomes 744. For
// 300, 276 is raised to 320. 599 and 600 stand on either side of the step from 10 to 16 points.
TEST_F(ReaderStart, TheWindowFollowsTheScreenHeight) {
    const struct {
        int screen;
        float points;
        int height;
        int width;
    } cases[] = {{599, 10.0f, 551, 413},
                 {600, 16.0f, 552, 414},
                 {300, 10.0f, 320, 240},
                 {1080, 16.0f, 993, 744}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        readers_.clear();
        HeadlessReader& run = makeReader();
        // The screen height has to be set before `startUp`, which sizes the window, hence
        // `makeReader` and a start by hand.
        run.platform.setScreenHeight(c.screen);
        ASSERT_TRUE(run.reader.startUp());
        const MainWindowSettings& window = run.platform.mainWindowSettings();
        EXPECT_EQ(run.reader.fontPointSize(), c.points);
        EXPECT_EQ(window.height, c.height);
        EXPECT_EQ(window.width, c.width);
        EXPECT_EQ(window.x, 20);
        EXPECT_EQ(window.y, 0);
    }
}

TEST_F(ReaderStart, TheWindowHasTheBooksTitleTheIconAndTheMenu) {
    HeadlessReader& run = startReader();
    const MainWindowSettings& window = run.platform.mainWindowSettings();
    EXPECT_STREQ(window.className, "VRX4korvale");
    EXPECT_EQ(run.platform.caption(), "The Fixture Tale");
    EXPECT_EQ(window.iconResource, 420);
    EXPECT_THAT(run.platform.menuItems(),
                ElementsAre("Start at the &Beginning", "&Information", "&Restart", "&Objective",
                            "&Sounds", "&Hints", "&About ...", "&Credits", "&Exit"));
}

// 413 divided by 6 is 68 with 5 left over. Five buttons are 68 wide, and the last, Next, runs from
// 340 to the edge, so it is 73 wide. The bar is 25 high at the bottom of the 500 high client area,
// which puts its top at 475.
TEST_F(ReaderStart, TheBarsButtonsShareTheWidthAndNextTakesTheRest) {
    HeadlessReader& run = makeReader();
    run.platform.setClientSize(413, 500);
    ASSERT_TRUE(run.reader.startUp());
    const int ids[] = {513, 502, 501, 510, 512, 511};
    const int lefts[] = {0, 68, 136, 204, 272, 340};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(ids[i]);
        const Rect place = run.platform.control(ids[i])->place;
        EXPECT_EQ(place.left, lefts[i]);
        EXPECT_EQ(place.top, 475);
        EXPECT_EQ(place.height(), 25);
        EXPECT_EQ(place.width(), i == 5 ? 73 : 68);
    }
}

TEST_F(ReaderStart, AFirstStartCreatesAnEmptyFileAndTheExitWritesItOnce) {
    HeadlessReader& run = startOnStory();
    ASSERT_TRUE(std::filesystem::exists(progressFile()));
    // The file exists while the reader runs but stays empty; its contents arrive only with the
    // exit.
    EXPECT_EQ(std::filesystem::file_size(progressFile()), 0u);
    click(run, "Walk north");
    EXPECT_EQ(run.quit(), 0);

    const std::string bytes = progressBytes();
    ASSERT_EQ(bytes.size(), 5644u);
    EXPECT_EQ(savedPage(bytes), kGatePage);
    EXPECT_EQ(bytes[2], 1);  // sound on
    // Two bytes, low one first: 218 + 2 * 256 = 730. Without the cast, a signed char would read
    // 218 as -38.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[28]) | static_cast<std::uint8_t>(bytes[29]) << 8,
              730);
}

TEST_F(ReaderStart, QuittingOnASidePageSavesTheMainPage) {
    HeadlessReader& run = startOnStory();
    click(run, "Walk north");
    // The lamp's flag is set by hand so that the page opened by 501 has a lamp to click.
    run.reader.page().story.storyVariable(1).flag = 1;
    run.reader.onCommand(501, 0);
    click(run, "lamp");            // an item's detail page
    run.reader.onCommand(509, 0);  // Exit posts the close
    // The posted close takes effect only when the messages are run, so the window is still there
    // until this call.
    run.platform.runPostedMessages();
    EXPECT_FALSE(run.platform.windowExists());
    EXPECT_TRUE(run.platform.quitPosted());
    run.reader.shutDown();
    EXPECT_EQ(savedPage(progressBytes()), kGatePage);
}

// Resuming past the first page sets no splash timer, so the gate is drawn by the start itself.
TEST_F(ReaderStart, AResumedStoryShowsItsPageAtOnceWithoutTheSplash) {
    writeProgress(kGatePage);
    HeadlessReader& run = startReader();
    EXPECT_EQ(run.reader.state().currentPage, kGatePage);
    EXPECT_TRUE(run.reader.state().inMainSection);
    EXPECT_FALSE(run.platform.timerSet(1));
    EXPECT_THAT(drawnTexts(run.platform), Contains("The gate"));
}

// Having saved progress does not in itself skip the splash: a file that resumes on the first page
// still opens on the presents page.
TEST_F(ReaderStart, ResumingOnTheFirstPageShowsTheSplashAgain) {
    writeProgress(kRoadPage);
    HeadlessReader& run = startReader();
    EXPECT_THAT(drawnTexts(run.platform), ElementsAre("Presents"));
}

TEST_F(ReaderStart, ASecondReaderOnTheSameFolderLeavesWithoutTouchingTheFile) {
    HeadlessReader& first = startOnStory();
    click(first, "Walk north");
    HeadlessReader& second = makeReader();
    // Tells the second platform that there is a reader to bring forward, which is why no message
    // box is expected.
    second.platform.setRunningReader(true);
    EXPECT_EQ(second.reader.run(), 1);
    EXPECT_FALSE(second.platform.windowExists());
    EXPECT_TRUE(second.platform.messageBoxes().empty());  // the first came forward instead
    EXPECT_EQ(std::filesystem::file_size(progressFile()), 0u);

    // The first reader still saves normally after the second has come and gone.
    EXPECT_EQ(first.quit(), 0);
    EXPECT_EQ(savedPage(progressBytes()), kGatePage);
}

// The file is held as in the test before, but the second platform knows of no running reader, so
// the message box appears.
TEST_F(ReaderStart, WithNoReaderToBringForwardItSaysSoAndLeaves) {
    HeadlessReader& first = startReader();
    HeadlessReader& second = makeReader();
    EXPECT_EQ(second.reader.run(), 1);
    EXPECT_THAT(second.platform.messageTexts(), ElementsAre("I cannot the book?"));
    EXPECT_EQ(second.platform.messageBoxes()[0].caption, "");  // the default error caption
    first.quit();
}

TEST_F(ReaderStart, AFolderWhereNoFileCanBeMadeGivesTheMessageAndCodeOne) {
    // On Linux no file can be created in /proc/self, even by root, so the failure does not depend
    // on who runs the test.
    HeadlessReader& run = makeReader("/proc/self");
    EXPECT_EQ(run.reader.run(), 1);
    EXPECT_THAT(run.platform.messageTexts(), ElementsAre("I cannot the book?"));
    EXPECT_FALSE(run.platform.windowExists());
}

// The braces do not end the reader, since `readers_` owns it; clearing `readers_` does. The file
// left behind is the empty one from the first start. Finding it is not the same as creating it:
// sound is off here, while a first start saves it as on.
TEST_F(ReaderStart, ARunThatEndsWithoutExitingWritesNothing) {
    { startOnStory(); }
    readers_.clear();  // gone without a normal exit
    EXPECT_EQ(std::filesystem::file_size(progressFile()), 0u);
    HeadlessReader& again = startReader();  // an empty file: from the start, sound off
    EXPECT_EQ(again.reader.state().currentPage, kRoadPage);
    EXPECT_EQ(again.reader.soundSetting(), 0);
}

TEST_F(ReaderStart, AStoryVariableSurvivesBetweenRuns) {
    HeadlessReader& first = startOnStory();
    // A negative value also shows that the sign survives being saved and read back.
    first.reader.page().story.setVariableValue(3, -2);
    first.quit();
    readers_.clear();
    HeadlessReader& second = startReader();
    EXPECT_EQ(second.reader.page().story.variableValue(3), -2);
}

}  // namespace
}  // namespace velmora::test
