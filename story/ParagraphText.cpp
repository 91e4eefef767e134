#include "story/ParagraphText.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "story/MessageSink.h"

namespace velmora {

ParagraphText::ParagraphText(const StoryDatabase& story, MessageSink& messages)
    : story_(story), messages_(messages) {}

void ParagraphText::assembleParagraph(int pageIndex) {
    const ParagraphEntry& entry = story_.paragraphEntry(pageIndex);
    const TextBlock* block = story_.textBlock(entry.block);
    if (entry.block == -1 || block == nullptr) {
        showMessage(messages_, "Paragraph %d does not exist", pageIndex);
        return;
    }
    length_ = 0;
    bool fits = true;
    for (int i = entry.firstWord; i < entry.endWord && fits; ++i) {
        fits = appendWord(*block, i);
    }
    store_[length_] = '\0';
    if (!fits) {
        showMessage(messages_, "%d is Too many words", entry.endWord - entry.firstWord);
    }
}

namespace {

constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Nonzero when one of the eight bytes is 0; its lowest set bit marks the first such byte.
std::uint64_t zeroBytes(std::uint64_t chunk) {
    return (chunk - kLowBits) & ~chunk & kHighBits;
}

// Copies the NUL-terminated text at `in` to `out`, eight bytes at a time, while both have at
// least eight bytes left; returns how many characters it copied before the NUL, or -1 when it
// came near an end first and the rest must be copied byte by byte. Bytes after the NUL may be
// written to `out`; the caller overwrites them or ends the text before them.
int copyByChunks(const char* in, const char* inEnd, char* out, const char* outEnd) {
    int copied = 0;
    while (inEnd - in >= 8 && outEnd - out >= 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, in, 8);
        std::memcpy(out, &chunk, 8);
        if (const std::uint64_t zeros = zeroBytes(chunk)) {
            return copied + std::countr_zero(zeros) / 8;
        }
        in += 8;
        out += 8;
        copied += 8;
    }
    return -1;
}

}  // namespace

// Appends word `wordIndex` and its blank; false, leaving the length as it was, when they do
// not fit within the limit. A word index or offset outside the block counts as an empty word,
// and a word is never read past the end of its pool.
bool ParagraphText::appendWord(const TextBlock& block, int wordIndex) {
    const char* in = "";
    const char* poolEnd = in;
    if (wordIndex >= 0 && wordIndex < block.wordCount &&
        block.wordOffsets[wordIndex] < block.poolSize) {
        in = block.wordPool + block.wordOffsets[wordIndex];
        poolEnd = block.wordPool + block.poolSize;
    }
    char* out = store_ + length_;
    char* const end = store_ + kParagraphTextLimit;
    // Words are short: copying whole chunks and finding the NUL in them costs far less than
    // measuring each word first. Near the end of the pool or of the store, byte by byte.
    if constexpr (std::endian::native == std::endian::little) {
        const int copied = copyByChunks(in, poolEnd, out, end);
        if (copied >= 0) {
            in += copied;
            out += copied;
            poolEnd = in;  // the word is complete
        }
    }
    while (in < poolEnd && *in != '\0') {
        if (out == end) {
            return false;
        }
        *out++ = *in++;
    }
    if (out == end) {
        return false;
    }
    *out++ = ' ';
    length_ = static_cast<int>(out - store_);
    return true;
}

}  // namespace velmora
