// The walkthroughs of the sample book: scripts for `velmora play` in tests/book/walkthroughs/
// that reach every ending with a fixed seed. Each must end on its ending's page with the
// story in the state that ending tells of, and no page on the way may show a message.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

using nlohmann::json;

const std::filesystem::path kSourceDir(VELMORA_SOURCE_DIR);

// Story variables of book/book.txt that the endings depend on.
enum Variable {
    kCharacter = 0,
    kKey = 1,
    kOil = 2,
    kHours = 3,
    kTag = 14,
    kOswin = 16,
    kHobb = 18,
    kBell = 21,
    kGate = 22,
    kLantern = 23,
    kBarge = 29,
    kBoat = 32,
};

struct Walkthrough {
    const char* name;
    std::vector<const char*> sittings;  // scripts run one after another on one progress file
    unsigned seed;
    int endingParagraph;
    const char* endingTitle;
    // Values at the end. A resumed run reports what changed since the progress file was
    // read; a variable that no sitting changed is 0.
    std::map<int, int> variables;
    int restartPointsReached;  // in the last sitting
};

void PrintTo(const Walkthrough& walk, std::ostream* out) {
    *out << walk.name;
}

const Walkthrough kWalkthroughs[] = {
    {"best",
     {"best.txt"},
     2,
     124,
     "The lantern of Fennick Weir",
     {{kCharacter, 1}, {kGate, 1}, {kLantern, 1}, {kBarge, 1}, {kOil, 5}, {kHours, 2}, {kKey, 2}},
     8},
    {"aground, quit on the towpath and resumed",
     {"aground-1.txt", "aground-2.txt"},
     2,
     127,
     "On the weir",
     {{kGate, 0}, {kLantern, 0}, {kBarge, 2}, {kKey, 2}, {kOswin, 1}},
     3},  // the second sitting records the mill door, the tunnel and dawn
    {"stranded", {"stranded.txt"}, 2, 131, "Stranded", {{kHobb, 1}, {kBoat, 0}, {kGate, 0}}, 6},
    {"lost, through every restart point",
     {"lost.txt"},
     2,
     130,
     "Lost in the dark",
     {{kGate, 0}, {kTag, 0}, {kBell, 0}, {kHours, 3}},
     7},
    {"swept", {"swept.txt"}, 3, 129, "Swept away", {{kBoat, 0}, {kBarge, 0}}, 6},
};

struct Sitting {
    int exitCode = -1;
    std::vector<json> dumps;
    std::string errors;
};

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Sitting play(const test::TempFolder& folder, const std::string& script, unsigned seed) {
    const auto progress = folder.path() / "progress";
    std::filesystem::create_directories(progress);
    const auto out = folder.path() / "stdout.txt";
    const auto err = folder.path() / "stderr.txt";
    const std::string command =
        std::string(VELMORA_TOOL) + " play " + (kSourceDir / "book").string() + " --script " +
        (kSourceDir / "tests/book/walkthroughs" / script).string() + " --dir " + progress.string() +
        " --seed " + std::to_string(seed) + " > " + out.string() + " 2> " + err.string();
    const int status = std::system(command.c_str());
    Sitting sitting{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, readAll(err)};
    std::istringstream lines(readAll(out));
    for (std::string line; std::getline(lines, line);) {
        sitting.dumps.push_back(json::parse(line));
    }
    return sitting;
}

int valueOf(const json& dump, int variable) {
    for (const json& changed : dump["variables"]) {
        if (changed["variable"] == variable) {
            return changed["value"];
        }
    }
    return 0;
}

int reachedRestartPoints(const json& dump) {
    int reached = 0;
    for (const json& point : dump["restartPoints"]) {
        reached += point["reached"] != 0 ? 1 : 0;
    }
    return reached;
}

class WalkthroughTest : public ::testing::TestWithParam<Walkthrough> {};

TEST_P(WalkthroughTest, EndsOnItsEndingInItsState) {
    const Walkthrough& walk = GetParam();
    test::TempFolder folder;
    json last;
    for (const char* script : walk.sittings) {
        SCOPED_TRACE(script);
        const Sitting sitting = play(folder, script, walk.seed);
        ASSERT_EQ(sitting.exitCode, 0) << sitting.errors;
        for (const json& dump : sitting.dumps) {
            EXPECT_TRUE(dump["messages"].empty()) << dump["pageTitle"] << ": " << dump["messages"];
        }
        if (!sitting.dumps.empty()) {
            last = sitting.dumps.back();
        }
    }
    ASSERT_FALSE(last.is_null()) << "no dump at the end of the walkthrough";
    EXPECT_EQ(last["currentPage"], walk.endingParagraph + 1);
    EXPECT_EQ(last["pageTitle"], walk.endingTitle);
    EXPECT_TRUE(last["inMainSection"].get<bool>());
    for (const auto& [variable, value] : walk.variables) {
        EXPECT_EQ(valueOf(last, variable), value) << "variable " << variable;
    }
    EXPECT_EQ(reachedRestartPoints(last), walk.restartPointsReached);
}

INSTANTIATE_TEST_SUITE_P(SampleBook, WalkthroughTest, ::testing::ValuesIn(kWalkthroughs),
                         [](const ::testing::TestParamInfo<Walkthrough>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                                     name += c;
                                 } else if (!name.empty() && name.back() != '_') {
                                     name += '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace velmora
