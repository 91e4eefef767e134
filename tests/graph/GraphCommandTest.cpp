// `velmora graph`, called in process, on the fixture books (tests/graph/books/map, labels, and
// tests/tools/books/accents for text beyond ASCII): the DOT's nodes, edges, edge labels, marks
// and legend, the SVG that Graphviz draws, the one-file HTML page with every branch of a page's
// text, and what goes wrong without a working `dot`.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolCall.h"
#include "tests/support/ToolRun.h"

namespace velmora {
namespace {

using test::callTool;
using test::readFile;
using test::runTool;
using test::TempFolder;
using test::ToolRun;

const std::string kMapBook = std::string(VELMORA_SOURCE_DIR) + "/tests/graph/books/map";

bool dotInstalled() {
    return std::system("command -v dot > /dev/null 2>&1") == 0;
}

struct DotNode {
    std::string classes;
    std::string label;
};

using Edge = std::tuple<int, int, std::string>;
using nlohmann::json;

// The page data of the HTML map: every node's label, title, text, marks and links.
json pagesOf(const std::string& html) {
    const std::string open = "<script id=\"pages\" type=\"application/json\">";
    const std::size_t start = html.find(open);
    if (start == std::string::npos) {
        return json();
    }
    const std::size_t from = start + open.size();
    return json::parse(html.substr(from, html.find("</script>", from) - from));
}

// The paragraph nodes of a DOT text, by number.
std::map<int, DotNode> nodesOf(const std::string& dot) {
    const std::regex node(
        R"re(^  p([0-9]+) \[id="p[0-9]+", class="([^"]*)", label="((?:[^"\\]|\\.)*)")re");
    std::map<int, DotNode> nodes;
    std::istringstream lines(dot);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, node)) {
            nodes[std::stoi(match[1])] = {match[2], match[3]};
        }
    }
    return nodes;
}

// The edges between paragraphs of a DOT text, with their kinds.
std::multiset<Edge> edgesOf(const std::string& dot) {
    const std::regex edge(R"re(^  p([0-9]+) -> p([0-9]+) \[class="([a-z-]+)")re");
    std::multiset<Edge> edges;
    std::istringstream lines(dot);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, edge)) {
            edges.emplace(std::stoi(match[1]), std::stoi(match[2]), match[3]);
        }
    }
    return edges;
}

TEST(GraphCommand, DotIsTheDefaultWithANodePerParagraphOnTheMap) {
    TempFolder folder;
    const ToolRun run = callTool({"graph", kMapBook});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("digraph story {", 0), 0u);
    const std::map<int, DotNode> nodes = nodesOf(run.out);
    std::set<int> numbers;
    for (const auto& [number, node] : nodes) {
        numbers.insert(number);
    }
    // Pages with text, the fixed roles the reader opens (5 and 6 are its own pages), and the
    // target without text; not 0 or 7, which nothing shows.
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 20, 30, 40, 41}));

    const std::map<int, DotNode> expected = {
        {1, {"paragraph fixed", R"(1\nThe gate\n[start])"}},
        {2, {"paragraph fixed", R"(2\nStart again\n[RESTART screen])"}},
        {5, {"paragraph fixed built-in", R"(5\n[Information Screen, built in])"}},
        // The title the engine shows in a new reader's state, from the block that is shown.
        {10, {"paragraph", R"(10\nThe dark hall)"}},
        {12, {"paragraph ending", R"(12\nThe top\n[ending])"}},
        {14, {"paragraph missing", R"(14\n[no text])"}},
        {40, {"paragraph unreachable", R"(40\nLost room\n[unreachable])"}},
        {41, {"paragraph ending unreachable", R"(41\nHidden\n[ending, unreachable])"}},
    };
    for (const auto& [number, node] : expected) {
        ASSERT_TRUE(nodes.contains(number)) << number;
        EXPECT_EQ(nodes.at(number).classes, node.classes) << "paragraph " << number;
        EXPECT_EQ(nodes.at(number).label, node.label) << "paragraph " << number;
    }
}

TEST(GraphCommand, DotHasAnEdgePerLinkWithItsKindAndALegendOfEveryKind) {
    TempFolder folder;
    const ToolRun run = callTool({"graph", kMapBook, "--format", "dot"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::multiset<Edge> expected = {
        {1, 10, "go-to"},      {1, 20, "side-in"}, {1, 11, "next"},        {1, 3, "prev"},
        {2, 1, "restart"},     {2, 41, "restart"}, {2, 12, "restart"},     {2, 11, "restart"},
        {5, 30, "detail"},     {10, 12, "chance"}, {10, 13, "chance"},     {10, 11, "setter"},
        {10, 12, "answer"},    {10, 13, "answer"}, {10, 12, "percentage"}, {10, 13, "percentage"},
        {10, 1, "percentage"}, {11, 12, "setter"}, {11, 13, "setter"},     {11, 14, "go-to"},
        {12, 2, "side-in"},    {13, 1, "setter"},  {20, 1, "side-out"},    {40, 1, "go-to"},
    };
    EXPECT_EQ(edgesOf(run.out), expected);
    // The legend is one node, a table in the top row, not a box of nodes and edges beside it.
    const std::size_t legend = run.out.find("  legend [id=\"legend\", class=\"legend\"");
    ASSERT_NE(legend, std::string::npos);
    const std::string table = run.out.substr(legend, run.out.find('\n', legend) - legend);
    EXPECT_NE(run.out.find("{ rank=min; legend; }"), std::string::npos);
    EXPECT_EQ(run.out.find("legend_"), std::string::npos);
    for (const char* kind :
         {"go-to (M)", "side page in (g)", "side page out (m)", "setter (N Q R r)", "chance (L)",
          "percentage (d)", "answer (S)", "restart (u", "Next (n)", "Prev (p)", "detail page",
          "ending", "unreachable", "no text", "fixed role"}) {
        EXPECT_NE(table.find(std::string(">") + kind), std::string::npos) << kind;
    }
}

using LabelledEdge = std::tuple<int, int, std::string, std::string>;

// The labelled edges between paragraphs of a DOT text: source, target, kind and label.
std::set<LabelledEdge> labelledEdgesOf(const std::string& dot) {
    const std::regex edge(
        R"re(^  p([0-9]+) -> p([0-9]+) \[class="([a-z-]+)".*, x?label="((?:[^"\\]|\\.)*)"\];$)re");
    std::set<LabelledEdge> edges;
    std::istringstream lines(dot);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, edge)) {
            edges.emplace(std::stoi(match[1]), std::stoi(match[2]), match[3], match[4]);
        }
    }
    return edges;
}

TEST(GraphCommand, EdgesSayTheButtonTheAnswerOrTheBandOfTheRoll) {
    const std::string labelsBook = std::string(VELMORA_SOURCE_DIR) + "/tests/graph/books/labels";
    struct Case {
        std::string book;
        LabelledEdge edge;
    };
    const Case cases[] = {
        {labelsBook, {1, 10, "go-to", "Go up the steps"}},
        // Two answers that lead to one page are one edge; a wrong or empty one goes on.
        {labelsBook, {1, 11, "answer", "(river) / (a river)"}},
        {labelsBook, {1, 12, "answer", "any other answer"}},
        {labelsBook, {1, 10, "chance", "1-5"}},
        {labelsBook, {1, 12, "chance", "6-20"}},
        {labelsBook, {1, 10, "percentage", "1-30"}},
        {labelsBook, {1, 11, "percentage", "31-50"}},
        {labelsBook, {1, 12, "percentage", "51-100"}},
        // A roll in a block a new reader's state skips, setters, a restart button, a detail.
        {kMapBook, {10, 12, "chance", "1-10"}},
        {kMapBook, {10, 13, "chance", "11-20"}},
        {kMapBook, {10, 11, "setter", "Take the lamp"}},
        {kMapBook, {10, 1, "percentage", "71-100"}},
        {kMapBook, {2, 12, "restart", "Back to"}},
        {kMapBook, {5, 30, "detail", "lamp"}},
        {kMapBook, {20, 1, "side-out", "Back"}},
    };
    std::map<std::string, std::set<LabelledEdge>> edges;
    for (const Case& expected : cases) {
        SCOPED_TRACE(std::get<3>(expected.edge));
        if (!edges.contains(expected.book)) {
            const ToolRun run = callTool({"graph", expected.book});
            ASSERT_EQ(run.exitCode, 0) << run.err;
            edges[expected.book] = labelledEdgesOf(run.out);
        }
        EXPECT_TRUE(edges[expected.book].contains(expected.edge));
    }
    // Next, Prev and the dotted restart edges to where an `s` records the point say nothing.
    for (const LabelledEdge& edge : edges[kMapBook]) {
        EXPECT_NE(std::get<2>(edge), "next");
        EXPECT_NE(std::get<2>(edge), "prev");
        EXPECT_NE(std::get<1>(edge), 41);
    }
}

TEST(GraphCommand, TextIsQuotedForDotAndTheBookEightBitTextBecomesUtf8) {
    TempFolder folder;
    folder.write("src/book.txt",
                 "[book]\ntitle: Say \"hi\" \\ bye\n"
                 "[paragraph 1]\n<H>Caf\xC3\xA9 \"Noir\"<J> <P> Here. <M \"On\" 2> <G>\n"
                 "[paragraph 2]\nx <G>\n[paragraph 3]\ny <G>\n[paragraph 4]\nz <G>\n");
    const ToolRun run = callTool({"graph", (folder.path() / "src").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(R"(label="Say \"hi\" \\ bye")"), std::string::npos) << run.out;
    // Its one button opens the RESTART screen, the menu's way: the start is an ending too.
    EXPECT_EQ(nodesOf(run.out).at(1).label, "1\\nCaf\xC3\xA9 \\\"Noir\\\"\\n[start, ending]");
}

struct ShownTextCase {
    const char* format;
    std::vector<std::string> shown;  // each appears in the map as written
};

// The book holds é, ’ and € as Windows-1252 bytes (’ and € among the 0x80 to 0x9F that are
// not Latin-1): the map shows them as written in every format, the HTML's page data too.
TEST(GraphCommand, EveryFormatShowsTheBooksCharactersAsWritten) {
    const std::string book = std::string(VELMORA_SOURCE_DIR) + "/tests/tools/books/accents";
    const std::string bookTitle = "Le caf\xC3\xA9 d\xE2\x80\x99\xC3\x89mile \xE2\x82\xAC";
    const std::string pageTitle = "Caf\xC3\xA9\xE2\x80\x99s \xE2\x82\xAC";
    const std::string label = "L\xE2\x80\x99\xC3\xA9t\xC3\xA9 \xC3\xA0 c\xC3\xB4t\xC3\xA9";
    const std::string answer = "(cr\xC3\xA8me)";
    const std::vector<ShownTextCase> cases = {
        {"dot", {bookTitle, pageTitle, label, answer}},
        {"svg",
         {">" + bookTitle + "</text>", ">" + pageTitle + "</text>", ">" + label + "</text>",
          ">" + answer + "</text>"}},
        {"html",
         {"<title>Story map: " + bookTitle + "</title>", ">" + pageTitle + "</text>",
          ">" + label + "</text>"}},
    };
    for (const ShownTextCase& c : cases) {
        SCOPED_TRACE(c.format);
        if (std::string(c.format) != "dot" && !dotInstalled()) {
            continue;  // Graphviz draws the SVG
        }
        const ToolRun run = callTool({"graph", book, "--format", c.format});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const std::string& text : c.shown) {
            EXPECT_NE(run.out.find(text), std::string::npos) << text;
        }
        if (std::string(c.format) == "html") {
            const json page = pagesOf(run.out)["1"];
            EXPECT_EQ(page["title"], pageTitle);
            EXPECT_EQ(page["text"],
                      "It\xE2\x80\x99s 5 \xE2\x82\xAC for the cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                      "e. ");
        }
    }
}

TEST(GraphCommand, NamedParagraphsShowTheirNamesAndTargetsByNameAreEdges) {
    TempFolder folder;
    folder.write("src/book.txt",
                 "[paragraph 1]\n<H>Gate<J> <P> In. <M \"Yard\" @yard> <G>\n"
                 "[paragraph 2]\nx <G>\n[paragraph 3]\ny <G>\n[paragraph 4]\nz <G>\n"
                 "[paragraph 20 yard]\n<H>The yard<J> <P> Out. <m \"Back\" 1> <G>\n");
    const ToolRun run = callTool({"graph", (folder.path() / "src").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(nodesOf(run.out).at(20).label, R"(20 yard\nThe yard)");
    EXPECT_EQ(nodesOf(run.out).at(1).label, R"(1\nGate\n[start])");
    EXPECT_EQ(edgesOf(run.out), (std::multiset<Edge>{{1, 20, "go-to"}, {20, 1, "side-out"}}));
}

TEST(GraphCommand, SvgIsDrawnByGraphvizWithTheNodesAndEdgeKinds) {
    if (!dotInstalled()) {
        GTEST_SKIP() << "Graphviz's dot is not on the PATH";
    }
    TempFolder folder;
    const auto out = folder.path() / "map.svg";
    const ToolRun run = callTool({"graph", kMapBook, "--format", "svg", "--out", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string svg = readFile(out);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_NE(svg.find("<g id=\"p10\" class=\"node paragraph\">"), std::string::npos);
    EXPECT_NE(svg.find(">The dark hall</text>"), std::string::npos);
    EXPECT_NE(svg.find("class=\"edge chance\""), std::string::npos);
}

TEST(GraphCommand, HtmlIsOneFileWithTheSvgTheSearchAndThePageTexts) {
    if (!dotInstalled()) {
        GTEST_SKIP() << "Graphviz's dot is not on the PATH";
    }
    TempFolder folder;
    const auto out = folder.path() / "map.html";
    const ToolRun run = callTool({"graph", kMapBook, "--format", "html", "--out", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string html = readFile(out);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_EQ(html.find("<?xml"), std::string::npos);
    EXPECT_NE(html.find("<g id=\"p41\" class=\"node paragraph ending unreachable\">"),
              std::string::npos);
    EXPECT_NE(html.find("<input id=\"search\""), std::string::npos);
    // The prose as the page shows it: the break the engine made, no markup, no button labels
    // (those are on the edges), and no mark for blocks that show no text in any branch.
    const json pages = pagesOf(html);
    EXPECT_EQ(pages["10"]["text"], "A dark hall. \nStairs go up. ");
    EXPECT_EQ(pages["10"]["title"], "The dark hall");
    EXPECT_EQ(html.find("The lit hall"), std::string::npos);
    // Nothing is loaded from elsewhere.
    for (const char* outside : {"src=", "href=", "<link", "@import", "url("}) {
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    }
}

// A page's text shows every branch of its blocks, each after its condition, the variable by
// its name in the source; the engine builds each branch.
TEST(GraphCommand, HtmlPageTextShowsEveryBranchWithItsCondition) {
    if (!dotInstalled()) {
        GTEST_SKIP() << "Graphviz's dot is not on the PATH";
    }
    struct Case {
        const char* source;
        const char* text;
    };
    const Case cases[] = {
        {"<O (%{lamp} = 1)>{The lamp burns. <U>}<E>{It is dark. <U>} <G>",
         "[if (%{lamp} = 1)] The lamp burns. \n[else] It is dark. \n[end] "},
        {"Before. <O (X %1)>{A.}<o (%{lamp} x 0)>{B.}<E>{C.} After. <G>",
         "Before. [if (X %{oil})] A. [else if (%{lamp} x 0)] B. [else] C. [end] After. "},
        // Two chains: text between them ends the first.
        {"<O (X %{lamp})>{One.} Middle. <E>{Two.} <G>",
         "[if (X %{lamp})] One. [end] Middle. [else] Two. [end] "},
        // A variable the source gives no name keeps its number.
        {"<O (%2 = 0)>{Shown.} <G>", "[if (%2 = 0)] Shown. [end] "},
        // A chain that shows no text in any branch is not marked.
        {"Here. <O (X %{lamp})>{<U>} There. <G>", "Here. There. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TempFolder folder;
        folder.write("src/book.txt", std::string("[variable 0 lamp]\nvalues: out | lit\n"
                                                 "[variable 1 oil]\nvalues: none | some\n"
                                                 "[variable 2]\nvalues: a | b\n"
                                                 "[paragraph 1]\n") +
                                         c.source +
                                         "\n[paragraph 2]\nx <G>\n[paragraph 3]\ny <G>\n"
                                         "[paragraph 4]\nz <G>\n");
        const ToolRun run =
            callTool({"graph", (folder.path() / "src").string(), "--format", "html"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(pagesOf(run.out)["1"]["text"], c.text);
    }
}

TEST(GraphCommand, TextInTheHtmlCannotEndItsScript) {
    if (!dotInstalled()) {
        GTEST_SKIP() << "Graphviz's dot is not on the PATH";
    }
    TempFolder folder;
    folder.write("src/book.txt",
                 "[book]\ntitle: </script><b>x\n"
                 "[paragraph 1]\nOne. <G>\n[paragraph 2]\nx <G>\n[paragraph 3]\ny <G>\n"
                 "[paragraph 4]\nz <G>\n");
    const ToolRun run = callTool({"graph", (folder.path() / "src").string(), "--format", "html"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::size_t scriptEnds = 0;
    for (std::size_t at = run.out.find("</script>"); at != std::string::npos;
         at = run.out.find("</script>", at + 1)) {
        ++scriptEnds;
    }
    EXPECT_EQ(scriptEnds, 2u);  // the page data and the script
    EXPECT_EQ(run.out.find("<b>x"), std::string::npos);
}

struct DotFailureCase {
    const char* name;
    const char* format;
    std::string fakeDot;  // the script put on the PATH as `dot`; none when empty
    const char* said;     // what the error says
};

TEST(GraphCommand, WithoutAWorkingDotSvgAndHtmlFailWithAClearError) {
    const std::vector<DotFailureCase> cases = {
        {"missing", "svg", "", "Graphviz's dot is not on the PATH"},
        {"missing", "html", "", "Graphviz's dot is not on the PATH"},
        {"failing", "svg", "#!/bin/sh\necho 'Error: syntax error in line 3' >&2\nexit 3\n",
         "dot failed with exit code 3: Error: syntax error in line 3"},
        {"silent", "svg", "#!/bin/sh\nexit 0\n", "dot gave no SVG"},
    };
    for (const DotFailureCase& c : cases) {
        TempFolder folder;
        std::filesystem::create_directories(folder.path() / "bin");
        if (!c.fakeDot.empty()) {
            folder.write("bin/dot", c.fakeDot);
            std::filesystem::permissions(folder.path() / "bin/dot",
                                         std::filesystem::perms::owner_all);
        }
        const auto out = folder.path() / "map.out";
        // The tool looks for dot on its PATH: a process of its own gets one without it.
        const ToolRun run =
            runTool(folder, {"graph", kMapBook, "--format", c.format, "--out", out.string()},
                    {{}, {{"PATH", (folder.path() / "bin").string()}}});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_NE(run.err.find(std::string("velmora graph: ") + c.said), std::string::npos)
            << c.name << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
}

TEST(GraphCommand, ABadSourceOrCommandLineIsReported) {
    TempFolder folder;
    folder.write("src/book.txt", "[paragraph 1]\nOne. <G>\n[chapter 2]\n");
    const ToolRun broken = callTool({"graph", (folder.path() / "src").string()});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("book.txt:3: unknown section [chapter 2]"), std::string::npos)
        << broken.err;
    EXPECT_EQ(broken.out, "");

    const ToolRun badFormat = callTool({"graph", kMapBook, "--format", "png"});
    EXPECT_EQ(badFormat.exitCode, 2);
    EXPECT_EQ(badFormat.out, "");
}

}  // namespace
}  // namespace velmora
