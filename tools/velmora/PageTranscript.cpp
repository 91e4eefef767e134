/*
 * Renders a page as terminal text in one pass over its items. pageTranscript hands each item in
 * order to a PageTranscriptWriter, which feeds TerminalLines and notes the command id of each
 * button and answer box it shows. Alignment and bold carry over from one item to the next, so the
 * items cannot be reordered or skipped. finish() comes last and gives the result away. eventLines
 * works apart from this, reading the platform's lists of message boxes and sounds.
 */
#include "tools/velmora/PageTranscript.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "resources/ProgramResources.h"
#include "tools/compiler/Utf8ToWindows1252.h"
#include "tools/velmora/TerminalLines.h"

namespace velmora {

namespace {

using compiler::windows1252ToUtf8;

// The name points at a string literal, so a row owns nothing and the table can be constexpr. The
// enabled and disabled bitmaps of a button have rows of their own with the same name, so both
// print alike.
struct BitmapName {
    int resourceId;
    const char* name;
};

// The reader's own bitmaps that a page can show (the instructions page shows the buttons').
constexpr BitmapName kProgramBitmapNames[] = {
    {kRestartBitmap, "restart"},
    {kInformationBitmap, "information"},
    {kReturnBitmap, "return"},
    {kPrevBitmap, "prev"},
    {kNextBitmap, "next"},
    {kHelpBitmap, "help"},
    {kReturnDisabledBitmap, "return"},
    {kPrevDisabledBitmap, "prev"},
    {kNextDisabledBitmap, "next"},
};

std::string pictureAtom(const std::string& name) {
    return "[picture: " + name + "]";
}

// Fills the terminal lines from the page items and collects the choices and answer boxes.
class PageTranscriptWriter {
  public:
    // The controls, platform and book are kept by reference and must outlive the writer. The style
    // is read only here.
    PageTranscriptWriter(const PageControls& controls, const HeadlessPlatform& platform,
                         const CompiledBook& book, const TextStyle& style)
        : controls_(controls), platform_(platform), book_(book), lines_(style.width, style.bold) {}

    // Items that set alignment or bold print nothing themselves; they change how the items after
    // them are shown.
    void add(const PageItem& item) {
        switch (item.kind) {
            case PageItemKind::Text:
                lines_.addText(windows1252ToUtf8(item.text));
                break;
            case PageItemKind::AlignLeft:
                lines_.setAlignment(LineAlignment::Left);
                break;
            case PageItemKind::AlignCenter:
                lines_.setAlignment(LineAlignment::Center);
                break;
            case PageItemKind::AlignRight:
                lines_.setAlignment(LineAlignment::Right);
                break;
            case PageItemKind::BoldOn:
                bold_ = true;
                lines_.setBold(true);
                break;
            case PageItemKind::BoldOff:
                bold_ = false;
                lines_.setBold(false);
                break;
            case PageItemKind::ParagraphBreak:
                lines_.paragraphBreak();
                break;
            case PageItemKind::LineBreak:
                lines_.lineBreak();
                break;
            case PageItemKind::Tab:
                lines_.tab();
                break;
            case PageItemKind::Title:
                addTitle(item.text);
                break;
            case PageItemKind::Picture:
                // Reads the ref as an unsigned 16-bit number, as itemsJson does, so that a large
                // id held as a negative number still matches its bitmap id.
                addPicture(static_cast<std::uint16_t>(item.ref), item.inlineFlag != 0);
                break;
            case PageItemKind::AnswerBox:
                addAnswerBox(item.ref);
                break;
            case PageItemKind::Button:
                addButton(item.ref);
                break;
        }
    }

    // Call once, after the last item. text_ is a member, so without the explicit move it would be
    // copied; after the move the writer no longer holds a usable transcript.
    PageTranscript finish() {
        text_.text = lines_.finish();
        return std::move(text_);
    }

  private:
    // The reader draws a title centred in a band of its own.
    void addTitle(const char* title) {
        // A line is started before the settings change and again before they are put back, so that
        // centring and bold cover the title alone.
        lines_.startLine();
        lines_.setAlignment(LineAlignment::Center);
        lines_.setBold(true);
        lines_.addText(windows1252ToUtf8(title));
        lines_.startLine();
        // Bold returns to what the page's items last asked for: after BoldOn, Title, Text, the
        // text is still bold. Alignment is not remembered and goes back to left, even when the
        // page was centred before the title.
        lines_.setBold(bold_);
        lines_.setAlignment(LineAlignment::Left);
    }

    // A picture that is not inline stands on a line of its own.
    void addPicture(int bitmapId, bool inLine) {
        if (bitmapId == 0) {
            return;  // an empty entry of the picture table shows nothing
        }
        if (!inLine) {
            lines_.startLine();
        }
        lines_.addAtom(pictureAtom(pictureName(book_, bitmapId)));
        if (!inLine) {
            lines_.startLine();
        }
    }

    void addAnswerBox(int slot) {
        // A slot without an answer box adds neither text nor a command id, which keeps the two in
        // step.
        if (slot < 0 || slot >= controls_.answerBoxCount()) {
            return;
        }
        const int width = controls_.answerBox(slot).maximumCharacters;
        // One underscore for each character the box accepts: a maximum of 4 gives [answer: ____].
        lines_.addAtom("[answer: " + std::string(static_cast<std::size_t>(width), '_') + "]");
        text_.answerBoxCommands.push_back(kAnswerBoxIdBase + slot);
    }

    void addButton(int slot) {
        if (slot < 0 || slot >= controls_.buttonCount()) {
            return;
        }
        const ControlRecord* control = platform_.controlByHandle(controls_.buttonHandle(slot));
        const int commandId =
            control != nullptr ? control->settings.commandId : kWordButtonIdBase + slot;
        // The id is stored before the label is built, because the new size of the list is the
        // choice's number. The third button shown gets [3] and its id sits at index 2. Buttons
        // skipped above use up no number.
        text_.choiceCommands.push_back(commandId);
        std::string choice = "[";
        choice.append(std::to_string(text_.choiceCommands.size()))
            .append("] ")
            .append(buttonLabel(controls_.button(slot), control));
        lines_.addAtom(choice);
    }

    // The order of the cases matters: a check box shows the current text and state of its control,
    // then a picture takes precedence over the label. Without a control, only the button record is
    // used.
    std::string buttonLabel(const ButtonRecord& button, const ControlRecord* control) const {
        if (control != nullptr && control->settings.kind == ControlKind::CheckBox) {
            return std::string(control->checked ? "[x] " : "[ ] ") +
                   windows1252ToUtf8(control->text);
        }
        if (button.picture >= 0) {
            for (const PictureResource& picture : book_.pictures()) {
                // The button holds a picture number, while pictureName searches by bitmap id, so
                // the number is first translated through the book's picture table. A number the
                // table lacks is shown itself, such as [picture: 7].
                if (picture.pictureNumber == button.picture) {
                    return pictureAtom(pictureName(book_, picture.bitmapId));
                }
            }
            return pictureAtom(std::to_string(button.picture));
        }
        return windows1252ToUtf8(
            std::string_view(button.label, static_cast<std::size_t>(button.labelLength)));
    }

    const PageControls& controls_;
    const HeadlessPlatform& platform_;
    const CompiledBook& book_;
    TerminalLines lines_;
    // Follows only the page's own BoldOn and BoldOff items. The bold that addTitle switches on is
    // not recorded here, so it can be undone.
    bool bold_ = false;
    PageTranscript text_;
};

}  // namespace

// The book's pictures are searched first, so they win over a reader's bitmap with the same id.
// Only the last extension is dropped: map.old.bmp becomes map.old.
std::string pictureName(const CompiledBook& book, int bitmapId) {
    for (const PictureResource& picture : book.pictures()) {
        if (picture.bitmapId == bitmapId) {
            return picture.file.stem().string();
        }
    }
    for (const BitmapName& known : kProgramBitmapNames) {
        if (known.resourceId == bitmapId) {
            return known.name;
        }
    }
    return std::to_string(bitmapId);
}

PageTranscript pageTranscript(const PageItemList& items, const PageControls& controls,
                              const HeadlessPlatform& platform, const CompiledBook& book,
                              const TextStyle& style) {
    // A new writer for each call makes the choice numbers start at 1 on every page.
    PageTranscriptWriter writer(controls, platform, book, style);
    for (int i = 0; i < items.count(); ++i) {
        writer.add(items.item(i));
    }
    return writer.finish();
}

// All messages come before all sounds, whatever order they happened in, because the platform keeps
// them in separate lists. Start indexes at or past the end give an empty string.
std::string eventLines(const HeadlessPlatform& platform, std::size_t firstMessage,
                       std::size_t firstSound) {
    std::string out;
    const std::vector<MessageBoxRecord>& boxes = platform.messageBoxes();
    for (std::size_t i = firstMessage; i < boxes.size(); ++i) {
        // Yes/No boxes are left out of the text but still count in the index, so the caller can
        // pass the full size of the list as the next start. The same holds for stop requests among
        // the sounds.
        if (boxes[i].buttons != MessageBoxButtons::YesNo) {
            out += "-- message: " + windows1252ToUtf8(boxes[i].text) + " --\n";
        }
    }
    const std::vector<SoundRecord>& sounds = platform.sounds();
    for (std::size_t i = firstSound; i < sounds.size(); ++i) {
        if (sounds[i].kind == SoundRecord::Kind::Play) {
            out += "(sound: " + windows1252ToUtf8(sounds[i].name) + ")\n";
        }
    }
    return out;
}

}  // namespace velmora
