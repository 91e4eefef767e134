/*
 * Compiles small book sources, written as string literals or built in loops, and checks either the
 * tables that come out or the exact list of diagnostics. Sources that are about the text alone go
 * through compileUnchecked, so the pictures and sounds they name need not exist; the file checks
 * fill a TempFolder first and then call compileBookText or compileBookFolder on it. Tests that
 * look inside a compiled book assert ok() first, because the bad sources here leave result.book
 * null. Rows of the tables in book() are found by their number in the source, while pictures() on
 * the compiled result lists just the picture lines that were written.
 */
#include "tools/compiler/BookCompiler.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

using test::TempFolder;

// Keeps the diagnostics in the order the compiler gave them. The tests compare the whole vector,
// so a missing, extra or reordered message fails as surely as a wrong one.
std::vector<std::string> messagesOf(const CompileResult& result) {
    std::vector<std::string> messages;
    for (const Diagnostic& diagnostic : result.diagnostics) {
        messages.push_back(diagnostic.toString());
    }
    return messages;
}

// With checkFiles off, the files a source names need not exist. The name "book.txt" is what the
// expected messages begin with, as in "book.txt:2: ...".
CompileResult compileUnchecked(std::string_view text) {
    return compileBookText(text, ".", "book.txt", {.checkFiles = false});
}

// The words of a paragraph joined with one blank after each, as assembly makes them.
std::string paragraphText(const Book& book, int paragraph) {
    // firstWord and endWord index the block's wordOffsets, not its pool, and endWord is one past
    // the last word.
    const ParagraphEntry& entry = book.paragraphs[paragraph];
    // A negative block marks a paragraph without text. It has to be tested before the entry is
    // used as an index into blocks.
    if (entry.block < 0) {
        return "<no text>";
    }
    const TextBlock& block = book.blocks[entry.block];
    std::string text;
    for (int i = entry.firstWord; i < entry.endWord; ++i) {
        // Words in the pool end in a NUL, so a pointer to a word's offset appends just that word.
        text += block.wordPool + block.wordOffsets[i];
        text += ' ';
    }
    return text;
}

// Holds the cases the next test looks for: blanks around a field's value, a quoted value that is a
// lone blank, picture numbers with a gap, a '|' inside quotes, a variable whose count is left to
// its values, and restarts that leave out a field.
constexpr const char* kExampleBook = R"(# a comment line
[book]
title: The Keeper of Grey Rock
copyright:   Copyright 2026 The Authors
language: English
author: A. Writer
logo: 0
cover: 3
credits-note: " "
website: example.org
contact: keeper@example.org
support: help@example.org

[pictures]
# number  bitmap-id  file
0  1100  pictures/logo.bmp
3  1701  "pictures/the cover.bmp"

[sounds]
1  DIGGING  sounds/digging.wav

[variable 0]
name: brass key
kind: list
detail: 10
values: in your pocket | "  lost  " | "a | b"

[variable 1]
name: lamp oil
kind: number
detail: 11
count: 9
minimum: -2

[variable 2]
kind: pictures
values: 3 | 0
count: 2

[restart 0]
paragraph: 12
name: ""

[restart 3]
name: at the gate

[paragraph 1]
<H>The Beginning<J> It was dark on the rock. <M "Light the lamp" 12> <G>
)";

TEST(BookCompiler, ExampleBookCompilesWithEveryFieldAndPadding) {
    const CompileResult result = compileUnchecked(kExampleBook);
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(messagesOf(result));
    const Book& book = result.book->book();

    EXPECT_STREQ(book.info.title, "The Keeper of Grey Rock");
    EXPECT_STREQ(book.info.copyright, "Copyright 2026 The Authors");
    EXPECT_STREQ(book.info.creditsNote, " ");
    EXPECT_STREQ(book.info.support, "help@example.org");
    EXPECT_EQ(book.info.coverPicture, 3);

    ASSERT_EQ(book.pictureCount, 4);  // numbers 1 and 2 are left out
    // Rows are indexed by picture number, and a number the source leaves out has bitmap id 0, as
    // row 2 shows.
    EXPECT_EQ(book.pictures[0].bitmapId, 1100);
    EXPECT_EQ(book.pictures[2].bitmapId, 0);
    EXPECT_EQ(book.pictures[3].bitmapId, 1701);
    // pictures() has no rows for the gaps: picture 3 is the second line written, so it stands at
    // index 1 here but at index 3 in book.pictures.
    EXPECT_EQ(result.book->pictures().at(1).file.filename(), "the cover.bmp");
    EXPECT_TRUE(result.book->pictures().at(1).file.is_absolute());
    // The count is the highest number plus one. Only sound 1 is written, so there are two rows,
    // and row 0 has an empty name.
    ASSERT_EQ(book.soundCount, 2);
    EXPECT_STREQ(book.soundNames[0], "");
    EXPECT_STREQ(book.soundNames[1], "DIGGING");

    const VariableDefinition& key = book.variables[0];
    EXPECT_STREQ(key.name, "brass key");
    EXPECT_EQ(key.kind, VariableKind::ValueList);
    // No count is written for this variable, so it comes from the values. Quotes keep outer blanks
    // and shield a '|', which makes "a | b" one value and the total 3 rather than 4.
    ASSERT_EQ(key.count, 3);
    EXPECT_STREQ(key.valueTexts[0], "in your pocket");
    EXPECT_STREQ(key.valueTexts[1], "  lost  ");
    EXPECT_STREQ(key.valueTexts[2], "a | b");
    EXPECT_EQ(key.detailParagraph, 10);
    EXPECT_EQ(key.minimum, 0);
    const VariableDefinition& oil = book.variables[1];
    EXPECT_EQ(oil.kind, VariableKind::Number);
    // A number variable takes its count from the field and has no value table. Code that walks
    // valueTexts must therefore test the pointer and not rely on count.
    EXPECT_EQ(oil.count, 9);
    EXPECT_EQ(oil.minimum, -2);
    EXPECT_EQ(oil.valueTexts, nullptr);
    const VariableDefinition& portraits = book.variables[2];
    EXPECT_EQ(portraits.kind, VariableKind::PictureList);
    ASSERT_EQ(portraits.count, 2);
    // Picture values are picture numbers in the order written, not sorted and not bitmap ids.
    EXPECT_EQ(portraits.valuePictures[0], 3);
    EXPECT_EQ(portraits.valuePictures[1], 0);
    // Variables the source never mentions still have a row: an empty name, the list kind and a
    // count of 0. The last row stands for them here.
    const VariableDefinition& padded = book.variables[kVariableCount - 1];
    EXPECT_STREQ(padded.name, "");
    EXPECT_EQ(padded.kind, VariableKind::ValueList);
    EXPECT_EQ(padded.count, 0);

    EXPECT_EQ(book.restarts[0].paragraph, 12);
    EXPECT_STREQ(book.restarts[0].name, "");
    // Restart 3 gives only a name and the last restart is not written at all; both fall back to
    // paragraph 1.
    EXPECT_EQ(book.restarts[3].paragraph, 1);
    EXPECT_STREQ(book.restarts[3].name, "at the gate");
    EXPECT_EQ(book.restarts[kRestartPointCount - 1].paragraph, 1);

    EXPECT_EQ(paragraphText(book, 1),
              "<H>The Beginning<J> It was dark on the rock. <M \"Light the lamp\" 12> <G> ");
    // Paragraphs that were not written have block -1. The first and last rows are checked, so the
    // table has to be filled to both ends.
    EXPECT_EQ(book.paragraphs[0].block, -1);
    EXPECT_EQ(book.paragraphs[kParagraphCount - 1].block, -1);
}

// The pool holds each distinct word once, while wordOffsets has one entry for each word as it
// occurs in the text, across paragraphs too.
TEST(BookCompiler, RepeatedWordsShareOnePoolEntry) {
    const CompileResult result =
        compileUnchecked("[paragraph 1]\nthe cat and the dog\n[paragraph 2]\nthe end\n");
    ASSERT_TRUE(result.ok());
    const Book& book = result.book->book();
    ASSERT_EQ(book.blockCount, 1);
    const TextBlock& block = book.blocks[0];
    // The length is given because the pool has NULs inside: five words of three letters and a NUL
    // make 5 * 4 = 20 bytes. Without the 20, the expected string would stop after "the".
    EXPECT_EQ(std::string(block.wordPool, block.poolSize),
              std::string("the\0cat\0and\0dog\0end\0", 20));
    const std::vector<std::uint16_t> offsets(block.wordOffsets,
                                             block.wordOffsets + block.wordCount);
    // "the cat and the dog" gives 0, 4, 8, 0, 12 and "the end" gives 0, 16. The offset 0 comes
    // back for each "the", and paragraph 2 covers entries 5 and 6, hence firstWord 5 and endWord
    // 7.
    EXPECT_EQ(offsets, (std::vector<std::uint16_t>{0, 4, 8, 0, 12, 0, 16}));
    EXPECT_EQ(book.paragraphs[2].firstWord, 5);
    EXPECT_EQ(book.paragraphs[2].endWord, 7);
}

TEST(BookCompiler, WordsPastOnePoolOpenASecondBlockAndStillRoundTrip) {
    // 40 paragraphs of 160 distinct ten-letter words: about 70,000 bytes of pool.
    std::string source;
    std::vector<std::string> expected;
    // The serial number runs on across paragraphs, so no word repeats and sharing cannot shrink
    // the pool.
    int serial = 0;
    // A word takes 11 bytes with its NUL, so a paragraph needs 160 * 11 = 1,760. Thirty-seven
    // paragraphs come to 65,120 bytes and thirty-eight to 66,880, which is more than one pool can
    // hold.
    for (int p = 10; p < 50; ++p) {
        source += "[paragraph " + std::to_string(p) + "]\n";
        std::string text;
        for (int w = 0; w < 160; ++w) {
            char word[16];
            std::snprintf(word, sizeof word, "w%09d", serial++);
            source += word;
            // Words are parted by two blanks or a line end in the source, yet the expected text
            // has a single blank after each. The round trip thus also checks that white space is
            // evened out.
            source += w % 10 == 9 ? "\n" : "  ";
            text += std::string(word) + " ";
        }
        expected.push_back(text);
    }
    const CompileResult result = compileUnchecked(source);
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(messagesOf(result));
    const Book& book = result.book->book();
    ASSERT_EQ(book.blockCount, 2);
    for (int b = 0; b < book.blockCount; ++b) {
        EXPECT_LE(book.blocks[b].poolSize, kMaximumPoolSize);
    }
    int firstOfSecondBlock = -1;
    for (int p = 10; p < 50; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(paragraphText(book, p), expected[p - 10]);
        // A paragraph names one block only, so it cannot be split between two. The first one in
        // block 1 must start at word 0 there, and the paragraph before it must still be in block
        // 0.
        if (book.paragraphs[p].block == 1 && firstOfSecondBlock < 0) {
            firstOfSecondBlock = p;
            EXPECT_EQ(book.paragraphs[p].firstWord, 0);
            EXPECT_EQ(book.paragraphs[p - 1].block, 0);
        }
    }
    // The value stays -1 if no paragraph landed in block 1, so this also fails when the search
    // above found nothing.
    EXPECT_GT(firstOfSecondBlock, 10);
}

TEST(BookCompiler, ParagraphOfExactly1822CharactersIsAccepted) {
    std::string source = "[paragraph 1]\n";
    // The blank after the last word counts as well: 911 times "a " is 1822 characters, the longest
    // paragraph allowed. The table of bad sources has the case with one more.
    for (int i = 0; i < 911; ++i) {
        source += "a ";
    }
    const CompileResult result = compileUnchecked(source);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(paragraphText(result.book->book(), 1).size(), 1822u);
}

// One row of a table of failing sources. The name only labels a failure, and messages is the
// complete list expected, in order.
struct BadSource {
    std::string name;
    std::string source;
    std::vector<std::string> messages;
};

std::string paragraphOfLength(int length) {
    std::string text = "[paragraph 1]\n";
    // The blank that assembly adds after the last word is part of the length. For 1823 the loop
    // writes 910 times "a ", which is 1820 characters, and "bb" with its blank brings the total to
    // 1823.
    for (int i = 0; i < (length - 3) / 2; ++i) {
        text += "a ";
    }
    return text + (length % 2 == 1 ? "bb" : "b");
}

TEST(BookCompiler, BadSourcesAreReportedWithTheirLines) {
    // Sources with a NUL inside are built with an explicit length, since a plain literal would be
    // cut at the NUL. "[paragraph 1]\na\0b" is 13 + 1 + 3 = 17 characters. The last row holds four
    // separate mistakes and expects four messages, so the compiler has to carry on after the first
    // error.
    const std::vector<BadSource> cases = {
        {"unknown section", "[chapter 1]\ntext", {"book.txt:1: unknown section [chapter 1]"}},
        {"unknown field", "[book]\ncolour: red", {"book.txt:2: unknown field 'colour'"}},
        {"unknown variable field",
         "[variable 4]\nname: x\nflavour: y",
         {"book.txt:3: unknown field 'flavour'"}},
        {"duplicate field", "[book]\ntitle: A\ntitle: B", {"book.txt:3: duplicate field 'title'"}},
        {"field without colon", "[book]\njust words", {"book.txt:2: expected 'field: value'"}},
        {"text before any section", "\nstray", {"book.txt:2: text outside any section"}},
        {"duplicate section",
         "[book]\n\n[book]",
         {"book.txt:3: duplicate section [book], first at line 1"}},
        {"duplicate paragraph",
         "[paragraph 1]\na\n[paragraph 1]\nb",
         {"book.txt:3: duplicate [paragraph 1], first at line 1"}},
        {"duplicate variable",
         "[variable 3]\n[variable 3]",
         {"book.txt:2: duplicate [variable 3], first at line 1"}},
        {"paragraph out of range",
         "[paragraph 531]",
         {"book.txt:1: paragraph number 531 is out of range 0 to 530"}},
        {"variable out of range",
         "[variable 107]",
         {"book.txt:1: variable number 107 is out of range 0 to 106"}},
        {"restart out of range",
         "[restart 16]",
         {"book.txt:1: restart number 16 is out of range 0 to 15"}},
        {"bad section number", "[paragraph one]", {"book.txt:1: bad number 'one'"}},
        {"bad field number", "[book]\nlogo: 1x", {"book.txt:2: bad number '1x'"}},
        {"count differs from values",
         "[variable 0]\nkind: list\ncount: 3\nvalues: a | b",
         {"book.txt:4: the value list has 2 values but count is 3"}},
        {"count without values",
         "[variable 0]\ncount: 2",
         {"book.txt:2: the value list has 0 values but count is 2"}},
        {"unknown kind",
         "[variable 0]\nkind: colour",
         {"book.txt:2: unknown kind 'colour': use list, number or pictures"}},
        {"number variable with values",
         "[variable 0]\nkind: number\nvalues: 1",
         {"book.txt:3: a number variable has no values"}},
        {"bad picture value",
         "[pictures]\n1 1100 a.bmp\n[variable 0]\nkind: pictures\nvalues: 1 | x",
         {"book.txt:5: bad number 'x'"}},
        {"detail out of range",
         "[variable 0]\ndetail: 600",
         {"book.txt:2: paragraph number 600 is out of range 0 to 530"}},
        {"restart paragraph out of range",
         "[restart 0]\nparagraph: -1",
         {"book.txt:2: paragraph number -1 is out of range 0 to 530"}},
        {"picture line too short",
         "[pictures]\n0 1100",
         {"book.txt:2: expected 'number bitmap-id file'"}},
        {"duplicate picture",
         "[pictures]\n0 1100 a.bmp\n0 1101 b.bmp",
         {"book.txt:3: duplicate picture 0, first at line 2"}},
        {"too many pictures",
         "[pictures]\n1000 1100 a.bmp",
         {"book.txt:2: picture number 1000 is out of range 0 to 999"}},
        {"bitmap id out of range",
         "[pictures]\n0 65536 a.bmp",
         {"book.txt:2: bitmap id 65536 is out of range 1 to 65535"}},
        {"reserved bitmap id",
         "[pictures]\n0 1108 a.bmp",
         {"book.txt:2: bitmap id 1108 is kept for the reader's navigation bar"}},
        {"one bitmap id, two files",
         "[pictures]\n0 1701 a.bmp\n1 1701 b.bmp",
         {"book.txt:3: bitmap id 1701 already names 'a.bmp'"}},
        {"sound line too short", "[sounds]\n0 DIG", {"book.txt:2: expected 'number name file'"}},
        {"bad sound name",
         "[sounds]\n0 DIG-GING a.wav",
         {"book.txt:2: bad sound name 'DIG-GING': use letters, digits and '_'"}},
        {"too many sounds",
         "[sounds]\n100 DIG a.wav",
         {"book.txt:2: sound number 100 is out of range 0 to 99"}},
        {"one sound name, two files",
         "[sounds]\n0 DIG a.wav\n1 DIG b.wav",
         {"book.txt:3: sound name 'DIG' already names 'a.wav'"}},
        {"logo not in the picture table",
         "[book]\nlogo: 3",
         {"book.txt:2: logo names picture 3, which is not in [pictures]"}},
        {"unterminated label",
         "[paragraph 1]\nfirst line\n<M \"Open the door 12> <G>\nmore",
         {"book.txt:3: unterminated quoted label"}},
        {"NUL in the text",
         std::string("[paragraph 1]\na\0b", 17),
         {"book.txt:2: the text holds a NUL character"}},
        {"paragraph of 1823 characters",
         std::string("\n").append(paragraphOfLength(1823)),
         {"book.txt:2: paragraph 1 assembles to 1823 characters, more than 1822"}},
        {"word longer than a pool",
         std::string("[paragraph 2]\n").append(70000, 'w'),
         {"book.txt:1: a word of 70000 characters is longer than a pool allows (65535)",
          "book.txt:1: paragraph 2 assembles to 70001 characters, more than 1822"}},
        {"an empty source", "", {"book.txt:1: the book's source is empty"}},
        {"a source of blank lines", "\n  \r\n\t\n", {"book.txt:1: the book's source is empty"}},
        {"NUL in a field",
         std::string("[book]\ntitle: The\0 End", 22),
         {"book.txt:2: the line holds a NUL character"}},
        {"NUL in a picture line",
         std::string("[pictures]\n0 1100 a\0.bmp", 24),
         {"book.txt:2: the line holds a NUL character"}},
        {"control characters are not echoed raw",
         std::string("[chap\0ter\x1B]", 11),
         {"book.txt:1: unknown section [chap\\x00ter\\x1B]"}},
        {"a number too long for any integer is out of range",
         "[paragraph 99999999999999999999]",
         {"book.txt:1: paragraph number 99999999999999999999 is out of range 0 to 530"}},
        {"picture list naming a picture the table lacks",
         "[pictures]\n0 1100 a.bmp\n[variable 0]\nkind: pictures\nvalues: 0 | 3",
         {"book.txt:5: the value list names picture 3, which is not in [pictures]"}},
        {"alt: with nothing after it",
         "[pictures]\n0 1100 a.bmp  alt:",
         {"book.txt:2:15: 'alt:' is followed by no text: write what the picture shows, or "
          "leave 'alt:' out"}},
        {"alt: with only quotes",
         "[pictures]\n0 1100 a.bmp alt: \" \"",
         {"book.txt:2:14: 'alt:' is followed by no text: write what the picture shows, or "
          "leave 'alt:' out"}},
        {"alt text past its limit",
         "[pictures]\n0 1100 a.bmp alt: " + std::string(151, 'w'),
         {"book.txt:2:14: the alt text has 151 characters, more than 150"}},
        {"alt: without a file",
         "[pictures]\n0 1100 alt: A lamp",
         {"book.txt:2: expected 'number bitmap-id file'"}},
        {"every problem is reported",
         "[chapter]\nignored\n[book]\ncolour: red\n[paragraph 999]\n[paragraph 2]\n\"open",
         {"book.txt:1: unknown section [chapter]", "book.txt:4: unknown field 'colour'",
          "book.txt:5: paragraph number 999 is out of range 0 to 530",
          "book.txt:7: unterminated quoted label"}},
    };
    for (const BadSource& c : cases) {
        SCOPED_TRACE(c.name);
        const CompileResult result = compileUnchecked(c.source);
        // Compares the full list, so a follow-on message caused by the first mistake would fail
        // the case too.
        EXPECT_EQ(messagesOf(result), c.messages);
        EXPECT_EQ(result.book, nullptr);
    }
}

// `alt:` ends the file name wherever it follows a blank outside quotes; its text is read like
// a field's value, in the book's character set.
TEST(BookCompiler, APictureLineMayEndWithItsAltText) {
    // In "my salt:a.bmp" the letters "alt:" follow an 's' and not a blank, so they stay part of
    // the file name; in the quoted "salt: a.bmp" the quotes protect them. A tab counts as a blank.
    // The last row goes from UTF-8 to Windows-1252: the bytes C3 A9 become E9, and E2 80 94 become
    // 97.
    const struct {
        const char* line;
        const char* file;
        const char* altText;
    } cases[] = {
        {"0 1100 a.bmp", "a.bmp", ""},
        {"0 1100 a.bmp  alt: The weir at dusk, water pouring over the sill  ", "a.bmp",
         "The weir at dusk, water pouring over the sill"},
        {"0 1100 \"my a.bmp\" alt: A lamp", "my a.bmp", "A lamp"},
        {"0 1100 \"salt: a.bmp\" alt: A lamp", "salt: a.bmp", "A lamp"},
        {"0 1100 my salt:a.bmp", "my salt:a.bmp", ""},
        {"0 1100 a.bmp\talt: \"  two blanks kept  \"", "a.bmp", "  two blanks kept  "},
        {"0 1100 a.bmp alt: Caf\xC3\xA9 \xE2\x80\x94 open", "a.bmp", "Caf\xE9 \x97 open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const CompileResult result = compileUnchecked(std::string("[pictures]\n") + c.line);
        ASSERT_TRUE(result.ok()) << ::testing::PrintToString(messagesOf(result));
        EXPECT_STREQ(result.book->book().pictures[0].altText, c.altText);
        // writtenFile is the name from the source without its quotes, before it is joined to a
        // folder.
        EXPECT_EQ(result.book->pictures()[0].writtenFile, c.file);
    }
    // The limit includes 150 itself; the table of bad sources has 151.
    const std::string longest = "[pictures]\n0 1100 a.bmp alt: " + std::string(150, 'w');
    EXPECT_TRUE(compileUnchecked(longest).ok()) << "150 characters are allowed";
}

// A BMP file's start: file header and an info header with the given size and depth.
std::string bmpHeader(std::int32_t width, std::int32_t height, std::uint32_t headerSize = 40,
                      std::uint16_t bitsPerPixel = 24) {
    // 14 bytes of file header and 40 of info header. Fields not set below stay zero, which for the
    // compression field means uncompressed pixels.
    std::string bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Writes a number lowest byte first, as BMP stores it: 300 is 0x012C and becomes 2C 01 00 00.
    const auto put = [&](int at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    // Offset 10 holds where the pixels begin, which is right after these 54 bytes.
    put(10, 54, 4);
    put(14, headerSize, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    // The cast keeps the bits of a negative height, so -21 is stored as 0xFFFFFFEB and reads back
    // as -21 when taken as signed.
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, bitsPerPixel, 2);
    return bytes;
}

// A whole 24-bit BMP file: the header and every row of black pixels, padded to four bytes.
std::string bmpFile(std::int32_t width, std::int32_t height) {
    // Rounds a row up to a multiple of four: 37 pixels are 111 bytes, and (111 + 3) / 4 * 4 gives
    // 112. A width of 300 gives 900, which needs no padding.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // A negative height means the rows run from top to bottom; their number is its absolute value.
    return bmpHeader(width, height) + std::string(rowBytes * std::abs(height), '\0');
}

TEST(BookCompiler, PictureAndWaveFilesAreChecked) {
    TempFolder folder;
    folder.write("wide.bmp", bmpFile(300, 200));
    folder.write("topdown.bmp", bmpFile(37, -21));
    // The header still promises 21 rows of 112 bytes, 2,352 in all, but only 800 bytes of pixels
    // are left.
    folder.write("cut.bmp", bmpFile(37, 21).substr(0, 54 + 40 * 20));
    folder.write("notes.txt", "just some text, long enough to hold a header");
    folder.write("short.bmp", "BM");
    folder.write("tone.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    std::filesystem::create_directories(folder.path() / "folder.bmp");
    // Adding the 14 bytes of file header to 0xFFFFFFFF in 32 bits wraps round to 13, so a size
    // check done in that width would let this header pass.
    folder.write("huge-header.bmp", bmpHeader(8, 8, 0xFFFFFFFF));
    // With a depth of 0 a row works out at no bytes, so the file would not look cut short; the
    // depth itself has to be refused.
    folder.write("no-depth.bmp", bmpHeader(8, 8, 40, 0));
    // Opening a FIFO to read waits until someone opens it to write. If the compiler opened this
    // one, the test would hang instead of failing.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.bmp").c_str(), 0600), 0);
    // /dev/zero never reaches an end, so the file's type has to be settled, through the link,
    // before reading.
    std::filesystem::create_symlink("/dev/zero", folder.path() / "zero.wav");
    // The two links point at each other. Looking them up fails with an error of its own, which
    // must not be reported as a missing file.
    std::filesystem::create_symlink("loop-b.bmp", folder.path() / "loop-a.bmp");
    std::filesystem::create_symlink("loop-a.bmp", folder.path() / "loop-b.bmp");

    const std::vector<BadSource> cases = {
        {"missing picture",
         "[pictures]\n0 1100 gone.bmp",
         {"book.txt:2: picture file 'gone.bmp' is missing"}},
        {"not a BMP",
         "[pictures]\n0 1100 notes.txt",
         {"book.txt:2: picture file 'notes.txt' is not a BMP file"}},
        {"short BMP",
         "[pictures]\n0 1100 short.bmp",
         {"book.txt:2: picture file 'short.bmp' is not a BMP file"}},
        {"pixels cut short",
         "[pictures]\n0 1100 cut.bmp",
         {"book.txt:2: picture file 'cut.bmp' is cut short: it ends before the pixels its header "
          "gives"}},
        {"a folder for a picture",
         "[pictures]\n0 1100 folder.bmp",
         {"book.txt:2: picture file 'folder.bmp' is not a regular file"}},
        {"header size of 0xFFFFFFFF",
         "[pictures]\n0 1100 huge-header.bmp",
         {"book.txt:2: picture file 'huge-header.bmp' is not a BMP file"}},
        {"no bits per pixel",
         "[pictures]\n0 1100 no-depth.bmp",
         {"book.txt:2: picture file 'no-depth.bmp' is not a BMP file"}},
        {"a FIFO is never opened",
         "[pictures]\n0 1100 pipe.bmp",
         {"book.txt:2: picture file 'pipe.bmp' is not a regular file"}},
        {"a link to a device is never read",
         "[sounds]\n0 DIG zero.wav",
         {"book.txt:2: wave file 'zero.wav' is not a regular file"}},
        {"a loop of links is not a missing file",
         "[pictures]\n0 1100 loop-a.bmp",
         {"book.txt:2: picture file 'loop-a.bmp' cannot be read: Too many levels of symbolic "
          "links"}},
        {"missing wave",
         "[sounds]\n0 DIG gone.wav",
         {"book.txt:2: wave file 'gone.wav' is missing"}},
        {"not a wave",
         "[sounds]\n0 DIG notes.txt",
         {"book.txt:2: wave file 'notes.txt' is not a WAVE file"}},
    };
    for (const BadSource& c : cases) {
        SCOPED_TRACE(c.name);
        // File checks are on here, and the names in the source are looked up relative to the
        // temporary folder.
        EXPECT_EQ(messagesOf(compileBookText(c.source, folder.path())), c.messages);
    }

    const CompileResult good = compileBookText(
        "[pictures]\n0 1100 wide.bmp\n1 1701 topdown.bmp\n[sounds]\n0 TONE tone.wav\n",
        folder.path());
    ASSERT_TRUE(good.ok()) << ::testing::PrintToString(messagesOf(good));
    const Book& book = good.book->book();
    EXPECT_EQ(book.pictures[0].width, 300);
    EXPECT_EQ(book.pictures[0].height, 200);
    EXPECT_EQ(book.pictures[1].width, 37);
    // The file was written with a height of -21; the table holds the size without the sign.
    EXPECT_EQ(book.pictures[1].height, 21);
    EXPECT_EQ(good.book->pictures()[1].width, 37);
    EXPECT_EQ(good.book->pictures()[1].file, folder.path() / "topdown.bmp");
    EXPECT_EQ(good.book->sounds()[0].file, folder.path() / "tone.wav");
}

TEST(BookCompiler, OnlyARegularBookTxtOfABoundedSizeIsRead) {
    // The make function receives the path where book.txt belongs and puts something there, or
    // nothing for the missing case.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"missing", [](const auto&) {}, "the book's source is missing"},
        {"a folder", [](const auto& file) { std::filesystem::create_directory(file); },
         "the book's source is not a regular file"},
        {"a FIFO", [](const auto& file) { ::mkfifo(file.c_str(), 0600); },
         "the book's source is not a regular file"},
        {"a link to /dev/zero",
         [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "the book's source is not a regular file"},
        {"larger than 16 MiB",
         [](const auto& file) {
             // The temporary stream is closed at the end of this statement, so the byte is in the
             // file before it is resized.
             std::ofstream(file).put('[');
             // 16 << 20 is 16,777,216, and the one byte more is the smallest size that must be
             // refused. Resizing extends the file without writing 16 MiB from the test.
             std::filesystem::resize_file(file, (16 << 20) + 1);
         },
         "the book's source is larger than 16777216 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, since they all create the same name, book.txt.
        TempFolder folder;
        const std::filesystem::path file = folder.path() / "book.txt";
        c.make(file);
        EXPECT_EQ(messagesOf(compileBookFolder(folder.path())),
                  std::vector<std::string>{file.string() + ":1: " + c.message});
    }
}

TEST(BookCompiler, AByteOrderMarkAtTheStartIsNoText) {
    // If the three bytes of the mark were kept as text, they would stand before the '[' and the
    // first line would no longer begin with a section heading.
    const CompileResult result = compileUnchecked("\xEF\xBB\xBF[book]\ntitle: Marked\n");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(messagesOf(result));
    EXPECT_STREQ(result.book->book().info.title, "Marked");
}

TEST(BookCompiler, TheExampleOfTheFormatDocumentCompiles) {
    const std::string document =
        test::readFile(std::filesystem::path(VELMORA_SOURCE_DIR) / "docs" / "book-format.md");
    // Finds the example by its opening fence together with its first comment line, so changing
    // either in the document makes the assertion below fail.
    const std::size_t start = document.find("```\n# The Keeper of Grey Rock");
    ASSERT_NE(start, std::string::npos);
    // Searching from start + 3 skips the opening fence, which would otherwise be found again as
    // the closing one.
    const std::size_t end = document.find("```", start + 3);
    // The 4 is the three backticks and the line break after them, so the example begins at its
    // '#'.
    const std::string example = document.substr(start + 4, end - start - 4);
    const CompileResult result = compileBookText(example, ".", "book.txt", {.checkFiles = false});
    EXPECT_TRUE(result.ok()) << ::testing::PrintToString(messagesOf(result));
}

}  // namespace
}  // namespace velmora
