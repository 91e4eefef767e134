/*
 * Compares two compiled versions of a book and reports where a number kept in a reader's save
 * would mean something else, or nothing, in the new one. A comparison object holds both books and
 * one shared list of findings; its passes over paragraphs, variables, restart records and names
 * each append to that list without reading what the others found. The list is then sorted by place
 * in the new source. The folder entry point compiles both versions first, and runs the comparison
 * only when both compile, merging its findings with the ordinary checks of the new book.
 */
#include "tools/checker/SaveCompatibility.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "tools/checker/BookChecker.h"
#include "tools/checker/PageChecker.h"

namespace velmora {

namespace {

// Paragraphs 5 and 6 without text are the reader's own Information Screen and hints page, so a
// save standing there still shows a page.
constexpr int kInformationParagraph = kInformationPage - 1;
// A page number is its paragraph number plus 1, so the 1 is taken off to get an index into the
// paragraph tables.
constexpr int kHintsParagraph = kHintsPage - 1;

// Each report in this file carries one of these four names. The first three go with errors, the
// last with warnings.
constexpr const char* kParagraphRule = "save-paragraph";
constexpr const char* kVariableRule = "save-variable";
constexpr const char* kRestartRule = "save-restart";
constexpr const char* kRenumberedRule = "save-renumbered";

// A block of -1 marks a paragraph without text. The range is tested first, so a number outside the
// table answers false and is never used as an index.
bool hasText(const Book& book, int paragraph) {
    return paragraph >= 0 && paragraph < kParagraphCount && book.paragraphs[paragraph].block != -1;
}

// The exception to `hasText`: the passes over paragraphs and restart records ask both before they
// call a paragraph lost.
bool shownWithoutText(int paragraph) {
    return paragraph == kInformationParagraph || paragraph == kHintsParagraph;
}

bool declared(const CompiledBook& book, int variable) {
    return book.sourceMap().variableLines[static_cast<std::size_t>(variable)] != 0;
}

// The words fit after "was" and "is" in a message. The switch has no default, so a compiler that
// warns about unhandled enumerators can point here when a kind is added; until then a new kind
// would be called "a list".
const char* kindName(VariableKind kind) {
    switch (kind) {
        case VariableKind::Number:
            return "a number";
        case VariableKind::PictureList:
            return "a picture list";
        case VariableKind::ValueList:
            break;
    }
    return "a list";
}

// "6", or "6 to 9".
std::string span(int first, int last) {
    // Expects `first` to be no greater than `last`; the order is not checked, and 9 and 6 would
    // read "9 to 6".
    return first == last ? std::to_string(first)
                         : std::to_string(first) + " to " + std::to_string(last);
}

// "1 entry", "3 entries".
std::string entries(int count) {
    return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

using Recorders = std::array<std::vector<int>, kRestartPointCount>;

// For each restart point, the paragraphs whose `s` records it, as the engine's builds of every
// page (and of the parts a build leaves unread) tell it.
Recorders recordingParagraphs(const CompiledBook& book) {
    // A point that no paragraph records keeps an empty list, which the comparison of restart
    // records tests for.
    Recorders recorders;
    // The facts are gathered once for the whole book and then indexed by paragraph number, so the
    // loop needs an entry for each paragraph.
    const std::vector<checker::PageFacts> pages = checker::allPageFacts(book);
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        for (const checker::PageFacts::RestartUse& use : pages[paragraph].restartUses) {
            // Uses by other commands are passed over, and so are points outside the table, because
            // the point becomes an index just below.
            if (use.command != MarkupCommand::RecordRestart || use.point < 0 ||
                use.point >= kRestartPointCount) {
                continue;
            }
            std::vector<int>& list = recorders[static_cast<std::size_t>(use.point)];
            // A page may record the same point more than once, but its paragraph is listed once.
            // As paragraphs are visited in rising order, each list is sorted and its front is the
            // lowest number.
            if (std::find(list.begin(), list.end(), paragraph) == list.end()) {
                list.push_back(paragraph);
            }
        }
    }
    return recorders;
}

// Compares what each number a save holds means in the old version and in the new one.
class SaveComparison {
  public:
    SaveComparison(const CompiledBook& before, const CompiledBook& after,
                   std::vector<Finding>& findings)
        : before_(before), after_(after), findings_(findings) {}

    void compareParagraphs();
    void compareVariables();
    void compareRestartRecords();
    void compareParagraphNames();
    void compareVariableNames();

  private:
    void report(int line, Severity severity, std::string message, const char* rule) {
        findings_.push_back(
            {after_.sourceMap().file, line > 0 ? line : 1, 1, severity, std::move(message), rule});
    }
    // The new source's line of a header, or 0 when the new source has none.
    int paragraphLine(int paragraph) const {
        return after_.sourceMap().paragraphLines[static_cast<std::size_t>(paragraph)];
    }
    int variableLine(int variable) const {
        return after_.sourceMap().variableLines[static_cast<std::size_t>(variable)];
    }
    // "old/book.txt:40": where the old version says it.
    std::string oldPlace(int line) const {
        return before_.sourceMap().file + ":" + std::to_string(line);
    }
    // Labels are taken from the old version's names, because the new version may have renamed the
    // thing or dropped it.
    std::string oldParagraph(int paragraph) const {
        return "paragraph " + before_.names().paragraphLabel(paragraph);
    }
    std::string oldVariable(int variable) const {
        return "variable " + before_.names().variableLabel(variable);
    }
    // Expects a variable that the old version declares.
    void compareVariable(int variable);
    void compareNumberRange(int variable, const VariableDefinition& was,
                            const VariableDefinition& now);
    void compareEntries(int variable, const VariableDefinition& was, const VariableDefinition& now);
    // What stands at a paragraph number of the new version now: "now 'well'", ...
    std::string paragraphNow(int paragraph) const;
    std::string variableNow(int variable) const;

    // The comparison owns neither book nor the list: all three must outlive it, and findings
    // appear in the caller's list as soon as they are reported.
    const CompiledBook& before_;
    const CompiledBook& after_;
    std::vector<Finding>& findings_;
};

// Reports text that was there and is gone. A paragraph that gains text is passed over, and so are
// the two the reader fills with pages of its own.
void SaveComparison::compareParagraphs() {
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        if (!hasText(before_.book(), paragraph) || hasText(after_.book(), paragraph) ||
            shownWithoutText(paragraph)) {
            continue;
        }
        const int oldLine = before_.sourceMap().paragraphLines[static_cast<std::size_t>(paragraph)];
        report(paragraphLine(paragraph), Severity::Error,
               oldParagraph(paragraph) + " has no text now (it had, at " + oldPlace(oldLine) +
                   "): a save standing there, or returning there to a restart point, shows "
                   "'Paragraph does not exist' and an empty page",
               kParagraphRule);
    }
}

// Only variables declared in the old version are compared, so one that is new in the new version
// yields no finding.
void SaveComparison::compareVariables() {
    for (int variable = 0; variable < kVariableCount; ++variable) {
        if (declared(before_, variable)) {
            compareVariable(variable);
        }
    }
}

// The tests run from the widest loss to the narrowest, and each returns, so a variable gets at
// most one finding here: section gone, then kind changed, then range or entries lost.
void SaveComparison::compareVariable(int variable) {
    const VariableDefinition& was = before_.book().variables[variable];
    const VariableDefinition& now = after_.book().variables[variable];
    if (!declared(after_, variable)) {
        const int oldLine = before_.sourceMap().variableLines[static_cast<std::size_t>(variable)];
        report(1, Severity::Error,
               oldVariable(variable) + " is declared no more (it was, at " + oldPlace(oldLine) +
                   "): saves still hold its value and flag; keep its section, even when "
                   "nothing uses it",
               kVariableRule);
        return;
    }
    // The kinds must agree before the counts are compared, because `count` means different things:
    // one more than the highest value for a number, the number of entries for a list.
    if (was.kind != now.kind) {
        report(variableLine(variable), Severity::Error,
               oldVariable(variable) + " was " + kindName(was.kind) + " and is " +
                   kindName(now.kind) +
                   " now: the bytes a save holds of it are read as the other kind",
               kVariableRule);
        return;
    }
    if (was.kind == VariableKind::Number) {
        compareNumberRange(variable, was, now);
    } else {
        compareEntries(variable, was, now);
    }
}

// Assignments clamp into minimum to count - 1, so a save of the old version holds a number in
// the old range; one outside the new range stays there until the story sets it.
void SaveComparison::compareNumberRange(int variable, const VariableDefinition& was,
                                        const VariableDefinition& now) {
    // Example: a minimum of 0 and count of 11 before is 0 to 10; a minimum of 2 and count of 9 now
    // is 2 to 8. The values lost are then "0 to 1 or 9 to 10".
    const int oldLowest = was.minimum;
    const int oldHighest = was.count - 1;
    const int newLowest = now.minimum;
    const int newHighest = now.count - 1;
    // An empty old range leaves no value to lose, and a new range that covers the old one loses
    // none.
    if (oldHighest < oldLowest || (newLowest <= oldLowest && newHighest >= oldHighest)) {
        return;
    }
    // At least one of the two branches below runs, since the test above returned when neither end
    // had moved inwards; the message therefore has a range to name.
    std::string lost;
    if (newLowest > oldLowest) {
        // The smaller bound keeps the span inside the old range when the new one lies wholly above
        // it: from 0 to 3 before and 5 to 9 now, the span is "0 to 3", not "0 to 4".
        lost = span(oldLowest, std::min(newLowest - 1, oldHighest));
    }
    if (newHighest < oldHighest) {
        // The larger bound does the same for a new range wholly below the old one: from 5 to 9
        // before and 0 to 3 now, it gives "5 to 9". The " or " appears only when the low end was
        // cut as well.
        lost +=
            (lost.empty() ? "" : " or ") + span(std::max(newHighest + 1, oldLowest), oldHighest);
    }
    report(variableLine(variable), Severity::Error,
           oldVariable(variable) + " holds " + span(newLowest, newHighest) + " now, " +
               span(oldLowest, oldHighest) + " before: a save holding " + lost +
               " keeps it until the story sets it",
           kVariableRule);
}

// Any entry below the old count may be in a save; one at or past the new count has no text.
void SaveComparison::compareEntries(int variable, const VariableDefinition& was,
                                    const VariableDefinition& now) {
    // Only the counts are compared, not what the entries say, so a list that kept its length or
    // grew ends here.
    if (now.count >= was.count) {
        return;
    }
    // Entries count from 0, so the first one lost has the number of the new count: going from 8
    // entries to 5 loses "entries 5 to 7". The type is spelled out because the count and the
    // literal 0 differ in type, and `std::max` needs them alike.
    const int first = std::max<int>(now.count, 0);
    const int last = was.count - 1;
    // The caller has already found both kinds equal, so the old one speaks for both.
    const bool pictures = was.kind == VariableKind::PictureList;
    report(variableLine(variable), Severity::Error,
           oldVariable(variable) + " has " + entries(now.count) + " now, " +
               std::to_string(was.count) + " before: a save holding " +
               (first == last ? "entry " : "entries ") + span(first, last) + " shows " +
               (pictures ? "no picture" : "no value") + " for it",
           kVariableRule);
}

// Looks at each pair of a restart point and a paragraph that recorded it in the old version, since
// a save may have reached the point at any of them. Paragraphs that record it only in the new
// version are not reported for themselves; they serve to complete a message.
void SaveComparison::compareRestartRecords() {
    const Recorders was = recordingParagraphs(before_);
    const Recorders now = recordingParagraphs(after_);
    for (int point = 0; point < kRestartPointCount; ++point) {
        const std::vector<int>& recordsNow = now[static_cast<std::size_t>(point)];
        for (const int paragraph : was[static_cast<std::size_t>(point)]) {
            const std::string recorded = "restart point " + std::to_string(point) +
                                         " was recorded at " + oldParagraph(paragraph);
            // Missing text is tested first because such a paragraph usually records nothing
            // either, and the pair should get the graver message alone. Paragraphs the reader can
            // show without text go on to the second test.
            if (!hasText(after_.book(), paragraph) && !shownWithoutText(paragraph)) {
                // This points at the restart point's own section, as the paragraph may have no
                // header left; the other case points at the paragraph.
                report(after_.sourceMap().restartLines[static_cast<std::size_t>(point)],
                       Severity::Error,
                       recorded +
                           ", which has no text now: a save that reached it there "
                           "returns to 'Paragraph does not exist'",
                       kRestartRule);
            } else if (std::find(recordsNow.begin(), recordsNow.end(), paragraph) ==
                       recordsNow.end()) {
                std::string message = recorded +
                                      ", which records it no more: a save that "
                                      "reached it there still returns to " +
                                      std::to_string(paragraph);
                // The front is the lowest paragraph recording the point now. With 12 before and 14
                // and 20 now, the message ends "still returns to 12, not to 14 where it is
                // recorded now".
                if (!recordsNow.empty()) {
                    message += ", not to " + std::to_string(recordsNow.front()) +
                               " where it is recorded now";
                }
                report(paragraphLine(paragraph), Severity::Error, std::move(message), kRestartRule);
            }
        }
    }
}

// Gives the end of a sentence about a moved name. Text is asked for before the name, so a
// paragraph without text is described that way even if it has a name.
std::string SaveComparison::paragraphNow(int paragraph) const {
    if (!hasText(after_.book(), paragraph)) {
        return "which has no text now";
    }
    const std::string name = after_.names().paragraphName(paragraph);
    return name.empty() ? "now without a name" : "now '" + name + "'";
}

// The counterpart for variables, where a missing section takes precedence over the name.
std::string SaveComparison::variableNow(int variable) const {
    if (!declared(after_, variable)) {
        return "now not declared";
    }
    const std::string& name = after_.names().variables[static_cast<std::size_t>(variable)];
    return name.empty() ? "now without a name" : "now '" + name + "'";
}

// Runs two independent tests on each old name: does its number carry another name now, and does
// the name stand at another number now? Both can hold at once, so swapping the names of 12 and 13
// gives four warnings, two for each paragraph.
void SaveComparison::compareParagraphNames() {
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        const std::string was = before_.names().paragraphName(paragraph);
        if (was.empty()) {
            continue;
        }
        const std::string now = after_.names().paragraphName(paragraph);
        // A name that was merely removed is no warning: the number must have a different name now.
        if (!now.empty() && now != was) {
            report(paragraphLine(paragraph), Severity::Warning,
                   "paragraph " + std::to_string(paragraph) + " was '" + was + "' and is '" + now +
                       "' now: saves hold numbers, so a reader saved at " +
                       std::to_string(paragraph) + " " + was + " resumes at " +
                       std::to_string(paragraph) + " " + now,
                   kRenumberedRule);
        }
        // Looks the old name up in the new version; the result is empty when no paragraph has it
        // any more.
        const std::optional<int> moved = after_.names().paragraphNamed(was);
        if (moved && *moved != paragraph) {
            // The finding is placed where the name stands now, whereas the test above places its
            // own at the number that was renamed.
            report(paragraphLine(*moved), Severity::Warning,
                   "paragraph name '" + was + "' moved from " + std::to_string(paragraph) + " to " +
                       std::to_string(*moved) + ": saves hold numbers, so a reader saved at " +
                       std::to_string(paragraph) + " " + was + " resumes at " +
                       std::to_string(paragraph) + ", " + paragraphNow(paragraph),
                   kRenumberedRule);
        }
    }
}

// Applies the same two tests to variables, reading the name tables directly by number. An empty
// name means there is nothing to follow.
void SaveComparison::compareVariableNames() {
    for (int variable = 0; variable < kVariableCount; ++variable) {
        const std::string& was = before_.names().variables[static_cast<std::size_t>(variable)];
        if (was.empty()) {
            continue;
        }
        const std::string& now = after_.names().variables[static_cast<std::size_t>(variable)];
        if (!now.empty() && now != was) {
            report(variableLine(variable), Severity::Warning,
                   "variable " + std::to_string(variable) + " was '" + was + "' and is '" + now +
                       "' now: saves hold numbers, so what a save holds of " + was +
                       " is read as " + now,
                   kRenumberedRule);
        }
        const std::optional<int> moved = after_.names().variableNamed(was);
        if (moved && *moved != variable) {
            // The value does not travel with the name: it stays under the old number, so the
            // message ends with what that number is now.
            report(variableLine(*moved), Severity::Warning,
                   "variable name '" + was + "' moved from " + std::to_string(variable) + " to " +
                       std::to_string(*moved) + ": saves hold numbers, so what a save holds of " +
                       was + " stays in variable " + std::to_string(variable) + ", " +
                       variableNow(variable),
                   kRenumberedRule);
        }
    }
}

void sortByPlace(std::vector<Finding>& findings) {
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
}

}  // namespace

// The order of these passes shows in the result only among findings at the same line and column.
std::vector<Finding> checkSaveCompatibility(const CompiledBook& before, const CompiledBook& after) {
    std::vector<Finding> findings;
    SaveComparison comparison(before, after, findings);
    comparison.compareParagraphs();
    comparison.compareVariables();
    comparison.compareRestartRecords();
    comparison.compareParagraphNames();
    comparison.compareVariableNames();
    sortByPlace(findings);
    return findings;
}

std::vector<Finding> checkBookFolderSince(const std::filesystem::path& folder,
                                          const std::filesystem::path& oldFolder,
                                          const CompileOptions& options) {
    const CompileResult now = compileBookFolder(folder, options);
    // Saves hold no picture or sound, so the old version's files are not looked at: its
    // book.txt alone, taken from version control, is enough.
    const CompileResult old = compileBookFolder(oldFolder, {.checkFiles = false});
    std::vector<Finding> findings;
    // These lines refer to the old source, so each message says so; they are kept apart from the
    // new version's findings and never sorted among them.
    if (!old.ok()) {
        for (Finding& finding : findingsOf(old.diagnostics)) {
            finding.message = "the old version does not compile: " + finding.message;
            findings.push_back(std::move(finding));
        }
    }
    // The book is dereferenced only after a successful compile; otherwise the compiler's problems
    // take the place of the checks.
    std::vector<Finding> own = now.ok() ? checkBook(*now.book) : findingsOf(now.diagnostics);
    if (now.ok() && old.ok()) {
        const std::vector<Finding> saves = checkSaveCompatibility(*old.book, *now.book);
        own.insert(own.end(), saves.begin(), saves.end());
        // Sorting again interleaves the save findings with the ordinary ones. Without a
        // comparison, the list keeps the order it came in.
        sortByPlace(own);
    }
    findings.insert(findings.end(), own.begin(), own.end());
    return findings;
}

}  // namespace velmora
