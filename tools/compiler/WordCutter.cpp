#include "tools/compiler/WordCutter.h"

namespace velmora::compiler {

void WordCutter::addLine(std::string_view line, int lineNumber, DiagnosticSink& sink) {
    bool nulReported = false;
    if (quoted_) {
        // The label goes on in this line: its characters from here have places of their own.
        places_.push_back({assembledLength_ + static_cast<int>(word_.size()), {lineNumber, 1}});
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\0') {
            // A word in a pool ends at its NUL, so the text can hold none.
            if (!nulReported) {
                sink.error(lineNumber, "the text holds a NUL character");
                nulReported = true;
            }
        } else {
            addCharacter(c, lineNumber, static_cast<int>(i) + 1);
        }
    }
    if (quoted_) {
        word_ += ' ';  // the blank that joins this line to the next
    } else {
        endWord();
    }
}

void WordCutter::addCharacter(char c, int lineNumber, int column) {
    if (quoted_) {
        word_ += c;
        quoted_ = c != '"';
    } else if (c == ' ' || c == '\t') {
        endWord();
    } else {
        if (word_.empty()) {
            places_.push_back({assembledLength_, {lineNumber, column}});
        }
        word_ += c;
        if (c == '"') {
            quoted_ = true;
            quoteLine_ = lineNumber;
        }
    }
}

std::vector<std::string> WordCutter::finish(DiagnosticSink& sink) {
    if (quoted_) {
        sink.error(quoteLine_, "unterminated quoted label");
        word_.clear();
        quoted_ = false;
    }
    return std::move(words_);
}

void WordCutter::endWord() {
    if (!word_.empty()) {
        assembledLength_ += static_cast<int>(word_.size()) + 1;
        words_.push_back(std::move(word_));
        word_.clear();
    }
}

}  // namespace velmora::compiler
