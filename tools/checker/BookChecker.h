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

// The findings of a compiled book, sorted by line and column.
std::vector<Finding> checkBook(const CompiledBook& book);

// Compiles the source and checks it. A source the compiler refuses gives only its diagnostics,
// as errors of the rule "source" at column 1.
std::vector<Finding> checkBookText(std::string_view text, const std::filesystem::path& folder,
                                   std::string_view fileName = "book.txt",
                                   const CompileOptions& options = {});
std::vector<Finding> checkBookFolder(const std::filesystem::path& folder,
                                     const CompileOptions& options = {});

// The compiler's diagnostics as findings.
std::vector<Finding> findingsOf(const std::vector<Diagnostic>& diagnostics);

}  // namespace velmora
