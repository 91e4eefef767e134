// The author's preview around a running reader: the book folder watched for saves and compiled
// again on each (PreviewSession), and the author panel kept up to date with the findings, the
// variables and the paragraph on screen. The panel opens beside the reader's window and is
// toggled with F12 and the menu item "Author panel". Activating a finding opens $VISUAL or
// $EDITOR at its line ("EDITOR +LINE FILE", started without a shell), else copies its place.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/qt/QtPlatform.h"
#include "reader/AuthorPanel.h"
#include "reader/BookFolderWatcher.h"
#include "tools/preview/PreviewSession.h"

class QAction;

namespace velmora {

class AuthorPreview final : public QObject {
    Q_OBJECT

  public:
    // Starts an editor: the program and its arguments. True when it started.
    using EditorLauncher = std::function<bool(const QString& program, const QStringList& args)>;

    // Everything given must outlive the preview; the reader must be started.
    AuthorPreview(PreviewSession& session, Reader& reader, QtPlatform& platform);
    ~AuthorPreview() override;

    // Adds the menu item and the shortcut, shows the panel beside the reader and begins to
    // watch the folder.
    void start();

    // Compiles the folder again now, as a save does.
    void reloadNow();
    void togglePanel();

    // The editor to open a finding in: `$VISUAL`, else `$EDITOR` (a command line, split as a
    // shell would split words, never run by one); "" for none. Tests set it and the launcher.
    void setEditorCommand(const QString& command) { editorCommand_ = command; }
    void setEditorLauncher(EditorLauncher launcher) { launchEditor_ = std::move(launcher); }
    static QString editorFromEnvironment();

    AuthorPanel& panel() { return *panel_; }
    BookFolderWatcher& watcher() { return watcher_; }
    QAction* panelAction() const { return panelAction_; }

  private:
    void addPanelAction();
    void reloadWhenFree();
    void watchBookFiles();
    void refreshPanel();
    void scheduleRefresh();
    void showCompiled(bool shown);
    void openFinding(const QString& file, int line, int column);
    void editValue(int variable, const QString& value);
    void editFlag(int variable, bool flag);
    void goTo(const QString& paragraph);
    void placePanel();
    bool eventFilter(QObject* watched, QEvent* event) override;

    PreviewSession& session_;
    Reader& reader_;
    QtPlatform& platform_;
    BookFolderWatcher watcher_;
    std::unique_ptr<AuthorPanel> panel_;
    QAction* panelAction_ = nullptr;
    bool refreshScheduled_ = false;
    QString editorCommand_;
    EditorLauncher launchEditor_;
};

}  // namespace velmora
