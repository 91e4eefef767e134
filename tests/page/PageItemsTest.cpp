/*
 * Checks how a page's item list is built: text goes into a character arena, and the other builder
 * calls append items with a kind, a reference and an inline flag. Each test drives those calls on
 * a fresh list, then reads back the items, the arena fill or the message boxes recorded by the
 * headless platform. The arena limit and the item limit report through the same message text, so
 * the tests count how often it appeared. The exact numbers rest on one rule: a stored run also
 * takes one arena place for its terminator.
 */
#include "page/PageItems.h"
#include "shell/PlatformServices.h"
#include "support/EmptyBook.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/headless/HeadlessPlatform.h"

namespace velmora {
namespace {

// A book with two pictures and nothing else; the item list needs only the picture table.
struct PictureBook : support::EmptyBook {
    // The book points at this object's own array, so a copy of the fixture would still refer to
    // the rows of the original.
    PictureBook() {
        book.pictures = pictures;
        book.pictureCount = 2;
    }
    PictureEntry pictures[2] = {{1100, 120, 60}, {1701, 300, 200}};
};

class PageItemsTest : public ::testing::Test {
  protected:
    // Construction follows declaration order: the story needs the book, the sink needs the
    // platform's dialogs, and the list needs both, so these lines cannot be reordered.
    PictureBook fixture;
    StoryDatabase story{fixture.book};
    HeadlessPlatform platform;
    MessageBoxSink messages{platform.dialogs()};
    PageItemList items{story, messages};

    int messageCount(const std::string& text) const {
        int count = 0;
        for (const MessageBoxRecord& box : platform.messageBoxes()) {
            count += box.text == text ? 1 : 0;
        }
        return count;
    }
};

TEST_F(PageItemsTest, ConsecutiveRunsOfOneKindJoinWithoutABlank) {
    items.addText("It was ");
    items.addText("dark");
    items.beginBold();
    items.addText("Rock");
    ASSERT_EQ(items.count(), 3);
    EXPECT_STREQ(items.item(0).text, "It was dark");
    EXPECT_EQ(items.item(1).kind, PageItemKind::BoldOn);
    EXPECT_STREQ(items.item(2).text, "Rock");
    // Joining keeps a single terminator: 7 + 4 characters and one terminator make 12, then "Rock"
    // adds 4 + 1.
    EXPECT_EQ(items.arenaFill(), 12 + 5);
}

TEST_F(PageItemsTest, TitleLinesJoinButATextRunAfterATitleIsSeparate) {
    items.addTitleText("Old ");
    items.addTitleText("Mill");
    items.addText("Below");
    ASSERT_EQ(items.count(), 2);
    EXPECT_EQ(items.item(0).kind, PageItemKind::Title);
    EXPECT_STREQ(items.item(0).text, "Old Mill");
    EXPECT_EQ(items.item(1).kind, PageItemKind::Text);
    EXPECT_STREQ(items.item(1).text, "Below");
}

// A run is accepted while the fill before it plus its own length is at most 2222; the terminator
// is not counted in that test, which is why the fill can reach 2223.
TEST_F(PageItemsTest, ArenaStoresAtMost2222CharactersAndRefusesMore) {
    const std::string longest(2222, 'a');
    items.addText(longest.c_str());
    EXPECT_EQ(messageCount("Page buffer Overflow"), 0);
    EXPECT_EQ(items.arenaFill(), 2223);

    items.clear();
    const std::string tooLong(2223, 'a');
    items.addText(tooLong.c_str());
    EXPECT_EQ(messageCount("Page buffer Overflow"), 1);
    EXPECT_EQ(items.count(), 0);
    items.addText("next");  // building goes on with the next item
    ASSERT_EQ(items.count(), 1);
    EXPECT_STREQ(items.item(0).text, "next");
}

TEST_F(PageItemsTest, JoinCountsOnlyTheNewCharactersAgainstTheArena) {
    const std::string half(1111, 'a');
    items.addText(half.c_str());  // fill 1112
    items.addText(half.c_str());  // 1112 + 1111 = 2223: refused
    EXPECT_EQ(messageCount("Page buffer Overflow"), 1);
    // The refused run leaves the stored one intact and still open for joining, so a run one
    // character shorter is appended to it.
    const std::string rest(1110, 'b');
    items.addText(rest.c_str());  // 1112 + 1110 = 2222: stored, joined
    EXPECT_EQ(items.count(), 1);
    EXPECT_EQ(std::string(items.item(0).text), half + rest);
}

TEST_F(PageItemsTest, EmptyStringIsAnEmptyRun) {
    items.addText("");
    ASSERT_EQ(items.count(), 1);
    EXPECT_STREQ(items.item(0).text, "");
    // The empty run counts as the last text item, so the word extends it instead of adding a
    // second item.
    items.addText("word");
    EXPECT_EQ(items.count(), 1);
    EXPECT_STREQ(items.item(0).text, "word");
}

TEST_F(PageItemsTest, BuildersAppendTheirKinds) {
    struct Case {
        void (*build)(PageItemList&);
        PageItemKind kind;
        int ref;
        int inlineFlag;
    };
    const Case cases[] = {
        {[](PageItemList& l) { l.addLineBreak(); }, PageItemKind::LineBreak, 0, 0},
        {[](PageItemList& l) { l.addParagraphBreak(); }, PageItemKind::ParagraphBreak, 0, 0},
        {[](PageItemList& l) { l.addTab(); }, PageItemKind::Tab, 0, 0},
        {[](PageItemList& l) { l.endBold(); }, PageItemKind::BoldOff, 0, 0},
        {[](PageItemList& l) { l.setAlignment(0); }, PageItemKind::AlignLeft, 0, 0},
        {[](PageItemList& l) { l.setAlignment(1); }, PageItemKind::AlignCenter, 0, 0},
        {[](PageItemList& l) { l.setAlignment(2); }, PageItemKind::AlignRight, 0, 0},
        // A picture item carries the row's bitmap resource number, not the row.
        {[](PageItemList& l) { l.addPicture(1, 0); }, PageItemKind::Picture, 1701, 0},
        {[](PageItemList& l) { l.addPicture(0, 1); }, PageItemKind::Picture, 1100, 1},
        {[](PageItemList& l) { l.addInlineBitmap(1112); }, PageItemKind::Picture, 1112, 1},
        {[](PageItemList& l) { l.addControl(PageItemKind::Button, 7); }, PageItemKind::Button, 7,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        items.clear();
        c.build(items);
        ASSERT_EQ(items.count(), 1);
        EXPECT_EQ(items.item(0).kind, c.kind);
        EXPECT_EQ(items.item(0).ref, c.ref);
        EXPECT_EQ(items.item(0).inlineFlag, c.inlineFlag);
    }
}

// Codes 0 to 2 are valid; 3 and -1 lie just past either end.
TEST_F(PageItemsTest, AlignmentCodesOutsideTheTableAddNothing) {
    items.setAlignment(3);
    items.setAlignment(-1);
    EXPECT_EQ(items.count(), 0);
}

TEST_F(PageItemsTest, BoldWhileBuildingSurvivesARebuild) {
    items.beginBold();
    items.clear();
    EXPECT_TRUE(items.boldWhileBuilding());
    items.endBold();
    EXPECT_FALSE(items.boldWhileBuilding());
}

TEST_F(PageItemsTest, AFullListKeepsItsFirst400ItemsAndSaysSoOnce) {
    // Each round offers a break and a text, 810 items in all for a capacity of 400, so index 399
    // is a text. The runs offered after that must not join it, although the breaks between them
    // were refused; otherwise it would read "xx".
    for (int i = 0; i < kPageItemCapacity + 5; ++i) {
        items.addLineBreak();
        items.addText("x");
    }
    EXPECT_EQ(items.count(), kPageItemCapacity);
    EXPECT_EQ(messageCount("Page buffer Overflow"), 1);
    EXPECT_STREQ(items.item(kPageItemCapacity - 1).text, "x");
}

}  // namespace
}  // namespace velmora
