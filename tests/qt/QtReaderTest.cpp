// The whole reader in its real window: start-up, the splash pages, word buttons, answers, the
// keyboard, the menu, the Sounds page and the exit, driven through the Qt widgets themselves
// under the offscreen platform.
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "QtReaderFixture.h"
#include "platform/qt/OwnerDrawnButton.h"

namespace velmora::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The checks read what the widgets really show, the label text and the painted pixels, and compare
// it with the reader's own state.
class QtReaderTest : public QtReaderFixture {
  protected:
    // A message box raised at any moment of a test fails it here, even when the test's own checks
    // have passed.
    void TearDown() override { EXPECT_THAT(messages_, IsEmpty()) << "no message box expected"; }

    // Splitting lets a test match one whole line with Contains; an empty page text gives one empty
    // line, not an empty list.
    std::vector<std::string> shownLines() {
        std::vector<std::string> lines;
        for (const QString& line : shownText().split(QLatin1Char('\n'))) {
            lines.push_back(line.toStdString());
        }
        return lines;
    }

    // How many pixels of the page image are of this colour.
    int pixelsOf(QRgb colour) {
        const QImage image = *pageImageOf(qt());
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The match is exact, alpha included, so a blended edge pixel does not count.
                count += image.pixel(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }
    // Dark pixels (text) in a band of rows of the page image.
    int darkPixelsInRows(int top, int bottom) {
        const QImage image = *pageImageOf(qt());
        int count = 0;
        // The top row is counted and the bottom row is not. Both are clamped to the image, so a
        // band that lies outside it counts 0 instead of reading pixels that do not exist.
        for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The logo's blue, qRgb(30, 90, 160), has a gray value of 80 and counts as dark
                // too, so a band meant for text has to leave the logo out.
                count += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
            }
        }
        return count;
    }

    // The page number is the file's first two bytes, low byte first, read as signed: 2C 01 gives
    // 300 and FF FF gives -1. Going through uint8_t keeps a byte of 80 or more from being
    // sign-extended over the other one. The string must hold at least two bytes.
    static int savedPage(const std::string& bytes) {
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[0]) |
                                         static_cast<std::uint8_t>(bytes[1]) << 8);
    }
};

TEST_F(QtReaderTest, AFirstStartShowsThePresentsPageAndTheTimerLeadsToTheOpeningCredits) {
    ASSERT_FALSE(std::filesystem::exists(progressFile()));
    ASSERT_TRUE(reader().startUp());
    ASSERT_NE(qt().window().mainWindow(), nullptr);
    EXPECT_TRUE(qt().window().mainWindow()->isVisible());
    ASSERT_TRUE(std::filesystem::exists(progressFile()));
    EXPECT_EQ(std::filesystem::file_size(progressFile()), 0u);

    // The logo, then "Presents" in black below it.
    EXPECT_EQ(shownText(), QStringLiteral("Presents"));
    // Half of a 120 by 60 area, 3600 pixels, is enough, so the check does not depend on each pixel
    // having the main colour.
    EXPECT_GT(pixelsOf(qRgb(30, 90, 160)), 120 * 60 / 2) << "the logo is drawn";
    EXPECT_GT(darkPixelsInRows(60, qt().window().clientRect().height() - 25), 20)
        << "the text is drawn";
    EXPECT_TRUE(qt().window().timerSet(kSplashTimer));

    // The timer is fired by hand, so the test does not wait for the splash pages to time out. The
    // first firing leads to the title page, the second to the credits, where the timer is gone.
    ASSERT_TRUE(qt().window().fireTimer(kSplashTimer));
    EXPECT_EQ(shownText(), QStringLiteral("The Fixture Tale")) << "the title page";
    ASSERT_TRUE(qt().window().fireTimer(kSplashTimer));
    EXPECT_FALSE(qt().window().timerSet(kSplashTimer));
    EXPECT_THAT(shownLines(), Contains("author: A. Writer"));

    auto* instructions = qobject_cast<QPushButton*>(button("INSTRUCTIONS"));
    ASSERT_NE(instructions, nullptr) << "a real push button";
    EXPECT_EQ(instructions->text(), QStringLiteral("INSTRUCTIONS"));
    EXPECT_TRUE(instructions->isVisible());
    ASSERT_TRUE(click(instructions));
    EXPECT_THAT(shownText().toStdString(), HasSubstr("Displays this screen"));
}

TEST_F(QtReaderTest, AWordButtonAndATypedAnswerLeadWhereTheStorySays) {
    startOnStory();
    EXPECT_THAT(shownLines(), Contains(HasSubstr("A road runs north.")));
    QWidget* walk = button("Walk north");
    ASSERT_NE(qobject_cast<OwnerDrawnButton*>(walk), nullptr) << "an owner-drawn word button";
    ASSERT_TRUE(click(walk));
    EXPECT_EQ(reader().state().currentPage, kGatePage);
    EXPECT_THAT(shownText().toStdString(), HasSubstr("A gate."));

    // Asserted first, because handle 0 is only asked for when the page has its one answer box.
    ASSERT_EQ(reader().page().controls.answerBoxCount(), 1);
    auto* box = qobject_cast<QLineEdit*>(widgetOf(reader().page().controls.answerBoxHandle(0)));
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, QStringLiteral("open"));
    EXPECT_EQ(reader().state().currentPage, kGatePage) << "typing alone answers nothing";
    // Return is what submits the answer; settle then lets the page change finish before the state
    // is read.
    QTest::keyClick(box, Qt::Key_Return);
    settle(qt());
    EXPECT_EQ(reader().state().currentPage, kTowerPage);
    EXPECT_STREQ(reader().state().answerText, "open");
    EXPECT_THAT(shownText().toStdString(), HasSubstr("You made it."));
}

TEST_F(QtReaderTest, PageDownScrollsALongPageAndItsButtonsTravelWithIt) {
    startOnStory();
    reader().navigation().goToPage(kLongRoadPage, NavigationMode::IntoMainSection);
    settle(qt());
    QWidget* rest = button("Rest here");
    ASSERT_NE(rest, nullptr);
    // The button's place before scrolling, to be compared with its place afterwards.
    const int restTop = rest->y();
    ASSERT_EQ(reader().page().scroller.offset(), 0);
    EXPECT_THAT(shownLines(), Contains("Mile 1 of the road."));
    // A copy of the image, which keeps the old pixels when the page is painted again.
    const QImage before = *pageImageOf(qt());

    QTest::keyClick(qt().window().pageWidget(), Qt::Key_PageDown);
    settle(qt());
    // The offset goes below zero as the page scrolls down: from 0 to -200 means 200 pixels
    // scrolled, and a button at y 250 is then at 50.
    const int scrolled = -reader().page().scroller.offset();
    EXPECT_GT(scrolled, qt().window().clientRect().height() / 2);
    EXPECT_EQ(rest->y(), restTop - scrolled) << "the button moved with the text";
    EXPECT_GT(scrollBarOf(qt())->value(), 0);
    EXPECT_NE(*pageImageOf(qt()), before);
    EXPECT_THAT(shownLines(), Not(Contains("Mile 1 of the road.")));
    EXPECT_THAT(shownLines(), Contains("Mile 30 of the road."));
}

TEST_F(QtReaderTest, AMenuItemReachesItsCommand) {
    startOnStory();
    ASSERT_TRUE(choose(QStringLiteral("&Objective")));
    // Page numbers are one above paragraph numbers.
    EXPECT_EQ(reader().state().currentPage, 4);  // paragraph 3
    EXPECT_FALSE(reader().state().inMainSection);
    EXPECT_THAT(shownText().toStdString(), HasSubstr("Reach the tower."));
}

TEST_F(QtReaderTest, TheSoundsPagesOkStoresTheCheckBoxClickedOnIt) {
    startOnStory();
    // Moving on from the first story page makes the last check tell more: Ok must return to the
    // page the reader left, not to the start.
    ASSERT_TRUE(click(button("Walk north")));
    ASSERT_EQ(reader().soundSetting(), 1);
    ASSERT_TRUE(choose(QStringLiteral("&Sounds")));
    const int slot = reader().state().soundCheckBoxSlot;
    ASSERT_GE(slot, 0);
    auto* box = qobject_cast<QCheckBox*>(widgetOf(reader().page().controls.buttonHandle(slot)));
    ASSERT_NE(box, nullptr) << "a real check box";
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->text(), QStringLiteral("Sound"));

    ASSERT_TRUE(click(box));
    EXPECT_FALSE(box->isChecked());
    // The click changes the widget alone; the setting stays 1 until Ok carries the box's state
    // over as 0.
    EXPECT_EQ(reader().soundSetting(), 1) << "only Ok stores it";
    ASSERT_TRUE(click(button("Ok")));
    EXPECT_EQ(reader().soundSetting(), 0);
    EXPECT_EQ(reader().state().currentPage, kGatePage);
    EXPECT_TRUE(reader().state().inMainSection);
}

TEST_F(QtReaderTest, ExitEndsTheLoopAndTheShutDownWritesTheWholeFile) {
    startOnStory();
    ASSERT_TRUE(click(button("Walk north")));
    QAction* exit = menuItem(QStringLiteral("&Exit"));
    ASSERT_NE(exit, nullptr);
    exit->trigger();
    settle(qt());
    EXPECT_EQ(qt().window().mainWindow(), nullptr) << "the window is closed";
    // The file stays empty through the closing of the window and is filled by shutDown, which
    // therefore comes after the message loop.
    EXPECT_EQ(std::filesystem::file_size(progressFile()), 0u) << "nothing written yet";
    EXPECT_EQ(qt().window().runMessageLoop(), 0)
        << "the loop ends at once with the quit it was sent";
    reader().shutDown();

    const std::string bytes = readFile(progressFile());
    // The size is asserted before savedPage indexes the first two bytes.
    ASSERT_EQ(bytes.size(), 5644u);
    EXPECT_EQ(savedPage(bytes), kGatePage);
}

TEST_F(QtReaderTest, EveryChoiceIsNamedByItsLabelForScreenReaders) {
    startOnStory();
    const std::vector<std::string> labels = buttonLabels();
    // Without this an empty list would pass, as the loop below would check nothing.
    ASSERT_THAT(labels, Not(IsEmpty()));
    for (const std::string& label : labels) {
        SCOPED_TRACE(label);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button(label));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), label);
    }
    // A label known from the story shows that the list holds the page's own choices.
    EXPECT_THAT(labels, Contains("Walk north"));
}

}  // namespace
}  // namespace velmora::test
