// The hotword table: one record per word button, picture button or answer box that the
// page's markup declared, saying what activating its control does.
#pragma once

#include <array>
#include <cstdint>

#include "markup/MarkupCommand.h"

namespace velmora {

// What activating a hotword does. Each kind's value is the letter of the command that
// declares it (R and r both declare SetValue), so hotwordLetter needs no table.
enum class HotwordKind : char {
    None = 0,
    GoTo = letterOf(MarkupCommand::GoTo),                // a plain jump
    SidePage = letterOf(MarkupCommand::SidePage),        // opens the target as a side page
    MainSection = letterOf(MarkupCommand::MainSection),  // goes to the target in the main section
    SetFlag = letterOf(MarkupCommand::SetFlag),          // sets a variable's flag, then jumps
    ClearFlag = letterOf(MarkupCommand::ClearFlag),      // clears a variable's flag, then jumps
    SetValue = letterOf(MarkupCommand::SetValue),        // assigns a variable's value, then jumps
    Chance = letterOf(MarkupCommand::Chance),  // rolls a twenty-sided die between two targets
    Percentage = letterOf(MarkupCommand::Percentage),  // rolls a hundred-sided die, up to four
    Answer = letterOf(MarkupCommand::Answer),          // compares a typed answer with up to three
    Restart = letterOf(MarkupCommand::RestartButton),  // back to a restart point's snapshot
};

// The letter that declares a kind, as the markup writes it.
constexpr char hotwordLetter(HotwordKind kind) {
    return static_cast<char>(kind);
}

// The kind of hotword a command declares; None for a command that declares none.
constexpr HotwordKind hotwordKindOf(MarkupCommand command) {
    switch (command) {
        case MarkupCommand::GoTo:
            return HotwordKind::GoTo;
        case MarkupCommand::SidePage:
            return HotwordKind::SidePage;
        case MarkupCommand::MainSection:
            return HotwordKind::MainSection;
        case MarkupCommand::SetFlag:
            return HotwordKind::SetFlag;
        case MarkupCommand::ClearFlag:
            return HotwordKind::ClearFlag;
        case MarkupCommand::SetValue:
        case MarkupCommand::AddValue:
            return HotwordKind::SetValue;
        case MarkupCommand::Chance:
            return HotwordKind::Chance;
        case MarkupCommand::Percentage:
            return HotwordKind::Percentage;
        case MarkupCommand::Answer:
            return HotwordKind::Answer;
        case MarkupCommand::RestartButton:
            return HotwordKind::Restart;
        default:
            return HotwordKind::None;
    }
}

inline constexpr int kHotwordCapacity = 100;
// An accepted answer keeps at most 19 characters, a button label at most 99.
inline constexpr int kAnswerSize = 20;
inline constexpr int kLabelBufferSize = 100;

struct Hotword {
    HotwordKind kind = HotwordKind::None;
    std::int16_t variable = 0;   // N, Q, R: variable number; u: restart point number
    std::int32_t value = 0;      // R: value to assign; L: chance in twentieths; d: first band
    std::int8_t threshold2 = 0;  // d: upper end of the second band, 0 without one
    std::int8_t threshold3 = 0;  // d: upper end of the third band, 0 without one
    char answer1[kAnswerSize] = {};
    char answer2[kAnswerSize] = {};
    char answer3[kAnswerSize] = {};
    std::int16_t controlId = 0;  // 5000 + n button, 4000 + n answer box, 0 no control
    std::int16_t target = 0;
    std::int16_t elseTarget = 0;
    std::int16_t target2 = 0;
    std::int16_t target3 = 0;
};

class HotwordTable {
  public:
    // The record a declaration fills when `count` hotwords are in use. Past the hundredth it
    // is a spare record that nothing can find, so a full table is never written beyond.
    Hotword& nextFree(int count) {
        return count >= 0 && count < kHotwordCapacity ? records_[count] : spare_;
    }
    const Hotword& operator[](int index) const { return records_[index]; }

  private:
    std::array<Hotword, kHotwordCapacity> records_{};
    Hotword spare_;
};

}  // namespace velmora
