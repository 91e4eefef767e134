#include "tools/velmora/GraphModel.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "tools/checker/PageChecker.h"
#include "tools/compiler/Utf8ToWindows1252.h"
#include "tools/harness/HeadlessPage.h"

namespace velmora {

namespace {

// The book holds its text in Windows-1252; the map is written in UTF-8.
using compiler::windows1252ToUtf8;

struct PageText {
    std::string title;
    std::string text;
};

// Blanks at both ends of a title go; the reader's words each end with one.
std::string trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What a build's items show as text: prose, and breaks and tabs as characters.
std::string shownText(const PageItemList& items) {
    std::string shown;
    for (int i = 0; i < items.count(); ++i) {
        const PageItem& item = items.item(i);
        switch (item.kind) {
            case PageItemKind::Text:
                shown += windows1252ToUtf8(item.text);
                break;
            case PageItemKind::LineBreak:
                shown += "\n";
                break;
            case PageItemKind::ParagraphBreak:
                shown += "\n\n";
                break;
            case PageItemKind::Tab:
                shown += "\t";
                break;
            default:
                break;
        }
    }
    return shown;
}

std::string firstTitle(const PageItemList& items) {
    for (int i = 0; i < items.count(); ++i) {
        if (items.item(i).kind == PageItemKind::Title) {
            return trimmed(windows1252ToUtf8(items.item(i).text));
        }
    }
    return "";
}

// A page usually starts with a break after its title.
std::string withoutLeadingBreaks(const std::string& text) {
    const std::size_t first = text.find_first_not_of("\n ");
    return first == std::string::npos ? "" : text.substr(first);
}

// What the page shows in a new reader's state.
PageText pageTextOf(const Book& book, int paragraph) {
    const auto page = std::make_unique<HeadlessPage>(book);
    page->build(paragraph + 1);
    return {firstTitle(page->items), withoutLeadingBreaks(shownText(page->items))};
}

// A stretch [start, end) of a paragraph's text, built by the engine on its own (as the checker
// builds the parts a page's build leaves unread).
struct Stretch {
    int start = 0;
    int end = 0;
    bool titleMode = false;
};

std::unique_ptr<HeadlessPage> builtStretch(const Book& book, const std::string& text,
                                           const Stretch& stretch, bool restartPointsReached) {
    auto page = std::make_unique<HeadlessPage>(book);
    if (restartPointsReached) {
        for (int point = 0; point < kRestartPointCount; ++point) {
            page->story.restartPoint(point).reached = 1;
        }
    }
    page->engine.state().titleMode = stretch.titleMode;
    const std::string part = text.substr(stretch.start, stretch.end - stretch.start);
    page->engine.runMarkup(part.c_str());
    return page;
}

// The prose a stretch shows, with what it leaves pending at its end (a block's text is handed
// to the page only by the command after the block).
std::string stretchText(const Book& book, const std::string& text, const Stretch& stretch) {
    const auto page = builtStretch(book, text, stretch, false);
    std::string shown = shownText(page->items);
    if (!page->engine.state().titleMode) {
        shown += windows1252ToUtf8(page->engine.state().pendingText);
    }
    return shown;
}

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \n\t") == std::string::npos;
}

// The blocks of a page that stand one after the other (a block the checker met inside
// another, on a page with unclosed braces, is left to the outer one).
std::vector<checker::PageFacts::Block> pageBlocks(const checker::PageFacts& facts, int length) {
    std::vector<checker::PageFacts::Block> blocks;
    int reached = 0;
    for (checker::PageFacts::Block block : facts.blocks) {
        if (block.open < reached) {
            continue;
        }
        if (block.close < 0) {
            block.close = length;
        }
        reached = block.close + 1;
        blocks.push_back(block);
    }
    return blocks;
}

// The stretches that make up a page: the text outside the blocks (each block's deciding
// command included) and each block's content, in order. A page without blocks is one stretch.
std::vector<Stretch> pageStretches(const std::vector<checker::PageFacts::Block>& blocks,
                                   int length) {
    std::vector<Stretch> stretches;
    int from = 0;
    bool titleMode = false;
    for (const checker::PageFacts::Block& block : blocks) {
        stretches.push_back({from, block.open, titleMode});
        stretches.push_back({block.open + 1, block.close, block.titleMode});
        from = std::min(block.close + 1, length);
        titleMode = block.titleMode;
    }
    stretches.push_back({from, length, titleMode});
    return stretches;
}

// A deciding command's condition as the source could write it: each variable the evaluator
// read as `%n` is given its name, `%{name}`, when the source names it.
std::string namedCondition(const checker::PageFacts::Block& block, const checker::PageFacts& facts,
                           const BookNames& names) {
    std::string command = block.command;
    std::vector<std::pair<int, int>> uses;  // place in the command, variable
    for (const auto& [variable, offset] : facts.variableUses) {
        const int at = offset - (block.commandOffset + 1);
        if (at > 0 && at < static_cast<int>(command.size()) && command[at] == '%') {
            uses.emplace_back(at, variable);
        }
    }
    std::sort(uses.rbegin(), uses.rend());
    for (const auto& [at, variable] : uses) {
        const std::string number = std::to_string(variable);
        if (!names.variables[variable].empty() &&
            command.compare(at + 1, number.size(), number) == 0) {
            command.replace(at, number.size() + 1, "%{" + names.variables[variable] + "}");
        }
    }
    return trimmed(windows1252ToUtf8(command.substr(1)));
}

// "[if (X %{lamp})]", "[else if ...]", "[else]", or for a restart button's block the moment
// it is shown.
std::string branchMark(const checker::PageFacts::Block& block, const checker::PageFacts& facts,
                       const BookNames& names) {
    const std::optional<MarkupCommand> command = markupCommandFromLetter(block.command[0]);
    switch (command.value_or(MarkupCommand::If)) {
        case MarkupCommand::ElseIf:
            return "[else if " + namedCondition(block, facts, names) + "] ";
        case MarkupCommand::Else:
            return "[else] ";
        case MarkupCommand::RestartButton:
            for (const checker::PageFacts::RestartUse& use : facts.restartUses) {
                if (use.offset > block.commandOffset && use.offset < block.open) {
                    return "[once restart point " + std::to_string(use.point) + " is recorded] ";
                }
            }
            return "[once its restart point is recorded] ";
        default:
            return "[if " + namedCondition(block, facts, names) + "] ";
    }
}

// A mark stands apart from the text before it.
void addSpaced(std::string& text, const std::string& mark) {
    if (!text.empty() && text.back() != ' ' && text.back() != '\n') {
        text += ' ';
    }
    text += mark;
}

bool continuesChain(const checker::PageFacts::Block& block) {
    const std::optional<MarkupCommand> command = markupCommandFromLetter(block.command[0]);
    return command == MarkupCommand::ElseIf || command == MarkupCommand::Else;
}

// The page's prose with every branch: the text outside the blocks as the engine builds it,
// and each chain of blocks (an `O` or `u` and the `o` and `E` right after it) with each
// block's condition before its text and "[end]" after the chain. A chain that shows no text
// in any branch is left out.
std::string textWithBranches(const CompiledBook& book, const checker::PageFacts& facts,
                             const std::string& text) {
    const int length = static_cast<int>(text.size());
    const std::vector<checker::PageFacts::Block> blocks = pageBlocks(facts, length);
    const std::vector<Stretch> stretches = pageStretches(blocks, length);
    std::vector<std::string> parts;
    for (const Stretch& stretch : stretches) {
        parts.push_back(stretchText(book.book(), text, stretch));
    }
    std::string shown = parts[0];
    for (std::size_t first = 0; first < blocks.size();) {
        // The chain: blocks joined by nothing but blank text between them.
        std::size_t last = first;
        while (last + 1 < blocks.size() && continuesChain(blocks[last + 1]) &&
               isBlank(parts[2 * last + 2])) {
            ++last;
        }
        std::string chain = shown;
        bool showsText = false;
        for (std::size_t i = first; i <= last; ++i) {
            addSpaced(chain, branchMark(blocks[i], facts, book.names()));
            chain += parts[2 * i + 1];
            showsText = showsText || !isBlank(parts[2 * i + 1]);
        }
        if (showsText) {
            addSpaced(chain, "[end] ");
            shown = std::move(chain);
        }
        shown += parts[2 * last + 2];
        first = last + 1;
    }
    return withoutLeadingBreaks(shown);
}

// What each link says on the map, gathered from the hotwords the engine declares: the labels
// of the buttons, the answers, the bands of the dice.
class LinkLabels {
  public:
    void add(int from, int to, LinkKind kind, const std::string& label) {
        std::vector<std::string>& list = labels_[{from, to, kind}];
        if (!label.empty() && std::find(list.begin(), list.end(), label) == list.end()) {
            list.push_back(label);
        }
    }
    // Several ways between the same pages are one edge: its labels are joined.
    std::string of(const BookLink& link) const {
        const auto found = labels_.find({link.from, link.to, link.kind});
        std::string joined;
        if (found != labels_.end()) {
            for (const std::string& label : found->second) {
                joined += (joined.empty() ? "" : " / ") + label;
            }
        }
        return joined;
    }

  private:
    std::map<std::tuple<int, int, LinkKind>, std::vector<std::string>> labels_;
};

std::string band(int low, int high) {
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
}

// The numbers of a die of `sides` that lead to each target, tried in order as the reader
// tries them: a roll up to the first upper end leads to the first target, and so on; what is
// left leads to `otherwise`.
void addBands(int from, LinkKind kind, int sides, const std::vector<std::pair<int, int>>& bands,
              int otherwise, LinkLabels& labels) {
    int low = 1;
    for (const auto& [upper, target] : bands) {
        if (upper >= low && low <= sides) {
            labels.add(from, target, kind, band(low, std::min(upper, sides)));
            low = upper + 1;
        }
    }
    if (low <= sides) {
        labels.add(from, otherwise, kind, band(low, sides));
    }
}

void addAnswer(int from, const char* answer, int target, LinkLabels& labels) {
    if (answer[0] != '\0') {
        labels.add(from, target, LinkKind::Answer, "(" + windows1252ToUtf8(answer) + ")");
    }
}

void addHotwordLabels(const Book& book, int from, const Hotword& hotword,
                      const std::string& buttonLabel, LinkLabels& labels) {
    const std::string label = buttonLabel.empty() ? "[picture]" : windows1252ToUtf8(buttonLabel);
    switch (hotword.kind) {
        case HotwordKind::GoTo:
            labels.add(from, hotword.target, LinkKind::GoTo, label);
            break;
        case HotwordKind::SidePage:
            labels.add(from, hotword.target, LinkKind::SideIn, label);
            break;
        case HotwordKind::MainSection:
            labels.add(from, hotword.target, LinkKind::SideOut, label);
            break;
        case HotwordKind::SetFlag:
        case HotwordKind::ClearFlag:
        case HotwordKind::SetValue:
            labels.add(from, hotword.target, LinkKind::Setter, label);
            break;
        case HotwordKind::Chance:
            addBands(from, LinkKind::Chance, 20, {{hotword.value, hotword.target}},
                     hotword.elseTarget, labels);
            break;
        case HotwordKind::Percentage:
            addBands(from, LinkKind::Percentage, 100,
                     {{hotword.value, hotword.target},
                      {hotword.threshold2, hotword.target2},
                      {hotword.threshold3, hotword.target3}},
                     hotword.elseTarget, labels);
            break;
        case HotwordKind::Answer:
            addAnswer(from, hotword.answer1, hotword.target, labels);
            addAnswer(from, hotword.answer2, hotword.target2, labels);
            addAnswer(from, hotword.answer3, hotword.target3, labels);
            labels.add(from, hotword.elseTarget, LinkKind::Answer, "any other answer");
            break;
        case HotwordKind::Restart:
            if (hotword.variable >= 0 && hotword.variable < kRestartPointCount) {
                labels.add(from, book.restarts[hotword.variable].paragraph, LinkKind::Restart,
                           label);
            }
            break;
        case HotwordKind::None:
            break;
    }
}

// Every hotword of every stretch of a page, each built with every restart point reached so
// that restart buttons are made too.
void addPageLabels(const Book& book, int paragraph, const std::string& text,
                   const std::vector<Stretch>& stretches, LinkLabels& labels) {
    for (const Stretch& stretch : stretches) {
        const auto page = builtStretch(book, text, stretch, true);
        for (int i = 0; i < page->engine.state().hotwordCount && i < kHotwordCapacity; ++i) {
            const Hotword& hotword = page->engine.hotword(i);
            const ControlRecord* control = page->platform.control(hotword.controlId);
            addHotwordLabels(book, paragraph, hotword, control != nullptr ? control->text : "",
                             labels);
        }
    }
}

// The Information Screen's button for an item opens its detail page: the edge says the item.
void addDetailLabels(const CompiledBook& book, LinkLabels& labels) {
    for (int variable = 0; variable < kVariableCount; ++variable) {
        const VariableDefinition& definition = book.book().variables[variable];
        if (book.sourceMap().detailLines[variable] != 0 && definition.name != nullptr) {
            labels.add(kInformationPage - 1, definition.detailParagraph, LinkKind::Detail,
                       windows1252ToUtf8(definition.name));
        }
    }
}

std::vector<bool> namedByLink(const std::vector<BookLink>& links) {
    std::vector<bool> named(kParagraphCount, false);
    for (const BookLink& link : links) {
        named[link.to] = true;
    }
    return named;
}

}  // namespace

StoryGraph buildStoryGraph(const CompiledBook& book) {
    StoryGraph graph;
    graph.bookTitle =
        windows1252ToUtf8(book.book().info.title != nullptr ? book.book().info.title : "");
    graph.links = bookLinks(book);
    const std::vector<ParagraphMarks> marks = paragraphMarks(book, graph.links);
    const std::vector<bool> named = namedByLink(graph.links);
    LinkLabels labels;
    addDetailLabels(book, labels);
    std::vector<Finding> ignored;
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        const ParagraphMarks& mark = marks[paragraph];
        const bool fixedAndOpened =
            mark.role != FixedRole::None && mark.role != FixedRole::NeverShown;
        if (!mark.hasText && !fixedAndOpened && !named[paragraph]) {
            continue;
        }
        GraphNode node{paragraph, book.names().paragraphLabel(paragraph), {}, {}, mark};
        if (mark.hasText) {
            PageText shown = pageTextOf(book.book(), paragraph);
            node.title = std::move(shown.title);
            // The checker's build tells where the page's blocks stand.
            checker::PageChecker checked(book, paragraph, ignored);
            checked.check();
            ignored.clear();
            const checker::PageFacts& facts = checked.facts();
            const std::string& text = checked.text();
            const int length = static_cast<int>(text.size());
            node.text =
                facts.blocks.empty() ? std::move(shown.text) : textWithBranches(book, facts, text);
            addPageLabels(book.book(), paragraph, text,
                          pageStretches(pageBlocks(facts, length), length), labels);
        }
        graph.nodes.push_back(std::move(node));
    }
    for (const BookLink& link : graph.links) {
        graph.linkLabels.push_back(labels.of(link));
    }
    return graph;
}

}  // namespace velmora
