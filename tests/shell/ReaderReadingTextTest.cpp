// The reader hands the window the text of every page it builds, for screen readers: story
// pages, the reader's own pages and the Information Screen it builds for a book.
#include <gtest/gtest.h>

#include "shell/NavigationBar.h"
#include "tests/shell/ReaderFixture.h"

namespace velmora::test {
namespace {

class ReaderReadingText : public ReaderFixture {
  protected:
    static const HeadlessWindow& window(HeadlessReader& run) { return run.platform.window(); }
};

TEST_F(ReaderReadingText, EveryPageChangeHandsTheWindowTheNewPagesText) {
    HeadlessReader& run = startOnStory();
    EXPECT_EQ(window(run).pageReadingTitle(), "The road");
    EXPECT_EQ(window(run).pageReadingText(),
              "A road runs north. Walk north Read the sign Take the lamp");

    const int before = window(run).pageReadingTextCount();
    ASSERT_TRUE(click(run, "Walk north"));
    EXPECT_EQ(window(run).pageReadingTextCount(), before + 1) << "once per page build";
    EXPECT_EQ(window(run).pageReadingTitle(), "The gate");
    EXPECT_EQ(window(run).pageReadingText(), "A gate. Back");
}

TEST_F(ReaderReadingText, TheReadersOwnPagesAreReadToo) {
    HeadlessReader& run = startOnStory();
    run.reader.onCommand(504, 0);  // the Sounds page: its check box speaks for itself
    EXPECT_EQ(window(run).pageReadingText(), "Ok");
    ASSERT_TRUE(click(run, "Ok"));

    run.reader.onCommand(kInformationCommand, 0);
    EXPECT_EQ(window(run).pageReadingTitle(), "");
    EXPECT_EQ(window(run).pageReadingText(),
              "You are : a cartographer\nYou have the following items");
}

}  // namespace
}  // namespace velmora::test
