// The real program with a fifo where its progress file should be: it neither hangs opening it
// nor reads it, and says on standard error what is wrong before its message box comes up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QTest>
#include <string>

#include "support/TempFolder.h"

namespace velmora::test {
namespace {

constexpr int kWaitMs = 30000;  // generous: the wait ends as soon as the line is there

TEST(QtReaderTroubleProcess, AFifoForTheProgressFileIsNamedOnStandardErrorAtOnce) {
    TempFolder folder;
    TempFolder temporary;  // no other reader's socket to be found
    const std::string fifo = (folder.path() / "VRX4korvale.dat").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(temporary.path()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(temporary.path()));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    program.start(QStringLiteral(VELMORA_READER_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(kWaitMs));

    const std::string line =
        "velmora-reader: cannot open " +
        (std::filesystem::canonical(folder.path()) / "VRX4korvale.dat").string() +
        ": it is not a regular file. Move it out of the way, or start the "
        "reader in another folder (or give one with --dir).\n";
    std::string said;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            said += program.readAllStandardError().toStdString();
            return said.find(line) != std::string::npos;
        },
        kWaitMs))
        << said;
    program.kill();  // its message box waits for a click nobody gives
    program.waitForFinished(kWaitMs);
}

}  // namespace
}  // namespace velmora::test
