/*
 * Compares a typed answer with an expected one in a single pass, skipping spaces in both and
 * raising a to z to capitals as it goes.
 */
#include "markup/Answers.h"

namespace velmora {

namespace {

const char* skipBlanks(const char* text) {
    while (*text == ' ') {
        ++text;
    }
    return text;
}

char toCapital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool answersMatch(const char* answer, const char* typed) {
    while (true) {
        answer = skipBlanks(answer);
        typed = skipBlanks(typed);
        // One text ending alone is a mismatch: `go` against `go on` leaves `on` over.
        if (*answer == '\0' || *typed == '\0') {
            return *answer == '\0' && *typed == '\0';
        }
        if (toCapital(*answer++) != toCapital(*typed++)) {
            return false;
        }
    }
}

bool isBlankText(const char* text) {
    return *skipBlanks(text) == '\0';
}

}  // namespace velmora
