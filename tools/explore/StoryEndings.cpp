#include "tools/explore/StoryEndings.h"

#include "tools/checker/BookLinks.h"

namespace velmora {

namespace {

// The RESTART screen, objective, credits, Information Screen and hints: the menu opens them.
bool isMenuParagraph(int paragraph) {
    return paragraph >= kRestartScreenPage - 1 && paragraph <= kHintsPage - 1;
}

}  // namespace

StoryEndings::StoryEndings(const CompiledBook& book) : ending_(kParagraphCount, false) {
    const std::vector<BookLink> links = bookLinks(book);
    const std::vector<ParagraphMarks> marks = paragraphMarks(book, links);
    std::vector<bool> leadsOn(kParagraphCount, false);
    std::vector<bool> inStory(kParagraphCount, false);
    std::vector<bool> detailPage(kParagraphCount, false);
    inStory[kStoryStartPage - 1] = true;
    for (const BookLink& link : links) {
        // A button to a menu page (`<g "Go back to a restart point" 2>`) is the menu's way,
        // not the story's; a detail page is opened from the menu's Information Screen.
        if (link.kind != LinkKind::Detail && !isMenuParagraph(link.to)) {
            leadsOn[link.from] = true;
        }
        (link.kind == LinkKind::Detail ? detailPage : inStory)[link.to] = true;
    }
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        if (!marks[paragraph].hasText || isMenuParagraph(paragraph) ||
            (detailPage[paragraph] && !inStory[paragraph])) {
            continue;
        }
        storyParagraphs_.push_back(paragraph);
        if (!leadsOn[paragraph]) {
            ending_[paragraph] = true;
            endings_.push_back(paragraph);
        }
    }
}

bool StoryEndings::isEnding(int paragraph) const {
    return paragraph >= 0 && paragraph < kParagraphCount && ending_[paragraph];
}

}  // namespace velmora
