// What the reader's shell knows about where the reader is: the page shown, the main section's
// page, which built-in page is due, the Next and Prev targets and the flags of the page on
// screen. One instance for the whole run; the command table and the navigation read and
// change it.
#pragma once

#include <cstdint>

#include "markup/Navigation.h"
#include "story/Book.h"

namespace velmora {

// The reader's own pages, by the codes the navigation and the Prev target use.
enum class BuiltInPageCode : std::int16_t {
    None = 0,
    OpeningCredits = 1,
    Title = 2,
    Presents = 3,
    Instructions = 4,
    About = 6,
    Sounds = 7,
};

// An answer read from an answer box keeps at most 199 characters.
inline constexpr int kAnswerTextCapacity = 200;

struct ReaderState {
    // The page the next rebuild shows, as a page index (paragraph number + 1).
    std::int16_t currentPage = kStoryStartPage;
    // The last page shown in the main section: where Rtrn returns, what the progress file keeps.
    std::int16_t mainPage = kStoryStartPage;
    bool inMainSection = true;
    // The built-in page the next rebuild builds instead of the paragraph. A fresh start shows
    // the splash pages, beginning with the presents page.
    BuiltInPageCode pendingBuiltInPage = BuiltInPageCode::Presents;
    NavTarget nextTarget;
    NavTarget prevTarget;
    // A hotword of the page on screen was activated; only the rebuild clears it.
    bool activationLatch = false;
    bool informationPageShown = false;
    bool soundsPageShown = false;
    // The button slot that holds the Sounds page's check box.
    int soundCheckBoxSlot = -1;
    char answerText[kAnswerTextCapacity] = {};
};

}  // namespace velmora
