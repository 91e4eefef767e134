#include "markup/HotwordActivation.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "markup/Answers.h"
#include "markup/MarkupObserver.h"

namespace velmora {

namespace {

constexpr int kChanceSides = 20;
constexpr int kPercentageSides = 100;

// The upper ends of a roll's bands, in the order they are compared.
std::array<int, 3> bandEnds(const Hotword& hotword) {
    return {hotword.value, hotword.threshold2, hotword.threshold3};
}

}  // namespace

HotwordActivation::HotwordActivation(const MarkupState& state, const HotwordTable& table,
                                     StoryDatabase& story, RandomGenerator& random,
                                     Navigation& navigation)
    : state_(state), table_(table), story_(story), random_(random), navigation_(navigation) {}

// Navigation rebuilds the page and refills the table, so every decision is taken, and every
// variable changed, before the one goToPage call at the end.
void HotwordActivation::activateHotword(int controlId, const char* answerText) {
    const Hotword* found = find(controlId);
    if (found == nullptr) {
        return;
    }
    const Hotword& hotword = *found;
    int paragraph = hotword.target;
    NavigationMode mode = NavigationMode::StayInSection;
    switch (hotword.kind) {
        case HotwordKind::SidePage:
            mode = NavigationMode::ToSidePage;
            break;
        case HotwordKind::MainSection:
            mode = NavigationMode::IntoMainSection;
            break;
        case HotwordKind::SetFlag:
            story_.storyVariable(hotword.variable).flag = 1;
            break;
        case HotwordKind::ClearFlag:
            story_.storyVariable(hotword.variable).flag = 0;
            break;
        case HotwordKind::SetValue:
            story_.setVariableValue(hotword.variable, static_cast<std::int16_t>(hotword.value));
            break;
        case HotwordKind::Chance:
            paragraph = chanceTarget(hotword);
            break;
        case HotwordKind::Percentage:
            paragraph = percentageTarget(hotword);
            break;
        case HotwordKind::Answer:
            paragraph = answerTarget(hotword, answerText != nullptr ? answerText : "");
            break;
        case HotwordKind::Restart:
            story_.restoreSnapshot(hotword.variable);
            paragraph = story_.restartPoint(hotword.variable).paragraph;
            mode = NavigationMode::IntoMainSection;
            break;
        default:
            break;  // GoTo: a plain jump
    }
    navigation_.goToPage(paragraph + 1, mode);
}

// Id 0 belongs to hotwords declared without a control; nothing may activate them.
const Hotword* HotwordActivation::find(int controlId) const {
    if (controlId == 0) {
        return nullptr;
    }
    for (int i = 0; i < state_.hotwordCount && i < kHotwordCapacity; ++i) {
        if (table_[i].controlId == controlId) {
            return &table_[i];
        }
    }
    return nullptr;
}

int HotwordActivation::chanceTarget(const Hotword& hotword) {
    return rollTarget(hotword, kChanceSides, 1);
}

// A band kept as 0 is not there (Hotword::threshold2); the third band may follow a second
// whose running sum came to 0.
int HotwordActivation::percentageTarget(const Hotword& hotword) {
    const int bands = hotword.threshold3 != 0 ? 3 : hotword.threshold2 != 0 ? 2 : 1;
    return rollTarget(hotword, kPercentageSides, bands);
}

// The first band whose upper end the roll does not pass takes it; past them all, the last
// target. A band that is not there holds 0, which no roll of 1 or more reaches.
int HotwordActivation::rollTarget(const Hotword& hotword, int sides, int bands) {
    const int number = random_.nextRandom() % sides + 1;
    const std::array<int, 3> ends = bandEnds(hotword);
    const std::array<int, 3> targets = {hotword.target, hotword.target2, hotword.target3};
    int outcome = 0;
    while (outcome < bands && number > ends[static_cast<std::size_t>(outcome)]) {
        ++outcome;
    }
    const int target =
        outcome < bands ? targets[static_cast<std::size_t>(outcome)] : hotword.elseTarget;
    if (state_.observer != nullptr) [[unlikely]] {
        tellRoll(hotword, sides, bands, number, outcome, target);
    }
    return target;
}

// The numbers that choose the outcome: above every earlier band's upper end and, for a band,
// not above its own.
void HotwordActivation::tellRoll(const Hotword& hotword, int sides, int bands, int number,
                                 int outcome, int target) const {
    const std::array<int, 3> ends = bandEnds(hotword);
    int lowest = 1;
    for (int band = 0; band < outcome; ++band) {
        lowest = std::max(lowest, ends[static_cast<std::size_t>(band)] + 1);
    }
    const int highest =
        outcome < bands ? std::min(sides, ends[static_cast<std::size_t>(outcome)]) : sides;
    state_.observer->diceRolled(
        DiceRoll{hotword.kind, sides, number, bands, outcome, lowest, highest, target});
}

int HotwordActivation::answerTarget(const Hotword& hotword, const char* typed) {
    if (isBlankText(typed)) {
        return hotword.elseTarget;
    }
    if (answersMatch(hotword.answer1, typed)) {
        return hotword.target;
    }
    if (answersMatch(hotword.answer2, typed)) {
        return hotword.target2;
    }
    if (answersMatch(hotword.answer3, typed)) {
        return hotword.target3;
    }
    return hotword.elseTarget;
}

}  // namespace velmora
