// What a reader is about to show: the page the next build makes, the main section's page, the
// section, and every byte of the story that a build reads or a click changes (each variable's
// flag and value, the restart points and their snapshots). It is taken just before a page is
// built, so building the page again from it does the same things again.
#pragma once

#include <array>
#include <cstdint>

#include "story/Book.h"
#include "story/StoryDatabase.h"

namespace velmora {

// Each restart point as three bytes: reached, then its paragraph (low byte, high byte).
inline constexpr int kRestartBytes = 3 * kRestartPointCount;
using RestartBytes = std::array<std::uint8_t, kRestartBytes>;
using SnapshotBlocks = std::array<VariableSnapshot, kRestartPointCount>;

struct ReaderSnapshot {
    std::int16_t currentPage = kStoryStartPage;
    std::int16_t mainPage = kStoryStartPage;
    bool inMainSection = true;
    VariableSnapshot variables{};
    RestartBytes restartPoints{};
    SnapshotBlocks snapshots{};

    int paragraph() const { return currentPage - 1; }
    bool operator==(const ReaderSnapshot&) const = default;
};

// Copies the story's changing bytes into a snapshot, or back.
// (The story's lookups are not const; taking the bytes changes nothing.)
void takeStoryBytes(StoryDatabase& story, ReaderSnapshot& into);
void putStoryBytes(const ReaderSnapshot& from, StoryDatabase& story);
// The variables alone: what a click can change (the restart points and their snapshots change
// only while a page is built).
void takeVariables(StoryDatabase& story, ReaderSnapshot& into);
void putVariables(const ReaderSnapshot& from, StoryDatabase& story);

}  // namespace velmora
