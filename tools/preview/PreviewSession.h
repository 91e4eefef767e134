// The author's preview of a book folder: the folder's book.txt compiled and checked as
// `velmora build` does it, shown by a running reader, and compiled again on request. A new
// version replaces the one on screen only when it has no errors; the reader keeps its page
// (by number, or by name when the page's name moved), its main page, every variable and flag,
// the restart points and their snapshots. The session also reads and edits the reader's
// variables and moves it to a paragraph, for the author panel.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Reader.h"
#include "tools/checker/Finding.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/preview/StoryLookup.h"

namespace velmora {

// What the program does with a compiled book's files before a reader shows it (the real
// reader registers its pictures and sounds). Returns a finding for each file it cannot use;
// then the book is not shown.
class BookFiles {
  public:
    virtual ~BookFiles() = default;
    virtual std::vector<Finding> useFiles(const CompiledBook& book) = 0;
};

// One story variable of the book as the panel lists it.
struct VariableRow {
    int number = 0;
    std::string name;   // the source's name, else its `name:`, else ""
    std::string value;  // "7" for a number, "2 lit" for a list's entry 2
    // A number's flag byte is the low byte of the number: it has no flag of its own.
    bool isNumber = false;
    bool flag = false;
};

struct ReloadOutcome {
    bool shown = false;              // the new version is on screen
    std::vector<std::string> notes;  // what of the reader's state the new version cannot hold
};

class PreviewSession {
  public:
    // `files` must outlive the session.
    PreviewSession(std::filesystem::path bookFolder, BookFiles& files);
    PreviewSession(const PreviewSession&) = delete;
    PreviewSession& operator=(const PreviewSession&) = delete;

    // Compiles and checks the folder for the first time. False when it has errors or its files
    // cannot be used: findings() says why, and there is no book.
    bool open();
    // The version on screen (after open() succeeded).
    const CompiledBook& book() const { return *book_; }
    const std::filesystem::path& folder() const { return folder_; }
    // The reader made over book().book(); it must outlive the session's use of it.
    void attach(Reader& reader) { reader_ = &reader; }

    // Compiles and checks the folder again; a version without errors replaces the one on
    // screen and the page is built again. On failure the last good version stays.
    ReloadOutcome reload();

    // The findings of the last compile (errors and warnings, by line), and what it took.
    const std::vector<Finding>& findings() const { return findings_; }
    double lastCompileMilliseconds() const { return compileMilliseconds_; }

    // --- what the author panel shows and changes --------------------------------------
    std::vector<VariableRow> variables() const;
    // Sets a variable as `velmora dump --set` does (by number or name; a value by number or
    // entry text, in the variable's range) on the state the page on screen was entered with,
    // and builds the page again. Returns "" or why nothing was changed.
    std::string setVariable(std::string_view variable, std::string_view value);
    // Sets or clears a list variable's flag the same way. A number has no flag to set.
    std::string setFlag(int variable, bool flag);
    // Shows a paragraph (by number or name) as the main section's page. Returns "" or why not
    // (a paragraph without text, but for the Information and hints pages the reader makes).
    std::string goToParagraph(std::string_view paragraph);
    // What of the reader's state the book on screen cannot hold (a progress file saved with an
    // older version, say), as the notes of a reload say it.
    std::vector<std::string> misfits() const;
    // The paragraph on screen: "20 yard", or "" on one of the reader's own pages.
    std::string currentParagraph() const;

  private:
    bool compile(std::unique_ptr<CompiledBook>& book);
    void show(std::unique_ptr<CompiledBook> book, std::vector<std::string>& notes);

    std::filesystem::path folder_;
    BookFiles& files_;
    std::unique_ptr<CompiledBook> book_;
    Reader* reader_ = nullptr;
    std::vector<Finding> findings_;
    double compileMilliseconds_ = 0;
};

// The paragraph of the new version that stands where `paragraph` of the old one stood: the
// same number, unless the old paragraph's name now names another paragraph.
int carriedParagraph(int paragraph, const BookNames& before, const BookNames& after);

// What of the story's state the book cannot hold: pages without text, list values past a
// list's end, numbers outside a number's range, values of variables the book no longer has.
// `pages` are the page indexes the reader stands at.
std::vector<std::string> misfitsOf(const StoryDatabase& story, const CompiledBook& book,
                                   const std::vector<int>& pages);

}  // namespace velmora
