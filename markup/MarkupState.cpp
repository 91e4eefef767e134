/*
 * Fills a command's text one character at a time and reads it back through a cursor. Appending
 * keeps a NUL after the last character, and the reading methods only move the cursor forward,
 * stopping at commandLength. Clearing puts text, length and cursor back together, so no stale
 * position outlives its command.
 */
#include "markup/MarkupState.h"

namespace velmora {

std::int32_t MarkupState::readNumber() {
    std::uint32_t value = 0;  // unsigned so that a long run of digits wraps instead of overflowing
    bool negative = false;
    while (!atCommandEnd()) {
        const char c = cursorChar();
        if (c >= '0' && c <= '9') {
            // For `1-2` the value goes from 1 to 12, and the sign met between them makes the
            // result -12.
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        } else if (c == '-') {
            negative = true;
        } else if (c != '+') {
            break;
        }
        ++commandPosition;
    }
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

void MarkupState::skipPast(char mark) {
    while (!atCommandEnd()) {
        if (commandText[commandPosition++] == mark) {
            return;
        }
    }
}

void MarkupState::skipOptionalBlank() {
    stepOver(' ');
}

bool MarkupState::stepOver(char mark) {
    if (atCommandEnd() || cursorChar() != mark) {
        return false;
    }
    ++commandPosition;
    return true;
}

void MarkupState::clearCommand() {
    commandLength = 0;
    commandText[0] = '\0';
    commandPosition = 0;
    commandLimitReported = false;
}

bool MarkupState::appendCommandChar(char c) {
    if (commandLength >= kCommandTextSize - 1) {
        return false;
    }
    commandText[commandLength++] = c;
    commandText[commandLength] = '\0';
    return true;
}

void MarkupState::setCommand(std::string_view command) {
    clearCommand();
    for (const char c : command) {
        if (c == '\0' || !appendCommandChar(c)) {
            break;
        }
    }
}

}  // namespace velmora
