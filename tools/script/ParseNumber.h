// Whole numbers typed in a script, at the terminal or for a story variable: all of the text
// or nothing.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace velmora {

// The number the whole of `text` spells, in decimal; none for anything else (empty text,
// signs or blanks around it, trailing characters, a value out of the type's range).
template <typename Number = int>
std::optional<Number> parseNumber(std::string_view text) {
    Number value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace velmora
