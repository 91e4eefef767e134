// `velmora build SRC --out DIR`: compiles a book's source, runs the checks of `velmora check`
// on it, and writes the C++ tables and the resource list. Errors of either stop the build
// before anything is written; warnings are printed and the build goes on.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "tools/checker/BookChecker.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/velmora/Subcommands.h"

namespace velmora {

namespace {

struct BuildOptions {
    std::filesystem::path source;
    std::filesystem::path out;
};

// "1 block", "2 blocks".
std::string counted(long count, const char* thing, const char* things) {
    return std::to_string(count) + " " + (count == 1 ? thing : things);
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
    BookCounts counts;
    const std::vector<Finding> findings = checkBook(*result.book, &counts);
    for (const Finding& finding : findings) {
        std::cerr << finding.toString() << "\n";
    }
    if (countFindings(findings, Severity::Error) > 0) {
        throw CLI::RuntimeError(kExitProblems);
    }
    std::vector<Diagnostic> diagnostics;
    if (!writeGeneratedSources(*result.book, options.out, diagnostics)) {
        reportAndFail(diagnostics);
    }
    std::cout << "velmora build: " << counted(counts.paragraphsWithText, "paragraph", "paragraphs")
              << " with text, " << counted(counts.proseWords, "word", "words") << " of prose, "
              << counted(counts.pictures, "picture", "pictures") << ", "
              << counted(counts.sounds, "sound", "sounds") << ", "
              << counted(result.book->book().blockCount, "text block", "text blocks") << "\n";
}

}  // namespace

void addBuildCommand(CLI::App& app) {
    auto options = std::make_shared<BuildOptions>();
    CLI::App* build = app.add_subcommand(
        "build",
        "Compile and check a book's source folder (book.txt) into C++ tables and a resource list");
    build->add_option("source", options->source, "Folder holding book.txt")
        ->required()
        ->check(CLI::ExistingDirectory);
    build->add_option("--out", options->out, "Folder for BookTables.cpp and resources.txt")
        ->required();
    build->callback([options] { runBuild(*options); });
}

}  // namespace velmora
