// A book written with names compiles to exactly the tables of the same book written with
// numbers, and the compiled book keeps the names and where the author wrote things.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "tests/names/NamesFixture.h"
#include "tests/tools/BookDump.h"

namespace velmora {
namespace {

using test::compiledText;
using test::compileFixture;
using test::messagesOf;

// Every command that reads a target or a variable, and both fields that take a paragraph.
constexpr const char* kNamedBook = R"([variable 0 gold]
name: Gold coins
kind: number
count: 10
detail: @vault
[variable 7 owl]
name: The owl
values: asleep | awake
[pictures]
0 1701 a.bmp
[restart 0]
paragraph: @yard
[paragraph 1 start]
<s *0> <O (%{owl} = 1) & (X %{gold})>{<N %{owl}>} <M "Go" @yard> <g @map> <m "Back" @start>
<M %{owl} @yard> <M $0 @yard> <N %{owl} "Wake" @yard> <Q %{owl} "Sleep" @map>
<R %{gold} 2> <R %{gold} %{owl} "Copy" @vault> <r %{gold} -%{owl}> <l %{owl}> <G>
[paragraph 2]
<u *0 "Back" @start>{<U>} <G>
[paragraph 3]
Objective. <G>
[paragraph 4]
Credits. <G>
[paragraph 20 yard]
<S (river) @yard (a river) @map @start> <L "Roll" (12) @yard @map> <L 5 @yard @map>
<d "Wait" (30) @yard (30) @map (20) @vault @start> <n @map> <p @start> <G>
[paragraph 21 map]
<o ((%{owl} = 0) | (%{gold} x 7))>{x} <E>{y} <O (%{owl} = %{gold})>{z} <G>
[paragraph 22 vault]
<G>
)";

constexpr const char* kNumberedBook = R"([variable 0]
name: Gold coins
kind: number
count: 10
detail: 22
[variable 7]
name: The owl
values: asleep | awake
[pictures]
0 1701 a.bmp
[restart 0]
paragraph: 20
[paragraph 1]
<s *0> <O (%7 = 1) & (X %0)>{<N %7>} <M "Go" 20> <g 21> <m "Back" 1>
<M %7 20> <M $0 20> <N %7 "Wake" 20> <Q %7 "Sleep" 21>
<R %0 2> <R %0 %7 "Copy" 22> <r %0 -%7> <l %7> <G>
[paragraph 2]
<u *0 "Back" 1>{<U>} <G>
[paragraph 3]
Objective. <G>
[paragraph 4]
Credits. <G>
[paragraph 20]
<S (river) 20 (a river) 21 1> <L "Roll" (12) 20 21> <L 5 20 21>
<d "Wait" (30) 20 (30) 21 (20) 22 1> <n 21> <p 1> <G>
[paragraph 21]
<o ((%7 = 0) | (%0 x 7))>{x} <E>{y} <O (%7 = %0)>{z} <G>
[paragraph 22]
<G>
)";

std::string dumped(const CompileResult& result) {
    std::ostringstream out;
    test::dumpBook(out, result.book->book());
    return out.str();
}

TEST(NamedBook, CompilesToTheTablesOfTheSameBookWrittenWithNumbers) {
    const CompileResult named = compileFixture(kNamedBook);
    const CompileResult numbered = compileFixture(kNumberedBook);
    ASSERT_TRUE(named.ok()) << testing::PrintToString(messagesOf(named));
    ASSERT_TRUE(numbered.ok()) << testing::PrintToString(messagesOf(numbered));
    EXPECT_EQ(dumped(named), dumped(numbered));
    // The dump compares everything; these say where it went wrong when it does.
    for (const int paragraph : {1, 2, 20, 21}) {
        EXPECT_EQ(compiledText(named.book->book(), paragraph),
                  compiledText(numbered.book->book(), paragraph));
    }
}

TEST(NamedBook, KeepsTheNamesOfTheHeadersApartFromTheNameFields) {
    const CompileResult result = compileFixture(kNamedBook);
    ASSERT_TRUE(result.ok()) << testing::PrintToString(messagesOf(result));
    const BookNames& names = result.book->names();
    EXPECT_EQ(names.paragraphs[20], "yard");
    EXPECT_EQ(names.paragraphs[1], "start");
    EXPECT_EQ(names.paragraphs[2], "");
    EXPECT_EQ(names.variables[7], "owl");
    EXPECT_EQ(names.paragraphNamed("map"), 21);
    EXPECT_EQ(names.variableNamed("gold"), 0);
    EXPECT_EQ(names.paragraphLabel(20), "20 yard");
    EXPECT_EQ(names.variableLabel(7), "7 owl");
    // The `name:` field is what the Information Screen shows, not the source name.
    EXPECT_STREQ(result.book->book().variables[7].name, "The owl");
}

TEST(NamedBook, ABookWithoutNamesHasNoNames) {
    const CompileResult result = compileFixture(kNumberedBook);
    ASSERT_TRUE(result.ok());
    for (const std::string& name : result.book->names().paragraphs) {
        EXPECT_EQ(name, "");
    }
    for (const std::string& name : result.book->names().variables) {
        EXPECT_EQ(name, "");
    }
}

// Check points at the author's text through the source map: after the names are replaced,
// every character still maps to the character the author wrote, and a number put in for a name
// maps into the name.
TEST(NamedBook, EveryCharacterMapsBackToTheAuthorsText) {
    const CompileResult result = compileFixture(kNamedBook);
    ASSERT_TRUE(result.ok());
    const std::vector<std::string> lines = test::sourceLines(kNamedBook);
    for (const int paragraph : {1, 20, 21}) {
        const std::string text = compiledText(result.book->book(), paragraph);
        for (int offset = 0; offset < static_cast<int>(text.size()); ++offset) {
            SCOPED_TRACE("paragraph " + std::to_string(paragraph) + " offset " +
                         std::to_string(offset) + " '" + text[offset] + "'");
            const SourcePosition place = result.book->sourceMap().positionOf(paragraph, offset);
            ASSERT_GE(place.line, 1);
            const std::string& line = lines[place.line - 1];
            const char source =
                place.column <= static_cast<int>(line.size()) ? line[place.column - 1] : '\n';
            const bool digit = text[offset] >= '0' && text[offset] <= '9';
            if (text[offset] == ' ') {
                EXPECT_TRUE(source == ' ' || source == '\n') << source;
            } else if (digit && source != text[offset]) {
                EXPECT_TRUE(source == '@' || source == '{' || std::isalpha(source)) << source;
            } else {
                EXPECT_EQ(source, text[offset]);
            }
        }
    }
}

// The limit of 1,822 characters holds for the text the reader gets, with the numbers in.
TEST(NamedBook, TheParagraphLimitCountsTheNumbersNotTheNames) {
    const std::string name(40, 'n');
    std::string markup;
    for (int i = 0; i < 50; ++i) {
        markup += "<n @" + name + "> ";  // 46 characters as written, 6 with the number
    }
    ASSERT_GT(markup.size(), 1822u);
    const CompileResult result =
        compileFixture("[paragraph 5 " + name + "]\n<G>\n[paragraph 1]\n" + markup + "<G>\n");
    ASSERT_TRUE(result.ok()) << testing::PrintToString(messagesOf(result));
    EXPECT_EQ(compiledText(result.book->book(), 1).size(), 50u * 6u + 4u);
}

// One paragraph and one variable may share a name: they are looked up apart.
TEST(NamedBook, ParagraphAndVariableNamesAreSeparate) {
    const CompileResult result = compileFixture(
        "[variable 3 lamp]\nvalues: out | lit\n"
        "[paragraph 1 lamp]\n<R %{lamp} 1> <M \"Again\" @lamp> <G>\n");
    ASSERT_TRUE(result.ok()) << testing::PrintToString(messagesOf(result));
    EXPECT_EQ(compiledText(result.book->book(), 1), "<R %3 1> <M \"Again\" 1> <G> ");
}

// A `>` ends a command wherever it stands, a label included, and a `}` abandons one: what
// follows is prose, and an `@` in prose is shown as written.
TEST(NamedBook, NamesAreReplacedOnlyInsideTheCommandsTheEngineRuns) {
    struct Case {
        const char* markup;
        const char* compiled;
    };
    const Case cases[] = {
        {"Meet me @yard at noon. <G>", "Meet me @yard at noon. <G> "},
        {"<M \"@yard\" @yard> <G>", "<M \"@yard\" 5> <G> "},
        {"<S (@yard) @yard 1> <G>", "<S (@yard) 5 1> <G> "},
        {"<M \"a > b\" @yard> <G>", "<M \"a > b\" @yard> <G> "},
        {"<M \"a\" } @yard> <G>", "<M \"a\" } @yard> <G> "},
        {"<A 0> <V @yard> <H>@yard<J> <G>", "<A 0> <V @yard> <H>@yard<J> <G> "},
        {"<O (X %{owl})>{<n @yard>} <G>", "<O (X %2)>{<n 5>} <G> "},
        {"<M \"Go\"@yard> <M <n @yard> <G>", "<M \"Go\"5> <M <n 5> <G> "},
        {"<l %{owl}>@yard <G>", "<l %2>@yard <G> "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        const CompileResult result = compileFixture(
            std::string("[variable 2 owl]\n[paragraph 5 yard]\n<G>\n[paragraph 1]\n") + c.markup +
            "\n");
        ASSERT_TRUE(result.ok()) << testing::PrintToString(messagesOf(result));
        EXPECT_EQ(compiledText(result.book->book(), 1), c.compiled);
    }
}

}  // namespace
}  // namespace velmora
