// velmora-reader --book DIR: the author's preview of a book folder. The book is compiled and
// checked before any window is made; a book that cannot be shown ends the program with exit
// code 2 and its findings on standard error (and in a message box when a window can be shown).
#pragma once

#include "reader/ReaderCommandLine.h"

namespace velmora {

// Runs the preview; `argc` and `argv` go to QApplication.
int runBookPreview(int& argc, char** argv, const ReaderOptions& options);

}  // namespace velmora
