#include "tools/velmora/Subcommands.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <utility>

#include "tools/compiler/BookCompiler.h"

namespace velmora {

namespace {

// CLI11 reads "010" as octal and "0x10" as hexadecimal; a seed on this command line is decimal,
// as the play script's `seed` line is.
const CLI::Validator kDecimalDigits(
    [](const std::string& text) -> std::string {
        const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
        return digits ? "" : "'" + text + "' is not a decimal number";
    },
    "DECIMAL");

}  // namespace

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
        ->check(kDecimalDigits)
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
