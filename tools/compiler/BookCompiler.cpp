#include "tools/compiler/BookCompiler.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/compiler/BookBuilder.h"

namespace velmora {

std::string Diagnostic::toString() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

CompileResult compileBookText(std::string_view text, const std::filesystem::path& folder,
                              std::string_view fileName, const CompileOptions& options) {
    using namespace compiler;
    CompileResult result;
    DiagnosticSink sink(std::string(fileName), result.diagnostics);
    const BookSource source = readBookSource(text, sink);
    auto book = std::make_unique<OwnedBook>();
    buildInfo(source, *book, sink);
    buildPictures(source, folder, options, *book, sink);
    buildSounds(source, folder, options, *book, sink);
    buildVariables(source, *book, sink);
    buildRestarts(source, *book);
    buildParagraphs(source, *book, sink);
    buildSourceMap(source, std::string(fileName), *book);
    // The checks after reading find problems out of line order; authors read them top down.
    std::stable_sort(result.diagnostics.begin(), result.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    if (sink.empty()) {
        book->link();
        result.book = std::move(book);
    }
    return result;
}

CompileResult compileBookFolder(const std::filesystem::path& folder,
                                const CompileOptions& options) {
    const std::string fileName = "book.txt";
    std::ifstream in(folder / fileName, std::ios::binary);
    std::ostringstream text;
    if (in) {
        text << in.rdbuf();
    }
    std::error_code error;
    if (!in || std::filesystem::is_directory(folder / fileName, error)) {
        CompileResult result;
        result.diagnostics.push_back(
            {(folder / fileName).string(), 1, "cannot read the book's source"});
        return result;
    }
    return compileBookText(text.str(), folder, (folder / fileName).string(), options);
}

}  // namespace velmora
