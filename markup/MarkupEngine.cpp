#include "markup/MarkupEngine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "markup/MarkupObserver.h"

namespace velmora {

namespace {

constexpr const char* kWordMessage = "%d is Too many letters in word";
constexpr const char* kCommandMessage = "%d is Too many letters in command";
constexpr int kLongestText = std::numeric_limits<std::int16_t>::max();

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Out of line, so that the scanner's loop stays as small as it was for the reader, which never
// has an observer.
[[gnu::noinline]] void tellCharacter(const MarkupState& state, char c) {
    state.observer->characterHandled(c, state.readPosition - 1, state.scanState);
}

}  // namespace

MarkupEngine::MarkupEngine(StoryDatabase& story, MessageSink& messages, SeedSource& seedSource,
                           PageItemList& items, PageControls& controls, Navigation& navigation,
                           SoundRequests& sound)
    : story_(story),
      messages_(messages),
      items_(items),
      navigation_(navigation),
      sound_(sound),
      random_(seedSource),
      conditions_(state_, story, messages),
      declarations_(state_, hotwords_, story, controls),
      activation_(state_, hotwords_, story, random_, navigation) {}

// titleMode and skipCount are not reset: only H and J switch the one, only `{` clears the
// other.
void MarkupEngine::runMarkup(const char* text) {
    state_.text = text;
    textLength_ = static_cast<std::int16_t>(strnlen(text, kLongestText));
    state_.hotwordCount = 0;
    state_.pendingText[0] = '\0';
    state_.pendingLength = 0;
    state_.pendingLimitReported = false;
    state_.readPosition = 0;
    state_.lastCondition = true;
    state_.scanState = ScanState::BetweenWords;
    while (state_.readPosition < textLength_) {
        scanRun();
        if (state_.readPosition < textLength_) {
            handleCharacter(text[state_.readPosition++]);
        }
    }
    // Prose after the last command stays pending: every paragraph ends with a command.
}

void MarkupEngine::flushPendingText() {
    if (state_.pendingLength > 0) {
        items_.addTextAndClear(state_.pendingText);
    }
    state_.pendingLength = 0;
    state_.pendingLimitReported = false;
}

// Prose and command text make up most of a paragraph, so runs of ordinary characters are
// taken in one go. A run stops before any character that needs the general rules: a markup
// character, the one that fills a buffer, and (after it is stored) the blank at which long
// prose is handed to the page.
void MarkupEngine::scanRun() {
    switch (state_.scanState) {
        case ScanState::InWord:
            scanProseRun();
            break;
        case ScanState::InCommand:
            scanCommandRun();
            break;
        case ScanState::SkippingBlock:
            // Only a brace means anything here: `}` ends the skip, `{` clears skipCount.
            while (state_.readPosition < textLength_ && state_.text[state_.readPosition] != '}' &&
                   state_.text[state_.readPosition] != '{') {
                ++state_.readPosition;
            }
            break;
        default:
            break;
    }
}

void MarkupEngine::scanProseRun() {
    const int position = state_.readPosition;
    const int length = state_.pendingLength;
    int end = ordinaryRunEnd(position, kPendingTextSize - 1 - length);
    // Outside title mode the run goes to the page at the first blank that leaves it longer
    // than 150 characters.
    bool flushHere = false;
    const int firstFlushPoint = position + std::max(0, kPendingFlushLength - length);
    if (!state_.titleMode && firstFlushPoint < end) {
        const void* blank = std::memchr(state_.text + firstFlushPoint, ' ',
                                        static_cast<std::size_t>(end - firstFlushPoint));
        if (blank != nullptr) {
            end = static_cast<int>(static_cast<const char*>(blank) - state_.text) + 1;
            flushHere = true;
        }
    }
    std::memcpy(state_.pendingText + length, state_.text + position,
                static_cast<std::size_t>(end - position));
    state_.pendingLength = static_cast<std::int16_t>(length + end - position);
    state_.pendingText[state_.pendingLength] = '\0';
    state_.readPosition = static_cast<std::int16_t>(end);
    if (flushHere) {
        flushPendingText();
    }
}

void MarkupEngine::scanCommandRun() {
    const int position = state_.readPosition;
    const int length = state_.commandLength;
    const int end = ordinaryRunEnd(position, kCommandTextSize - 1 - length);
    std::memcpy(state_.commandText + length, state_.text + position,
                static_cast<std::size_t>(end - position));
    state_.commandLength = static_cast<std::int16_t>(length + end - position);
    state_.commandText[state_.commandLength] = '\0';
    state_.readPosition = static_cast<std::int16_t>(end);
}

// Where the run of ordinary characters from `position` ends, taking at most `room` of them.
int MarkupEngine::ordinaryRunEnd(int position, int room) const {
    const int run = static_cast<int>(std::strcspn(state_.text + position, "<>{}"));
    return std::min({position + run, position + room, static_cast<int>(textLength_)});
}

void MarkupEngine::handleCharacter(char c) {
    if (state_.observer != nullptr) [[unlikely]] {
        tellCharacter(state_, c);
    }
    switch (c) {
        case '<':
            openCommand();
            break;
        case '>':
            closeCommand();
            break;
        case '{':
            openBlock();
            break;
        case '}':
            // Ends a skipped or shown block, and abandons a command being collected.
            state_.scanState = ScanState::BetweenWords;
            break;
        default:
            handleOther(c);
            break;
    }
}

// A `<` inside a command starts the command afresh; inside a skipped block it is dropped, so
// commands there never run.
void MarkupEngine::openCommand() {
    if (state_.scanState == ScanState::SkippingBlock) {
        return;
    }
    if (!state_.titleMode) {
        flushPendingText();
    }
    state_.clearCommand();
    state_.scanState = ScanState::InCommand;
}

void MarkupEngine::closeCommand() {
    if (state_.scanState != ScanState::InCommand) {
        return;
    }
    state_.commandResult = runCommand();
    if (state_.conditionFollows) {
        state_.scanState = ScanState::AfterCondition;
    } else {
        state_.scanState =
            state_.commandResult ? ScanState::BetweenWords : ScanState::SkippingBlock;
    }
}

void MarkupEngine::openBlock() {
    if (state_.scanState == ScanState::AfterCondition) {
        if (state_.commandResult) {
            state_.scanState = ScanState::BetweenWords;
        } else {
            // The first skipCount characters are jumped without being looked at, so a `}`
            // among them does not end the skip. A jump to or past the end ends the scan.
            const int landing = state_.readPosition + state_.skipCount;
            state_.readPosition =
                static_cast<std::int16_t>(landing < textLength_ ? landing : textLength_);
            state_.scanState = ScanState::SkippingBlock;
        }
    }
    state_.skipCount = 0;
}

void MarkupEngine::handleOther(char c) {
    switch (state_.scanState) {
        case ScanState::InWord:
            appendPendingChar(c);
            // Long prose goes to the page at a blank; the list joins the pieces again.
            if (c == ' ' && !state_.titleMode && state_.pendingLength > kPendingFlushLength) {
                flushPendingText();
            }
            break;
        case ScanState::InCommand:
            appendCommandChar(c);
            break;
        case ScanState::SkippingBlock:
            break;
        case ScanState::BetweenWords:
            if (c != ' ') {
                appendPendingChar(c);
                state_.scanState = ScanState::InWord;
            }
            break;
        case ScanState::AfterCondition:
            if (isDigit(c)) {
                // Saturates: a count that large jumps past the end of any text anyway.
                const int count = state_.skipCount * 10 + (c - '0');
                state_.skipCount =
                    static_cast<std::int16_t>(count < kLongestText ? count : kLongestText);
            }
            break;
    }
}

// The character that would be the 300th of a run is reported. Outside title mode the run is
// then cut (handed to the page, which joins it to what follows) so no prose is lost; a title
// keeps its first 299 characters and drops the rest until it is handed over.
void MarkupEngine::appendPendingChar(char c) {
    if (state_.pendingLength >= kPendingTextSize - 1) {
        if (!state_.pendingLimitReported) {
            showMessage(messages_, kWordMessage, kPendingTextSize);
        }
        if (state_.titleMode) {
            state_.pendingLimitReported = true;
            return;
        }
        flushPendingText();
    }
    state_.pendingText[state_.pendingLength++] = c;
    state_.pendingText[state_.pendingLength] = '\0';
}

// The message names the length the run would have had; only the first 299 characters are
// kept.
void MarkupEngine::appendPendingText(const char* text, const char* tail) {
    const int wanted = state_.pendingLength + static_cast<int>(strnlen(text, kLongestText)) +
                       static_cast<int>(strnlen(tail, kLongestText));
    appendPendingPart(text);
    appendPendingPart(tail);
    if (wanted >= kPendingTextSize) {
        showMessage(messages_, kWordMessage, wanted);
    }
}

void MarkupEngine::appendPendingPart(const char* text) {
    const int room = kPendingTextSize - 1 - state_.pendingLength;
    const int kept = static_cast<int>(strnlen(text, static_cast<std::size_t>(room)));
    std::memcpy(state_.pendingText + state_.pendingLength, text, static_cast<std::size_t>(kept));
    state_.pendingLength = static_cast<std::int16_t>(state_.pendingLength + kept);
    state_.pendingText[state_.pendingLength] = '\0';
}

// Characters past the 399th are dropped; the command runs with what it holds when its `>`
// comes. The limit is reported once per command.
void MarkupEngine::appendCommandChar(char c) {
    if (!state_.appendCommandChar(c) && !state_.commandLimitReported) {
        state_.commandLimitReported = true;
        showMessage(messages_, kCommandMessage, kCommandTextSize);
    }
}

}  // namespace velmora
