/*
 * Sorts a message's text under a checker rule with a plain explanation, by searching it for known
 * fragments and falling back to a general rule when none occurs.
 */
#include "tools/checker/Rules.h"

#include <cstring>

namespace velmora::checker {

namespace {

struct MessageMeaning {
    const char* fragment;  // a part of the message's text
    MessageRule rule;
};

// Order matters: the first fragment found wins, so a text holding both "stack" and "Page buffer
// Overflow" gets the condition rule. Matching is case-sensitive.
constexpr MessageMeaning kMeanings[] = {
    {"Too many letters in word",
     {rules::kWordLength,
      "a word of prose that reaches 300 characters with the blank after it (or right before a "
      "command), or a title of 300 characters or more, blanks included; it is cut: break the "
      "word with a blank or shorten the title"}},
    {"Too many letters in command",
     {rules::kCommandLength, "a command of 400 characters or more; the rest of it is dropped"}},
    {"Hotwords structure array overflow",
     {rules::kHotwords,
      "more than 99 hotwords (buttons, answer boxes, chances) on one page; the rest do nothing"}},
    {"Images not allowed in title",
     {rules::kTitlePicture, "<l> of a picture-list variable between <H> and <J>"}},
    {"stack", {rules::kCondition, "the condition cannot be parsed"}},
    {"Page buffer Overflow",
     {rules::kPageItems, "the page holds more pieces or text than a page can; the rest is lost"}},
};

constexpr MessageRule kOtherMessage{rules::kMessage, "a reader would see it"};

}  // namespace

// The text must be a non-null, terminated string, as strstr needs. The result refers to a constant
// of static storage, so it stays valid after the call.
const MessageRule& ruleOfMessage(const char* text) {
    // Bound by reference because a member of the entry is returned; a copy would leave the caller
    // a dangling reference.
    for (const MessageMeaning& meaning : kMeanings) {
        if (std::strstr(text, meaning.fragment) != nullptr) {
            return meaning.rule;
        }
    }
    // An empty text also ends here, since no fragment is empty.
    return kOtherMessage;
}

}  // namespace velmora::checker
