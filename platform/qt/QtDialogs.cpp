/*
 * Shows a message box and blocks until it is answered, unless an answerer is set: that gets the
 * same text and caption, nulls already replaced, and no widget is made.
 */
#include "platform/qt/QtDialogs.h"

#include <QMessageBox>

#include "platform/qt/BookText.h"
#include "platform/qt/MainWindow.h"

namespace velmora {

MessageBoxAnswer QtDialogs::messageBox(const char* text, const char* caption,
                                       MessageBoxButtons buttons, MessageBoxOwner owner) {
    const char* shownCaption = caption != nullptr ? caption : kDefaultErrorCaption;
    const char* shownText = text != nullptr ? text : "";
    if (answerer_) {
        return answerer_(shownText, shownCaption, buttons);
    }
    QWidget* parent = owner == MessageBoxOwner::MainWindow ? state_.window : nullptr;
    QMessageBox box(parent);
    box.setWindowTitle(fromBookText(shownCaption));
    // Without this Qt guesses the format, and text that looks like HTML would lose its tags.
    box.setTextFormat(Qt::PlainText);
    box.setText(fromBookText(shownText));
    box.setWindowModality(Qt::ApplicationModal);
    if (buttons == MessageBoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Closing the box or pressing Escape counts as No, the only button with a rejecting role.
        return box.exec() == QMessageBox::Yes ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageBoxAnswer::Ok;
}

}  // namespace velmora
