// The links and marks of the story map, from the engine's builds of the fixture book
// (tests/graph/books/map): every kind of link, links in skipped blocks, restart buttons and
// detail pages, and marks that agree with the checker's own `unreachable` rule.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <set>
#include <vector>

#include "tools/checker/BookChecker.h"
#include "tools/checker/BookLinks.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {

void PrintTo(const BookLink& link, std::ostream* out) {
    *out << link.from << " -> " << link.to << " " << linkKindName(link.kind) << " '"
         << (link.command ? letterOf(*link.command) : '0') << "'";
}

namespace {

const std::filesystem::path kMapBook =
    std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/graph/books/map";

std::unique_ptr<CompiledBook> compiledMapBook() {
    CompileResult result = compileBookFolder(kMapBook);
    EXPECT_TRUE(result.ok()) << (result.diagnostics.empty() ? ""
                                                            : result.diagnostics[0].toString());
    return std::move(result.book);
}

TEST(BookLinks, EveryTargetOfEveryPageWithItsKindInPageOrder) {
    const auto book = compiledMapBook();
    ASSERT_NE(book, nullptr);
    using K = LinkKind;
    using C = MarkupCommand;
    const std::vector<BookLink> expected = {
        {1, 10, K::GoTo, C::GoTo},
        {1, 20, K::SideIn, C::SidePage},
        {1, 11, K::Next, C::NextTarget},
        {1, 3, K::Prev, C::PrevTarget},
        // u *0: to its point's paragraph, and to the other page whose s records it (1 is both).
        {2, 1, K::Restart, C::RestartButton},
        {2, 41, K::Restart, C::RecordRestart},
        {2, 12, K::Restart, C::RestartButton},
        {2, 11, K::Restart, C::RecordRestart},
        // The reader's own Information Screen opens the lamp's detail page.
        {5, 30, K::Detail, std::nullopt},
        // The chance stands in a block a new reader's state skips.
        {10, 12, K::Chance, C::Chance},
        {10, 13, K::Chance, C::Chance},
        {10, 11, K::Setter, C::SetFlag},
        {10, 12, K::Answer, C::Answer},
        {10, 13, K::Answer, C::Answer},
        {10, 12, K::Percentage, C::Percentage},
        {10, 13, K::Percentage, C::Percentage},
        {10, 1, K::Percentage, C::Percentage},
        {11, 12, K::Setter, C::SetValue},
        {11, 13, K::Setter, C::ClearFlag},
        {11, 14, K::GoTo, C::GoTo},
        {12, 2, K::SideIn, C::SidePage},
        {13, 1, K::Setter, C::AddValue},
        {20, 1, K::SideOut, C::MainSection},
        {40, 1, K::GoTo, C::GoTo},
    };
    EXPECT_EQ(bookLinks(*book), expected);
}

TEST(BookLinks, ManyButtonsToOnePlaceOfOneKindAreOneLink) {
    const CompileResult result = compileBookText(
        "[paragraph 1]\n<M \"a\" 3> <M \"b\" 3> <O (X %0)>{<M \"c\" 3>} <N %0 \"d\" 3> <G>\n"
        "[paragraph 2]\nx <G>\n[paragraph 3]\ny <G>\n[paragraph 4]\nz <G>\n",
        ".", "book.txt", {.checkFiles = false});
    ASSERT_TRUE(result.ok());
    using C = MarkupCommand;
    const std::vector<BookLink> expected = {{1, 3, LinkKind::GoTo, C::GoTo},
                                            {1, 3, LinkKind::Setter, C::SetFlag}};
    EXPECT_EQ(bookLinks(*result.book), expected);
}

struct MarkCase {
    int paragraph;
    ParagraphMarks marks;
};

TEST(BookLinks, MarksFixedRolesEndingsAndUnreachablePages) {
    const auto book = compiledMapBook();
    ASSERT_NE(book, nullptr);
    const std::vector<ParagraphMarks> marks = paragraphMarks(*book, bookLinks(*book));
    ASSERT_EQ(marks.size(), static_cast<std::size_t>(kParagraphCount));
    using R = FixedRole;
    // hasText, role, ending, unreachable
    const std::vector<MarkCase> cases = {
        {0, {false, R::NeverShown, false, false}},
        {1, {true, R::Start, false, false}},
        {2, {true, R::RestartScreen, false, false}},
        // The menu's pages have no link of their own, but Rtrn leaves them: no endings.
        {3, {true, R::Objective, false, false}},
        {4, {true, R::Credits, false, false}},
        {5, {false, R::Information, false, false}},
        {6, {false, R::Hints, false, false}},
        {7, {false, R::None, false, false}},
        {10, {true, R::None, false, false}},
        // Its only button opens the RESTART screen, as the menu does: still an ending.
        {12, {true, R::None, true, false}},
        {14, {false, R::None, false, false}},
        {30, {true, R::None, false, false}},  // a detail page, left by Rtrn: no ending
        {40, {true, R::None, false, true}},
        // Its s records a point whose restart button returns there, but only once a reader
        // has been there: nothing leads in.
        {41, {true, R::None, true, true}},
    };
    for (const MarkCase& c : cases) {
        const ParagraphMarks& got = marks[c.paragraph];
        EXPECT_EQ(got.hasText, c.marks.hasText) << "paragraph " << c.paragraph;
        EXPECT_EQ(got.role, c.marks.role) << "paragraph " << c.paragraph;
        EXPECT_EQ(got.ending, c.marks.ending) << "paragraph " << c.paragraph;
        EXPECT_EQ(got.unreachable, c.marks.unreachable) << "paragraph " << c.paragraph;
    }
}

TEST(BookLinks, UnreachablePagesAreTheOnesTheCheckerWarnsAbout) {
    const auto book = compiledMapBook();
    ASSERT_NE(book, nullptr);
    const std::vector<ParagraphMarks> marks = paragraphMarks(*book, bookLinks(*book));
    std::set<int> marked;
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        if (marks[paragraph].unreachable) {
            marked.insert(paragraph);
        }
    }
    std::set<int> warned;
    const std::regex paragraphNumber("^paragraph ([0-9]+) ");
    for (const Finding& finding : checkBook(*book)) {
        std::smatch match;
        if (finding.rule == "unreachable" &&
            std::regex_search(finding.message, match, paragraphNumber)) {
            warned.insert(std::stoi(match[1]));
        }
    }
    EXPECT_EQ(marked, (std::set<int>{40, 41}));
    EXPECT_EQ(marked, warned);
}

}  // namespace
}  // namespace velmora
