/*
 * Rewrites stretches of a paragraph's words and rebuilds its offset-to-source places to match.
 * Edits carry offsets of the old assembled text, so applyEdits finds each edit's word through
 * start offsets taken beforehand. It then shifts the old places by the growth of the edits before
 * them and adds a place at both ends of each replacement.
 */
#include "tools/compiler/TextEdits.h"

#include <algorithm>

namespace velmora::compiler {

namespace {

std::vector<int> wordStarts(const std::vector<std::string>& words) {
    std::vector<int> starts;
    int offset = 0;
    for (const std::string& word : words) {
        starts.push_back(offset);
        // The extra one is the blank that assembledText puts after each word; both must count
        // alike or edits hit the wrong characters.
        offset += static_cast<int>(word.size()) + 1;
    }
    return starts;
}

int growthOf(const TextEdit& edit) {
    return static_cast<int>(edit.replacement.size()) - (edit.end - edit.start);
}

// Where an offset of the text before the edits lands after them.
int movedOffset(int offset, const std::vector<TextEdit>& edits) {
    int moved = offset;
    for (const TextEdit& edit : edits) {
        // An edit ending exactly at the offset counts: replacing 3 to 5 with four characters moves
        // offset 5 to 7, while 3 stays.
        if (edit.end <= offset) {
            moved += growthOf(edit);
        }
    }
    return moved;
}

// A place already at this offset wins, so a moved original keeps its own position.
void addPlace(std::vector<TextPlace>& places, int offset, SourcePosition position) {
    const bool known = std::any_of(places.begin(), places.end(), [&](const TextPlace& place) {
        return place.textOffset == offset;
    });
    if (!known) {
        places.push_back({offset, position});
    }
}

}  // namespace

std::string assembledText(const ParagraphSource& paragraph) {
    std::string text;
    for (const std::string& word : paragraph.words) {
        text += word;
        text += ' ';
    }
    return text;
}

void applyEdits(ParagraphSource& paragraph, const std::vector<TextEdit>& edits) {
    if (edits.empty()) {
        return;
    }
    const std::vector<int> starts = wordStarts(paragraph.words);
    // From the last edit back, so that the offsets of the earlier ones stay right.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        // The last word starting at or before the edit: with starts 0 and 3, an edit at 4 falls in
        // the second word, at its character 1.
        const auto word = std::upper_bound(starts.begin(), starts.end(), edit->start) - 1;
        const auto index = static_cast<std::size_t>(word - starts.begin());
        paragraph.words[index].replace(static_cast<std::size_t>(edit->start - *word),
                                       static_cast<std::size_t>(edit->end - edit->start),
                                       edit->replacement);
    }
    const std::vector<TextPlace> before = paragraph.places;
    std::vector<TextPlace> places;
    for (const TextPlace& place : before) {
        places.push_back({movedOffset(place.textOffset, edits), place.position});
    }
    for (const TextEdit& edit : edits) {
        const int start = movedOffset(edit.start, edits);
        const int end = start + static_cast<int>(edit.replacement.size());
        // Source positions are looked up with the old offsets in the old places, since the new
        // list is already shifted.
        addPlace(places, start, positionAmong(before, paragraph.line, edit.start));
        addPlace(places, end, positionAmong(before, paragraph.line, edit.end));
    }
    // The ends of the edits were appended behind the moved places, so text order has to be
    // restored.
    std::stable_sort(places.begin(), places.end(), [](const TextPlace& a, const TextPlace& b) {
        return a.textOffset < b.textOffset;
    });
    paragraph.places = std::move(places);
}

}  // namespace velmora::compiler
