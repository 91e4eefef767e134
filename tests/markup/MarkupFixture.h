// A page under construction for the markup tests: a small hand-made book, the headless
// platform, the page item list and controls, a recording navigation and the engine, wired as
// the reader wires them.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "markup/Navigation.h"
#include "support/EmptyBook.h"
#include "tools/harness/HeadlessPage.h"

namespace velmora {

inline void PrintTo(const RecordingNavigation::PageRequest& request, std::ostream* out) {
    *out << "goToPage(" << request.pageIndex << ", " << static_cast<int>(request.mode) << ")";
}

}  // namespace velmora

namespace velmora::test {

// Variables the tests use, by number. Every other variable is a value list without values.
struct TestBook : support::EmptyBook {
    TestBook();

    static constexpr int kPictureCount = 13;
    const char* yesNo[2] = {"yes", "no"};
    const char* directions[3] = {"north", "south", "east"};
    const char* tools[2] = {"lamp", "rope"};
    std::int16_t portraits[2] = {2, 3};
    const char* sounds[3] = {"DIGGING", "BELL", "TRAIN"};
    std::array<PictureEntry, kPictureCount> pictures{};
};

// The book is a base so that it is complete before the page's story database reads it.
class MarkupPage : private TestBook, public HeadlessPage {
  public:
    MarkupPage();

    // Rebuilds the page from a markup text as the reader's rebuild does.
    void build(const char* text) { rebuildFromText(text); }
    // Loads one command (letter first) into the command text.
    void setCommand(const char* command) { engine.state().setCommand(command); }

    // The page items in a compact form, `|` between items: [text], title[text], break, para,
    // tab, bold, /bold, left, centre, right, pic<bitmap>, inline<bitmap>, box<n>, button<n>.
    std::string describeItems() const;
    std::vector<std::string> messages() const;
    std::vector<std::string> sounds() const;
};

}  // namespace velmora::test
