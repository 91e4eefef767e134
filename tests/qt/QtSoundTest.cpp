// Wave sounds on the Qt backend. These machines have no audio device: playing must stay
// silent, report nothing and not hang.
#include <cstdint>
#include <fstream>
#include <vector>

#include "QtWindowFixture.h"
#include "contract/FixtureFolder.h"
#include "platform/qt/WavePlayer.h"

namespace velmora::test {
namespace {

// A tenth of a second of silence: 8 kHz, mono, 16-bit PCM.
bool writeSilentWave(const std::string& path) {
    constexpr std::uint32_t kRate = 8000;
    // 8000 / 10 gives 800 samples of two bytes each, 1600 bytes.
    constexpr std::uint32_t kDataSize = kRate / 10 * 2;
    std::vector<std::uint8_t> out;
    // Writes the low byte first, as the wave format wants: put(8000, 4) appends 40 1F 00 00.
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    // Copies exactly four characters without the terminating zero, which is why "fmt " needs its
    // blank.
    auto tag = [&out](const char* four) { out.insert(out.end(), four, four + 4); };
    tag("RIFF");
    // This size counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8 for the
    // data header make 36, plus 1600 of samples.
    put(36 + kDataSize, 4);
    tag("WAVE");
    tag("fmt ");
    // The length of the format fields below: 2 + 2 + 4 + 4 + 2 + 2.
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kRate, 4);
    put(kRate * 2, 4);  // bytes per second
    put(2, 2);          // bytes per frame
    put(16, 2);         // bits per sample
    tag("data");
    put(kDataSize, 4);
    // Zero is the silent level of signed 16-bit samples.
    out.resize(out.size() + kDataSize, 0);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

class QtSoundTest : public QtWindowFixture {};

TEST_F(QtSoundTest, PlayingReplacesTheSoundAndStoppingEndsItWithoutADevice) {
    contract::FixtureFolder folder;
    ASSERT_TRUE(writeSilentWave(folder.file("digging.wav")));
    ASSERT_TRUE(writeSilentWave(folder.file("train.wav")));
    qt().registerWave(QStringLiteral("DIGGING"),
                      QString::fromStdString(folder.file("digging.wav")));
    qt().registerWave(QStringLiteral("TRAIN"), QString::fromStdString(folder.file("train.wav")));

    qt().sound().playSound("digging");  // names match whatever their case
    settle(qt());
    // The source tells which sound was chosen, which can be checked without hearing it.
    EXPECT_EQ(qt().sound().source(),
              QUrl::fromLocalFile(QString::fromStdString(folder.file("digging.wav"))));
    qt().sound().playSound("TRAIN");
    settle(qt());
    EXPECT_EQ(qt().sound().source(),
              QUrl::fromLocalFile(QString::fromStdString(folder.file("train.wav"))));
    qt().sound().stopSound();
    EXPECT_TRUE(qt().sound().source().isEmpty());
    // Asked for after a stop, when the source is already empty, so a source set for the unknown
    // name would show.
    qt().sound().playSound("BELL");
    EXPECT_TRUE(qt().sound().source().isEmpty()) << "an unknown name plays nothing";
    qt().sound().stopSound();
    EXPECT_THAT(events.log, ::testing::IsEmpty()) << "no message box, no event";
}

TEST(QtWaveUrls, ResourcePathsAndFilesBecomeUrls) {
    // QUrl knows Qt resources by the qrc scheme, so a path starting with a colon cannot be turned
    // into a file URL like the one below.
    EXPECT_EQ(WavePlayer::urlOf(QStringLiteral(":/sounds/bell.wav")),
              QUrl(QStringLiteral("qrc:/sounds/bell.wav")));
    EXPECT_EQ(WavePlayer::urlOf(QStringLiteral("/tmp/bell.wav")),
              QUrl(QStringLiteral("file:///tmp/bell.wav")));
}

}  // namespace
}  // namespace velmora::test
