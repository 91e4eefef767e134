// Cuts a paragraph's text into words. The text's lines are joined with one blank; blanks
// (spaces and tabs) outside double quotes separate words, and a double-quoted label stays one
// word with its quotes and blanks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/compiler/BookSource.h"

namespace velmora::compiler {

class WordCutter {
  public:
    void addLine(std::string_view line, int lineNumber, DiagnosticSink& sink);
    // The words of all lines given. A label still open is reported and dropped.
    std::vector<std::string> finish(DiagnosticSink& sink);

  private:
    void endWord();

    std::vector<std::string> words_;
    std::string word_;
    bool quoted_ = false;
    int quoteLine_ = 0;  // where the open label started
};

}  // namespace velmora::compiler
