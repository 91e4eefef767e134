/*
 * Plays sounds by table index on a headless platform and compares the recorded requests, in order,
 * with one expected list.
 */
#include "shell/SoundPlayback.h"
#include "support/EmptyBook.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"

namespace velmora {
namespace {

struct SoundBook : support::EmptyBook {
    SoundBook() {
        book.soundNames = names;
        book.soundCount = 2;
    }
    const char* names[2] = {"DIGGING", "TRAIN"};
};

// A play becomes its name and any other record "stop", so one comparison of lists checks names,
// order and number of requests.
std::vector<std::string> requests(const HeadlessPlatform& platform) {
    std::vector<std::string> out;
    for (const SoundRecord& sound : platform.sounds()) {
        out.push_back(sound.kind == SoundRecord::Kind::Play ? sound.name : "stop");
    }
    return out;
}

TEST(SoundPlayback, PlaysByNameWhileSoundsAreOnAndStopsAlways) {
    SoundBook sounds;
    StoryDatabase story(sounds.book);
    HeadlessPlatform platform;
    std::uint8_t setting = 1;
    SoundPlayback playback(story, platform.sound(), setting);

    playback.playSound(1);
    playback.playSound(0);
    playback.playSound(2);  // outside the table
    // Like 2, a negative index must add nothing to the list.
    playback.playSound(-1);
    setting = 0;  // the switch is read at every play
    playback.playSound(1);
    // The stop is recorded although the setting is still 0.
    playback.stopSound();
    EXPECT_EQ(requests(platform), (std::vector<std::string>{"TRAIN", "DIGGING", "stop"}));
}

}  // namespace
}  // namespace velmora
