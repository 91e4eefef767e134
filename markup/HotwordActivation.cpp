#include "markup/HotwordActivation.h"

#include "markup/Answers.h"

namespace velmora {

namespace {

constexpr int kChanceSides = 20;
constexpr int kPercentageSides = 100;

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
    const int roll = random_.nextRandom() % kChanceSides + 1;
    return roll <= hotword.value ? hotword.target : hotword.elseTarget;
}

int HotwordActivation::percentageTarget(const Hotword& hotword) {
    const int roll = random_.nextRandom() % kPercentageSides + 1;
    if (roll <= hotword.value) {
        return hotword.target;
    }
    if (roll <= hotword.threshold2) {
        return hotword.target2;
    }
    if (roll <= hotword.threshold3) {
        return hotword.target3;
    }
    return hotword.elseTarget;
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
