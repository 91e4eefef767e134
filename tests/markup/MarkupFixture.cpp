/*
 * Fills a small book with variables, pictures, restart points and sounds, and turns what a page
 * did with it into plain strings that tests can compare. The TestBook constructor runs first and
 * points the book at its own arrays. The MarkupPage constructor then hands that book to the
 * headless page and gives the platform a bitmap for each picture. After a build, describeItems,
 * messages and sounds read the results back without changing the page.
 */
#include "MarkupFixture.h"

namespace velmora::test {

TestBook::TestBook() {
    // The bitmap ids run from 1700 to 1712 and must match those the MarkupPage constructor adds to
    // the platform: picture 3 is bitmap 1703 in both.
    for (int i = 0; i < kPictureCount; ++i) {
        pictures[i].bitmapId = static_cast<std::uint16_t>(1700 + i);
    }
    using K = VariableKind;
    // The third field is the number of values, so for a list with a table it must equal the length
    // of that table: 2 for yesNo, 3 for directions.
    variables[0] = {"alive", K::ValueList, 2, 0, 10, yesNo, nullptr};
    for (int v : {1, 2, 3, 5, 6, 8, 52, 69, 78, 88, 99}) {
        variables[v] = {"counter", K::Number, 100, 0, 11, nullptr, nullptr};
    }
    variables[4] = {"dice", K::Number, 4, 0, 12, nullptr, nullptr};
    variables[7] = {"portrait", K::PictureList, 2, 0, 13, nullptr, portraits};
    variables[9] = {"stubborn", K::Number, 3, 5, 14, nullptr, nullptr};
    variables[10] = {"long list", K::ValueList, 300, 0, 15, nullptr, nullptr};
    variables[27] = {"deadpaper", K::ValueList, 0, 0, 37, nullptr, nullptr};
    variables[43] = {"heading", K::ValueList, 3, 0, 53, directions, nullptr};
    variables[59] = {"tool", K::ValueList, 2, 0, 69, tools, nullptr};
    variables[61] = {"key", K::ValueList, 2, 0, 71, yesNo, nullptr};
    variables[63] = {"map", K::ValueList, 2, 0, 73, yesNo, nullptr};
    variables[66] = {"minecounter", K::Number, 9, 0, 76, nullptr, nullptr};
    variables[85] = {"lantern", K::Number, 5, 0, 95, nullptr, nullptr};
    variables[103] = {"rope", K::ValueList, 2, 0, 113, yesNo, nullptr};
    restarts[3] = {"at the gate", 40};
    restarts[14] = {"", 1};
    // The book keeps pointers into this object's own arrays, so they hold only while this object
    // lives, and a copy would still point at the arrays of the first.
    book.pictures = pictures.data();
    book.pictureCount = kPictureCount;
    book.soundNames = sounds;
    book.soundCount = 3;
}

MarkupPage::MarkupPage() : HeadlessPage(book) {
    for (int i = 0; i < TestBook::kPictureCount; ++i) {
        platform.addBitmap(1700 + i, 20 + i, 10 + i);
    }
    // A fixed seed makes the engine's random draws repeat from run to run.
    engine.seedRandom(1);
}

namespace {

std::string describe(const PageItem& item) {
    switch (item.kind) {
        case PageItemKind::Text:
            return std::string("[").append(item.text).append("]");
        case PageItemKind::Title:
            return "title[" + std::string(item.text) + "]";
        case PageItemKind::AlignLeft:
            return "left";
        case PageItemKind::AlignCenter:
            return "centre";
        case PageItemKind::AlignRight:
            return "right";
        case PageItemKind::BoldOn:
            return "bold";
        case PageItemKind::BoldOff:
            return "/bold";
        case PageItemKind::ParagraphBreak:
            return "para";
        case PageItemKind::LineBreak:
            return "break";
        case PageItemKind::Tab:
            return "tab";
        case PageItemKind::Picture:
            return (item.inlineFlag != 0 ? "inline" : "pic") + std::to_string(item.ref);
        case PageItemKind::AnswerBox:
            return "box" + std::to_string(item.ref);
        case PageItemKind::Button:
            return "button" + std::to_string(item.ref);
    }
    // A kind without a case above still gets a visible text with its number, so a comparison fails
    // readably.
    return "kind" + std::to_string(static_cast<int>(item.kind));
}

}  // namespace

std::string MarkupPage::describeItems() const {
    std::string out;
    for (int i = 0; i < items.count(); ++i) {
        // The separator goes before each item but the first, so a page without items gives an
        // empty string.
        out.append(i > 0 ? "|" : "").append(describe(items.item(i)));
    }
    return out;
}

std::vector<std::string> MarkupPage::messages() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : platform.messageBoxes()) {
        texts.push_back(box.text);
    }
    return texts;
}

std::vector<std::string> MarkupPage::sounds() const {
    std::vector<std::string> requests;
    for (const SoundRecord& sound : platform.sounds()) {
        requests.push_back(sound.kind == SoundRecord::Kind::Play ? "play " + sound.name : "stop");
    }
    return requests;
}

}  // namespace velmora::test
