// The page as a screen reader reads it: the title, and the rest of the page's text in reading
// order, made once per page build from the page item list and the labels of its buttons.
//
// The text keeps the author's breaks, not the screen's wrapping: a paragraph break, a line
// break and a picture on a line of its own end a line of the reading text ('\n'), and runs of
// breaks become one. A tab is a blank, runs of blanks become one and no line starts or ends
// with one. A labelled button's label stands where the button stands, with a blank on either
// side when the text beside it brings none (the screen leaves a gap there); a placed picture's
// alt text stands where the picture does, in the same way. Text the page does
// not show (a block whose condition failed) never became an item, so it is not here either.
//
// The first title of the page is the title; a later title is a line of the text. Both are
// Windows-1252 bytes, as every engine text. Nothing is allocated: the buffers have a fixed
// capacity that holds the largest page the item list and the button table allow, and a page
// beyond it is cut at the capacity.
#pragma once

#include <string_view>

#include "page/PageControls.h"
#include "page/PageItems.h"

namespace velmora {

// Every character of the arena, every button's longest label with a blank on either side, and
// a break or blank for every item. Pictures' alt texts come on top: a page of many pictures
// with long ones is cut at the capacity.
inline constexpr int kReadingTextCapacity =
    kPageArenaSize + kMaxControls * (kLabelCapacity + 2) + kPageItemCapacity;
// A title is one arena string.
inline constexpr int kReadingTitleCapacity = kPageArenaSize;

class PageReadingText {
  public:
    // Replaces what the previous page built with the text of `items` and `controls`.
    void build(const PageItemList& items, const PageControls& controls);

    // The page's first title, "" when it has none; NUL-terminated.
    const char* title() const { return title_; }
    // Everything else, in reading order; NUL-terminated.
    const char* text() const { return text_; }
    int length() const { return length_; }
    // Whether the last page built was cut at the capacity.
    bool truncated() const { return truncated_; }

  private:
    void addItem(const PageItem& item, const PageItemList& items, const PageControls& controls);
    void addTitle(const char* title);
    void addButton(const PageControls& controls, int index);
    void addPicture(std::string_view altText, bool inlinePicture);
    void addRun(const char* text);
    void addLabel(const char* label);
    void addCharacter(char character);
    void addBlank();
    void endLine();
    void finish();
    bool atLineStart() const { return length_ == 0 || text_[length_ - 1] == '\n'; }
    bool afterBlank() const { return length_ > 0 && text_[length_ - 1] == ' '; }

    char title_[kReadingTitleCapacity] = {};
    char text_[kReadingTextCapacity] = {};
    int length_ = 0;
    bool hasTitle_ = false;
    bool afterLabel_ = false;  // the last thing added was a button's label
    bool truncated_ = false;
};

}  // namespace velmora
