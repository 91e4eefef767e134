// The page item list: the form a page takes between building and drawing. The markup engine
// and the built-in pages append items in reading order; every layout pass reads them from
// the first. Text runs and title lines keep their characters in one fixed page text arena.
#pragma once

#include <cstdint>

#include "story/MessageSink.h"
#include "story/StoryDatabase.h"

namespace velmora {

enum class PageItemKind : std::int32_t {
    Text = 1,
    AlignLeft = 2,
    AlignCenter = 3,
    AlignRight = 4,
    BoldOn = 5,
    BoldOff = 6,
    ParagraphBreak = 8,
    LineBreak = 9,
    Tab = 10,
    Title = 12,
    Picture = 13,
    AnswerBox = 14,
    Button = 15,
};

struct PageItem {
    PageItemKind kind = PageItemKind::Text;
    std::int16_t ref = 0;         // picture: bitmap resource number; control: table index
    std::uint8_t inlineFlag = 0;  // picture: 1 stays in the line's flow, 0 ends the line
    const char* text = nullptr;   // text run and title line: NUL-terminated, in the arena
};

inline constexpr int kPageItemCapacity = 400;
inline constexpr int kPageArenaSize = 2224;

class PageItemList {
  public:
    PageItemList(const StoryDatabase& story, MessageSink& messages);
    // The story the items come from (pictures' alt texts, for the page's reading text).
    const StoryDatabase& story() const { return story_; }

    // Empties the list and the arena. The bold-while-building flag is kept: a page that ends
    // with bold on hands it to the next page.
    void clear();

    void addText(const char* text);
    // addText of the buffer's contents, then empties the buffer; returns the characters it
    // held.
    int addTextAndClear(char* buffer);
    void addTitleText(const char* text);
    void addLineBreak();
    void addParagraphBreak();
    void addTab();
    void beginBold();
    void endBold();
    // 0 left, 1 centre, 2 right; other codes add nothing.
    void setAlignment(int code);
    // A picture of the book's picture table by its number.
    void addPicture(int picture, int inlineFlag);
    // A bitmap by resource number, kept in the line's flow.
    void addInlineBitmap(int resourceId);
    // An answer box or button item for the control in that table slot.
    void addControl(PageItemKind kind, int index);

    bool boldWhileBuilding() const { return boldWhileBuilding_; }
    int count() const { return count_; }
    const PageItem& item(int index) const { return items_[index]; }
    int arenaFill() const { return arenaFill_; }

  private:
    void appendText(PageItemKind kind, const char* text);
    void append(PageItem item);

    const StoryDatabase& story_;
    MessageSink& messages_;
    PageItem items_[kPageItemCapacity];
    int count_ = 0;
    bool itemsDropped_ = false;
    char arena_[kPageArenaSize] = {};
    int arenaFill_ = 0;
    bool boldWhileBuilding_ = false;
};

}  // namespace velmora
