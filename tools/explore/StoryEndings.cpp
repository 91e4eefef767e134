#include "tools/explore/StoryEndings.h"

#include <array>

#include "tools/checker/BookLinks.h"

namespace velmora {

namespace {

// Which paragraphs some way through the book shows in the main section. The story starts in
// it, and so does every restart point's paragraph; the menu's pages open on the side. A
// restart button's link to a page whose `s` records the point is left out: the point keeps
// the main section's page of that moment, which was shown there already.
std::vector<bool> shownInMainSection(const CompiledBook& book, const std::vector<BookLink>& links) {
    std::vector<std::vector<const BookLink*>> from(kParagraphCount);
    for (const BookLink& link : links) {
        if (link.command != MarkupCommand::RecordRestart) {
            from[link.from].push_back(&link);
        }
    }
    // seen[section][paragraph], section 1 the main one.
    std::array<std::vector<bool>, 2> seen = {std::vector<bool>(kParagraphCount, false),
                                             std::vector<bool>(kParagraphCount, false)};
    std::vector<std::pair<int, bool>> queue;
    const auto reach = [&](int paragraph, bool main) {
        if (paragraph >= 0 && paragraph < kParagraphCount && !seen[main][paragraph]) {
            seen[main][paragraph] = true;
            queue.emplace_back(paragraph, main);
        }
    };
    reach(kStoryStartPage - 1, true);
    for (int point = 0; point < kRestartPointCount; ++point) {
        reach(book.book().restarts[point].paragraph, true);
    }
    for (int paragraph = kRestartScreenPage - 1; paragraph < kHintsPage; ++paragraph) {
        reach(paragraph, false);
    }
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const auto [paragraph, main] = queue[next];
        for (const BookLink* link : from[paragraph]) {
            reach(link->to, linkLeadsIntoMain(*link, main));
        }
    }
    // A paragraph no way reaches keeps its place among the story's pages.
    std::vector<bool> shown(kParagraphCount, false);
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        shown[paragraph] = seen[1][paragraph] || !seen[0][paragraph];
    }
    return shown;
}

}  // namespace

bool isMenuParagraph(int paragraph) {
    return paragraph >= kRestartScreenPage - 1 && paragraph <= kHintsPage - 1;
}

// As the reader's navigation does.
bool linkLeadsIntoMain(const BookLink& link, bool fromMain) {
    switch (link.kind) {
        case LinkKind::SideIn:
        case LinkKind::Detail:
            return false;
        case LinkKind::SideOut:
        case LinkKind::Restart:
            return true;
        default:
            return fromMain;
    }
}

StoryEndings::StoryEndings(const CompiledBook& book) : ending_(kParagraphCount, false) {
    const std::vector<BookLink> links = bookLinks(book);
    const std::vector<ParagraphMarks> marks = paragraphMarks(book, links);
    const std::vector<bool> inMain = shownInMainSection(book, links);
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
        // On a page shown only on the side, Rtrn leads back: it ends nothing.
        if (!leadsOn[paragraph] && inMain[paragraph]) {
            ending_[paragraph] = true;
            endings_.push_back(paragraph);
        }
    }
}

bool StoryEndings::isEnding(int paragraph) const {
    return paragraph >= 0 && paragraph < kParagraphCount && ending_[paragraph];
}

}  // namespace velmora
