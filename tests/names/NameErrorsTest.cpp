// Mistakes with names are reported at their line and column, with the names meant when one is
// close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/names/NamesFixture.h"

namespace velmora {
namespace {

using test::compileFixture;
using test::messagesOf;

// Line 6 holds the markup of each case.
constexpr const char* kBase =
    "[variable 7 owl]\n"     // 1
    "values: a | b\n"        // 2
    "[paragraph 20 yard]\n"  // 3
    "<G>\n"                  // 4
    "[paragraph 1]\n";       // 5

struct Case {
    const char* what;
    // A borrowed pointer: the text must outlive the call that compiles it.
    const char* source;
    std::vector<std::string> messages;
};

void expectMessages(const Case& c) {
    SCOPED_TRACE(c.what);
    const CompileResult result = compileFixture(c.source);
    // A source with any of these mistakes must not compile, and the whole list is compared, so a
    // second message caused by the same mistake fails the case too.
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(messagesOf(result), c.messages);
}

TEST(NameErrors, UsesInMarkupAreReportedWhereTheyStand) {
    const std::string bad = ": a name is a letter followed by letters, digits, '_' and '-'";
    // Columns count from 1 and point at the @ or the % that starts the name, not at its first
    // letter: in <M "Go" @yrad> the @ is the ninth character. The base declares the variable owl
    // and the paragraph yard, and the two kinds are looked up apart, so @owl and %{yard} are both
    // unknown and get no suggestion from the other kind.
    const Case cases[] = {
        {"a misspelt paragraph",
         "<M \"Go\" @yrad> <G>",
         {"book.txt:6:9: unknown paragraph name 'yrad', did you mean 'yard'?"}},
        {"a misspelt variable, at its %",
         "<R %{ow} 1> <G>",
         {"book.txt:6:4: unknown variable name 'ow', did you mean 'owl'?"}},
        {"a variable name in a condition",
         "<O (X %{owls})>{x} <G>",
         {"book.txt:6:7: unknown variable name 'owls', did you mean 'owl'?"}},
        {"nothing close", "<n @nowhere> <G>", {"book.txt:6:4: unknown paragraph name 'nowhere'"}},
        {"a paragraph name of another paragraph's kind",
         "<n @owl> <l %{yard}> <G>",
         {"book.txt:6:4: unknown paragraph name 'owl'",
          "book.txt:6:13: unknown variable name 'yard'"}},
        {"a bad name", "<n @5th> <G>", {"book.txt:6:4: bad paragraph name '5th'" + bad}},
        {"a bad variable name",
         "<l %{o w l}> <G>",
         {"book.txt:6:4: bad variable name 'o w l'" + bad}},
        {"@ alone", "<p @ 1> <G>", {"book.txt:6:4: '@' is not followed by a paragraph name"}},
        {"empty braces", "<l %{}> <G>", {"book.txt:6:4: '%{}' holds no variable name"}},
        {"braces not closed",
         "<l %{owl> <G>",
         {"book.txt:6:4: '%{' has no '}' before the command ends"}},
        {"a variable name where no variable is read",
         "<A %{owl}> <G>",
         {"book.txt:6:4: variable name 'owl' where the command reads no variable number"}},
        {"on a later line of the paragraph",
         "<G>\n  <L \"Roll\" (5) @yard @yrd>",
         {"book.txt:7:23: unknown paragraph name 'yrd', did you mean 'yard'?"}},
    };
    for (const Case& c : cases) {
        // The joined string is a temporary that lives until the end of this full expression, so
        // the pointer stays valid through the whole call.
        expectMessages({c.what, (std::string(kBase) + c.source + "\n").c_str(), c.messages});
    }
}

TEST(NameErrors, HeadersAndFieldsAreCheckedWhereTheNamesStand) {
    const std::string bad = ": a name is a letter followed by letters, digits, '_' and '-'";
    const Case cases[] = {
        {"a paragraph name twice",
         "[paragraph 9 yard]",
         {"book.txt:7:14: duplicate paragraph name 'yard', first at line 3"}},
        {"a variable name twice",
         "[variable 8   owl]",
         {"book.txt:7:15: duplicate variable name 'owl', first at line 1"}},
        {"a bad header name",
         "[paragraph 9 2nd]",
         {"book.txt:7:14: bad paragraph name '2nd'" + bad}},
        {"two words", "[variable 9 old owl]", {"book.txt:7:13: bad variable name 'old owl'" + bad}},
        {"a detail field",
         "[variable 9]\ndetail: @yrad",
         {"book.txt:8:9: unknown paragraph name 'yrad', did you mean 'yard'?"}},
        {"a restart point's paragraph",
         "[restart 1]\nparagraph:   @",
         {"book.txt:8:14: '@' is not followed by a paragraph name"}},
        {"restart points take no name", "[restart 1 back]", {"book.txt:7: bad number '1 back'"}},
    };
    for (const Case& c : cases) {
        // The header cases replace paragraph 1's text.
        const std::string source = std::string(kBase) + "<G>\n" + c.source + "\n";
        // The named string outlives the call, which the borrowed pointer in the case needs.
        expectMessages({c.what, source.c_str(), c.messages});
    }
}

// Diagnostics come in the order of the source, by line and then by column.
TEST(NameErrors, ComeInLineAndColumnOrder) {
    // The mistakes are of different kinds: two paragraph names, a variable name and a section
    // header. The name y stands before x, so a list sorted by name instead of by place would fail.
    const CompileResult result = compileFixture(
        "[paragraph 1 start]\n"
        "<n @y> <p @x>\n"
        "<G> <R %{c} 1>\n"
        "[bogus]\n");
    EXPECT_EQ(messagesOf(result), (std::vector<std::string>{
                                      "book.txt:2:4: unknown paragraph name 'y'",
                                      "book.txt:2:11: unknown paragraph name 'x'",
                                      "book.txt:3:8: unknown variable name 'c'",
                                      "book.txt:4: unknown section [bogus]",
                                  }));
}

}  // namespace
}  // namespace velmora
