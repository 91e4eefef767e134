// A book of empty tables built by hand: every paragraph without text, every variable an empty
// value list, every restart point at paragraph 0, no pictures, no sounds. Tests, benchmarks
// and fuzz targets that need a Book but not the compiler fill in just what they use (set
// `book.pictures`, a variable's definition, ...) before a StoryDatabase reads it.
#pragma once

#include <array>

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

}  // namespace velmora::support
