// A sound that fails while it loads or plays: the player says so once on its problem stream and
// does not try that sound again, and other sounds are still asked for. A device is stood in
// for (these machines have none), so that the real sound effect is made and fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <cstdio>
#include <fstream>
#include <string>

#include "contract/FixtureFolder.h"
#include "platform/qt/WavePlayer.h"

namespace velmora::test {
namespace {

constexpr int kWaitMs = 30000;  // generous: the wait ends as soon as the line is there

bool anOutput() {
    return true;
}

// A stream of the player's lines, read back whole.
class ProblemStream {
  public:
    ProblemStream() : file_(std::tmpfile()) {}
    ~ProblemStream() { std::fclose(file_); }
    ProblemStream(const ProblemStream&) = delete;
    ProblemStream& operator=(const ProblemStream&) = delete;

    std::FILE* file() const { return file_; }
    std::string text() const {
        std::fflush(file_);
        std::string all;
        std::rewind(file_);
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
            all.push_back(static_cast<char>(c));
        }
        return all;
    }

  private:
    std::FILE* file_;
};

std::string failureLine(const std::string& path) {
    return "velmora-reader: the sound " + path +
           " could not be played (the file is damaged or the sound device failed); it is not "
           "played again.\n";
}

TEST(QtSoundTrouble, AFailingSoundIsToldOnceAndNotPlayedAgain) {
    contract::FixtureFolder folder;
    std::ofstream(folder.file("broken.wav")) << "not a wave at all";
    std::ofstream(folder.file("cracked.wav")) << "RIFF and nothing after";
    ProblemStream problems;
    WavePlayer player(problems.file(), &anOutput);
    player.registerWave(QStringLiteral("BROKEN"),
                        QString::fromStdString(folder.file("broken.wav")));
    player.registerWave(QStringLiteral("CRACKED"),
                        QString::fromStdString(folder.file("cracked.wav")));
    const std::string broken = failureLine(folder.file("broken.wav"));
    const std::string cracked = failureLine(folder.file("cracked.wav"));

    player.play("BROKEN");
    EXPECT_TRUE(QTest::qWaitFor([&] { return problems.text() == broken; }, kWaitMs))
        << problems.text();

    player.play("BROKEN");  // not tried again, so nothing more is said
    player.play("CRACKED");
    EXPECT_TRUE(QTest::qWaitFor([&] { return problems.text() == broken + cracked; }, kWaitMs))
        << problems.text();
    player.play("BROKEN");
    QCoreApplication::processEvents();
    EXPECT_EQ(problems.text(), broken + cracked);
    EXPECT_EQ(player.source(),
              QUrl::fromLocalFile(QString::fromStdString(folder.file("broken.wav"))))
        << "the latest sound asked for is still known";
}

TEST(QtSoundTrouble, WithoutAnOutputTheFirstSoundSaysSoOnce) {
    contract::FixtureFolder folder;
    std::ofstream(folder.file("broken.wav")) << "not a wave at all";
    ProblemStream problems;
    WavePlayer player(problems.file(), [] { return false; });
    player.registerWave(QStringLiteral("BROKEN"),
                        QString::fromStdString(folder.file("broken.wav")));
    player.play("BROKEN");
    player.play("BROKEN");
    QCoreApplication::processEvents();
    EXPECT_EQ(problems.text(), "Sound is not available on this computer.\n");
}

}  // namespace
}  // namespace velmora::test
