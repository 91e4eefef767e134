// The author tool's subcommands. Each registers itself on the tool's command line; its
// callback throws CLI::RuntimeError(code) to end the tool with a non-zero exit code.
#pragma once

#include <CLI/CLI.hpp>
#include <iostream>
#include <stdexcept>
#include <string_view>

namespace velmora {

// Exit codes shared by the subcommands.
inline constexpr int kExitProblems = 1;    // the input has problems (reported on stderr)
inline constexpr int kExitBadCommand = 2;  // the command line itself is wrong

// Runs a subcommand's work: a failure it throws (a folder that cannot be made, a reader session
// that fails) is printed as `velmora NAME: what` and ends the tool with kExitProblems.
template <typename Work>
void runReportingFailures(std::string_view name, Work&& work) {
    try {
        work();
    } catch (const CLI::Error&) {
        throw;
    } catch (const std::exception& failure) {
        std::cerr << "velmora " << name << ": " << failure.what() << "\n";
        throw CLI::RuntimeError(kExitProblems);
    }
}

// `velmora build SRC --out DIR`: compiles a book's source into C++ tables and a resource list.
void addBuildCommand(CLI::App& app);

// `velmora check SRC [--json]`: reports every fault of a book's source that a reader would meet.
void addCheckCommand(CLI::App& app);

// `velmora dump SRC PARAGRAPH [options]`: builds one page of a book's source on the headless
// backend and prints its items, controls, hotwords, targets, messages and sounds as JSON.
void addDumpCommand(CLI::App& app);

// `velmora play SRC [--script FILE] [--dir DIR] [--seed S]`: runs the whole reader over a book's
// source on the headless backend, driven by a script (a JSON line for every `dump`) or, without
// one, played in the terminal.
void addPlayCommand(CLI::App& app);
void addGraphCommand(CLI::App& app);    // `velmora graph SRC`: the story map (GraphCommand.cpp)
void addExploreCommand(CLI::App& app);  // `velmora explore SRC`: random play-throughs
void addVerifyCommand(CLI::App& app);   // `velmora verify SRC`: every reachable state
void addOddsCommand(CLI::App& app);     // `velmora odds SRC`: the chance of each ending

}  // namespace velmora
