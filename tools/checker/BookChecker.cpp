#include "tools/checker/BookChecker.h"

#include <algorithm>

#include "tools/checker/BookRules.h"
#include "tools/checker/PageChecker.h"

namespace velmora {

namespace {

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

}  // namespace

std::vector<Finding> checkBook(const CompiledBook& book, BookCounts* counts) {
    using namespace checker;
    std::vector<Finding> findings;
    std::vector<PageFacts> pages(kParagraphCount);
    BookCounts counted = countDeclarations(book.book());
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        if (book.book().paragraphs[paragraph].block == -1) {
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
    checkBookRules(book, pages, findings);
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return findings;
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
    const CompileResult result = compileBookText(text, folder, fileName, options);
    return result.ok() ? checkBook(*result.book) : findingsOf(result.diagnostics);
}

std::vector<Finding> checkBookFolder(const std::filesystem::path& folder,
                                     const CompileOptions& options) {
    const CompileResult result = compileBookFolder(folder, options);
    return result.ok() ? checkBook(*result.book) : findingsOf(result.diagnostics);
}

}  // namespace velmora
