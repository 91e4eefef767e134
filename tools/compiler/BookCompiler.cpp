#include "tools/compiler/BookCompiler.h"

namespace velmora {

std::string Diagnostic::toString() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

CompileResult compileBookText(std::string_view, const std::filesystem::path&,
                              std::string_view fileName, const CompileOptions&) {
    CompileResult result;
    result.diagnostics.push_back({std::string(fileName), 1, "the compiler is not written yet"});
    return result;
}

CompileResult compileBookFolder(const std::filesystem::path& folder,
                                const CompileOptions& options) {
    return compileBookText("", folder, "book.txt", options);
}

bool writeGeneratedSources(const CompiledBook&, const std::filesystem::path&,
                           std::vector<Diagnostic>&) {
    return false;
}

}  // namespace velmora
