/*
 * Draws a bar of fixed width that a carriage return lets the next call overwrite, and wraps that
 * drawing in a callback for the state search.
 */
#include "tools/velmora/ProgressBar.h"

#include <algorithm>

namespace velmora {

void drawProgressBar(std::ostream& err, std::size_t done, std::size_t total,
                     const std::string& label) {
    constexpr std::size_t kWidth = 40;
    // A zero total gives a full bar instead of a division by zero. Capping done at total keeps
    // kWidth - filled from wrapping around: 25 of 100 gives 25 * 40 / 100 = 10 marks and 30
    // blanks.
    const std::size_t filled = total == 0 ? kWidth : std::min(done, total) * kWidth / total;
    err << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << label;
    if (done >= total) {
        err << "\n";
    }
    err.flush();
}

SearchProgress searchProgressOnTerminal(const ToolConsole& console, std::size_t maxStates) {
    if (!console.errIsTerminal) {
        return {};
    }
    std::ostream& err = console.err;
    // The stream is held by reference, so it must outlive the returned callback.
    return [&err, maxStates](std::size_t searched, std::size_t found, bool finished) {
        const std::string label = std::to_string(found) + " states found, " +
                                  std::to_string(searched) + " searched (at most " +
                                  std::to_string(maxStates) + ")";
        // The bar fills as the table does; a search that ends early fills it.
        drawProgressBar(err, finished ? maxStates : found, maxStates, label);
    };
}

}  // namespace velmora
