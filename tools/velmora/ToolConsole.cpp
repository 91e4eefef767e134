#include "tools/velmora/ToolConsole.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>

namespace velmora {

namespace {

// The columns of the terminal on standard output; none when it tells no width.
int terminalColumns(int fallback) {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return fallback;
}

}  // namespace

ToolConsole ToolConsole::standard() {
    ToolConsole console{std::cin, std::cout, std::cerr};
    console.inIsTerminal = ::isatty(STDIN_FILENO) == 1;
    console.outIsTerminal = ::isatty(STDOUT_FILENO) == 1;
    console.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
    if (console.outIsTerminal) {
        console.outColumns = terminalColumns(console.outColumns);
    }
    return console;
}

}  // namespace velmora
