// Reads book.txt line by line into a BookSource.
//
// A line whose trimmed text starts with `[` and ends with `]` is always a section header, also
// inside a paragraph's text. Outside paragraph text, blank lines and lines starting with `#`
// are skipped. Each line is converted from UTF-8 to the book's character set as it is read (a
// comment is only checked to be UTF-8). After a bad section header the lines up to the next
// header are skipped, so one mistake gives one message.
#include <optional>
#include <set>

#include "tools/compiler/BookSource.h"
#include "tools/compiler/SourceText.h"
#include "tools/compiler/Utf8ToWindows1252.h"
#include "tools/compiler/WordCutter.h"

namespace velmora::compiler {

namespace {

enum class Section { None, Skip, Book, Pictures, Sounds, Variable, Restart, Paragraph };

bool isHeader(std::string_view trimmed) {
    return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

// `[paragraph 12 yard` or `[pictures`: a header whose `]` was forgotten, which would otherwise
// become prose of the paragraph before it (or a field line without a colon).
bool isUnclosedHeader(std::string_view trimmed) {
    if (trimmed.size() < 2 || trimmed.front() != '[' ||
        trimmed.find(']') != std::string_view::npos) {
        return false;
    }
    const std::string_view inside = trimmed.substr(1);
    const std::size_t blank = inside.find_first_of(" \t");
    const std::string_view name = inside.substr(0, blank);
    if (blank == std::string_view::npos) {
        return name == "book" || name == "pictures" || name == "sounds";
    }
    const std::string_view rest = trim(inside.substr(blank));
    const bool numbered = name == "variable" || name == "restart" || name == "paragraph";
    return numbered && !rest.empty() && rest.front() >= '0' && rest.front() <= '9';
}

class SourceReader {
  public:
    explicit SourceReader(DiagnosticSink& sink) : sink_(sink) {}

    BookSource read(std::string_view text) {
        int lineNumber = 0;
        forEachLine(text, [&](std::string_view line) { readLine(line, ++lineNumber); });
        finishParagraph();
        return std::move(book_);
    }

  private:
    void readLine(std::string_view written, int lineNumber) {
        if (!holdsText(trim(written))) {
            // A comment is no book text, but the file is UTF-8 all through.
            if (section_ != Section::Skip) {
                reportCharacters(utf8Problems(written), lineNumber);
            }
            return;
        }
        std::vector<CharacterProblem> problems;
        text_ = utf8ToWindows1252(written, problems);
        reportCharacters(problems, lineNumber);
        // From here on a byte is a character, so the offsets in the line are its columns.
        const std::string_view line = text_;
        line_ = line;
        const std::string_view trimmed = trim(line);
        if (isHeader(trimmed)) {
            finishParagraph();
            readHeader(trim(trimmed.substr(1, trimmed.size() - 2)), lineNumber);
            return;
        }
        if (isUnclosedHeader(trimmed)) {
            // Read as the header it was meant to be, so its name is declared and the uses of
            // that name are not reported as well.
            finishParagraph();
            sink_.error(lineNumber, "a section header without its closing ']': write [" +
                                        std::string(trim(trimmed.substr(1))) + "]");
            readHeader(trim(trimmed.substr(1)), lineNumber);
            return;
        }
        if (section_ == Section::Paragraph) {
            cutter_.addLine(line, lineNumber, sink_);
            return;
        }
        if (trimmed.find('\0') != std::string_view::npos) {
            // The reader's texts end at their first NUL: a field would be cut silently.
            sink_.error(lineNumber, "the line holds a NUL character");
            return;
        }
        switch (section_) {
            case Section::Pictures:
                readPictureLine(trimmed, lineNumber);
                break;
            case Section::Sounds:
                readSoundLine(trimmed, lineNumber);
                break;
            case Section::None:
                sink_.error(lineNumber, "text outside any section");
                break;
            default:
                readFieldLine(trimmed, lineNumber);
                break;
        }
    }

    // Headers, paragraph text and the lines of the other sections; not blank lines, comments
    // or the lines after a bad header.
    bool holdsText(std::string_view trimmed) const {
        if (isHeader(trimmed) || section_ == Section::Paragraph) {
            return true;
        }
        return !trimmed.empty() && trimmed.front() != '#' && section_ != Section::Skip;
    }

    void reportCharacters(const std::vector<CharacterProblem>& problems, int line) {
        for (const CharacterProblem& problem : problems) {
            sink_.characterError({line, problem.column}, problem.message);
        }
    }

    // --- section headers ----------------------------------------------------------------

    void readHeader(std::string_view inside, int line) {
        fields_.clear();
        section_ = Section::Skip;
        const std::size_t blank = inside.find_first_of(" \t");
        const std::string_view name = inside.substr(0, blank);
        const std::string_view rest =
            blank == std::string_view::npos ? std::string_view{} : trim(inside.substr(blank));
        if (rest.empty() && (name == "book" || name == "pictures" || name == "sounds")) {
            openSingleSection(name, line);
        } else if (name == "variable" || name == "restart" || name == "paragraph") {
            openNumberedSection(name, rest, line);
        } else {
            sink_.error(line, "unknown section [" + std::string(inside) + "]");
            refuseName(rest);
        }
    }

    void openSingleSection(std::string_view name, int line) {
        auto [first, isNew] = singleSections_.try_emplace(std::string(name), line);
        if (!isNew) {
            sink_.error(line, "duplicate section [" + std::string(name) + "], first at line " +
                                  std::to_string(first->second));
            return;
        }
        section_ = name == "book"       ? Section::Book
                   : name == "pictures" ? Section::Pictures
                                        : Section::Sounds;
    }

    // `[variable 7]`, `[restart 2]`, `[paragraph 20]`; a paragraph or variable may be given a
    // name after its number: `[paragraph 20 yard]`.
    void openNumberedSection(std::string_view name, std::string_view text, int line) {
        const int last = name == "variable"  ? kVariableCount - 1
                         : name == "restart" ? kRestartPointCount - 1
                                             : kParagraphCount - 1;
        std::string_view sourceName;
        if (name != "restart") {
            const std::size_t blank = text.find_first_of(" \t");
            if (blank != std::string_view::npos) {
                sourceName = trim(text.substr(blank));
                text = text.substr(0, blank);
            }
        }
        const std::optional<int> number =
            readNumber(text, 0, last, std::string(name) + " number", line, sink_);
        if (!number) {
            book_.refusedNames.insert(std::string(sourceName));
            return;
        }
        number_ = *number;
        if (name == "variable") {
            if (openEntry(book_.variables, Section::Variable, name, line)) {
                book_.variables[number_].sourceName = nameAt(sourceName, line);
            }
        } else if (name == "restart") {
            openEntry(book_.restarts, Section::Restart, name, line);
        } else if (openEntry(book_.paragraphs, Section::Paragraph, name, line)) {
            book_.paragraphs[number_].sourceName = nameAt(sourceName, line);
            cutter_ = WordCutter{};
        }
    }

    // "12 yard" of a refused header: its name, when it has one.
    void refuseName(std::string_view rest) {
        const std::size_t blank = rest.find_first_of(" \t");
        if (blank != std::string_view::npos) {
            book_.refusedNames.insert(std::string(trim(rest.substr(blank))));
        }
    }

    // A name as written in the current line (checked when the names are resolved).
    NameSource nameAt(std::string_view name, int line) const {
        if (name.empty()) {
            return {};
        }
        return {std::string(name), {line, columnOf(name)}};
    }

    int columnOf(std::string_view part) const {
        return static_cast<int>(part.data() - line_.data()) + 1;
    }

    // `@yard` where a field takes a paragraph number: kept for the resolver, which reads it
    // once every paragraph's name is known.
    bool assignParagraph(int& target, NameSource& targetName, std::string_view value, int line) {
        if (!value.empty() && value.front() == '@') {
            targetName = {std::string(value.substr(1)), {line, columnOf(value)}};
            return true;
        }
        return assignNumber(target, value, 0, kParagraphCount - 1, "paragraph number", line);
    }

    template <typename Entry>
    bool openEntry(std::map<int, Entry>& table, Section section, std::string_view name, int line) {
        auto [entry, isNew] = table.try_emplace(number_);
        if (!isNew) {
            sink_.error(line, "duplicate [" + std::string(name) + " " + std::to_string(number_) +
                                  "], first at line " + std::to_string(entry->second.line));
            return false;
        }
        entry->second.line = line;
        section_ = section;
        return true;
    }

    void finishParagraph() {
        if (section_ == Section::Paragraph) {
            ParagraphSource& paragraph = book_.paragraphs[number_];
            paragraph.words = cutter_.finish(sink_);
            paragraph.places = cutter_.takePlaces();
        }
    }

    // --- table lines --------------------------------------------------------------------

    // Splits "a b rest of line" into two words and the trimmed rest; false if one is missing.
    static bool splitTableLine(std::string_view line, std::string_view parts[3]) {
        for (int i = 0; i < 2; ++i) {
            const std::size_t blank = line.find_first_of(" \t");
            if (blank == std::string_view::npos) {
                return false;
            }
            parts[i] = line.substr(0, blank);
            line = trim(line.substr(blank));
        }
        parts[2] = line;
        return !line.empty();
    }

    void readPictureLine(std::string_view line, int lineNumber) {
        std::string_view parts[3];
        const bool complete = splitTableLine(line, parts);
        const std::size_t altMark = complete ? findAltMark(parts[2]) : std::string_view::npos;
        const std::string_view file = trim(parts[2].substr(0, altMark));
        if (!complete || file.empty()) {
            sink_.error(lineNumber, "expected 'number bitmap-id file'");
            return;
        }
        const auto number =
            readNumber(parts[0], 0, kMaximumPictures - 1, "picture number", lineNumber, sink_);
        const auto bitmap = readNumber(parts[1], 1, 65535, "bitmap id", lineNumber, sink_);
        // A faulty alt text is reported but the picture still declared, so that its uses are
        // not reported as well.
        std::string altText;
        if (altMark != std::string_view::npos) {
            altText = readAltText(parts[2].substr(altMark), lineNumber);
        }
        if (!number || !bitmap || !isNewEntry(book_.pictures, *number, "picture", lineNumber)) {
            return;
        }
        book_.pictures[*number] = {lineNumber, *number, *bitmap, unquote(file), std::move(altText)};
    }

    // Where `alt:` starts the rest of a picture line after the file: at its start or after a
    // blank, outside double quotes (a quoted file name may hold "alt:" itself).
    static std::size_t findAltMark(std::string_view rest) {
        static constexpr std::string_view kMark = "alt:";
        bool quoted = false;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '"') {
                quoted = !quoted;
            } else if (!quoted && (i == 0 || rest[i - 1] == ' ' || rest[i - 1] == '\t') &&
                       rest.substr(i, kMark.size()) == kMark) {
                return i;
            }
        }
        return std::string_view::npos;
    }

    // `alt: text`, read like a field's value: trimmed, or taken literally between double
    // quotes. It must say something, in at most kAltTextLimit characters (one byte each in the
    // book's character set); a faulty one is reported and read as empty.
    std::string readAltText(std::string_view written, int lineNumber) {
        std::string altText = unquote(trim(written.substr(4)));
        const SourcePosition at{lineNumber, columnOf(written)};
        if (trim(altText).empty()) {
            sink_.errorAt(at,
                          "'alt:' is followed by no text: write what the picture shows, or "
                          "leave 'alt:' out");
            return {};
        }
        if (altText.size() > static_cast<std::size_t>(kAltTextLimit)) {
            sink_.errorAt(at, "the alt text has " + std::to_string(altText.size()) +
                                  " characters, more than " + std::to_string(kAltTextLimit));
            return {};
        }
        return altText;
    }

    void readSoundLine(std::string_view line, int lineNumber) {
        std::string_view parts[3];
        if (!splitTableLine(line, parts)) {
            sink_.error(lineNumber, "expected 'number name file'");
            return;
        }
        const auto number =
            readNumber(parts[0], 0, kMaximumSounds - 1, "sound number", lineNumber, sink_);
        if (!isResourceName(parts[1])) {
            sink_.error(lineNumber, "bad sound name '" + std::string(parts[1]) +
                                        "': use letters, digits and '_'");
            return;
        }
        if (!number || !isNewEntry(book_.sounds, *number, "sound", lineNumber)) {
            return;
        }
        book_.sounds[*number] = {lineNumber, *number, std::string(parts[1]), unquote(parts[2])};
    }

    template <typename Entry>
    bool isNewEntry(const std::map<int, Entry>& table, int number, std::string_view what,
                    int line) {
        const auto found = table.find(number);
        if (found == table.end()) {
            return true;
        }
        sink_.error(line, "duplicate " + std::string(what) + " " + std::to_string(number) +
                              ", first at line " + std::to_string(found->second.line));
        return false;
    }

    // --- fields -------------------------------------------------------------------------

    void readFieldLine(std::string_view line, int lineNumber) {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            sink_.error(lineNumber, "expected 'field: value'");
            return;
        }
        const std::string key(trim(line.substr(0, colon)));
        const std::string_view value = trim(line.substr(colon + 1));
        if (!fields_.insert(key).second) {
            sink_.error(lineNumber, "duplicate field '" + key + "'");
            return;
        }
        const bool known = section_ == Section::Book ? readBookField(key, value, lineNumber)
                           : section_ == Section::Variable
                               ? readVariableField(key, value, lineNumber)
                               : readRestartField(key, value, lineNumber);
        if (!known) {
            sink_.error(lineNumber, "unknown field '" + key + "'");
        }
    }

    bool readBookField(const std::string& key, std::string_view value, int line) {
        InfoSource& info = book_.info;
        std::string* text = key == "title"          ? &info.title
                            : key == "copyright"    ? &info.copyright
                            : key == "language"     ? &info.language
                            : key == "author"       ? &info.author
                            : key == "credits-note" ? &info.creditsNote
                            : key == "website"      ? &info.website
                            : key == "contact"      ? &info.contact
                            : key == "support"      ? &info.support
                                                    : nullptr;
        if (text != nullptr) {
            *text = unquote(value);
            return true;
        }
        if (key != "logo" && key != "cover") {
            return false;
        }
        const auto number =
            readNumber(value, 0, kMaximumPictures - 1, "picture number", line, sink_);
        if (number) {
            (key == "logo" ? info.logoPicture : info.coverPicture) = *number;
            (key == "logo" ? info.logoLine : info.coverLine) = line;
        }
        return true;
    }

    bool readVariableField(const std::string& key, std::string_view value, int line) {
        VariableSource& variable = book_.variables[number_];
        if (key == "name") {
            variable.name = unquote(value);
        } else if (key == "kind") {
            readKind(variable, value, line);
        } else if (key == "detail") {
            if (assignParagraph(variable.detailParagraph, variable.detailName, value, line)) {
                variable.detailLine = line;
            }
        } else if (key == "count") {
            if (assignNumber(variable.count, value, 0, 32767, "count", line)) {
                variable.countLine = line;
            }
        } else if (key == "minimum") {
            assignNumber(variable.minimum, value, -32768, 32767, "minimum", line);
        } else if (key == "values") {
            variable.values = splitValues(value);
            variable.valuesLine = line;
        } else {
            return false;
        }
        return true;
    }

    void readKind(VariableSource& variable, std::string_view value, int line) {
        if (value == "list") {
            variable.kind = VariableKind::ValueList;
        } else if (value == "number") {
            variable.kind = VariableKind::Number;
        } else if (value == "pictures") {
            variable.kind = VariableKind::PictureList;
        } else {
            variable.badKind = true;
            sink_.error(line,
                        "unknown kind '" + std::string(value) + "': use list, number or pictures");
        }
    }

    bool readRestartField(const std::string& key, std::string_view value, int line) {
        RestartSource& restart = book_.restarts[number_];
        if (key == "name") {
            restart.name = unquote(value);
        } else if (key == "paragraph") {
            if (assignParagraph(restart.paragraph, restart.paragraphName, value, line)) {
                restart.paragraphLine = line;
            }
        } else {
            return false;
        }
        return true;
    }

    bool assignNumber(int& target, std::string_view text, int minimum, int maximum,
                      const std::string& what, int line) {
        const auto number = readNumber(text, minimum, maximum, what, line, sink_);
        if (number) {
            target = *number;
        }
        return number.has_value();
    }

    DiagnosticSink& sink_;
    BookSource book_;
    std::string text_;       // the line being read, in the book's character set
    std::string_view line_;  // the line being read, for the columns of names
    Section section_ = Section::None;
    int number_ = 0;                             // of the numbered section being read
    std::set<std::string> fields_;               // fields given in the current section
    std::map<std::string, int> singleSections_;  // [book], [pictures], [sounds] and their lines
    WordCutter cutter_;
};

}  // namespace

BookSource readBookSource(std::string_view text, DiagnosticSink& sink) {
    return SourceReader(sink).read(text);
}

}  // namespace velmora::compiler
