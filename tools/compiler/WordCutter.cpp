#include "tools/compiler/WordCutter.h"

namespace velmora::compiler {

namespace {

// “ ” ‘ ’ in the book's character set.
bool isCurlyQuote(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x91 && byte <= 0x94;
}

}  // namespace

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
            addCharacter(c, {lineNumber, static_cast<int>(i) + 1}, sink);
        }
    }
    if (quoted_) {
        word_ += ' ';  // the blank that joins this line to the next
    } else {
        endWord();
    }
}

void WordCutter::addCharacter(char c, SourcePosition at, DiagnosticSink& sink) {
    if (quoted_) {
        word_ += c;
        quoted_ = c != '"';
        return;
    }
    followCommand(c, at, sink);
    if (c == ' ' || c == '\t') {
        endWord();
    } else {
        if (word_.empty()) {
            places_.push_back({assembledLength_, at});
        }
        word_ += c;
        if (c == '"') {
            quoted_ = true;
            quoteLine_ = at.line;
        }
    }
}

void WordCutter::followCommand(char c, SourcePosition at, DiagnosticSink& sink) {
    if (c == '<') {
        inCommand_ = true;
        commandLength_ = 0;
        curlyQuoteReported_ = false;
    }
    if (!inCommand_) {
        return;
    }
    ++commandLength_;
    // An argument starts after the letter, or after a blank; answers and conditions start with
    // a parenthesis, so an apostrophe inside them is prose.
    const bool argumentStart = commandLength_ == 3 || (commandLength_ > 3 && word_.empty());
    if (argumentStart && isCurlyQuote(c) && !curlyQuoteReported_) {
        sink.errorAt(at,
                     "a label is written between straight double quotes \"...\": curly "
                     "quotes (\x93 \x94 \x91 \x92) do not make one");
        curlyQuoteReported_ = true;
    }
    inCommand_ = c != '>';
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
