#include "tools/velmora/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace velmora {

bool standardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

void drawProgressBar(std::size_t done, std::size_t total, const std::string& label) {
    constexpr std::size_t kWidth = 40;
    const std::size_t filled = total == 0 ? kWidth : std::min(done, total) * kWidth / total;
    std::fprintf(stderr, "\r[%s%s] %s", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), label.c_str());
    if (done >= total) {
        std::fprintf(stderr, "\n");
    }
    std::fflush(stderr);
}

SearchProgress searchProgressOnTerminal(std::size_t maxStates) {
    if (!standardErrorIsTerminal()) {
        return {};
    }
    return [maxStates](std::size_t searched, std::size_t found, bool finished) {
        const std::string label = std::to_string(found) + " states found, " +
                                  std::to_string(searched) + " searched (at most " +
                                  std::to_string(maxStates) + ")";
        // The bar fills as the table does; a search that ends early fills it.
        drawProgressBar(finished ? maxStates : found, maxStates, label);
    };
}

}  // namespace velmora
