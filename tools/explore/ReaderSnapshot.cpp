/*
 * Copies the story's changing bytes between the live database and a snapshot. The put functions
 * mirror the take functions byte for byte, so a change of layout must be made on both sides. The
 * snapshot's page and section fields are left alone; the caller handles those.
 */
#include "tools/explore/ReaderSnapshot.h"

namespace velmora {

void takeVariables(StoryDatabase& story, ReaderSnapshot& into) {
    for (int variable = 0; variable < kVariableCount; ++variable) {
        const StoryVariable& entry = story.storyVariable(variable);
        // Variable 5 has its flag at byte 10 and its value at byte 11.
        into.variables[2 * variable] = entry.flag;
        into.variables[2 * variable + 1] = entry.value;
    }
}

void putVariables(const ReaderSnapshot& from, StoryDatabase& story) {
    for (int variable = 0; variable < kVariableCount; ++variable) {
        StoryVariable& entry = story.storyVariable(variable);
        entry.flag = from.variables[2 * variable];
        entry.value = from.variables[2 * variable + 1];
    }
}

void takeStoryBytes(StoryDatabase& story, ReaderSnapshot& into) {
    takeVariables(story, into);
    for (int point = 0; point < kRestartPointCount; ++point) {
        const RestartPoint& restart = story.restartPoint(point);
        // Made unsigned before it is split, so a negative paragraph survives too: 300 becomes 44
        // and 1, and -1 becomes 255 and 255, which the cast in putStoryBytes() turns back into -1.
        const auto paragraph = static_cast<std::uint16_t>(restart.paragraph);
        into.restartPoints[3 * point] = restart.reached;
        into.restartPoints[3 * point + 1] = static_cast<std::uint8_t>(paragraph & 0xFF);
        into.restartPoints[3 * point + 2] = static_cast<std::uint8_t>(paragraph >> 8);
        into.snapshots[point] = story.snapshot(point);
    }
}

void putStoryBytes(const ReaderSnapshot& from, StoryDatabase& story) {
    putVariables(from, story);
    for (int point = 0; point < kRestartPointCount; ++point) {
        RestartPoint& restart = story.restartPoint(point);
        restart.reached = from.restartPoints[3 * point];
        restart.paragraph = static_cast<std::int16_t>(from.restartPoints[3 * point + 1] |
                                                      (from.restartPoints[3 * point + 2] << 8));
        story.snapshot(point) = from.snapshots[point];
    }
}

}  // namespace velmora
