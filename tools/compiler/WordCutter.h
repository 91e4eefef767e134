// Cuts a paragraph's text into words. The text's lines are joined with one blank; blanks
// (spaces and tabs) outside double quotes separate words, and a double-quoted label stays one
// word with its quotes and blanks. It also notes where each word starts in the source, as an
// offset into the assembled text (each word followed by one blank). The text is in the book's
// character set, one byte a character, so a byte's index in its line is its column less one.
//
// Curly quotes are ordinary characters of prose; one that opens an argument of a command is a
// label written with the wrong quotes, and is reported once for the command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/compiler/BookSource.h"

namespace velmora::compiler {

class WordCutter {
  public:
    void addLine(std::string_view line, int lineNumber, DiagnosticSink& sink);
    // The words of all lines given, and their places. A label still open is reported and
    // dropped.
    std::vector<std::string> finish(DiagnosticSink& sink);
    std::vector<TextPlace> takePlaces() { return std::move(places_); }

  private:
    void addCharacter(char c, SourcePosition at, DiagnosticSink& sink);
    void followCommand(char c, SourcePosition at, DiagnosticSink& sink);
    void endWord();

    std::vector<std::string> words_;
    std::vector<TextPlace> places_;
    std::string word_;
    int assembledLength_ = 0;  // of the words ended so far, with their blanks
    bool quoted_ = false;
    int quoteLine_ = 0;  // where the open label started
    // Outside labels: whether a command is open, how many characters it has so far (its `<`
    // and letter are the first two), and whether its curly quotes were reported.
    bool inCommand_ = false;
    int commandLength_ = 0;
    bool curlyQuoteReported_ = false;
};

}  // namespace velmora::compiler
