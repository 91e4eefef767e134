#include "tools/compiler/ResourceFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

namespace velmora::compiler {

namespace {

// The file header, then a core header (to its bits per pixel at 24) or the start of an info
// header (to its bits per pixel at 28).
constexpr std::size_t kBmpHeaderBytes = 30;
// The compression field of an info header, just past the bytes above.
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::size_t kWaveHeaderBytes = 12;
constexpr std::uint32_t kCoreHeaderSize = 12;
// Header sizes of the info header and its later versions.
constexpr std::array<std::uint32_t, 6> kInfoHeaderSizes = {40, 52, 56, 64, 108, 124};
constexpr std::array<std::uint16_t, 6> kBitsPerPixel = {1, 4, 8, 16, 24, 32};

std::uint32_t read32(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
}

std::uint16_t read16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

template <typename Value, std::size_t count>
bool isOneOf(Value value, const std::array<Value, count>& values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

std::string systemReason() {
    return std::generic_category().message(errno);
}

// What the file is, following links; a regular file gives None and its size.
FileCheck statusOf(const std::filesystem::path& file, std::uintmax_t& size) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error && error != std::errc::no_such_file_or_directory) {
        return {FileProblem::Unreadable, error.message()};  // a loop of links, a denied folder
    }
    if (!std::filesystem::exists(status)) {
        return {FileProblem::Missing, ""};
    }
    if (!std::filesystem::is_regular_file(status)) {
        return {FileProblem::NotRegular, ""};
    }
    size = std::filesystem::file_size(file, error);
    if (error) {
        return {FileProblem::Unreadable, error.message()};
    }
    return {};
}

// Reads the first `count` bytes of a regular file; a shorter file is in the wrong format.
template <std::size_t count>
FileCheck readStart(const std::filesystem::path& file, std::array<unsigned char, count>& bytes) {
    std::uintmax_t size = 0;
    FileCheck check = statusOf(file, size);
    if (check.problem != FileProblem::None) {
        return check;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {FileProblem::Unreadable, systemReason()};
    }
    in.read(reinterpret_cast<char*>(bytes.data()), count);
    if (in.bad()) {
        return {FileProblem::Unreadable, systemReason()};
    }
    if (in.gcount() != static_cast<std::streamsize>(count)) {
        return {FileProblem::WrongFormat, ""};
    }
    return {};
}

// Sizes beyond what a picture entry holds are kept just past its range, for the caller to report.
int clampSize(std::int64_t size) {
    return static_cast<int>(std::min<std::int64_t>(size, 1 << 20));
}

// Whether an uncompressed bitmap's file holds every row its header promises (rows are padded to
// four bytes). A compressed one is left to the decoder.
FileCheck checkPixelsPresent(const std::filesystem::path& file, std::uint32_t pixelOffset,
                             std::uint32_t headerSize, BitmapSize size,
                             std::uint16_t bitsPerPixel) {
    if (headerSize != kCoreHeaderSize) {
        std::array<unsigned char, kBmpHeaderBytes + 4> bytes{};
        const FileCheck check = readStart(file, bytes);
        if (check.problem != FileProblem::None) {
            return check;
        }
        const std::uint32_t compression = read32(&bytes[kBmpHeaderBytes]);
        if (compression != kUncompressed && compression != kBitFields) {
            return {};
        }
    }
    const std::uint64_t rowBytes =
        (static_cast<std::uint64_t>(size.width) * bitsPerPixel + 31) / 32 * 4;
    const std::uint64_t needed = pixelOffset + rowBytes * static_cast<std::uint64_t>(size.height);
    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, error);
    if (error) {
        return {FileProblem::Unreadable, error.message()};
    }
    return {fileSize < needed ? FileProblem::CutShort : FileProblem::None, ""};
}

}  // namespace

FileCheck readWholeFile(const std::filesystem::path& file, std::size_t largest,
                        std::string& content) {
    std::uintmax_t size = 0;
    FileCheck check = statusOf(file, size);
    if (check.problem != FileProblem::None) {
        return check;
    }
    if (size > largest) {
        return {FileProblem::TooLarge, ""};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {FileProblem::Unreadable, systemReason()};
    }
    content.assign(static_cast<std::size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(size));
    if (in.bad()) {
        return {FileProblem::Unreadable, systemReason()};
    }
    content.resize(static_cast<std::size_t>(in.gcount()));  // the file may have shrunk meanwhile
    return {};
}

FileCheck readBitmapSize(const std::filesystem::path& file, BitmapSize& size) {
    std::array<unsigned char, kBmpHeaderBytes> bytes{};
    const FileCheck check = readStart(file, bytes);
    if (check.problem != FileProblem::None) {
        return check;
    }
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        return {FileProblem::WrongFormat, ""};
    }
    const std::uint32_t headerSize = read32(&bytes[14]);
    std::uint16_t bitsPerPixel = 0;
    if (headerSize == kCoreHeaderSize) {
        size = {read16(&bytes[18]), read16(&bytes[20])};
        bitsPerPixel = read16(&bytes[24]);
    } else if (isOneOf(headerSize, kInfoHeaderSizes)) {
        // A negative height marks a top-down bitmap; the size is its magnitude.
        const std::int64_t width = static_cast<std::int32_t>(read32(&bytes[18]));
        const std::int64_t height = static_cast<std::int32_t>(read32(&bytes[22]));
        size = {clampSize(width), clampSize(height < 0 ? -height : height)};
        bitsPerPixel = read16(&bytes[28]);
    } else {
        return {FileProblem::WrongFormat, ""};
    }
    const bool good = size.width > 0 && size.height > 0 && isOneOf(bitsPerPixel, kBitsPerPixel);
    if (!good) {
        return {FileProblem::WrongFormat, ""};
    }
    return checkPixelsPresent(file, read32(&bytes[10]), headerSize, size, bitsPerPixel);
}

FileCheck checkWaveFile(const std::filesystem::path& file) {
    std::array<unsigned char, kWaveHeaderBytes> bytes{};
    const FileCheck check = readStart(file, bytes);
    if (check.problem != FileProblem::None) {
        return check;
    }
    const bool wave =
        std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
    return {wave ? FileProblem::None : FileProblem::WrongFormat, ""};
}

}  // namespace velmora::compiler
