/*
 * Compiles and checks the book in a folder and puts each good version under the running reader,
 * keeping the reader's place and variables. open() fills book_; reload() compiles into a separate
 * book, so a failed attempt leaves the shown version alone and replaces just the findings and the
 * compile time. Changes to the story on screen follow one order: back to the state at the page's
 * entry, change, build the page again. reload() and variables() work before there is a reader;
 * misfits(), the setters, goToParagraph() and currentParagraph() need one.
 */
#include "tools/preview/PreviewSession.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "tools/checker/BookChecker.h"
#include "tools/compiler/Utf8ToWindows1252.h"

namespace velmora {

namespace {

bool isParagraphPage(int pageIndex) {
    return pageIndex >= kFirstPageIndex && pageIndex <= kLastPageIndex;
}

bool inSource(const CompiledBook& book, int variable) {
    return book.sourceMap().variableLines[static_cast<std::size_t>(variable)] != 0;
}

// Why a variable's value does not fit its definition, or "".
std::string valueMisfit(const StoryVariable& variable, const std::string& described) {
    // An empty range (highest below lowest) is not judged. With 0 to 9, a number of 12 gives a
    // note; it isn't clamped here.
    if (variable.kind() == VariableKind::Number) {
        const int lowest = variable.minimum();
        const int highest = variable.count() - 1;
        const int number = variable.number();
        if (highest >= lowest && (number < lowest || number > highest)) {
            return described + " holds " + std::to_string(number) + ", outside " +
                   std::to_string(lowest) + " to " + std::to_string(highest) +
                   ": it keeps it until the story sets it";
        }
        return "";
    }
    if (variable.count() > 0 && variable.value >= variable.count()) {
        return described + " holds entry " + std::to_string(variable.value) + ", past its " +
               std::to_string(variable.count()) + " entries: the reader shows no value for it";
    }
    return "";
}

}  // namespace

// The name wins over the number: if paragraph 12 has a name that now belongs to 14, the result is
// 14. Without a name, or when the name is gone, the number stays, whatever paragraph has it now.
int carriedParagraph(int paragraph, const BookNames& before, const BookNames& after) {
    const std::string name = before.paragraphName(paragraph);
    if (name.empty()) {
        return paragraph;
    }
    return after.paragraphNamed(name).value_or(paragraph);
}

// `story` must already use the tables of `book`: kinds, ranges and paragraph entries are read from
// `story`, labels and source lines from `book`.
std::vector<std::string> misfitsOf(const StoryDatabase& story, const CompiledBook& book,
                                   const std::vector<int>& pages) {
    std::vector<std::string> notes;
    std::vector<int> seen;
    for (const int page : pages) {
        // The reader fills these two itself when the book has no text for them, so they get no
        // note. `seen` avoids a double note when the current and the main page are the same.
        const bool builtInFallback = page == kInformationPage || page == kHintsPage;
        if (!isParagraphPage(page) || builtInFallback ||
            std::find(seen.begin(), seen.end(), page) != seen.end()) {
            continue;
        }
        seen.push_back(page);
        if (story.paragraphEntry(page).block == -1) {
            notes.push_back("paragraph " + book.names().paragraphLabel(page - 1) +
                            " has no text now: the reader shows an empty page");
        }
    }
    const StoryLookup lookup(book);
    for (int i = 0; i < kVariableCount; ++i) {
        const StoryVariable& variable = story.storyVariable(i);
        if (!inSource(book, i)) {
            if (variable.flag != 0 || variable.value != 0) {
                notes.push_back("variable " + std::to_string(i) +
                                " is no longer in the book: its bytes stay as they were");
            }
            continue;
        }
        std::string misfit = valueMisfit(variable, lookup.describeVariable(i));
        if (!misfit.empty()) {
            notes.push_back(std::move(misfit));
        }
    }
    return notes;
}

PreviewSession::PreviewSession(std::filesystem::path bookFolder, BookFiles& files)
    : folder_(std::move(bookFolder)), files_(files) {}

bool PreviewSession::open() {
    return compile(book_);
}

// A version is good when `velmora build` would take it: it compiles, the checker finds no
// error, and the program can use its files.
bool PreviewSession::compile(std::unique_ptr<CompiledBook>& book) {
    const auto start = std::chrono::steady_clock::now();
    CompileResult result = compileBookFolder(folder_);
    if (result.ok()) {
        findings_ = checkBook(*result.book);
    } else {
        findings_ = findingsOf(result.diagnostics);
    }
    compileMilliseconds_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A version with errors doesn't reach useFiles(), so the platform isn't given its files.
    // Findings below an error don't stop it.
    if (!result.ok() || countFindings(findings_, Severity::Error) > 0) {
        return false;
    }
    // Any finding here refuses the version, whatever its severity, and goes in front of the
    // checker's. `book` is assigned only after this step.
    std::vector<Finding> fileFindings = files_.useFiles(*result.book);
    if (!fileFindings.empty()) {
        findings_.insert(findings_.begin(), fileFindings.begin(), fileFindings.end());
        return false;
    }
    book = std::move(result.book);
    return true;
}

ReloadOutcome PreviewSession::reload() {
    ReloadOutcome outcome;
    std::unique_ptr<CompiledBook> next;
    if (!compile(next)) {
        return outcome;
    }
    if (reader_ == nullptr) {
        book_ = std::move(next);
    } else {
        show(std::move(next), outcome.notes);
    }
    outcome.shown = true;
    return outcome;
}

// The story goes back to how the page on screen was entered, its pages move with their names,
// and the page is built again from the new tables. The old version lives until the new page is
// built, since the page on screen still points into it.
void PreviewSession::show(std::unique_ptr<CompiledBook> next, std::vector<std::string>& notes) {
    // Comes first: done after the carrying below, it could bring back pages as the old version
    // numbered them.
    reader_->returnToPageEntry();
    const BookNames& before = book_->names();
    const BookNames& after = next->names();
    ReaderState& state = reader_->state();
    // A page's number is one above its paragraph's: page 13 is paragraph 12, and if that moved to
    // 14 the page becomes 15. Values outside the paragraph pages are left alone.
    const auto carry = [&](std::int16_t& page) {
        if (isParagraphPage(page)) {
            page = static_cast<std::int16_t>(carriedParagraph(page - 1, before, after) + 1);
        }
    };
    carry(state.currentPage);
    carry(state.mainPage);
    StoryDatabase& story = reader_->page().story;
    for (int i = 0; i < kRestartPointCount; ++i) {
        // Restart points hold the paragraph itself, so there is no shift by one here.
        RestartPoint& point = story.restartPoint(i);
        if (point.reached != 0) {
            point.paragraph =
                static_cast<std::int16_t>(carriedParagraph(point.paragraph, before, after));
        }
    }
    reader_->replaceBook(next->book());
    notes = misfitsOf(story, *next, {state.currentPage, state.mainPage});
    // Swapped, not moved over: assigning to book_ would destroy the old version at once, while
    // `next` keeps it until this method returns, after the rebuild.
    std::swap(book_, next);
    reader_->rebuildPage();
}

std::vector<std::string> PreviewSession::misfits() const {
    const ReaderState& state = reader_->state();
    return misfitsOf(reader_->page().story, *book_, {state.currentPage, state.mainPage});
}

std::vector<VariableRow> PreviewSession::variables() const {
    std::vector<VariableRow> rows;
    if (reader_ == nullptr) {
        return rows;
    }
    const StoryLookup lookup(*book_);
    const StoryDatabase& story = reader_->page().story;
    for (int i = 0; i < kVariableCount; ++i) {
        if (!inSource(*book_, i)) {
            continue;
        }
        const StoryVariable& variable = story.storyVariable(i);
        VariableRow row;
        row.number = i;
        row.name = book_->names().variables[static_cast<std::size_t>(i)];
        if (row.name.empty()) {
            row.name = compiler::windows1252ToUtf8(variable.name());
        }
        row.isNumber = variable.kind() == VariableKind::Number;
        row.flag = !row.isNumber && variable.flag != 0;
        if (row.isNumber) {
            row.value = std::to_string(variable.number());
        } else {
            row.value = std::to_string(variable.value);
            // A value past the entries shows as its bare number; otherwise the entry's text
            // follows it, as in `2 rope`.
            if (variable.value < variable.count()) {
                row.value += " " + lookup.entryText(i, variable.value);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string PreviewSession::setVariable(std::string_view variable, std::string_view value) {
    // Both lookups come before the story is touched, so an unknown name or value changes nothing.
    const StoryLookup lookup(*book_);
    const Lookup which = lookup.variable(variable);
    if (!which.found()) {
        return which.error;
    }
    const Lookup number = lookup.value(which.number, value);
    if (!number.found()) {
        return number.error;
    }
    // The value is set after the return, which could otherwise undo it, and before the rebuild,
    // whose markup then runs on it. Without the return, a page that adds to a variable would add
    // twice.
    reader_->returnToPageEntry();
    reader_->page().story.setVariableValue(which.number, number.number);
    reader_->rebuildPage();
    return "";
}

std::string PreviewSession::setFlag(int variable, bool flag) {
    if (variable < 0 || variable >= kVariableCount) {
        return "variable " + std::to_string(variable) + " is not between 0 and " +
               std::to_string(kVariableCount - 1);
    }
    // A number's flag byte is its low byte: setting it would change the number.
    if (book_->book().variables[variable].kind == VariableKind::Number) {
        return StoryLookup(*book_).describeVariable(variable) + " is a number: it has no flag";
    }
    reader_->returnToPageEntry();
    reader_->page().story.storyVariable(variable).flag = flag ? 1 : 0;
    reader_->rebuildPage();
    return "";
}

std::string PreviewSession::goToParagraph(std::string_view paragraph) {
    const Lookup which = StoryLookup(*book_).paragraph(paragraph);
    if (!which.found()) {
        return which.error;
    }
    const int page = which.number + 1;
    // These two pages can be opened without text in the book; any other paragraph needs some.
    const bool readerFillsIt = page == kInformationPage || page == kHintsPage;
    if (!readerFillsIt && reader_->page().story.paragraphEntry(page).block == -1) {
        return "paragraph " + book_->names().paragraphLabel(which.number) + " has no text";
    }
    reader_->navigation().leaveBuiltInPages();
    reader_->navigation().goToPage(which.number + 1, NavigationMode::IntoMainSection);
    return "";
}

std::string PreviewSession::currentParagraph() const {
    const int page = reader_->state().currentPage;
    // The information and hints pages count as paragraphs once the book gives them text. Without
    // it they are the reader's own, and the result is empty, as on a built-in page.
    const bool readersOwnPage =
        reader_->navigation().builtInPageOnScreen() != BuiltInPageCode::None ||
        ((page == kInformationPage || page == kHintsPage) &&
         reader_->page().story.paragraphEntry(page).block == -1);
    if (readersOwnPage || !isParagraphPage(page)) {
        return "";
    }
    return book_->names().paragraphLabel(page - 1);
}

}  // namespace velmora
