/*
 * Text moves through three stages: characters gather in word_, whole words go to line_, and ended
 * lines go to lines_, which finish() renders with indentation and bold. A blank is only remembered
 * in blankPending_ and becomes a space when something follows it on the same line. Whatever adds
 * to or ends the line must call placeWord() first, or the word still being gathered would land
 * after it.
 */
#include "tools/velmora/TerminalLines.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int kTabColumns = 8;
constexpr const char* kBoldOn = "\x1b[1m";
constexpr const char* kBoldOff = "\x1b[0m";

// Continuation bytes have the form 10xxxxxx. The two bytes C3 A9 of one accented letter thus count
// as one column, since only A9 & C0 gives 80.
bool continuesCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

int columnsOf(std::string_view text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return !continuesCharacter(c); }));
}

TerminalLines::TerminalLines(int width, bool ansiBold)
    : width_(std::max(1, width)), ansiBold_(ansiBold) {}

void TerminalLines::addText(std::string_view text) {
    for (const char c : text) {
        if (isBlank(c)) {
            // A run of blanks finds no word to place after the first and just sets the flag again,
            // so it shows as one space.
            placeWord();
            blankPending_ = true;
        } else {
            appendToWord(c);
        }
    }
}

void TerminalLines::addAtom(std::string_view text) {
    placeWord();
    // Set before placing to part the atom from what precedes it, and again afterwards because
    // placePieces() clears it.
    blankPending_ = true;
    placePieces({Piece{std::string(text), bold_}}, columnsOf(text));
    blankPending_ = true;
}

void TerminalLines::setBold(bool on) {
    // The word is not placed here, so a change of bold inside a word does not let the line wrap
    // there.
    bold_ = on;
}

void TerminalLines::setAlignment(LineAlignment alignment) {
    // A line takes its alignment from its first character, so the word gathered so far is placed
    // under the old one.
    placeWord();
    alignment_ = alignment;
}

void TerminalLines::lineBreak() {
    placeWord();
    // Ends the line even when it is empty, so two breaks in a row leave an empty line, unlike
    // startLine().
    endLine();
}

void TerminalLines::startLine() {
    placeWord();
    if (!line_.pieces.empty()) {
        endLine();
    }
}

void TerminalLines::paragraphBreak() {
    placeWord();
    if (!line_.pieces.empty()) {
        endLine();
    }
    // An empty line already at the end is enough, so repeated paragraph breaks do not add up.
    if (lines_.empty() || !lines_.back().pieces.empty()) {
        lines_.emplace_back();
    }
    blankPending_ = false;
}

void TerminalLines::tab() {
    placeWord();
    // Always moves on to a later stop: column 5 gives (0 + 1) * 8 = 8, and column 8 gives 16. A
    // stop at or past the width ends the line instead.
    const int target = (line_.columns / kTabColumns + 1) * kTabColumns;
    if (target >= width_) {
        endLine();
        return;
    }
    placePieces({Piece{std::string(static_cast<std::size_t>(target - line_.columns), ' '), false}},
                target - line_.columns);
}

std::string TerminalLines::finish() {
    placeWord();
    if (!line_.pieces.empty()) {
        endLine();
    }
    const auto hasText = [](const Line& line) { return !line.pieces.empty(); };
    const auto first = std::find_if(lines_.begin(), lines_.end(), hasText);
    // The base of the reverse iterator is one past the last line with text. When no line has text,
    // first is the end and last the beginning, so the loop below must compare with < and not !=.
    const auto last = std::find_if(lines_.rbegin(), lines_.rend(), hasText).base();
    std::string out;
    for (auto line = first; line < last; ++line) {
        out += render(*line) + "\n";
    }
    return out;
}

void TerminalLines::appendToWord(char c) {
    if (word_.empty() || word_.back().bold != bold_) {
        word_.push_back(Piece{"", bold_});
    }
    word_.back().text += c;
    if (!continuesCharacter(c)) {
        ++wordColumns_;
    }
}

void TerminalLines::placeWord() {
    if (word_.empty()) {
        return;
    }
    placePieces(word_, wordColumns_);
    word_.clear();
    wordColumns_ = 0;
}

// Wraps before the pieces when they do not fit after what the line holds, and cuts them where
// they are longer than a whole line.
void TerminalLines::placePieces(const std::vector<Piece>& pieces, int columns) {
    // A line that holds nothing takes no blank, so wrapped lines do not start with one.
    const bool blank = blankPending_ && !line_.pieces.empty();
    blankPending_ = false;
    // The blank counts towards the fit: at width 10, a line of 6 and a word of 4 need 6 + 1 + 4 =
    // 11, so the word wraps and the blank is dropped.
    if (!line_.pieces.empty() && line_.columns + (blank ? 1 : 0) + columns > width_) {
        endLine();
    } else if (blank) {
        placeBlank();
    }
    for (const Piece& piece : pieces) {
        for (const char c : piece.text) {
            // Tested only at a character's first byte, so a UTF-8 sequence is not split. At width
            // 10, a word of 25 columns becomes lines of 10, 10 and 5.
            if (!continuesCharacter(c) && line_.columns >= width_) {
                endLine();
            }
            if (line_.pieces.empty()) {
                line_.alignment = alignment_;
            }
            if (line_.pieces.empty() || line_.pieces.back().bold != piece.bold) {
                line_.pieces.push_back(Piece{"", piece.bold});
            }
            line_.pieces.back().text += c;
            if (!continuesCharacter(c)) {
                ++line_.columns;
            }
        }
    }
}

void TerminalLines::placeBlank() {
    line_.pieces.push_back(Piece{" ", false});
    ++line_.columns;
}

// Blanks at the end of a line are dropped, so that alignment sees only what is shown.
void TerminalLines::endLine() {
    // Trailing blanks can fill whole pieces, so emptied pieces are removed until one ends in text.
    // A line of blanks alone ends up as an empty line.
    while (!line_.pieces.empty()) {
        std::string& text = line_.pieces.back().text;
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
            --line_.columns;
        }
        if (!text.empty()) {
            break;
        }
        line_.pieces.pop_back();
    }
    lines_.push_back(std::move(line_));
    // Moving leaves the column count behind, so the line is reset for the next text.
    line_ = Line{};
    blankPending_ = false;
}

std::string TerminalLines::render(const Line& line) const {
    // With width 20 and a line of 5 the room is 15: centred text is indented by 7, right-aligned
    // text by 15.
    const int room = std::max(0, width_ - line.columns);
    const int indent = line.alignment == LineAlignment::Center  ? room / 2
                       : line.alignment == LineAlignment::Right ? room
                                                                : 0;
    std::string out(static_cast<std::size_t>(indent), ' ');
    for (const Piece& piece : line.pieces) {
        if (piece.bold && ansiBold_) {
            // Each bold piece closes its own code, so bold does not run into the next piece or
            // line.
            out += kBoldOn + piece.text + kBoldOff;
        } else {
            out += piece.text;
        }
    }
    return out;
}

}  // namespace velmora
