// velmora-reader --book DIR: the author's preview of a book folder. The book is compiled and
// checked before any window is made; a book that cannot be shown ends the program with exit
// code 2 and its findings on standard error (and in a message box when a window can be shown).
#pragma once

#include "platform/qt/QtSystem.h"
#include "reader/ReaderCommandLine.h"

namespace velmora {

// Runs the preview; `argc` and `argv` go to QApplication; `launchTokens` go to the preview
// already running for the progress folder, if there is one.
int runBookPreview(int& argc, char** argv, const ReaderOptions& options,
                   const LaunchTokens& launchTokens);

}  // namespace velmora
