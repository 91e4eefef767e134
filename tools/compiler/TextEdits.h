// Replaces stretches of a paragraph's assembled text (its words, each followed by one blank)
// while keeping every character's source place: the replacement maps to where the stretch
// started, and what follows it to where it ended.
#pragma once

#include <string>
#include <vector>

#include "tools/compiler/BookSource.h"

namespace velmora::compiler {

struct TextEdit {
    int start = 0;  // offsets of the assembled text before any edit
    int end = 0;
    std::string replacement;
};

// The paragraph's words joined as the reader joins them: each followed by one blank.
std::string assembledText(const ParagraphSource& paragraph);

// Applies `edits` (in text order, not overlapping, each within one word) to the paragraph's
// words and places.
void applyEdits(ParagraphSource& paragraph, const std::vector<TextEdit>& edits);

}  // namespace velmora::compiler
