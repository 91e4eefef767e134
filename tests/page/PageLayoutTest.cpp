/*
 * Checks where the page layout puts text, pictures, titles and controls, by building small pages
 * on a headless platform and reading back the recorded drawing and control places. A test passes
 * its builder calls to show(), which rebuilds and paints the page; the layout then walks the items
 * with a pen, queues pieces of a line and flushes them when the line ends. Most expected values
 * are plain arithmetic on a 414 pixel wide client: normal characters are 7 wide and 25 high, bold
 * ones 8 wide, and lines run from 24 to 390, which leaves 366 pixels.
 */
#include "page/PageLayout.h"
#include "shell/PlatformServices.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/page/LayoutTestPage.h"

namespace velmora {
namespace {

using pagetest::kCharWidth;
using pagetest::kRightLimit;
using pagetest::kTextHeight;
using pagetest::LayoutTestPage;

// Body text is centred vertically because its rectangle is as high as the whole line, which a
// picture or button can make taller than the text. The horizontal alignment flag is added where a
// test compares.
constexpr unsigned kLineFlags = kTextSingleLine | kTextVerticalCenter | kTextNoPrefix;
constexpr unsigned kTitleFlags = kTextCenter | kTextTop | kTextSingleLine | kTextNoPrefix;

std::string repeat(char c, int count) {
    return std::string(static_cast<std::size_t>(count), c);
}

// Where a text drawn into `rect` with these flags starts, for a text `width` wide.
int textLeft(const DrawRecord& record, int width) {
    // Centre and right are tested by their bits, and left is what remains when neither is set.
    if ((record.flags & kTextCenter) != 0) {
        return record.rect.left + (record.rect.width() - width) / 2;
    }
    if ((record.flags & kTextRight) != 0) {
        return record.rect.right - width;
    }
    return record.rect.left;
}

TEST(PageLayout, ReaderFontsFollowPointSizeAndDpi) {
    struct Case {
        float points;
        int dpi;
        int expectedHeight;
    };
    const Case cases[] = {{16.0f, 96, 21}, {10.0f, 96, 13}, {16.0f, 120, 27}, {10.0f, 120, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedHeight);
        HeadlessPlatform headless;
        // The resolution has to be set before the fonts are created, since their height is worked
        // out from it.
        headless.drawing().setVerticalDpi(c.dpi);
        const PlatformRoles platform = headless.roles();
        pagetest::PictureBook book;
        StoryDatabase story(book.book);
        MessageBoxSink messages(platform.dialogs);
        PageItemList items(story, messages);
        PageMetrics metrics;
        pagetest::RecordingWindow window;
        PageControls controls(story, platform.controls, platform.drawing, platform.dialogs,
                              platform.window, items, metrics, window);
        NavigationBarHost bar;
        Scroller scroller(platform.scrollBar, platform.window, bar);
        struct NothingToBuild : PageBuilder {
            void buildPage() override {}
        } builder;
        PageLayout layout(platform.window, platform.drawing, platform.controls, items, controls,
                          metrics, scroller, builder, c.points);
        layout.createReaderFonts();

        // Measured height is the font's height + 4; bold is 8 wide, normal 7.
        Surface& surface = platform.drawing.measuringSurface();
        surface.selectFont(metrics.boldFont);
        EXPECT_EQ(surface.measureText("ab", 2), (Size{16, c.expectedHeight + 4}));
        surface.selectFont(metrics.normalFont);
        EXPECT_EQ(surface.measureText("ab", 2), (Size{14, c.expectedHeight + 4}));
        EXPECT_EQ(headless.liveFontCount(), 2);
        // Both fonts are released together, so the count returns to zero; a font left over here
        // would add up with each pair of create and destroy calls.
        layout.destroyReaderFonts();
        EXPECT_EQ(headless.liveFontCount(), 0);
    }
}

TEST(PageLayout, DestroyingTheWindowEndsTheMessageLoop) {
    LayoutTestPage page;
    page.platform.close();
    EXPECT_TRUE(page.platform.quitPosted());
    EXPECT_EQ(page.platform.exitCode(), 0);
    EXPECT_EQ(page.platform.liveFontCount(), 0);
}

TEST(PageLayout, RebuildRunsItsStepsInOrderAndOnlyWhenDirty) {
    LayoutTestPage page;
    // These checks run while the page is being built, so they show that the old items are gone and
    // the metrics are ready before the first item is added.
    page.show([&] {
        EXPECT_EQ(page.items.count(), 0);
        EXPECT_EQ(page.metrics.baseLineHeight, 16);
        EXPECT_EQ(page.metrics.tabWidth, 14);
        page.controls.addWordButton("first");
    });
    EXPECT_EQ(page.builder.calls, (std::vector<std::string>{"clearPageFlags", "clearTargets",
                                                            "buildPage", "pageBuilt"}));
    EXPECT_FALSE(page.layout.pageDirty());
    page.builder.calls.clear();
    // A clean page is painted from the items it already has, so a plain repaint reaches none of
    // the builder's steps.
    page.repaint();
    EXPECT_TRUE(page.builder.calls.empty());

    // A rebuild destroys the previous page's controls; ids start at 5000 again.
    page.show([&] { EXPECT_EQ(page.controls.addWordButton("second"), 5000); });
    ASSERT_NE(page.platform.control(5000), nullptr);
    EXPECT_EQ(page.platform.control(5000)->text, "second");
    EXPECT_EQ(page.controls.buttonCount(), 1);
    EXPECT_EQ(std::string(page.controls.button(0).label), "second");
}

TEST(PageLayout, SecondWordThatDoesNotFitStartsTheNextLine) {
    LayoutTestPage page;
    // The blank belongs to the first word: 51 × 7 = 357 pixels. The second word needs 70 more, and
    // 427 exceeds 366.
    const std::string first = repeat('a', 50) + " ";  // 357 of 366 pixels
    page.show([&] { page.items.addText((first + "bbbbbbbbbb").c_str()); });

    const auto texts = page.drawnTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, first);  // ends with its blank
    EXPECT_EQ(texts[0].rect, (Rect{24, 0, kRightLimit, kTextHeight}));
    EXPECT_EQ(texts[0].flags, kLineFlags | kTextLeft);
    EXPECT_FALSE(texts[0].bold);
    // A line that wraps inside a run advances by its height + 1.
    EXPECT_EQ(texts[1].text, "bbbbbbbbbb");
    EXPECT_EQ(texts[1].rect, (Rect{24, 26, kRightLimit, 26 + kTextHeight}));
    EXPECT_EQ(page.platform.scrollBar().info().maximum,
              552 - 43 - 1);  // content 52: nothing scrolls
}

// A run that wraps draws its full lines directly, with the alignment left to the drawing flags.
// Its last line stays in the queue because later items may still share it, and so its pieces get
// computed positions and the left flag.
TEST(PageLayout, LongRunDrawsFullLinesAtOnceAndQueuesItsLastLine) {
    LayoutTestPage page;
    const std::string line = repeat('a', 50) + " ";
    page.show([&] {
        page.items.setAlignment(2);
        page.items.addText((line + line + "ccc").c_str());
        page.controls.addWordButton("Go");  // 26 × 29: shares the last line
    });

    const auto texts = page.drawnTexts();
    ASSERT_EQ(texts.size(), 3u);
    // Drawn at once: right-aligned within the margins.
    EXPECT_EQ(texts[0].rect, (Rect{24, 0, kRightLimit, 25}));
    EXPECT_EQ(texts[0].flags, kLineFlags | kTextRight);
    EXPECT_EQ(texts[1].rect, (Rect{24, 26, kRightLimit, 51}));
    // The queued third line: "ccc" and the button, 21 + 26 wide, flushed to the right limit
    // in a line as high as the button.
    EXPECT_EQ(texts[2].text, "ccc");
    // The line is 21 + 26 = 47 pixels wide, so it starts at 390 − 47 = 343 and the button follows
    // at 364. The top is 52 after two wrapped lines of 25 + 1.
    EXPECT_EQ(texts[2].rect, (Rect{kRightLimit - 47, 52, kRightLimit, 52 + 29}));
    EXPECT_EQ(texts[2].flags, kLineFlags | kTextLeft);
    const ControlRecord* button = page.platform.control(5000);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->place, (Rect{kRightLimit - 26, 52, kRightLimit, 52 + 29}));
    EXPECT_TRUE(button->visible);
}

// The two paths centre between different edges. A line drawn at once is centred between 24 and 390
// and starts at 32; a flushed line is centred between 0 and 390 and starts at 20. The gap is half
// the left margin.
TEST(PageLayout, CentredLineDrawnAtOnceLandsTwelvePixelsRightOfAFlushedOne) {
    const std::string text = repeat('a', 49) + " ";  // 350 pixels
    LayoutTestPage atOnce;
    atOnce.show([&] {
        atOnce.items.setAlignment(1);
        // The extra "bbb" brings the run to 371 pixels, which forces a wrap inside it and so takes
        // the direct path. The other page has the same 350 pixels but ends the line with a break.
        atOnce.items.addText((text + "bbb").c_str());
    });
    LayoutTestPage flushed;
    flushed.show([&] {
        flushed.items.setAlignment(1);
        flushed.items.addText(text.c_str());
        flushed.items.addLineBreak();
    });

    const DrawRecord drawnAtOnce = atOnce.drawnTexts().at(0);
    const DrawRecord drawnFlushed = flushed.drawnTexts().at(0);
    EXPECT_EQ(drawnAtOnce.flags, kLineFlags | kTextCenter);
    EXPECT_EQ(textLeft(drawnAtOnce, 350), 24 + (366 - 350) / 2);
    EXPECT_EQ(textLeft(drawnFlushed, 350), (kRightLimit - 350) / 2);
    EXPECT_EQ(textLeft(drawnAtOnce, 350) - textLeft(drawnFlushed, 350), 12);
}

// A paragraph break counts the height of the line it ends twice, 30 + 30 = 60, and not that height
// plus a base line of 16. Unlike a wrap inside a run, a break adds no extra pixel.
TEST(PageLayout, BreaksAdvanceByTheLineHeight) {
    struct Case {
        const char* name;
        bool paragraphBreak;
        int expectedTop;
    };
    const Case cases[] = {
        {"line break after a line 30 high", false, 30},
        {"paragraph break after it", true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutTestPage page;
        page.platform.addBitmap(pagetest::kCoverBitmap, 40, 30);
        page.show([&] {
            page.items.addInlineBitmap(pagetest::kCoverBitmap);
            if (c.paragraphBreak) {
                page.items.addParagraphBreak();
            } else {
                page.items.addLineBreak();
            }
            page.items.addText("x");
            page.items.addLineBreak();
            page.items.addText("y");
        });
        const auto texts = page.drawnTexts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].rect.top, c.expectedTop);
        // The next line break advances by the text's own height.
        EXPECT_EQ(texts[1].rect.top, c.expectedTop + kTextHeight);
    }
}

// Stops are multiples of 14 measured from the window's left edge, not from the margin at 24, so
// the first stop on a line is 28. An ignored tab leaves the pen where it was, and the following
// text continues there.
TEST(PageLayout, TabsStopAtMultiplesOfTheTabWidthBeforeTheRightLimit) {
    struct Case {
        int charactersBefore;  // pen x = 24 + 7 × this
        int expectedX;         // where the text after the tab starts
    };
    const Case cases[] = {
        {0, 28},    // 24 → 28
        {2, 42},    // 38 is between stops: → 42
        {50, 378},  // 374 → 378
        {51, 381},  // 381 → 392 would reach the right limit: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charactersBefore);
        LayoutTestPage page;
        page.show([&] {
            page.items.addText(repeat('a', c.charactersBefore).c_str());
            page.items.addTab();
            page.items.addText("b");
        });
        // With no characters before the tab the first run is empty, so the test looks at the last
        // drawn text instead of relying on an index.
        const auto texts = page.drawnTexts();
        const DrawRecord& b = texts.back();
        EXPECT_EQ(b.text, "b");
        EXPECT_EQ(b.rect.left, c.expectedX);
        EXPECT_EQ(b.rect.top, 0);
    }
}

TEST(PageLayout, TabOnAStopAdvancesAWholeTabWidth) {
    LayoutTestPage page;
    page.show([&] {
        page.items.addTab();  // 24 → 28
        page.items.addTab();  // 28 is a stop: → 42
        page.items.addText("b");
    });
    EXPECT_EQ(page.drawnTexts().at(0).rect.left, 42);
}

// The comparison with the right limit is inclusive: 318 + 72 = 390 stays, while 325 + 72 = 397
// moves down. A box or picture that moves down lands at 25, the plain height of the text line,
// without the extra pixel of a wrap inside a run.
TEST(PageLayout, PieceExactlyAsWideAsTheSpaceLeftStaysOnTheLine) {
    struct Case {
        const char* name;
        bool answerBox;
        int charactersBefore;
        Rect expectedPlace;
    };
    // An answer box for 5 characters is 72 wide; 42 characters leave 390 − 318 = 72.
    const Case cases[] = {
        {"box fits exactly", true, 42, Rect{318, 0, 390, 24}},
        {"box one pixel too wide", true, 43, Rect{24, 25, 96, 49}},
        {"picture fits exactly", false, 42, Rect{318, 0, 390, 30}},
        {"picture one pixel too wide", false, 43, Rect{24, 25, 96, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutTestPage page;
        page.platform.addBitmap(pagetest::kMapBitmap, 72, 30);
        page.show([&] {
            page.items.addText(repeat('a', c.charactersBefore).c_str());
            if (c.answerBox) {
                page.controls.addAnswerBox(5);
            } else {
                page.items.addInlineBitmap(pagetest::kMapBitmap);
            }
        });
        Rect place;
        if (c.answerBox) {
            place = page.platform.control(4000)->place;
        } else {
            const auto bitmaps = page.drawnOfKind(DrawRecord::Kind::Bitmap);
            ASSERT_EQ(bitmaps.size(), 1u);
            place = bitmaps[0].rect;
        }
        EXPECT_EQ(place, c.expectedPlace);
    }
}

// No line could hold this box, so it is moved down once, past an empty line of the base height 16,
// and then placed at the margin even though it runs past the right limit to 438.
TEST(PageLayout, ControlWiderThanTheLineGoesBelowAnEmptyLine) {
    LayoutTestPage page;
    page.show([&] { page.controls.addAnswerBox(30); });  // 414 wide, more than 366
    EXPECT_EQ(page.platform.control(4000)->place, (Rect{24, 16, 24 + 414, 16 + 24}));
}

TEST(PageLayout, PictureWithoutInlineFlagSharesTheLineBeforeItAndEndsIt) {
    LayoutTestPage page;
    page.platform.addBitmap(pagetest::kCoverBitmap, 40, 30);
    page.show([&] {
        page.items.addText("Look ");
        page.items.addPicture(pagetest::kCoverPicture, 0);
        page.items.addText("after");
    });
    const auto bitmaps = page.drawnOfKind(DrawRecord::Kind::Bitmap);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].rect, (Rect{24 + 35, 0, 24 + 35 + 40, 30}));
    EXPECT_EQ(bitmaps[0].bitmapResource, pagetest::kCoverBitmap);
    const auto texts = page.drawnTexts();
    ASSERT_EQ(texts.size(), 2u);
    // The text rectangle takes the height of the picture, 30, because the line's height is known
    // only when it is flushed. The next text starts at 30 since the picture also ended the line.
    EXPECT_EQ(texts[0].rect, (Rect{24, 0, kRightLimit, 30}));
    EXPECT_EQ(texts[1].rect, (Rect{24, 30, kRightLimit, 55}));
}

// The bitmap is not registered on this page, so it has no size to lay out. It is handled like a
// piece that fills a line: "before" is flushed at height 25, and nothing fits beside the picture
// afterwards.
TEST(PageLayout, UnreadablePictureTakesAWholeEmptyLine) {
    LayoutTestPage page;
    page.show([&] {
        page.items.addText("before");
        page.items.addInlineBitmap(pagetest::kMissingBitmap);
        page.items.addText("after");
    });
    EXPECT_TRUE(page.drawnOfKind(DrawRecord::Kind::Bitmap).empty());
    const auto texts = page.drawnTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rect.top, 0);
    // The picture's line (base line height 16, nothing drawn) is left by wrapping "after".
    EXPECT_EQ(texts[1].rect, (Rect{24, 25 + 16 + 1, kRightLimit, 25 + 16 + 1 + 25}));
}

TEST(PageLayout, TitleIsInvertedOnlyWhenThePageIsShownFromItsTop) {
    LayoutTestPage page(414, 300);
    // The picture is far taller than the 300 pixel client, so the page has something to scroll.
    page.platform.addBitmap(pagetest::kCoverBitmap, 40, 1000);
    page.show([&] {
        page.items.addTitleText("The Gate");
        page.items.addPicture(pagetest::kCoverPicture, 0);
    });
    const auto titles = page.drawnTexts();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].text, "The Gate");
    // A title spans the full client width from 0 to 414 and ignores the margins that body text
    // keeps.
    EXPECT_EQ(titles[0].rect, (Rect{0, 0, 414, kTextHeight}));
    EXPECT_EQ(titles[0].flags, kTitleFlags);
    const auto inverted = page.drawnOfKind(DrawRecord::Kind::Invert);
    ASSERT_EQ(inverted.size(), 1u);
    EXPECT_EQ(inverted[0].rect, titles[0].rect);

    page.platform.pressKey(0, Key::Down);
    page.platform.runPostedMessages();
    EXPECT_EQ(page.scroller.offset(), -16);
    EXPECT_EQ(page.drawnTexts().at(0).rect.top, -16);
    EXPECT_TRUE(page.drawnOfKind(DrawRecord::Kind::Invert).empty());
}

// The limit for a title is 390 pixels, not the 366 of a text line: 18 words need 378 and are still
// accepted. What does not fit is dropped instead of wrapped, so the next text follows after a
// single title line.
TEST(PageLayout, TitleShowsOnlyWhatFitsOnOneLineInTheLayoutWeight) {
    std::string title;
    for (int i = 0; i < 30; ++i) {
        title += "ab ";
    }
    LayoutTestPage page;
    page.show([&] {
        page.items.addTitleText(title.c_str());
        page.items.addText("next");
    });
    const auto texts = page.drawnTexts();
    ASSERT_EQ(texts.size(), 2u);
    // 18 words of 21 pixels make 378 < 390; 19 would make 399.
    EXPECT_EQ(texts[0].text, title.substr(0, 54));
    EXPECT_FALSE(texts[0].bold);
    EXPECT_EQ(texts[1].rect.top, kTextHeight);

    // With bold on the title is measured and drawn bold: 16 words of 24 pixels.
    page.show([&] {
        page.items.beginBold();
        page.items.addTitleText(title.c_str());
        page.items.endBold();
    });
    EXPECT_EQ(page.drawnTexts().at(0).text, title.substr(0, 48));
    EXPECT_TRUE(page.drawnTexts().at(0).bold);
}

// Each queued piece has to keep its own weight, because the line is drawn only after bold has been
// turned off again. Widths use the weight in force when the piece is added: 6 × 7 = 42 for "plain
// " and 4 × 8 = 32 for "bold".
TEST(PageLayout, BoldChangesMeasureAtOnceAndDrawWhenTheLineIsFlushed) {
    LayoutTestPage page;
    page.show([&] {
        page.items.addText("plain ");
        page.items.beginBold();
        page.items.addText("bold");
        page.items.endBold();
        page.items.addText(" end");
    });
    const auto texts = page.drawnTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_FALSE(texts[0].bold);
    EXPECT_TRUE(texts[1].bold);
    EXPECT_EQ(texts[1].rect.left, 24 + 42);
    EXPECT_FALSE(texts[2].bold);
    EXPECT_EQ(texts[2].rect.left, 24 + 42 + 32);
}

TEST(PageLayout, ControlTouchingTheTextAreaBottomIsHidden) {
    // Client 414 × 200: the text area ends at 175. An answer box is 24 high.
    struct Case {
        int top;
        bool visible;
    };
    // A bottom edge at 150 + 24 = 174 is above 175 and shows; 151 + 24 = 175 touches it and hides
    // the box. The picture's height sets the box's top, and a hidden box still gets its place.
    const Case cases[] = {{150, true}, {151, false}, {300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        LayoutTestPage page(414, 200);
        page.platform.addBitmap(pagetest::kCoverBitmap, 10, c.top);
        page.show([&] {
            page.items.addPicture(pagetest::kCoverPicture, 0);
            page.controls.addAnswerBox(3);
        });
        const ControlRecord* box = page.platform.control(4000);
        EXPECT_EQ(box->place.top, c.top);
        EXPECT_EQ(box->visible, c.visible);
    }
}

TEST(PageLayout, LastAnswerBoxPlacedHasTheFocusAfterEveryPaint) {
    LayoutTestPage page;
    page.show([&] {
        page.controls.addAnswerBox(3);
        page.items.addLineBreak();
        page.controls.addAnswerBox(3);
    });
    const ControlHandle second = page.controls.answerBoxHandle(1);
    EXPECT_EQ(page.platform.focus(), second);
    // Moving the focus away first shows that the repaint itself gives it back to the last box.
    page.platform.controls().setFocus(page.controls.answerBoxHandle(0));
    page.repaint();
    EXPECT_EQ(page.platform.focus(), second);
}

TEST(PageLayout, ControlsMoveOnlyWhenTheirPlaceChangesAndAMoveRepaintsOnce) {
    LayoutTestPage page;
    page.show([&] {
        page.items.addText("Go ");
        page.controls.addWordButton("north");
    });
    // The first pass moves the button from its provisional place and asks for one more.
    EXPECT_EQ(page.platform.paintCount(), 2);
    const ControlRecord* button = page.platform.control(5000);
    EXPECT_EQ(button->moveCount, 1);
    // "Go " is 21 pixels wide, so the button starts at 24 + 21 = 45.
    EXPECT_EQ(button->place, (Rect{24 + 21, 0, 24 + 21 + 47, 29}));
    EXPECT_EQ(page.controls.button(0).x, 45);
    EXPECT_EQ(page.controls.button(0).y, 0);

    // The button is already in place, so this paint neither moves it nor asks for another. If it
    // moved the button regardless, each paint would cause the next one without end.
    page.repaint();
    EXPECT_EQ(page.platform.paintCount(), 3);
    EXPECT_EQ(button->moveCount, 1);
}

// 52 characters make 364 pixels and a 53rd would make 371, so the word is cut there and the
// remaining 8 go to the next line.
TEST(PageLayout, WordWiderThanTheLineIsBrokenWhereTheLineEnds) {
    LayoutTestPage page;
    page.show([&] { page.items.addText(repeat('w', 60).c_str()); });
    const auto texts = page.drawnTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, repeat('w', 52));  // 364 < 366
    EXPECT_EQ(texts[1].text, repeat('w', 8));
    EXPECT_EQ(texts[1].rect.top, 26);
}

// A word too long for any line is still not cut in the space left after other text. The line wraps
// first, and the cut is made from the left margin, where 52 characters fit again.
TEST(PageLayout, WordWiderThanALineAfterOtherTextStartsANewLine) {
    LayoutTestPage page;
    page.show([&] {
        page.items.addText("x");
        page.items.addTab();
        page.items.addText(repeat('w', 60).c_str());
    });
    const auto texts = page.drawnTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "x");
    EXPECT_EQ(texts[1].rect.top, kTextHeight + 1);  // the line of "x" wraps
    EXPECT_EQ(texts[1].text, repeat('w', 52));
}

// Only 26 − 24 = 2 pixels remain, less than one character. The layout must still take one
// character per line, or it would wrap forever without using up the text.
TEST(PageLayout, NarrowWindowStillPlacesOneCharacterPerLine) {
    LayoutTestPage page(50, 552);  // right limit 26: 2 pixels at the left margin
    page.show([&] { page.items.addText("abc"); });
    const auto texts = page.drawnTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].text, "c");
}

// When the pieces outnumber the queue, drawing some of them early must keep the pen position and
// the line's top. The last "x" therefore still stands at 42 + 14 × 10 = 182 on the first line.
TEST(PageLayout, LineOfMoreThanTenPiecesIsDrawnAsIfItFitted) {
    LayoutTestPage page;
    page.show([&] {
        for (int i = 0; i < 12; ++i) {
            page.items.addText("x");
            page.items.addTab();
        }
    });
    const auto texts = page.drawnTexts();
    ASSERT_EQ(texts.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // "x" at 24, a tab from 31 to 42, "x" at 42, a tab from 49 to 56 ...
        EXPECT_EQ(texts[i].rect.left, i == 0 ? 24 : 42 + 14 * (i - 1));
        EXPECT_EQ(texts[i].rect.top, 0);
    }
}

TEST(PageLayout, QueuedTextLongerThanTheStoreIsDrawnInParts) {
    LayoutTestPage page(3000, 552);
    page.show([&] {
        page.items.setAlignment(1);
        page.items.addText(repeat('q', 300).c_str());  // 2100 pixels on one line
    });
    const auto texts = page.drawnTexts();
    ASSERT_EQ(texts.size(), 2u);
    // The first part is 199 × 7 = 1393 pixels wide and starts at (2976 − 1393) / 2 = 791; the
    // second continues at 2184. Centring the whole run of 2100 pixels would have started it at
    // 438.
    const int start = (2976 - 199 * kCharWidth) / 2;  // the first part is centred by itself
    EXPECT_EQ(texts[0].text, repeat('q', 199));
    EXPECT_EQ(texts[0].rect.left, start);
    EXPECT_EQ(texts[1].text, repeat('q', 101));
    EXPECT_EQ(texts[1].rect.left, start + 199 * kCharWidth);
    EXPECT_EQ(texts[1].rect.top, 0);
}

}  // namespace
}  // namespace velmora
