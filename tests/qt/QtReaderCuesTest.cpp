// What the reader shows and says around its pages on the Qt backend: the scroll bar's handle, the
// cursor over buttons, the notice when there is no sound device, and the names screen readers hear
// for the controls.
#include <QAccessible>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <vector>

#include "QtReaderFixture.h"
#include "platform/qt/OwnerDrawnButton.h"
#include "platform/qt/WavePlayer.h"

namespace velmora::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class QtReaderCuesTest : public QtReaderFixture {
  protected:
    QAccessibleInterface* accessibleOf(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget);
    }
};

// Whether two colours differ clearly to the eye.
bool clearlyDifferent(QRgb a, QRgb b) {
    return std::abs(qGray(a) - qGray(b)) >= 48;
}

TEST_F(QtReaderCuesTest, TheScrollBarsHandleStandsOutFromItsGroove) {
    startOnStory();
    reader().navigation().goToPage(kLongRoadPage, NavigationMode::IntoMainSection);
    settle(qt());
    QScrollBar* bar = scrollBarOf(qt());
    ASSERT_TRUE(bar->isEnabled());
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.subControls = QStyle::SC_All;
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                      QStyle::SC_ScrollBarSlider, bar);
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                      QStyle::SC_ScrollBarAddPage, bar);
    ASSERT_FALSE(handle.isEmpty());
    ASSERT_FALSE(groove.isEmpty());
    const QImage image = bar->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QPoint handleCentre = (handle.center().toPointF() * ratio).toPoint();
    const QPoint grooveCentre = (groove.center().toPointF() * ratio).toPoint();
    EXPECT_TRUE(clearlyDifferent(image.pixel(handleCentre), image.pixel(grooveCentre)))
        << std::hex << image.pixel(handleCentre) << " on " << image.pixel(grooveCentre);
}

TEST_F(QtReaderCuesTest, WordAndPictureButtonsShowAPointingHand) {
    startOnStory();
    reader().navigation().goToPage(kLongRoadPage, NavigationMode::IntoMainSection);
    settle(qt());
    QWidget* rest = button("Rest here");
    ASSERT_NE(qobject_cast<OwnerDrawnButton*>(rest), nullptr);
    EXPECT_EQ(rest->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_NE(qt().window().pageWidget()->cursor().shape(), Qt::PointingHandCursor)
        << "the page itself keeps the ordinary cursor";
}

TEST_F(QtReaderCuesTest, TheNavigationBarsButtonsAreNamedInWordsAndOnlyADefaultButtonSaysSo) {
    startOnStory();
    const char* names[] = {"Help",   "Restart screen", "Information",
                           "Return", "Previous page",  "Next page"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(names[i]);
        QWidget* widget = widgetOf(reader().navigationBar().button(i));
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* spoken = accessibleOf(widget);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->text(QAccessible::Name).toStdString(), names[i]);
        EXPECT_EQ(widget->toolTip().toStdString(), names[i]);
        EXPECT_FALSE(spoken->state().defaultButton);
    }
    reader().navigation().goToPage(kLongRoadPage, NavigationMode::IntoMainSection);
    settle(qt());
    QAccessibleInterface* rest = accessibleOf(button("Rest here"));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->text(QAccessible::Name).toStdString(), "Rest here");
    EXPECT_FALSE(rest->state().defaultButton);
}

TEST_F(QtReaderCuesTest, RestartAndInformationButtonsAreNamedByWhereTheyLeadAndWhatFinishesThem) {
    startOnStory();
    ASSERT_TRUE(click(button("Walk north")));  // the gate records restart point 0
    reader().onCommand(502, 0);                // the RESTART screen
    settle(qt());
    QAccessibleInterface* restart = accessibleOf(button("Back to the gate"));
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(restart->text(QAccessible::Name).toStdString(), "Back to The gate")
        << "the title of the page it returns to";

    reader().page().story.storyVariable(1).flag = 1;  // the lamp, lit
    reader().onCommand(501, 0);                       // the Information page
    settle(qt());
    QAccessibleInterface* lamp = accessibleOf(button("lamp"));
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->text(QAccessible::Name).toStdString(), "lamp: lit");
}

// The fixture's long road, and a page of two picture buttons: the cover, which has an alt
// text, and the logo, which has none.
class QtPictureButtonNamesTest : public QtReaderFixture {
  protected:
    QtPictureButtonNamesTest()
        : QtReaderFixture(longParagraph() +
                          "\n[paragraph 31]\n<H>Pictures<J> <M $1 11> <U> <M $0 11> <G>\n") {}
};

TEST_F(QtPictureButtonNamesTest, APictureButtonIsNamedByItsPicturesAltText) {
    startOnStory();
    reader().navigation().goToPage(32, NavigationMode::IntoMainSection);
    settle(qt());
    const PageControls& controls = reader().page().controls;
    ASSERT_EQ(controls.buttonCount(), 2);
    const struct {
        int slot;
        const char* name;
    } cases[] = {{0, "The tower on its hill"}, {1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        QAccessibleInterface* picture =
            QAccessible::queryAccessibleInterface(widgetOf(controls.buttonHandle(c.slot)));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->role(), QAccessible::Button);
        EXPECT_EQ(picture->text(QAccessible::Name).toStdString(), c.name);
    }
}

TEST_F(QtReaderCuesTest, WithoutASoundDeviceTheSoundsPageSaysSo) {
    startOnStory();
    ASSERT_TRUE(choose(QStringLiteral("&Sounds")));
    if (WavePlayer::hasOutput()) {
        EXPECT_THAT(shownText().toStdString(), Not(HasSubstr("Sound is not available")));
    } else {
        EXPECT_THAT(shownText().toStdString(),
                    HasSubstr("Sound is not available on this computer."));
    }
}

TEST(QtWavePlayerTest, WithoutASoundDeviceTheFirstSoundSaysOnceThatSoundIsNotAvailable) {
    if (WavePlayer::hasOutput()) {
        GTEST_SKIP() << "this machine has an audio output";
    }
    WavePlayer player;
    player.registerWave(QStringLiteral("bell"), QStringLiteral("bell.wav"));
    ::testing::internal::CaptureStderr();
    player.play("bell");
    player.play("bell");
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "Sound is not available on this computer.\n");
}

}  // namespace
}  // namespace velmora::test
