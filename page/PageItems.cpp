#include "page/PageItems.h"

#include <cstring>

#include "story/MessageSink.h"

namespace velmora {

namespace {

// A string is stored only while fill level + its length stays below this.
constexpr int kArenaLimit = kPageArenaSize - 1;
constexpr const char* kOverflowMessage = "Page buffer Overflow";

}  // namespace

PageItemList::PageItemList(const StoryDatabase& story, MessageSink& messages)
    : story_(story), messages_(messages) {}

void PageItemList::clear() {
    count_ = 0;
    arenaFill_ = 0;
    itemsDropped_ = false;
}

void PageItemList::addText(const char* text) {
    appendText(PageItemKind::Text, text);
}

int PageItemList::addTextAndClear(char* buffer) {
    const int length = static_cast<int>(std::strlen(buffer));
    addText(buffer);
    buffer[0] = '\0';
    return length;
}

void PageItemList::addTitleText(const char* text) {
    appendText(PageItemKind::Title, text);
}

void PageItemList::addLineBreak() {
    append({PageItemKind::LineBreak});
}

void PageItemList::addParagraphBreak() {
    append({PageItemKind::ParagraphBreak});
}

void PageItemList::addTab() {
    append({PageItemKind::Tab});
}

void PageItemList::beginBold() {
    boldWhileBuilding_ = true;
    append({PageItemKind::BoldOn});
}

void PageItemList::endBold() {
    boldWhileBuilding_ = false;
    append({PageItemKind::BoldOff});
}

void PageItemList::setAlignment(int code) {
    if (code < 0 || code > 2) {
        return;
    }
    append({static_cast<PageItemKind>(code + static_cast<int>(PageItemKind::AlignLeft))});
}

void PageItemList::addPicture(int picture, int inlineFlag) {
    const auto resource = static_cast<std::int16_t>(story_.pictureEntry(picture).bitmapId);
    append({PageItemKind::Picture, resource, static_cast<std::uint8_t>(inlineFlag != 0)});
}

void PageItemList::addInlineBitmap(int resourceId) {
    append({PageItemKind::Picture, static_cast<std::int16_t>(resourceId), 1});
}

void PageItemList::addControl(PageItemKind kind, int index) {
    append({kind, static_cast<std::int16_t>(index)});
}

// Stores the string in the arena and joins it to the last item when that item has the same
// kind. The last text in the arena always belongs to the last item with text, so joining
// overwrites that item's NUL and never moves another string.
void PageItemList::appendText(PageItemKind kind, const char* text) {
    if (itemsDropped_) {
        return;  // once an item was dropped, a later run must not join across the gap
    }
    const int length = static_cast<int>(strnlen(text, kPageArenaSize));
    if (arenaFill_ + length >= kArenaLimit) {
        messages_.showMessage(kOverflowMessage);
        return;
    }
    const bool joins = count_ > 0 && items_[count_ - 1].kind == kind;
    if (!joins && count_ >= kPageItemCapacity) {
        append({kind});  // reports the full list
        return;
    }
    char* destination = arena_ + arenaFill_ - (joins ? 1 : 0);
    std::memcpy(destination, text, static_cast<std::size_t>(length));
    destination[length] = '\0';
    if (joins) {
        arenaFill_ += length;
        return;
    }
    arenaFill_ += length + 1;
    append({kind, 0, 0, destination});
}

// A page that needs more than the list holds keeps its first items; everything after the
// first dropped item is dropped too, and the author is told once per page.
void PageItemList::append(PageItem item) {
    if (itemsDropped_) {
        return;
    }
    if (count_ >= kPageItemCapacity) {
        if (!itemsDropped_) {
            itemsDropped_ = true;
            messages_.showMessage(kOverflowMessage);
        }
        return;
    }
    items_[count_++] = item;
}

}  // namespace velmora
