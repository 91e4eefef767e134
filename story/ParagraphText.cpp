#include "story/ParagraphText.h"

#include <algorithm>
#include <cstring>

#include "platform/Messages.h"

namespace velmora {

ParagraphText::ParagraphText(const StoryDatabase& story, Platform& platform)
    : story_(story), platform_(platform) {}

void ParagraphText::assembleParagraph(int pageIndex) {
    const ParagraphEntry& entry = story_.paragraphEntry(pageIndex);
    const TextBlock* block = story_.textBlock(entry.block);
    if (entry.block == -1 || block == nullptr) {
        showMessage(platform_, "Paragraph %d does not exist", pageIndex);
        return;
    }
    length_ = 0;
    store_[0] = '\0';
    for (int i = entry.firstWord; i < entry.endWord; ++i) {
        if (!appendWord(*block, i)) {
            showMessage(platform_, "%d is Too many words", entry.endWord - entry.firstWord);
            return;
        }
    }
}

// Appends word `wordIndex` and its blank; false when it does not fit within the limit. A
// word index or offset outside the block counts as an empty word.
bool ParagraphText::appendWord(const TextBlock& block, int wordIndex) {
    const char* word = "";
    std::size_t poolLeft = 0;
    if (wordIndex >= 0 && wordIndex < block.wordCount) {
        const int offset = block.wordOffsets[wordIndex];
        if (offset < block.poolSize) {
            word = block.wordPool + offset;
            poolLeft = static_cast<std::size_t>(block.poolSize - offset);
        }
    }
    const std::size_t room = static_cast<std::size_t>(kParagraphTextLimit - length_);
    const std::size_t wordLength = strnlen(word, std::min(room + 1, poolLeft));
    if (wordLength + 1 > room) {
        return false;
    }
    std::memcpy(store_ + length_, word, wordLength);
    length_ += static_cast<int>(wordLength);
    store_[length_++] = ' ';
    store_[length_] = '\0';
    return true;
}

}  // namespace velmora
