/*
 * Turns the program's arguments into options for a run, or into text and an exit code to end with.
 * describe() sets up the parser both for parsing and for the help text, so the two know the same
 * options. The checks go in a fixed order (syntax, stray arguments, help, version, folders) and
 * the first that applies decides the outcome. Nothing is printed here; the caller writes the
 * texts.
 */
#include "reader/ReaderCommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace velmora {

namespace {

constexpr const char* kProgram = "velmora-reader";

CommandLineOutcome endWith(int exitCode, QString output, QString error) {
    CommandLineOutcome outcome;
    outcome.run = false;
    outcome.exitCode = exitCode;
    outcome.output = std::move(output);
    outcome.error = std::move(error);
    return outcome;
}

CommandLineOutcome badArguments(const QString& message) {
    return endWith(
        kExitBadArguments, {},
        QString("%1: %2\nTry '%1 --help' for more information.\n").arg(kProgram, message));
}

// Options QApplication reads itself; they take a value unless listed as flags below.
void addQtOptions(QCommandLineParser& parser) {
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "display", "style",
          "stylesheet", "geometry", "qwindowgeometry", "qwindowtitle", "qwindowicon", "session"}) {
        // The value name makes the parser take the next word along: in "-platform offscreen" the
        // second word would otherwise count as a stray argument and be refused.
        QCommandLineOption option(name, {}, "value");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

const QCommandLineOption kBookOption(
    "book",
    "Read the book in folder <DIR> (its book.txt and the pictures and sounds it names) instead "
    "of the book compiled in. The book is compiled now and again on every save, and the author "
    "panel (F12) lists its findings and variables.",
    "DIR");
const QCommandLineOption kDirOption(
    "dir",
    "Keep the progress file VRX4korvale.dat in folder <DIR>. Without it: the working "
    "directory, or with --book a folder of its own under $XDG_STATE_HOME/velmora "
    "(~/.local/state/velmora).",
    "DIR");
const QCommandLineOption kHelpOption({"h", "help"}, "Show this help and exit.");
const QCommandLineOption kVersionOption({"v", "version"}, "Show the version and exit.");

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        "Reads an illustrated interactive book: click words and pictures, or type answers, to "
        "steer the story. Progress is saved when the reader closes.");
    // Qt's options are written with one dash; in this mode "-platform" is one long name instead of
    // a run of single letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(kHelpOption);
    parser.addOption(kVersionOption);
    parser.addOption(kBookOption);
    parser.addOption(kDirOption);
    addQtOptions(parser);
}

// The folder an option names, which must exist.
std::optional<std::filesystem::path> folderOption(const QCommandLineParser& parser,
                                                  const QCommandLineOption& option,
                                                  QString& error) {
    // An absent option and a bad one both return nullopt; only `error` tells them apart, and it is
    // not cleared here, so it must come in empty.
    if (!parser.isSet(option)) {
        return std::nullopt;
    }
    const QString name = option.names().constFirst();
    const QStringList values = parser.values(option);
    // values() collects each occurrence, so an option given twice is refused even when both name
    // the same folder.
    if (values.size() > 1) {
        error = QString("--%1 is given more than once").arg(name);
        return std::nullopt;
    }
    const QString& value = values.constFirst();
    // Tested before the folder itself, so that "--book=" gets a message of its own instead of one
    // with a blank name.
    if (value.isEmpty()) {
        error = QString("--%1 needs a folder").arg(name);
        return std::nullopt;
    }
    if (!QFileInfo(value).isDir()) {
        error = QString("--%1 %2: no such folder").arg(name, value);
        return std::nullopt;
    }
    return std::filesystem::path(value.toStdString());
}

}  // namespace

QString readerHelpText() {
    QCommandLineParser parser;
    describe(parser);
    QString text = parser.helpText();
    // The usage line names the program, whatever path it was started by.
    const qsizetype end = text.indexOf('\n');
    // The rest is kept from the first line break on, break included, so none is added here.
    return QString("Usage: %1 [options]").arg(kProgram) + text.mid(end);
}

CommandLineOutcome parseReaderCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    // parse() only reports a failure, where process() would print and exit by itself; it also
    // needs no application object, and none exists yet.
    if (!parser.parse(arguments)) {
        return badArguments(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return badArguments(
            QString("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));
    }
    // Comes before the folder checks: "--help --book nowhere" still shows the help and ends with
    // 0.
    if (parser.isSet(kHelpOption)) {
        return endWith(0, readerHelpText(), {});
    }
    if (parser.isSet(kVersionOption)) {
        return endWith(0, QString("%1 %2\n").arg(kProgram, VELMORA_VERSION), {});
    }
    CommandLineOutcome outcome;
    QString error;
    outcome.options.bookFolder = folderOption(parser, kBookOption, error);
    // Looked at only while there is no error, so with two bad folders the message about --book is
    // the one that stays.
    if (error.isEmpty()) {
        outcome.options.progressFolder = folderOption(parser, kDirOption, error);
    }
    if (!error.isEmpty()) {
        return badArguments(error);
    }
    return outcome;
}

}  // namespace velmora
