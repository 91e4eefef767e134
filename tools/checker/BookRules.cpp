#include "tools/checker/BookRules.h"

#include <array>
#include <string>

#include "tools/checker/Rules.h"

namespace velmora::checker {

namespace {

constexpr std::array<const char*, 7> kFixedRoles = {
    "never shown", "the start of the story", "the RESTART screen", "the objective",
    "the credits", "the Information Screen", "the hints page",
};

class BookRules {
  public:
    BookRules(const CompiledBook& book, const std::vector<PageFacts>& pages,
              std::vector<Finding>& findings)
        : book_(book.book()),
          map_(book.sourceMap()),
          names_(book.names()),
          pages_(pages),
          findings_(findings) {}

    void check() {
        checkFixedRoles();
        checkRestartPoints();
        checkDetailPages();
        checkRestartButtons();
        checkUnusedVariables();
        checkReach();
        checkSidePages();
    }

  private:
    bool hasText(int paragraph) const {
        return paragraph >= 0 && paragraph < kParagraphCount &&
               book_.paragraphs[paragraph].block != -1;
    }

    void report(Severity severity, int line, int column, const char* rule, std::string message) {
        findings_.push_back({map_.file, line, column, severity, std::move(message), rule});
    }

    void reportAtText(Severity severity, int paragraph, int offset, const char* rule,
                      std::string message) {
        const SourcePosition place = map_.positionOf(paragraph, offset);
        report(severity, place.line, place.column, rule, std::move(message));
    }

    // Paragraphs 1 to 4 are opened by the story's start and the reader's menu; 5 and 6 are
    // built by the reader when they have no text.
    void checkFixedRoles() {
        for (int paragraph = 1; paragraph <= 4; ++paragraph) {
            if (!hasText(paragraph)) {
                report(Severity::Error, 1, 1, rules::kFixedRole,
                       "paragraph " + std::to_string(paragraph) + " (" + kFixedRoles[paragraph] +
                           ") has no text: the reader shows 'Paragraph does not exist' there");
            }
        }
    }

    // "paragraph 20 yard", "variable 7 owl": as the author named them, with the number.
    std::string paragraphLabel(int paragraph) const {
        return "paragraph " + names_.paragraphLabel(paragraph);
    }
    std::string variableLabel(int variable) const {
        return "variable " + names_.variableLabel(variable);
    }

    void checkLeadsToText(int paragraph, int line, const std::string& what) {
        if (!hasText(paragraph) && paragraph != kInformationPage - 1 &&
            paragraph != kHintsPage - 1) {
            report(
                Severity::Error, line, 1, rules::kTarget,
                what + " leads to paragraph " + std::to_string(paragraph) + ", which has no text");
        }
    }

    void checkRestartPoints() {
        for (int point = 0; point < kRestartPointCount; ++point) {
            if (map_.restartLines[point] == 0) {
                continue;
            }
            const int line = map_.restartParagraphLines[point] != 0
                                 ? map_.restartParagraphLines[point]
                                 : map_.restartLines[point];
            checkLeadsToText(book_.restarts[point].paragraph, line,
                             "restart point " + std::to_string(point));
        }
    }

    // The Information Screen that the reader builds opens an item's detail paragraph.
    void checkDetailPages() {
        for (int variable = 0; variable < kVariableCount; ++variable) {
            if (map_.detailLines[variable] != 0) {
                checkLeadsToText(book_.variables[variable].detailParagraph,
                                 map_.detailLines[variable],
                                 "the detail of " + variableLabel(variable));
            }
        }
    }

    void checkRestartButtons() {
        std::array<bool, kRestartPointCount> recorded{};
        for (const PageFacts& page : pages_) {
            for (const PageFacts::RestartUse& use : page.restartUses) {
                if (use.command == MarkupCommand::RecordRestart) {
                    recorded[use.point] = true;
                }
            }
        }
        for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
            for (const PageFacts::RestartUse& use : pages_[paragraph].restartUses) {
                if (use.command == MarkupCommand::RestartButton && !recorded[use.point]) {
                    reportAtText(Severity::Error, paragraph, use.offset, rules::kRestartUnrecorded,
                                 "no <s *" + std::to_string(use.point) +
                                     "> records restart point " + std::to_string(use.point) +
                                     ": this button never shows");
                }
            }
        }
    }

    // Without a text of its own, the Information Screen is built from the variables: the
    // one named Character is shown there.
    void checkUnusedVariables() {
        std::array<bool, kVariableCount> used{};
        for (const PageFacts& page : pages_) {
            for (const auto& [variable, offset] : page.variableUses) {
                used[variable] = true;
            }
        }
        const bool builtInInformation = !hasText(kInformationPage - 1);
        for (int variable = 0; variable < kVariableCount; ++variable) {
            const std::string name = book_.variables[variable].name;
            if (map_.variableLines[variable] == 0 || used[variable] ||
                (builtInInformation && name == "Character")) {
                continue;
            }
            report(Severity::Warning, map_.variableLines[variable], 1, rules::kVariableUnused,
                   variableLabel(variable) + (name.empty() ? "" : " (" + name + ")") +
                       " is declared but no paragraph uses it");
        }
    }

    void checkReach() {
        std::array<bool, kParagraphCount> reached{};
        for (int paragraph = 1; paragraph < static_cast<int>(kFixedRoles.size()); ++paragraph) {
            reached[paragraph] = true;
        }
        for (const PageFacts& page : pages_) {
            for (const PageFacts::Target& target : page.targets) {
                reached[target.paragraph] = true;
            }
        }
        for (int point = 0; point < kRestartPointCount; ++point) {
            const int paragraph = book_.restarts[point].paragraph;
            if (paragraph >= 0 && paragraph < kParagraphCount) {
                reached[paragraph] = true;
            }
        }
        for (int variable = 0; variable < kVariableCount; ++variable) {
            const int paragraph = book_.variables[variable].detailParagraph;
            if (map_.detailLines[variable] != 0 && paragraph >= 0 && paragraph < kParagraphCount) {
                reached[paragraph] = true;
            }
        }
        for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
            if (hasText(paragraph) && !reached[paragraph]) {
                report(Severity::Warning, map_.paragraphLines[paragraph], 1, rules::kUnreachable,
                       paragraphLabel(paragraph) +
                           " has text, but no target, restart point or detail leads to it");
            }
        }
    }

    // A side page opened by g leaves the main section; only m (or a restart button) goes back
    // into it from the page, besides the reader's Rtrn.
    void checkSidePages() {
        std::array<bool, kParagraphCount> told{};
        for (const PageFacts& page : pages_) {
            for (const PageFacts::Target& target : page.targets) {
                const int side = target.paragraph;
                if (target.command != MarkupCommand::SidePage || !hasText(side) || told[side] ||
                    hasWayBack(side)) {
                    continue;
                }
                told[side] = true;
                report(Severity::Warning, map_.paragraphLines[side], 1, rules::kSidePage,
                       paragraphLabel(side) +
                           " is opened as a side page by <g> but has no <m> back to the story: "
                           "only Rtrn leads back");
            }
        }
    }

    bool hasWayBack(int paragraph) const {
        for (const PageFacts::Command& entry : pages_[paragraph].commands) {
            if (entry.command == MarkupCommand::MainSection ||
                entry.command == MarkupCommand::RestartButton) {
                return true;
            }
        }
        return false;
    }

    const Book& book_;
    const BookSourceMap& map_;
    const BookNames& names_;
    const std::vector<PageFacts>& pages_;
    std::vector<Finding>& findings_;
};

}  // namespace

void checkBookRules(const CompiledBook& book, const std::vector<PageFacts>& pages,
                    std::vector<Finding>& findings) {
    BookRules(book, pages, findings).check();
}

}  // namespace velmora::checker
