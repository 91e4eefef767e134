// The markup state: what the scanner, the command set, the conditions and the hotword
// declarations share while one paragraph's markup runs, and the cursor over the command text
// that they all parse their arguments with.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

class MarkupObserver;

// pendingText keeps at most 299 characters, commandText at most 399, each with its NUL.
inline constexpr int kPendingTextSize = 300;
inline constexpr int kCommandTextSize = 400;
// Outside title mode a run goes to the page at the first blank after it passes this length,
// so that long prose never fills the pending buffer.
inline constexpr int kPendingFlushLength = 150;

// The numeric values are part of the scanner's documented behaviour.
enum class ScanState : std::uint8_t {
    InWord = 0,          // inside a run of prose
    InCommand = 1,       // between `<` and `>`
    SkippingBlock = 2,   // inside a block whose condition was false
    BetweenWords = 3,    // after a command or a block: blanks are dropped
    AfterCondition = 4,  // waiting for `{`; digits build skipCount
};

struct MarkupState {
    const char* text = "";
    std::int16_t readPosition = 0;
    ScanState scanState = ScanState::BetweenWords;
    char pendingText[kPendingTextSize] = {};
    std::int16_t pendingLength = 0;
    char commandText[kCommandTextSize] = {};
    std::int16_t commandPosition = 0;
    bool titleMode = false;
    bool commandResult = false;
    bool conditionFollows = false;
    bool lastCondition = true;
    std::int16_t skipCount = 0;
    std::int16_t hotwordCount = 0;

    // Bookkeeping of this implementation: the command's length (the cursor never passes it)
    // and whether the current run or command has already reported its limit.
    std::int16_t commandLength = 0;
    bool pendingLimitReported = false;
    bool commandLimitReported = false;
    // Told what the engine meets (markup/MarkupObserver.h); null in the reader.
    MarkupObserver* observer = nullptr;

    // --- the command cursor -------------------------------------------------------------
    // The character at the cursor; NUL at the end of the command text.
    char cursorChar() const { return commandText[commandPosition]; }
    bool atCommandEnd() const { return commandPosition >= commandLength; }
    // A signed number: digits, with `+` passed over and `-` making it negative wherever it
    // stands among them. Stops at the first other character without consuming it; 0 at the
    // end of the text. Accumulated in 32 bits, wrapping.
    std::int32_t readNumber();
    // Moves just past the next `mark` at or after the cursor, or to the end when there is none.
    void skipPast(char mark);
    // Steps over one blank at the cursor, if there is one (a second blank is not skipped).
    void skipOptionalBlank();
    // Steps over `mark` if it is the character at the cursor; says whether it did.
    bool stepOver(char mark);

    // Empties the command text and puts the cursor at its start.
    void clearCommand();
    // Appends one character; false when the command already holds 399.
    bool appendCommandChar(char c);
    // Replaces the command text (cut to 399 characters); for tests, tools and fuzzing.
    void setCommand(std::string_view command);
};

}  // namespace velmora
