// Small 24-bit BMP files for tests: written field by field, and their size read back from the
// header (how the headless backend learns a bitmap's size).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PlatformTypes.h"

namespace velmora::contract {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

namespace detail {

inline void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

inline std::int32_t get32(const unsigned char* bytes) {
    return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                     std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
}

}  // namespace detail

// A bottom-up 24-bit BMP of one colour.
inline bool writeBmp(const std::string& path, int width, int height, Colour colour) {
    constexpr std::uint32_t kHeaderSize = 14 + 40;
    const std::uint32_t rowSize = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = rowSize * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    detail::put32(out, kHeaderSize + imageSize);
    detail::put32(out, 0);
    detail::put32(out, kHeaderSize);
    detail::put32(out, 40);
    detail::put32(out, static_cast<std::uint32_t>(width));
    detail::put32(out, static_cast<std::uint32_t>(height));
    detail::put16(out, 1);   // planes
    detail::put16(out, 24);  // bits per pixel
    detail::put32(out, 0);   // no compression
    detail::put32(out, imageSize);
    detail::put32(out, 2835);  // 72 dots per inch, in dots per metre
    detail::put32(out, 2835);
    detail::put32(out, 0);
    detail::put32(out, 0);
    for (int y = 0; y < height; ++y) {
        std::uint32_t written = 0;
        for (int x = 0; x < width; ++x, written += 3) {
            out.push_back(colour.blue);
            out.push_back(colour.green);
            out.push_back(colour.red);
        }
        for (; written < rowSize; ++written) {
            out.push_back(0);
        }
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

// Width and height from a BMP's header; empty when the file cannot be read.
inline Size readBmpSize(const std::string& path) {
    unsigned char header[26] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'B' ||
        header[1] != 'M') {
        return Size{};
    }
    return Size{detail::get32(header + 18), std::abs(detail::get32(header + 22))};
}

}  // namespace velmora::contract
