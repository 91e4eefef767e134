// One reader per folder, as the real program keeps it: a second velmora-reader started in the
// folder of a running reader leaves at once with exit code 1, asks the running one to come
// forward, and never touches the progress file. The programs run under the offscreen platform;
// no test leaves one running.
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QTimer>
#include <functional>

#include "EnvironmentSetting.h"
#include "QtReaderFixture.h"
#include "platform/qt/ComeForwardChannel.h"

namespace velmora::test {
namespace {

constexpr int kWaitMs = 30000;  // generous: every wait ends as soon as its event arrives

// Runs the event loop until `done` holds, looking again each time `source` sends `signal`;
// false when it still does not hold after kWaitMs.
template <typename Source, typename Signal>
bool runEventsUntil(const std::function<bool()>& done, const Source* source, Signal signal) {
    QEventLoop loop;
    QObject::connect(source, signal, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    if (!done()) {
        loop.exec();
    }
    return done();
}

// velmora-reader started in `folder` with `tempFolder` as its temporary and runtime folder;
// killed when the test ends, if it still runs.
class ReaderProgram {
  public:
    ReaderProgram(const std::filesystem::path& folder, const QString& tempFolder) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TMPDIR"), tempFolder);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), tempFolder);
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(QString::fromStdString(folder.string()));
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(VELMORA_READER_PROGRAM), {});
    }
    ~ReaderProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kWaitMs);
        }
    }
    ReaderProgram(const ReaderProgram&) = delete;
    ReaderProgram& operator=(const ReaderProgram&) = delete;

    bool started() { return process_.waitForStarted(kWaitMs); }
    bool running() const { return process_.state() == QProcess::Running; }
    // Runs the event loop until the program has ended; false if it is still running.
    bool runUntilFinished() {
        return runEventsUntil([this] { return process_.state() == QProcess::NotRunning; },
                              &process_, &QProcess::finished);
    }
    // The exit code of a program that ended normally, -1 otherwise.
    int exitCode() const {
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

  private:
    QProcess process_;
};

class QtReaderProcessTest : public QtReaderFixture {
  protected:
    QString tempFolder() const { return QString::fromStdString(temp_.path().string()); }
    QString socketPath() const {
        return ComeForwardChannel::socketPath({tempFolder(), {}}, kReaderClassName);
    }

    TempFolder temp_;
};

TEST_F(QtReaderProcessTest, ASecondProgramInTheFolderLeavesWithOneAndTheFirstRunsOn) {
    ReaderProgram first(folder_.path(), tempFolder());
    ASSERT_TRUE(first.started());
    // The first listens for a second copy once its window is up, its progress file held.
    QFileSystemWatcher watcher({tempFolder()});
    ASSERT_TRUE(runEventsUntil([&] { return QFileInfo::exists(socketPath()) || !first.running(); },
                               &watcher, &QFileSystemWatcher::directoryChanged));
    ASSERT_TRUE(first.running());

    ReaderProgram second(folder_.path(), tempFolder());
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(second.runUntilFinished()) << "a message box would keep it waiting";
    EXPECT_EQ(second.exitCode(), kExitNotStarted);
    EXPECT_TRUE(first.running());
    EXPECT_EQ(std::filesystem::file_size(progressFile()), 0u) << "the second wrote nothing";
}

TEST_F(QtReaderProcessTest, ASecondProgramBringsTheRunningReaderForward) {
    // This process's runtime folder is the programs', so that they find each other and no
    // reader outside the test.
    const EnvironmentSetting privateSocket("XDG_RUNTIME_DIR", QFile::encodeName(tempFolder()));
    ASSERT_TRUE(reader().startUp());
    ASSERT_TRUE(qt().window().listens());
    QWidget* window = qt().window().mainWindow();
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    ReaderProgram second(folder_.path(), tempFolder());
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(second.runUntilFinished()) << "a message box would keep it waiting";
    EXPECT_EQ(second.exitCode(), kExitNotStarted);
    // The request it left on the socket may still wait for the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return qt().window().comeForwardRequests() == 1; }, kWaitMs));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shownText(), QStringLiteral("Presents")) << "repainted, the same page";
    EXPECT_EQ(std::filesystem::file_size(progressFile()), 0u);
}

}  // namespace
}  // namespace velmora::test
