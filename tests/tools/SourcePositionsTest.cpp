// The compiler keeps where each word of a paragraph came from, so that a place in the
// assembled paragraph text can be named as book.txt:LINE:COLUMN.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/compiler/BookCompiler.h"

namespace velmora {
namespace {

std::string assembled(const Book& book, int paragraph) {
    const ParagraphEntry& entry = book.paragraphs[paragraph];
    const TextBlock& block = book.blocks[entry.block];
    std::string text;
    for (int i = entry.firstWord; i < entry.endWord; ++i) {
        text += block.wordPool + block.wordOffsets[i];
        text += ' ';
    }
    return text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

constexpr const char* kSource =
    "# positions\n"
    "[book]\n"
    "title: T\n"
    "\n"
    "[variable 3]\n"
    "detail: 7\n"
    "[restart 2]\n"
    "name: x\n"
    "paragraph: 4\n"
    "[paragraph 1]\n"
    "   <H>Title<J>   two\tblanks and\ta tab\n"
    "<M \"a label  that\n"
    "  runs on\" 12> <G>\n"
    "[paragraph 4]\n"
    "\n"
    "\t<G>\n"
    "[paragraph 5]\n";

TEST(SourcePositions, EveryCharacterOfAWordMapsBackToItsSourceCharacter) {
    const CompileResult result = compileBookText(kSource, ".", "book.txt", {.checkFiles = false});
    ASSERT_TRUE(result.ok());
    const Book& book = result.book->book();
    const BookSourceMap& map = result.book->sourceMap();
    const std::vector<std::string> lines = linesOf(kSource);
    for (const int paragraph : {1, 4}) {
        const std::string text = assembled(book, paragraph);
        for (int offset = 0; offset < static_cast<int>(text.size()); ++offset) {
            SCOPED_TRACE("paragraph " + std::to_string(paragraph) + " offset " +
                         std::to_string(offset));
            const SourcePosition place = map.positionOf(paragraph, offset);
            ASSERT_GE(place.line, 1);
            const std::string& line = lines[place.line - 1];
            const bool inLine = place.column <= static_cast<int>(line.size());
            const char source = inLine ? line[place.column - 1] : '\n';
            if (text[offset] == ' ' && source != ' ') {
                // The blank after a word stands for the tab or line end that ended it.
                EXPECT_TRUE(source == '\t' || source == '\n') << source;
            } else {
                EXPECT_EQ(source, text[offset]);
            }
        }
    }
}

TEST(SourcePositions, WordsLabelsOverLinesAndSectionsHaveTheirPlaces) {
    const CompileResult result = compileBookText(kSource, ".", "book.txt", {.checkFiles = false});
    ASSERT_TRUE(result.ok());
    const BookSourceMap& map = result.book->sourceMap();
    EXPECT_EQ(map.file, "book.txt");
    // <H>Title<J> two blanks and a tab <M "a label  that   runs on" 12> <G>
    EXPECT_EQ(map.positionOf(1, 0), (SourcePosition{11, 4}));
    EXPECT_EQ(map.positionOf(1, 12), (SourcePosition{11, 18}));  // "two"
    EXPECT_EQ(map.positionOf(1, 16), (SourcePosition{11, 22}));  // "blanks", after a tab
    EXPECT_EQ(map.positionOf(1, 33), (SourcePosition{12, 1}));   // "<M"
    EXPECT_EQ(map.positionOf(1, 36), (SourcePosition{12, 4}));   // the label's quote
    EXPECT_EQ(map.positionOf(1, 50), (SourcePosition{12, 18}));  // the blank that joins lines
    EXPECT_EQ(map.positionOf(1, 51), (SourcePosition{13, 1}));   // the label goes on
    EXPECT_EQ(map.positionOf(1, 60), (SourcePosition{13, 10}));  // its closing quote
    EXPECT_EQ(map.positionOf(4, 0), (SourcePosition{16, 2}));
    EXPECT_EQ(map.positionOf(5, 0), (SourcePosition{17, 1}));  // no words: the header
    EXPECT_EQ(map.paragraphLines[1], 10);
    EXPECT_EQ(map.paragraphLines[2], 0);
    EXPECT_EQ(map.variableLines[3], 5);
    EXPECT_EQ(map.detailLines[3], 6);
    EXPECT_EQ(map.restartLines[2], 7);
    EXPECT_EQ(map.restartParagraphLines[2], 9);
    EXPECT_EQ(map.restartParagraphLines[0], 0);
}

}  // namespace
}  // namespace velmora
