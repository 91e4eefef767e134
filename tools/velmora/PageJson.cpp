/*
 * Turns the records of a page, the headless platform and the story database into ordered JSON
 * values. Most functions build a new value and return it, while addLayoutJson writes into an
 * object the caller already has. Lists follow the order of their records, and book text goes
 * through shown() on its way out. What counts as new is up to the caller: messages and sounds
 * start at an index the caller remembers, and story changes are measured against a StoryBaseline,
 * which has to be built before the changes happen. The drawn list covers only the last paint, so
 * the page must have been painted before it is asked for.
 */
#include "tools/velmora/PageJson.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/Hotwords.h"
#include "tools/compiler/Utf8ToWindows1252.h"

namespace velmora {

namespace {

using json = OrderedJson;

// The book's text is held in Windows-1252; JSON is UTF-8.
std::string shown(std::string_view bookText) {
    // Byte 0x93, a curly quote in Windows-1252, becomes the three bytes E2 80 9C. Left as it is,
    // it would be invalid UTF-8, which nlohmann's dump rejects with an exception by default and
    // shows as a replacement character under the replace handler.
    return compiler::windows1252ToUtf8(bookText);
}

// The array starts with exactly one horizontal and one vertical name, and the optional names
// follow. For example, kTextRight | kTextSingleLine gives right, top, singleLine.
json flagsJson(unsigned flags) {
    json names = json::array();
    // Both bits are kept and then compared as a whole, so flags with neither bit, or with both,
    // come out as "left".
    const int horizontal = static_cast<int>(flags & (kTextCenter | kTextRight));
    names.push_back(horizontal == kTextCenter  ? "center"
                    : horizontal == kTextRight ? "right"
                                               : "left");
    names.push_back((flags & kTextVerticalCenter) != 0 ? "verticalCenter" : "top");
    if ((flags & kTextSingleLine) != 0) {
        names.push_back("singleLine");
    }
    if ((flags & kTextNoPrefix) != 0) {
        names.push_back("noPrefix");
    }
    return names;
}

json drawRecordJson(const DrawRecord& record) {
    const Rect& r = record.rect;
    switch (record.kind) {
        case DrawRecord::Kind::Text:
            return {{"type", "text"},       {"x", r.left},
                    {"y", r.top},           {"width", r.width()},
                    {"height", r.height()}, {"text", shown(record.text)},
                    {"bold", record.bold},  {"flags", flagsJson(record.flags)}};
        case DrawRecord::Kind::Bitmap:
            return {{"type", "picture"},    {"x", r.left},
                    {"y", r.top},           {"width", r.width()},
                    {"height", r.height()}, {"bitmap", record.bitmapResource}};
        // Leaves the switch for the return below it, so that every path returns a value. An
        // inversion has only a place, no text or bitmap.
        case DrawRecord::Kind::Invert:
            break;
    }
    return {{"type", "invert"},
            {"x", r.left},
            {"y", r.top},
            {"width", r.width()},
            {"height", r.height()}};
}

// The switch has no default, so compilers that check enum switches can point out a kind added
// later. A value outside the enumerators reaches the return after the switch.
const char* itemKindName(PageItemKind kind) {
    switch (kind) {
        case PageItemKind::Text:
            return "text";
        case PageItemKind::AlignLeft:
            return "alignLeft";
        case PageItemKind::AlignCenter:
            return "alignCenter";
        case PageItemKind::AlignRight:
            return "alignRight";
        case PageItemKind::BoldOn:
            return "boldOn";
        case PageItemKind::BoldOff:
            return "boldOff";
        case PageItemKind::ParagraphBreak:
            return "paragraphBreak";
        case PageItemKind::LineBreak:
            return "lineBreak";
        case PageItemKind::Tab:
            return "tab";
        case PageItemKind::Title:
            return "title";
        case PageItemKind::Picture:
            return "picture";
        case PageItemKind::AnswerBox:
            return "answerBox";
        case PageItemKind::Button:
            return "button";
    }
    return "unknown";
}

const char* hotwordKindName(HotwordKind kind) {
    switch (kind) {
        case HotwordKind::None:
            return "none";
        case HotwordKind::GoTo:
            return "goTo";
        case HotwordKind::SidePage:
            return "sidePage";
        case HotwordKind::MainSection:
            return "mainSection";
        case HotwordKind::SetFlag:
            return "setFlag";
        case HotwordKind::ClearFlag:
            return "clearFlag";
        case HotwordKind::SetValue:
            return "setValue";
        case HotwordKind::Chance:
            return "chance";
        case HotwordKind::Percentage:
            return "percentage";
        case HotwordKind::Answer:
            return "answer";
        case HotwordKind::Restart:
            return "restart";
    }
    return "unknown";
}

// The slot-based id is used in two cases: no platform was given, or the platform finds no control
// for the slot's handle. Slot 2 then gives kWordButtonIdBase + 2. PageTranscript.cpp applies the
// same rule to its choices, so the two outputs agree on ids.
int buttonId(const PageControls& controls, int slot, const HeadlessPlatform* platform) {
    const ControlRecord* control =
        platform != nullptr ? platform->controlByHandle(controls.buttonHandle(slot)) : nullptr;
    return control != nullptr ? control->settings.commandId : kWordButtonIdBase + slot;
}

}  // namespace

json itemsJson(const PageItemList& items) {
    json out = json::array();
    for (int i = 0; i < items.count(); ++i) {
        const PageItem& item = items.item(i);
        // The number is written beside the name, so that a kind itemKindName does not know can
        // still be told apart.
        json entry = {{"kind", static_cast<int>(item.kind)}, {"kindName", itemKindName(item.kind)}};
        switch (item.kind) {
            case PageItemKind::Text:
            case PageItemKind::Title:
                entry["text"] = shown(item.text);
                break;
            case PageItemKind::Picture:
                // The conversion reads the picture's ref as an unsigned 16-bit number: a ref held
                // as -25536 prints as 40000. The transcript converts it the same way before
                // looking up the bitmap.
                entry["ref"] = static_cast<std::uint16_t>(item.ref);
                entry["inline"] = item.inlineFlag;
                break;
            case PageItemKind::AnswerBox:
            case PageItemKind::Button:
                // Here ref is a slot, an index into the answer boxes or buttons of PageControls,
                // so it is written without conversion.
                entry["ref"] = item.ref;
                break;
            default:
                break;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

json buttonsJson(const PageControls& controls, const HeadlessPlatform* platform) {
    json out = json::array();
    for (int i = 0; i < controls.buttonCount(); ++i) {
        const ButtonRecord& button = controls.button(i);
        // The label is cut by its stored length, not by a terminator. Picture number 0 is a real
        // picture; only a negative number means none and becomes null. Both branches of that
        // choice are wrapped in json because the conditional needs one common type.
        out.push_back({{"id", buttonId(controls, i, platform)},
                       {"label", shown(std::string_view(button.label, button.labelLength))},
                       {"picture", button.picture >= 0 ? json(button.picture) : json(nullptr)},
                       {"bold", button.bold != 0}});
    }
    return out;
}

json answerBoxesJson(const PageControls& controls) {
    json out = json::array();
    for (int i = 0; i < controls.answerBoxCount(); ++i) {
        out.push_back({{"id", kAnswerBoxIdBase + i},
                       {"maximumCharacters", controls.answerBox(i).maximumCharacters}});
    }
    return out;
}

json hotwordsJson(const MarkupEngine& engine) {
    json out = json::array();
    for (int i = 0; i < engine.hotwordCount(); ++i) {
        const Hotword& h = engine.hotword(i);
        // The letter is made a one-character string because nlohmann writes a bare char as a
        // number. All fields are written for every kind of hotword, so a reader of the output must
        // look at the kind to know which ones matter.
        out.push_back({{"kind", std::string(1, hotwordLetter(h.kind))},
                       {"kindName", hotwordKindName(h.kind)},
                       {"variable", h.variable},
                       {"value", h.value},
                       {"threshold2", h.threshold2},
                       {"threshold3", h.threshold3},
                       {"answer1", shown(h.answer1)},
                       {"answer2", shown(h.answer2)},
                       {"answer3", shown(h.answer3)},
                       {"controlId", h.controlId},
                       {"target", h.target},
                       {"elseTarget", h.elseTarget},
                       {"target2", h.target2},
                       {"target3", h.target3}});
    }
    return out;
}

json paragraphNameJson(const BookNames& names, int paragraph) {
    const std::string name = names.paragraphName(paragraph);
    return name.empty() ? json(nullptr) : json(name);
}

json targetJson(const NavTarget& target) {
    return {{"mode", static_cast<int>(target.mode)}, {"value", target.value}};
}

json messagesJson(const HeadlessPlatform& platform, std::size_t first) {
    json out = json::array();
    const std::vector<MessageBoxRecord>& boxes = platform.messageBoxes();
    // `first` is a zero-based index, so the number of boxes already reported can be passed as it
    // is: with 3 reported out of 5, boxes 3 and 4 are added. An index at or past the end gives an
    // empty array.
    for (std::size_t i = first; i < boxes.size(); ++i) {
        out.push_back(shown(boxes[i].text));
    }
    return out;
}

json soundsJson(const HeadlessPlatform& platform, std::size_t first) {
    json out = json::array();
    const std::vector<SoundRecord>& sounds = platform.sounds();
    for (std::size_t i = first; i < sounds.size(); ++i) {
        const SoundRecord& sound = sounds[i];
        if (sound.kind == SoundRecord::Kind::Play) {
            out.push_back({{"request", "play"}, {"name", shown(sound.name)}});
        } else {
            // Every request other than Play lands here and carries no name. The inner braces form
            // a key and value pair, which makes nlohmann build an object rather than an array.
            out.push_back({{"request", "stop"}});
        }
    }
    return out;
}

// The records are assigned into arrays of its own, so later changes to the story do not alter the
// baseline. The arrays are default-constructed before this body fills them.
StoryBaseline::StoryBaseline(StoryDatabase& story) {
    for (int i = 0; i < kVariableCount; ++i) {
        variables[i] = story.storyVariable(i);
    }
    for (int i = 0; i < kRestartPointCount; ++i) {
        restarts[i] = story.restartPoint(i);
    }
}

json changedVariablesJson(const StoryBaseline& before, StoryDatabase& story) {
    json out = json::array();
    for (int i = 0; i < kVariableCount; ++i) {
        const StoryVariable& now = story.storyVariable(i);
        // Compares with the baseline, not with the previous call, so only net changes show: a
        // value going from 0 to 5 is listed, and once it is back at 0 with the same flag it is no
        // longer listed.
        if (now.flag != before.variables[i].flag || now.value != before.variables[i].value) {
            out.push_back({{"variable", i},
                           {"name", shown(now.name())},
                           {"flag", now.flag},
                           {"value", story.variableValue(i)}});
        }
    }
    return out;
}

json changedRestartPointsJson(const StoryBaseline& before, StoryDatabase& story) {
    json out = json::array();
    for (int i = 0; i < kRestartPointCount; ++i) {
        const RestartPoint& now = story.restartPoint(i);
        // A change in either field is enough: a point already reached that now holds another
        // paragraph is listed again.
        if (now.reached != before.restarts[i].reached ||
            now.paragraph != before.restarts[i].paragraph) {
            out.push_back(
                {{"restartPoint", i}, {"reached", now.reached}, {"paragraph", now.paragraph}});
        }
    }
    return out;
}

json drawnJson(const HeadlessPlatform& platform) {
    json drawn = json::array();
    const std::vector<DrawRecord>& records = platform.drawn();
    // The platform's list also holds the records of earlier paints. If the last paint began at 12
    // of 15 records and record 13 belongs to a control, the result has records 12 and 14.
    for (std::size_t i = platform.lastPaintBegin(); i < records.size(); ++i) {
        if (records[i].commandId == 0) {
            drawn.push_back(drawRecordJson(records[i]));
        }
    }
    return drawn;
}

json controlsJson(const HeadlessPlatform& platform) {
    json controls = json::array();
    for (const ControlRecord& control : platform.controls().controls()) {
        // Destroyed controls stay in the platform's list as records and must be skipped. Hidden
        // ones are kept and marked by "visible".
        if (control.destroyed) {
            continue;
        }
        const Rect& r = control.place;
        // Focus is matched by handle, which identifies the control itself, rather than by its
        // command id.
        controls.push_back({{"id", control.settings.commandId},
                            {"x", r.left},
                            {"y", r.top},
                            {"width", r.width()},
                            {"height", r.height()},
                            {"visible", control.visible},
                            {"focus", control.handle == platform.focus()}});
    }
    return controls;
}

json scrollJson(const ScrollInfo& bar) {
    return {{"minimum", bar.minimum},
            {"maximum", bar.maximum},
            {"page", bar.page},
            {"position", bar.position}};
}

// `page` must be an object or null, since nlohmann throws when an array is indexed by a string.
// New keys go after those already there, and a key already present keeps its position and gets the
// new value.
void addLayoutJson(json& page, const HeadlessPlatform& platform, const Scroller& scroller) {
    page["drawn"] = drawnJson(platform);
    page["controls"] = controlsJson(platform);
    page["contentHeight"] = scroller.contentHeight();
    page["scroll"] = scrollJson(platform.scrollBar().info());
}

}  // namespace velmora
