// velmora-reader: the reader of the compiled-in book in a real window, or with --book the
// author's preview of a book folder. It only assembles: the command line, the Qt backend, the
// resources compiled into the program, and the reader.
#include <QApplication>
#include <iostream>

#include "platform/qt/QtSystem.h"
#include "reader/BookPreviewProgram.h"
#include "reader/ProgramResources.h"
#include "reader/ReaderCommandLine.h"
#include "shell/Reader.h"
#include "story/CompiledInBook.h"

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

// The book compiled in; the progress file in the working directory unless --dir moves it.
int runCompiledInBook(int& argc, char** argv, const velmora::ReaderOptions& options,
                      const velmora::LaunchTokens& launchTokens) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("velmora-reader");
    // Lets desktops match the window with its menu entry (packaging/org.velmora.Reader.desktop).
    QGuiApplication::setDesktopFileName("org.velmora.Reader");
    velmora::QtPlatform platform;
    platform.system().setLaunchTokens(launchTokens);
    velmora::registerCompiledInResources(platform);
    velmora::StandardErrorLog problems;
    velmora::Reader reader(velmora::compiledInBook(), platform.roles(),
                           options.progressFolder.value_or("."), velmora::kReaderClassName,
                           {.problems = &problems});
    return reader.run();
}

}  // namespace

int main(int argc, char** argv) {
    // Before QApplication takes them out of the environment.
    const velmora::LaunchTokens launchTokens = velmora::LaunchTokens::fromEnvironment();
    const velmora::CommandLineOutcome outcome =
        velmora::parseReaderCommandLine(argumentsOf(argc, argv));
    if (!outcome.run) {
        std::cout << outcome.output.toStdString();
        std::cerr << outcome.error.toStdString();
        return outcome.exitCode;
    }
    if (outcome.options.bookFolder) {
        return velmora::runBookPreview(argc, argv, outcome.options, launchTokens);
    }
    return runCompiledInBook(argc, argv, outcome.options, launchTokens);
}
