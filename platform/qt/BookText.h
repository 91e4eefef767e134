// The book's text on Qt. The reader's strings hold Windows-1252 (code page 1252), one byte a
// character: ASCII, 0xA0 to 0xFF as in Latin-1, and 27 characters such as € ’ “ ” – — at
// 0x80 to 0x9F. Every string the reader hands to Qt is decoded here, and the text typed into
// an answer box is encoded here before the reader compares it.
#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// The five bytes that stand for no character (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1
// control characters of the same number, and back. `length` -1: up to the NUL. Null: an empty
// string.
QString fromBookText(const char* text, int length = -1);

// A typed character outside the set becomes 0x81, a byte no compiled book holds, so that an
// answer with it never matches (a '?' would match an answer that has one).
QByteArray toBookText(const QString& text);

inline constexpr char kNoBookCharacter = '\x81';

}  // namespace velmora
