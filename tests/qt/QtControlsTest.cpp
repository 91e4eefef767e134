// Controls on the Qt backend: answer boxes and their key filter, buttons, the scroll bar.
#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include "QtWindowFixture.h"
#include "contract/BmpFiles.h"
#include "contract/FixtureFolder.h"
#include "contract/ListeningFilter.h"

namespace velmora::test {
namespace {

using contract::ListeningFilter;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Submits the answer on Tab and Enter, as the reader's page does.
class SubmittingFilter final : public KeyFilter {
  public:
    // The filter stores only a reference, so the window events passed in must outlive it; the
    // tests pass the fixture's own events.
    explicit SubmittingFilter(WindowEvents& window) : window_(window) {}
    // Tab and Enter are turned into a command carrying the box's own id, and the true result tells
    // the box that the key is used up. With false the key goes on to the line edit, so "l" in
    // "lamp" is typed as usual.
    bool filterKey(int commandId, Key key) override {
        if (key == Key::Tab || key == Key::Enter) {
            window_.onCommand(commandId, kAnswerSubmittedNotification);
            return true;
        }
        return false;
    }

  private:
    WindowEvents& window_;
};

class QtControlsTest : public QtWindowFixture {
  protected:
    // The cast gives null when the handle has no widget or its widget is not a line edit, so the
    // result is good only for a live answer box.
    QLineEdit* lineEdit(ControlHandle box) {
        return qobject_cast<QLineEdit*>(qt().controls().widget(box));
    }
};

TEST_F(QtControlsTest, EnterInAnAnswerBoxDoesWhatItsFilterDoesAndGoesNoFurther) {
    const ControlHandle box = create(ControlKind::AnswerBox, 4000, Rect{10, 10, 200, 34});
    SubmittingFilter filter(events);
    qt().controls().setKeyFilter(box, &filter);
    // QLineEdit emits returnPressed when it handles Return or Enter itself, so a count of 0 shows
    // that the filter took the key first.
    QSignalSpy returnPressed(lineEdit(box), &QLineEdit::returnPressed);
    driver->type(box, "lamp");
    QTest::keyClick(lineEdit(box), Qt::Key_Return);
    QTest::keyClick(lineEdit(box), Qt::Key_Enter);  // the keypad's
    // The log holds the command id and then the notification code the filter passes. Return and
    // the keypad's Enter are different keys to Qt but must both reach the filter as Key::Enter,
    // hence two equal entries.
    EXPECT_THAT(events.log, ElementsAre("command 4000 1281", "command 4000 1281"));
    EXPECT_EQ(returnPressed.count(), 0);
    EXPECT_EQ(lineEdit(box)->text(), QStringLiteral("lamp"));

    // With the filter removed the same key reaches the line edit and the count rises to 1, which
    // also proves that the spy was connected while it read 0.
    qt().controls().setKeyFilter(box, nullptr);
    QTest::keyClick(lineEdit(box), Qt::Key_Return);
    EXPECT_EQ(returnPressed.count(), 1) << "without the filter the box handles Enter itself";
}

TEST_F(QtControlsTest, TabReachesTheFilterAndNeverMovesTheFocus) {
    const ControlHandle first = create(ControlKind::AnswerBox, 4000, Rect{10, 10, 200, 34});
    // The second box gives Tab somewhere to go; with a single box the focus would stay put
    // whatever the key did.
    const ControlHandle second = create(ControlKind::AnswerBox, 4001, Rect{10, 40, 200, 64});
    // This filter returns false for every key, so the focus must hold even when Tab is not
    // claimed, not just when a filter consumes it.
    ListeningFilter passing;  // handles nothing
    qt().controls().setKeyFilter(first, &passing);
    qt().controls().setFocus(first);
    QTest::keyClick(lineEdit(first), Qt::Key_Tab);
    QTest::keyClick(lineEdit(first), Qt::Key_Backtab, Qt::ShiftModifier);
    // Two clicks give three entries: QTest presses Shift as a key of its own before Backtab, and
    // Backtab is reported as Key::Tab just like a plain Tab.
    EXPECT_THAT(passing.seen, ElementsAre(Key::Tab, Key::Other /* Shift */, Key::Tab));
    EXPECT_EQ(qt().controls().focusedControl(), first);
    EXPECT_NE(second, 0);
    EXPECT_THAT(events.log, IsEmpty());
}

TEST_F(QtControlsTest, KeysTheFilterLeavesAloneEditTheText) {
    const ControlHandle box = create(ControlKind::AnswerBox, 4000, Rect{10, 10, 200, 34});
    // The listed keys are the ones this filter claims; others are recorded in seen and passed on
    // to the box.
    ListeningFilter arrowsOnly({Key::Up, Key::Down});
    qt().controls().setKeyFilter(box, &arrowsOnly);
    QTest::keyClicks(lineEdit(box), QStringLiteral("oak"));
    QTest::keyClick(lineEdit(box), Qt::Key_Home);
    QTest::keyClick(lineEdit(box), Qt::Key_Up);
    QTest::keyClicks(lineEdit(box), QStringLiteral("d"));
    // "oak" leaves the cursor at 3, Home moves it to 0, Up is swallowed by the filter, and "d"
    // goes in at 0, giving "doak".
    EXPECT_EQ(lineEdit(box)->text(), QStringLiteral("doak"));
    EXPECT_THAT(arrowsOnly.seen,
                ElementsAre(Key::Other, Key::Other, Key::Other, Key::Home, Key::Up, Key::Other));

    // Letters arrive as Key::Other, so claiming that one value blocks typing. Setting this filter
    // replaces arrowsOnly, and the text must stay as it was.
    ListeningFilter everything({Key::Other});
    qt().controls().setKeyFilter(box, &everything);
    QTest::keyClicks(lineEdit(box), QStringLiteral("xyz"));
    EXPECT_EQ(lineEdit(box)->text(), QStringLiteral("doak")) << "handled keys type nothing";
}

TEST_F(QtControlsTest, AnswerBoxesAreOneLineWithTheWindowFontAndALimitOrNone) {
    const ControlHandle box = create(ControlKind::AnswerBox, 4000, Rect{10, 10, 200, 34});
    QLineEdit* edit = lineEdit(box);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFrame());
    EXPECT_EQ(edit->font().pixelSize(), FontTable::kDefaultPixelSize);
    qt().controls().setTextLimit(box, 12);
    EXPECT_EQ(edit->maxLength(), 12);
    qt().controls().setTextLimit(box, 0);
    // 32767 is QLineEdit's own default maximum, so a limit of 0 must be translated; handed to Qt
    // unchanged it would allow no text at all.
    EXPECT_EQ(edit->maxLength(), 32767) << "0 lifts the limit";
}

TEST_F(QtControlsTest, AControlMayBeDestroyedWhileItsOwnClickOrKeyIsHandled) {
    const ControlHandle button = create(ControlKind::OwnerDrawnButton, 5000, Rect{10, 10, 90, 34});
    const ControlHandle box = create(ControlKind::AnswerBox, 4000, Rect{10, 40, 200, 64});
    SubmittingFilter filter(events);
    qt().controls().setKeyFilter(box, &filter);
    // A QPointer turns null when its widget is deleted, which lets the test tell a handle that no
    // longer resolves from a widget that is really gone.
    QPointer<QWidget> buttonWidget = qt().controls().widget(button);
    QPointer<QWidget> boxWidget = qt().controls().widget(box);
    // This runs inside the control's own click or key handling. Deleting the widget right here
    // would make Qt return into a freed object, so destroyControl has to put the deletion off.
    events.command = [&](int commandId) {
        qt().controls().destroyControl(commandId == 5000 ? button : box);  // as a page rebuild does
    };
    ASSERT_TRUE(driver->click(button));
    // The key goes through the filter, whose onCommand call runs the handler above with id 4000
    // and so destroys the box while its key press is still being delivered.
    QTest::keyClick(boxWidget, Qt::Key_Return);
    EXPECT_THAT(events.log, ElementsAre("command 5000 0", "command 4000 1281"));
    // The handle stops resolving at once, before any event is processed, while the widget behind
    // it lives until the event loop runs.
    EXPECT_EQ(qt().controls().widget(button), nullptr);
    settle(qt());
    EXPECT_TRUE(buttonWidget.isNull()) << "deleted once the event loop ran";
    EXPECT_TRUE(boxWidget.isNull());
}

TEST_F(QtControlsTest, ButtonsShowTheirLabelsWithoutMnemonicsAndNameThemselves) {
    const ControlHandle push =
        create(ControlKind::PushButton, 519, Rect{10, 10, 120, 34}, "Salt & Pepper");
    const ControlHandle check = create(ControlKind::CheckBox, 518, Rect{10, 40, 120, 64}, "S&ound");
    auto* pushButton = qobject_cast<QPushButton*>(qt().controls().widget(push));
    auto* checkBox = qobject_cast<QCheckBox*>(qt().controls().widget(check));
    ASSERT_NE(pushButton, nullptr);
    ASSERT_NE(checkBox, nullptr);
    // In a Qt button text a single "&" marks the next letter as a mnemonic and is not drawn, so it
    // is doubled to show. The accessible name is read out as it stands and keeps the single one.
    EXPECT_EQ(pushButton->text(), QStringLiteral("Salt && Pepper"));
    EXPECT_EQ(pushButton->accessibleName(), QStringLiteral("Salt & Pepper"));
    EXPECT_EQ(checkBox->text(), QStringLiteral("S&&ound"));
    EXPECT_EQ(checkBox->accessibleName(), QStringLiteral("S&ound"));
}

TEST_F(QtControlsTest, ABitmapButtonShowsItsPictureEnabledOrNotAndNoText) {
    contract::FixtureFolder folder;
    ASSERT_TRUE(contract::writeBmp(folder.file("next.bmp"), 40, 22, contract::Colour{0, 0, 255}));
    qt().registerBitmap(1111, QString::fromStdString(folder.file("next.bmp")));
    const ControlHandle next =
        create(ControlKind::BitmapButton, 511, Rect{0, 500, 69, 525}, "Next");
    auto* button = qobject_cast<QPushButton*>(qt().controls().widget(next));
    ASSERT_NE(button, nullptr);
    const BitmapHandle picture = qt().drawing().loadBitmap(1111);
    qt().controls().setButtonImage(next, picture);
    // The button is disabled before its icon is examined, because Qt by default makes a greyed
    // picture for the disabled state.
    qt().controls().enableControl(next, false);
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Next page")) << "the bar's mark in words";
    EXPECT_EQ(button->iconSize(), QSize(40, 22));
    // Asking for the Disabled mode gives the picture drawn for a disabled button, and RGB32 makes
    // the pixel comparable with an opaque qRgb value.
    const QImage disabled = button->icon()
                                .pixmap(QSize(40, 22), QIcon::Disabled)
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(disabled.pixel(20, 10), qRgb(0, 0, 255)) << "not greyed: the reader picks it";
    // The handle is released while the button still shows the picture, so the icon must not depend
    // on the loaded bitmap.
    qt().drawing().releaseBitmap(picture);
    EXPECT_FALSE(button->icon().isNull()) << "the button keeps its own copy";
}

TEST_F(QtControlsTest, NoControlIsMadeWithoutAWindow) {
    // The close request is only posted; settle lets it take effect, so the window is gone before
    // create is called. The failed create then gives handle 0 and a specific error code.
    qt().window().postMessage(PostedMessage{PostedKind::Close, 0});
    settle(qt());
    EXPECT_EQ(create(ControlKind::PushButton, 600, Rect{0, 0, 10, 10}, "Late"), 0);
    EXPECT_EQ(qt().controls().lastErrorCode(), QtControls::kErrorNoWindow);
}

// --- scroll bar -----------------------------------------------------------------------------

class QtScrollBarTest : public QtWindowFixture {
  protected:
    void SetUp() override {
        QtWindowFixture::SetUp();
        bar = scrollBarOf(qt());
        // The range is 0 to 1000 with a page of 500 and the position at 0; the tests below work
        // out their numbers from these.
        qt().scrollBar().setScrollInfo(kScrollAll, ScrollInfo{0, 1000, 500, 0});
    }
    QScrollBar* bar = nullptr;
};

TEST_F(QtScrollBarTest, TheBarShowsTheLastPositionAndThePage) {
    EXPECT_EQ(bar->minimum(), 0);
    // The range includes both ends, so the last position is 1000 - 500 + 1 = 501, from which a
    // page of 500 ends exactly at 1000.
    EXPECT_EQ(bar->maximum(), 501);
    EXPECT_EQ(bar->pageStep(), 500);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_FALSE(bar->isHidden());
    // Positions 0 to 499 are 500 units, exactly one page: 499 - 500 + 1 = 0 leaves nowhere to
    // scroll.
    qt().scrollBar().setScrollInfo(kScrollAll, ScrollInfo{0, 499, 500, 0});
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_FALSE(bar->isHidden()) << "disabled, not hidden";
}

TEST_F(QtScrollBarTest, ActionsBecomeRequestsAndTheBarWaitsForTheReader) {
    const std::pair<QAbstractSlider::SliderAction, int> cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, kScrollLineDown},
        {QAbstractSlider::SliderSingleStepSub, kScrollLineUp},
        {QAbstractSlider::SliderPageStepAdd, kScrollPageDown},
        {QAbstractSlider::SliderPageStepSub, kScrollPageUp},
        {QAbstractSlider::SliderToMinimum, kScrollTop},
        {QAbstractSlider::SliderToMaximum, kScrollBottom},
    };
    for (const auto& [action, request] : cases) {
        SCOPED_TRACE(request);
        // Clearing the log each round lets the check prove that one action sends exactly one
        // request.
        events.log.clear();
        bar->triggerAction(action);
        EXPECT_THAT(events.log, ElementsAre("scroll " + std::to_string(request)));
        // Since the bar stays at 0, the actions that go up are triggered at the top already and
        // must still send their requests.
        EXPECT_EQ(bar->value(), 0) << "nothing moves until the reader sets the position";
        EXPECT_EQ(qt().scrollBar().scrollInfo().position, 0);
    }
}

TEST_F(QtScrollBarTest, ThePositionTheReaderSetsIsShown) {
    // The handler plays the reader's part: it answers a page-down request by setting a position
    // one page further on.
    events.scroll = [this](int request) {
        if (request == kScrollPageDown) {
            ScrollInfo info = qt().scrollBar().scrollInfo();
            info.position += info.page;
            qt().scrollBar().setScrollInfo(kScrollPosition, info);
        }
    };
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 500);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The second request asks for 500 + 500 = 1000, which is cut to the last position, 501, in
    // both the bar and the stored info.
    EXPECT_EQ(bar->value(), 501) << "kept within the range";
    EXPECT_EQ(qt().scrollBar().scrollInfo().position, 501);
}

TEST_F(QtScrollBarTest, DraggingTheThumbTracksThenReleases) {
    events.scroll = [this](int request) {
        if (request == kScrollThumbTrack) {
            // Writing into the same log shows that trackPosition is already up to date when the
            // request arrives.
            events.log.push_back("at " +
                                 std::to_string(qt().scrollBar().scrollInfo().trackPosition));
        }
    };
    bar->setSliderDown(true);
    bar->setSliderPosition(250);
    // A drag past the end is cut to 501 before it is reported. Letting go then sends requests 4
    // and 8, in that order.
    bar->setSliderPosition(9999);
    bar->setSliderDown(false);
    EXPECT_THAT(events.log,
                ElementsAre("scroll 5", "at 250", "scroll 5", "at 501", "scroll 4", "scroll 8"));
}

// The window gets the turns its page does not take (Qt passes a user's wheel on to the parents;
// an event a test sends is not passed on, so it goes to the window here).
TEST_F(QtScrollBarTest, TheWheelOverThePageMovesTheThumbAndAnUnusedTurnStopsThere) {
    // Qt measures wheel turns in eighths of a degree, so 120 is 15 degrees, one notch of a usual
    // mouse wheel; positive values turn up.
    auto turn = [this](int degreesTimesEight) {
        QWidget* window = qt().window().mainWindow();
        QWheelEvent wheel(QPointF(50, 50), window->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, degreesTimesEight), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
        // The event must be accepted even when the bar does nothing with it, or Qt would offer the
        // turn to further widgets.
        EXPECT_TRUE(wheel.isAccepted());
    };
    turn(120);  // up, at the top already: the bar has no use for it
    EXPECT_THAT(events.log, IsEmpty());
    turn(-120);
    // A turn is reported as a track followed by 8, without the 4 that ends a drag.
    EXPECT_THAT(events.log, ElementsAre("scroll 5", "scroll 8"));
    EXPECT_GT(qt().scrollBar().scrollInfo().trackPosition, 0);
    // A range of 0 to 100 fits inside a page of 500, so the bar is disabled and a downward turn
    // must send nothing.
    qt().scrollBar().setScrollInfo(kScrollAll, ScrollInfo{0, 100, 500, 0});
    events.log.clear();
    turn(-120);  // the bar is disabled
    EXPECT_THAT(events.log, IsEmpty());
}

TEST_F(QtControlsTest, EachKindOfControlHasItsAccessibleRole) {
    const std::pair<ControlKind, QAccessible::Role> cases[] = {
        {ControlKind::AnswerBox, QAccessible::EditableText},
        {ControlKind::OwnerDrawnButton, QAccessible::Button},
        {ControlKind::PushButton, QAccessible::Button},
        {ControlKind::CheckBox, QAccessible::CheckBox},
        {ControlKind::BitmapButton, QAccessible::Button},
    };
    int commandId = 600;
    // The id goes up by one for each control and names the failing case in the trace.
    for (const auto& [kind, role] : cases) {
        SCOPED_TRACE(commandId);
        const ControlHandle control = create(kind, commandId++, Rect{10, 10, 100, 30}, "Label");
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(qt().controls().widget(control));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), role);
        // The label becomes the accessible name even for the answer box and the bitmap button,
        // which do not show it as button text.
        EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Label"));
    }
}

}  // namespace
}  // namespace velmora::test
