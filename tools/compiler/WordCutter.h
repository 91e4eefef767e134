// Cuts a paragraph's text into words. The text's lines are joined with one blank; blanks
// (spaces and tabs) outside double quotes separate words, and a double-quoted label stays one
// word with its quotes and blanks. It also notes where each word starts in the source, as an
// offset into the assembled text (each word followed by one blank).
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
    void addCharacter(char c, int lineNumber, int column);
    void endWord();

    std::vector<std::string> words_;
    std::vector<TextPlace> places_;
    std::string word_;
    int assembledLength_ = 0;  // of the words ended so far, with their blanks
    bool quoted_ = false;
    int quoteLine_ = 0;  // where the open label started
};

}  // namespace velmora::compiler
