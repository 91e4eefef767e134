#include "tools/compiler/ResourceFiles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace velmora::compiler {

namespace {

constexpr std::size_t kBmpHeaderBytes = 26;  // file header and the size fields of either header
constexpr std::size_t kWaveHeaderBytes = 12;
constexpr std::uint32_t kCoreHeaderSize = 12;

std::uint32_t read32(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
}

std::uint16_t read16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Reads the first `count` bytes; a shorter file is in the wrong format.
template <std::size_t count>
FileProblem readStart(const std::filesystem::path& file, std::array<unsigned char, count>& bytes) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return FileProblem::Missing;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file, error)) {
        return FileProblem::Unreadable;
    }
    in.read(reinterpret_cast<char*>(bytes.data()), count);
    if (in.bad()) {
        return FileProblem::Unreadable;
    }
    return in.gcount() == static_cast<std::streamsize>(count) ? FileProblem::None
                                                              : FileProblem::WrongFormat;
}

// Sizes beyond what a picture entry holds are kept just past its range, for the caller to report.
int clampSize(std::int64_t size) {
    return static_cast<int>(std::min<std::int64_t>(size, 1 << 20));
}

}  // namespace

FileProblem readBitmapSize(const std::filesystem::path& file, BitmapSize& size) {
    std::array<unsigned char, kBmpHeaderBytes> bytes{};
    const FileProblem problem = readStart(file, bytes);
    if (problem != FileProblem::None) {
        return problem;
    }
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        return FileProblem::WrongFormat;
    }
    const std::uint32_t headerSize = read32(&bytes[14]);
    if (headerSize == kCoreHeaderSize) {
        size = {read16(&bytes[18]), read16(&bytes[20])};
    } else if (headerSize >= 40) {
        // A negative height marks a top-down bitmap; the size is its magnitude.
        const std::int64_t width = static_cast<std::int32_t>(read32(&bytes[18]));
        const std::int64_t height = static_cast<std::int32_t>(read32(&bytes[22]));
        size = {clampSize(width), clampSize(height < 0 ? -height : height)};
    } else {
        return FileProblem::WrongFormat;
    }
    return size.width > 0 && size.height > 0 ? FileProblem::None : FileProblem::WrongFormat;
}

FileProblem checkWaveFile(const std::filesystem::path& file) {
    std::array<unsigned char, kWaveHeaderBytes> bytes{};
    const FileProblem problem = readStart(file, bytes);
    if (problem != FileProblem::None) {
        return problem;
    }
    const bool wave =
        std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
    return wave ? FileProblem::None : FileProblem::WrongFormat;
}

}  // namespace velmora::compiler
