// Small text helpers of the source reader: trimming, quoting, numbers, lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/compiler/BookSource.h"

namespace velmora::compiler {

// Without leading and trailing blanks (spaces, tabs, carriage returns).
std::string_view trim(std::string_view text);

// The text between the quotes when `trimmed` is a double-quoted value, else `trimmed` itself.
std::string unquote(std::string_view trimmed);

// Splits a `values:` field at `|` outside double quotes; each value trimmed and unquoted.
std::vector<std::string> splitValues(std::string_view text);

// Letters, digits and '_', at least one.
bool isResourceName(std::string_view text);

// A decimal integer (optional '-') within minimum to maximum. Otherwise reports "bad number
// 'text'" or "<what> N is out of range minimum to maximum" at `line` and returns nothing.
std::optional<int> readNumber(std::string_view text, int minimum, int maximum,
                              const std::string& what, int line, DiagnosticSink& sink);

// Calls `onLine` for every line of `text`, without its line break ("\n" or "\r\n").
template <typename OnLine>
void forEachLine(std::string_view text, OnLine&& onLine) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        onLine(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

}  // namespace velmora::compiler
