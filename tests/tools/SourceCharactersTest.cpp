// book.txt is UTF-8; the compiled book holds Windows-1252, one byte a character. Columns of
// the diagnostics count characters, as an editor shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/checker/CheckerFixture.h"
#include "tools/checker/Rules.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/harness/HeadlessPage.h"

namespace velmora {
namespace {

CompileResult compileUnchecked(std::string_view text) {
    return compileBookText(text, ".", "book.txt", {.checkFiles = false});
}

std::vector<std::string> messagesOf(const CompileResult& result) {
    std::vector<std::string> messages;
    for (const Diagnostic& diagnostic : result.diagnostics) {
        messages.push_back(diagnostic.toString());
    }
    return messages;
}

// Paragraph 1's words, each followed by one blank, as assembly makes them.
std::string paragraphText(const Book& book, int paragraph) {
    // A paragraph without text has block -1, which is no index here, so the paragraph asked for
    // must have some.
    const ParagraphEntry& entry = book.paragraphs[paragraph];
    const TextBlock& block = book.blocks[entry.block];
    std::string text;
    // The words run from firstWord up to but not including endWord, each read from the pool to its
    // terminating zero. The words Café and <G> give "Caf\xE9 <G> ", which is why every expected
    // text ends in a blank.
    for (int i = entry.firstWord; i < entry.endWord; ++i) {
        text += block.wordPool + block.wordOffsets[i];
        text += ' ';
    }
    return text;
}

struct TextCase {
    const char* what;
    std::string line;  // paragraph 1's text, on line 2
    // In Windows-1252, with the blank that paragraphText adds after the last word; left empty in a
    // case that expects diagnostics.
    std::string compiled;
    std::vector<std::string> diagnostics;  // empty: it compiles to `compiled`
};

TEST(SourceCharacters, ParagraphTextIsConvertedOrRefusedAtItsColumn) {
    // Some literals are split because a hex escape takes in every hex digit after it: \x99
    // followed by c would be read as \x99c. Columns count characters: in the last case the two é
    // are columns 1 and 2 though they fill four bytes, so the @ is at column 11 and not 13. An
    // invalid sequence takes one column too: after 0xE2 0x80 the x is column 2 and the next bad
    // byte column 3.
    const std::vector<TextCase> cases = {
        {"e acute", "Caf\xC3\xA9 <G>", "Caf\xE9 <G> ", {}},
        {"right single quote", "It\xE2\x80\x99s <G>", "It\x92s <G> ", {}},
        {"euro sign", "5\xE2\x82\xAC <G>", "5\x80 <G> ", {}},
        {"curly quotes in prose", "\xE2\x80\x9CGo\xE2\x80\x9D <G>", "\x93Go\x94 <G> ", {}},
        {"a label with an apostrophe",
         "<M \"a\xE2\x80\x99"
         "c\" 1> <G>",
         "<M \"a\x92"
         "c\" 1> <G> ",
         {}},
        {"an answer with an apostrophe",
         "<S (o\xE2\x80\x99"
         "clock) 1 1> <G>",
         "<S (o\x92"
         "clock) 1 1> <G> ",
         {}},
        {"every Latin-1 letter", "\xC3\x80\xC3\xBF\xC2\xA0x <G>", "\xC0\xFF\xA0x <G> ", {}},
        {"a label in curly double quotes",
         "\xC3\xA9 <M \xE2\x80\x9CWalk on\xE2\x80\x9D 1> <G>",
         "",
         {"book.txt:2:6: a label is written between straight double quotes \"...\": curly "
          "quotes (\xE2\x80\x9C \xE2\x80\x9D \xE2\x80\x98 \xE2\x80\x99) do not make one"}},
        {"a label in curly single quotes, no blank after the letter",
         "<g\xE2\x80\x98Walk on\xE2\x80\x99 1> <M \xE2\x80\x9Cx\xE2\x80\x9D 1> <G>",
         "",
         {"book.txt:2:3: a label is written between straight double quotes \"...\": curly "
          "quotes (\xE2\x80\x9C \xE2\x80\x9D \xE2\x80\x98 \xE2\x80\x99) do not make one",
          "book.txt:2:19: a label is written between straight double quotes \"...\": curly "
          "quotes (\xE2\x80\x9C \xE2\x80\x9D \xE2\x80\x98 \xE2\x80\x99) do not make one"}},
        {"l with stroke after an e acute",
         "\xC3\xA9 \xC5\x82 <G>",
         "",
         {"book.txt:2:3: '\xC5\x82' (U+0142) is not in the book's character set, Windows-1252"}},
        {"an emoji",
         "ab\xF0\x9F\x99\x82 <G>",
         "",
         {"book.txt:2:3: '\xF0\x9F\x99\x82' (U+01F642) is not in the book's character set, "
          "Windows-1252"}},
        {"a C1 control, which shows as its number only",
         "a\xC2\x81 <G>",
         "",
         {"book.txt:2:2: U+0081 is not in the book's character set, Windows-1252"}},
        {"a Latin-1 byte",
         "Caf\xE9 \xC3\xA9\xE9 <G>",
         "",
         {"book.txt:2:4: invalid UTF-8 (byte 0xE9)", "book.txt:2:7: invalid UTF-8 (byte 0xE9)"}},
        {"a sequence cut short is one fault",
         "\xE2\x80x\xE2 <G>",
         "",
         {"book.txt:2:1: invalid UTF-8 (bytes 0xE2 0x80)",
          "book.txt:2:3: invalid UTF-8 (byte 0xE2)"}},
        {"an overlong form and a surrogate half",
         "\xE0\x80\xAF \xED\xA0\x80 <G>",
         "",
         {"book.txt:2:1: invalid UTF-8 (bytes 0xE0 0x80 0xAF)",
          "book.txt:2:3: invalid UTF-8 (bytes 0xED 0xA0 0x80)"}},
        {"a name after a two-byte character is found at its character",
         "\xC3\xA9\xC3\xA9 <M \"x\" @nowhere> <G>",
         "",
         {"book.txt:2:11: unknown paragraph name 'nowhere'"}},
    };
    for (const TextCase& each : cases) {
        SCOPED_TRACE(each.what);
        const CompileResult result = compileUnchecked("[paragraph 1]\n" + each.line + "\n");
        EXPECT_EQ(messagesOf(result), each.diagnostics);
        // EXPECT_EQ lets the test go on after a mismatch, so ok() is asked before the book is
        // used.
        if (each.diagnostics.empty() && result.ok()) {
            EXPECT_EQ(paragraphText(result.book->book(), 1), each.compiled);
        }
    }
}

TEST(SourceCharacters, FieldsAndHeadersAreConvertedToo) {
    // The source opens with the UTF-8 byte order mark, which must not keep [book] from being read
    // as a header.
    const CompileResult result = compileUnchecked(
        "\xEF\xBB\xBF[book]\n"
        "title: L\xE2\x80\x99\xC3\xA9t\xC3\xA9\n"
        "author: \"Zo\xC3\xAB\"\n"
        "[variable 0]\n"
        "name: cl\xC3\xA9\n"
        "values: perdue | trouv\xC3\xA9"
        "e | \xE2\x80\x9C"
        "cach\xC3\xA9"
        "e\xE2\x80\x9D\n"
        "[restart 0]\n"
        "name: \xC3\xA0 l\xE2\x80\x99"
        "aube\n"
        "[pictures]\n"
        "0 1701 images/caf\xC3\xA9.bmp\n"
        "[paragraph 1]\n"
        "<G>\n");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(messagesOf(result));
    const Book& book = result.book->book();
    EXPECT_STREQ(book.info.title, "L\x92\xE9t\xE9");
    // Straight quotes around a field are dropped, while the curly ones around the third value
    // below stay, as 0x93 and 0x94.
    EXPECT_STREQ(book.info.author, "Zo\xEB");
    EXPECT_STREQ(book.variables[0].name, "cl\xE9");
    // The values are split at each | and lose the blanks around them. The count is asserted before
    // indexes 1 and 2 are read.
    ASSERT_EQ(book.variables[0].count, 3);
    EXPECT_STREQ(book.variables[0].valueTexts[1],
                 "trouv\xE9"
                 "e");
    EXPECT_STREQ(book.variables[0].valueTexts[2],
                 "\x93"
                 "cach\xE9"
                 "e\x94");
    EXPECT_STREQ(book.restarts[0].name,
                 "\xE0 l\x92"
                 "aube");
    // A file is named as the file system names it, in UTF-8.
    EXPECT_EQ(result.book->pictures().at(0).file.filename().string(), "caf\xC3\xA9.bmp");
}

TEST(SourceCharacters, CommentsNeedOnlyBeUtf8AndOtherLinesAreChecked) {
    const CompileResult result = compileUnchecked(
        "# a comment may hold any character: \xF0\x9F\x99\x82\n"
        "# but not bytes that are no UTF-8: \xFF\n"
        "[book]\n"
        "title: \xC5\x81\xC3\xB3\x64\xC5\xBA\n"
        "[variable 0]\n"
        "kind: nombr\xC3\xA9\n"
        "[paragraph 1 \xC3\xA9t\xC3\xA9]\n"
        "<G>\n");
    EXPECT_EQ(messagesOf(result),
              (std::vector<std::string>{
                  "book.txt:2:36: invalid UTF-8 (byte 0xFF)",
                  "book.txt:4:8: '\xC5\x81' (U+0141) is not in the book's character set, "
                  "Windows-1252",
                  "book.txt:4:11: '\xC5\xBA' (U+017A) is not in the book's character set, "
                  "Windows-1252",
                  "book.txt:6: unknown kind 'nombr\xC3\xA9': use list, number or pictures",
                  "book.txt:7:14: bad paragraph name '\xC3\xA9t\xC3\xA9': a name is a letter "
                  "followed by letters, digits, '_' and '-'",
              }));
}

// The checker names a place through the compiled book's source map: after a character of
// several bytes, the column still counts characters.
TEST(SourceCharacters, ACheckerFindingAfterAnAccentedLetterIsAtItsCharacter) {
    // In characters, the opening quote is column 1, Café 2 to 5, the closing quote 6, the comma 7
    // and the blank 8, so <F> starts at column 9; counted in bytes it would be 14.
    const std::vector<Finding> findings = test::checkFixture(
        "\xE2\x80\x9C"
        "Caf\xC3\xA9\xE2\x80\x9D, <F> <G>\n");
    EXPECT_EQ(test::foundIn(findings),
              (std::vector<test::Found>{
                  {checker::rules::kNoEffect, test::kFixtureLine, 9, Severity::Warning}}))
        << test::listed(findings);
}

// The headless backend gives every byte the width of one character: a label with a curly
// apostrophe is as wide as one with three letters (from UTF-8 it would have been five bytes).
TEST(SourceCharacters, TheHeadlessBackendMeasuresAConvertedCharacterAsOne) {
    const CompileResult result = compileUnchecked(
        "[paragraph 1]\n<M \"a\xE2\x80\x99"
        "c\" 1> <M \"abc\" 1> <G>\n");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(messagesOf(result));
    HeadlessPage page(result.book->book());
    // Pages are numbered from 1 and paragraphs from 0, hence page 2.
    page.showPage(2, 600, 400);  // paragraph 1
    // The word buttons have consecutive ids in the order of the text, so the second label is at
    // the base plus one.
    const ControlRecord* curly = page.platform.controls().liveControl(kWordButtonIdBase);
    const ControlRecord* letters = page.platform.controls().liveControl(kWordButtonIdBase + 1);
    ASSERT_NE(curly, nullptr);
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(curly->text,
              "a\x92"
              "c");
    // The widths are compared with each other and not with a number, so the test holds whatever
    // width the backend gives a character.
    EXPECT_EQ(curly->place.width(), letters->place.width());
}

}  // namespace
}  // namespace velmora
