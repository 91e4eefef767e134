// Helpers of the names tests: compiling a fixture book in memory, reading a paragraph's
// compiled text back, and the compiler's diagnostics as the lines it prints.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/compiler/BookCompiler.h"

namespace velmora::test {

inline CompileResult compileFixture(std::string_view text) {
    return compileBookText(text, ".", "book.txt", {.checkFiles = false});
}

inline std::vector<std::string> messagesOf(const CompileResult& result) {
    std::vector<std::string> messages;
    for (const Diagnostic& diagnostic : result.diagnostics) {
        messages.push_back(diagnostic.toString());
    }
    return messages;
}

// The paragraph's words with one blank after each, as the reader assembles them.
inline std::string compiledText(const Book& book, int paragraph) {
    const ParagraphEntry& entry = book.paragraphs[paragraph];
    if (entry.block < 0) {
        return "<no text>";
    }
    const TextBlock& block = book.blocks[entry.block];
    std::string text;
    for (int i = entry.firstWord; i < entry.endWord; ++i) {
        text += block.wordPool + block.wordOffsets[i];
        text += ' ';
    }
    return text;
}

// The source's lines, line 1 first.
inline std::vector<std::string> sourceLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace velmora::test
