#include "platform/qt/AnswerBox.h"

#include <QKeyEvent>

#include "platform/qt/KeyMapping.h"

namespace velmora {

AnswerBox::AnswerBox(int commandId, QWidget* parent) : QLineEdit(parent), commandId_(commandId) {
    setFrame(true);
}

KeyFilter* AnswerBox::setKeyFilter(KeyFilter* filter) {
    KeyFilter* previous = filter_;
    filter_ = filter;
    return previous;
}

// Key presses are taken here, before QWidget::event would turn Tab into a focus change.
bool AnswerBox::event(QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QLineEdit::event(event);
    }
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const Key key = keyFromQt(keyEvent->key());
    // The filter may destroy this box (the answer leads to another page); destruction is
    // deferred, so `this` stays valid until the event loop runs again.
    if (filter_ != nullptr && filter_->filterKey(commandId_, key)) {
        keyEvent->accept();
        return true;
    }
    if (key == Key::Tab) {
        keyEvent->accept();  // a box does not chain the focus on Tab
        return true;
    }
    return QLineEdit::event(event);
}

void AnswerBox::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    event->accept();  // nothing typed into the box reaches the main window
}

}  // namespace velmora
