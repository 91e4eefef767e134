// What the reader shows and says around its pages on the Qt backend: the scroll bar's handle, the
// cursor over buttons, the notice when there is no sound device, and the names screen readers hear
// for the controls.
#include <QAccessible>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <utility>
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

// The rows of the page's first band of black at column x, as [first, last]; {-1, -1} if none.
std::pair<int, int> blackRun(const QImage& image, int x) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const bool black = image.pixel(x, y) == qRgb(0, 0, 0);
        if (black && first < 0) {
            first = y;
        }
        if (first >= 0 && !black) {
            break;
        }
        last = black ? y : last;
    }
    return {first, last};
}

// Paragraph 30 as a long titled page with no control on it: a page whose controls move is
// painted whole after every scroll anyway, so only such a page shows what a scroll leaves.
std::string longRoadWithoutControls() {
    std::string text = "\n[paragraph 30]\n<H>The long road<J>\n";
    for (int mile = 1; mile <= 40; ++mile) {
        text += "Mile " + std::to_string(mile) + " of the road. <U>\n";
    }
    return text + "<G>\n";
}

class QtTitleBandTest : public QtReaderFixture {
  protected:
    QtTitleBandTest() : QtReaderFixture(longRoadWithoutControls()) {}
};

// Dragging the thumb moves the page by single pixels, the arrows by lines. The band is dark
// only while the page is shown from its top: the pixels a scroll moves must not keep it dark
// below the top, nor leave it half drawn when the page comes back to the top.
TEST_F(QtTitleBandTest, TheTitleBandIsDarkExactlyWhenThePageIsAtItsTop) {
    startOnStory();
    reader().navigation().goToPage(kLongRoadPage, NavigationMode::IntoMainSection);
    settle(qt());
    QScrollBar* bar = scrollBarOf(qt());
    const int column = 2;  // left of the centred title text, inside the band
    const auto [top, bottom] = blackRun(*pageImageOf(qt()), column);
    ASSERT_GE(top, 0) << "the band is dark at the top";
    ASSERT_GT(bottom, top + 4);
    auto dragTo = [&](int position) {
        bar->setSliderDown(true);
        bar->setSliderPosition(position);
        bar->setSliderDown(false);
        settle(qt());
    };
    for (int position : {1, 2, 3, 2, 1}) {
        SCOPED_TRACE(position);
        dragTo(position);
        EXPECT_EQ(reader().page().scroller.offset(), -position);
        EXPECT_EQ(blackRun(*pageImageOf(qt()), column).first, -1) << "no dark band when scrolled";
    }
    dragTo(0);
    EXPECT_EQ(blackRun(*pageImageOf(qt()), column), std::make_pair(top, bottom))
        << "the whole band is dark again at the top";

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    settle(qt());
    EXPECT_EQ(blackRun(*pageImageOf(qt()), column).first, -1) << "a line down";
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    settle(qt());
    EXPECT_EQ(blackRun(*pageImageOf(qt()), column), std::make_pair(top, bottom)) << "a line up";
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

// Return presses the focused control, so no page button is the default; plain page buttons
// still wear the default-button look their page asks for.
TEST_F(QtReaderCuesTest, PlainPageButtonsLookDefaultWithoutSayingSo) {
    startOnStory();
    ASSERT_TRUE(choose(QStringLiteral("&Sounds")));
    auto* plain = qobject_cast<QPushButton*>(button("Ok"));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(accessibleOf(plain)->state().defaultButton);

    QPushButton lookalike(plain->text(), plain->parentWidget());
    lookalike.setDefault(true);
    lookalike.setGeometry(plain->geometry().translated(0, plain->height() + 10));
    lookalike.show();
    EXPECT_EQ(plain->grab().toImage(), lookalike.grab().toImage());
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
