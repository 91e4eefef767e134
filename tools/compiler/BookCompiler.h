// The book compiler: turns a book's source (a folder holding `book.txt` and the picture and
// wave files it names) into the constant tables of story/Book.h.
//
// It is a library call so that the author tool, the tests and the benchmarks can compile a
// book in memory. Author mistakes are collected as `file:line: message` diagnostics (with a
// column where one is known); the compiler keeps going to report them all, and yields a book
// only when there are none.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "story/Book.h"
#include "tools/compiler/BookNames.h"

namespace velmora {

struct Diagnostic {
    std::string file;  // as given to the compiler, e.g. "book.txt"
    int line = 0;
    std::string message;
    // The short name `velmora check` shows it with: "source" for most problems of the source,
    // or the name of a limit of the reader.
    std::string rule = "source";
    // From 1, counting characters as SourcePosition does; 0 when the problem is the whole line.
    int column = 0;

    // "file:line:column: message", or "file:line: message" without a column.
    std::string toString() const;
};

struct PictureResource {
    int pictureNumber = 0;
    int bitmapId = 0;
    std::filesystem::path file;  // absolute, or relative to the source folder when unchecked
    int width = 0;               // from the BMP header; 0 when the file was not read
    int height = 0;
    int line = 0;             // of its row in the picture table
    std::string writtenFile;  // the file as the picture table writes it, in UTF-8
};

struct SoundResource {
    int soundNumber = 0;
    std::string resourceName;
    std::filesystem::path file;
    int line = 0;  // of its row in the sound table
};

// A place in the book's source: line and column from 1 (a column counts characters as an
// editor shows them, however many bytes of UTF-8 each takes; a tab is one).
struct SourcePosition {
    int line = 0;
    int column = 0;
    bool operator==(const SourcePosition&) const = default;
};

// Where a stretch of a paragraph's assembled text (its words, each followed by one blank)
// starts in the source. Every word starts one; so does every further line of a quoted label
// that runs over lines.
struct TextPlace {
    int textOffset = 0;
    SourcePosition position;
};

// Where the parts of a compiled book came from in its source, so that tools can name the line
// and column of what they find. Numbers not given in the source have line 0.
struct BookSourceMap {
    std::string file;                                   // as the diagnostics name it
    std::array<int, kParagraphCount> paragraphLines{};  // the [paragraph N] header
    std::array<std::vector<TextPlace>, kParagraphCount> textPlaces;
    std::array<int, kVariableCount> variableLines{};  // the [variable N] header
    std::array<int, kVariableCount> detailLines{};    // its `detail:` field
    std::array<int, kRestartPointCount> restartLines{};
    std::array<int, kRestartPointCount> restartParagraphLines{};  // its `paragraph:` field

    // The source place of the character at `textOffset` of the paragraph's assembled text. The
    // blank after a word maps to the column after it; a paragraph without words to its header.
    SourcePosition positionOf(int paragraph, int textOffset) const;
};

// A compiled book that owns all of its storage. `book()` stays valid as long as this object
// lives; the object is neither copied nor moved once made.
class CompiledBook {
  public:
    virtual ~CompiledBook() = default;
    virtual const Book& book() const = 0;
    virtual const std::vector<PictureResource>& pictures() const = 0;
    virtual const std::vector<SoundResource>& sounds() const = 0;
    virtual const BookSourceMap& sourceMap() const = 0;
    // The names the source gives to paragraphs and variables (tools only).
    virtual const BookNames& names() const = 0;
};

struct CompileOptions {
    // Check that the picture and wave files exist and that pictures are BMP files (and read
    // their sizes). Off for fixture books in tests that have no files.
    bool checkFiles = true;
    // Also yield a book when there are diagnostics: every paragraph that passes its own
    // checks is stored, so that `velmora check` can still build the pages the problems do
    // not touch. Such a book is for checking only (CompileResult::ok() stays false).
    bool bestEffort = false;
};

struct CompileResult {
    std::unique_ptr<CompiledBook> book;  // null when there are diagnostics (see bestEffort)
    std::vector<Diagnostic> diagnostics;

    bool ok() const { return book != nullptr && diagnostics.empty(); }
};

// Compiles `text` as if it were the file `fileName` inside `folder` (files it names are
// looked up relative to `folder`).
CompileResult compileBookText(std::string_view text, const std::filesystem::path& folder,
                              std::string_view fileName = "book.txt",
                              const CompileOptions& options = {});

// Compiles `folder`/book.txt. A missing or unreadable book.txt is a diagnostic.
CompileResult compileBookFolder(const std::filesystem::path& folder,
                                const CompileOptions& options = {});

// Writes the generated C++ tables (BookTables.cpp, defining `const Book& compiledInBook()`
// of story/CompiledInBook.h) and the resource list (resources.txt) into `outDir`. Returns
// false and adds a diagnostic when a file cannot be written.
bool writeGeneratedSources(const CompiledBook& book, const std::filesystem::path& outDir,
                           std::vector<Diagnostic>& diagnostics);

}  // namespace velmora
