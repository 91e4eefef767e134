/*
 * Checks the story database over small books built by hand, then the page title that is cut from a
 * paragraph's words. The database tests write variables, restart points and snapshots and read
 * them back, also with numbers outside the tables. The title tests build one paragraph from a word
 * list and read it by page index, which is the paragraph number plus one. Each book is declared
 * before its database and so outlives it.
 */
#include "story/StoryDatabase.h"
#include "support/EmptyBook.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "story/ParagraphTitle.h"

namespace velmora {
namespace {

// A hand-made book with a few variables of each kind, independent of the compiler.
struct TinyBook : support::EmptyBook {
    // The entries point to the arrays of this same object, so the book must stay where it was
    // built. Slots not named here keep what the empty book gave them.
    TinyBook() {
        variables[0] = {"alive", VariableKind::ValueList, 2, 0, 10, aliveValues, nullptr};
        variables[1] = {"minecounter", VariableKind::Number, 9, 0, 11, nullptr, nullptr};
        variables[2] = {"deadpaper", VariableKind::ValueList, 0, 0, 12, nullptr, nullptr};
        variables[3] = {"portrait", VariableKind::PictureList, 2, 0, 13, nullptr, portraits};
        restarts[3] = {"at the gate", 40};
    }
    const char* aliveValues[2] = {"yes", "no"};
    std::int16_t portraits[2] = {4, 7};
};

// A number is 16 bits wide with the flag as its low byte and the value as its high byte: 515 = 2 *
// 256 + 3 gives flag 3 and value 2.
TEST(StoryDatabase, NumberVariableSharesFlagAndValueBytes) {
    TinyBook tiny;
    StoryDatabase story(tiny.book);
    story.setVariableValue(1, 515);
    EXPECT_EQ(story.storyVariable(1).flag, 3);
    EXPECT_EQ(story.storyVariable(1).value, 2);

    story.storyVariable(1).flag = 1;  // setting the flag replaces the low-order byte
    // The high byte 2 is untouched: 2 * 256 + 1 = 513, and 512 once the flag is 0.
    EXPECT_EQ(story.variableValue(1), 513);
    story.storyVariable(1).flag = 0;
    EXPECT_EQ(story.variableValue(1), 512);

    // -2 is 0xFFFE in 16 bits, and reading it back must restore the sign.
    story.setVariableValue(1, -2);
    EXPECT_EQ(story.storyVariable(1).flag, 0xFE);
    EXPECT_EQ(story.storyVariable(1).value, 0xFF);
    EXPECT_EQ(story.variableValue(1), -2);
}

// 0x1FF is cut to its low byte, 0xFF = 255. The flag stays 0: in this kind it is separate, whereas
// in a number the low byte would land there.
TEST(StoryDatabase, ValueListVariableKeepsTheLowByteOfAnAssignment) {
    TinyBook tiny;
    StoryDatabase story(tiny.book);
    story.setVariableValue(0, 0x1FF);
    EXPECT_EQ(story.variableValue(0), 255);
    EXPECT_EQ(story.storyVariable(0).flag, 0);
    story.setVariableValue(0, 1);
    EXPECT_STREQ(story.storyVariable(0).valueText(), "no");
    story.setVariableValue(0, 2);  // beyond the list: no text, no read outside it
    EXPECT_EQ(story.storyVariable(0).valueText(), nullptr);
    story.setVariableValue(3, 1);
    EXPECT_EQ(story.storyVariable(3).valuePicture(), 7);
}

// 300 is 0x012C and needs both bytes; a snapshot of one byte alone would bring back 44 or 1. The
// reset in between proves that the snapshot has its own storage.
TEST(StoryDatabase, SnapshotsCarryWholeNumbersAndSurviveResets) {
    TinyBook tiny;
    StoryDatabase story(tiny.book);
    story.setVariableValue(1, 300);
    story.storyVariable(0).flag = 1;
    story.takeSnapshot(3);
    story.resetStoryVariables();
    EXPECT_EQ(story.variableValue(1), 0);
    EXPECT_EQ(story.storyVariable(0).flag, 0);

    story.restoreSnapshot(3);
    EXPECT_EQ(story.variableValue(1), 300);
    EXPECT_EQ(story.storyVariable(0).flag, 1);
}

// Only the reached mark is cleared. The paragraph keeps the 77 written here and does not fall back
// to the book's 40.
TEST(StoryDatabase, ResetRestartPointsKeepsParagraphsAndSnapshots) {
    TinyBook tiny;
    StoryDatabase story(tiny.book);
    EXPECT_STREQ(story.restartPoint(3).name, "at the gate");
    EXPECT_EQ(story.restartPoint(3).paragraph, 40);
    story.restartPoint(3).reached = 1;
    story.restartPoint(3).paragraph = 77;
    story.setVariableValue(1, 5);
    story.takeSnapshot(3);
    story.resetRestartPoints();
    EXPECT_EQ(story.restartPoint(3).reached, 0);
    EXPECT_EQ(story.restartPoint(3).paragraph, 77);
    // A snapshot holds two bytes per variable, flag first, so variable 1 begins at index 2 and its
    // low byte is 5.
    EXPECT_EQ(story.snapshot(3)[2], 5);
}

TEST(StoryDatabase, NumbersOutsideTheTablesReadEmptyAndForgetWrites) {
    TinyBook tiny;
    StoryDatabase story(tiny.book);
    // kVariableCount is the first number past the table, the case an off-by-one check would let
    // through.
    for (int outside : {-1, kVariableCount, 30000}) {
        SCOPED_TRACE(outside);
        story.setVariableValue(outside, 9);
        EXPECT_EQ(story.variableValue(outside), 0);
        story.storyVariable(outside).flag = 1;
        // The write went through a returned reference, so the next call must hand out a cleared
        // entry and not the one just written.
        EXPECT_EQ(story.storyVariable(outside).flag, 0);
    }
    story.restartPoint(16).reached = 1;
    EXPECT_EQ(story.restartPoint(16).reached, 0);
    EXPECT_EQ(story.paragraphEntry(0).block, -1);
    EXPECT_EQ(story.paragraphEntry(532).block, -1);
    EXPECT_EQ(story.pictureEntry(0).bitmapId, 0);
    EXPECT_EQ(story.soundName(0), nullptr);
    story.setVariableValue(1, 44);
    story.takeSnapshot(3);
    story.restoreSnapshot(99);  // no such snapshot: nothing changes
    EXPECT_EQ(story.variableValue(1), 44);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Pictures 0 to 4: one with an alt text, two sharing a bitmap of which only the second has
// one, one without, and a number left out (bitmap 0) with a stray text.
struct PicturesWithAltTexts : support::EmptyBook {
    PicturesWithAltTexts() {
        book.pictures = pictures.data();
        book.pictureCount = static_cast<int>(pictures.size());
    }
    std::array<PictureEntry, 5> pictures{{{1701, 30, 20, "The weir at dusk"},
                                          {1702, 30, 20, ""},
                                          {1702, 30, 20, "A brass key"},
                                          {1703, 30, 20, nullptr},
                                          {0, 0, 0, "nothing"}}};
};

// For 1702 the first entry's text is empty, so the search has to go on to the second. A null text
// reads as empty, and bitmap 0 marks a number left out, so its stray text must not be found.
TEST(StoryDatabase, APlacedPicturesAltTextIsFoundByItsBitmap) {
    PicturesWithAltTexts tiny;
    const StoryDatabase story(tiny.book);
    const struct {
        int resourceId;
        std::string_view altText;
    } cases[] = {{1701, "The weir at dusk"},
                 {1702, "A brass key"},
                 {1703, ""},
                 {0, ""},
                 {1999, ""},
                 {-1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resourceId);
        EXPECT_EQ(story.pictureAltText(c.resourceId), c.altText);
    }
}

// One paragraph, 10, made of the given words in one block.
struct OneParagraphBook : support::OneParagraphBook {
    explicit OneParagraphBook(const std::vector<std::string>& words)
        : support::OneParagraphBook(10, words) {}
};

// The title runs from the first <H> to the <J> after it, with tags removed and one blank between
// words. A <J> before any <H> is passed over, and an <H> that is never closed gives no title.
TEST(ParagraphTitle, IsTheProseOfThePagesFirstTitle) {
    const struct {
        std::vector<std::string> words;
        const char* title;
    } cases[] = {
        {{"<H>The", "yard<J>", "<P>", "Text.", "<G>"}, "The yard"},
        {{"<H>", "The", "old", "mill", "<J>", "<G>"}, "The old mill"},
        {{"Before.", "<H>Late<J>", "<H>Second<J>", "<G>"}, "Late"},
        {{"<H><B>Bold<D>", "words<J>", "<G>"}, "Bold words"},
        {{"<H>Open", "title", "<G>"}, ""},
        {{"No", "title.", "<G>"}, ""},
        {{"<J>", "<H>After", "a", "stray<J>", "<G>"}, "After a stray"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.front());
        const OneParagraphBook tiny(c.words);
        const StoryDatabase story(tiny.book);
        char title[kTitleCapacity];
        EXPECT_EQ(paragraphTitle(story, 11, title, kTitleCapacity),
                  static_cast<int>(std::strlen(c.title)));
        EXPECT_STREQ(title, c.title);
    }
}

TEST(ParagraphTitle, KeepsWhatFitsAndReadsNothingOfAParagraphWithoutText) {
    const OneParagraphBook tiny({"<H>Lantern", "room<J>"});
    const StoryDatabase story(tiny.book);
    char small[5];
    // The capacity includes the terminator, so 5 leaves room for 4 letters. The result is the
    // length kept, not the 12 of the whole title.
    EXPECT_EQ(paragraphTitle(story, 11, small, 5), 4);
    EXPECT_STREQ(small, "Lant");
    // Starts as "x", so the empty string below shows that the buffer was written.
    char title[kTitleCapacity] = "x";
    EXPECT_EQ(paragraphTitle(story, 12, title, kTitleCapacity), 0);
    EXPECT_STREQ(title, "");
    EXPECT_EQ(paragraphTitle(story, 9999, title, kTitleCapacity), 0);
}

}  // namespace
}  // namespace velmora
