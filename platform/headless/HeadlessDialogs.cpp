/*
 * Answers each message box at once and stores it with its answer, so the calling code runs on
 * without a user.
 */
#include "platform/headless/HeadlessDialogs.h"

#include <utility>

namespace velmora {

// A new script drops unused answers of the old one and starts from its first entry.
void HeadlessDialogs::scriptAnswers(std::vector<MessageBoxAnswer> answers) {
    scriptedAnswers_ = std::move(answers);
    nextScriptedAnswer_ = 0;
}

std::vector<std::string> HeadlessDialogs::messageTexts() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : messageBoxes_) {
        texts.push_back(box.text);
    }
    return texts;
}

MessageBoxAnswer HeadlessDialogs::messageBox(const char* text, const char* caption,
                                             MessageBoxButtons buttons, MessageBoxOwner owner) {
    MessageBoxAnswer answer =
        buttons == MessageBoxButtons::YesNo ? MessageBoxAnswer::Yes : MessageBoxAnswer::Ok;
    // With the script {No}, the first box gets No and a second Yes/No box gets Yes. A scripted
    // answer is not checked against the buttons.
    if (nextScriptedAnswer_ < scriptedAnswers_.size()) {
        answer = scriptedAnswers_[nextScriptedAnswer_++];
    }
    MessageBoxRecord& record = messageBoxes_.emplace_back();
    record.text = text != nullptr ? text : "";
    record.caption = caption != nullptr ? caption : "";
    record.buttons = buttons;
    record.owner = owner;
    record.answer = answer;
    return answer;
}

}  // namespace velmora
