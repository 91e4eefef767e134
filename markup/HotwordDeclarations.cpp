/*
 * Turns the arguments of button, chance and answer commands into hotword records and the controls
 * that activate them. Each declaration takes a record, reads its arguments through the cursor in
 * the markup state in the order they are written, and stores the control's id beside the target
 * paragraphs; HotwordActivation compares that id with the clicked one. Labels pass through the
 * shared buffer label_, so each must be handed to the controls before the next is read.
 */
#include "markup/HotwordDeclarations.h"

#include <algorithm>
#include <cstdio>

#include "markup/MarkupObserver.h"

namespace velmora {

HotwordDeclarations::HotwordDeclarations(MarkupState& state, HotwordTable& table,
                                         const StoryDatabase& story, PageControls& controls)
    : state_(state), table_(table), story_(story), controls_(controls) {}

// For the quoted form the cursor must already be past the opening quote: `On" 11` then gives the
// label On and the target 11.
void HotwordDeclarations::declareButton(ButtonForm form) {
    Hotword& hotword = record();
    if (form == ButtonForm::Quoted) {
        readUntil('"', label_, kLabelBufferSize);
        hotword.controlId = static_cast<std::int16_t>(controls_.addWordButton(label_));
    } else if (state_.stepOver('$')) {
        const int picture = readObservedNumber(state_, MarkupNumber::Picture);
        hotword.controlId = static_cast<std::int16_t>(controls_.addPictureButton(picture));
    } else if (state_.stepOver('%')) {
        const int variable = readObservedNumber(state_, MarkupNumber::Variable);
        hotword.controlId = static_cast<std::int16_t>(declareVariableButton(variable));
    } else if (state_.observer != nullptr) [[unlikely]] {
        state_.observer->noButtonForm(state_.commandPosition);
    }
    state_.skipOptionalBlank();
    hotword.target = static_cast<std::int16_t>(readObservedNumber(state_, MarkupNumber::Paragraph));
}

// A button that shows the variable's current value. A list entry that does not exist gives
// an empty label (value list) or no control (picture list), never a read outside the list.
int HotwordDeclarations::declareVariableButton(int variable) {
    const StoryVariable& v = story_.storyVariable(variable);
    switch (v.kind()) {
        case VariableKind::ValueList: {
            const char* text = v.valueText();
            return controls_.addWordButton(text != nullptr ? text : "");
        }
        case VariableKind::Number:
            std::snprintf(label_, sizeof label_, " %d", v.number());
            return controls_.addWordButton(label_);
        case VariableKind::PictureList:
            // Id 0 stands for no control, and HotwordActivation finds no hotword for it.
            return v.valuePicture() >= 0 ? controls_.addPictureButton(v.valuePicture()) : 0;
    }
    return 0;
}

void HotwordDeclarations::declareChanceHotword() {
    Hotword& hotword = record();
    readUntil('"', label_, kLabelBufferSize);
    hotword.controlId = static_cast<std::int16_t>(controls_.addWordButton(label_));
    state_.skipPast('(');
    hotword.value = static_cast<std::int8_t>(readObservedNumber(state_, MarkupNumber::Chance));
    state_.stepOver(')');
    hotword.target = readTarget();
    // Zero marks a band as absent, and percentageTarget counts the bands by it, so both are
    // cleared before the optional bands are read.
    hotword.threshold2 = 0;
    hotword.threshold3 = 0;
    // The percentages are given band by band and kept as running sums.
    if (state_.stepOver('(')) {
        // With `(30) 5 (40) 6 7` the value is 30 and this sum 70: rolls of 1 to 30 lead to 5, 31
        // to 70 to 6, and higher ones to 7. The sums are kept in a signed byte, which holds up to
        // 127.
        hotword.threshold2 = static_cast<std::int8_t>(readBand(hotword.target2) + hotword.value);
        if (state_.stepOver('(')) {
            hotword.threshold3 =
                static_cast<std::int8_t>(readBand(hotword.target3) + hotword.threshold2);
        }
    }
    hotword.elseTarget =
        static_cast<std::int16_t>(readObservedNumber(state_, MarkupNumber::Paragraph));
}

int HotwordDeclarations::readBand(std::int16_t& target) {
    const int percentage = readObservedNumber(state_, MarkupNumber::Chance);
    state_.stepOver(')');
    target = readTarget();
    return percentage;
}

void HotwordDeclarations::declareAnswerHotword() {
    Hotword& hotword = record();
    int width = readUntil(')', hotword.answer1, kAnswerSize);
    // An empty answer matches nothing, since answerTarget sends blank input to elseTarget before
    // it compares.
    hotword.answer2[0] = '\0';
    hotword.answer3[0] = '\0';
    state_.stepOver(')');
    hotword.target = readTarget();
    if (state_.stepOver('(')) {
        width = std::max(width, readAnswer(hotword.answer2, hotword.target2));
        if (state_.stepOver('(')) {
            width = std::max(width, readAnswer(hotword.answer3, hotword.target3));
        }
    }
    hotword.elseTarget =
        static_cast<std::int16_t>(readObservedNumber(state_, MarkupNumber::Paragraph));
    // The box comes last because its width is that of the longest answer kept: `yes) 5 (maybe) 6
    // 7` gives 5, from maybe.
    hotword.controlId = static_cast<std::int16_t>(controls_.addAnswerBox(width));
}

int HotwordDeclarations::readAnswer(char* answer, std::int16_t& target) {
    const int length = readUntil(')', answer, kAnswerSize);
    state_.stepOver(')');
    target = readTarget();
    return length;
}

std::int16_t HotwordDeclarations::readTarget() {
    state_.skipOptionalBlank();
    const auto target =
        static_cast<std::int16_t>(readObservedNumber(state_, MarkupNumber::Paragraph));
    // The blank after the number has to go, or the caller's stepOver would not see a `(` that
    // opens the next band or answer.
    state_.skipOptionalBlank();
    return target;
}

// Labels and answers longer than their buffers are cut; the cursor still moves past the
// whole text so that the arguments after it are read as written.
int HotwordDeclarations::readUntil(char close, char* out, int capacity) {
    const int start = state_.commandPosition;
    int kept = 0;
    while (!state_.atCommandEnd()) {
        const char c = state_.commandText[state_.commandPosition++];
        if (c == close) {
            break;
        }
        // One place is held back for the terminator, so a capacity of 10 keeps 9 characters.
        if (kept < capacity - 1) {
            out[kept++] = c;
        }
    }
    out[kept] = '\0';
    if (state_.observer != nullptr) [[unlikely]] {
        // Everything read but the closing mark, when there was one.
        const int read = state_.commandPosition - start;
        // The loop stops at the first closing mark, so the last character read shows whether there
        // was one. With nothing read, that character would lie before the start, hence the check
        // on read.
        const bool closed = read > 0 && state_.commandText[state_.commandPosition - 1] == close;
        state_.observer->textRead(start, read - (closed ? 1 : 0), kept);
    }
    return kept;
}

}  // namespace velmora
