/*
 * Turns the facts of each page into a list of links between paragraphs, and judges from that list
 * which paragraphs are endings and which are unreachable. bookLinks gathers the facts, orders each
 * page's links by their place in the text and drops repeats; paragraphMarks then takes the list,
 * which should come from the same book. Paragraphs count from 0 and pages from 1, so a page
 * constant less one is a paragraph index.
 */
#include "tools/checker/BookLinks.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

#include "tools/checker/PageChecker.h"

namespace velmora {

namespace {

// linkKindName indexes this by the value of the kind, so the names must stand in the order of
// LinkKind. A name left out would shift those after it and leave the last one empty.
constexpr std::array<std::string_view, kLinkKindCount> kLinkKindNames = {
    "go-to",  "side-in", "side-out", "setter", "chance", "percentage",
    "answer", "restart", "next",     "prev",   "detail",
};

// A link with the place of the command that makes it, for the order.
struct PlacedLink {
    BookLink link;
    int offset = 0;
};

// The range is tested before the table is read, so any number may be asked about.
bool hasText(const Book& book, int paragraph) {
    return paragraph >= 0 && paragraph < kParagraphCount && book.paragraphs[paragraph].block != -1;
}

// For each restart point, the pages whose `s` records it.
std::array<std::vector<int>, kRestartPointCount> recordingPages(
    const std::vector<checker::PageFacts>& pages) {
    std::array<std::vector<int>, kRestartPointCount> recorders;
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        for (const checker::PageFacts::RestartUse& use : pages[paragraph].restartUses) {
            // The point is used as an index without a test, so the facts must hold only points
            // below kRestartPointCount.
            std::vector<int>& list = recorders[use.point];
            // A page that records the same point twice is listed once. Pages are visited in
            // ascending order, so each list is ascending too.
            if (use.command == MarkupCommand::RecordRestart &&
                std::find(list.begin(), list.end(), paragraph) == list.end()) {
                list.push_back(paragraph);
            }
        }
    }
    return recorders;
}

std::vector<PlacedLink> linksOfPage(
    const Book& book, int paragraph, const checker::PageFacts& facts,
    const std::array<std::vector<int>, kRestartPointCount>& recorders) {
    std::vector<PlacedLink> links;
    for (const checker::PageFacts::Target& target : facts.targets) {
        // Targets of commands that have no link kind are left out.
        if (const auto kind = linkKindOf(target.command)) {
            links.push_back({{paragraph, target.paragraph, *kind, target.command}, target.offset});
        }
    }
    for (const checker::PageFacts::RestartUse& use : facts.restartUses) {
        if (use.command != MarkupCommand::RestartButton) {
            continue;
        }
        // The restart point's paragraph may lie outside the book's range, and then only the
        // recording pages give links.
        const int returnsTo = book.restarts[use.point].paragraph;
        if (returnsTo >= 0 && returnsTo < kParagraphCount) {
            links.push_back(
                {{paragraph, returnsTo, LinkKind::Restart, MarkupCommand::RestartButton},
                 use.offset});
        }
        // One button can lead to several pages. If its point has paragraph 4 and pages 7 and 9
        // record it, the button gives links to 4, 7 and 9, all at its own offset.
        for (const int recorder : recorders[use.point]) {
            links.push_back({{paragraph, recorder, LinkKind::Restart, MarkupCommand::RecordRestart},
                             use.offset});
        }
    }
    // Being stable, the sort keeps a button's fixed paragraph ahead of the recording pages, and
    // bookLinks relies on that when it drops repeats.
    std::stable_sort(links.begin(), links.end(),
                     [](const PlacedLink& a, const PlacedLink& b) { return a.offset < b.offset; });
    return links;
}

// The reader's own Information Screen opens the detail page of each item it lists.
void addDetailLinks(const CompiledBook& book, std::vector<PlacedLink>& links) {
    for (int variable = 0; variable < kVariableCount; ++variable) {
        const int detail = book.book().variables[variable].detailParagraph;
        if (book.sourceMap().detailLines[variable] != 0 && detail >= 0 &&
            detail < kParagraphCount) {
            links.push_back({{kInformationPage - 1, detail, LinkKind::Detail, std::nullopt}, 0});
        }
    }
}

// Pages the reader's menu opens beside the story; Rtrn leads back from them, so having no
// link of their own makes them no ending.
bool isMenuPage(FixedRole role) {
    return role == FixedRole::RestartScreen || role == FixedRole::Objective ||
           role == FixedRole::Credits || role == FixedRole::Information || role == FixedRole::Hints;
}

}  // namespace

std::optional<LinkKind> linkKindOf(std::optional<MarkupCommand> command) {
    if (!command) {
        return std::nullopt;
    }
    switch (*command) {
        case MarkupCommand::GoTo:
            return LinkKind::GoTo;
        case MarkupCommand::SidePage:
            return LinkKind::SideIn;
        case MarkupCommand::MainSection:
            return LinkKind::SideOut;
        // These four share one kind, so bookLinks keeps one link when a page uses two of them to
        // reach the same paragraph.
        case MarkupCommand::SetFlag:
        case MarkupCommand::ClearFlag:
        case MarkupCommand::SetValue:
        case MarkupCommand::AddValue:
            return LinkKind::Setter;
        case MarkupCommand::Chance:
            return LinkKind::Chance;
        case MarkupCommand::Percentage:
            return LinkKind::Percentage;
        case MarkupCommand::Answer:
            return LinkKind::Answer;
        case MarkupCommand::RestartButton:
        // Both restart commands give the same kind; only the link's command still tells them
        // apart, and paragraphMarks needs that.
        case MarkupCommand::RecordRestart:
            return LinkKind::Restart;
        case MarkupCommand::NextTarget:
            return LinkKind::Next;
        case MarkupCommand::PrevTarget:
            return LinkKind::Prev;
        default:
            return std::nullopt;
    }
}

std::string_view linkKindName(LinkKind kind) {
    return kLinkKindNames[static_cast<int>(kind)];
}

std::vector<BookLink> bookLinks(const CompiledBook& book) {
    const std::vector<checker::PageFacts> pages = checker::allPageFacts(book);
    const auto recorders = recordingPages(pages);
    std::vector<BookLink> links;
    // The command is not part of the key, so the first link in order lends its command. When a
    // point's paragraph is also a page that records it, the RestartButton link comes first and is
    // the one kept.
    std::set<std::tuple<int, int, LinkKind>> seen;
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        std::vector<PlacedLink> placed =
            linksOfPage(book.book(), paragraph, pages[paragraph], recorders);
        if (paragraph == kInformationPage - 1) {
            // Added after the page's links were sorted, so the detail links come last in spite of
            // their offset 0.
            addDetailLinks(book, placed);
        }
        for (const PlacedLink& entry : placed) {
            const BookLink& link = entry.link;
            if (seen.emplace(link.from, link.to, link.kind).second) {
                links.push_back(link);
            }
        }
    }
    return links;
}

std::string_view fixedRoleName(FixedRole role) {
    switch (role) {
        case FixedRole::None:
            return "";
        case FixedRole::NeverShown:
            return "never shown";
        case FixedRole::Start:
            return "start";
        case FixedRole::RestartScreen:
            return "RESTART screen";
        case FixedRole::Objective:
            return "objective";
        case FixedRole::Credits:
            return "credits";
        case FixedRole::Information:
            return "Information Screen";
        case FixedRole::Hints:
            return "hints";
    }
    return "";
}

FixedRole fixedRoleOf(int paragraph) {
    // The cast needs the values of FixedRole to follow the page numbers from 1 to kHintsPage:
    // paragraph 0 gives value 1. Paragraphs outside that range have no role.
    if (paragraph < 0 || paragraph >= kHintsPage) {
        return FixedRole::None;
    }
    return static_cast<FixedRole>(paragraph + 1);
}

// The ends of each link are used as indexes without a test, so they must be valid paragraph
// numbers. Only single links are looked at, not whole paths: two pages that link just to each
// other both count as reached.
std::vector<ParagraphMarks> paragraphMarks(const CompiledBook& book,
                                           const std::vector<BookLink>& links) {
    const Book& tables = book.book();
    std::vector<ParagraphMarks> marks(kParagraphCount);
    std::vector<bool> leadsOn(kParagraphCount, false);
    std::vector<bool> reached(kParagraphCount, false);
    // The reader opens 1 to 6 by itself and a restart point's paragraph from the RESTART
    // screen; a recording page is reached only by some other way.
    for (int paragraph = kStoryStartPage - 1; paragraph < kHintsPage; ++paragraph) {
        reached[paragraph] = true;
    }
    for (int point = 0; point < kRestartPointCount; ++point) {
        const int paragraph = tables.restarts[point].paragraph;
        if (paragraph >= 0 && paragraph < kParagraphCount) {
            reached[paragraph] = true;
        }
    }
    std::vector<bool> sidePage(kParagraphCount, false);
    for (const BookLink& link : links) {
        // A button to a menu page (`<g "Go back to a restart point" 2>` on a last page) is the
        // menu's way, not the story's, and a detail page opens from the Information Screen.
        if (link.kind != LinkKind::Detail && !isMenuPage(fixedRoleOf(link.to))) {
            leadsOn[link.from] = true;
        }
        // A page that records a restart point is where a button may return to after a visit, so
        // such a link does not count as a first way in. It still counts above as leading on.
        if (link.command != MarkupCommand::RecordRestart) {
            reached[link.to] = true;
        }
        if (link.kind == LinkKind::SideIn || link.kind == LinkKind::Detail) {
            sidePage[link.to] = true;
        }
    }
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        ParagraphMarks& mark = marks[paragraph];
        mark.hasText = hasText(tables, paragraph);
        mark.role = fixedRoleOf(paragraph);
        // A page with text whose only link goes to the RESTART screen leads nowhere in the story
        // and is an ending. Menu, side and detail pages are not endings even without links.
        mark.ending =
            mark.hasText && !leadsOn[paragraph] && !isMenuPage(mark.role) && !sidePage[paragraph];
        mark.unreachable = mark.hasText && !reached[paragraph];
    }
    return marks;
}

}  // namespace velmora
