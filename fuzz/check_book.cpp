// Checks any input as a book's source, twice: the checker builds every page with the engine,
// so it must never crash or read out of bounds on a source it refuses or takes, and it must
// find the same things on the second run as on the first (nothing it keeps between runs may
// change what it says).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/checker/BookChecker.h"

namespace {

std::vector<std::string> findingLines(std::string_view text) {
    std::vector<std::string> lines;
    for (const velmora::Finding& finding :
         velmora::checkBookText(text, "/nonexistent", "book.txt", {.checkFiles = false})) {
        lines.push_back(finding.toString());
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (findingLines(text) != findingLines(text)) {
        __builtin_trap();
    }
    return 0;
}
