/*
 * Builds the reader's own pages by adding texts, pictures, bold marks and breaks, in reading
 * order, to one shared item list. Alignment and bold are switched on and off between items, so the
 * order of the calls is the layout, and a builder that centres its items goes back to flush left
 * when it reaches its end. The Sounds and Information pages also make controls through
 * pageControls_ and leave something behind: the first a slot and a flag in state_, the second a
 * table of command ids. informationItemParagraph reads that table later, to turn a press on an
 * item's button into the paragraph describing it.
 */
#include "shell/BuiltInPages.h"

#include <cstdio>
#include <string_view>

#include "resources/ProgramResources.h"
#include "shell/NavigationBar.h"

namespace velmora {

namespace {

// The first two are arguments for setAlignment, the third is the second argument of addPicture.
constexpr int kCentred = 1;
constexpr int kFlushLeft = 0;
constexpr int kOnItsOwnLine = 0;
// The Sounds page's check box: as wide as 14 average characters, and 4 pixels taller than the
// line it stands in.
constexpr int kCheckBoxWidthInCharacters = 14;
// Added to the layout's line height before the box is measured, so the box and its line grow
// together.
constexpr int kCheckBoxExtraHeight = 4;

// Version figures of the About page's code line.
constexpr const char* kProgramVersion = "2.9.4";
// Kept as text because it is shown as it stands; only kProgressFormatVersion is a number and has
// to be formatted first.
constexpr const char* kEngineVersion = "3.56";
constexpr const char* kPlayerVersion = "1.11";
constexpr int kProgressFormatVersion = 730;

// Told on the Sounds page when there is nothing to play sounds on, on the third of the empty
// lines between the check box and Ok.
constexpr int kSoundNoticeLine = 2;

}  // namespace

// Keeps references to everything it is given, so all of those objects must outlive this one.
// Because soundSetting is held by reference too, the Sounds page shows the value at the time the
// page is built, not the one at construction.
BuiltInPages::BuiltInPages(const StoryDatabase& story, const BuiltInPagesPlatform& platform,
                           PageItemList& items, PageControls& pageControls, PageLayout& layout,
                           const PageMetrics& metrics, ReaderState& state,
                           const std::uint8_t& soundSetting)
    : story_(story),
      window_(platform.window),
      controls_(platform.controls),
      dialogs_(platform.dialogs),
      system_(platform.system),
      items_(items),
      pageControls_(pageControls),
      layout_(layout),
      metrics_(metrics),
      state_(state),
      sound_(platform.sound),
      soundSetting_(soundSetting) {
    // The member's own initialiser leaves zeros, which would make command id 0 match variable 0 in
    // informationItemParagraph before any Information page was built.
    informationItemIds_.fill(-1);
}

// Going back to flush left at the end matters because the alignment belongs to the shared list and
// would carry over to whatever is added next.
void BuiltInPages::buildPresentsPage() {
    items_.setAlignment(kCentred);
    items_.addParagraphBreak();
    items_.addPicture(story_.bookInfo().logoPicture, kOnItsOwnLine);
    items_.addParagraphBreak();
    items_.setAlignment(kCentred);
    items_.addText("Presents");
    items_.addLineBreak();
    items_.setAlignment(kFlushLeft);
}

void BuiltInPages::buildTitlePage() {
    items_.setAlignment(kCentred);
    items_.addPicture(story_.bookInfo().coverPicture, kOnItsOwnLine);
    items_.addLineBreak();
    // The bold mark goes on after the picture and off before the line break, so it covers the
    // title alone.
    items_.beginBold();
    items_.addText(story_.bookInfo().title);
    items_.endBold();
    items_.addLineBreak();
    items_.setAlignment(kFlushLeft);
}

// The dispatcher adds the Next and Prev targets and the "INSTRUCTIONS" button.
void BuiltInPages::buildOpeningCreditsPage() {
    const BookInfo& info = story_.bookInfo();
    items_.setAlignment(kCentred);
    items_.beginBold();
    items_.addText(info.title);
    items_.addLineBreak();
    items_.addText(kReaderVersion);
    items_.endBold();
    items_.addLineBreak();
    items_.setAlignment(kFlushLeft);
    // The rows appear in the order of this table. An empty label marks a row that has only a
    // value, as the closing note does.
    const struct {
        const char* label;
        const char* value;
    } lines[] = {{" author: ", info.author},
                 {" contact: ", info.contact},
                 {" support: ", info.support},
                 {"copyright: ", info.copyright},
                 {"", info.creditsNote}};
    for (const auto& line : lines) {
        if (line.label[0] != '\0') {
            items_.addText(line.label);
        }
        items_.addText(line.value);
        items_.addLineBreak();
    }
}

// Leaves the alignment as it finds it. Each inline bitmap is added just before the text that
// explains it, with no break between, so button and explanation share a line. The pictures are the
// enabled variants, the same resource ids the navigation bar loads.
void BuiltInPages::buildInstructionsPage() {
    items_.addText("The buttons below the Horizontal line ");
    items_.addText("at the bottom of the screen have the ");
    items_.addText("following actions. ");
    items_.addLineBreak();
    items_.addLineBreak();
    items_.addInlineBitmap(kHelpBitmap);
    items_.addText("Displays this screen");
    items_.addLineBreak();
    items_.addInlineBitmap(kRestartBitmap);
    items_.addText("Goes to the RESTART screen. ");
    items_.addLineBreak();
    items_.addLineBreak();
    items_.addText("The RESTART screen enables the ");
    items_.addText("reader to go back to an earlier ");
    items_.addText("screen. ");
    items_.addLineBreak();
    items_.addLineBreak();
    items_.addInlineBitmap(kInformationBitmap);
    items_.addText("Goes to the Information Screen.");
    items_.addLineBreak();
    items_.addLineBreak();
    items_.addInlineBitmap(kPrevBitmap);
    items_.addText("Goes to the previous Screen.");
    items_.addLineBreak();
    items_.addInlineBitmap(kNextBitmap);
    items_.addText("Goes to the next Screen.");
    items_.addLineBreak();
    items_.addInlineBitmap(kReturnBitmap);
    items_.addText("Returns to the screen in the ");
    items_.addText("main section.");
    items_.addLineBreak();
    items_.addLineBreak();
    items_.addText("The above three buttons only appear if ");
    items_.addText("the function is available.");
    items_.addLineBreak();
    items_.addLineBreak();
    items_.addText("Further information can be found on ");
    items_.addText("the hints page selected from the menu.");
}

void BuiltInPages::buildAboutPage() {
    const BookInfo& info = story_.bookInfo();
    items_.setAlignment(kCentred);
    items_.addPicture(info.logoPicture, kOnItsOwnLine);
    items_.addLineBreak();
    items_.beginBold();
    items_.addText(info.website);
    items_.addLineBreak();
    items_.addText(kReaderVersion);
    items_.endBold();
    items_.addLineBreak();
    // The address and version above are centred; the running text and the code line from here on
    // are not.
    items_.setAlignment(kFlushLeft);
    items_.addLineBreak();
    // One text run: consecutive texts join.
    items_.addText("For more information (FAQs) please visit our web site. ");
    items_.addText("If you have a query about \"");
    items_.addText(info.title);
    items_.addText("\" email ");
    items_.addText(info.support);
    items_.addText(" giving the title and the following alphanumerical code");
    items_.addLineBreak();
    items_.addLineBreak();
    items_.addLineBreak();

    // Used twice, first for the format version and then for the system version. With system
    // version 5.1 the finished line reads "A 2.9.4; B 730; C 3.56; O 5.1; P 1.11".
    char number[16];
    const OsVersion os = system_.osVersion();
    items_.addText("A ");
    items_.addText(kProgramVersion);
    items_.addText("; B ");
    std::snprintf(number, sizeof number, "%d", kProgressFormatVersion);
    items_.addText(number);
    items_.addText("; C ");
    items_.addText(kEngineVersion);
    items_.addText("; O ");
    std::snprintf(number, sizeof number, "%d.%d", os.major, os.minor);
    items_.addText(number);
    items_.addText("; P ");
    items_.addText(kPlayerVersion);
}

// Places the check box by pixel position and the Ok button through the item list, so the two agree
// only while the line breaks and the line height stay in step. The height has to be raised before
// record.height is read: a line height of 12 becomes 16, and the box is then 16 high.
void BuiltInPages::buildSoundsPage() {
    items_.addLineBreak();
    items_.addLineBreak();
    items_.addLineBreak();
    items_.setAlignment(kCentred);
    layout_.setLineHeight(layout_.lineHeight() + kCheckBoxExtraHeight);

    ButtonRecord record;
    // With an average character width of 5 the box is 14 * 5 = 70 pixels wide.
    record.width =
        static_cast<std::int16_t>(kCheckBoxWidthInCharacters * metrics_.averageCharWidth);
    record.height = static_cast<std::int16_t>(layout_.lineHeight());
    record.x = metrics_.creationClientRect.left;
    // lineTop is taken as an offset from the top of the client area, so the two are added to get
    // the window position.
    record.y = static_cast<std::int16_t>(metrics_.creationClientRect.top + metrics_.lineTop);
    ControlSettings settings;
    settings.kind = ControlKind::CheckBox;
    settings.commandId = kSoundCheckBoxCommand;
    settings.x = record.x;
    settings.y = record.y;
    settings.width = record.width;
    settings.height = record.height;
    settings.text = "Sound";
    const ControlHandle box = controls_.createControl(settings);
    // A handle of 0 means the control was not created. The user is told, a Close is posted to the
    // window, and the page ends here without an Ok button and without soundsPageShown being set.
    if (box == 0) {
        dialogs_.messageBox("Could not create button", "No Memory", MessageBoxButtons::Ok,
                            MessageBoxOwner::None);
        window_.postMessage({PostedKind::Close, 0});
        return;
    }
    controls_.showControl(box, true);
    // The same record that gave the control its position and size goes to pageControls_, which
    // answers with a slot, or a negative number if it has none to give.
    const int slot = pageControls_.adoptButton(box, record);
    if (slot >= 0) {
        controls_.setCheckState(box, soundSetting_ != 0);
    }
    // Stored in either case, so a negative value here tells later code that no check box was
    // adopted.
    state_.soundCheckBoxSlot = slot;

    for (int i = 0; i < 6; ++i) {
        items_.addLineBreak();
        if (i == kSoundNoticeLine && !sound_.available()) {
            items_.addText(kNoSoundNotice);  // on an empty line, so Ok stays where it was
        }
    }
    pageControls_.addButton("Ok", kSoundsOkCommand);
    items_.addLineBreak();
    items_.setAlignment(kFlushLeft);
    state_.soundsPageShown = true;
}

// Works in two passes over the variables. The first clears the ids left by an earlier visit and
// writes the line for the variable named "Character"; the second lists the others whose flag is 1.
// The finished table is what informationItemParagraph searches.
void BuiltInPages::buildInformationPage() {
    int character = -1;
    for (int i = 0; i < kVariableCount; ++i) {
        // Must come before addCharacterLine, which stores the button's id in this same entry.
        informationItemIds_[i] = -1;
        if (std::string_view(story_.storyVariable(i).name()) == "Character") {
            addCharacterLine(i);
            character = i;
        }
    }
    items_.addText("You have the following items");
    for (int i = 0; i < kVariableCount; ++i) {
        const StoryVariable& variable = story_.storyVariable(i);
        // The character already has its button above; listing it again would overwrite its id and
        // leave the first button without a match.
        if (variable.flag != 1 || i == character) {
            continue;
        }
        items_.addLineBreak();
        informationItemIds_[i] =
            static_cast<std::int16_t>(pageControls_.addWordButton(variable.name()));
        if (variable.hasValueList()) {
            items_.addText(" : ");
            addValueText(variable);
            const char* value = variable.valueText();
            // Gives the button's name its value as well, with an empty string standing in when the
            // variable has no value text.
            pageControls_.nameWordButton(informationItemIds_[i], ": ",
                                         value != nullptr ? value : "");
        }
    }
}

// Shows the character as a button of its own, so that pressing it leads to its detail paragraph
// just as an item's button does. The label may point into the local buffer, so it is good only
// until this method returns.
void BuiltInPages::addCharacterLine(int variable) {
    items_.addText("You are : ");
    char text[16];
    const StoryVariable& character = story_.storyVariable(variable);
    const char* label = character.valueText();
    if (character.kind() != VariableKind::ValueList) {
        // Only value lists have texts: a number shows itself, a picture list its entry.
        std::snprintf(text, sizeof text, "%d", story_.variableValue(variable));
        label = text;
    }
    informationItemIds_[variable] =
        static_cast<std::int16_t>(pageControls_.addWordButton(label != nullptr ? label : ""));
    items_.addLineBreak();
}

void BuiltInPages::addValueText(const StoryVariable& variable) {
    const char* text = variable.valueText();
    items_.addText(text != nullptr ? text : "");
}

// The lower 16 bits are cut out and made signed, because the table holds ids in that form. An id
// of 40000 is stored as -25536, and the same cast here turns 40000 into -25536 again, so the two
// compare equal. The table changes only when the Information page is built.
std::optional<int> BuiltInPages::informationItemParagraph(int commandId) const {
    const auto id = static_cast<std::int16_t>(commandId & 0xFFFF);
    for (int i = 0; i < kVariableCount; ++i) {
        if (informationItemIds_[i] == id) {
            return story_.storyVariable(i).detailParagraph();
        }
    }
    return std::nullopt;
}

// The brand word with its third letter in bold, followed by `ending` ("" or "s") and a blank.
void BuiltInPages::addBrandWord(const char* ending) {
    items_.addText("Ve");
    items_.beginBold();
    items_.addText("l");
    items_.endBold();
    // The longest text in use, "moras ", takes 7 characters with its terminator. An ending of more
    // than two letters would be cut short by snprintf.
    char rest[8];
    std::snprintf(rest, sizeof rest, "mora%s ", ending);
    items_.addText(rest);
}

void BuiltInPages::buildHintsPage() {
    items_.setAlignment(kFlushLeft);
    items_.addText("The idea of an ");
    addBrandWord("");
    items_.addText(
        " is that you decide how the story ends by the choices you make along the way.  You can "
        "run the story as many times as you like to try out different scenarios.");
    items_.addParagraphBreak();
    items_.addText("You interact with the ");
    addBrandWord("");
    // Starts without a blank because addBrandWord has already added one.
    items_.addText(
        "by using your stylus to select boxes on the screen containing a word (or words) or by "
        "pressing arrows in the icon bar at the bottom of the screen.  ");
    items_.addText(
        "To understand what these arrows mean, tap the help icon '?' in the bottom left hand "
        "corner of your screen.");
    items_.addParagraphBreak();
    items_.addText(
        "You may also collect items during the story which you can check any time by selecting "
        "inventory from the menu or the 'i' on the icon bar.  The inventory page lists all your "
        "items and tells you their status where they have one.  If you select an item from the "
        "list you will see further details about the item and you may be able to make changes.  "
        "This can be an important way of finding  clues to help you along, so remember to keep "
        "checking the inventory.");
    items_.addParagraphBreak();
    items_.addText("Some ");
    addBrandWord("s");
    items_.addText(
        "may contain a random element at some points.  This means that even when you make "
        "identical choices the story may not go exactly the same way each time - just to make it "
        "more exciting for you!");
    items_.addParagraphBreak();
    items_.addText("If you get totally stuck, you can always e-mail us at  ");
    // The address comes from the book, so this page names the same contact as the credits and
    // About pages.
    items_.addText(story_.bookInfo().support);
    items_.addParagraphBreak();
}

}  // namespace velmora
