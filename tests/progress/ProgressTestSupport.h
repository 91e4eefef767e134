// What the progress tests share: a hand-made book, progress files made byte by byte, and the
// story database's changing state read out for comparison. Offsets here are written out from
// the file's layout on purpose, independent of the constants in ProgressImage.h.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "progress/ProgressFile.h"
#include "story/StoryDatabase.h"
#include "support/EmptyBook.h"

namespace velmora::test {

using Bytes = std::vector<std::uint8_t>;

// 107 variables (one a number, one a value list) and 16 restart points with names and
// starting paragraphs, so that "nothing restored" can be told from "restored zeros".
struct ProgressBook : support::EmptyBook {
    static constexpr int kCoins = 4;  // a number variable

    ProgressBook() {
        variables[0] = {"alive", VariableKind::ValueList, 2, 0, 10, aliveValues, nullptr};
        variables[kCoins] = {"coins", VariableKind::Number, 0, -100, 11, nullptr, nullptr};
        for (int n = 0; n < kRestartPointCount; ++n) {
            restarts[n] = {"restart", static_cast<std::int16_t>(20 + n)};
        }
    }
    ProgressBook(const ProgressBook&) = delete;
    ProgressBook& operator=(const ProgressBook&) = delete;

    const char* aliveValues[2] = {"yes", "no"};
};

// Everything of the story database that the progress file carries.
struct StoryState {
    Bytes flags, values, snapshots, reached;
    std::vector<std::int16_t> paragraphs;
};

inline StoryState captureState(StoryDatabase& story) {
    StoryState state;
    for (int i = 0; i < kVariableCount; ++i) {
        state.flags.push_back(story.storyVariable(i).flag);
        state.values.push_back(story.storyVariable(i).value);
    }
    for (int n = 0; n < kRestartPointCount; ++n) {
        const VariableSnapshot& pairs = story.snapshot(n);
        state.snapshots.insert(state.snapshots.end(), pairs.begin(), pairs.end());
        state.reached.push_back(story.restartPoint(n).reached);
        state.paragraphs.push_back(story.restartPoint(n).paragraph);
    }
    return state;
}

inline std::int16_t little16(const Bytes& bytes, int offset) {
    return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::uint32_t little32(const Bytes& bytes, int offset) {
    return static_cast<std::uint32_t>(bytes[offset]) | (bytes[offset + 1] << 8) |
           (bytes[offset + 2] << 16) | (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

inline void putLittle16(Bytes& bytes, int offset, std::int16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

inline void putLittle32(Bytes& bytes, int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The story state a complete file should restore, read from its bytes.
inline StoryState stateInFile(const Bytes& file) {
    StoryState state;
    for (int i = 0; i < kVariableCount; ++i) {
        state.flags.push_back(file[38 + 20 * i]);
        state.values.push_back(file[39 + 20 * i]);
    }
    for (int n = 0; n < kRestartPointCount; ++n) {
        for (int i = 0; i < kVariableCount; ++i) {
            state.snapshots.push_back(file[2172 + 214 * n + 2 * i]);
            state.snapshots.push_back(file[2172 + 214 * n + 2 * i + 1]);
        }
        state.reached.push_back(file[5596 + n]);
        state.paragraphs.push_back(little16(file, 5612 + 2 * n));
    }
    return state;
}

inline void expectSameState(const StoryState& actual, const StoryState& expected) {
    EXPECT_EQ(actual.flags, expected.flags);
    EXPECT_EQ(actual.values, expected.values);
    EXPECT_EQ(actual.snapshots, expected.snapshots);
    EXPECT_EQ(actual.reached, expected.reached);
    EXPECT_EQ(actual.paragraphs, expected.paragraphs);
}

// `size` bytes where no two neighbours are alike and every byte value occurs, with the saved
// page index and version fields set when they fit.
inline Bytes patternedFile(int size, std::int16_t pageIndex, std::uint32_t version) {
    Bytes bytes(size);
    for (int k = 0; k < size; ++k) {
        bytes[k] = static_cast<std::uint8_t>(k * 31 + 7);
    }
    if (size >= 2) {
        putLittle16(bytes, 0, pageIndex);
    }
    if (size >= 32) {
        putLittle32(bytes, 28, version);
    }
    return bytes;
}

inline std::filesystem::path progressPath(const std::filesystem::path& folder) {
    return folder / ProgressFile::kFileName;
}

inline void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::filesystem::path> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    return names;
}

// Which file is under the name and when it was last written, to show that nothing touched it.
struct FileIdentity {
    ino_t inode = 0;
    timespec modified{};
    bool operator==(const FileIdentity& other) const {
        return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

inline FileIdentity identityOf(const std::filesystem::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return {status.st_ino, status.st_mtim};
}

// Dates the file back, so that any later write shows in its modification time.
inline void backdate(const std::filesystem::path& file) {
    const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), longAgo, 0), 0) << file;
}

}  // namespace velmora::test
