// Progress on long work, for a person watching: a bar on standard error, redrawn in place,
// only when standard error is a terminal (a pipe or a file gets nothing).
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "tools/explore/StateSearch.h"
#include "tools/velmora/ToolConsole.h"

namespace velmora {

// Draws `done` of `total` as a bar followed by `label` on `err`; a line ends once done reaches
// total.
void drawProgressBar(std::ostream& err, std::size_t done, std::size_t total,
                     const std::string& label);

// The state search's progress as a bar of states found out of the bound, when the console's
// standard error is a terminal; nothing (an empty function) otherwise.
SearchProgress searchProgressOnTerminal(const ToolConsole& console, std::size_t maxStates);

}  // namespace velmora
