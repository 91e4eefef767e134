#include "tools/explore/StateReduction.h"

#include <array>

#include "tools/checker/BookLinks.h"
#include "tools/checker/PageChecker.h"
#include "tools/explore/StoryEndings.h"
#include "tools/explore/ValueClasses.h"

namespace velmora {

namespace {

// What one paragraph's builds name: every variable they read, and every one they change
// from its old value. A build's plain assignment (`<R %v 3>`, `<N %v>`, `<Q %v>`, a drawn
// `<R %v z>`) reads nothing of the variable, so its own naming of it is not counted; `<r>`
// adds to the old value and reads it.
VariableSet variablesRead(const checker::PageFacts& facts) {
    std::array<int, kVariableCount> times{};
    for (const int variable : facts.variablesNamed) {
        ++times[static_cast<std::size_t>(variable)];
    }
    for (const checker::PageFacts::Change& change : facts.changes) {
        if (change.command != MarkupCommand::AddValue && times[change.variable] > 0) {
            --times[static_cast<std::size_t>(change.variable)];
        }
    }
    VariableSet read;
    for (int variable = 0; variable < kVariableCount; ++variable) {
        read[static_cast<std::size_t>(variable)] = times[static_cast<std::size_t>(variable)] > 0;
    }
    return read;
}

VariableSet variablesDrawn(const checker::PageFacts& facts) {
    VariableSet drawn;
    for (const checker::PageFacts::Change& change : facts.changes) {
        if (change.random) {
            drawn.set(static_cast<std::size_t>(change.variable));
        }
    }
    return drawn;
}

RestartSet restartButtons(const checker::PageFacts& facts) {
    RestartSet points;
    for (const checker::PageFacts::RestartUse& use : facts.restartUses) {
        if (use.command == MarkupCommand::RestartButton && use.point >= 0 &&
            use.point < kRestartPointCount) {
            points.set(static_cast<std::size_t>(use.point));
        }
    }
    return points;
}

void clearVariables(VariableSnapshot& bytes, const VariableSet& keep) {
    for (int variable = 0; variable < kVariableCount; ++variable) {
        if (!keep[static_cast<std::size_t>(variable)]) {
            bytes[static_cast<std::size_t>(2 * variable)] = 0;
            bytes[static_cast<std::size_t>(2 * variable + 1)] = 0;
        }
    }
}

}  // namespace

std::size_t StateReduction::nodeOf(int paragraph, bool inMainSection) {
    return 2 * static_cast<std::size_t>(paragraph) + (inMainSection ? 1 : 0);
}

StateReduction::~StateReduction() = default;

StateReduction::StateReduction(const CompiledBook& book, bool mergeValues)
    : nodes_(2 * kParagraphCount), named_(kParagraphCount), drawn_(kParagraphCount) {
    const std::vector<checker::PageFacts> facts = checker::allPageFacts(book);
    const std::vector<BookLink> links = bookLinks(book);
    const StoryEndings endings(book);
    if (mergeValues) {
        values_ = std::make_unique<ValueClasses>(book, facts, links, endings);
    }
    std::vector<RestartSet> buttons(kParagraphCount);
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        named_[paragraph] = variablesRead(facts[paragraph]);
        drawn_[paragraph] = variablesDrawn(facts[paragraph]);
        buttons[paragraph] = restartButtons(facts[paragraph]);
        // The reader builds these pages itself from every variable and restart point.
        if (isMenuParagraph(paragraph) && book.book().paragraphs[paragraph].block == -1) {
            named_[paragraph].set();
            buttons[paragraph].set();
        }
        for (const bool main : {false, true}) {
            Node& node = nodes_[nodeOf(paragraph, main)];
            // An ending in the main section is where the search stops: what its build reads
            // only decides what it shows, unless some build of its branches shows a message.
            if (main && endings.isEnding(paragraph) && !facts[paragraph].showsMessage) {
                continue;
            }
            node.variables = named_[paragraph];
            node.restarts = buttons[paragraph];
        }
    }
    // Until nothing changes: each page takes what the pages its links lead to need.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto link = links.rbegin(); link != links.rend(); ++link) {
            if (link->kind == LinkKind::Detail || !known(link->from) || !known(link->to)) {
                continue;
            }
            for (const bool main : {false, true}) {
                if (main && endings.isEnding(link->from)) {
                    continue;  // the search stops there
                }
                Node& from = nodes_[nodeOf(link->from, main)];
                const Node& to = nodes_[nodeOf(link->to, linkLeadsIntoMain(*link, main))];
                const Node before = from;
                from.restarts |= to.restarts;
                if (link->kind != LinkKind::Restart) {
                    from.later |= to.variables;
                    from.variables |= to.variables;
                }
                changed = changed || before.variables != from.variables ||
                          before.restarts != from.restarts || before.later != from.later;
            }
        }
    }
}

VariableSet StateReduction::liveVariables(int paragraph, bool inMainSection) const {
    return known(paragraph) ? nodes_[nodeOf(paragraph, inMainSection)].variables : VariableSet{};
}

RestartSet StateReduction::liveRestarts(int paragraph, bool inMainSection) const {
    return known(paragraph) ? nodes_[nodeOf(paragraph, inMainSection)].restarts : RestartSet{};
}

StateReduction::Node StateReduction::liveOf(const ReaderSnapshot& snapshot) const {
    const int paragraph = snapshot.paragraph();
    if (!known(paragraph)) {
        // A page outside the book: keep everything.
        Node all;
        all.variables.set();
        all.later.set();
        all.restarts.set();
        return all;
    }
    Node live = nodes_[nodeOf(paragraph, snapshot.inMainSection)];
    const int main = snapshot.mainPage - 1;
    if (!snapshot.inMainSection && known(main)) {
        const Node& back = nodes_[nodeOf(main, true)];
        live.variables |= back.variables;
        live.later |= back.variables;
        live.restarts |= back.restarts;
    } else if (!snapshot.inMainSection) {
        live.variables.set();
        live.later.set();
        live.restarts.set();
    }
    return live;
}

void StateReduction::reduce(ReaderSnapshot& snapshot) const {
    const Node live = liveOf(snapshot);
    // On the side, Rtrn leads to the main section's page: its tests count too.
    const int main = snapshot.inMainSection ? -1 : snapshot.mainPage - 1;
    if (values_ && known(snapshot.paragraph()) && (snapshot.inMainSection || known(main))) {
        values_->merge(snapshot.variables, snapshot.paragraph(), snapshot.inMainSection, main);
    }
    clearVariables(snapshot.variables, live.variables);
    for (int point = 0; point < kRestartPointCount; ++point) {
        std::uint8_t* bytes = &snapshot.restartPoints[static_cast<std::size_t>(3 * point)];
        VariableSnapshot& copy = snapshot.snapshots[static_cast<std::size_t>(point)];
        if (!live.restarts[static_cast<std::size_t>(point)] || bytes[0] == 0) {
            // No button can use it, or none shows before it is reached (which writes all).
            bytes[0] = bytes[1] = bytes[2] = 0;
            copy.fill(0);
            continue;
        }
        const int paragraph = bytes[1] | (bytes[2] << 8);
        if (known(paragraph)) {
            if (values_) {
                values_->merge(copy, paragraph, true);
            }
            clearVariables(copy, nodes_[nodeOf(paragraph, true)].variables);
        }
    }
}

bool StateReduction::drawsMatter(const ReaderSnapshot& snapshot) const {
    const int paragraph = snapshot.paragraph();
    if (!known(paragraph)) {
        return true;
    }
    const Node live = liveOf(snapshot);
    return (drawn_[paragraph] & (named_[paragraph] | live.later)).any();
}

}  // namespace velmora
