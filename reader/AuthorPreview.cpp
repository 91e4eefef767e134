/*
 * Connects a preview session with the author panel beside the reader's window. The constructor
 * wires the signals; start() then adds the menu action, begins watching the book's files, and
 * fills and shows the panel. A change on disk goes through reloadWhenFree() to reloadNow(), while
 * edits and jumps go to the session and come back as a problem text, empty on success. Paints of
 * the page schedule a panel refresh, and refreshScheduled_ merges a burst of them into one.
 */
#include "reader/AuthorPreview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTime>
#include <QTimer>

#include "platform/qt/BookText.h"

namespace velmora {

namespace {

constexpr int kModalRetryMilliseconds = 200;

QString timeNow() {
    return QTime::currentTime().toString("HH:mm:ss");
}

// Absolute paths give one file one spelling, so removeDuplicates() can drop a picture or sound
// file that the book names twice.
QStringList filesOf(const PreviewSession& session) {
    const auto absolute = [](const std::filesystem::path& file) {
        return QFileInfo(QString::fromStdString(file.string())).absoluteFilePath();
    };
    QStringList files{absolute(session.folder() / "book.txt")};
    for (const PictureResource& picture : session.book().pictures()) {
        files << absolute(picture.file);
    }
    for (const SoundResource& sound : session.book().sounds()) {
        files << absolute(sound.file);
    }
    files.removeDuplicates();
    return files;
}

bool startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

}  // namespace

AuthorPreview::AuthorPreview(PreviewSession& session, Reader& reader, QtPlatform& platform)
    : session_(session),
      reader_(reader),
      platform_(platform),
      panel_(std::make_unique<AuthorPanel>()),
      editorCommand_(editorFromEnvironment()),
      launchEditor_(startDetached) {
    connect(&watcher_, &BookFolderWatcher::changed, this, &AuthorPreview::reloadWhenFree);
    connect(panel_.get(), &AuthorPanel::reloadRequested, this, &AuthorPreview::reloadNow);
    connect(panel_.get(), &AuthorPanel::findingActivated, this, &AuthorPreview::openFinding);
    connect(panel_.get(), &AuthorPanel::valueEdited, this, &AuthorPreview::editValue);
    connect(panel_.get(), &AuthorPanel::flagEdited, this, &AuthorPreview::editFlag);
    connect(panel_.get(), &AuthorPanel::goToRequested, this, &AuthorPreview::goTo);
}

AuthorPreview::~AuthorPreview() {
    // The filter comes off first, so no paint of the page reaches eventFilter() while the members
    // are being destroyed.
    if (QWidget* page = platform_.window().pageWidget()) {
        page->removeEventFilter(this);
    }
}

// A blank VISUAL counts as unset: with VISUAL holding only spaces and EDITOR set to "vi", the
// result is "vi". With neither set it is empty, and openFinding() copies the location instead.
QString AuthorPreview::editorFromEnvironment() {
    const QString visual = qEnvironmentVariable("VISUAL").trimmed();
    return visual.isEmpty() ? qEnvironmentVariable("EDITOR").trimmed() : visual;
}

void AuthorPreview::start() {
    addPanelAction();
    if (QWidget* page = platform_.window().pageWidget()) {
        page->installEventFilter(this);
    }
    watchBookFiles();
    showCompiled(true);
    panel_->showNotes(session_.misfits());  // the saved progress may be an older version's
    refreshPanel();
    placePanel();
    panel_->show();
}

// "Author panel" at the end of the reader's menu, F12 in every window of the program.
void AuthorPreview::addPanelAction() {
    panelAction_ = new QAction("Author &panel", this);
    panelAction_->setShortcut(QKeySequence(Qt::Key_F12));
    panelAction_->setShortcutContext(Qt::ApplicationShortcut);
    connect(panelAction_, &QAction::triggered, this, &AuthorPreview::togglePanel);
    // A shortcut works only once some widget holds its action, so the panel takes it before the
    // search for a main window, which may return early.
    panel_->addAction(panelAction_);
    auto* window = qobject_cast<QMainWindow*>(platform_.window().mainWindow());
    if (window == nullptr) {
        return;
    }
    const QList<QAction*> menus = window->menuBar()->actions();
    if (menus.isEmpty() || menus.constFirst()->menu() == nullptr) {
        window->addAction(panelAction_);
        return;
    }
    menus.constFirst()->menu()->addSeparator();
    menus.constFirst()->menu()->addAction(panelAction_);
}

// To the right of the reader's window when the screen has room, else over its right part.
void AuthorPreview::placePanel() {
    const QWidget* window = platform_.window().mainWindow();
    if (window == nullptr) {
        return;
    }
    const QRect frame = window->frameGeometry();
    const QScreen* screen = window->screen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
    if (room.isValid() && panel_->frameGeometry().height() > room.height()) {
        panel_->resize(panel_->width(), frame.height());
    }
    // On a screen whose right edge is 1919, a window ending at 1399 gives x = 1400; a panel 560
    // wide would reach 1960, so x becomes 1919 - 560 = 1359. The max() keeps a panel wider than
    // the screen from starting left of it.
    int x = frame.right() + 1;
    if (room.isValid() && x + panel_->width() > room.right()) {
        x = std::max(room.left(), room.right() - panel_->width());
    }
    panel_->move(x, frame.top());
}

void AuthorPreview::togglePanel() {
    if (panel_->isVisible()) {
        panel_->hide();
        return;
    }
    refreshPanel();
    panel_->show();
    panel_->raise();
    panel_->activateWindow();
}

void AuthorPreview::watchBookFiles() {
    watcher_.watch(filesOf(session_));
}

// A message box of the reader's waits for an answer in an event loop of its own: the page under
// it is not rebuilt until it is answered.
void AuthorPreview::reloadWhenFree() {
    // The check repeats every 200 ms while a modal window is active, so a change arriving then is
    // delayed, not dropped.
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(kModalRetryMilliseconds, this, &AuthorPreview::reloadWhenFree);
        return;
    }
    reloadNow();
}

void AuthorPreview::reloadNow() {
    const ReloadOutcome outcome = session_.reload();
    // After a failed reload the notes and the watched files stay those of the version still on
    // screen; findings and status are updated either way.
    if (outcome.shown) {
        panel_->showNotes(outcome.notes);
        watchBookFiles();  // the new version may name other files
    }
    showCompiled(outcome.shown);
    refreshPanel();
}

void AuthorPreview::showCompiled(bool shown) {
    panel_->showFindings(session_.findings());
    const QString took = QString::number(session_.lastCompileMilliseconds(), 'f', 0);
    if (shown) {
        panel_->showStatus(QString("Compiled at %1 in %2 ms.").arg(timeNow(), took));
    } else {
        panel_->showStatus(
            QString("The save at %1 has errors (checked in %2 ms): the reader shows the last "
                    "version without errors.")
                .arg(timeNow(), took));
    }
}

void AuthorPreview::refreshPanel() {
    // Cleared first, so a timer still waiting from scheduleRefresh() finds its work done after a
    // direct refresh and skips it.
    refreshScheduled_ = false;
    panel_->setWindowTitle(
        QString("Author panel: %1").arg(fromBookText(session_.book().book().info.title)));
    panel_->showParagraph(QString::fromStdString(session_.currentParagraph()));
    panel_->showVariables(session_.variables());
}

// The page is painted after every click, key and rebuild: the panel follows once the event
// loop is free again, however many paints came.
void AuthorPreview::scheduleRefresh() {
    if (refreshScheduled_) {
        return;
    }
    refreshScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refreshScheduled_) {
            refreshPanel();
        }
    });
}

// Only observes: the base class returns false, so the page still gets its paint. The filter sits
// on the page alone, so painting the panel schedules nothing.
bool AuthorPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        scheduleRefresh();
    }
    return QObject::eventFilter(watched, event);
}

void AuthorPreview::openFinding(const QString& file, int line, int column) {
    const QString place = QString("%1:%2:%3").arg(QFileInfo(file).fileName()).arg(line).arg(column);
    QStringList command = QProcess::splitCommand(editorCommand_);
    if (!command.isEmpty()) {
        const QString program = command.takeFirst();
        const QString path = QFileInfo(QDir(QString::fromStdString(session_.folder().string())),
                                       QFileInfo(file).fileName())
                                 .absoluteFilePath();
        command << QString("+%1").arg(line) << path;
        if (launchEditor_(program, command)) {
            panel_->showProblem({});
            return;
        }
        panel_->showProblem(QString("The editor %1 could not be started.").arg(program));
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(place);
    }
    panel_->showStatus(QString("Copied %1 (set $VISUAL or $EDITOR to open it there).").arg(place));
}

// A list's value is shown as "2 lit"; typed back like that, it is the entry's number.
void AuthorPreview::editValue(int variable, const QString& value) {
    // The whole text is tried first, so a value that is accepted as typed is not cut down to its
    // leading digits. If "2 lit" is refused, "2" is tried, and the second answer replaces the
    // first; a refused "12" has no space after it and keeps its problem.
    std::string problem = session_.setVariable(std::to_string(variable), value.toStdString());
    static const QRegularExpression shownEntry("^(\\d+) ");
    const QRegularExpressionMatch match = shownEntry.match(value);
    if (!problem.empty() && match.hasMatch()) {
        problem = session_.setVariable(std::to_string(variable), match.captured(1).toStdString());
    }
    panel_->showProblem(QString::fromStdString(problem));
    scheduleRefresh();  // once the cell's editor has closed: a refused value is shown back
}

void AuthorPreview::editFlag(int variable, bool flag) {
    panel_->showProblem(QString::fromStdString(session_.setFlag(variable, flag)));
    scheduleRefresh();
}

// Refreshes at once, unlike the edits: the request comes from the go-to box or its button, so no
// cell editor is waiting to close.
void AuthorPreview::goTo(const QString& paragraph) {
    panel_->showProblem(QString::fromStdString(session_.goToParagraph(paragraph.toStdString())));
    refreshPanel();
}

}  // namespace velmora
