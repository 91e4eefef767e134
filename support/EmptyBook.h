// A book of empty tables built by hand: every paragraph without text, every variable an empty
// value list, every restart point at paragraph 0, no pictures, no sounds. Tests, benchmarks
// and fuzz targets that need a Book but not the compiler fill in just what they use (set
// `book.pictures`, a variable's definition, ...) before a StoryDatabase reads it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "story/Book.h"

namespace velmora::support {

struct EmptyBook {
    EmptyBook() {
        book.paragraphs = paragraphs.data();
        book.variables = variables.data();
        book.restarts = restarts.data();
    }
    // The book points into its own tables: it stays where it was made.
    EmptyBook(const EmptyBook&) = delete;
    EmptyBook& operator=(const EmptyBook&) = delete;

    std::array<ParagraphEntry, kParagraphCount> paragraphs{};
    std::array<VariableDefinition, kVariableCount> variables{};
    std::array<RestartDefinition, kRestartPointCount> restarts{};
    Book book;
};

// An empty book with one paragraph of the given words in one block: for texts the compiler
// would refuse or rewrite.
struct OneParagraphBook : EmptyBook {
    OneParagraphBook(int paragraph, const std::vector<std::string>& words) {
        for (const std::string& word : words) {
            offsets.push_back(static_cast<std::uint16_t>(pool.size()));
            pool += word;
            pool += '\0';
        }
        block = {offsets.data(), static_cast<std::int32_t>(offsets.size()), pool.data(),
                 static_cast<std::int32_t>(pool.size())};
        paragraphs[paragraph] = {0, 0, static_cast<std::int32_t>(offsets.size())};
        book.blocks = &block;
        book.blockCount = 1;
    }
    std::string pool;
    std::vector<std::uint16_t> offsets;
    TextBlock block;
};

}  // namespace velmora::support
