// The sample book as compiled into the program.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/headless/HeadlessPlatform.h"
#include "shell/PlatformServices.h"
#include "story/CompiledInBook.h"
#include "story/ParagraphText.h"
#include "tests/tools/BookDump.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {
namespace {

const std::filesystem::path kBookFolder = std::filesystem::path(VELMORA_SOURCE_DIR) / "book";

// Each paragraph's text from book.txt, read independently of the compiler: the lines after a
// [paragraph N] header joined and every run of blanks made one (the sample book's labels
// hold single blanks only), each word followed by one blank.
std::map<int, std::string> paragraphTextsOfSource() {
    std::ifstream in(kBookFolder / "book.txt");
    std::map<int, std::string> texts;
    std::string line;
    int paragraph = -1;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            paragraph = line.rfind("[paragraph ", 0) == 0 ? std::stoi(line.substr(11)) : -1;
            if (paragraph >= 0) {
                texts[paragraph] = "";
            }
            continue;
        }
        std::istringstream words(line);
        std::string word;
        while (paragraph >= 0 && words >> word) {
            texts[paragraph] += word + " ";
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
    MessageBoxSink messages(platform);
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
    MessageBoxSink messages(platform);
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
