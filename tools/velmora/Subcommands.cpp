#include "tools/velmora/Subcommands.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <utility>

#include "tools/compiler/BookCompiler.h"

namespace velmora {

CLI::Validator decimalNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) != 0;
            });
            if (!digits) {
                return "'" + text + "' is not a decimal number";
            }
            text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
            return "";
        },
        "DECIMAL");
}

void addSourceOption(CLI::App& command, std::filesystem::path& source) {
    command.add_option("source", source, "Folder holding book.txt")
        ->required()
        ->check(CLI::ExistingDirectory);
}

void addSeedOption(CLI::App& command, std::optional<std::uint32_t>& seed,
                   const std::string& description) {
    command
        .add_option_function<std::uint32_t>(
            "--seed", [&seed](const std::uint32_t& value) { seed = value; }, description)
        ->transform(decimalNumber())
        ->check(CLI::Range(std::uint32_t{0}, std::numeric_limits<std::uint32_t>::max()));
}

void reportDiagnostics(std::ostream& err, const std::vector<Diagnostic>& diagnostics) {
    for (const Diagnostic& diagnostic : diagnostics) {
        err << diagnostic.toString() << "\n";
    }
    throw CLI::RuntimeError(kExitProblems);
}

std::unique_ptr<CompiledBook> compileOrReport(std::ostream& err,
                                              const std::filesystem::path& source) {
    CompileResult result = compileBookFolder(source);
    if (!result.ok()) {
        reportDiagnostics(err, result.diagnostics);
    }
    return std::move(result.book);
}

}  // namespace velmora
