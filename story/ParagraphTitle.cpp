#include "story/ParagraphTitle.h"

namespace velmora {

namespace {

// Walks the paragraph's text as assembled (each word and one blank) one character at a time,
// keeping the prose of its first title.
class TitleReader {
  public:
    TitleReader(char* out, int capacity) : out_(out), capacity_(capacity) {}

    // False once the title is closed: nothing after it matters.
    bool read(char c) {
        if (inCommand_) {
            readCommand(c);
        } else if (c == '<') {
            inCommand_ = true;
            letter_ = '\0';
        } else if (inTitle_ && c != '{' && c != '}') {
            keep(c);
        }
        return !closed_;
    }

    // The title's length once it was closed, else 0.
    int finish() {
        while (length_ > 0 && out_[length_ - 1] == ' ') {
            --length_;
        }
        if (!closed_) {
            length_ = 0;
        }
        out_[length_] = '\0';
        return length_;
    }

  private:
    void readCommand(char c) {
        if (letter_ == '\0') {
            letter_ = c;
        }
        if (c != '>') {
            return;
        }
        inCommand_ = false;
        if (letter_ == 'H' && !inTitle_) {
            inTitle_ = true;
        } else if (letter_ == 'J' && inTitle_) {
            closed_ = true;
        }
    }

    // Blanks at the start are dropped and a run of blanks kept as one.
    void keep(char c) {
        const bool blank = c == ' ' || c == '\t';
        if (blank && (length_ == 0 || out_[length_ - 1] == ' ')) {
            return;
        }
        if (length_ < capacity_ - 1) {
            out_[length_++] = blank ? ' ' : c;
        }
    }

    char* out_;
    int capacity_;
    int length_ = 0;
    bool inCommand_ = false;
    char letter_ = '\0';
    bool inTitle_ = false;
    bool closed_ = false;
};

}  // namespace

int paragraphTitle(const StoryDatabase& story, int pageIndex, char* out, int capacity) {
    if (capacity <= 0) {
        return 0;
    }
    TitleReader reader(out, capacity);
    const ParagraphEntry& entry = story.paragraphEntry(pageIndex);
    const TextBlock* block = story.textBlock(entry.block);
    if (block != nullptr) {
        for (int word = entry.firstWord; word < entry.endWord && word < block->wordCount; ++word) {
            const std::uint16_t offset = block->wordOffsets[word];
            if (offset >= block->poolSize) {
                break;
            }
            const char* const poolEnd = block->wordPool + block->poolSize;
            bool reading = true;
            for (const char* c = block->wordPool + offset; c < poolEnd && *c != '\0' && reading;
                 ++c) {
                reading = reader.read(*c);
            }
            if (!reading || !reader.read(' ')) {
                break;
            }
        }
    }
    return reader.finish();
}

}  // namespace velmora
