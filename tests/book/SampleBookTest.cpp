// The sample book as compiled into the program.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/headless/HeadlessPlatform.h"
#include "shell/PlatformServices.h"
#include "story/CompiledInBook.h"
#include "story/ParagraphText.h"
#include "tests/tools/BookDump.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {
namespace {

const std::filesystem::path kBookFolder = std::filesystem::path(VELMORA_SOURCE_DIR) / "book";

// The numbers the source's headers give to names: `[paragraph 20 yard]`, `[variable 7 owl]`.
struct SourceNames {
    std::map<std::string, int> paragraphs;
    std::map<std::string, int> variables;
};

// "[paragraph 20 yard]" gives {"paragraph", 20, "yard"}; the name is empty when not given.
struct Header {
    std::string section;
    int number = -1;
    std::string name;
};

Header parseHeader(const std::string& line) {
    std::istringstream fields(line.substr(1, line.find(']') - 1));
    Header header;
    std::string number;
    fields >> header.section >> number >> header.name;
    if (!number.empty() && std::isdigit(static_cast<unsigned char>(number[0])) != 0) {
        header.number = std::stoi(number);
    }
    return header;
}

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

// A word of markup with its names put back to numbers: `%{owl}` anywhere in it becomes `%7`,
// and a word that starts with `@yard` becomes `20` (the sample book writes a target as a word
// of its own, `@yard>` at the end of a command). Prose never starts a word with `@`.
std::string withNumbers(std::string word, const SourceNames& names) {
    for (std::size_t open = word.find("%{"); open != std::string::npos;
         open = word.find("%{", open)) {
        const std::size_t close = word.find('}', open);
        const int number = names.variables.at(word.substr(open + 2, close - open - 2));
        word.replace(open + 1, close - open, std::to_string(number));
    }
    if (!word.empty() && word.front() == '@') {
        std::size_t end = 1;
        while (end < word.size() && isNameCharacter(word[end])) {
            ++end;
        }
        word = std::to_string(names.paragraphs.at(word.substr(1, end - 1))) + word.substr(end);
    }
    return word;
}

SourceNames namesOfSource() {
    std::ifstream in(kBookFolder / "book.txt");
    SourceNames names;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() != '[') {
            continue;
        }
        const Header header = parseHeader(line);
        if (header.section == "paragraph" && !header.name.empty()) {
            names.paragraphs[header.name] = header.number;
        } else if (header.section == "variable" && !header.name.empty()) {
            names.variables[header.name] = header.number;
        }
    }
    return names;
}

// Each paragraph's text from book.txt, read independently of the compiler: the lines after a
// [paragraph N] header joined and every run of blanks made one (the sample book's labels
// hold single blanks only), names put back to numbers, each word followed by one blank.
std::map<int, std::string> paragraphTextsOfSource() {
    const SourceNames names = namesOfSource();
    std::ifstream in(kBookFolder / "book.txt");
    std::map<int, std::string> texts;
    std::string line;
    int paragraph = -1;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            const Header header = parseHeader(line);
            paragraph = header.section == "paragraph" ? header.number : -1;
            if (paragraph >= 0) {
                texts[paragraph] = "";
            }
            continue;
        }
        std::istringstream words(line);
        std::string word;
        while (paragraph >= 0 && words >> word) {
            texts[paragraph] += withNumbers(word, names) + " ";
        }
    }
    return texts;
}

TEST(SampleBook, CompiledInTablesEqualTheSourceCompiledNow) {
    const CompileResult result = compileBookFolder(kBookFolder);
    ASSERT_TRUE(result.ok());
    std::ostringstream now;
    std::ostringstream compiledIn;
    test::dumpBook(now, result.book->book());
    test::dumpBook(compiledIn, compiledInBook());
    EXPECT_EQ(compiledIn.str(), now.str());
}

TEST(SampleBook, EveryParagraphAssemblesToItsSourceText) {
    const std::map<int, std::string> source = paragraphTextsOfSource();
    ASSERT_GE(source.size(), 12u);
    StoryDatabase story(compiledInBook());
    HeadlessPlatform platform;
    MessageBoxSink messages(platform.dialogs());
    ParagraphText text(story, messages);
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        SCOPED_TRACE(paragraph);
        const auto found = source.find(paragraph);
        EXPECT_EQ(story.paragraphEntry(paragraph + 1).block != -1, found != source.end());
        if (found != source.end()) {
            text.assembleParagraph(paragraph + 1);
            EXPECT_EQ(text.text(), found->second);
        }
    }
    EXPECT_TRUE(platform.messageTexts().empty());
}

TEST(SampleBook, HasTheFixedRoleParagraphsAndClosesEveryTextWithG) {
    const Book& book = compiledInBook();
    EXPECT_EQ(book.paragraphs[0].block, -1);
    // Paragraph 5 has no text, so that the reader builds its own Information page.
    EXPECT_EQ(book.paragraphs[kInformationPage - 1].block, -1);
    StoryDatabase story(book);
    HeadlessPlatform platform;
    MessageBoxSink messages(platform.dialogs());
    ParagraphText text(story, messages);
    for (int pageIndex = kStoryStartPage; pageIndex <= kLastPageIndex; ++pageIndex) {
        if (story.paragraphEntry(pageIndex).block == -1) {
            EXPECT_TRUE(pageIndex == kInformationPage || pageIndex > kHintsPage)
                << "fixed-role page " << pageIndex << " is missing";
            continue;
        }
        text.assembleParagraph(pageIndex);
        const std::string assembled = text.text();
        EXPECT_EQ(assembled.substr(assembled.size() - 4), "<G> ") << "page " << pageIndex;
    }
}

TEST(SampleBook, PicturesHaveTheSizesOfTheirBitmaps) {
    const Book& book = compiledInBook();
    ASSERT_GE(book.pictureCount, 3);
    EXPECT_EQ(book.pictures[book.info.logoPicture].bitmapId, 1100);
    EXPECT_EQ(book.pictures[book.info.coverPicture].bitmapId, 1701);
    EXPECT_EQ(book.pictures[book.info.coverPicture].width, 300);
    EXPECT_EQ(book.pictures[book.info.coverPicture].height, 200);
    EXPECT_EQ(book.pictures[book.info.logoPicture].width, 120);
    EXPECT_EQ(book.pictures[book.info.logoPicture].height, 60);
}

}  // namespace
}  // namespace velmora
