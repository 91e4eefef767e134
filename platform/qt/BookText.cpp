/*
 * Converts between the reader's one-byte characters and Qt's UTF-16, one unit for each byte in
 * both directions. Only 0x80 to 0x9F needs the table, which decoding indexes and encoding
 * searches; other bytes keep their number as the character code.
 */
#include "platform/qt/BookText.h"

#include <array>
#include <cstring>

namespace velmora {

namespace {

// The characters of 0x80 to 0x9F; the byte's own number where it stands for nothing.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

QChar characterOf(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? QChar(kHighControls[byte - 0x80]) : QChar(byte);
}

char byteOf(QChar character) {
    const char16_t code = character.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<char>(code);
    }
    // The index found gives the byte back: U+2019 sits at index 18, so it becomes 0x92.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == code) {
            return static_cast<char>(0x80 + i);
        }
    }
    return kNoBookCharacter;
}

}  // namespace

QString fromBookText(const char* text, int length) {
    if (text == nullptr) {
        return QString();
    }
    // A length that is given is taken as it is, so a NUL within it is decoded like any other byte.
    const std::size_t size = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    QString out;
    out.reserve(static_cast<qsizetype>(size));
    for (std::size_t i = 0; i < size; ++i) {
        out += characterOf(static_cast<unsigned char>(text[i]));
    }
    return out;
}

QByteArray toBookText(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    // Goes by UTF-16 unit, so a character held as a surrogate pair gives two kNoBookCharacter
    // bytes.
    for (const QChar character : text) {
        out += byteOf(character);
    }
    return out;
}

}  // namespace velmora
