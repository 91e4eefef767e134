// Pages of small inline books, built as the reader builds them: the paragraph assembled from
// its words (one blank between words), then its markup run; and a click or a typed answer
// carried to the next page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "MarkupFixture.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using PageRequest = RecordingNavigation::PageRequest;

constexpr const char* kBook = R"([book]
title: Inline

[variable 5]
name: bridge
kind: number
count: 3

[variable 6]
name: lantern
kind: list
values: lit | dark

[paragraph 1]
a > b <G>

[paragraph 2]
<O (%5 = 1) > 3{ab}cd}ef <G>

[paragraph 3]
<O (%5 = 1) > {ab}cd}ef <G>

[paragraph 4]
Which way? <S (North Gate) 7 (south) 9 8> <U>
<M "Cross the bridge" 10> <r %5 1 "Cross again" 11> <G>

[paragraph 5]
The lantern is <l %6>. <R %5 2> <n 4> <G>
)";

// The inline book, compiled once; a book that does not compile stops the test program.
const Book& inlineBook() {
    static const CompileResult result =
        compileBookText(kBook, ".", "book.txt", {.checkFiles = false});
    if (!result.ok()) {
        for (const Diagnostic& diagnostic : result.diagnostics) {
            std::fprintf(stderr, "%s\n", diagnostic.toString().c_str());
        }
        std::abort();
    }
    return result.book->book();
}

// Everything a page build of the inline book needs.
class BookPage : public HeadlessPage {
  public:
    BookPage() : HeadlessPage(inlineBook()) {}

    // Rebuilds page `pageIndex` as the reader's rebuild does.
    void show(int pageIndex) { rebuild(pageIndex); }

    std::string describeItems() const {
        std::string out;
        for (int i = 0; i < items.count(); ++i) {
            const PageItem& item = items.item(i);
            out += i > 0 ? "|" : "";
            out += item.kind == PageItemKind::Text ? std::string("[").append(item.text).append("]")
                                                   : std::to_string(static_cast<int>(item.kind));
        }
        return out;
    }
};

struct PageCase {
    int pageIndex;
    int bridge;
    const char* items;
};

TEST(BookPage, AssembledParagraphsScanAsWritten) {
    const PageCase cases[] = {
        {2, 0, "[a  b ]"},
        {3, 1, "[abcdef ]"},
        {3, 0, "[ef ]"},
        {4, 0, "[cdef ]"},
        {6, 0, "[The lantern is lit. ]"},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.pageIndex);
        BookPage page;
        page.story.setVariableValue(5, c.bridge);
        page.show(c.pageIndex);
        EXPECT_EQ(page.describeItems(), c.items);
        EXPECT_THAT(page.platform.messageBoxes(), IsEmpty());
    }
}

TEST(BookPage, TypedAnswerAndClicksLeadOn) {
    BookPage page;
    page.show(5);
    EXPECT_EQ(page.describeItems(), "[Which way? ]|14|9|15|15");
    page.platform.type(kAnswerBoxIdBase, "NORTH GATE");  // the box takes 10 characters
    char typed[kAnswerSize] = {};
    page.platform.controls().controlText(page.controls.answerBoxHandle(0), typed, sizeof typed);
    page.engine.activateHotword(kAnswerBoxIdBase, typed);
    page.engine.activateHotword(kWordButtonIdBase + 1, "");
    EXPECT_EQ(page.story.variableValue(5), 1);
    EXPECT_THAT(page.navigation.requests(),
                ElementsAre(PageRequest{8, NavigationMode::StayInSection},
                            PageRequest{12, NavigationMode::StayInSection}));
}

TEST(BookPage, CommandsRunAgainAtEveryRebuild) {
    BookPage page;
    page.show(6);
    EXPECT_EQ(page.story.variableValue(5), 2);
    EXPECT_EQ(page.navigation.nextTarget(), (NavTarget{TargetMode::Paragraph, 4}));
    page.story.setVariableValue(5, 0);
    page.story.setVariableValue(6, 1);
    page.show(6);
    EXPECT_EQ(page.story.variableValue(5), 2);
    EXPECT_EQ(page.describeItems(), "[The lantern is dark. ]");
}

}  // namespace
}  // namespace velmora::test
