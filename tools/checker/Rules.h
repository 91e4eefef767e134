// The short names of the checker's rules, as findings show them in brackets, and what the
// messages the engine shows while building a page mean to an author.
#pragma once

namespace velmora::checker::rules {

// The compiler refused the source.
inline constexpr const char* kSource = "source";
// Errors.
inline constexpr const char* kTarget = "target";
// These constants are pointers to text. Because they are `inline`, every source file that includes
// this header shares one object per name. Comparing a rule with `==` on two `const char*` compares
// addresses, so a rule that arrives from elsewhere has to be compared by its characters.
inline constexpr const char* kVariableRange = "variable-range";
inline constexpr const char* kRestartRange = "restart-range";
inline constexpr const char* kPicture = "picture";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kNumber = "number";
inline constexpr const char* kBraces = "braces";
inline constexpr const char* kNestedBlock = "nested-block";
inline constexpr const char* kConditionBlock = "condition-block";
inline constexpr const char* kTitle = "title";
inline constexpr const char* kCondition = "condition";
inline constexpr const char* kCommand = "command";
inline constexpr const char* kButton = "button";
inline constexpr const char* kLabelLength = "label-length";
inline constexpr const char* kAnswerLength = "answer-length";
inline constexpr const char* kWordLength = "word-length";
inline constexpr const char* kCommandLength = "command-length";
inline constexpr const char* kHotwords = "hotwords";
inline constexpr const char* kPageItems = "page-items";
inline constexpr const char* kTitlePicture = "title-picture";
inline constexpr const char* kProseAfterEnd = "prose-after-end";
inline constexpr const char* kRestartUnrecorded = "restart-unrecorded";
inline constexpr const char* kFixedRole = "fixed-role";
inline constexpr const char* kMessage = "message";
inline constexpr const char* kBold = "bold";
inline constexpr const char* kUnopenedCommand = "unopened-command";
inline constexpr const char* kEmptyLabel = "empty-label";
// Warnings.
inline constexpr const char* kNoEffect = "no-effect";
// The split into errors and warnings is kept by these headings alone: a constant carries no
// severity. Moving a name from one group to the other changes nothing in a finding, whose severity
// is given separately where it is made. The four `save-` rules are not in this list;
// SaveCompatibility.cpp defines them beside the checks that use them.
inline constexpr const char* kStrayMarkup = "stray-markup";
inline constexpr const char* kElseFirst = "else-first";
inline constexpr const char* kClamped = "clamped";
inline constexpr const char* kVariableUndeclared = "variable-undeclared";
inline constexpr const char* kVariableUnused = "variable-unused";
inline constexpr const char* kGluedValue = "glued-value";
inline constexpr const char* kUnreachable = "unreachable";
inline constexpr const char* kSidePage = "side-page";
inline constexpr const char* kGluedText = "glued-text";
inline constexpr const char* kChance = "chance";
inline constexpr const char* kFlagOnNumber = "flag-on-number";
inline constexpr const char* kNoDetail = "no-detail";
inline constexpr const char* kEmptyDetail = "empty-detail";
inline constexpr const char* kUnusedPicture = "unused-picture";
inline constexpr const char* kUnusedSound = "unused-sound";
inline constexpr const char* kPictureAlt = "picture-alt";
inline constexpr const char* kRebuild = "rebuild";

}  // namespace velmora::checker::rules

namespace velmora::checker {

// Pairs a rule with its meaning for one engine message. Both members are bare pointers, so the
// struct owns no text and copying it copies none; string literals suit it, as they last as long as
// the program.
struct MessageRule {
    // The short name, of the same form as the constants above.
    const char* rule;
    // Wording for the author of a book, as opposed to the short name.
    const char* explanation;
};

// The rule a message box of the engine belongs to, and what it means.
const MessageRule& ruleOfMessage(const char* text);

}  // namespace velmora::checker
