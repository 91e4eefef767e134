// The book's character set. The source is written in UTF-8; the reader's tables hold
// Windows-1252 (code page 1252), one byte per character: ASCII, 0xA0 to 0xFF as in Latin-1,
// and 27 characters such as € ’ “ ” – — at 0x80 to 0x9F (0x81, 0x8D, 0x8F, 0x90 and 0x9D
// stand for nothing).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::compiler {

// A character of a line that the book cannot hold, or bytes that are no UTF-8.
struct CharacterProblem {
    int column = 0;       // from 1, counting characters
    std::string message;  // in UTF-8: it quotes the character as written
};

// One line of UTF-8 in the book's character set. Each character becomes one byte, so a
// byte's offset in the result is its character's column less one. A character outside the set,
// and each run of bytes that are no UTF-8, becomes '?' and adds a problem.
std::string utf8ToWindows1252(std::string_view line, std::vector<CharacterProblem>& problems);

// Text a person typed (an answer, a value), in the book's character set as the Qt reader
// encodes a typed answer: a character the set lacks, or bytes that are no UTF-8, become 0x81,
// which stands for nothing and so is in no book's text: such an answer never matches.
inline constexpr char kNeverInABook = '\x81';
std::string typedToWindows1252(std::string_view text);

// Only the problems of `line` (for lines that are no book text, such as comments).
std::vector<CharacterProblem> utf8Problems(std::string_view line);

// The character set's byte for a code point, if it has one.
std::optional<char> windows1252ByteOf(char32_t codePoint);

// Text of the book's character set in UTF-8 (every byte has a character; the five bytes that
// stand for nothing are kept as the C1 control characters of the same number).
std::string windows1252ToUtf8(std::string_view text);

}  // namespace velmora::compiler
