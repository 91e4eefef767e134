// Runs the author tool as an author would, as a program of its own, and catches what it prints.
// The program is started without a shell (its arguments go to it as they are, blanks and all).
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"

namespace velmora::test {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Where the program runs: its working folder (the test's own when empty) and variables added
// to its environment.
struct ToolPlace {
    std::filesystem::path workingFolder;
    std::vector<std::pair<std::string, std::string>> environment;
};

namespace detail {

// In the child, after fork: only calls that are safe there, then the program or exit 127.
[[noreturn]] inline void becomeTool(const std::vector<std::string>& arguments,
                                    const ToolPlace& place, const std::filesystem::path& out,
                                    const std::filesystem::path& err) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(VELMORA_TOOL));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const int outFile = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFile < 0 || errFile < 0 || ::dup2(outFile, STDOUT_FILENO) < 0 ||
        ::dup2(errFile, STDERR_FILENO) < 0) {
        ::_exit(127);
    }
    if (!place.workingFolder.empty() && ::chdir(place.workingFolder.c_str()) != 0) {
        ::_exit(127);
    }
    for (const auto& [name, value] : place.environment) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ::execv(VELMORA_TOOL, argv.data());
    ::_exit(127);
}

}  // namespace detail

// Runs `velmora ARGUMENTS` (the tool of this build, VELMORA_TOOL) with its output caught in
// files of `folder`.
inline ToolRun runTool(const TempFolder& folder, const std::vector<std::string>& arguments,
                       const ToolPlace& place = {}) {
    const auto out = folder.path() / "stdout.txt";
    const auto err = folder.path() / "stderr.txt";
    const pid_t child = ::fork();
    if (child == 0) {
        detail::becomeTool(arguments, place, out, err);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "cannot run " << VELMORA_TOOL;
        return {};
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

}  // namespace velmora::test
