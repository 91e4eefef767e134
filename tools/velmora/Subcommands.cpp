/*
 * Holds what the subcommands share: validators for their arguments, and the way a book is compiled
 * or its faults reported. The validators run while the command line is parsed; they return an
 * empty string to accept a text and a message to refuse it, and some rewrite the text before it is
 * converted. Compilation errors leave through an exception that carries the exit code.
 */
#include "tools/velmora/Subcommands.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <system_error>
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
            // Keeps at least one digit: "007" becomes "7", while "000" has no other digit to find,
            // so the size - 1 bound erases two and leaves "0". The bound relies on the text not
            // being empty, which was checked above.
            text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
            return "";
        },
        "DECIMAL");
}

namespace {

// The book's source is a folder; a file given in its place (most often the book.txt in it) is
// named, with the folder that holds it.
std::string checkBookFolder(const std::string& text) {
    const std::filesystem::path path(text);
    std::error_code failure;
    // With an error code these calls return false instead of throwing, so a path that cannot be
    // examined ends up as "no such folder".
    if (std::filesystem::is_directory(path, failure)) {
        return "";
    }
    if (!std::filesystem::exists(path, failure)) {
        return "no such folder: " + text;
    }
    const std::string refusal = text + " is a file: the argument must be the book's folder";
    if (path.filename() != "book.txt") {
        return refusal;
    }
    std::string folder = path.parent_path().string();
    // A bare "book.txt" has an empty parent path, which means the current folder; the message then
    // ends in "./".
    folder = folder.empty() ? "." : folder;
    return refusal + ", " + (folder.back() == '/' ? folder : folder + "/");
}

}  // namespace

void addSourceOption(CLI::App& command, std::filesystem::path& source) {
    command.add_option("source", source, "Folder holding book.txt")
        ->required()
        ->check(CLI::Validator(checkBookFolder, "DIR"));
}

// The names must be given in lower case, because the typed text is lowered before it is compared
// with them.
CLI::Validator oneOf(std::vector<std::string> names) {
    return CLI::Validator(
        [names = std::move(names)](std::string& text) -> std::string {
            std::string lowered = text;
            std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
                return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            });
            if (std::find(names.begin(), names.end(), lowered) != names.end()) {
                text = lowered;
                return "";
            }
            std::string allowed;
            for (std::size_t i = 0; i < names.size(); ++i) {
                // The first name gets no separator, even when it is also the last, so a single
                // name is listed without "or".
                allowed += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
            }
            return "'" + text + "' is not one of its values: use " + allowed;
        },
        "");
}

void addSeedOption(CLI::App& command, std::optional<std::uint32_t>& seed,
                   const std::string& description) {
    // Going through a function leaves seed empty unless the option is given. The function holds
    // seed by reference, so seed must live until parsing is over.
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
    // This is a CLI::Error, so runReportingFailures passes it on without printing a second
    // message.
    throw CLI::RuntimeError(kExitProblems);
}

std::unique_ptr<CompiledBook> compileOrReport(std::ostream& err,
                                              const std::filesystem::path& source) {
    CompileResult result = compileBookFolder(source);
    if (!result.ok()) {
        reportDiagnostics(err, result.diagnostics);
    }
    // A member of a local is not moved by a plain return, hence the explicit move.
    return std::move(result.book);
}

}  // namespace velmora
