/*
 * Runs the whole compile in one pass over a source text: read it, put numbers in for names, build
 * each table into an OwnedBook, then sort the diagnostics and decide whether the book is handed
 * out. Every step reports through one DiagnosticSink that appends to the result's own list, so a
 * problem does not stop the later steps. The folder entry point only loads book.txt and passes its
 * text to the in-memory one.
 */
#include "tools/compiler/BookCompiler.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/compiler/BookBuilder.h"
#include "tools/compiler/NameResolver.h"
#include "tools/compiler/ResourceFiles.h"

namespace velmora {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Far more than 531 paragraphs of 1,822 characters and every table could take.
constexpr std::size_t kLargestSource = 16 << 20;

}  // namespace

std::string Diagnostic::toString() const {
    std::string place = file;
    if (line > 0) {
        place += ":" + std::to_string(line);
        if (column > 0) {
            place += ":" + std::to_string(column);
        }
    }
    return place + ": " + message;
}

CompileResult compileBookText(std::string_view text, const std::filesystem::path& folder,
                              std::string_view fileName, const CompileOptions& options) {
    using namespace compiler;
    CompileResult result;
    // The sink keeps a reference to this vector, so its empty() below answers for everything
    // reported so far.
    DiagnosticSink sink(std::string(fileName), result.diagnostics);
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());  // editors write it; it is no text
    }
    // A text of nothing but blanks, or of the byte order mark alone, stops here with no book, even
    // under bestEffort.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        sink.error(1, "the book's source is empty");
        return result;
    }
    BookSource source = readBookSource(text, sink);
    auto book = std::make_unique<OwnedBook>();
    // Before anything reads a paragraph number or a word: from here on the source holds
    // numbers only, as if the author had written them.
    book->sourceNames = resolveNames(source, sink);
    buildInfo(source, *book, sink);
    buildPictures(source, folder, options, *book, sink);
    buildSounds(source, folder, options, *book, sink);
    buildVariables(source, *book, sink);
    buildRestarts(source, *book);
    buildParagraphs(source, *book, sink, options.bestEffort);
    buildSourceMap(source, std::string(fileName), *book);
    // The checks after reading find problems out of line order; authors read them top down.
    std::stable_sort(result.diagnostics.begin(), result.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                         // Column 0 means the whole line, so such a problem sorts before those at
                         // a place within the same line.
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    // One diagnostic is enough to withhold the book unless bestEffort is set; the diagnostics are
    // returned either way.
    if (sink.empty() || options.bestEffort) {
        book->link();
        result.book = std::move(book);
    }
    return result;
}

CompileResult compileBookFolder(const std::filesystem::path& folder,
                                const CompileOptions& options) {
    using namespace compiler;
    const std::filesystem::path file = folder / "book.txt";
    std::string text;
    const FileCheck check = readWholeFile(file, kLargestSource, text);
    if (check.problem == FileProblem::None) {
        // The diagnostics carry the joined path, while the files the source names are still looked
        // up from the folder.
        return compileBookText(text, folder, file.string(), options);
    }
    std::string message;
    switch (check.problem) {
        case FileProblem::Missing:
            message = "the book's source is missing";
            break;
        case FileProblem::NotRegular:
            message = "the book's source is not a regular file";
            break;
        case FileProblem::TooLarge:
            message =
                "the book's source is larger than " + std::to_string(kLargestSource) + " bytes";
            break;
        default:
            message = "cannot read the book's source: " + check.reason;
            break;
    }
    CompileResult result;
    result.diagnostics.push_back({file.string(), 1, message});
    return result;
}

}  // namespace velmora
