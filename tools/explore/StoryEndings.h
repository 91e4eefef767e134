// Which paragraphs end the story: their markup offers no way on in any state (no hotword and
// no Next or Prev target, in any branch), as the checker's builds of every paragraph find it
// (tools/checker/BookLinks.h). The menu's pages (2 to 6) are never endings, and a button that
// only opens one of them (`<g "Go back to a restart point" 2>`) is the menu's way, not a way
// on. A paragraph that no way through the book shows in the main section (a side page opened
// by `g`, a page reached from one, a detail page) is no ending either. A state is an ending
// when the reader stands on an ending in the main section: on a side page Rtrn still leads
// back.
#pragma once

#include <vector>

#include "tools/checker/BookLinks.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {

// The RESTART screen, objective, credits, Information Screen and hints: the menu opens them.
bool isMenuParagraph(int paragraph);
// Whether a link taken on a page shown in the main section (`fromMain`) or on the side leads
// into the main section: `g` and a detail page open side pages, `m` and a restart button lead
// into the main section, every other way stays in the section it was taken in.
bool linkLeadsIntoMain(const BookLink& link, bool fromMain);

class StoryEndings {
  public:
    explicit StoryEndings(const CompiledBook& book);

    bool isEnding(int paragraph) const;
    bool isEndingState(int paragraph, bool inMainSection) const {
        return inMainSection && isEnding(paragraph);
    }
    const std::vector<int>& endings() const { return endings_; }
    // The paragraphs with text a story could show: the menu's pages and the detail pages that
    // only the Information Screen opens are left out.
    const std::vector<int>& storyParagraphs() const { return storyParagraphs_; }

  private:
    std::vector<bool> ending_;
    std::vector<int> endings_;
    std::vector<int> storyParagraphs_;
};

}  // namespace velmora
