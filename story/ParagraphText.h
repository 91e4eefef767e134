// Assembly of a paragraph's text from its words: each word followed by one blank, into one
// fixed store that the markup scanner then reads.
#pragma once

#include "story/MessageSink.h"
#include "story/StoryDatabase.h"

namespace velmora {

class ParagraphText {
  public:
    ParagraphText(const StoryDatabase& story, MessageSink& messages);

    // Fills the store from the paragraph of that page index. A paragraph without text shows
    // "Paragraph %d does not exist" and leaves the store as it was. A text that would pass
    // the limit shows "%d is Too many words" (the paragraph's word count) once and keeps
    // the words that fitted; the rest are dropped.
    void assembleParagraph(int pageIndex);

    const char* text() const { return store_; }
    int length() const { return length_; }

  private:
    bool appendWord(const TextBlock& block, int wordIndex);

    const StoryDatabase& story_;
    MessageSink& messages_;
    char store_[kParagraphStoreSize] = {};
    int length_ = 0;
};

}  // namespace velmora
