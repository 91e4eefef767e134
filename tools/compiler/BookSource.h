// The book's source as read from book.txt, before words are pooled and tables padded. Every
// entry keeps the line it came from so that later checks can name it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "story/Book.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/compiler/Utf8ToWindows1252.h"

namespace velmora::compiler {

// A message that quotes the author's text, which the compiler holds in the book's character
// set, as one printable line of UTF-8: every control character (a NUL, a line break ...) is
// written as \xNN.
inline std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        } else {
            out += c;
        }
    }
    return windows1252ToUtf8(out);
}

// Collects `file:line: message` diagnostics for one source file.
class DiagnosticSink {
  public:
    DiagnosticSink(std::string file, std::vector<Diagnostic>& out)
        : file_(std::move(file)), out_(out) {}

    void error(int line, const std::string& message, std::string rule = "source") {
        out_.push_back({file_, line, printable(message), std::move(rule)});
    }
    // A problem at one place of a line: `file:line:column: message`.
    void errorAt(SourcePosition at, const std::string& message) {
        out_.push_back({file_, at.line, printable(message), "source", at.column});
    }
    // A character the source cannot hold: the message is UTF-8 already, as the source was.
    void characterError(SourcePosition at, const std::string& utf8Message) {
        out_.push_back({file_, at.line, utf8Message, "source", at.column});
    }
    bool empty() const { return out_.empty(); }

  private:
    std::string file_;
    std::vector<Diagnostic>& out_;
};

struct InfoSource {
    std::string title;
    std::string copyright;
    std::string language;
    std::string author;
    std::string creditsNote;
    std::string website;
    std::string contact;
    std::string support;
    int logoPicture = 0;
    int logoLine = 0;  // 0: not given
    int coverPicture = 0;
    int coverLine = 0;
};

struct PictureSource {
    int line = 0;
    int number = 0;
    int bitmapId = 0;
    std::string file;
    std::string altText;  // `alt: text` after the file; empty when not given
};

struct SoundSource {
    int line = 0;
    int number = 0;
    std::string name;
    std::string file;
};

// A name written where a number goes: `@yard` in a field, `[paragraph 20 yard]` in a header.
struct NameSource {
    std::string name;         // without its `@`
    SourcePosition position;  // of the `@`, or of a header's name; line 0: none was written

    bool given() const { return position.line != 0; }
};

struct VariableSource {
    int line = 0;
    NameSource sourceName;  // of the header, `[variable 7 owl]`
    std::string name;       // the `name:` field, which the Information Screen shows
    VariableKind kind = VariableKind::ValueList;
    bool badKind = false;  // `kind:` named no kind (reported): nothing else is checked against it
    int count = 0;
    int countLine = 0;  // 0: not given
    int minimum = 0;
    int detailParagraph = 0;
    int detailLine = 0;               // 0: not given
    NameSource detailName;            // `detail: @yard`
    std::vector<std::string> values;  // list texts, or picture numbers as written
    int valuesLine = 0;               // 0: not given
};

struct RestartSource {
    int line = 0;
    std::string name;
    int paragraph = 1;
    int paragraphLine = 0;     // 0: not given
    NameSource paragraphName;  // `paragraph: @yard`
};

struct ParagraphSource {
    int line = 0;           // of the section header
    NameSource sourceName;  // `[paragraph 20 yard]`
    std::vector<std::string> words;
    std::vector<TextPlace> places;  // where the words start in the source (see BookSourceMap)
};

struct BookSource {
    // Names that a header the reader refused would have declared: their uses are not reported
    // again, the header's problem says it all.
    std::set<std::string> refusedNames;
    InfoSource info;
    std::map<int, PictureSource> pictures;
    std::map<int, SoundSource> sounds;
    std::map<int, VariableSource> variables;
    std::map<int, RestartSource> restarts;
    std::map<int, ParagraphSource> paragraphs;
};

// Limits of the tables whose size the book chooses.
inline constexpr int kMaximumPictures = 1000;
inline constexpr int kMaximumSounds = 100;
// A value byte indexes the list, so longer lists could never be reached.
inline constexpr int kMaximumListValues = 256;
// A word and its NUL must fit in one pool.
inline constexpr int kMaximumWordLength = kMaximumPoolSize - 1;

// Reads book.txt. Problems go to `sink`; the result holds whatever could be read. Names are
// read as written: NameResolver puts their numbers in.
BookSource readBookSource(std::string_view text, DiagnosticSink& sink);

// The source place of the character at `textOffset` of a paragraph's assembled text, found
// from the places of its words (see BookSourceMap::positionOf).
SourcePosition positionAmong(const std::vector<TextPlace>& places, int headerLine, int textOffset);

}  // namespace velmora::compiler
