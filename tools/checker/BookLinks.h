// Where every paragraph of a book leads, as the engine's builds tell it: the links behind
// `velmora graph`. Every paragraph with text is built by the checker's PageChecker (the page
// and the parts its build left unread), so a link in a skipped block or an untaken branch is
// found as well; nothing here reads the markup a second way.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "markup/MarkupCommand.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {

// What kind of way a link is, by the command that makes it.
enum class LinkKind {
    GoTo,        // M: a button in the same section
    SideIn,      // g: opens a side page
    SideOut,     // m: back into the main section
    Setter,      // N Q R r with a target: sets a variable, then leads on
    Chance,      // L: a twenty-sided die
    Percentage,  // d: a hundred-sided die
    Answer,      // S: an answer box
    Restart,     // u: a restart button, to its point's paragraph or where an s records it
    Next,        // n: the navigation bar's Next
    Prev,        // p: the navigation bar's Prev
    Detail,      // a variable's detail page, opened from the reader's Information Screen
};

struct BookLink {
    int from = 0;
    int to = 0;
    LinkKind kind = LinkKind::GoTo;
    // The command that makes it (for restarts, RestartButton to the point's paragraph, or
    // RecordRestart to a page whose `s` records the point); none for a detail page.
    std::optional<MarkupCommand> command;
    bool operator==(const BookLink&) const = default;
};

// The kind of link a command with a target makes; none for other commands and for none.
std::optional<LinkKind> linkKindOf(std::optional<MarkupCommand> command);
// A short lower-case name: "go-to", "side-in", ... as the graph's legend shows it.
std::string_view linkKindName(LinkKind kind);
inline constexpr int kLinkKindCount = 11;

// Every link of the book, once per source, target and kind (the first command kept),
// ordered by source paragraph and then by where the command stands in it. Targets outside
// 0 to 530 are left out (the checker reports them); targets without text are kept.
std::vector<BookLink> bookLinks(const CompiledBook& book);

// The paragraphs the reader opens by itself (0 is never shown unless a target names it).
enum class FixedRole {
    None,
    NeverShown,
    Start,
    RestartScreen,
    Objective,
    Credits,
    Information,
    Hints
};
std::string_view fixedRoleName(FixedRole role);
FixedRole fixedRoleOf(int paragraph);

// What the story map marks on a paragraph.
struct ParagraphMarks {
    bool hasText = false;
    FixedRole role = FixedRole::None;
    // Has text but no link leads on from it. The menu's pages (2 to 6) and side pages (opened
    // by `g` or as a detail page) are left by Rtrn: they are never endings.
    bool ending = false;
    // Has text, but no target, restart point, detail or fixed role leads to it: the checker's
    // `unreachable` rule. A page whose `s` records a point is not reached by the point's
    // restart buttons: they return there only after a reader has been there.
    bool unreachable = false;
    bool operator==(const ParagraphMarks&) const = default;
};

// One entry per paragraph, 0 to 530.
std::vector<ParagraphMarks> paragraphMarks(const CompiledBook& book,
                                           const std::vector<BookLink>& links);

}  // namespace velmora
