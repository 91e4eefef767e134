/*
 * Moves story progress between the file image and the story database. Loading goes through
 * restoreProgress(), which asks state() first and changes the database only for a whole image of
 * the right version; saving goes through storeFrom(), which fills in the variables, snapshots and
 * restart points. The saved page, sound setting and version have accessors of their own, and
 * storeFrom() leaves them alone, so whoever prepares an image for saving sets them separately.
 */
#include "progress/ProgressImage.h"

#include <algorithm>

#include "story/StoryDatabase.h"

namespace velmora {

// The layout is the file's: these offsets may never move.
static_assert(ProgressImage::kSnapshotsOffset == 2172);
// The offsets fit 107 variables and 16 restart points: 32 + 20 × 107 = 2172, 2172 + 16 × 214 =
// 5596, and 5596 + 16 = 5612.
static_assert(ProgressImage::kReachedOffset == 5596);
static_assert(ProgressImage::kRestartParagraphsOffset == 5612);
static_assert(ProgressImage::kSnapshotBlockSize == kSnapshotSize);

namespace {

std::uint16_t readLittle16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

void writeLittle16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

// Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit. Version 730 is stored as DA 02 00 00.
std::uint32_t readLittle32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

void writeLittle32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

// StoryDatabase looks its restart points and snapshots up through non-const accessors only.
// For numbers inside its tables those lookups write nothing, so saving may read through them.
StoryDatabase& readOnly(const StoryDatabase& story) {
    return const_cast<StoryDatabase&>(story);
}

}  // namespace

std::int16_t ProgressImage::savedPageIndex() const {
    return static_cast<std::int16_t>(readLittle16(&bytes_[kSavedPageIndexOffset]));
}

// A negative index survives the unsigned detour: -1 is stored as FF FF and read back as -1.
void ProgressImage::setSavedPageIndex(std::int16_t pageIndex) {
    writeLittle16(&bytes_[kSavedPageIndexOffset], static_cast<std::uint16_t>(pageIndex));
}

std::uint32_t ProgressImage::version() const {
    return readLittle32(&bytes_[kVersionOffset]);
}

void ProgressImage::setVersion(std::uint32_t version) {
    writeLittle32(&bytes_[kVersionOffset], version);
}

ProgressImageState ProgressImage::state(int bytesRead) const {
    // The count is tested before the version, since a short read may have ended before the bytes
    // at offset 28.
    if (bytesRead != kProgressImageSize) {
        return ProgressImageState::Short;
    }
    return version() == kProgressVersion ? ProgressImageState::Complete
                                         : ProgressImageState::OtherVersion;
}

void ProgressImage::restoreInto(StoryDatabase& story) const {
    for (int i = 0; i < kVariableCount; ++i) {
        StoryVariable& variable = story.storyVariable(i);
        // Variable 3, for example, has its flag at 32 + 20 × 3 + 6 = 98 and its value at 99.
        variable.flag = bytes_[flagOffset(i)];
        variable.value = bytes_[valueOffset(i)];
    }
    for (int n = 0; n < kRestartPointCount; ++n) {
        const std::uint8_t* block = &bytes_[snapshotOffset(n)];
        std::copy(block, block + kSnapshotBlockSize, story.snapshot(n).begin());
        RestartPoint& restart = story.restartPoint(n);
        restart.reached = bytes_[kReachedOffset + n];
        restart.paragraph = static_cast<std::int16_t>(readLittle16(&bytes_[paragraphOffset(n)]));
    }
}

void ProgressImage::storeFrom(const StoryDatabase& story) {
    for (int i = 0; i < kVariableCount; ++i) {
        const StoryVariable& variable = story.storyVariable(i);
        bytes_[flagOffset(i)] = variable.flag;
        bytes_[valueOffset(i)] = variable.value;
    }
    StoryDatabase& readable = readOnly(story);
    // n stays below kRestartPointCount, which is the condition for reading through readOnly().
    for (int n = 0; n < kRestartPointCount; ++n) {
        const VariableSnapshot& pairs = readable.snapshot(n);
        std::copy(pairs.begin(), pairs.end(), &bytes_[snapshotOffset(n)]);
        const RestartPoint& restart = readable.restartPoint(n);
        bytes_[kReachedOffset + n] = restart.reached;
        writeLittle16(&bytes_[paragraphOffset(n)], static_cast<std::uint16_t>(restart.paragraph));
    }
}

int restoreProgress(const ProgressImage& image, int bytesRead, StoryDatabase& story) {
    if (image.state(bytesRead) != ProgressImageState::Complete) {
        return kStoryStartPage;
    }
    image.restoreInto(story);
    const int saved = image.savedPageIndex();
    return saved >= kFirstPageIndex && saved <= kLastPageIndex ? saved : kStoryStartPage;
}

}  // namespace velmora
