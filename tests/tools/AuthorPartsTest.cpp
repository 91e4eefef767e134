// The author tool's parts, called directly: terminal lines, story lookups, the story map and
// its DOT text, and a page as text and as JSON. Each is the piece `velmora play`, `dump` and
// `graph` print through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/harness/HeadlessPage.h"
#include "tools/preview/StoryLookup.h"
#include "tools/velmora/GraphDot.h"
#include "tools/velmora/GraphModel.h"
#include "tools/velmora/PageJson.h"
#include "tools/velmora/PageTranscript.h"
#include "tools/velmora/TerminalLines.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;

// VELMORA_SOURCE_DIR comes from the build, so the book is found whatever folder the test is
// started in.
const std::string kTextBook = std::string(VELMORA_SOURCE_DIR) + "/tests/tools/books/text";

// A compile error is recorded with EXPECT_TRUE because GoogleTest's ASSERT macros return without a
// value and so cannot stand in a function that returns one. The book is moved out explicitly: it
// is a member of a local, which a plain return would try to copy, and a unique_ptr cannot be
// copied.
std::unique_ptr<CompiledBook> compiledFolder(const std::string& folder) {
    CompileResult result = compileBookFolder(folder);
    EXPECT_TRUE(result.ok()) << folder;
    return std::move(result.book);
}

// --- terminal lines --------------------------------------------------------------------------

struct LinesCase {
    const char* name;
    int width;
    bool ansiBold;
    // Makes the calls under test on a fresh TerminalLines; what finish() then returns is compared
    // with `expected`.
    std::function<void(TerminalLines&)> write;
    const char* expected;
};

TEST(TerminalLines, WrapAlignAndMarkAsTheTerminalShowsThem) {
    // The widths are chosen to sit on the edges. In the first row "one two" takes 7 columns and "
    // three" would make 13, past 10, so the line breaks there; "three four" is exactly 10 and
    // stays whole, so a line may be filled to its width.
    const LinesCase cases[] = {
        {"wraps at blanks", 10, false,
         [](TerminalLines& lines) { lines.addText("one two three four"); },
         "one two\nthree four\n"},
        {"cuts a word longer than a line", 5, false,
         [](TerminalLines& lines) { lines.addText("abcdefghijkl"); }, "abcde\nfghij\nkl\n"},
        {"runs pieces on into one word", 10, false,
         [](TerminalLines& lines) {
             // No blank ends the first piece or starts the second, so the full stop joins the word
             // before it.
             lines.addText("a pocket");
             lines.addText(".");
         },
         "a pocket.\n"},
        {"centres", 10, false,
         [](TerminalLines& lines) {
             // Ten columns less two letters leave 8, and half of them, 4, go in front; nothing is
             // written after the text.
             lines.setAlignment(LineAlignment::Center);
             lines.addText("ab");
         },
         "    ab\n"},
        {"aligns right", 10, false,
         [](TerminalLines& lines) {
             lines.setAlignment(LineAlignment::Right);
             lines.addText("ab");
         },
         "        ab\n"},
        {"marks bold", 20, true,
         [](TerminalLines& lines) {
             // The blanks belong to the plain pieces, so the bold codes enclose the "b" alone.
             lines.addText("a ");
             lines.setBold(true);
             lines.addText("b");
             lines.setBold(false);
             lines.addText(" c");
         },
         "a \x1b[1mb\x1b[0m c\n"},
        {"writes bold plainly without ANSI", 20, false,
         [](TerminalLines& lines) {
             lines.setBold(true);
             lines.addText("b");
         },
         "b\n"},
        {"tabs to the next eighth column", 20, false,
         [](TerminalLines& lines) {
             // "ab" ends at column 2 and the next stop is column 8, hence six blanks before "c".
             lines.addText("ab");
             lines.tab();
             lines.addText("c");
         },
         "ab      c\n"},
        {"leaves one empty line between paragraphs", 20, false,
         [](TerminalLines& lines) {
             lines.addText("one");
             lines.paragraphBreak();
             lines.paragraphBreak();
             lines.addText("two");
         },
         "one\n\ntwo\n"},
        {"keeps an atom whole on the next line", 10, false,
         [](TerminalLines& lines) {
             // Six columns of text and six of the atom make 12, past 10. The atom has a blank
             // inside, but the line is broken before it and not at that blank.
             lines.addText("abcdef");
             lines.addAtom("[1] Go");
         },
         "abcdef\n[1] Go\n"},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own object, so an alignment or bold left on by one row cannot reach
        // the next.
        TerminalLines lines(c.width, c.ansiBold);
        c.write(lines);
        EXPECT_EQ(lines.finish(), c.expected);
    }
}

// --- story lookups ---------------------------------------------------------------------------

struct LookupCase {
    const char* name;
    // Takes the lookup as an argument so that one table can hold paragraph, variable and value
    // lookups.
    std::function<Lookup(const StoryLookup&)> look;
    int number;         // when found
    const char* error;  // "" when found
};

TEST(StoryLookup, NumbersAndNamesAreFoundAndMistakesSayWhy) {
    const std::unique_ptr<CompiledBook> book = compiledFolder(kTextBook);
    const StoryLookup lookup(*book);
    // The rows lean on the text book: variable 1 is oil and holds 2 to 8, so "8" checks that the
    // upper end is included and "9" is the first number refused. Two variables share the name
    // lamp, which is why that name alone is an error.
    const LookupCase cases[] = {
        {"a paragraph number", [](const StoryLookup& l) { return l.paragraph("1"); }, 1, ""},
        {"an unknown paragraph name", [](const StoryLookup& l) { return l.paragraph("qwerty"); }, 0,
         "no paragraph is named 'qwerty'"},
        {"a variable name", [](const StoryLookup& l) { return l.variable("oil"); }, 1, ""},
        {"a variable number", [](const StoryLookup& l) { return l.variable("4"); }, 4, ""},
        {"a misspelt variable", [](const StoryLookup& l) { return l.variable("owel"); }, 0,
         "no variable is named 'owel', did you mean 'owl'?"},
        {"a name two variables share", [](const StoryLookup& l) { return l.variable("lamp"); }, 0,
         "'lamp' is the name of variables 2 and 3: give its number"},
        {"a list value by its text", [](const StoryLookup& l) { return l.value(0, "asleep"); }, 2,
         ""},
        {"a number within its range", [](const StoryLookup& l) { return l.value(1, "8"); }, 8, ""},
        {"a number past its range", [](const StoryLookup& l) { return l.value(1, "9"); }, 0,
         "variable 1 (oil) holds 2 to 8, not 9"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Lookup found = c.look(lookup);
        EXPECT_EQ(found.error, c.error);
        // Rows that expect an error carry 0 as a filler number, which is not compared; the error
        // text above already tells the two outcomes apart.
        if (found.found()) {
            EXPECT_EQ(found.number, c.number);
        }
    }
}

// --- the story map ---------------------------------------------------------------------------

TEST(StoryGraph, NodesCarryLabelsAndTitlesAndTheDotDrawsTheirLinks) {
    const test::TempFolder folder;
    // The button in paragraph 1 names its target as @yard, a paragraph defined only further down,
    // so the link from 1 to 2 checked below depends on that name being resolved.
    const CompileResult result = compileBookText(
        "[book]\ntitle: Map\n[paragraph 1]\n<H>Gate<J> Start here. <M \"On\" @yard> <G>\n"
        "[paragraph 2 yard]\n<H>Yard<J> The yard. <G>\n",
        folder.path());
    // Stops the test here, since the next line dereferences the book.
    ASSERT_TRUE(result.ok());
    const StoryGraph graph = buildStoryGraph(*result.book);
    EXPECT_EQ(graph.bookTitle, "Map");
    // The node is searched for by paragraph number, so the test does not depend on the order of
    // the nodes.
    const auto yard = std::find_if(graph.nodes.begin(), graph.nodes.end(),
                                   [](const GraphNode& node) { return node.paragraph == 2; });
    ASSERT_NE(yard, graph.nodes.end());
    EXPECT_EQ(yard->label, "2 yard");
    EXPECT_EQ(yard->title, "Yard");
    EXPECT_THAT(yard->text, HasSubstr("The yard."));
    EXPECT_TRUE(std::any_of(graph.links.begin(), graph.links.end(),
                            [](const BookLink& link) { return link.from == 1 && link.to == 2; }));
    // The text looked for ends at the opening quote, so the link may have any class.
    EXPECT_THAT(storyGraphDot(graph), HasSubstr("  p1 -> p2 [class=\""));
}

TEST(StoryGraph, DotQuotingEscapesQuotesAndBackslashes) {
    EXPECT_EQ(dotQuoted("say \"hi\" \\ bye"), "say \\\"hi\\\" \\\\ bye");
}

// --- a page as text and as JSON --------------------------------------------------------------

TEST(PageParts, ThePageAsTextNumbersItsChoicesAndTheJsonListsItsItems) {
    const std::unique_ptr<CompiledBook> book = compiledFolder(kTextBook);
    auto page = std::make_unique<HeadlessPage>(book->book());
    for (const PictureResource& picture : book->pictures()) {
        page->platform.addBitmap(picture.bitmapId, picture.width, picture.height);
    }
    page->rebuild(2);  // paragraph 1

    const PageTranscript shown =
        pageTranscript(page->items, page->controls, page->platform, *book, TextStyle{80, false});
    // The picture and the word are both choices and share one numbering, while the answer box gets
    // no number; the two counts below match this line.
    EXPECT_THAT(shown.text, HasSubstr("[1] [picture: lamp] [2] wary [answer: ____]\n"));
    EXPECT_EQ(shown.choiceCommands.size(), 2u);
    EXPECT_EQ(shown.answerBoxCommands.size(), 1u);
    EXPECT_EQ(pictureName(*book, 1702), "owl");

    const OrderedJson items = itemsJson(page->items);
    // An assertion that ends the test, because items[0] is read next.
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0]["kindName"], "title");
    EXPECT_EQ(items[0]["text"], "The owl");
    // The same two choices and one answer box as in the transcript, now counted in the JSON built
    // from the same controls.
    EXPECT_EQ(buttonsJson(page->controls).size(), 2u);
    EXPECT_EQ(answerBoxesJson(page->controls).size(), 1u);
}

}  // namespace
}  // namespace velmora
