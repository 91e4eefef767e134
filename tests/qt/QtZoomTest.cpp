// Zoom on the Qt backend: the whole window drawn larger while the reader's layout, in the
// window's logical units, stays exactly as it is at 100 %.
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "QtReaderFixture.h"
#include "QtWindowFixture.h"
#include "platform/qt/FontTable.h"
#include "platform/qt/Zoom.h"

namespace velmora::test {
namespace {

// The offscreen screen takes no zoomed window; the tests give the window a larger one.
const QSize kLargeScreen(2400, 1600);
const QColor kPictureColour(30, 90, 160);  // the fixture's pictures
// The number goToPage takes for the section headed [paragraph 31] below, one more than the number
// in its heading.
constexpr int kPicturePage = 32;

// The Qt tests' book with a page that shows the cover picture.
std::string withPicturePage() {
    // Added at the end, so that the pages of longParagraph() keep their numbers.
    return longParagraph() + "\n[paragraph 31]\n<H>The view<J> A picture. <V 1> <G>\n";
}

// Nothing remembered before a test, and nothing left for the next.
struct NoZoomRemembered {
    // The remembered zoom outlives the platform that set it, so a test that left one behind would
    // change how the next test's window starts.
    NoZoomRemembered() { forgetZoom(); }
    ~NoZoomRemembered() { forgetZoom(); }
};

QMenu* zoomMenuOf(QWidget* window) {
    // findChildren searches all levels, so the menu is found even though it sits inside another
    // one. The title is compared with its & included.
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (menu->title() == QStringLiteral("&Zoom")) {
            return menu;
        }
    }
    return nullptr;
}

QAction* zoomAction(QWidget* window, const QString& text) {
    QMenu* menu = zoomMenuOf(window);
    // Without a zoom menu the loop runs over an empty list, and the caller gets null as it does
    // for an unknown text.
    for (QAction* action : menu != nullptr ? menu->actions() : QList<QAction*>{}) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

QString percentText(int percent) {
    // The closing % has no digit after it, so arg() leaves it alone: 125 gives "125%".
    return QStringLiteral("%1%").arg(percent);
}

QRect indicatorOf(QCheckBox& box) {
    // Measured through the style, as the driver does for its clicks, so the result follows the
    // check box's present size and font. It is in the widget's own coordinates.
    QStyleOptionButton option;
    option.initFrom(&box);
    return box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
}

// The smallest rectangle holding every pixel of `colour`.
QRect boxOf(const QImage& image, const QColor& colour) {
    // Starts as a null rectangle, which the first match simply replaces, and stays null when the
    // colour is not there. The match is exact: pixels blended at an edge do not count.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// Two limits work together. A window as wide as 40 % of the screen or more stays at 100 %; a
// narrower one grows until the screen's width or the smallest page height stops it. 529 x 706 on
// 1366 is 38.7 %: 125 % leaves 564 of its 706 pixels of height, 150 % would leave 470, so 125 is
// taken.
TEST(ZoomRules, AFirstStartZoomsASmallWindowAsFarAsTheScreenTakesIt) {
    struct Case {
        const char* what;
        int width, height, availableWidth, availableHeight;
        int zoom;
    };
    const Case cases[] = {
        {"40 % of the width or more", 529, 706, 1024, 728, 100},
        {"exactly 40 %", 400, 300, 1000, 2000, 100},
        {"1920 x 1080: 175 % leaves the page as tall as the smallest screen's", 744, 993, 1920,
         1040, 175},
        {"1366 x 768: 125 %", 529, 706, 1366, 728, 125},
        {"a tall window: 200 %", 600, 1200, 1920, 1300, 200},
        {"already below the smallest screen's height", 400, 500, 1920, 1040, 100},
        {"taller than the screen", 300, 1200, 1000, 1100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(firstStartZoom(c.width, c.height, c.availableWidth, c.availableHeight), c.zoom);
    }
}

TEST(ZoomRules, ARememberedZoomTheScreenNoLongerTakesComesDownToOneItDoes) {
    const QSize window(400, 500);
    EXPECT_EQ(fittingZoomAtMost(175, window, QSize(1920, 1040)), 175);
    // Zoom widens the window but keeps its height, so the width decides: 400 at 200 % is 800 and
    // too wide for 700, while at 175 % it is exactly 700 and fits. The 500 of height are not
    // multiplied.
    EXPECT_EQ(fittingZoomAtMost(200, window, QSize(700, 700)), 175) << "only the width grows";
    EXPECT_EQ(fittingZoomAtMost(200, window, QSize(560, 700)), 125);
    EXPECT_EQ(fittingZoomAtMost(150, window, QSize(300, 300)), 100) << "100 % is always left";
    // 133 does not come down to 125, the next lower zoom of the menu: a value that is not in the
    // menu counts as no zoom at all.
    EXPECT_EQ(fittingZoomAtMost(133, window, QSize(1920, 1040)), 100) << "not a zoom of the menu";
    // At 150 % the 500 pixels of height still hold 333, above the 300 asked for.
    EXPECT_EQ(fittingZoomAtMost(200, window, QSize(1920, 1040), 300), 150)
        << "a smallest height: 500 px at 175 % leaves 286";
}

TEST(ZoomRules, EdgesAreZoomedOneByOneSoNeighboursStayNeighbours) {
    // Both rectangles share the edge at 11, which becomes 13.75 and rounds to 14 for each.
    // Rounding a place and a width apart could leave a gap or an overlap of one pixel between
    // neighbours.
    const QRect left = zoomed(Rect{0, 0, 11, 7}, 125);
    const QRect right = zoomed(Rect{11, 0, 23, 7}, 125);
    EXPECT_EQ(left.right() + 1, right.left());
    // Halves round away from zero on both sides: 4.5 to 5, 13.5 to 14, -31.5 to -32 and -1.5 to
    // -2, which makes a height of 30.
    EXPECT_EQ(zoomed(Rect{3, -21, 9, -1}, 150), QRect(5, -32, 9, 30)) << "above the page too";
    EXPECT_EQ(zoomed(Rect{3, 4, 50, 60}, 100), QRect(3, 4, 47, 56));
}

class QtZoomTest : public QtReaderFixture {
  protected:
    // Started at 100 %, as a reader who chose it; the first start's rule has tests of its own.
    QtZoomTest() : QtReaderFixture(withPicturePage()) {
        rememberZoom(kNoZoom);
        // setZoom refuses a zoom whose window does not fit the screen, so the tests need room for
        // 200 %.
        qt().window().setAvailableArea(kLargeScreen);
    }
    ~QtZoomTest() override { forgetZoom(); }

    // What the reader sees of its page: the client rect, the text shown, its controls' places.
    struct Layout {
        Rect client;
        QString text;
        std::vector<Rect> places;      // every control, in focus order
        std::vector<Rect> pagePlaces;  // the page's own buttons
    };
    // A snapshot by value in logical units, so that one taken at 100 % can be compared with one
    // taken after a zoom.
    Layout layout() {
        Layout seen{qt().window().clientRect(), shownText(), {}, {}};
        for (const ControlHandle control : qt().controls().focusOrder()) {
            seen.places.push_back(qt().controls().place(control));
        }
        const PageControls& controls = reader().page().controls;
        for (int i = 0; i < controls.buttonCount(); ++i) {
            seen.pagePlaces.push_back(qt().controls().place(controls.buttonHandle(i)));
        }
        return seen;
    }

    void zoomTo(int percent) {
        // A failed ASSERT leaves this helper but not the test that called it. settle() lets the
        // resizing and painting caused by the new zoom finish before anything is measured.
        ASSERT_TRUE(qt().window().setZoom(percent));
        settle(qt());
        ASSERT_EQ(qt().window().zoom(), percent);
    }

    QWidget* window() { return qt().window().mainWindow(); }
    QWidget* page() { return qt().window().pageWidget(); }
};

TEST_F(QtZoomTest, TheReadersLayoutIsTheSameAtEveryZoomAndOnlyTheWidgetsGrow) {
    startOnStory();
    const Layout plain = layout();
    ASSERT_FALSE(plain.places.empty());
    ASSERT_FALSE(plain.text.isEmpty());
    const QSize plainWindow = window()->size();
    // Filled in focus order, with an empty size for a control that is not a push button, so that
    // the index matches the control's index in the loops below.
    std::vector<QSize> plainIcons;  // the navigation bar's pictures
    for (const ControlHandle control : qt().controls().focusOrder()) {
        auto* button = qobject_cast<QPushButton*>(widgetOf(control));
        plainIcons.push_back(button != nullptr ? button->iconSize() : QSize());
    }
    // Goes up and down and ends at 100 %, so sizes that were scaled from the previous zoom instead
    // of the plain one would drift and be caught.
    for (const int percent : {150, 200, 125, 175, 100}) {
        SCOPED_TRACE(percent);
        zoomTo(percent);
        const Layout seen = layout();
        EXPECT_EQ(seen.client.width(), plain.client.width());
        // The window keeps its height while each unit gets taller, so fewer units fit: a page 480
        // pixels high holds 320 at 150 %.
        EXPECT_EQ(seen.client.height(),
                  percent == kNoZoom ? plain.client.height() : unzoomed(page()->height(), percent))
            << "the page shows less of itself in height";
        EXPECT_TRUE(plain.text.startsWith(seen.text)) << "the same line breaks, fewer lines shown";
        EXPECT_EQ(seen.pagePlaces, plain.pagePlaces);
        EXPECT_EQ(page()->size(),
                  zoomed(QSize(seen.client.width(), seen.client.height()), percent));
        // The page and the parts around it are rounded separately, so the sum may be a pixel short
        // of the whole width zoomed at once.
        EXPECT_GE(window()->width(), zoomed(plainWindow.width(), percent) - 1);
        EXPECT_NEAR(window()->height(), plainWindow.height(), 2) << "the window keeps its height";
        const std::vector<ControlHandle> controls = qt().controls().focusOrder();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            QWidget* widget = widgetOf(controls[i]);
            // Compared with the places read at this zoom, not with the plain ones: of those, just
            // the page's own buttons are required to stay the same.
            EXPECT_EQ(widget->geometry(), zoomed(seen.places[i], percent));
            EXPECT_EQ(widget->font().pixelSize(), zoomed(FontTable::kDefaultPixelSize, percent))
                << "the control's text grows with it";
            auto* button = qobject_cast<QPushButton*>(widget);
            if (button != nullptr && !button->icon().isNull()) {
                EXPECT_EQ(button->iconSize(), zoomed(plainIcons[i], percent));
                // QIcon gives a smaller size when it has no picture as large as the one asked for,
                // so equality rules out a small picture in a larger frame.
                EXPECT_EQ(button->icon().actualSize(button->iconSize()), button->iconSize())
                    << "the picture itself is as large";
            }
        }
    }
}

TEST_F(QtZoomTest, ACheckBoxsBoxGrowsWithTheZoom) {
    startOnStory();
    ASSERT_TRUE(choose(QStringLiteral("&Sounds")));
    const ControlHandle handle =
        reader().page().controls.buttonHandle(reader().state().soundCheckBoxSlot);
    auto* box = qobject_cast<QCheckBox*>(widgetOf(handle));
    ASSERT_NE(box, nullptr);
    // Taken at 100 % and used for all three zooms; the last step back to 100 % shows that the box
    // shrinks again.
    const QSize plain = indicatorOf(*box).size();
    for (const int percent : {150, 200, 100}) {
        SCOPED_TRACE(percent);
        zoomTo(percent);
        EXPECT_EQ(box->geometry(), zoomed(qt().controls().place(handle), percent));
        EXPECT_EQ(indicatorOf(*box).size(), zoomed(plain, percent));
    }
}

TEST_F(QtZoomTest, AClickAtAZoomedPointReachesTheButtonThatIsThere) {
    startOnStory();
    zoomTo(150);
    QWidget* sign = button("Read the sign");
    ASSERT_NE(sign, nullptr);
    const Rect place = qt().controls().place(qt().controls().focusOrder().at(1));
    ASSERT_EQ(zoomed(place, 150), sign->geometry()) << "the second choice is the sign's";
    const QPoint point = zoomed(place, 150).center();
    // Makes sure that the click can tell the two places apart. A button from y 100 to 124 is drawn
    // from 150 to 186 at 150 %, so its middle, near 168, is outside the unzoomed place.
    EXPECT_FALSE(QRect(place.left, place.top, place.width(), place.height()).contains(point))
        << "a point the unzoomed place does not hold";
    QWidget* target = page()->childAt(point);
    ASSERT_EQ(target, sign);
    // childAt takes a point of the page, but mouseClick wants one of the widget it clicks, hence
    // mapFrom.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(page(), point));
    settle(qt());
    EXPECT_EQ(reader().state().currentPage, kSignPage);
}

TEST_F(QtZoomTest, APictureIsDrawnAtTheZoomedPlaceAndSize) {
    startOnStory();
    reader().navigation().goToPage(kPicturePage, NavigationMode::IntoMainSection);
    settle(qt());
    const QRect plain = boxOf(page()->grab().toImage(), kPictureColour);
    // Checked first, because boxOf gives an empty rectangle if the picture is not on the page, and
    // the comparisons below would then mean nothing.
    ASSERT_EQ(plain.size(), QSize(120, 60)) << "the fixture's picture";
    for (const int percent : {150, 200}) {
        SCOPED_TRACE(percent);
        zoomTo(percent);
        const QImage shown = page()->grab().toImage();
        const QRect expected = zoomed(plain, percent);
        const QRect box = boxOf(shown, kPictureColour);
        // Each edge may be one pixel off, since `plain` was measured in whole pixels and is
        // rounded again when zoomed. At 150 % the picture is about 180 x 90.
        EXPECT_LE(std::abs(box.left() - expected.left()), 1);
        EXPECT_LE(std::abs(box.top() - expected.top()), 1);
        EXPECT_LE(std::abs(box.right() - expected.right()), 1);
        EXPECT_LE(std::abs(box.bottom() - expected.bottom()), 1);
        EXPECT_EQ(shown.pixelColor(expected.center()), kPictureColour);
    }
}

TEST_F(QtZoomTest, AScrolledPageShowsWhatAWholeNewPaintShows) {
    startOnStory();
    for (const int percent : {150, 200}) {
        SCOPED_TRACE(percent);
        reader().navigation().goToPage(kLongRoadPage, NavigationMode::IntoMainSection);
        settle(qt());
        zoomTo(percent);
        for (int line = 0; line < 5; ++line) {
            qt().window().sendScroll(kScrollLineDown);
        }
        settle(qt());
        ASSERT_GT(scrollBarOf(qt())->value(), 0) << "the page scrolled";
        // A copy, so that painting the page again does not change it.
        const QImage scrolled = *pageImageOf(qt());
        QWidget* rest = button("Rest here");
        ASSERT_NE(rest, nullptr);
        const ControlHandle restHandle = qt().controls().focusOrder().front();
        EXPECT_EQ(rest->geometry(), zoomed(qt().controls().place(restHandle), percent));
        // Paints the page from scratch at the same scroll position. An identical image means that
        // scrolling left no seam, stale row or wrongly rounded line behind.
        qt().window().invalidateAll();
        qt().window().updateNow();
        EXPECT_EQ(*pageImageOf(qt()), scrolled);
    }
}

TEST_F(QtZoomTest, TheShortcutsChangeTheZoomAndTheMenuShowsIt) {
    startOnStory();
    // Qt runs a window's shortcuts just while that window is active.
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    EXPECT_EQ(zoomAction(window(), QStringLiteral("Zoom &In"))->shortcut(),
              QKeySequence(Qt::ControlModifier | Qt::Key_Plus));
    EXPECT_EQ(zoomAction(window(), QStringLiteral("Zoom &Out"))->shortcut(),
              QKeySequence(Qt::ControlModifier | Qt::Key_Minus));
    EXPECT_EQ(zoomAction(window(), percentText(100))->shortcut(),
              QKeySequence(Qt::ControlModifier | Qt::Key_0));
    struct Case {
        Qt::Key key;
        int zoom;
    };
    // The steps build on each other from 100 %: up to 125, 150 and 175, down to 150, back to 100,
    // and Minus at 100 stays there. Ctrl with the equals key also zooms in.
    const Case cases[] = {{Qt::Key_Plus, 125},  {Qt::Key_Equal, 150}, {Qt::Key_Plus, 175},
                          {Qt::Key_Minus, 150}, {Qt::Key_0, 100},     {Qt::Key_Minus, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(Qt::ControlModifier | c.key).toString().toStdString());
        QWidget* focus =
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : page();
        QTest::keyClick(focus, c.key, Qt::ControlModifier);
        settle(qt());
        EXPECT_EQ(qt().window().zoom(), c.zoom);
        for (const int percent : kZoomPercents) {
            // Exactly one percentage is checked at a time, also after a key that left the zoom as
            // it was.
            EXPECT_EQ(zoomAction(window(), percentText(percent))->isChecked(), percent == c.zoom)
                << percent;
        }
    }
    EXPECT_EQ(reader().state().currentPage, kRoadPage) << "no key reached the page";
}

TEST_F(QtZoomTest, AZoomWhoseWindowWouldNotFitOnTheScreenIsNotOffered) {
    startOnStory();
    const QSize plain = window()->frameGeometry().size();  // as the reader asked for it
    struct Case {
        QSize screen;
        int largest;
    };
    // The size that counts includes the frame. The last two limited screens separate width from
    // height: a screen of plain height takes 125 % if it is wide enough, while one pixel less of
    // height leaves 100 % even with width for 200 %.
    const Case cases[] = {{plain, 100},
                          {zoomed(plain, 175), 175},
                          {zoomed(plain, 150) + QSize(30, 30), 150},
                          {QSize(zoomed(plain.width(), 125), plain.height()), 125},
                          {QSize(zoomed(plain.width(), 200), plain.height() - 1), 100},
                          {kLargeScreen, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largest);
        qt().window().setAvailableArea(c.screen);
        // Stands in for opening the menu, the moment when its items have to match the screen set
        // just before.
        Q_EMIT zoomMenuOf(window())->aboutToShow();
        for (const int percent : kZoomPercents) {
            EXPECT_EQ(zoomAction(window(), percentText(percent))->isEnabled(), percent <= c.largest)
                << percent;
            // The zooms are tried from small to large and a refused one changes nothing, so the
            // largest that fits remains for the check after the loop.
            EXPECT_EQ(qt().window().setZoom(percent), percent <= c.largest) << percent;
        }
        EXPECT_EQ(qt().window().zoom(), c.largest) << "the last zoom that was taken";
        zoomAction(window(), QStringLiteral("Zoom &In"))->trigger();
        EXPECT_EQ(qt().window().zoom(), c.largest);
        EXPECT_FALSE(zoomAction(window(), QStringLiteral("Zoom &In"))->isEnabled());
        // Back to 100 %, which is taken on any of these screens, so that the next case does not
        // start from a zoom too large for its own.
        qt().window().setZoom(100);
    }
}

class QtZoomStartTest : public QtWindowFixture {
  protected:
    // Left empty because the base class would open a window here, before the test has set its
    // screen or a remembered zoom.
    void SetUp() override {}  // each test opens the window on a screen of its own

    void openOn(QSize screen) {
        // The screen is set in `prepare`, before the window is created, since the starting zoom is
        // worked out from it.
        open([screen](QtPlatform& platform) { platform.window().setAvailableArea(screen); });
    }

    NoZoomRemembered noZoom_;
};

TEST_F(QtZoomStartTest, TheZoomChosenIsTheNextStartsAsFarAsItsScreenTakesIt) {
    openOn(kLargeScreen);
    ASSERT_TRUE(qt().window().setZoom(150));
    openOn(kLargeScreen);
    EXPECT_EQ(qt().window().zoom(), 150);
    const Rect client = qt().window().clientRect();
    EXPECT_EQ(qt().window().pageWidget()->size(),
              zoomed(QSize(client.width(), client.height()), 150));
    // The window is 414 wide: 150 % needs 621 pixels and does not fit into 560, 125 % needs about
    // 518 and does. The lower zoom is not stored, so the large screen gets 150 % again.
    openOn(QSize(560, 700));
    EXPECT_EQ(qt().window().zoom(), 125) << "a narrower screen";
    openOn(kLargeScreen);
    EXPECT_EQ(qt().window().zoom(), 150) << "still remembered";
}

// A logical pixel is two image rows at 200 %: the rows are moved. At 150 % it is not a whole
// number of rows, and the scrolled area is painted again.
TEST_F(QtZoomStartTest, AScrollMovesWholeRowsOrPaintsTheAreaAgain) {
    const Rect clip{0, 0, 300, 200};
    for (const int percent : {200, 150}) {
        SCOPED_TRACE(percent);
        openOn(kLargeScreen);
        ASSERT_TRUE(qt().window().setZoom(percent));
        paintWith([](Surface& surface) {
            for (int y = 0; y < 200; y += 10) {
                // Stripes 5 high and 40 wide, each 10 further right and down than the one before,
                // so that a shift by the wrong distance in either direction changes the image.
                surface.invertRect(Rect{y, y, y + 40, y + 5});
            }
        });
        const QImage before = page();
        // Scrolls up by 16 logical units, 32 rows at 200 %. At 150 % it would be 24 whole rows,
        // yet the area is still painted again: the zoom decides, not the distance.
        qt().scrollBar().scrollClientArea(-16, clip);
        auto* widget = static_cast<PageWidget*>(qt().window().pageWidget());
        if (percent == 200) {
            const QRect moved = zoomed(Rect{0, 0, 300, 184}, percent);
            // What now fills the upper 184 units was 32 rows lower before. No events run in
            // between, since a paint would replace the moved rows and use up the invalid region
            // read next.
            EXPECT_EQ(page().copy(moved), before.copy(moved.translated(0, 32)));
            EXPECT_EQ(widget->takeInvalid(), QRegion(0, 184, 300, 16)) << "the strip uncovered";
        } else {
            EXPECT_EQ(widget->takeInvalid(), QRegion(0, 0, 300, 200));
        }
    }
}

// The test screen makes a window of 414 x 552, as tall as the window on the smallest screen
// the reader is made for: a first start does not make its page shorter still, however wide the
// screen (the rule's table above has the windows a first start zooms), and remembers nothing.
TEST_F(QtZoomStartTest, AFirstStartDoesNotShortenAWindowAsShortAsTheSmallestScreensOne) {
    openOn(kLargeScreen);  // 414 of 2400 pixels: less than 40 %
    EXPECT_EQ(qt().window().zoom(), 100);
    // A start that settles on 100 % by itself stores nothing, so it is not taken for the reader's
    // choice the next time.
    EXPECT_FALSE(rememberedZoom().has_value());
    ASSERT_TRUE(qt().window().setZoom(200)) << "a zoom the reader chooses may";
}

}  // namespace
}  // namespace velmora::test
