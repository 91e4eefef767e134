// One thing a reader can do on the page on screen that may lead on: click a button, submit an
// answer, or use the navigation bar's Next, Prev or Rtrn. The menu's commands (start over,
// the reader's own pages) are not moves.
#pragma once

#include <string>

namespace velmora {

enum class MoveKind { Click, Answer, Next, Prev, Return };

struct Move {
    MoveKind kind = MoveKind::Click;
    int controlId = 0;    // the button or answer box; the bar's command for Next, Prev, Rtrn
    int hotword = -1;     // index in the page's hotword table, -1 for the bar
    std::string answer;   // Answer: the text typed
    int answerIndex = 0;  // Answer: 1 to 3 for a stored answer, 0 for a wrong one
    // Click on a chance (20) or percentage (100) hotword: the sides of the die it rolls.
    int sides = 0;

    bool operator==(const Move&) const = default;
};

// The `velmora play` script line that makes the move ("click 5001", "answer 4000 river",
// "command 511").
std::string scriptLine(const Move& move);

}  // namespace velmora
