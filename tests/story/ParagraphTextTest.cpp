/*
 * Assembles paragraphs of small books and checks the text, its length and the message boxes raised
 * on the way. Well-formed source goes through the book compiler, while word lengths, overlong
 * texts and broken offsets come from books built by hand. A Reader ties the story database, the
 * message sink and the assembled text together for one book. Paragraphs are asked for by page
 * index, which is the paragraph number plus one, so paragraph 530 is index 531.
 */
#include "shell/PlatformServices.h"
#include "story/ParagraphText.h"
#include "support/EmptyBook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {
namespace {

// Each diagnostic becomes a test failure, but the book is still returned and may be null, so
// callers assert it before use.
std::unique_ptr<CompiledBook> compile(std::string_view text) {
    CompileResult result = compileBookText(text, ".", "book.txt", {.checkFiles = false});
    for (const Diagnostic& diagnostic : result.diagnostics) {
        ADD_FAILURE() << diagnostic.toString();
    }
    return std::move(result.book);
}

// A book made by hand, one paragraph (number 1, page index 2) of the given words: for texts
// the compiler would refuse.
struct HandMadeBook : support::OneParagraphBook {
    explicit HandMadeBook(const std::vector<std::string>& words) : OneParagraphBook(1, words) {}
};

// Members are built in the order of declaration, whatever the initializer list says: text comes
// last because it takes story and messages, and messages needs platform.
struct Reader {
    explicit Reader(const Book& book) : story(book), text(story, messages) {}
    StoryDatabase story;
    HeadlessPlatform platform;
    MessageBoxSink messages{platform.dialogs()};
    ParagraphText text;
};

// Each word is followed by one blank, the last one too, and the length counts it. Runs of blanks
// inside a quoted label survive, but a line break there turns into a single blank.
TEST(ParagraphText, EveryParagraphAssemblesToItsSourceWithSingleBlanks) {
    const auto compiled = compile(
        "[paragraph 1]\n"
        "<H>Old Mill<J>   The wheel\tturns.\n"
        "\n"
        "   It turns again. <G>\n"
        "[paragraph 2]\n"
        "<M \"Open  the   door\" 12> <S (north gate) 3 4> <G>\n"
        "[paragraph 7]\n"
        "a \"label across\n"
        "two lines\" b\n"
        "[paragraph 530]\n"
        "# not a comment here\n"
        "last\n");
    ASSERT_TRUE(compiled);
    Reader reader(compiled->book());
    const struct {
        int pageIndex;
        const char* text;
    } cases[] = {
        {2, "<H>Old Mill<J> The wheel turns. It turns again. <G> "},
        {3, "<M \"Open  the   door\" 12> <S (north gate) 3 4> <G> "},
        {8, "a \"label across two lines\" b "},
        {531, "# not a comment here last "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageIndex);
        reader.text.assembleParagraph(c.pageIndex);
        EXPECT_STREQ(reader.text.text(), c.text);
        EXPECT_EQ(reader.text.length(), static_cast<int>(std::strlen(c.text)));
    }
    EXPECT_TRUE(reader.platform.messageTexts().empty());
}

TEST(ParagraphText, OneLetterWordGivesTheLetterAndOneBlank) {
    const auto compiled = compile("[paragraph 1]\nx\n");
    ASSERT_TRUE(compiled);
    Reader reader(compiled->book());
    reader.text.assembleParagraph(2);
    EXPECT_STREQ(reader.text.text(), "x ");
    EXPECT_EQ(reader.text.length(), 2);
}

TEST(ParagraphText, EmptyTextIsNotNoText) {
    const auto compiled = compile(
        "[paragraph 1]\nfirst words\n"
        "[paragraph 2]\n\n"
        "[paragraph 4]\nafter a gap\n");
    ASSERT_TRUE(compiled);
    Reader reader(compiled->book());

    reader.text.assembleParagraph(2);
    // The store held "first words " just before, so an empty result shows that the old text was
    // replaced.
    reader.text.assembleParagraph(3);  // paragraph 2: an empty body
    EXPECT_STREQ(reader.text.text(), "");
    EXPECT_TRUE(reader.platform.messageTexts().empty());

    reader.text.assembleParagraph(2);
    // The message names the page index and not the paragraph number: index 4 stands for the
    // skipped paragraph 3 and still reports "Paragraph 4".
    for (const int pageIndex : {4, 1, 0, 532, -3}) {  // paragraph 3, 0 and none at all
        SCOPED_TRACE(pageIndex);
        reader.platform.clearMessageBoxes();
        reader.text.assembleParagraph(pageIndex);
        EXPECT_EQ(
            reader.platform.messageTexts(),
            std::vector<std::string>{"Paragraph " + std::to_string(pageIndex) + " does not exist"});
        EXPECT_STREQ(reader.text.text(), "first words ");  // the store keeps its text
    }
}

// Words are copied eight bytes at a time: lengths around the chunk size, and a last word that
// ends right at the end of its pool, must come out whole.
TEST(ParagraphText, WordsOfEveryLengthNearTheChunkSizeComeOutWhole) {
    std::vector<std::string> words;
    std::string expected;
    for (int length = 1; length <= 25; ++length) {
        // Each length has its own letter, from 'b' for 1 to 'z' for 25, so a byte taken from a
        // neighbouring word shows up. The lengths pass 8, 16 and 24.
        words.push_back(
            std::string(static_cast<std::size_t>(length), static_cast<char>('a' + length)));
        expected += words.back() + " ";
    }
    HandMadeBook hand(words);
    Reader reader(hand.book);
    reader.text.assembleParagraph(2);
    EXPECT_EQ(reader.text.text(), expected);
    EXPECT_TRUE(reader.platform.messageTexts().empty());
}

// A word costs its length plus one blank: 911 * 2 = 1822 just fits, while 910 * 2 + 3 = 1823 does
// not, so "bb" is dropped and 1820 remain. For "abc" it is 455 * 4 = 1820. Assembly stops at the
// first word that does not fit, which is why "z" is missing after the long one. The message gives
// the paragraph's word count, not the characters.
TEST(ParagraphText, TheLimitIs1822Characters) {
    const struct {
        const char* name;
        std::vector<std::string> words;
        std::vector<std::string> messages;
        int length;
    } cases[] = {
        {"911 one-letter words", std::vector<std::string>(911, "a"), {}, 1822},
        {"one word of 1821 letters", {std::string(1821, 'w')}, {}, 1822},
        {"one character more",
         [] {
             std::vector<std::string> words(910, "a");
             words.push_back("bb");
             return words;
         }(),
         {"911 is Too many words"},
         1820},
        {"a word longer than the store",
         {"x", std::string(5000, 'y'), "z"},
         {"3 is Too many words"},
         2},
        {"many words past the limit",
         std::vector<std::string>(3000, "abc"),
         {"3000 is Too many words"},
         1820},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandMadeBook hand(c.words);
        Reader reader(hand.book);
        reader.text.assembleParagraph(2);
        EXPECT_EQ(reader.platform.messageTexts(), c.messages);
        EXPECT_EQ(reader.text.length(), c.length);
        EXPECT_EQ(std::strlen(reader.text.text()), static_cast<std::size_t>(c.length));
    }
}

// Four words are read: "one", one with a bad offset and two without any offset. The last three are
// empty but still get their blanks, hence four blanks after "one".
TEST(ParagraphText, WordsOutsideTheBlockReadAsEmpty) {
    HandMadeBook hand({"one", "two"});
    hand.paragraphs[1].endWord = 4;  // two indexes past the offsets
    hand.offsets[1] = 60000;         // an offset past the pool
    Reader reader(hand.book);
    reader.text.assembleParagraph(2);
    EXPECT_STREQ(reader.text.text(), "one    ");
}

}  // namespace
}  // namespace velmora
