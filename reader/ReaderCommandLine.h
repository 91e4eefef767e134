// velmora-reader's command line: --help, --version, --book DIR (read a book folder instead of
// the book compiled in: the author's preview) and --dir DIR (where the progress file lives).
// Qt's own options (-platform, -display, -style ...) are let through for QApplication.
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

namespace velmora {

inline constexpr int kExitBadArguments = 2;

struct ReaderOptions {
    std::optional<std::filesystem::path> bookFolder;
    std::optional<std::filesystem::path> progressFolder;
};

struct CommandLineOutcome {
    // Run the reader with `options`, or end at once with `exitCode`, printing `output` on
    // standard output and `error` on standard error.
    bool run = true;
    int exitCode = 0;
    QString output;
    QString error;
    ReaderOptions options;
};

// `arguments` as main() received them, the program's name first.
CommandLineOutcome parseReaderCommandLine(const QStringList& arguments);

// The text of --help.
QString readerHelpText();

}  // namespace velmora
