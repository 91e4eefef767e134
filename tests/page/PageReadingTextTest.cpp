// The page as a screen reader reads it, made by the engine from the page it built: the title,
// then the text in reading order with the author's breaks and the buttons' labels where they
// stand, and nothing the page does not show.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "page/PageReadingText.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/harness/HeadlessPage.h"

namespace velmora {
namespace {

// Pages are built from markup given by each test; the book gives them a variable to test
// and the paragraphs every book needs.
constexpr const char* kReadingBook = R"(
[book]
title: Reading

[pictures]
0  1100  river.bmp
1  1101  lamp.bmp  alt: A lit lamp

[variable 0 door]
name: door
values: shut | open

[paragraph 1]
<H>Start<J> Begin. <G>

[paragraph 2]
<H>Restart<J> <G>

[paragraph 3]
<H>Objective<J> Read. <G>

[paragraph 4]
<H>Credits<J> Tests. <G>
)";

class PageReadingTextTest : public ::testing::Test {
  protected:
    PageReadingTextTest()
        : book_(compileBookText(kReadingBook, ".", "book.txt", {.checkFiles = false}).book),
          page_(std::make_unique<HeadlessPage>(book_->book())),
          reading_(std::make_unique<PageReadingText>()) {}

    const PageReadingText& read(const std::string& markup) {
        page_->rebuildFromText(markup.c_str());
        reading_->build(page_->items, page_->controls);
        return *reading_;
    }

    std::unique_ptr<CompiledBook> book_;
    std::unique_ptr<HeadlessPage> page_;
    std::unique_ptr<PageReadingText> reading_;  // large: kept off the stack
};

TEST_F(PageReadingTextTest, SmallPagesReadAsTheyShow) {
    struct Case {
        const char* name;
        const char* markup;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"plain text", "<H>The mill<J> <P> The wheel turns slowly. <G>", "The mill",
         "The wheel turns slowly."},
        {"no title", "Only prose here. <G>", "", "Only prose here."},
        {"two paragraphs", "<H>Mill<J> <P> First part. <P> Second part. <G>", "Mill",
         "First part.\nSecond part."},
        {"a line break and breaks in a row", "One. <U> Two. <P> <P> <U> Three. <G>", "",
         "One.\nTwo.\nThree."},
        {"a word button inside the text", "Go <M \"north\" 1> now, or wait. <G>", "",
         "Go north now, or wait."},
        {"buttons on lines of their own", "Choose: <U> <M \"Left\" 1> <U> <M \"Right\" 1> <G>", "",
         "Choose:\nLeft\nRight"},
        {"a bold word and a tab", "A <B>bold <D>word <T> and more. <G>", "",
         "A bold word and more."},
        {"hidden text", "<O (%0 = 1)>{The door is open. }<E>{The door is shut. } Go on. <G>", "",
         "The door is shut. Go on."},
        {"an answer box reads nothing", "Say it: <S (word) 1 1> <U> Then go. <G>", "",
         "Say it:\nThen go."},
        {"a picture on its own line ends the line", "Above <V 0> Below <G>", "", "Above\nBelow"},
        {"a picture's alt text is a line of its own", "Above <V 1> Below <G>", "",
         "Above\nA lit lamp\nBelow"},
        {"an alt text in the line's flow", "A <v 1> burns. <v 0> Out. <G>", "",
         "A A lit lamp burns. Out."},
        {"a later title is a line of its own", "<H>One<J> Text <H>Two<J> More <G>", "One",
         "Text\nTwo\nMore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageReadingText& reading = read(c.markup);
        EXPECT_STREQ(reading.title(), c.title);
        EXPECT_STREQ(reading.text(), c.text);
        EXPECT_FALSE(reading.truncated());
    }
}

TEST_F(PageReadingTextTest, EachBuildReplacesTheLast) {
    read("<H>First<J> A long first page. <G>");
    const PageReadingText& reading = read("Second. <G>");
    EXPECT_STREQ(reading.title(), "");
    EXPECT_STREQ(reading.text(), "Second.");
}

// The page's text stops where the item list's arena is full (the page shows the message
// "Page buffer Overflow"); the reading text holds everything the page kept, and 99 buttons of
// the longest label besides.
TEST_F(PageReadingTextTest, TheLargestPageIsReadWholeAndAnOverflowingOneStopsWhereThePageDoes) {
    std::string markup;
    const std::string label(99, 'b');
    for (int i = 0; i < kMaxControls; ++i) {
        markup += "<M \"" + label + "\" 1> ";
    }
    std::string words;
    for (int i = 0; i < 60; ++i) {
        words += "word" + std::to_string(i % 10) + "x ";  // 7 characters a word
    }
    for (int i = 0; i < 8; ++i) {
        markup += words + "<U> ";  // 3,360 characters: more than the arena holds
    }
    markup += "<G>";
    const PageReadingText& reading = read(markup);

    EXPECT_FALSE(reading.truncated());
    EXPECT_EQ(page_->controls.buttonCount(), kMaxControls);
    const std::string text = reading.text();
    EXPECT_EQ(text.rfind(label, 0), 0u) << "the first button's label comes first";
    EXPECT_EQ(text.size(), static_cast<std::size_t>(reading.length()));
    // Every character the arena kept is there, each text run once, with a line break or a
    // blank for each of the other items.
    int arenaCharacters = 0;
    for (int i = 0; i < page_->items.count(); ++i) {
        if (page_->items.item(i).kind == PageItemKind::Text) {
            arenaCharacters += static_cast<int>(std::string(page_->items.item(i).text).size());
        }
    }
    EXPECT_GT(arenaCharacters, 2000);
    EXPECT_GE(reading.length(), kMaxControls * 99 + arenaCharacters - 2 * kPageItemCapacity);
    EXPECT_LE(reading.length(), kReadingTextCapacity - 1);
    EXPECT_EQ(text.back(), 'x') << "a whole word of the last run the page kept";
}

}  // namespace
}  // namespace velmora
