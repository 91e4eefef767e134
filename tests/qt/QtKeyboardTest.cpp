// Keyboard play in the real window: the focus ring, Return on a button, Tab through every
// choice of the page (those below the window's edge too), the focus after a page change, the
// scroll keys wherever the focus is, the bar and menu shortcuts and the keys 1-9.
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>

#include "QtReaderFixture.h"
#include "platform/qt/OwnerDrawnButton.h"
#include "shell/NavigationBar.h"

namespace velmora::test {
namespace {

// Pixels are compared with this value exactly, so a ring drawn in a slightly different or blended
// shade counts as no ring.
constexpr QRgb kRingColour = qRgb(0, 70, 200);

// After the long road, a field far longer than the window with its only button at the end.
std::string farField() {
    std::string text = longParagraph() + "\n[paragraph 31]\n<H>The far field<J>\n";
    // Seventy rows push the only button below the window's edge, which the scrolling tests depend
    // on; with few rows it would be in view from the start.
    for (int row = 1; row <= 70; ++row) {
        text += "Row " + std::to_string(row) + " of the field. <U>\n";
    }
    return text + "<M \"Rest here\" 11> <U>\n<G>\n";
}
// The page number to pass to goToPage for the field, whose heading in the text reads paragraph 31.
constexpr int kFarFieldPage = 32;

class QtKeyboardTest : public QtReaderFixture {
  protected:
    QtKeyboardTest() : QtReaderFixture(farField()) {}

    QWidget* focused() { return QApplication::focusWidget(); }

    // A key pressed where the focus is (the page area when nothing has it), then what it
    // queued.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The target is looked up at each press, because a page change or a Tab moves the focus.
        // settle then runs what the key queued, so callers can check the result straight away.
        QWidget* target = focused() != nullptr ? focused() : qt().window().pageWidget();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        settle(qt());
    }

    void openFarField() {
        // The story has to be started before navigation can jump to the field.
        startOnStory();
        reader().navigation().goToPage(kFarFieldPage, NavigationMode::IntoMainSection);
        settle(qt());
    }

    static int ringPixels(QWidget* widget) {
        // grab draws the widget into a picture of its own, so the count does not depend on what
        // covers it on screen.
        const QImage image = widget->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixel(x, y) == kRingColour ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(QtKeyboardTest, APageChangeFocusesTheFirstChoiceAndReturnPlaysIt) {
    startOnStory();
    EXPECT_EQ(focused(), button("Walk north"));
    press(Qt::Key_Return);
    EXPECT_EQ(reader().state().currentPage, kGatePage);
    // The count is asserted first because the next check asks for the box at index 0.
    ASSERT_EQ(reader().page().controls.answerBoxCount(), 1);
    EXPECT_EQ(focused(), widgetOf(reader().page().controls.answerBoxHandle(0)))
        << "a page whose first choice is an answer box is typed into at once";
}

TEST_F(QtKeyboardTest, ReturnAndSpaceClickAFocusedButtonOfEveryKind) {
    struct Case {
        const char* label;
        int key;
        int page;
    };
    const Case cases[] = {
        {"Walk north", Qt::Key_Space, kGatePage},
        {"Walk north", Qt::Key_Return, kGatePage},
        {"Read the sign", Qt::Key_Return, kSignPage},
        {"Read the sign", Qt::Key_Enter, kSignPage},
    };
    startOnStory();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.key));
        // Each case starts again from the road page, since the one before has left it. The button
        // is looked up after the change, as the controls are those of the page now shown.
        reader().navigation().goToPage(kRoadPage, NavigationMode::IntoMainSection);
        settle(qt());
        QWidget* target = button(c.label);
        ASSERT_NE(target, nullptr);
        // The page change has focused the first choice, Walk north, so a case for another button
        // must move the focus itself.
        target->setFocus(Qt::TabFocusReason);
        press(c.key);
        EXPECT_EQ(reader().state().currentPage, c.page);
    }
}

TEST_F(QtKeyboardTest, TheFocusedButtonAloneShowsARingOfTwoPixels) {
    startOnStory();
    QWidget* walk = button("Walk north");
    QWidget* sign = button("Read the sign");
    ASSERT_TRUE(walk->hasFocus());
    const QImage ring = walk->grab().toImage();
    // Insets 0 and 1 are the two outermost pixels, sampled at the middle of the top, left and
    // right sides; inset 2 below must be white already, which fixes the ring's width at two.
    for (int inset = 0; inset < 2; ++inset) {
        SCOPED_TRACE(inset);
        EXPECT_EQ(ring.pixel(ring.width() / 2, inset), kRingColour);
        EXPECT_EQ(ring.pixel(inset, ring.height() / 2), kRingColour);
        EXPECT_EQ(ring.pixel(ring.width() - 1 - inset, ring.height() / 2), kRingColour);
    }
    EXPECT_EQ(ring.pixel(ring.width() / 2, 2), qRgb(255, 255, 255)) << "white inside the ring";
    EXPECT_EQ(ringPixels(sign), 0);

    sign->setFocus(Qt::TabFocusReason);
    // The top edge alone gives two rows of the full width, 2 * width pixels, so a larger count
    // needs other sides of the ring too.
    EXPECT_GT(ringPixels(sign), 2 * sign->width());
    EXPECT_EQ(ringPixels(walk), 0);
    QWidget* help = widgetOf(reader().navigationBar().button(0));
    help->setFocus(Qt::TabFocusReason);
    EXPECT_GT(ringPixels(help), 2 * help->width()) << "a push button shows it too";
    EXPECT_EQ(ringPixels(sign), 0);

    // This click leaves the page for the gate, whose first choice is an answer box and takes the
    // focus. walk and sign belong to the page left behind and are not used after it.
    ASSERT_TRUE(click(walk));
    auto* box = qobject_cast<QLineEdit*>(focused());
    ASSERT_NE(box, nullptr);
    EXPECT_GT(ringPixels(box), 2 * box->width()) << "and the answer box";
}

TEST_F(QtKeyboardTest, TabWalksThePageInReadingOrderAndThenTheBar) {
    startOnStory();
    std::vector<QWidget*> walked{focused()};
    // Three choices and six bar buttons make nine stops, so twelve Tabs are enough to come round
    // to the start again; a disabled bar button is passed over.
    for (int step = 0; step < 12; ++step) {
        press(Qt::Key_Tab);
        walked.push_back(focused());
    }
    ASSERT_EQ(walked[0], button("Walk north"));
    EXPECT_EQ(walked[1], button("Read the sign"));
    EXPECT_EQ(walked[2], button("Take the lamp"));
    std::vector<QWidget*> bar;
    for (int position = 0; position < 6; ++position) {
        bar.push_back(widgetOf(reader().navigationBar().button(position)));
    }
    // Finds the index of the first stop that is one of the bar's buttons, whichever it is; indices
    // 0 to 2 belong to the page's choices.
    const int firstBar = static_cast<int>(
        std::find_first_of(walked.begin(), walked.end(), bar.begin(), bar.end()) - walked.begin());
    EXPECT_GE(firstBar, 3) << "the bar comes after the page's choices";
    // The search starts at the second entry, because the first is the starting point itself.
    const auto again = std::find(walked.begin() + 1, walked.end(), walked[0]);
    ASSERT_NE(again, walked.end()) << "Tab comes round to the first choice";
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    // The last entry is where the focus stands now, so one step back is the entry before it.
    EXPECT_EQ(focused(), walked[walked.size() - 2]) << "Shift+Tab goes back";
}

TEST_F(QtKeyboardTest, TabReachesAChoiceBelowTheEdgeByScrollingItIntoView) {
    openFarField();
    QWidget* rest = button("Rest here");
    ASSERT_NE(rest, nullptr);
    ASSERT_TRUE(rest->isHidden()) << "the button starts below the window's edge";
    // The position is taken before Tab scrolls the page, to compare with the one after.
    const int top = rest->y();
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), rest);
    EXPECT_TRUE(rest->isVisible());
    // The offset is 0 at the top and negative further down, so its negation is the distance
    // scrolled. The button must have moved up by exactly that much.
    const int scrolled = -reader().page().scroller.offset();
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(rest->y(), top - scrolled);
    EXPECT_LT(rest->y() + rest->height(), reader().page().scroller.textArea().bottom);
    // Together with the line above this keeps the button's lower edge within 40 pixels of the
    // area's end: with a bottom of 500 it must lie above 500 and below 460.
    EXPECT_GT(rest->y() + rest->height() + 40, reader().page().scroller.textArea().bottom)
        << "scrolled just enough";
}

TEST_F(QtKeyboardTest, ScrollKeysScrollThePageWhereverTheFocusIs) {
    openFarField();
    QWidget* bar = widgetOf(reader().navigationBar().button(0));  // help, always enabled
    bar->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    // A Qt button normally moves the focus to a neighbour on an arrow key, so Down has to be taken
    // for scrolling before the button handles it.
    EXPECT_EQ(focused(), bar) << "Down does not move between buttons";
    const int afterDown = -reader().page().scroller.offset();
    EXPECT_GT(afterDown, 0);
    press(Qt::Key_PageDown);
    EXPECT_GT(-reader().page().scroller.offset(), afterDown);
    press(Qt::Key_Home);
    EXPECT_EQ(reader().page().scroller.offset(), 0);
    EXPECT_EQ(focused(), bar);
}

TEST_F(QtKeyboardTest, AltRightPressesNextOnlyWhileNextIsEnabled) {
    // The start is stepped by hand: firing the splash timer twice stops at a point where Next is
    // enabled and leads to the road page.
    ASSERT_TRUE(reader().startUp());
    ASSERT_TRUE(qt().window().fireTimer(kSplashTimer));
    ASSERT_TRUE(qt().window().fireTimer(kSplashTimer));
    settle(qt());
    ASSERT_TRUE(widgetOf(reader().navigationBar().button(5))->isEnabled());
    press(Qt::Key_Right, Qt::AltModifier);
    ASSERT_EQ(reader().state().currentPage, kRoadPage) << "as a click on Next";

    press(Qt::Key_Return);  // Walk north
    ASSERT_EQ(reader().state().currentPage, kGatePage);
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int barPosition;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::AltModifier, 4},
        {Qt::Key_Up, Qt::AltModifier, 3},
        {Qt::Key_Right, Qt::AltModifier, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The page and the button's state are read before each key, since an earlier case may have
        // changed both. The expected result follows from the state found, not from a fixed list.
        const int before = reader().state().currentPage;
        const bool enabled = widgetOf(reader().navigationBar().button(c.barPosition))->isEnabled();
        // The gate page focuses its answer box, which could use the arrows itself, so the focus is
        // moved to the page area first.
        qt().window().pageWidget()->setFocus();
        press(c.key, c.modifiers);
        if (!enabled) {
            EXPECT_EQ(reader().state().currentPage, before) << "a disabled button does nothing";
        } else {
            EXPECT_NE(reader().state().currentPage, before);
        }
    }
}

TEST_F(QtKeyboardTest, BackspaceReturnsButStillDeletesInAnAnswerBox) {
    startOnStory();
    press(Qt::Key_Return);
    ASSERT_EQ(reader().state().currentPage, kGatePage);
    auto* box = qobject_cast<QLineEdit*>(focused());
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, QStringLiteral("opex"));
    // In the box Backspace cuts "opex" to "ope" and the digit is typed after it, giving "ope1";
    // neither may act as a shortcut, so the page stays.
    press(Qt::Key_Backspace);
    press(Qt::Key_1);
    EXPECT_EQ(box->text(), QStringLiteral("ope1")) << "keys 1-9 are typed in an answer box";
    EXPECT_EQ(reader().state().currentPage, kGatePage);
    // Read before the key is pressed, because a page change can enable or disable the button.
    // Backspace must then leave the page exactly when the button was enabled.
    const bool rtrn = widgetOf(reader().navigationBar().button(3))->isEnabled();
    qt().window().pageWidget()->setFocus();
    press(Qt::Key_Backspace);
    EXPECT_EQ(reader().state().currentPage != kGatePage, rtrn);
}

TEST_F(QtKeyboardTest, ExitShowsCtrlQInTheMenu) {
    startOnStory();
    QAction* exit = menuItem(QStringLiteral("&Exit"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_Q));
}

TEST_F(QtKeyboardTest, DigitsChooseThePagesNthButton) {
    struct Case {
        int key;
        int page;
    };
    // The road page's first and second buttons lead to the gate and the sign; it has no ninth, so
    // 9 must leave the page as it is.
    const Case cases[] = {{Qt::Key_1, kGatePage}, {Qt::Key_2, kSignPage}, {Qt::Key_9, kRoadPage}};
    startOnStory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Digits count the buttons of the page on show, so each case goes back to the road page
        // first.
        reader().navigation().goToPage(kRoadPage, NavigationMode::IntoMainSection);
        settle(qt());
        press(c.key);
        EXPECT_EQ(reader().state().currentPage, c.page);
    }
}

TEST_F(QtKeyboardTest, OneEscapeClosesTheMenuOpenedWithAltM) {
    startOnStory();
    QWidget* window = qt().window().mainWindow();
    // Keyboard focus and menus depend on the window being active, so the test waits for that
    // before it sends Alt+M.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QWidget* before = focused();
    QTest::keyClick(before, Qt::Key_M, Qt::AltModifier);
    settle(qt());
    QMenu* menu = bar->actions().front()->menu();
    ASSERT_TRUE(menu->isVisible()) << "Alt+M opens the menu";
    // An open menu takes the keyboard, so Escape is sent to the menu and not to the widget that
    // had the focus.
    QTest::keyClick(menu, Qt::Key_Escape);
    settle(qt());
    EXPECT_FALSE(menu->isVisible());
    // A menu bar can stay in keyboard mode with an item highlighted after its menu has closed, and
    // would then take the next key.
    EXPECT_EQ(bar->activeAction(), nullptr) << "the menu bar is left too";
    EXPECT_FALSE(bar->hasFocus());
    // Return goes to whatever has the focus now, so reaching the gate page shows that the focus is
    // back on Walk north.
    press(Qt::Key_Return);
    EXPECT_EQ(reader().state().currentPage, kGatePage) << "the next key is the page's again";
}

}  // namespace
}  // namespace velmora::test
