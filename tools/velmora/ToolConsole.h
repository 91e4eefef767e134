// Where the author tool reads and prints: the program's standard streams, or the streams a test
// gives it. Whether each is a terminal is decided once, here: it switches on line editing, the
// terminal's width and bold type, and the progress bars.
#pragma once

#include <istream>
#include <ostream>

namespace velmora {

struct ToolConsole {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool inIsTerminal = false;   // lines are typed: edited and kept in a history
    bool outIsTerminal = false;  // page text is as wide as the terminal, titles bold
    bool errIsTerminal = false;  // long work draws a progress bar
    int outColumns = 80;         // the width of page text

    // std::cin, std::cout and std::cerr, each looked at to see whether it is a terminal.
    static ToolConsole standard();
};

}  // namespace velmora
