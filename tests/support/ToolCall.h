// Calls the author tool in process, as `velmora ARGUMENTS` would run, and catches what it
// prints; `input` is what it reads (the keys of `velmora play` in a terminal). Nothing is a
// terminal. For programs that link the tool's library (velmora_author).
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/ToolRun.h"
#include "tools/velmora/AuthorTool.h"

namespace velmora::test {

inline ToolRun callTool(const std::vector<std::string>& arguments, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = runAuthorTool(arguments, ToolConsole{in, out, err});
    return {exitCode, out.str(), err.str()};
}

// The words of `text`, split at blanks: a short way to write arguments without blanks in them.
inline std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) {
            result.emplace_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return result;
}

// `first` followed by the words of `rest`.
inline std::vector<std::string> arguments(std::vector<std::string> first, std::string_view rest) {
    for (std::string& word : words(rest)) {
        first.push_back(std::move(word));
    }
    return first;
}

}  // namespace velmora::test
