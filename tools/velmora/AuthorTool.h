// The author tool's whole command line, as a function: `main` calls it with the program's
// arguments and standard streams, tests call it in process with streams of their own.
#pragma once

#include <string>
#include <vector>

#include "tools/velmora/ToolConsole.h"

namespace velmora {

// Runs `velmora ARGUMENTS` (the arguments after the program's name) on `console` and returns
// its exit code: 0 on success, 1 when the book has problems, 2 for a bad command line.
int runAuthorTool(const std::vector<std::string>& arguments, const ToolConsole& console);

}  // namespace velmora
