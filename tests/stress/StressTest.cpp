// velmora_tests_stress [INPUTS [SEED]] [GoogleTest flags]: the reader in the real window
// (offscreen) under a seeded run of random inputs, 1,000 of the default seed unless told
// otherwise (./dev stress passes its own count and seed).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "ReaderStress.h"
#include "tests/support/TempFolder.h"

namespace velmora::stress {
namespace {

constexpr int kDefaultInputs = 1000;
constexpr std::uint32_t kDefaultSeed = 4242;

class StressTest : public ::testing::Test {
  public:
    StressTest(int inputs, std::uint32_t seed) : inputs_(inputs), seed_(seed) {}

    void TestBody() override {
        test::TempFolder folder;
        const StressReport report = runStress({.inputs = inputs_, .seed = seed_}, folder.path());
        ASSERT_EQ(report.failure, "") << failureLine(report, seed_);
        EXPECT_EQ(report.inputsDone, inputs_);
        std::printf("%s\n", summaryLine(report, seed_).c_str());
    }

  private:
    int inputs_;
    std::uint32_t seed_;
};

// The first line where two input logs part, both ways, or "" when they are the same.
std::string firstDifference(const std::string& one, const std::string& two) {
    std::istringstream first(one);
    std::istringstream second(two);
    std::string lineOne;
    std::string lineTwo;
    while (true) {
        const bool moreOne = static_cast<bool>(std::getline(first, lineOne));
        const bool moreTwo = static_cast<bool>(std::getline(second, lineTwo));
        if (!moreOne && !moreTwo) {
            return "";
        }
        if (moreOne != moreTwo || lineOne != lineTwo) {
            return "first run: " + (moreOne ? lineOne : "(ended)") +
                   "\nsecond run: " + (moreTwo ? lineTwo : "(ended)");
        }
    }
}

// A failure is only worth its seed if the seed plays the same inputs again: the same run twice,
// restarts included, gives the same inputs, the same message boxes and the same pages.
TEST(StressRunTest, TheSameSeedPlaysTheSameInputsAgain) {
    const StressOptions options{
        .inputs = 300, .seed = 77, .inputsPerRestart = 60, .keepInputLog = true};
    test::TempFolder first;
    test::TempFolder second;
    const StressReport one = runStress(options, first.path());
    const StressReport two = runStress(options, second.path());
    ASSERT_EQ(one.failure, "") << failureLine(one, options.seed);
    EXPECT_GT(one.restarts, 0);
    EXPECT_EQ(firstDifference(one.inputLog, two.inputLog), "");
    EXPECT_EQ(one.pagesVisited, two.pagesVisited);
}

// The first one or two arguments that are plain numbers: the count of inputs, then the seed.
bool readNumber(std::string_view text, unsigned long long& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// The offscreen plugin has no window manager to pass a fixed size or a raise on to, and says
// so every time; everything else is printed as usual.
void dropOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace
}  // namespace velmora::stress

int main(int argc, char** argv) {
    using namespace velmora::stress;
    ::testing::InitGoogleTest(&argc, argv);
    unsigned long long numbers[2] = {kDefaultInputs, kDefaultSeed};
    int numbersRead = 0;
    for (int i = 1; i < argc && numbersRead < 2; ++i) {
        if (readNumber(argv[i], numbers[numbersRead])) {
            ++numbersRead;
        }
    }
    const int inputs = static_cast<int>(numbers[0]);
    const auto seed = static_cast<std::uint32_t>(numbers[1]);

    qInstallMessageHandler(dropOffscreenNotes);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The reader's come-forward socket lives in TMPDIR: a folder of this run, so that it meets
    // no other reader's (the progress folders are made inside it too).
    std::string sockets = std::filesystem::temp_directory_path() / "velmora-stress-XXXXXX";
    if (::mkdtemp(sockets.data()) != nullptr) {
        setenv("TMPDIR", sockets.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", sockets.c_str(), 0);
    }
    int result = 0;
    {
        QApplication application(argc, argv);
        ::testing::RegisterTest("StressRunTest", "RandomInputsKeepTheReaderWhole", nullptr, nullptr,
                                __FILE__, __LINE__,
                                [=]() -> ::testing::Test* { return new StressTest(inputs, seed); });
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(sockets, ignored);
    return result;
}
