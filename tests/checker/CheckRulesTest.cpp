// One small book per rule: the finding, its line and column, its severity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/checker/CheckerFixture.h"

namespace velmora {
namespace {

using test::checkFixture;
using test::Found;
using test::foundIn;
using test::kFixtureLine;
using test::listed;

constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;
constexpr int L = kFixtureLine;

struct RuleCase {
    const char* name;
    // The text may go on with sections of its own, such as [variable 9] or [paragraph 8], when a
    // rule needs a declaration or a second page.
    std::string paragraph7;
    // Compared whole and in order, so an extra finding, a missing one or a shifted column fails
    // the row.
    std::vector<Found> expected;
};

// Builds the pages that go one past a limit, where the column follows from the length of the
// piece. The button piece is 10 characters, so the 100th starts at 99 * 10 + 1 = 991; the answer
// box is 12, giving 99 * 12 + 1 = 1189; the 401st <U> starts at 400 * 3 + 1 = 1201. A changed
// piece needs its column worked out again.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

TEST(CheckRules, TheBaseBookIsClean) {
    // The other fixture tests lean on this one: the base book adds no finding of its own, so what
    // they find comes from the text they pass in. Its paragraph 1 has a button to 7, which keeps
    // this paragraph from being unreachable.
    const std::vector<Finding> findings = checkFixture("Seven. <M \"Back\" 1> <G>\n");
    EXPECT_TRUE(findings.empty()) << listed(findings);
}

// Several rows sit close to a limit. Bands of 50 and 50 make 100 and give a warning, while 60 and
// 50 make 110 and give an error. Variable 0 has count 10, so it holds 0 to 9 and <R %0 12> is
// clamped. The long label has 100 characters and the long answer 20, one more than each may have.
TEST(CheckRules, EveryRuleFindsItsFault) {
    // Blocks do not nest, so the first '}' closes the outer one. In the row for a block inside a
    // block, the inner '{' is at column 25, the '}' at 29 ends the block and the one at 33 is left
    // over, hence two findings. A space after a command does not keep prose from being glued: in
    // "A <B>bold<D> word." the space is column 13 and the finding points at the word, column 14.
    const std::vector<RuleCase> cases = {
        // --- errors ---
        {"target outside the book", "<M \"Go\" 900> <G>\n", {{"target", L, 9, E}}},
        {"target without text", "<M \"Go\" 99> <G>\n", {{"target", L, 9, E}}},
        {"Next target without text", "<n 12> <G>\n", {{"target", L, 4, E}}},
        {"else target of an answer", "<S (river) 1 98> <G>\n", {{"target", L, 14, E}}},
        {"restart point leading nowhere",
         "<G>\n[restart 5]\nparagraph: 99\n",
         {{"target", L + 2, 1, E}}},
        {"detail leading nowhere",
         "<N %9> <G>\n[variable 9]\nname: x\ndetail: 99\n",
         {{"target", L + 3, 1, E}}},
        {"variable outside the table", "<N %200> <G>\n", {{"variable-range", L, 5, E}}},
        {"variable outside the table in a condition",
         "<O (X %107)>{x} <G>\n",
         {{"variable-range", L, 7, E}}},
        {"restart point outside the table", "<s *16> <G>\n", {{"restart-range", L, 5, E}}},
        {"picture not declared", "<V 7> <G>\n", {{"picture", L, 4, E}}},
        {"picture button not declared", "<M $5 1> <G>\n", {{"picture", L, 5, E}}},
        {"sound not declared", "<A 3> <G>\n", {{"sound", L, 4, E}}},
        {"% without a number", "<N %> <G>\n", {{"number", L, 4, E}}},
        {"* without a number", "<s *> <G>\n", {{"number", L, 4, E}}},
        {"% without a number in a condition", "<O (X %)>{x} <G>\n", {{"number", L, 7, E}}},
        {"a word for a variable",
         "<O (%owl = 1)>{x} <G>\n",
         {{"number", L, 5, E}, {"condition", L, 6, E}}},
        {"stray closing brace", "Text } more. <G>\n", {{"braces", L, 6, E}}},
        {"stray opening brace", "Text { more. <G>\n", {{"braces", L, 6, E}}},
        {"block never closed", "<O (X %0)>{ text <G>\n", {{"braces", L, 11, E}}},
        {"block inside a block",
         "<O (X %0)>{ a <O (X %0)>{ b } c } <G>\n",
         {{"nested-block", L, 25, E}, {"braces", L, 33, E}}},
        {"condition without a block", "<O (X %0)> <G>\n", {{"condition-block", L, 1, E}}},
        {"text between a condition and its block",
         "<O (X %0)> so {x} <G>\n",
         {{"condition-block", L, 12, E}}},
        {"title never closed", "<H>Title <G>\n", {{"title", L, 1, E}}},
        {"a lower-case j for J",
         "<H>Title<j> text <G>\n",
         {{"title", L, 1, E}, {"no-effect", L, 9, W}}},
        {"missing operand", "<O (= 3)>{x} <G>\n", {{"condition", L, 8, E}}},
        {"unclosed parenthesis", "<O (X %0>{x} <G>\n", {{"condition", L, 1, E}}},
        {"extra parenthesis", "<O (X %0))>{x} <G>\n", {{"condition", L, 1, E}}},
        {"unknown operator",
         "<O (%0 Y 3)>{x} <G>\n",
         {{"condition", L, 1, E}, {"condition", L, 8, E}}},
        {"a sign in a condition", "<O (%0 = -1)>{x} <G>\n", {{"condition", L, 10, E}}},
        {"fault in a group that & jumps",
         "<O (X %0) & (%1 Y 1)>{x} <G>\n",
         {{"condition", L, 13, E}, {"condition", L, 17, E}}},
        {"fault in an o that is never evaluated",
         "<O (%0 = 0)>{x}<o (X %200)>{y} <G>\n",
         {{"variable-range", L, 22, E}}},
        {"command without >", "<M \"Go\" 7 <G>\n", {{"command", L, 1, E}}},
        {"} inside a command",
         "<M \"G}o\" 7> <G>\n",
         {{"command", L, 1, E}, {"stray-markup", L, 11, W}}},
        {"no button form", "<Mx \"Climb\" 7> <G>\n", {{"button", L, 3, E}, {"number", L, 3, E}}},
        {"label over 99 characters",
         "<M \"" + std::string(100, 'x') + "\" 1> <G>\n",
         {{"label-length", L, 5, E}}},
        {"answer over 19 characters",
         "<S (abcdefghijklmnopqrst) 1 1> <G>\n",
         {{"answer-length", L, 5, E}}},
        {"word of 300 characters", std::string(300, 'w') + " <G>\n", {{"word-length", L, 300, E}}},
        {"command of 400 characters",
         "<W 0" + std::string(400, 'x') + "> <G>\n",
         {{"command-length", L, 1, E}}},
        {"100 hotwords", repeated("<M \"b\" 1> ", 100) + "<G>\n", {{"hotwords", L, 991, E}}},
        {"100 answer boxes", repeated("<S (a) 1 1> ", 100) + "<G>\n", {{"hotwords", L, 1189, E}}},
        {"401 page items", repeated("<U>", 401) + "<G>\n", {{"page-items", L, 1201, E}}},
        {"picture list in a title", "<H>T <l %2><J> <G>\n", {{"title-picture", L, 6, E}}},
        {"restart button nothing records",
         "<u *1 \"Back\">{<U>} <G>\n",
         {{"restart-unrecorded", L, 5, E}}},
        {"prose after the last command", "<H>T<J> Last words\n", {{"prose-after-end", L, 9, E}}},
        // --- warnings ---
        {"letter without effect", "<K> <G>\n", {{"no-effect", L, 1, W}}},
        {"empty command", "<> <G>\n", {{"no-effect", L, 1, W}}},
        {"G before the end", "<G> Text <G>\n", {{"no-effect", L, 1, W}}},
        {"alignment code without effect", "<W 5> <G>\n", {{"no-effect", L, 4, W}}},
        {"E before any O", "<E>{x} <G>\n", {{"else-first", L, 1, W}}},
        {"o before any O", "<o (X %0)>{x} <G>\n", {{"else-first", L, 1, W}}},
        {"value always clamped", "<R %0 12> <G>\n", {{"clamped", L, 7, W}}},
        {"value below the minimum", "<R %1 -1> <G>\n", {{"clamped", L, 7, W}}},
        {"variable not declared", "<N %9> <G>\n", {{"variable-undeclared", L, 5, W}}},
        {"variable never used",
         "<G>\n[variable 9]\nname: spare\n",
         {{"variable-unused", L + 1, 1, W}}},
        {"prose glued to a printed value", "Gold:<l %0> coins. <G>\n", {{"glued-value", L, 13, W}}},
        {"paragraph nothing reaches",
         "<G>\n[paragraph 20]\nAlone. <G>\n",
         {{"unreachable", L + 1, 1, W}}},
        {"side page without a way back",
         "<g \"Note\" 8> <G>\n[paragraph 8]\nA note. <M \"On\" 7> <G>\n",
         {{"side-page", L + 1, 1, W}}},
        {"stray >", "a > b <G>\n", {{"stray-markup", L, 3, W}}},
        {"prose glued to a block",
         "You see <O (%1 = 1)>{a cat}<E>{nothing} on the mat. <G>\n",
         {{"glued-text", L, 41, W}}},
        {"prose glued after bold off", "A <B>bold<D> word. <G>\n", {{"glued-text", L, 14, W}}},
        {"prose glued to an inline picture", "A <v 0> b. <G>\n", {{"glued-text", L, 9, W}}},
        {"chance that always succeeds", "<L \"Try\" (25) 1 7> <G>\n", {{"chance", L, 11, W}}},
        {"chance that never succeeds", "<L \"Try\" (0) 1 7> <G>\n", {{"chance", L, 11, W}}},
        {"bands that fill the die", "<d \"Roll\" (50) 1 (50) 3 7> <G>\n", {{"chance", L, 12, W}}},
        {"<N> on a number", "<N %0> <G>\n", {{"flag-on-number", L, 5, W}}},
        {"<Q> on a number", "<Q %0> <G>\n", {{"flag-on-number", L, 5, W}}},
        {"a listed item without a detail",
         "<N %9> <G>\n[variable 9]\nname: x\n",
         {{"no-detail", L + 1, 1, W}}},
        {"a detail that shows nothing",
         "<Q %9> <G>\n[variable 9]\nname: x\ndetail: 9\n[paragraph 9]\n<G>\n",
         {{"empty-detail", L + 3, 1, W}}},
        {"a page that adds when built again", "<r %0 1> <G>\n", {{"rebuild", L, 1, W}}},
        {"a page that draws when built again", "<R %0 z> <G>\n", {{"rebuild", L, 1, W}}},
        {"a page that changes what it tested",
         "<O (%0 = 0)>{x} <R %0 1> <G>\n",
         {{"rebuild", L, 17, W}}},
        {"a picture button without an alt", "Go: <M $1 1> <G>\n", {{"picture-alt", L, 5, W}}},
        {"a setter's picture button without an alt",
         "<N %1 $1 1> <G>\n",
         {{"picture-alt", L, 1, W}}},
        {"a side page's picture button without an alt",
         "<g $1 8> <G>\n[paragraph 8]\nA note. <m \"On\" 7> <G>\n",
         {{"picture-alt", L, 1, W}}},
        // --- slips the engine would read as something else ---
        {"bold never closed", "<B>bold <G>\n", {{"bold", L, 1, E}}},
        {"a forgotten '<'", "M \"Walk on\" 1> <G>\n", {{"unopened-command", L, 1, E}}},
        {"nothing right of '='", "<O (%0 = )>{x} <G>\n", {{"condition", L, 8, E}}},
        {"'<' for less than", "<O (%0 < 5)>{x} <G>\n", {{"condition", L, 8, E}}},
        {"'<' for less than after a variable's name",
         "<O (%{hours} < 5)>{x} <R %{hours} 1 \"Wait\" 1> <G>\n"
         "[variable 9 hours]\nkind: number\ncount: 10\n",
         {{"condition", L, 14, E}}},
        {"'>=' for at least", "<O (%0 >= 5)>{x} <G>\n", {{"condition", L, 8, E}}},
        {"'==' for equal", "<O (%0 == 5)>{x} <G>\n", {{"condition", L, 8, E}}},
        {"bands past 100", "<d \"Roll\" (60) 1 (50) 3 7> <G>\n", {{"chance", L, 12, E}}},
        {"an empty label", "<M \"\" 1> <G>\n", {{"empty-label", L, 5, E}}},
        {"a header without ']'",
         "<M \"Go\" @yard> <G>\n[paragraph 12 yard\nYard. <M \"Back\" 7> <G>\n",
         {{"source", L + 1, 1, E}}},
        {"a header the reader refuses, and its name's uses",
         "<M \"Go\" @yard> <G>\n[paragrph 12 yard]\nYard. <M \"Back\" @yard> <G>\n",
         {{"source", L + 1, 1, E}}},
        {"a bad kind with a count",
         "<G>\n[variable 9]\nkind: lists\ncount: 3\nvalues: a | b\n",
         {{"source", L + 2, 1, E}}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Finding> findings = checkFixture(c.paragraph7);
        // EXPECT lets the remaining rows run after a failure, and the listing adds the messages,
        // which Found leaves out.
        EXPECT_EQ(foundIn(findings), c.expected) << listed(findings);
    }
}

// Everything a page may do, written well.
TEST(CheckRules, APageUsingEveryCommandWellIsClean) {
    // Some parts are clean because of what stands near them. The changes to variable 0 sit in a
    // block that tests !(X %1) and ends in <N %1>, so a second build skips them. The page opens
    // itself as a side page with <g "Side" 7>, and <m "Main" 1> is the way back; the side-page row
    // shows that <M> is not one. The bands 30, 30 and 20 make 80, short of the 100 that fills the
    // die. <a> stands between the printed value and "coins", where the glued-value row has
    // nothing.
    const std::string page =
        "<H>Seven<J> <P> <V 0> <v 1> <A 0> <C> <B>bold<D> <W 1> centred <W 0> <U> <T>\n"
        "<O (X %0)>{yes}<o (%1 = 1) | !(%0 x 3)>{one}<E>{no}\n"
        "<O !(X %1)>{<R %0 5> <r %0 -1> <R %0 %0> <R %0 z> <Q %1> <N %1>} <N %1 \"Flag\" 7>\n"
        "<L \"Try\" (10) 1 7> <d \"Roll\" (30) 1 (30) 3 (20) 4 7> <S (river) 1 (a river) 1 7>\n"
        "You are <l %1>. <M $0 1> <M %1 1> <M \"Info\" 5> <m \"Main\" 1> <g \"Side\" 7>\n"
        "<p 1> <n 7> <s *0> <u *0 \"Back\">{<U>} Gold: <l %0> <a> coins. <G>\n";
    const std::vector<Finding> findings = checkFixture(page);
    EXPECT_TRUE(findings.empty()) << listed(findings);
}

// The warning names the picture by its number and its file, as the picture table writes it.
TEST(CheckRules, APictureButtonWithoutAnAltIsNamedWithItsFile) {
    // Picture 1 is the one the base book declares without an alt. <V 1> uses it too, but not as a
    // button, and adds no second finding.
    const std::vector<Finding> findings = checkFixture("<M $1 1> <V 1> <G>\n");
    ASSERT_EQ(findings.size(), 1u) << listed(findings);
    EXPECT_EQ(findings[0].message,
              "picture 1 (b.bmp) is a button but has no alt: text; screen readers cannot name it");
}

// Changes a page makes once, or on a page that is never built again, are fine.
TEST(CheckRules, ChangesThatRunOnceAreClean) {
    // Each page has its own reason to be clean. The first is guarded by the flag it sets. The
    // second tests for less than 3 and then sets 3, so the test fails on the next build. The third
    // sets 3 before testing it, the reverse of the rebuild row that tests %0 and then changes it.
    // The fourth adds on a side page that <m> leaves, while the same <r %0 1> on paragraph 7 is
    // warned about.
    const std::vector<std::string> pages = {
        "<O !(X %1)>{<r %0 1> <R %0 z> <N %1>} <M \"Back\" 1> <G>\n",
        "<O (%0 y 3)>{<R %0 3>} <M \"Back\" 1> <G>\n",
        "<R %0 3> <N %1> <O (%0 = 3)>{x} <M \"Back\" 1> <G>\n",
        "<g \"Note\" 8> <G>\n[paragraph 8]\n<r %0 1> A note. <m \"On\" 7> <G>\n",
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        const std::vector<Finding> findings = checkFixture(page);
        EXPECT_TRUE(findings.empty()) << listed(findings);
    }
}

// The message names the cause and what to write instead.
TEST(CheckRules, MessagesOfSlipsSayWhatToWrite) {
    // Each wanted text is only a part of the message, but it must be in the first finding, as
    // later ones are not looked at. The base book names variable 0 gold, which gives %gold a name
    // to match. In the yrad row the name is misspelt as well as missing its '@', and the message
    // offers @yard, the name the book declares.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<N %gold> <G>\n", "write %{gold} for a variable's name"},
        {"<O (%gold = 1)>{x} <G>\n", "write %{gold} for a variable's name"},
        {"<M \"Go\" yard> <G>\n[paragraph 12 yard]\nYard. <M \"Back\" 7> <G>\n",
         "write @yard for a paragraph's name"},
        {"<M \"Go\" yrad> <G>\n[paragraph 12 yard]\nYard. <M \"Back\" 7> <G>\n",
         "write @yard for a paragraph's name"},
        {"<O (%0 < 5)>{x} <G>\n", "write y for less than"},
        {"<O (%0 >= 5)>{x} <G>\n", "write x for greater than"},
        {"<O (%0 == 5)>{x} <G>\n", "write one '=' to compare"},
        {"M \"Walk on\" 1> <G>\n", "a '<' seems to be missing before M"},
        {"<G>\n[paragraph 12 yard\n", "a section header without its closing ']'"},
    };
    for (const auto& [page, wanted] : cases) {
        SCOPED_TRACE(page);
        const std::vector<Finding> findings = checkFixture(page);
        ASSERT_FALSE(findings.empty());
        EXPECT_NE(findings[0].message.find(wanted), std::string::npos) << listed(findings);
    }
}

// The engine still runs the condition a '>' ends; once that slip is told, nothing the
// evaluator meets in the rest is, whatever command came before.
TEST(CheckRules, AConditionEndedByAGreaterThanSignIsToldOnce) {
    // The '>' after mn closes the command, leaving the '(' open and the rest behind as text. Rows
    // above report an unclosed parenthesis and a stray '>' as findings of their own; here they
    // must not add to the one.
    const std::vector<Finding> findings =
        checkFixture("<M \"Walk on and on\" 1> <O (ab cd ef gh ij kl mn>1)>{x} <G>\n");
    ASSERT_EQ(findings.size(), 1u) << listed(findings);
    EXPECT_NE(findings[0].message.find("a '>' in a condition ends the command"), std::string::npos)
        << listed(findings);
}

TEST(CheckRules, PicturesAndSoundsNoPageUsesAreWarned) {
    const std::string book =
        "[book]\nlogo: 0\n[variable 0]\nkind: pictures\nvalues: 3\n[pictures]\n"
        "0 1701 a.bmp\n1 1702 b.bmp\n2 1703 c.bmp\n3 1704 d.bmp\n[sounds]\n0 DING ding.wav\n"
        "1 DONG dong.wav\n[paragraph 1]\n<V 2> <A 1> <l %0> <M \"On\" 2> <G>\n[paragraph 2]\n"
        "<M \"On\" 3> <G>\n[paragraph 3]\n<M \"On\" 4> <G>\n[paragraph 4]\n<M \"On\" 1> <G>\n";
    const std::vector<Finding> findings =
        checkBookText(book, ".", "book.txt", {.checkFiles = false});
    EXPECT_EQ(foundIn(findings),
              (std::vector<Found>{{"unused-picture", 8, 1, W}, {"unused-sound", 12, 1, W}}))
        << listed(findings);
}

// A source with problems still gets the page checks of every paragraph they leave alone, so an
// author sees every fault at once.
TEST(CheckRules, PagesTheSourceProblemsLeaveAloneAreStillChecked) {
    // Paragraph 9 has two faults, but only the unknown name at column 15 is told. That source
    // problem keeps the paragraph out of the page checks, so the undeclared picture in <V 9> is
    // not reported yet.
    const std::vector<Finding> findings =
        checkFixture("<K> <G>\n[paragraph 9]\n<V 9> <M \"Go\" @nowhere> <G>\n");
    EXPECT_EQ(foundIn(findings),
              (std::vector<Found>{{"no-effect", L, 1, W}, {"source", L + 2, 15, E}}))
        << listed(findings);
}

TEST(CheckRules, AMissingFixedRoleParagraphIsAnError) {
    // Paragraph 3 is the one left out. It has no line to point at, so the finding is placed at
    // 1:1. No page here leads to another, yet 2 and 4 are not called unreachable.
    const std::string book = "[paragraph 1]\n<G>\n[paragraph 2]\n<G>\n[paragraph 4]\n<G>\n";
    const std::vector<Finding> findings =
        checkBookText(book, ".", "book.txt", {.checkFiles = false});
    EXPECT_EQ(foundIn(findings), (std::vector<Found>{{"fixed-role", 1, 1, E}})) << listed(findings);
}

TEST(CheckRules, ASourceTheCompilerRefusesGivesItsDiagnosticsOnly) {
    // The unknown header falls on line L because the base book ends with the [paragraph 7] header.
    // The long run of letters would break the word limit on a page, so the single finding shows
    // that no page check reached it.
    const std::string book =
        std::string(test::kBaseBook) + "[chapter 9]\n" + std::string(1823, 'a') + "\n";
    const std::vector<Finding> findings =
        checkBookText(book, ".", "book.txt", {.checkFiles = false});
    ASSERT_EQ(foundIn(findings), (std::vector<Found>{{"source", L, 1, E}})) << listed(findings);
    // The 26 is written out here and in the last test, so both must follow kFixtureLine if the
    // base book grows.
    EXPECT_EQ(findings[0].toString(), "book.txt:26:1: error: unknown section [chapter 9] [source]");
}

TEST(CheckRules, AParagraphTooLongToShowIsFoundByTheCompiler) {
    std::string words;
    for (int i = 0; i < 912; ++i) {
        words += "ab ";  // 912 words of two letters assemble to 2,736 characters
    }
    // Two-letter words stay far below the word limit, so only the total is at fault. The finding
    // is on L - 1, the paragraph's header, as it concerns the whole text and not one place in it.
    const std::vector<Finding> findings = checkFixture(words + "<G>\n");
    EXPECT_EQ(foundIn(findings), (std::vector<Found>{{"paragraph-length", L - 1, 1, E}}))
        << listed(findings);
}

// Parts of a page that its build in a new reader's state never reads are checked too.
TEST(CheckRules, FaultsInPartsTheFirstBuildLeavesUnreadAreFound) {
    // (X %0) fails for a new reader, so these blocks are skipped on the first build, and the
    // columns show that the checker read inside them. In the second row the '{' after <E>, at 15,
    // opens a block within a block, the '}' at 21 closes the outer one, and the '}' at 22 is left
    // over.
    const std::vector<RuleCase> cases = {
        {"a command in a skipped block", "<O (X %0)>{<V 9>} <G>\n", {{"picture", L, 15, E}}},
        {"a block after a skipped block's inner skip",
         "<O (X %0)>{<E>{<A 5>}} <G>\n",
         {{"nested-block", L, 15, E}, {"sound", L, 19, E}, {"braces", L, 22, E}}},
        {"the label of a restart button not reached yet",
         "<u *0 \"" + std::string(100, 'x') + "\">{<U>} <G>\n",
         {{"label-length", L, 8, E}}},
        {"a message in a skipped block",
         "<O (X %0)>{<H>T <l %2><J>} <G>\n",
         {{"title-picture", L, 17, E}}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Finding> findings = checkFixture(c.paragraph7);
        EXPECT_EQ(foundIn(findings), c.expected) << listed(findings);
    }
    // The last row's page again, this time for its message, which Found does not carry.
    const std::vector<Finding> findings = checkFixture("<O (X %0)>{<H>T <l %2><J>} <G>\n");
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].message.find("'Images not allowed in title'"), std::string::npos);
    EXPECT_NE(findings[0].message.find("(when the block is shown)"), std::string::npos);
}

TEST(CheckRules, FindingsAreSortedByPlaceAndSaidInOneLine) {
    // Place decides the order, not severity: the 9 of <V 9> at column 4, <K> at column 7, then the
    // header of paragraph 20 on the next line, which no page leads to.
    const std::vector<Finding> findings =
        checkFixture("<V 9> <K> <G>\n[paragraph 20]\nAlone. <G>\n");
    ASSERT_EQ(findings.size(), 3u) << listed(findings);
    EXPECT_EQ(findings[0].toString(),
              "book.txt:26:4: error: picture 9 is not in [pictures]: nothing is shown [picture]");
    EXPECT_EQ(findings[1].toString(), "book.txt:26:7: warning: <K> does nothing [no-effect]");
    EXPECT_EQ(findings[2].line, L + 1);
}

}  // namespace
}  // namespace velmora
