#include "tools/compiler/WordCutter.h"

namespace velmora::compiler {

void WordCutter::addLine(std::string_view line, int lineNumber, DiagnosticSink& sink) {
    bool nulReported = false;
    for (const char c : line) {
        if (c == '\0') {
            // A word in a pool ends at its NUL, so the text can hold none.
            if (!nulReported) {
                sink.error(lineNumber, "the text holds a NUL character");
                nulReported = true;
            }
        } else if (quoted_) {
            word_ += c;
            quoted_ = c != '"';
        } else if (c == ' ' || c == '\t') {
            endWord();
        } else {
            word_ += c;
            if (c == '"') {
                quoted_ = true;
                quoteLine_ = lineNumber;
            }
        }
    }
    if (quoted_) {
        word_ += ' ';  // the blank that joins this line to the next
    } else {
        endWord();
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
        words_.push_back(std::move(word_));
        word_.clear();
    }
}

}  // namespace velmora::compiler
