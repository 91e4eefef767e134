// The headless dialogs role: message boxes are recorded and answered from a script.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace velmora {

struct MessageBoxRecord {
    std::string text;
    std::string caption;  // "" when the default error caption was asked for
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxOwner owner = MessageBoxOwner::None;
    MessageBoxAnswer answer = MessageBoxAnswer::Ok;
};

class HeadlessDialogs final : public Dialogs {
  public:
    // Answers for the next message boxes, in order; when the script is empty, a box is
    // answered Ok (or Yes for a Yes/No box).
    void scriptAnswers(std::vector<MessageBoxAnswer> answers);

    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
    // Just the texts of the message boxes, in order.
    std::vector<std::string> messageTexts() const;
    void clear() { messageBoxes_.clear(); }

    MessageBoxAnswer messageBox(const char* text, const char* caption, MessageBoxButtons buttons,
                                MessageBoxOwner owner) override;

  private:
    std::vector<MessageBoxAnswer> scriptedAnswers_;
    std::size_t nextScriptedAnswer_ = 0;
    std::vector<MessageBoxRecord> messageBoxes_;
};

}  // namespace velmora
