// The progress image: the progress file's exact layout held in memory, 5,644 bytes. Loading
// reads the file into it and copies fields out; saving copies fields in and writes it back
// whole. Every field is read and written with little-endian helpers at its named offset, so
// the layout never depends on a struct's padding, and bytes nobody interprets (the reserved
// bytes and the spare bytes of each variable slot) pass through unchanged.
#pragma once

#include <array>
#include <cstdint>

#include "story/Book.h"

namespace velmora {

class StoryDatabase;

inline constexpr int kProgressImageSize = 5644;
inline constexpr std::uint32_t kProgressVersion = 730;

// What a load found in the bytes that arrived.
enum class ProgressImageState {
    Complete,      // all 5,644 bytes, version 730: restore from them
    Short,         // fewer bytes (an empty file, a killed run, a read error): restore nothing
    OtherVersion,  // all bytes, another version: restore nothing
};

class ProgressImage {
  public:
    // Field offsets. A variable slot is 20 bytes, of which only the flag and value bytes are
    // used; a snapshot block holds variable i's flag and value bytes at 2 × i.
    static constexpr int kSavedPageIndexOffset = 0;
    static constexpr int kSoundSettingOffset = 2;
    static constexpr int kVersionOffset = 28;
    static constexpr int kVariablesOffset = 32;
    static constexpr int kVariableSlotSize = 20;
    static constexpr int kFlagInSlot = 6;
    static constexpr int kValueInSlot = 7;
    static constexpr int kSnapshotsOffset = kVariablesOffset + kVariableSlotSize * kVariableCount;
    static constexpr int kSnapshotBlockSize = 2 * kVariableCount;
    static constexpr int kReachedOffset =
        kSnapshotsOffset + kSnapshotBlockSize * kRestartPointCount;
    static constexpr int kRestartParagraphsOffset = kReachedOffset + kRestartPointCount;
    static_assert(kRestartParagraphsOffset + 2 * kRestartPointCount == kProgressImageSize);

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }

    std::int16_t savedPageIndex() const;
    void setSavedPageIndex(std::int16_t pageIndex);
    // Nonzero: sound effects on. The reader's sound switch lives here and nowhere else.
    std::uint8_t& soundSetting() { return bytes_[kSoundSettingOffset]; }
    std::uint8_t soundSetting() const { return bytes_[kSoundSettingOffset]; }
    std::uint32_t version() const;
    void setVersion(std::uint32_t version);

    // Whether `bytesRead` bytes at the start of the image (as a read from the file left them)
    // can be restored from. Any count other than the whole image is short.
    ProgressImageState state(int bytesRead) const;

    // Copies every variable's flag and value bytes, the snapshots and the restart points'
    // reached flags and paragraphs from the image into the story database, or back.
    void restoreInto(StoryDatabase& story) const;
    void storeFrom(const StoryDatabase& story);

  private:
    static constexpr int flagOffset(int variable) {
        return kVariablesOffset + kVariableSlotSize * variable + kFlagInSlot;
    }
    static constexpr int valueOffset(int variable) {
        return kVariablesOffset + kVariableSlotSize * variable + kValueInSlot;
    }
    static constexpr int snapshotOffset(int restart) {
        return kSnapshotsOffset + kSnapshotBlockSize * restart;
    }
    static constexpr int paragraphOffset(int restart) {
        return kRestartParagraphsOffset + 2 * restart;
    }

    std::array<std::uint8_t, kProgressImageSize> bytes_{};
};

// Restores the story database from the first `bytesRead` bytes of the image, as loading does,
// and returns the page index to start at: the saved one, or the story's start page for a
// short or other-version image (nothing restored) or for a saved page index outside the
// paragraphs (everything else still restored). Touches no file.
int restoreProgress(const ProgressImage& image, int bytesRead, StoryDatabase& story);

}  // namespace velmora
