// The one-line edit box of an answer: a QLineEdit whose keys go to the reader's KeyFilter
// before the box handles them.
//
// Tab, Enter, the arrows and every other key reach the filter first; a key it handles goes no
// further. Tab never moves the focus to another control (the reader submits the answer on it),
// and no key the box leaves alone travels on to the main window: Page Up, Page Down, Home and
// End stay with the box.
#pragma once

#include <QLineEdit>

#include "platform/PlatformTypes.h"

namespace velmora {

class AnswerBox final : public QLineEdit {
    Q_OBJECT

  public:
    AnswerBox(int commandId, QWidget* parent);

    // Returns the filter it replaces.
    KeyFilter* setKeyFilter(KeyFilter* filter);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int commandId_;
    KeyFilter* filter_ = nullptr;
};

}  // namespace velmora
