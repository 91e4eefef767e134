// The hotword table: one record per word button, picture button or answer box that the
// page's markup declared, saying what activating its control does.
#pragma once

#include <array>
#include <cstdint>

namespace velmora {

// What activating a hotword does. Each kind is declared by one command letter (R also by r);
// the letter is the enumerator's value, so the mapping is written here once.
enum class HotwordKind : char {
    None = 0,
    GoTo = 'M',         // a plain jump
    SidePage = 'g',     // opens the target as a side page
    MainSection = 'm',  // goes to the target in the main section
    SetFlag = 'N',      // sets a variable's flag, then jumps
    ClearFlag = 'Q',    // clears a variable's flag, then jumps
    SetValue = 'R',     // assigns a variable's value, then jumps
    Chance = 'L',       // rolls a twenty-sided die between two targets
    Percentage = 'd',   // rolls a hundred-sided die among up to four targets
    Answer = 'S',       // compares a typed answer with up to three stored ones
    Restart = 'u',      // returns to a restart point with its snapshot
};

// The letter that declares a kind, as the markup writes it.
constexpr char hotwordLetter(HotwordKind kind) {
    return static_cast<char>(kind);
}

// The kind a declaring letter makes (r makes a SetValue hotword too).
constexpr HotwordKind hotwordKindOf(char letter) {
    return letter == 'r' ? HotwordKind::SetValue : static_cast<HotwordKind>(letter);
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
