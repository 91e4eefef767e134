/*
 * Judges the book as a whole from facts gathered page by page, appending each breach to the
 * caller's findings. The checks share no state but that list, so their order settles just the
 * order of the findings. Several of them first mark what the pages use in an array or set, then
 * walk the book's tables and report what stayed unmarked. The rebuild check instead follows
 * targets from the story's start to find the main section, then asks of each value change there
 * whether repeating it matters. Paragraphs are zero-based indexes here, one less than the page
 * constants.
 */
#include "tools/checker/BookRules.h"

#include <array>
#include <set>
#include <string>

#include "tools/checker/Rules.h"
#include "tools/compiler/Utf8ToWindows1252.h"

namespace velmora::checker {

namespace {

// Indexed by paragraph, so entry 3 names paragraph 3. The array's size also bounds the loops in
// checkReach and mainSection, so a new entry here also makes its paragraph count as opened by the
// reader.
constexpr std::array<const char*, 7> kFixedRoles = {
    "never shown", "the start of the story", "the RESTART screen", "the objective",
    "the credits", "the Information Screen", "the hints page",
};

class BookRules {
  public:
    // All members are references, so the book, the facts and the findings must outlive this
    // object. The checks index the facts by paragraph, which needs an entry even for a paragraph
    // without text.
    BookRules(const CompiledBook& book, const std::vector<PageFacts>& pages,
              std::vector<Finding>& findings)
        : book_compiled_(book),
          book_(book.book()),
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
        checkInformationItems();
        checkUnusedResources();
        checkRebuiltPages();
    }

  private:
    // The range test comes first, so callers may pass a negative or too large number from the
    // book's tables and get false instead of a read outside the array.
    bool hasText(int paragraph) const {
        return paragraph >= 0 && paragraph < kParagraphCount &&
               book_.paragraphs[paragraph].block != -1;
    }

    void report(Severity severity, int line, int column, const char* rule, std::string message) {
        // The message quotes the book's text as the book holds it; a finding is UTF-8.
        findings_.push_back(
            {map_.file, line, column, severity, compiler::windows1252ToUtf8(message), rule});
    }

    void reportAtText(Severity severity, int paragraph, int offset, const char* rule,
                      std::string message) {
        // The offset is a place in the paragraph's text; the source map turns it into the line and
        // column the author sees.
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

    // The Information Screen and the hints page are exempt because the reader builds them when
    // they have no text. A number outside the book counts as having no text, so it is reported
    // here too.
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
            // Points at the line that names the paragraph when there is one, and otherwise at the
            // line recorded for the restart point itself.
            const int line = map_.restartParagraphLines[point] != 0
                                 ? map_.restartParagraphLines[point]
                                 : map_.restartLines[point];
            checkLeadsToText(book_.restarts[point].paragraph, line,
                             "restart point " + std::to_string(point));
        }
    }

    // The Information Screen that the reader builds opens an item's detail paragraph.
    void checkDetailPages() {
        // A detail line of 0 means the variable declares no detail; without this test its unset
        // paragraph would be judged as a target.
        for (int variable = 0; variable < kVariableCount; ++variable) {
            if (map_.detailLines[variable] != 0) {
                checkLeadsToText(book_.variables[variable].detailParagraph,
                                 map_.detailLines[variable],
                                 "the detail of " + variableLabel(variable));
            }
        }
    }

    void checkRestartButtons() {
        // Recording is gathered over the whole book before any button is judged, because a button
        // may stand in an earlier paragraph than the command that records its point. One recording
        // on any page is enough.
        std::array<bool, kRestartPointCount> recorded{};
        for (const PageFacts& page : pages_) {
            for (const PageFacts::RestartUse& use : page.restartUses) {
                if (use.command == MarkupCommand::RecordRestart) {
                    recorded[use.point] = true;
                }
            }
        }
        for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
            // PageChecker keeps one restart use per offset, so a button that ran in several builds
            // is reported once here.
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
        // Decided once for the book: when the author writes this page, the reader's built-in use
        // of Character no longer counts, and the variable needs a use on some page like any other.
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
        // Marks direct arrivals without following chains from the start. Two paragraphs that lead
        // just to each other therefore both count as reached.
        std::array<bool, kParagraphCount> reached{};
        // Starts at 1, so paragraph 0 gets no mark for its fixed role and needs a target, restart
        // point or detail like an ordinary paragraph.
        for (int paragraph = 1; paragraph < static_cast<int>(kFixedRoles.size()); ++paragraph) {
            reached[paragraph] = true;
        }
        for (const PageFacts& page : pages_) {
            for (const PageFacts::Target& target : page.targets) {
                // The target is used as an index without a range test, so the page facts must hold
                // only paragraphs inside the book.
                reached[target.paragraph] = true;
            }
        }
        for (int point = 0; point < kRestartPointCount; ++point) {
            const int paragraph = book_.restarts[point].paragraph;
            // Unlike page targets, this number comes straight from the book's table and may lie
            // outside the array, so it is tested before it is used as an index.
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
        // Remembers the side pages already reported: a page opened by <g> from three places gives
        // one finding, placed at its own heading and not at the commands that open it.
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

    // The reader's own Information Screen lists every variable whose flag is 1 as a button
    // that opens its detail paragraph.
    void checkInformationItems() {
        if (hasText(kInformationPage - 1)) {
            return;  // the book's own Information Screen lists nothing by itself
        }
        // A flag set on any page counts, whether or not a reader would get there, since one
        // setting is enough to list the variable.
        std::array<bool, kVariableCount> flagged{};
        for (const PageFacts& page : pages_) {
            for (const int variable : page.flagsSet) {
                flagged[variable] = true;
            }
        }
        for (int variable = 0; variable < kVariableCount; ++variable) {
            const VariableDefinition& definition = book_.variables[variable];
            if (map_.detailLines[variable] != 0) {
                const int detail = definition.detailParagraph;
                // A detail without text is left to checkDetailPages, so the same mistake is not
                // reported under two rules. This case is a detail that has text but whose build
                // put no item on the page.
                if (hasText(detail) && pages_[detail].showsNothing) {
                    report(Severity::Warning, map_.detailLines[variable], 1, rules::kEmptyDetail,
                           "the detail of " + variableLabel(variable) + " is " +
                               paragraphLabel(detail) +
                               ", which shows nothing: clicking the item opens an empty page");
                }
                // The rest of the loop is about variables without a detail, so one that declares a
                // detail stops here whether or not it was reported.
                continue;
            }
            const std::string name = definition.name;
            // Leaves out variables no page flags, undeclared ones, numbers and Character, for
            // which the missing detail is not reported.
            if (!flagged[variable] || map_.variableLines[variable] == 0 ||
                definition.kind == VariableKind::Number || name == "Character") {
                continue;
            }
            report(Severity::Warning, map_.variableLines[variable], 1, rules::kNoDetail,
                   variableLabel(variable) +
                       " is listed on the Information Screen once a page sets its flag, but has "
                       "no detail: clicking it shows 'Paragraph 1 does not exist'; give it "
                       "'detail: p'");
        }
    }

    void checkUnusedResources() {
        // The logo and cover are shown without any page command, so they count as used from the
        // start.
        std::set<int> pictures{book_.info.logoPicture, book_.info.coverPicture};
        std::set<int> sounds;
        for (const PageFacts& page : pages_) {
            pictures.insert(page.picturesShown.begin(), page.picturesShown.end());
            sounds.insert(page.soundsPlayed.begin(), page.soundsPlayed.end());
        }
        for (int variable = 0; variable < kVariableCount; ++variable) {
            const VariableDefinition& definition = book_.variables[variable];
            // A picture list names its pictures in the variable's table, where no page command
            // would reveal them. The pointer is tested first because a list may have none; the
            // range then covers count entries.
            if (definition.kind == VariableKind::PictureList && definition.valuePictures) {
                pictures.insert(definition.valuePictures,
                                definition.valuePictures + definition.count);
            }
        }
        for (const PictureResource& picture : book_compiled_.pictures()) {
            if (pictures.count(picture.pictureNumber) == 0) {
                report(Severity::Warning, picture.line, 1, rules::kUnusedPicture,
                       "picture " + std::to_string(picture.pictureNumber) +
                           " is declared but no page, picture list, logo or cover uses it");
            }
        }
        for (const SoundResource& sound : book_compiled_.sounds()) {
            if (sounds.count(sound.soundNumber) == 0) {
                report(Severity::Warning, sound.line, 1, rules::kUnusedSound,
                       "sound " + std::to_string(sound.soundNumber) + " (" + sound.resourceName +
                           ") is declared but no page plays it");
            }
        }
    }

    // The main section: the pages the story stands at, which Rtrn builds again after the
    // Information Screen, the objective, Sounds or a side page. Side pages are those opened by
    // <g>, the menu's pages and the details, and what their <M> buttons lead to.
    std::array<bool, kParagraphCount> mainSection() const {
        std::array<bool, kParagraphCount> main{};
        std::array<bool, kParagraphCount> side{};
        constexpr int start = kStoryStartPage - 1;
        // Each entry is a paragraph and whether it is entered as part of the main section. The
        // story's start and the restart points enter as main; the menu's pages and the details
        // enter as side pages.
        std::vector<std::pair<int, bool>> todo{{start, true}};
        for (int point = 0; point < kRestartPointCount; ++point) {
            todo.emplace_back(book_.restarts[point].paragraph, true);
        }
        for (int paragraph = start + 1; paragraph < static_cast<int>(kFixedRoles.size());
             ++paragraph) {
            todo.emplace_back(paragraph, false);
        }
        for (int variable = 0; variable < kVariableCount; ++variable) {
            if (map_.detailLines[variable] != 0) {
                todo.emplace_back(book_.variables[variable].detailParagraph, false);
            }
        }
        while (!todo.empty()) {
            // Copied out, not bound by reference, because the entry is removed at once and the
            // loop below adds new ones to the same vector.
            const auto [paragraph, isMain] = todo.back();
            todo.pop_back();
            if (!hasText(paragraph) || paragraph < 0) {
                continue;
            }
            // A paragraph can be entered both ways and is expanded at most once for each, so loops
            // in the story end. Being seen as a side page must not stop a later visit as main,
            // since its buttons then lead elsewhere.
            auto& seen = isMain ? main : side;
            if (seen[paragraph]) {
                continue;
            }
            seen[paragraph] = true;
            for (const PageFacts::Target& target : pages_[paragraph].targets) {
                // MainSection always leads to main and SidePage always to side; any other command
                // stays in the section it is pressed in. If main page 20 opens 30 by <g>, 30 leads
                // to 31 by <M> and 31 to 40 by <m>, then 30 and 31 are side and 40 is main.
                const bool toMain = target.command == MarkupCommand::MainSection ||
                                    (isMain && target.command != MarkupCommand::SidePage);
                todo.emplace_back(target.paragraph, toMain);
            }
        }
        return main;
    }

    void checkRebuiltPages() {
        const std::array<bool, kParagraphCount> main = mainSection();
        for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
            if (!main[paragraph]) {
                continue;
            }
            for (const PageFacts::Change& change : pages_[paragraph].changes) {
                // An empty reason means the change is harmless to repeat, so the search goes on to
                // the page's next change.
                const std::string why = whyRebuildMatters(pages_[paragraph], change);
                if (why.empty()) {
                    continue;
                }
                reportAtText(Severity::Warning, paragraph, change.offset, rules::kRebuild,
                             why +
                                 ", and Rtrn builds this page again after the Information "
                                 "Screen, the objective, Sounds or a side page: change values on "
                                 "a button, or guard them with a flag the page sets, as in "
                                 "<O !(X %{seen})>{... <N %{seen}>}");
                break;  // one finding a page
            }
        }
    }

    // Why building the page again would not leave the story as the first build did; "" when
    // it would.
    static std::string whyRebuildMatters(const PageFacts& page, const PageFacts::Change& change) {
        // The guard comes first because it excuses even a random draw or an addition: a block that
        // runs once cannot repeat them.
        if (isGuarded(page, change)) {
            return "";
        }
        const std::string letter = std::string("<") + letterOf(change.command) + ">";
        if (change.random) {
            return letter + " draws a new value each time the page is built";
        }
        if (change.command == MarkupCommand::AddValue) {
            return letter + " adds again each time the page is built";
        }
        // What remains sets a fixed value, and setting it twice gives the same result. It matters
        // just when an earlier condition reads the variable: with a test at offset 10 and the
        // change at 50, the second build meets the new value at 10. A test after the change sees
        // the same value in both builds.
        for (const auto& [variable, offset] : page.conditionTests) {
            if (variable == change.variable && offset < change.offset) {
                return letter +
                       " changes a variable that a condition before it tests, so the page reads "
                       "differently each time it is built";
            }
        }
        return "";
    }

    // Whether the condition's text tests variable v: `%v` not followed by another digit.
    static bool mentions(const std::string& condition, int variable) {
        // For variable 1 in "%12 %1", the first match at 0 is followed by the digit 2 and is
        // passed over; the second, at 4, ends the text and counts. Without the digit test,
        // variable 1 would seem to be tested wherever 12 is.
        const std::string test = "%" + std::to_string(variable);
        for (std::size_t at = condition.find(test); at != std::string::npos;
             at = condition.find(test, at + 1)) {
            const std::size_t after = at + test.size();
            if (after >= condition.size() || condition[after] < '0' || condition[after] > '9') {
                return true;
            }
        }
        return false;
    }

    // In a block whose condition tests what the same block changes (a flag it sets, or the
    // variable itself): once the block ran, its condition no longer holds, so it runs once.
    static bool isGuarded(const PageFacts& page, const PageFacts::Change& change) {
        // A negative block means the change stands outside any block, so nothing can keep it from
        // running again.
        if (change.block < 0) {
            return false;
        }
        // The block is identified by its offset. If no condition was noted for it, the text stays
        // empty and the change counts as unguarded.
        std::string condition;
        for (const PageFacts::BlockCondition& block : page.blockConditions) {
            if (block.offset == change.block) {
                condition = block.condition;
            }
        }
        if (condition.empty() || condition[0] == letterOf(MarkupCommand::Else)) {
            return false;  // an <E> block tests nothing of its own
        }
        // The guard may be another change in the same block. If the condition tests variable 7 and
        // the block adds to 3 and sets the flag of 7, the addition to 3 is guarded by the flag.
        // The condition is matched as text, not evaluated.
        for (const PageFacts::Change& other : page.changes) {
            if (other.block == change.block && mentions(condition, other.variable) &&
                (other.variable == change.variable || other.command == MarkupCommand::SetFlag)) {
                return true;
            }
        }
        return false;
    }

    // Looks at this page's own commands and not at pages its buttons lead to. The commands come
    // from all its builds, so an <m> in a block that the first build skipped counts as well.
    bool hasWayBack(int paragraph) const {
        for (const PageFacts::Command& entry : pages_[paragraph].commands) {
            if (entry.command == MarkupCommand::MainSection ||
                entry.command == MarkupCommand::RestartButton) {
                return true;
            }
        }
        return false;
    }

    const CompiledBook& book_compiled_;
    const Book& book_;
    const BookSourceMap& map_;
    const BookNames& names_;
    const std::vector<PageFacts>& pages_;
    std::vector<Finding>& findings_;
};

}  // namespace

// Appends to the findings and leaves those already there in place. The pages must be in paragraph
// order, as allPageFacts returns them.
void checkBookRules(const CompiledBook& book, const std::vector<PageFacts>& pages,
                    std::vector<Finding>& findings) {
    BookRules(book, pages, findings).check();
}

}  // namespace velmora::checker
