/*
 * Takes a book folder from its first compilation to the end of the message loop. The session opens
 * the book and the progress folder is settled before a QApplication exists, so both kinds of
 * failure can end in refuse(), which may make an application of its own. After that the platform,
 * the files, the reader and the session are joined, the reader is started, and only then is the
 * author's preview built on top of them.
 */
#include "reader/BookPreviewProgram.h"

#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include "reader/AuthorPreview.h"
#include "reader/ProgramResources.h"
#include "reader/QtBookFiles.h"
#include "tools/preview/ProgressLocation.h"

namespace velmora {

namespace {

// A message box needs a screen: one the user sees, not Qt's offscreen or minimal platform.
bool canShowWindow() {
    // Only the start of the name is compared because options may follow it:
    // "offscreen:configfile=screen.json" gives false even when DISPLAY is set. With the variable
    // unset or empty, one of the two display variables has to be there.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal")) {
        return false;
    }
    return !platform.isEmpty() || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

QString findingsText(const std::vector<Finding>& findings) {
    QString text;
    for (const Finding& finding : findings) {
        text += QString::fromStdString(finding.toString()) + "\n";
    }
    return text;
}

// Call this only while no QApplication exists, as a process can hold just one at a time. The
// message is written to standard error first, so it is there whether or not a box follows; the box
// shows its first line and keeps the whole text as details.
int refuse(int& argc, char** argv, const QString& message) {
    std::cerr << message.toStdString();
    if (canShowWindow()) {
        QApplication application(argc, argv);
        QMessageBox box(QMessageBox::Critical, "velmora-reader", message.section('\n', 0, 0),
                        QMessageBox::Ok);
        box.setDetailedText(message);
        box.exec();
    }
    return kExitBadArguments;
}

// The progress folder: --dir, or the book's own folder under the user's state folder.
std::optional<std::filesystem::path> progressFolderOf(const ReaderOptions& options,
                                                      QString& problem) {
    // A folder from --dir is taken as it is, since the command line already checked that it
    // exists; only the default folder is made here.
    if (options.progressFolder) {
        return options.progressFolder;
    }
    const auto folder =
        defaultProgressFolder(*options.bookFolder, StateFolderEnvironment::fromProcess());
    if (!folder) {
        problem =
            "velmora-reader: neither XDG_STATE_HOME nor HOME names a folder for the "
            "progress file: give one with --dir\n";
        return std::nullopt;
    }
    const std::string made = makeProgressFolder(*folder);
    // The result is the text of a problem, so an empty string means success.
    if (!made.empty()) {
        problem = QString::fromStdString("velmora-reader: " + made + "\n");
        return std::nullopt;
    }
    return folder;
}

}  // namespace

int runBookPreview(int& argc, char** argv, const ReaderOptions& options,
                   const LaunchTokens& launchTokens) {
    QtBookFiles files;
    PreviewSession session(*options.bookFolder, files);
    if (!session.open()) {
        return refuse(argc, argv,
                      findingsText(session.findings()) + "velmora-reader: the book in " +
                          QString::fromStdString(options.bookFolder->string()) +
                          " has errors; nothing was shown\n");
    }
    for (const Finding& finding : session.findings()) {
        std::cerr << finding.toString() << "\n";  // warnings: the book is shown all the same
    }
    QString problem;
    const auto progressFolder = progressFolderOf(options, problem);
    if (!progressFolder) {
        return refuse(argc, argv, problem);
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("velmora-reader");
    QGuiApplication::setDesktopFileName("org.velmora.Reader");
    QtPlatform platform;
    platform.system().setLaunchTokens(launchTokens);
    registerProgramResources(platform);
    files.attach(platform);
    StandardErrorLog problems;
    // The reader's name is derived from the progress folder here, while the reader of the
    // compiled-in book uses kReaderClassName unchanged.
    Reader reader(session.book().book(), platform.roles(), *progressFolder,
                  readerNameForFolder(kReaderClassName, *progressFolder), {.problems = &problems});
    session.attach(reader);
    // AuthorPreview needs a started reader, so it is built after this test; on failure neither the
    // message loop nor shutDown() is reached.
    if (!reader.startUp()) {
        return kExitNotStarted;
    }
    AuthorPreview preview(session, reader, platform);
    preview.start();
    const int exitCode = platform.window().runMessageLoop();
    reader.shutDown();
    return exitCode;
}

}  // namespace velmora
