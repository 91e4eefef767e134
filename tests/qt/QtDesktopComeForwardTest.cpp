// The real reader under a real window manager: a second copy started while the first is
// minimised and covered by another window brings the first forward (active, no longer
// minimised, on top of the stack) and leaves with exit code 1. It runs on a private X server
// (Xvfb, picking a free display itself) with openbox, and is skipped where either, or xdotool
// and xprop, are missing. Every program it starts is killed when the test ends.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "shell/Reader.h"

namespace velmora::test {
namespace {

constexpr int kWaitMs = 10000;  // every wait ends as soon as what it waits for holds
constexpr int kPollMs = 50;

bool pollUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(kWaitMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(kPollMs);
    }
    return true;
}

class DesktopComeForwardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
        ASSERT_TRUE(temp_.isValid());
        startXServer();
        ASSERT_FALSE(display_.isEmpty()) << "Xvfb did not start";
        start(QStringLiteral("openbox"), {});
        ASSERT_TRUE(pollUntil([&] {
            return x(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                .contains("window id");
        })) << "openbox did not start";
    }

    // Killed in the reverse order of starting: the readers, openbox, the X server.
    void TearDown() override {
        while (!programs_.empty()) {
            QProcess& program = *programs_.back();
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished(kWaitMs);
            }
            programs_.pop_back();
        }
    }

    void startXServer() {
        QProcess& server =
            start(QStringLiteral("Xvfb"),
                  {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
                  QProcess::SeparateChannels);
        pollUntil([&] { return server.canReadLine() || server.state() == QProcess::NotRunning; });
        const QByteArray number = server.readLine().trimmed();
        if (!number.isEmpty()) {
            display_ = QStringLiteral(":") + QString::fromLatin1(number);
        }
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("TMPDIR"), temp_.path());  // a socket of its own
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), temp_.path());
        for (const char* name : {"WAYLAND_DISPLAY", "DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"}) {
            environment.remove(QString::fromLatin1(name));
        }
        return environment;
    }

    QProcess& start(const QString& program, const QStringList& arguments,
                    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel,
                    const QProcessEnvironment& extra = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = environment();
        env.insert(extra);
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(channels);
        if (channels == QProcess::ForwardedErrorChannel) {
            process->setStandardOutputFile(QProcess::nullDevice());
        }
        process->start(program, arguments);
        programs_.push_back(std::move(process));
        return *programs_.back();
    }

    // A reader of the progress folder `name`.
    QProcess& startReader(const QString& name, const QProcessEnvironment& extra = {}) {
        QDir(temp_.path()).mkpath(name);
        return start(QStringLiteral(VELMORA_READER_PROGRAM),
                     {QStringLiteral("--dir"), temp_.filePath(name)},
                     QProcess::ForwardedErrorChannel, extra);
    }

    // The standard output of an X tool run to its end.
    QByteArray x(const QString& tool, const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(tool, arguments);
        process.waitForFinished(kWaitMs);
        return process.readAllStandardOutput();
    }

    // The shown window of a program; Qt may replace the X window it shows, so it is looked up
    // each time.
    QByteArray windowOf(const QProcess& program) const {
        const QByteArray windows =
            x(QStringLiteral("xdotool"),
              {"search", "--onlyvisible", "--pid", QString::number(program.processId())});
        return windows.split('\n').value(0).trimmed();
    }

    QByteArray activeWindow() const {
        return x(QStringLiteral("xdotool"), {"getactivewindow"}).trimmed();
    }

    // The window the window manager stacks on top of all others, as a decimal id.
    QByteArray topWindow() const {
        const QByteArray stacking =
            x(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
        const QByteArray last = stacking.split(',').last().split('#').last().trimmed();
        bool ok = false;
        const qulonglong id = last.toULongLong(&ok, 16);
        return ok ? QByteArray::number(id) : QByteArray();
    }

    QByteArray property(const QByteArray& window, const char* name) const {
        return x(QStringLiteral("xprop"),
                 {"-id", QString::fromLatin1(window), QString::fromLatin1(name)});
    }

    bool minimised(const QByteArray& window) const {
        return property(window, "WM_STATE").contains("Iconic");
    }

    void minimise(const QProcess& reader) {
        const QByteArray window = windowOf(reader);
        x(QStringLiteral("xdotool"), {"windowminimize", QString::fromLatin1(window)});
        ASSERT_TRUE(pollUntil([&] { return minimised(window); })) << "not minimised";
    }

    void activate(const QProcess& reader) {
        const QByteArray window = windowOf(reader);
        x(QStringLiteral("xdotool"), {"windowactivate", QString::fromLatin1(window)});
        ASSERT_TRUE(pollUntil([&] { return activeWindow() == window; })) << "not active";
    }

    QTemporaryDir temp_;
    QString display_;
    std::vector<std::unique_ptr<QProcess>> programs_;
};

TEST_F(DesktopComeForwardTest, AMinimisedAndCoveredReaderComesForwardForASecondCopy) {
    QProcess& first = startReader(QStringLiteral("first"));
    ASSERT_TRUE(pollUntil([&] { return !windowOf(first).isEmpty(); })) << "no first window";
    // Another reader, of another folder, is another instance: its window covers the first.
    QProcess& other = startReader(QStringLiteral("other"));
    ASSERT_TRUE(pollUntil([&] { return !windowOf(other).isEmpty(); })) << "no covering window";

    const struct {
        const char* name;
        QByteArray startupId;
    } rounds[] = {
        {"launched with a startup id", "velmora-test-launch_TIME0"},
        {"launched without one", {}},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        ASSERT_NO_FATAL_FAILURE(minimise(first));
        ASSERT_NO_FATAL_FAILURE(activate(other));
        QProcessEnvironment launch;
        if (!round.startupId.isEmpty()) {
            launch.insert(QStringLiteral("DESKTOP_STARTUP_ID"),
                          QString::fromLatin1(round.startupId));
        }
        QProcess& second = startReader(QStringLiteral("first"), launch);
        ASSERT_TRUE(second.waitForFinished(kWaitMs)) << "a message box would keep it waiting";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), kExitNotStarted);

        EXPECT_TRUE(pollUntil([&] {
            const QByteArray window = windowOf(first);
            return !window.isEmpty() && activeWindow() == window && !minimised(window) &&
                   topWindow() == window;
        })) << "the first window is not active, shown and on top";
        const QByteArray window = windowOf(first);
        EXPECT_FALSE(property(window, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"));
        if (!round.startupId.isEmpty()) {
            EXPECT_TRUE(property(window, "_NET_STARTUP_ID").contains(round.startupId));
        }
        EXPECT_EQ(first.state(), QProcess::Running);
    }
}

}  // namespace
}  // namespace velmora::test
