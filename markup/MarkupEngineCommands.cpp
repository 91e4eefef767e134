// The command set: what each letter between `<` and `>` does.
#include <cstdio>
#include <optional>

#include "markup/MarkupEngine.h"
#include "markup/MarkupObserver.h"
#include "story/MessageSink.h"
#include "story/ParagraphTitle.h"

namespace velmora {

namespace {

constexpr const char* kOverflowMessage = "Hotwords structure array overflow";
// `<R %v z>` assigns a random value.
constexpr char kRandomValue = 'z';

}  // namespace

bool MarkupEngine::runCommand() {
    // A record is prepared for every command, so a declaration that creates no control
    // leaves a hotword that nothing can activate. The whole record is cleared (not only its
    // control id and target) so that what a page declared reads the same on every build.
    hotwords_.nextFree(state_.hotwordCount) = Hotword{};
    state_.conditionFollows = false;
    state_.commandPosition = state_.commandLength > 0 ? 1 : 0;
    const char letter = state_.commandText[0];
    const std::optional<MarkupCommand> command = markupCommandFromLetter(letter);
    if (!command) {
        reportWithoutEffect(letter);
    } else if (decidesBlock(*command)) {
        const bool result = runCondition(*command);
        if (!result || command != MarkupCommand::RestartButton) {
            return result;
        }
    } else {
        runAction(*command);
    }
    if (state_.hotwordCount >= kHotwordCapacity) {
        messages_.showMessage(kOverflowMessage);
    }
    return true;
}

// The commands whose result decides the next block.
bool MarkupEngine::runCondition(MarkupCommand command) {
    state_.conditionFollows = true;
    switch (command) {
        case MarkupCommand::Else:
            return !state_.lastCondition;
        case MarkupCommand::ElseIf:
            if (state_.lastCondition) {
                return false;  // an earlier branch of the chain was taken
            }
            [[fallthrough]];
        case MarkupCommand::If:
            state_.lastCondition = conditions_.evaluateCondition();
            return state_.lastCondition;
        default:
            return runRestartHotword();
    }
}

void MarkupEngine::runAction(MarkupCommand command) {
    switch (command) {
        case MarkupCommand::PlaySound:
            sound_.playSound(static_cast<std::int16_t>(readArgument(MarkupNumber::Sound)));
            break;
        case MarkupCommand::StopSound:
            sound_.stopSound();
            break;
        case MarkupCommand::TitleOn:
            state_.titleMode = true;
            break;
        case MarkupCommand::TitleOff:
            runTitleOff();
            break;
        case MarkupCommand::Chance:
        case MarkupCommand::Percentage:
            runChance(command);
            break;
        case MarkupCommand::GoTo:
        case MarkupCommand::SidePage:
        case MarkupCommand::MainSection:
            runGoTo(command);
            break;
        case MarkupCommand::SetFlag:
        case MarkupCommand::ClearFlag:
            runFlagSetter(command);
            break;
        case MarkupCommand::SetValue:
        case MarkupCommand::AddValue:
            runValueSetter(command);
            break;
        case MarkupCommand::Answer:
            runAnswer();
            break;
        case MarkupCommand::Blank:
            runBlank();
            break;
        case MarkupCommand::ShowValue:
            runShowValue();
            break;
        case MarkupCommand::NextTarget:
            navigation_.setNextTarget(
                static_cast<std::int16_t>(readArgument(MarkupNumber::Paragraph)));
            break;
        case MarkupCommand::PrevTarget:
            navigation_.setPrevTarget(
                static_cast<std::int16_t>(readArgument(MarkupNumber::Paragraph)));
            break;
        case MarkupCommand::RecordRestart:
            runRecordRestart();
            break;
        default:
            runFormatting(command);
            break;
    }
}

// Page formatting; G, like a letter that is no command, does nothing.
void MarkupEngine::runFormatting(MarkupCommand command) {
    switch (command) {
        case MarkupCommand::BoldOn:
            items_.beginBold();
            break;
        case MarkupCommand::BoldOff:
            items_.endBold();
            break;
        case MarkupCommand::ParagraphBreak:
            items_.addParagraphBreak();
            break;
        case MarkupCommand::Tab:
            items_.addTab();
            break;
        case MarkupCommand::LineBreak:
            items_.addLineBreak();
            break;
        case MarkupCommand::Picture:
            items_.addPicture(static_cast<std::int16_t>(readArgument(MarkupNumber::Picture)), 0);
            break;
        case MarkupCommand::InlinePicture:
            items_.addPicture(static_cast<std::int16_t>(readArgument(MarkupNumber::Picture)), 1);
            break;
        case MarkupCommand::Align:
            items_.setAlignment(static_cast<std::int16_t>(readArgument(MarkupNumber::Alignment)));
            break;
        default:
            reportWithoutEffect(letterOf(command));
            break;
    }
}

// F, I, K, any other letter and the empty command do nothing; only the observer hears of them.
void MarkupEngine::reportWithoutEffect(char letter) {
    if (state_.observer != nullptr) [[unlikely]] {
        state_.observer->letterWithoutEffect(letter);
    }
}

// "optional blank, number n"
std::int32_t MarkupEngine::readArgument(MarkupNumber what) {
    state_.skipOptionalBlank();
    return readObservedNumber(state_, what);
}

void MarkupEngine::countHotword() {
    // The table never counts past its capacity; later declarations fill a spare record.
    if (state_.hotwordCount < kHotwordCapacity) {
        ++state_.hotwordCount;
    }
}

void MarkupEngine::declareButtonAtCursor() {
    declarations_.declareButton(state_.stepOver('"') ? ButtonForm::Quoted : ButtonForm::Other);
    countHotword();
}

void MarkupEngine::runGoTo(MarkupCommand command) {
    hotwords_.nextFree(state_.hotwordCount).kind = hotwordKindOf(command);
    state_.skipOptionalBlank();
    declareButtonAtCursor();
}

void MarkupEngine::runChance(MarkupCommand command) {
    hotwords_.nextFree(state_.hotwordCount).kind = hotwordKindOf(command);
    state_.skipPast('"');
    declarations_.declareChanceHotword();
    countHotword();
}

void MarkupEngine::runAnswer() {
    hotwords_.nextFree(state_.hotwordCount).kind = HotwordKind::Answer;
    state_.skipPast('(');
    declarations_.declareAnswerHotword();
    countHotword();
}

// N and Q: without a button form the flag changes at once; with one, on activation.
void MarkupEngine::runFlagSetter(MarkupCommand command) {
    Hotword& hotword = hotwords_.nextFree(state_.hotwordCount);
    hotword.kind = hotwordKindOf(command);
    state_.skipPast('%');
    hotword.variable =
        static_cast<std::int16_t>(readObservedNumber(state_, MarkupNumber::Variable));
    state_.skipOptionalBlank();
    if (state_.atCommandEnd()) {
        story_.storyVariable(hotword.variable).flag = command == MarkupCommand::SetFlag ? 1 : 0;
        return;
    }
    declareButtonAtCursor();
}

// R assigns, r adds; the value is clamped (upper bound first) when the page is built, and
// assigned at once or stored for the hotword.
void MarkupEngine::runValueSetter(MarkupCommand command) {
    Hotword& hotword = hotwords_.nextFree(state_.hotwordCount);
    hotword.kind = HotwordKind::SetValue;
    state_.skipPast('%');
    hotword.variable =
        static_cast<std::int16_t>(readObservedNumber(state_, MarkupNumber::Variable));
    const StoryVariable& v = story_.storyVariable(hotword.variable);
    state_.skipOptionalBlank();
    std::int32_t x = readSetterValue(command, hotword.variable);
    if (x > v.count() - 1) {
        x = v.count() - 1;
    }
    if (x < v.minimum()) {
        x = v.minimum();
    }
    hotword.value = x;
    state_.skipOptionalBlank();
    if (state_.atCommandEnd()) {
        story_.setVariableValue(hotword.variable, x);
        return;
    }
    declareButtonAtCursor();
}

std::int32_t MarkupEngine::readSetterValue(MarkupCommand command, int variable) {
    bool negative = false;
    if (state_.cursorChar() == '-' && state_.commandText[state_.commandPosition + 1] == '%') {
        ++state_.commandPosition;
        negative = true;
    }
    std::int32_t x = 0;
    if (state_.stepOver('%')) {
        x = story_.variableValue(readObservedNumber(state_, MarkupNumber::Variable));
    } else if (command == MarkupCommand::SetValue && state_.stepOver(kRandomValue)) {
        x = random_.nextRandom();
        const int count = story_.storyVariable(variable).count();
        if (state_.observer != nullptr) [[unlikely]] {
            state_.observer->randomValueDrawn(count);
        }
        return count > 0 ? x % count : x;
    } else {
        x = static_cast<std::int16_t>(readObservedNumber(state_, MarkupNumber::Value));
    }
    if (command == MarkupCommand::AddValue) {
        x = (negative ? -x : x) + story_.variableValue(variable);
    }
    return x;
}

void MarkupEngine::runTitleOff() {
    state_.titleMode = false;
    items_.addTitleText(state_.pendingText);
    state_.pendingText[0] = '\0';
    state_.pendingLength = 0;
    state_.pendingLimitReported = false;
}

void MarkupEngine::runBlank() {
    runShowText(" ");
}

// Text that a command shows joins the title while one is being collected.
void MarkupEngine::runShowText(const char* text) {
    if (state_.titleMode) {
        appendPendingText(text);
    } else {
        items_.addText(text);
    }
}

// A list entry that does not exist shows nothing.
void MarkupEngine::runShowValue() {
    state_.skipPast('%');
    const StoryVariable& v =
        story_.storyVariable(readObservedNumber(state_, MarkupNumber::Variable));
    switch (v.kind()) {
        case VariableKind::ValueList:
            if (v.valueText() != nullptr) {
                runShowText(v.valueText());
            }
            break;
        case VariableKind::Number: {
            char number[16];
            std::snprintf(number, sizeof number, " %d", v.number());
            runShowText(number);
            break;
        }
        case VariableKind::PictureList:
            if (state_.titleMode) {
                messages_.showMessage("Images not allowed in title");
            } else if (v.valuePicture() >= 0) {
                items_.addPicture(v.valuePicture(), 1);
            }
            break;
    }
}

// The restart point takes the main section's paragraph, even when this is a side page.
void MarkupEngine::runRecordRestart() {
    state_.skipPast('*');
    const int restart = readObservedNumber(state_, MarkupNumber::RestartPoint);
    RestartPoint& point = story_.restartPoint(restart);
    point.reached = 1;
    point.paragraph = static_cast<std::int16_t>(navigation_.mainPage() - 1);
    story_.takeSnapshot(restart);
}

// Screen readers hear where a restart button leads: "Back to " and the title of the page it
// returns to; a page without a title keeps the label and the point's name after it ("Back to
// the beginning").
void MarkupEngine::nameRestartButton(int controlId, const RestartPoint& point) {
    char title[kTitleCapacity];
    if (paragraphTitle(story_, point.paragraph + 1, title, kTitleCapacity) > 0) {
        declarations_.nameButtonAs(controlId, "Back to ", title);
    } else {
        declarations_.nameButton(controlId, " ", point.name);
    }
}

// u: a button back to a restart point that has been reached, followed by the point's name.
bool MarkupEngine::runRestartHotword() {
    state_.skipPast('*');
    const int restart = readObservedNumber(state_, MarkupNumber::RestartPoint);
    const RestartPoint& point = story_.restartPoint(restart);
    if (point.reached == 0) {
        return false;
    }
    Hotword& hotword = hotwords_.nextFree(state_.hotwordCount);
    hotword.kind = HotwordKind::Restart;
    hotword.variable = static_cast<std::int16_t>(restart);
    state_.skipPast('"');
    declarations_.declareButton(ButtonForm::Quoted);
    countHotword();
    nameRestartButton(hotword.controlId, point);
    appendPendingText(point.name, " ");
    return true;
}

}  // namespace velmora
