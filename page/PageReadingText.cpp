#include "page/PageReadingText.h"

#include <cstring>

namespace velmora {

void PageReadingText::build(const PageItemList& items, const PageControls& controls) {
    title_[0] = '\0';
    text_[0] = '\0';
    length_ = 0;
    hasTitle_ = false;
    afterLabel_ = false;
    truncated_ = false;
    for (int i = 0; i < items.count(); ++i) {
        addItem(items.item(i), items, controls);
    }
    finish();
}

void PageReadingText::addItem(const PageItem& item, const PageItemList& items,
                              const PageControls& controls) {
    switch (item.kind) {
        case PageItemKind::Text:
            addRun(item.text);
            break;
        case PageItemKind::Title:
            addTitle(item.text);
            break;
        case PageItemKind::ParagraphBreak:
        case PageItemKind::LineBreak:
            endLine();
            break;
        case PageItemKind::Tab:
            addBlank();
            break;
        case PageItemKind::Picture:
            addPicture(items.story().pictureAltText(item.ref), item.inlineFlag != 0);
            break;
        case PageItemKind::Button:
            addButton(controls, item.ref);
            break;
        default:  // alignment, weight, answer boxes: nothing to read
            break;
    }
}

// The layout draws a title on a band of its own, so a later title is a line of its own too.
void PageReadingText::addTitle(const char* title) {
    if (!hasTitle_) {
        hasTitle_ = true;
        const std::size_t length = strnlen(title, kReadingTitleCapacity - 1);
        std::memcpy(title_, title, length);
        title_[length] = '\0';
        return;
    }
    endLine();
    addRun(title);
    endLine();
}

// A word or push button reads as its label; a picture button and the Sounds check box have no
// label and speak only through their own names.
void PageReadingText::addButton(const PageControls& controls, int index) {
    if (index < 0 || index >= controls.buttonCount()) {
        return;
    }
    const ButtonRecord& record = controls.button(index);
    if (record.labelLength > 0) {
        addLabel(record.label);
    }
}

// A placed picture reads as its alt text, where it stands: within the line like a word for a
// picture in the line's flow, as a line of its own for one that ends the line in the layout.
// A picture without one adds nothing but the line's end.
void PageReadingText::addPicture(std::string_view altText, bool inlinePicture) {
    if (!inlinePicture) {
        endLine();
    }
    if (altText.empty()) {
        return;
    }
    addLabel(altText.data());  // a NUL-terminated string of the book's tables
    if (!inlinePicture) {
        endLine();
    }
}

void PageReadingText::addRun(const char* text) {
    if (afterLabel_ && *text != ' ' && *text != '\0') {
        addBlank();
    }
    afterLabel_ = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == ' ' || *c == '\t') {
            addBlank();
        } else {
            addCharacter(*c);
        }
    }
}

void PageReadingText::addLabel(const char* label) {
    if (!afterBlank()) {
        addBlank();
    }
    addRun(label);
    afterLabel_ = true;
}

void PageReadingText::addCharacter(char character) {
    if (length_ >= kReadingTextCapacity - 1) {
        truncated_ = true;
        return;
    }
    text_[length_++] = character;
    text_[length_] = '\0';
}

void PageReadingText::addBlank() {
    if (!atLineStart() && !afterBlank()) {
        addCharacter(' ');
    }
}

void PageReadingText::endLine() {
    while (afterBlank()) {
        text_[--length_] = '\0';
    }
    afterLabel_ = false;
    if (!atLineStart()) {
        addCharacter('\n');
    }
}

// No blank or break at the end: the last line ends where its text does.
void PageReadingText::finish() {
    endLine();
    if (length_ > 0 && text_[length_ - 1] == '\n') {
        text_[--length_] = '\0';
    }
}

}  // namespace velmora
