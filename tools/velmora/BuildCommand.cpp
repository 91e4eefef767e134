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

void runBuild(const BuildOptions& options, const ToolConsole& console) {
    const std::unique_ptr<CompiledBook> book = compileOrReport(console.err, options.source);
    BookCounts counts;
    const std::vector<Finding> findings = checkBook(*book, &counts);
    for (const Finding& finding : findings) {
        console.err << finding.toString() << "\n";
    }
    if (countFindings(findings, Severity::Error) > 0) {
        throw CLI::RuntimeError(kExitProblems);
    }
    std::vector<Diagnostic> diagnostics;
    if (!writeGeneratedSources(*book, options.out, diagnostics)) {
        reportDiagnostics(console.err, diagnostics);
    }
    console.out << "velmora build: "
                << counted(counts.paragraphsWithText, "paragraph", "paragraphs") << " with text, "
                << counted(counts.proseWords, "word", "words") << " of prose, "
                << counted(counts.pictures, "picture", "pictures") << ", "
                << counted(counts.sounds, "sound", "sounds") << ", "
                << counted(book->book().blockCount, "text block", "text blocks") << "\n";
}

}  // namespace

void addBuildCommand(CLI::App& app, const ToolConsole& console) {
    auto options = std::make_shared<BuildOptions>();
    CLI::App* build = app.add_subcommand(
        "build",
        "Compile and check a book's source folder (book.txt) into C++ tables and a resource list");
    addSourceOption(*build, options->source);
    build->add_option("--out", options->out, "Folder for BookTables.cpp and resources.txt")
        ->required();
    build->callback([options, &console] { runBuild(*options, console); });
}

}  // namespace velmora
