/*
 * Reads the player's lines through libedit when input is a terminal and through the console's
 * stream otherwise, and keeps the text style that suits the output.
 */
#include "tools/velmora/Terminal.h"

#include <editline/readline.h>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace velmora {

Terminal::Terminal(const ToolConsole& console) : console_(console) {
    if (console.outIsTerminal) {
        style_.width = console.outColumns;
        style_.bold = true;
    }
}

std::optional<std::string> Terminal::readLine(std::string_view prompt) {
    // The line editor does not write through this stream, so what was printed earlier must go out
    // before its prompt.
    console_.out.flush();
    if (console_.inIsTerminal) {
        const std::string shown(prompt);
        // readline hands over a malloc'd buffer, or null at the end of input.
        const std::unique_ptr<char, decltype(&std::free)> line(::readline(shown.c_str()),
                                                               &std::free);
        if (line == nullptr) {
            console_.out << "\n";
            return std::nullopt;
        }
        if (line.get()[0] != '\0') {
            ::add_history(line.get());
        }
        return std::string(line.get());
    }
    std::string line;
    if (!std::getline(console_.in, line)) {
        return std::nullopt;
    }
    // A piped file with CRLF line ends leaves its '\r' after getline.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    console_.out << prompt << line << "\n";
    return line;
}

}  // namespace velmora
