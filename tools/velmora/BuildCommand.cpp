#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "tools/compiler/BookCompiler.h"
#include "tools/velmora/Subcommands.h"

namespace velmora {

namespace {

struct BuildOptions {
    std::filesystem::path source;
    std::filesystem::path out;
};

struct BookCounts {
    int paragraphsWithText = 0;
    int words = 0;
};

BookCounts countBook(const Book& book) {
    BookCounts counts;
    for (int i = 0; i < kParagraphCount; ++i) {
        const ParagraphEntry& entry = book.paragraphs[i];
        if (entry.block != -1 && entry.endWord > entry.firstWord) {
            ++counts.paragraphsWithText;
            counts.words += entry.endWord - entry.firstWord;
        }
    }
    return counts;
}

// "1 block", "2 blocks".
std::string counted(long count, const char* thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

void reportAndFail(const std::vector<Diagnostic>& diagnostics) {
    for (const Diagnostic& diagnostic : diagnostics) {
        std::cerr << diagnostic.toString() << "\n";
    }
    throw CLI::RuntimeError(kExitProblems);
}

void runBuild(const BuildOptions& options) {
    CompileResult result = compileBookFolder(options.source);
    if (!result.ok()) {
        reportAndFail(result.diagnostics);
    }
    std::vector<Diagnostic> diagnostics;
    if (!writeGeneratedSources(*result.book, options.out, diagnostics)) {
        reportAndFail(diagnostics);
    }
    const Book& book = result.book->book();
    const BookCounts counts = countBook(book);
    std::cout << "velmora build: " << counted(counts.paragraphsWithText, "paragraph")
              << " with text, " << counted(counts.words, "word") << ", "
              << counted(book.blockCount, "block") << ", " << counted(book.pictureCount, "picture")
              << ", " << counted(book.soundCount, "sound") << "\n";
}

}  // namespace

void addBuildCommand(CLI::App& app) {
    auto options = std::make_shared<BuildOptions>();
    CLI::App* build = app.add_subcommand(
        "build", "Compile a book's source folder (book.txt) into C++ tables and a resource list");
    build->add_option("source", options->source, "Folder holding book.txt")
        ->required()
        ->check(CLI::ExistingDirectory);
    build->add_option("--out", options->out, "Folder for BookTables.cpp and resources.txt")
        ->required();
    build->callback([options] { runBuild(*options); });
}

}  // namespace velmora
