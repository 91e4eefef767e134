// The story map of a book: a node per paragraph that has text, has a fixed role or is named by
// a link, with what the engine shows of it (its title and prose), and the links between them.
// The text comes from the page items the engine builds in a new reader's state, never from
// the markup; the branches a new reader does not see are built by the engine on their own,
// from where the checker's build found the page's blocks.
#pragma once

#include <string>
#include <vector>

#include "tools/checker/BookLinks.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {

struct GraphNode {
    int paragraph = 0;
    std::string label;  // "20 yard" for a named paragraph, "20" for another
    std::string title;  // the page's first title, UTF-8; empty when it has none
    // The prose as the page shows it, UTF-8: a line break is "\n", a paragraph break "\n\n",
    // a tab "\t". Titles, pictures and controls are left out. A page with blocks shows every
    // branch, each after its condition: "[if (X %{lamp})] ... [else] ... [end]".
    std::string text;
    ParagraphMarks marks;
};

struct StoryGraph {
    std::string bookTitle;         // UTF-8
    std::vector<GraphNode> nodes;  // by paragraph number
    std::vector<BookLink> links;
    // For each link, what it says on the map: the button's label, the answer, the band of the
    // die ("1-10"), the item of a detail page; several joined with " / "; "" for none.
    std::vector<std::string> linkLabels;
};

StoryGraph buildStoryGraph(const CompiledBook& book);

}  // namespace velmora
