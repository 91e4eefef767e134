// The Qt dialogs role: QMessageBox, application modal, or an answerer that tests set instead.
#pragma once

#include <functional>
#include <utility>

#include "platform/Dialogs.h"
#include "platform/qt/QtWindowState.h"

namespace velmora {

class QtDialogs final : public Dialogs {
  public:
    static constexpr const char* kDefaultErrorCaption = "Error";

    using MessageBoxAnswerer = std::function<MessageBoxAnswer(const char* text, const char* caption,
                                                              MessageBoxButtons buttons)>;

    explicit QtDialogs(QtWindowState& state) : state_(state) {}

    // Answers message boxes instead of showing them; the caption it gets is the one the box
    // would show. An empty function shows real boxes again.
    void setAnswerer(MessageBoxAnswerer answerer) { answerer_ = std::move(answerer); }

    MessageBoxAnswer messageBox(const char* text, const char* caption, MessageBoxButtons buttons,
                                MessageBoxOwner owner) override;

  private:
    QtWindowState& state_;
    MessageBoxAnswerer answerer_;
};

}  // namespace velmora
