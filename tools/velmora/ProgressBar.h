// Progress on long work, for a person watching: a bar on standard error, redrawn in place,
// only when standard error is a terminal (a pipe or a file gets nothing).
#pragma once

#include <cstddef>
#include <string>

#include "tools/explore/StateSearch.h"

namespace velmora {

bool standardErrorIsTerminal();

// Draws `done` of `total` as a bar followed by `label`; a line ends once done reaches total.
void drawProgressBar(std::size_t done, std::size_t total, const std::string& label);

// The state search's progress as a bar of states found out of the bound, on a terminal;
// nothing (an empty function) otherwise.
SearchProgress searchProgressOnTerminal(std::size_t maxStates);

}  // namespace velmora
