// The source places of a compiled book: filled from the BookSource, read by the author tool.
#include <algorithm>

#include "tools/compiler/BookBuilder.h"

namespace velmora {

SourcePosition BookSourceMap::positionOf(int paragraph, int textOffset) const {
    if (paragraph < 0 || paragraph >= kParagraphCount) {
        return {};
    }
    return compiler::positionAmong(textPlaces[paragraph], paragraphLines[paragraph], textOffset);
}

namespace compiler {

SourcePosition positionAmong(const std::vector<TextPlace>& places, int headerLine, int textOffset) {
    // Finds the first place that starts beyond the offset, so the one before it covers the offset.
    // This relies on places being in ascending order of textOffset.
    const auto after = std::upper_bound(
        places.begin(), places.end(), textOffset,
        [](int offset, const TextPlace& place) { return offset < place.textOffset; });
    if (after == places.begin()) {
        return {headerLine, 1};
    }
    const TextPlace& place = *(after - 1);
    // With "owl" at offset 5 and column 9, offset 7 gives column 11, and the blank at offset 8
    // gives column 12.
    return {place.position.line, place.position.column + (textOffset - place.textOffset)};
}

void buildSourceMap(const BookSource& source, std::string file, OwnedBook& book) {
    BookSourceMap& map = book.sources;
    map.file = std::move(file);
    for (const auto& [number, paragraph] : source.paragraphs) {
        map.paragraphLines[number] = paragraph.line;
        map.textPlaces[number] = paragraph.places;
    }
    for (const auto& [number, variable] : source.variables) {
        map.variableLines[number] = variable.line;
        map.detailLines[number] = variable.detailLine;
    }
    for (const auto& [number, restart] : source.restarts) {
        map.restartLines[number] = restart.line;
        map.restartParagraphLines[number] = restart.paragraphLine;
    }
}

}  // namespace compiler

}  // namespace velmora
