// The book checker behind `velmora check` and `velmora build`: every fault of a book that a
// reader would meet, found before a reader meets it.
//
// Every page with text is built by the reader's own engine on the headless backend, with an
// observer (markup/MarkupObserver.h) that hears what the scanner, the command set and the
// condition evaluator meet, and a message sink that hears every message box the build shows.
// The findings come from those rules, never from a second reading of the markup; then the
// links between pages are checked over the whole book.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "tools/checker/Finding.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {

// What a book holds, counted as an author counts it.
struct BookCounts {
    int paragraphsWithText = 0;
    // Words that pages show as text or titles, markup not counted: the words of the text runs
    // the engine builds, every block counted once as if shown.
    int proseWords = 0;
    int pictures = 0;  // declared in [pictures]
    int sounds = 0;    // declared in [sounds]
};

// The findings of a compiled book, sorted by line and column; `counts`, when given, is filled.
std::vector<Finding> checkBook(const CompiledBook& book, BookCounts* counts = nullptr);

// Compiles the source and checks it. A source the compiler refuses gives its diagnostics, as
// errors of the rule "source", at the diagnostic's column or else column 1, and the page
// checks of every paragraph whose lines hold none of them (the book-wide rules wait for a
// source the compiler takes).
std::vector<Finding> checkBookText(std::string_view text, const std::filesystem::path& folder,
                                   std::string_view fileName = "book.txt",
                                   const CompileOptions& options = {});
std::vector<Finding> checkBookFolder(const std::filesystem::path& folder,
                                     const CompileOptions& options = {});

// The compiler's diagnostics as findings.
std::vector<Finding> findingsOf(const std::vector<Diagnostic>& diagnostics);

}  // namespace velmora
