// Lays a page's text out in the lines of a terminal: words wrap at blanks, a word longer than
// a line is cut, each line is aligned left, centred or right, and bold stretches are marked
// with ANSI codes when asked for. Text handed over in pieces runs on: "pocket" then "." is the
// one word "pocket.", as the reader draws it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class LineAlignment { Left, Center, Right };

class TerminalLines {
  public:
    // `width` is the number of columns (at least 1); with `ansiBold` bold text is wrapped in
    // ANSI bold codes, else it is written plainly.
    TerminalLines(int width, bool ansiBold);

    // Prose: blanks separate words, and a blank at the start of a line is dropped.
    void addText(std::string_view text);
    // A piece kept whole on one line when it fits (a choice, a picture), set apart by blanks.
    void addAtom(std::string_view text);
    void setBold(bool on);
    // Applies to the line being filled if it holds nothing yet, else to the next one.
    void setAlignment(LineAlignment alignment);
    void lineBreak();
    // Ends the line being filled, if it holds anything, so that what follows starts a line.
    void startLine();
    // Ends the line and leaves one empty line.
    void paragraphBreak();
    // Blanks to the next multiple of eight columns.
    void tab();

    // The lines, each ending in a line feed, without empty lines at either end.
    std::string finish();

  private:
    struct Piece {
        std::string text;
        bool bold = false;
    };
    struct Line {
        std::vector<Piece> pieces;
        int columns = 0;
        LineAlignment alignment = LineAlignment::Left;
    };

    void appendToWord(char c);
    void placeWord();
    void placePieces(const std::vector<Piece>& pieces, int columns);
    void placeBlank();
    void endLine();
    std::string render(const Line& line) const;

    int width_;
    bool ansiBold_;
    bool bold_ = false;
    LineAlignment alignment_ = LineAlignment::Left;
    std::vector<Piece> word_;  // the word being read, in bold and plain pieces
    int wordColumns_ = 0;
    bool blankPending_ = false;  // a blank was read since the last word placed
    Line line_;
    std::vector<Line> lines_;
};

// The columns a text takes: the bytes that do not continue a UTF-8 sequence.
int columnsOf(std::string_view text);

}  // namespace velmora
