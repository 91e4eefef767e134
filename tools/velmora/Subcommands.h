// The author tool's subcommands. Each registers itself on the tool's command line, reading and
// printing through the console it is given; its callback throws CLI::RuntimeError(code) to end
// the tool with a non-zero exit code.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/compiler/BookCompiler.h"
#include "tools/velmora/ToolConsole.h"

namespace velmora {

// Exit codes shared by the subcommands.
inline constexpr int kExitProblems = 1;    // the input has problems (reported on stderr)
inline constexpr int kExitBadCommand = 2;  // the command line itself is wrong

// Runs a subcommand's work: a failure it throws (a folder that cannot be made, a reader session
// that fails) is printed on `err` as `velmora NAME: what` and ends the tool with kExitProblems.
template <typename Work>
void runReportingFailures(std::ostream& err, std::string_view name, Work&& work) {
    try {
        work();
    } catch (const CLI::Error&) {
        throw;
    } catch (const std::exception& failure) {
        err << "velmora " << name << ": " << failure.what() << "\n";
        throw CLI::RuntimeError(kExitProblems);
    }
}

// Passes a whole number written in decimal digits on to CLI11's conversion without its leading
// zeros (which CLI11 would read as octal); anything else is an error.
CLI::Validator decimalNumber();

// The book's source folder, the first word after every subcommand: it must be a folder (a file
// given in its place is refused with the folder that holds it).
void addSourceOption(CLI::App& command, std::filesystem::path& source);

// A transform that takes one of `names` (case ignored, lowered) and refuses anything else with
// the names listed: "'png' is not one of its values: use dot, svg or html".
CLI::Validator oneOf(std::vector<std::string> names);

// `--seed S`: the seed of the reader's random generator, a decimal number from 0 to
// 4294967295; none when the option is not given.
void addSeedOption(CLI::App& command, std::optional<std::uint32_t>& seed,
                   const std::string& description);

// Prints each diagnostic on a line of `err` and ends the tool with kExitProblems.
[[noreturn]] void reportDiagnostics(std::ostream& err, const std::vector<Diagnostic>& diagnostics);

// The book compiled from the source folder; when it does not compile, its diagnostics are
// reported on `err` and the tool ends with kExitProblems.
std::unique_ptr<CompiledBook> compileOrReport(std::ostream& err,
                                              const std::filesystem::path& source);

// `velmora build SRC --out DIR`: compiles a book's source into C++ tables and a resource list.
void addBuildCommand(CLI::App& app, const ToolConsole& console);

// `velmora check SRC [--json]`: reports every fault of a book's source that a reader would meet.
void addCheckCommand(CLI::App& app, const ToolConsole& console);

// `velmora dump SRC PARAGRAPH [options]`: builds one page of a book's source on the headless
// backend and prints its items, controls, hotwords, targets, messages and sounds as JSON.
void addDumpCommand(CLI::App& app, const ToolConsole& console);

// `velmora play SRC [--script FILE] [--dir DIR] [--seed S]`: runs the whole reader over a book's
// source on the headless backend, driven by a script (a JSON line for every `dump`) or, without
// one, played in the terminal.
void addPlayCommand(CLI::App& app, const ToolConsole& console);

// `velmora graph SRC`: the story map (GraphCommand.cpp).
void addGraphCommand(CLI::App& app, const ToolConsole& console);

// `velmora explore SRC`: random play-throughs.
void addExploreCommand(CLI::App& app, const ToolConsole& console);

// `velmora verify SRC`: every reachable state.
void addVerifyCommand(CLI::App& app, const ToolConsole& console);

// `velmora odds SRC`: the chance of each ending.
void addOddsCommand(CLI::App& app, const ToolConsole& console);

}  // namespace velmora
