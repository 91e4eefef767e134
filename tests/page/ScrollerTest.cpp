/*
 * Drives the scroller through a headless page and checks the scroll bar's range, its position and
 * the offset the page is laid out at. Position and offset are one number with opposite signs:
 * position 300 puts the top of the page at -300. Two tests use a bare Scroller; the others show a
 * scripted page first, because the range comes from its laid-out height. Requests arrive as thumb
 * drags, direct calls, key presses or a resize, and keys pressed in the main window take effect
 * once the posted messages have run.
 */
#include "page/Scroller.h"

#include <gtest/gtest.h>

#include "tests/page/LayoutTestPage.h"

namespace velmora {
namespace {

using pagetest::LayoutTestPage;

constexpr int kClientWidth = 414;
// The scroller takes the reserve off the client height, so a client of this height gives a scroll
// page of 500.
constexpr int kClientHeightForPage500 = 500 + kScrollPageReserve;

// A page whose laid-out height is exactly `height`: one picture that ends its line.
void showPageOfHeight(LayoutTestPage& page, int height) {
    // The page gets its height from this bitmap and not from the nominal 40 × 30 of the book's
    // picture entry, so the bitmap is registered before the page is shown.
    page.platform.addBitmap(pagetest::kCoverBitmap, 40, height);
    page.show([&] { page.items.addPicture(pagetest::kCoverPicture, 0); });
}

TEST(Scroller, RangeIsRoundedUpToWholeScrollPages) {
    struct Case {
        int contentHeight;
        int expectedMaximum;
        bool scrolls;
    };
    // With a scroll page of 500, 1210 rounds up to three pages, 1500, and 501 to two, 1000.
    // Content of one page or less gets the maximum 499: 0 to 499 are 500 values, as many as the
    // page covers, which leaves the thumb no room.
    const Case cases[] = {
        {1210, 1500, true}, {1000, 1000, true},
        {300, 499, false},  {500, 499, false},  // exactly one page: cannot scroll
        {501, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentHeight);
        LayoutTestPage page(kClientWidth, kClientHeightForPage500);
        showPageOfHeight(page, c.contentHeight);
        const ScrollInfo& bar = page.platform.scrollBar().info();
        EXPECT_EQ(bar.minimum, 0);
        EXPECT_EQ(bar.maximum, c.expectedMaximum);
        EXPECT_EQ(bar.page, 500);
        EXPECT_EQ(bar.position, 0);
        EXPECT_EQ(page.platform.scrollBarEnabled(), c.scrolls);
    }
}

TEST(Scroller, RangeWithoutAScrollPageIsTheContentHeight) {
    HeadlessPlatform platform;
    NavigationBarHost bar;
    // No onSize comes first, so there is no scroll page to round up to and the maximum stays at
    // the plain 300.
    Scroller scroller(platform.scrollBar(), platform.window(), bar);
    EXPECT_FALSE(scroller.updateRange(300));
    EXPECT_EQ(platform.scrollBar().info().maximum, 300);
    EXPECT_FALSE(scroller.updateRange(0));  // unchanged page height: nothing divides by it
}

TEST(Scroller, RequestsMoveThePageByLinesPagesAndToItsEnds) {
    // Content 1500 high, scroll page 500: positions 0 to 1001.
    struct Case {
        const char* name;
        int start;
        int request;
        int expected;
    };
    // A line is 16 pixels and a page 500, and results are clamped to 0 and 1001: a page down from
    // 900 would reach 1400 and stops at 1001. The last position is 1500 - 500 + 1, since the
    // maximum itself belongs to the range.
    const Case cases[] = {
        {"line up", 32, kScrollLineUp, 16},
        {"line up at the top", 0, kScrollLineUp, 0},
        {"line down", 0, kScrollLineDown, 16},
        {"page up", 600, kScrollPageUp, 100},
        {"page down", 0, kScrollPageDown, 500},
        {"page down near the end", 900, kScrollPageDown, 1001},
        {"thumb released", 300, kScrollThumbPosition, 300},
        {"top", 600, kScrollTop, 0},
        {"bottom", 0, kScrollBottom, 1001},
        {"end of scrolling", 300, kScrollEnd, 300},
        {"unknown request", 300, 42, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutTestPage page(kClientWidth, kClientHeightForPage500);
        showPageOfHeight(page, 1500);
        page.platform.dragThumb(c.start);
        // If the drag did not reach the start position, the request below would be judged from the
        // wrong place.
        ASSERT_EQ(page.platform.scrollBar().info().position, c.start);
        ASSERT_EQ(page.scroller.offset(), -c.start);

        page.scroller.onVerticalScroll(c.request);
        EXPECT_EQ(page.platform.scrollBar().info().position, c.expected);
        EXPECT_EQ(page.scroller.offset(), -c.expected);
        // scrolledBy() adds up the drag and the request: a page up from 600 gives -600 + 500 =
        // -100.
        EXPECT_EQ(page.platform.scrolledBy(), -c.expected);
    }
}

TEST(Scroller, DraggingTheThumbScrollsWhileItIsDragged) {
    LayoutTestPage page(kClientWidth, kClientHeightForPage500);
    showPageOfHeight(page, 1500);
    page.platform.dragThumb(250);
    EXPECT_EQ(page.scroller.offset(), -250);
    // The page is laid out again at the new offset.
    EXPECT_EQ(page.drawnOfKind(DrawRecord::Kind::Bitmap).at(0).rect.top, -250);
}

TEST(Scroller, LineDownAtTheEndMovesAndPaintsNothing) {
    LayoutTestPage page(kClientWidth, kClientHeightForPage500);
    showPageOfHeight(page, 1000);
    page.scroller.onVerticalScroll(kScrollBottom);
    // The last position for this range is 1000 - 500 + 1 = 501.
    EXPECT_EQ(page.platform.scrollBar().info().position, 501);
    const int paints = page.platform.paintCount();
    const int scrolled = page.platform.scrolledBy();

    page.scroller.onVerticalScroll(kScrollLineDown);
    EXPECT_EQ(page.platform.scrollBar().info().position, 501);
    EXPECT_EQ(page.platform.paintCount(), paints);
    EXPECT_EQ(page.platform.scrolledBy(), scrolled);
    EXPECT_EQ(page.scroller.offset(), -501);
}

TEST(Scroller, ScrollKeysArePostedToTheWindow) {
    struct Case {
        Key key;
        int expected;  // position after the key, from 100
    };
    // PageUp from 100 is clamped to 0 and End goes to 1001. Left and Enter do not scroll, so they
    // leave the position at 100.
    const Case cases[] = {
        {Key::PageUp, 0}, {Key::PageDown, 600}, {Key::End, 1001}, {Key::Home, 0},
        {Key::Up, 84},    {Key::Down, 116},     {Key::Left, 100}, {Key::Enter, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        LayoutTestPage page(kClientWidth, kClientHeightForPage500);
        showPageOfHeight(page, 1500);
        page.platform.dragThumb(100);
        page.platform.pressKey(0, c.key);
        EXPECT_EQ(page.platform.scrollBar().info().position, 100);  // not before the key is done
        page.platform.runPostedMessages();
        EXPECT_EQ(page.platform.scrollBar().info().position, c.expected);
    }
}

TEST(Scroller, ArrowsInAnAnswerBoxScrollAtOnce) {
    LayoutTestPage page(kClientWidth, kClientHeightForPage500);
    page.platform.addBitmap(pagetest::kCoverBitmap, 40, 1500);
    page.show([&] {
        page.controls.addAnswerBox(4);
        page.items.addPicture(pagetest::kCoverPicture, 0);
    });
    // The answer box has command id 4000. Its arrow keys move the page one line of 16 pixels
    // without waiting for runPostedMessages().
    page.platform.pressKey(4000, Key::Down);
    EXPECT_EQ(page.scroller.offset(), -16);
    page.platform.pressKey(4000, Key::PageDown);  // stays with the box
    page.platform.runPostedMessages();
    EXPECT_EQ(page.scroller.offset(), -16);
    page.platform.pressKey(4000, Key::Up);
    EXPECT_EQ(page.scroller.offset(), 0);
}

TEST(Scroller, ScrollingAPageWithControlsEndsWithOneFullRepaint) {
    LayoutTestPage page(kClientWidth, kClientHeightForPage500);
    page.platform.addBitmap(pagetest::kCoverBitmap, 40, 1500);
    page.show([&] {
        page.items.addPicture(pagetest::kCoverPicture, 0);
        page.controls.addWordButton("on");
    });
    const ControlRecord* button = page.platform.control(5000);
    EXPECT_EQ(button->place.top, 1500);
    EXPECT_FALSE(button->visible);
    const int paints = page.platform.paintCount();

    // The button's line adds to the 1500 of the picture, which puts position 1200 within reach;
    // with a maximum of 1500 the thumb would stop at 1001.
    page.platform.dragThumb(1200);
    EXPECT_EQ(page.platform.paintCount(), paints + 2);
    EXPECT_EQ(button->place.top, 1500 - 1200);
    EXPECT_TRUE(button->visible);
    EXPECT_EQ(page.controls.button(0).y, 300);
}

TEST(Scroller, SizeChangeShowsThePageFromItsTop) {
    LayoutTestPage page(kClientWidth, kClientHeightForPage500);
    page.platform.addBitmap(pagetest::kCoverBitmap, 40, 1500);
    page.show([&] {
        page.items.addTitleText("Top");
        page.items.addPicture(pagetest::kCoverPicture, 0);
    });
    page.platform.dragThumb(300);
    const int paints = page.platform.paintCount();

    page.platform.resize(kClientWidth, 643);
    // The paint at the old offset finds the range changed and paints once more from the top.
    EXPECT_EQ(page.platform.paintCount(), paints + 2);
    EXPECT_EQ(page.scroller.offset(), 0);
    EXPECT_EQ(page.scroller.scrollPageHeight(), 600);
    EXPECT_EQ(page.scroller.textArea(), (Rect{0, 0, kClientWidth, 643 - kNavigationBarHeight}));
    EXPECT_EQ(page.platform.scrollBar().info().position, 0);
    // The title line of 25 and the picture of 1500 make 1525, rounded up to three scroll pages of
    // 600.
    EXPECT_EQ(page.platform.scrollBar().info().maximum, 1800);
    EXPECT_EQ(page.drawnTexts().at(0).rect.top, 0);
    // Inverting a rectangle twice restores it, so the latest paint must hold exactly one
    // inversion.
    EXPECT_EQ(page.drawnOfKind(DrawRecord::Kind::Invert).size(), 1u);
}

TEST(Scroller, SizeChangePlacesTheNavigationBarAndKeepsTheSavedMaximum) {
    struct RecordingBar : NavigationBarHost {
        void placeNavigationBar(int width, int height) override { placed = Size{width, height}; }
        Size placed;
    } bar;
    HeadlessPlatform platform;
    Scroller scroller(platform.scrollBar(), platform.window(), bar);
    scroller.onSize(300, 243);
    // The bar is given the whole client size, without the reserve taken off; the reserve shows in
    // the scroll page, 243 - 43 = 200.
    EXPECT_EQ(bar.placed, (Size{300, 243}));
    EXPECT_EQ(platform.scrollBar().info().maximum, kInitialScrollMaximum);
    EXPECT_EQ(platform.scrollBar().info().page, 200);
}

// The maximum is 1500 before and after the rebuild, so a changed height cannot be what brings the
// scroll bar back from 300 to 0.
TEST(Scroller, RebuiltPageIsMeasuredAgainEvenWhenItIsAsHighAsTheLastOne) {
    LayoutTestPage page(kClientWidth, kClientHeightForPage500);
    showPageOfHeight(page, 1500);
    page.platform.dragThumb(300);
    page.scroller.resetOffset();  // what navigation does
    page.layout.markPageDirty();
    page.repaint();
    EXPECT_EQ(page.platform.scrollBar().info().position, 0);
    EXPECT_EQ(page.platform.scrollBar().info().maximum, 1500);
    EXPECT_EQ(page.drawnOfKind(DrawRecord::Kind::Bitmap).at(0).rect.top, 0);
}

}  // namespace
}  // namespace velmora
