// A page as text for a terminal, the way `velmora play` shows it and `velmora dump --text`
// prints it: titles on lines of their own (bold), prose wrapped to the terminal's width,
// pictures as `[picture: cover]` (the picture file's name without its extension), every
// button of the page as a numbered choice `[1] Walk north`, answer boxes as `[answer: ____]`;
// and the message boxes and sounds of a step as `-- message: ... --` and `(sound: BELL)`.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "page/PageControls.h"
#include "page/PageItems.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {

struct TextStyle {
    int width = 80;     // columns
    bool bold = false;  // ANSI bold codes for titles and bold text
};

struct PageTranscript {
    std::string text;  // the wrapped lines, each ending in a line feed
    // The command id each choice sends, choice n at n - 1, in the order the page shows them.
    std::vector<int> choiceCommands;
    // The command ids of the answer boxes, in the order the page shows them.
    std::vector<int> answerBoxCommands;
};

// The page that `items` and `controls` hold; `platform` tells the command ids of the controls
// (built-in pages give some buttons ids of their own) and the state of a check box.
PageTranscript pageTranscript(const PageItemList& items, const PageControls& controls,
                              const HeadlessPlatform& platform, const CompiledBook& book,
                              const TextStyle& style);

// The name a picture is shown by: its file's name without the extension for a picture of the
// book, the navigation-bar button's name for one of the reader's own bitmaps ("next"), else
// the resource number.
std::string pictureName(const CompiledBook& book, int bitmapId);

// One line per message box (`-- message: TEXT --`) and per sound played (`(sound: NAME)`),
// from the `firstMessage`-th box and the `firstSound`-th sound request on; Yes/No boxes are
// left out (the terminal asks them itself).
std::string eventLines(const HeadlessPlatform& platform, std::size_t firstMessage,
                       std::size_t firstSound);

}  // namespace velmora
