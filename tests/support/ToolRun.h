// Runs the author tool as an author would, from a shell, and catches what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempFolder.h"

namespace velmora::test {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `velmora ARGUMENTS` (the tool of this build, VELMORA_TOOL) through the shell, with its
// output caught in files of `folder`. `prefix` goes before the command: `cd DIR && `, or
// `env NAME=VALUE `.
inline ToolRun runTool(const TempFolder& folder, const std::string& arguments,
                       const std::string& prefix = "") {
    const auto out = folder.path() / "stdout.txt";
    const auto err = folder.path() / "stderr.txt";
    const std::string command =
        prefix + VELMORA_TOOL + " " + arguments + " > " + out.string() + " 2> " + err.string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

}  // namespace velmora::test
