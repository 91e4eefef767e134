// The lines that tell a reader's user what went wrong with the progress file and what to do:
// the file's path, the system's reason and a way out, each in one sentence or two.
#pragma once

#include <string>

#include "progress/ProgressFile.h"

namespace velmora {

// Every line starts with the program's name, as a command-line program's messages do.
inline constexpr const char* kReaderProgramName = "velmora-reader";

// Why `file` could not be opened, as open() left it: its trouble, or another reader holding
// it (which did not come forward when asked).
std::string cannotOpenLine(const ProgressFile& file, ProgressOpenResult result);
// Why the last save of `file` failed, and what became of the progress.
std::string cannotSaveLine(const ProgressFile& file);

}  // namespace velmora
