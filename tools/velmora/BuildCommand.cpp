// `velmora build SRC --out DIR`: compiles a book's source, runs the checks of `velmora check`
// on it, and writes the C++ tables and the resource list. The compiler's problems and the
// checks' findings are printed as `velmora check` prints them; errors of either stop the build
// before anything is written, with a summary line; warnings are printed and the build goes on.
#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

// Prints the findings; when any is an error, the summary line too, and the build ends.
void reportFindings(const std::vector<Finding>& findings, std::ostream& err) {
    for (const Finding& finding : findings) {
        err << finding.toString() << "\n";
    }
    const int errors = countFindings(findings, Severity::Error);
    if (errors == 0) {
        return;
    }
    err << "velmora build: " << counted(errors, "error", "errors") << ", "
        << counted(countFindings(findings, Severity::Warning), "warning", "warnings")
        << ": nothing was written\n";
    throw CLI::RuntimeError(kExitProblems);
}

void runBuild(const BuildOptions& options, const ToolConsole& console) {
    CompileResult compiled = compileBookFolder(options.source);
    if (!compiled.ok()) {
        reportFindings(findingsOf(compiled.diagnostics), console.err);
    }
    const std::unique_ptr<CompiledBook> book = std::move(compiled.book);
    BookCounts counts;
    reportFindings(checkBook(*book, &counts), console.err);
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
