#include "tools/velmora/GraphModel.h"

#include <memory>

#include "tools/harness/HeadlessPage.h"

namespace velmora {

namespace {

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

// What the page shows as text, item by item, in a new reader's state.
PageText pageTextOf(const Book& book, int paragraph) {
    const auto page = std::make_unique<HeadlessPage>(book);
    page->build(paragraph + 1);
    PageText shown;
    bool titleSeen = false;
    for (int i = 0; i < page->items.count(); ++i) {
        const PageItem& item = page->items.item(i);
        switch (item.kind) {
            case PageItemKind::Title:
                if (!titleSeen) {
                    shown.title = trimmed(latin1ToUtf8(item.text));
                    titleSeen = true;
                }
                break;
            case PageItemKind::Text:
                shown.text += latin1ToUtf8(item.text);
                break;
            case PageItemKind::LineBreak:
                shown.text += "\n";
                break;
            case PageItemKind::ParagraphBreak:
                shown.text += "\n\n";
                break;
            case PageItemKind::Tab:
                shown.text += "\t";
                break;
            default:
                break;
        }
    }
    // A page usually starts with a break after its title.
    const std::size_t first = shown.text.find_first_not_of("\n ");
    shown.text = first == std::string::npos ? "" : shown.text.substr(first);
    return shown;
}

std::vector<bool> namedByLink(const std::vector<BookLink>& links) {
    std::vector<bool> named(kParagraphCount, false);
    for (const BookLink& link : links) {
        named[link.to] = true;
    }
    return named;
}

}  // namespace

std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

StoryGraph buildStoryGraph(const CompiledBook& book) {
    StoryGraph graph;
    graph.bookTitle = latin1ToUtf8(book.book().info.title != nullptr ? book.book().info.title : "");
    graph.links = bookLinks(book);
    const std::vector<ParagraphMarks> marks = paragraphMarks(book, graph.links);
    const std::vector<bool> named = namedByLink(graph.links);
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
            node.text = std::move(shown.text);
        }
        graph.nodes.push_back(std::move(node));
    }
    return graph;
}

}  // namespace velmora
