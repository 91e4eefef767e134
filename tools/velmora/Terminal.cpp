#include "tools/velmora/Terminal.h"

#include <editline/readline.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace velmora {

namespace {

constexpr int kDefaultColumns = 80;

int outputColumns() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return kDefaultColumns;
}

}  // namespace

Terminal::Terminal() : interactive_(::isatty(STDIN_FILENO) == 1) {
    if (::isatty(STDOUT_FILENO) == 1) {
        style_.width = outputColumns();
        style_.bold = true;
    }
}

std::optional<std::string> Terminal::readLine(std::string_view prompt) {
    std::cout.flush();
    if (interactive_) {
        const std::string shown(prompt);
        const std::unique_ptr<char, decltype(&std::free)> line(::readline(shown.c_str()),
                                                               &std::free);
        if (line == nullptr) {
            std::cout << "\n";
            return std::nullopt;
        }
        if (line.get()[0] != '\0') {
            ::add_history(line.get());
        }
        return std::string(line.get());
    }
    std::string line;
    if (!std::getline(std::cin, line)) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    std::cout << prompt << line << "\n";
    return line;
}

}  // namespace velmora
