/*
 * Cuts source text into pieces and turns them into checked values. trim and unquote each take off
 * one layer, so callers trim first: a blank outside the quotes would hide them, while blanks
 * inside survive. splitValues does both for each piece it cuts, and readNumber reports to the sink
 * itself, so a caller that gets nothing has no message left to add.
 */
#include "tools/compiler/SourceText.h"

#include <charconv>
#include <cstdint>

namespace velmora::compiler {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

// The result still points into the caller's buffer; SourceReader's columnOf subtracts such
// pointers to get a column.
std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string unquote(std::string_view trimmed) {
    // The size test keeps a lone quote from serving as both ends.
    if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"') {
        trimmed = trimmed.substr(1, trimmed.size() - 2);
    }
    return std::string(trimmed);
}

std::vector<std::string> splitValues(std::string_view text) {
    std::vector<std::string> values;
    if (trim(text).empty()) {
        return values;
    }
    bool quoted = false;
    std::size_t start = 0;
    // Runs one step past the end so that the last value is stored by the same branch: `a|` gives
    // "a" and an empty value. After an unclosed quote, the rest stays one value.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '"') {
            quoted = !quoted;
        } else if (i == text.size() || (text[i] == '|' && !quoted)) {
            values.push_back(unquote(trim(text.substr(start, i - start))));
            start = i + 1;
        }
    }
    return values;
}

bool isResourceName(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

std::optional<int> readNumber(std::string_view text, int minimum, int maximum,
                              const std::string& what, int line, DiagnosticSink& sink) {
    // Wider than int, so 3000000000 still parses and meets the range check before the cast.
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A number too long for any integer is still a number: it is out of range.
    const bool tooLong = error == std::errc::result_out_of_range && stop == end;
    if (text.empty() || (error != std::errc{} && !tooLong) || stop != end) {
        sink.error(line, "bad number '" + std::string(text) + "'");
        return std::nullopt;
    }
    if (tooLong || value < minimum || value > maximum) {
        sink.error(line, what + " " + std::string(text) + " is out of range " +
                             std::to_string(minimum) + " to " + std::to_string(maximum));
        return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace velmora::compiler
