// velmora-reader's command line as a person types it: help and version, and every way to get it
// wrong, each ending at once with a message and exit code 2 before any window is made. A book
// folder that cannot be shown (no book.txt, errors, a missing or unreadable picture or sound)
// names the file and line of each fault.
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <fstream>

#include "QtReaderFixture.h"
#include "platform/qt/ComeForwardChannel.h"
#include "reader/ReaderCommandLine.h"
#include "tools/preview/ProgressLocation.h"

namespace velmora::test {
namespace {

// An upper limit of 30 seconds for each single wait, not a delay: a wait returns as soon as its
// condition holds, so only a hung program costs the full time.
constexpr int kWaitMs = 30000;

// What one finished run left behind. The default exit code of -1 stands for a run that gave no
// usable code, so it can't be mistaken for a success or for one of the reader's own codes.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the reader to its end and blocks meanwhile. It suits only command lines that end by
// themselves; one that opened a window would be killed after the wait and come back as -1 with
// empty output.
ProgramRun runReader(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen plugin lets the program run on a machine without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(VELMORA_READER_PROGRAM, arguments);
    if (!process.waitForFinished(kWaitMs)) {
        // Killing only asks for the end, so a second wait lets the process go before its QProcess
        // is destroyed.
        process.kill();
        process.waitForFinished(kWaitMs);
        return {};
    }
    // After a crash QProcess's exit code means nothing, so -1 takes its place.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

constexpr const char* kGoodBook = R"([book]
title: Two rooms

[pictures]
1  1701  room.bmp

[sounds]
0  DOOR  door.wav

[paragraph 1]
<H>Two rooms<J> <V 1> <A 0> A door. <M "Open it" 10> <G>
[paragraph 2]
<H>Again<J> <G>
[paragraph 3]
<H>Task<J> Open the door. <G>
[paragraph 4]
<H>Credits<J> Tests. <G>
[paragraph 10]
<H>The other room<J> Empty. <M "Back" 1> <G>
)";

void writeFile(const std::filesystem::path& file, const std::string& text) {
    // The stream is a temporary, closed at the end of the statement, so the content is on disk
    // before any program is started. Binary mode writes the bytes unchanged, including the zero
    // bytes of a wave header.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(QtReaderCommandLine, HelpAndVersionPrintAndSucceed) {
    const ProgramRun help = runReader({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: velmora-reader [options]")) << help.out.toStdString();
    for (const char* option : {"--book <DIR>", "--dir <DIR>", "--version"}) {
        EXPECT_TRUE(help.out.contains(option)) << option;
    }
    EXPECT_FALSE(help.out.contains("platform")) << "Qt's own options are not the reader's";
    const ProgramRun version = runReader({"-v"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QString("velmora-reader %1\n").arg(VELMORA_TEST_VERSION));
}

TEST(QtReaderCommandLine, BadArgumentsExitWithTwoAndSayWhy) {
    TempFolder folder;
    const QString file = QString::fromStdString((folder.path() / "plain.txt").string());
    // This path exists but is a plain file, which --book must turn down just as it does a path
    // that leads nowhere.
    writeFile(file.toStdString(), "not a folder");
    // Each message is a part of the expected error text. The plain-file case leaves out the path,
    // which differs from run to run.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'"},
        {{"--book"}, "Missing value after '--book'"},
        {{"--book", "/no/such/folder"}, "--book /no/such/folder: no such folder"},
        {{"--book", file}, "no such folder"},
        {{"--dir", "/no/such/folder"}, "--dir /no/such/folder: no such folder"},
        {{"--book", ".", "--book", "."}, "--book is given more than once"},
        {{"stray"}, "unexpected argument 'stray'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = runReader(c.arguments);
        EXPECT_EQ(run.exitCode, kExitBadArguments);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Try 'velmora-reader --help'")) << run.err.toStdString();
        // Complaints belong on standard error alone, so a script reading standard output gets
        // nothing.
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(QtReaderCommandLine, ABookFolderThatCannotBeShownExitsWithTwoAndNamesEachFault) {
    // Gives the good book with the first match of `from` replaced, or unchanged when `from` is
    // empty. A `from` that isn't in the book makes replace throw. The replacements hold no line
    // break, so later lines keep their numbers: [paragraph 999] is still reported at 18:1.
    const auto book = [](const std::string& from, const std::string& to) {
        std::string text = kGoodBook;
        return from.empty() ? text : text.replace(text.find(from), from.size(), to);
    };
    enum class File { Good, Missing, Bad };
    const struct {
        const char* name;
        std::string source;  // "" for no book.txt at all
        File picture;
        File sound;
        const char* fault;
    } cases[] = {
        {"no book.txt", "", File::Good, File::Good,
         "book.txt:1:1: error: the book's source is missing"},
        {"a compile error", book("[paragraph 10]", "[paragraph 999]"), File::Good, File::Good,
         "book.txt:18:1: error: paragraph number 999 is out of range 0 to 530"},
        {"a checker error", book("\"Open it\" 10", "\"Open it\" 12"), File::Good, File::Good,
         "book.txt:11:"},
        {"a missing picture", book("", ""), File::Missing, File::Good,
         "book.txt:5:1: error: picture file 'room.bmp' is missing"},
        {"a picture cut short", book("", ""), File::Bad, File::Good,
         "book.txt:5:1: error: picture file 'room.bmp' is cut short"},
        {"a missing sound", book("", ""), File::Good, File::Missing,
         "book.txt:8:1: error: wave file 'door.wav' is missing"},
        {"a sound that is no wave", book("", ""), File::Good, File::Bad,
         "book.txt:8:1: error: wave file 'door.wav' is not a WAVE file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps a file written for one from hiding its absence in the
        // next.
        TempFolder folder;
        if (!c.source.empty()) {
            writeFile(folder.path() / "book.txt", c.source);
        }
        const std::filesystem::path picture = folder.path() / "room.bmp";
        if (c.picture != File::Missing) {
            ASSERT_TRUE(contract::writeBmp(picture.string(), 20, 10, {200, 40, 40}));
        }
        if (c.picture == File::Bad) {
            // The header survives in the first half and still promises 20 by 10 pixels, so the
            // file is recognised as a bitmap whose data ends too soon.
            std::filesystem::resize_file(picture, std::filesystem::file_size(picture) / 2);
        }
        if (c.sound != File::Missing) {
            const char* start =
                c.sound == File::Good ? "RIFF\x24\0\0\0WAVEfmt " : "OggS, not a RIFF";
            // The length is given because the good header has zero bytes, where a plain C string
            // would end. Both texts are 16 bytes long, so the cases differ in content and not in
            // size.
            writeFile(folder.path() / "door.wav", std::string(start, 16));
        }
        const ProgramRun run =
            runReader({"--book", QString::fromStdString(folder.path().string())});
        EXPECT_EQ(run.exitCode, kExitBadArguments);
        EXPECT_TRUE(run.err.contains(c.fault)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("nothing was shown")) << run.err.toStdString();
    }
}

// A preview of `book` whose state folder and temporary and runtime folders (the come-forward
// socket lives in the runtime folder) are the test's own; killed when the test ends, if it still
// runs.
class PreviewProgram {
  public:
    // Returns once the process has started, which is earlier than its window. A failed start isn't
    // reported here; it shows as running() being false.
    PreviewProgram(const std::filesystem::path& book, const std::filesystem::path& state,
                   const std::filesystem::path& temp) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_STATE_HOME", QString::fromStdString(state.string()));
        environment.insert("TMPDIR", QString::fromStdString(temp.string()));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(temp.string()));
        process_.setProcessEnvironment(environment);
        // The preview's error output goes straight to the test's own, so its complaints appear in
        // the test log.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(VELMORA_READER_PROGRAM, {"--book", QString::fromStdString(book.string())});
        process_.waitForStarted(kWaitMs);
    }
    // Also runs when an ASSERT leaves the test early. Previews are locals of the test body, so
    // they end before the fixture's folders are destroyed.
    ~PreviewProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kWaitMs);
        }
    }
    PreviewProgram(const PreviewProgram&) = delete;
    PreviewProgram& operator=(const PreviewProgram&) = delete;

    bool running() const { return process_.state() == QProcess::Running; }
    // The exit code once it has ended by itself, -1 if it did not.
    int awaitExit() {
        // False also comes back for a process already known to have ended, so ask for the exit
        // code only once.
        if (!process_.waitForFinished(kWaitMs)) {
            return -1;
        }
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

  private:
    QProcess process_;
};

class QtPreviewProgramTest : public ::testing::Test {
  protected:
    // Both folders get the same content, so only their paths tell the books apart. The checks are
    // EXPECT because ASSERT returns from the function, which a constructor doesn't allow.
    QtPreviewProgramTest() {
        for (const TempFolder* book : {&first_, &second_}) {
            writeFile(book->path() / "book.txt", kGoodBook);
            EXPECT_TRUE(contract::writeBmp((book->path() / "room.bmp").string(), 20, 10,
                                           contract::Colour{200, 40, 40}));
            writeFile(book->path() / "door.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
        }
    }
    std::filesystem::path progressFolderOf(const TempFolder& book) const {
        // Works out the folder from the same state path that the preview receives as
        // XDG_STATE_HOME, so test and program must agree on it. The result is dereferenced
        // unchecked and has to hold a value.
        return *defaultProgressFolder(book.path(), {state_.path().string(), ""});
    }
    // The come-forward socket of a preview of `book`, which exists once its window is up.
    QString socketOf(const TempFolder& book) const {
        // The name is derived from the book's progress folder, which gives each book a socket of
        // its own within the shared runtime folder.
        const std::string name = readerNameForFolder(kReaderClassName, progressFolderOf(book));
        return ComeForwardChannel::socketPath({QString::fromStdString(temp_.path().string()), {}},
                                              name.c_str());
    }
    bool awaitSocket(const TempFolder& book, const PreviewProgram& program) {
        // An early exit ends the wait at once instead of using up the 30 seconds, and the final
        // running() turns it into a failure. qWaitFor handles events meanwhile, which is how
        // QProcess notices the exit.
        return QTest::qWaitFor(
                   [&] { return QFileInfo::exists(socketOf(book)) || !program.running(); },
                   kWaitMs) &&
               program.running();
    }

    TempFolder first_;
    TempFolder second_;
    // Shared by every preview in a test, as is temp_, so previews can find one another and only
    // the book keeps them apart.
    TempFolder state_;
    TempFolder temp_;
};

TEST_F(QtPreviewProgramTest, OnePreviewPerBookAndBooksSideBySide) {
    PreviewProgram first(first_.path(), state_.path(), temp_.path());
    // The second preview must not start before this socket exists, or it would find nobody to call
    // forward.
    ASSERT_TRUE(awaitSocket(first_, first));
    EXPECT_TRUE(std::filesystem::exists(progressFolderOf(first_) / "VRX4korvale.dat"))
        << "its progress lives in the book's own state folder";

    PreviewProgram again(first_.path(), state_.path(), temp_.path());
    EXPECT_EQ(again.awaitExit(), kExitNotStarted) << "the same book: the first comes forward";
    EXPECT_TRUE(first.running());

    // Started while the first preview still runs, with the same state and runtime folders, so a
    // clash between two books would show here.
    PreviewProgram other(second_.path(), state_.path(), temp_.path());
    ASSERT_TRUE(awaitSocket(second_, other)) << "another book has a progress file of its own";
    EXPECT_NE(progressFolderOf(first_), progressFolderOf(second_));
    EXPECT_TRUE(first.running());
}

}  // namespace
}  // namespace velmora::test
