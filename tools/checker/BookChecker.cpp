/*
 * Checks a book paragraph by paragraph and returns its findings ordered by line and column. A
 * source is first compiled in best-effort mode, so that one the compiler refuses may still leave a
 * book whose untouched paragraphs can be checked; a book already compiled goes straight to the
 * page checks. Each checked page leaves its facts in a table indexed by paragraph, and the
 * book-wide rules read that table afterwards, so they run last and only when no list of skipped
 * paragraphs is given.
 */
#include "tools/checker/BookChecker.h"

#include <algorithm>

#include "tools/checker/BookRules.h"
#include "tools/checker/PageChecker.h"

namespace velmora {

namespace {

// An entry with bitmap id 0 or an empty sound name is a gap in the table and is not counted.
BookCounts countDeclarations(const Book& book) {
    BookCounts counts;
    for (int i = 0; i < book.pictureCount; ++i) {
        counts.pictures += book.pictures[i].bitmapId != 0 ? 1 : 0;
    }
    for (int i = 0; i < book.soundCount; ++i) {
        counts.sounds += book.soundNames[i][0] != '\0' ? 1 : 0;
    }
    return counts;
}

// The sort is stable, so findings at the same line and column keep the order in which they were
// added.
void sortByPlace(std::vector<Finding>& findings) {
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
}

// The paragraphs whose lines, from the header to the last word, hold a diagnostic.
std::vector<bool> paragraphsWithDiagnostics(const BookSourceMap& map,
                                            const std::vector<Diagnostic>& diagnostics) {
    std::vector<bool> touched(kParagraphCount, false);
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        const int first = map.paragraphLines[paragraph];
        if (first == 0) {
            continue;  // not in the source
        }
        int last = first;
        for (const TextPlace& place : map.textPlaces[paragraph]) {
            last = std::max(last, place.position.line);
        }
        touched[paragraph] =
            std::any_of(diagnostics.begin(), diagnostics.end(), [&](const Diagnostic& diagnostic) {
                return diagnostic.line >= first && diagnostic.line <= last;
            });
    }
    return touched;
}

// The page checks of every paragraph not `skipped`; the book-wide rules only when none is
// skipped, since they judge the whole book.
std::vector<Finding> checkPages(const CompiledBook& book, BookCounts* counts,
                                const std::vector<bool>& skipped) {
    using namespace checker;
    std::vector<Finding> findings;
    // A paragraph that is passed over keeps default facts, so an index into this table is still
    // the paragraph's number.
    std::vector<PageFacts> pages(kParagraphCount);
    BookCounts counted = countDeclarations(book.book());
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        if (book.book().paragraphs[paragraph].block == -1 ||
            (!skipped.empty() && skipped[paragraph])) {
            continue;
        }
        PageChecker page(book, paragraph, findings);
        page.check();
        pages[paragraph] = page.facts();
        ++counted.paragraphsWithText;
        counted.proseWords += page.proseWords();
    }
    if (counts != nullptr) {
        *counts = counted;
    }
    // An empty list differs from one that is all false. A diagnostic in [book] touches no
    // paragraph, so every page with text is checked, but the list has its full length and the
    // book-wide rules stay off.
    if (skipped.empty()) {
        checkBookRules(book, pages, findings);
    }
    sortByPlace(findings);
    return findings;
}

// The compiler's diagnostics, and the page checks of what they leave untouched.
std::vector<Finding> checkCompiled(const CompileResult& result) {
    if (result.ok()) {
        return checkBook(*result.book);
    }
    std::vector<Finding> findings = findingsOf(result.diagnostics);
    // Even a best-effort compile may yield no book; then the diagnostics are the whole result.
    if (result.book != nullptr) {
        const std::vector<bool> touched =
            paragraphsWithDiagnostics(result.book->sourceMap(), result.diagnostics);
        std::vector<Finding> pages = checkPages(*result.book, nullptr, touched);
        findings.insert(findings.end(), pages.begin(), pages.end());
        // The page findings were sorted among themselves only, so the joined list needs sorting
        // again.
        sortByPlace(findings);
    }
    return findings;
}

// The options are taken by value, so the caller's own are left as they were.
CompileOptions bestEffort(CompileOptions options) {
    options.bestEffort = true;
    return options;
}

}  // namespace

std::vector<Finding> checkBook(const CompiledBook& book, BookCounts* counts) {
    return checkPages(book, counts, {});
}

std::vector<Finding> findingsOf(const std::vector<Diagnostic>& diagnostics) {
    std::vector<Finding> findings;
    for (const Diagnostic& diagnostic : diagnostics) {
        // A problem of a whole line points at its start.
        const int column = diagnostic.column > 0 ? diagnostic.column : 1;
        findings.push_back({diagnostic.file, diagnostic.line, column, Severity::Error,
                            diagnostic.message, diagnostic.rule});
    }
    return findings;
}

std::vector<Finding> checkBookText(std::string_view text, const std::filesystem::path& folder,
                                   std::string_view fileName, const CompileOptions& options) {
    return checkCompiled(compileBookText(text, folder, fileName, bestEffort(options)));
}

std::vector<Finding> checkBookFolder(const std::filesystem::path& folder,
                                     const CompileOptions& options) {
    return checkCompiled(compileBookFolder(folder, bestEffort(options)));
}

}  // namespace velmora
