#include "tools/compiler/Utf8ToWindows1252.h"

#include <array>
#include <cstdint>

namespace velmora::compiler {

namespace {

// The characters of 0x80 to 0x9F; 0 where the byte stands for nothing.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

constexpr char32_t kNoCharacter = 0xFFFFFFFF;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes the character at `text[at]` and moves `at` past it. Bytes that are no UTF-8 give
// kNoCharacter and are passed over as one run: the lead byte and the continuation bytes that
// could still have belonged to it (so "\xE2\x80x" is one fault, then an "x").
char32_t decodeAt(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    // The lead byte gives the length; below `lowest` the character has a shorter form.
    int length = 4;
    char32_t lowest = 0x10000;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead < 0xF0 || lead > 0xF4) {
        return kNoCharacter;
    }
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (at >= text.size() || !isContinuation(static_cast<unsigned char>(text[at]))) {
            return kNoCharacter;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    // An overlong form, a surrogate half or a code above U+10FFFF is no character either.
    if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return kNoCharacter;
    }
    return code;
}

std::string hexOf(std::uint32_t value, int digits) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) {
        out[static_cast<std::size_t>(i)] = kHex[value & 0xF];
    }
    return out;
}

void appendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string outsideMessage(std::string_view written, char32_t code) {
    const std::string number = "U+" + hexOf(code, code > 0xFFFF ? 6 : 4);
    // A control character would not show in the message: only its number is given.
    const bool shows = code >= 0xA0;
    return (shows ? "'" + std::string(written) + "' (" + number + ")" : number) +
           " is not in the book's character set, Windows-1252";
}

std::string invalidMessage(std::string_view bytes) {
    std::string shown;
    for (const char c : bytes) {
        shown += " 0x" + hexOf(static_cast<unsigned char>(c), 2);
    }
    return std::string("invalid UTF-8 (") + (bytes.size() == 1 ? "byte" : "bytes") + shown + ")";
}

// Walks the characters of `line`, calling onCharacter(code, bytes) for each (code is
// kNoCharacter for bytes that are no UTF-8).
template <typename OnCharacter>
void forEachCharacter(std::string_view line, OnCharacter&& onCharacter) {
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = at;
        const char32_t code = decodeAt(line, at);
        onCharacter(code, line.substr(start, at - start));
    }
}

}  // namespace

std::optional<char> windows1252ByteOf(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<char>(code);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == code) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string utf8ToWindows1252(std::string_view line, std::vector<CharacterProblem>& problems) {
    std::string out;
    out.reserve(line.size());
    forEachCharacter(line, [&](char32_t code, std::string_view bytes) {
        const int column = static_cast<int>(out.size()) + 1;
        if (code == kNoCharacter) {
            problems.push_back({column, invalidMessage(bytes)});
            out += '?';
        } else if (const std::optional<char> byte = windows1252ByteOf(code)) {
            out += *byte;
        } else {
            problems.push_back({column, outsideMessage(bytes, code)});
            out += '?';
        }
    });
    return out;
}

std::string typedToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    forEachCharacter(text, [&](char32_t code, std::string_view) {
        const std::optional<char> byte =
            code == kNoCharacter ? std::nullopt : windows1252ByteOf(code);
        out += byte ? *byte : kNeverInABook;
    });
    return out;
}

std::vector<CharacterProblem> utf8Problems(std::string_view line) {
    std::vector<CharacterProblem> problems;
    int column = 0;
    forEachCharacter(line, [&](char32_t code, std::string_view bytes) {
        ++column;
        if (code == kNoCharacter) {
            problems.push_back({column, invalidMessage(bytes)});
        }
    });
    return problems;
}

std::string windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool high = byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0;
        appendUtf8(high ? kHighControls[byte - 0x80] : byte, out);
    }
    return out;
}

}  // namespace velmora::compiler
