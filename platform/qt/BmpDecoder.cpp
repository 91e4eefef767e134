/*
 * Turns the bytes of an uncompressed 24-bit BMP into an RGB32 image. The header fields are checked
 * first, then the place and extent of the pixels against the byte count, and only then is the
 * image allocated and filled row by row. A failed check gives a null image, on which readImageFile
 * lets Qt try the file.
 */
#include "platform/qt/BmpDecoder.h"

#include <cstdint>
#include <cstdlib>

namespace velmora {

namespace {

constexpr qsizetype kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
constexpr int kBitsPerPixel = 24;
constexpr std::int32_t kLargestSide = 32768;

std::uint32_t read16(const uchar* at) {
    return at[0] | (at[1] << 8);
}

std::uint32_t read32(const uchar* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (std::uint32_t{at[3]} << 24);
}

}  // namespace

QImage BmpDecoder::decode24(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    // The 54 bytes asked for here cover every header field read below, the last of which ends 46
    // bytes in.
    if (size < kFileHeaderBytes + kInfoHeaderBytes || data[0] != 'B' || data[1] != 'M') {
        return QImage();
    }
    const uchar* info = data + kFileHeaderBytes;
    const std::uint32_t pixelsAt = read32(data + 10);
    const auto width = static_cast<std::int32_t>(read32(info + 4));
    const auto height = static_cast<std::int32_t>(read32(info + 8));  // < 0: rows top down
    if (read32(info) < kInfoHeaderBytes || read16(info + 12) != 1 ||
        read16(info + 14) != kBitsPerPixel || read32(info + 16) != kUncompressed || width <= 0 ||
        width > kLargestSide || height == 0 || height < -kLargestSide || height > kLargestSide) {
        return QImage();
    }
    const int rows = std::abs(height);
    // Rows are padded to a multiple of four bytes: a width of 5 has 15 bytes of colour and takes
    // 16.
    const qsizetype rowBytes = (static_cast<qsizetype>(width) * 3 + 3) & ~qsizetype{3};
    // The offset is held against the size before it is subtracted, so the room left for rows
    // cannot be negative.
    if (pixelsAt < kFileHeaderBytes + read32(info) || pixelsAt > static_cast<std::uint64_t>(size) ||
        rowBytes * rows > size - static_cast<qsizetype>(pixelsAt)) {
        return QImage();  // pixels inside the headers, or cut short
    }
    QImage image(width, rows, QImage::Format_RGB32);
    if (image.isNull()) {
        return QImage();
    }
    image.setDotsPerMeterX(static_cast<int>(read32(info + 24)));  // 0 (unknown) is ignored
    image.setDotsPerMeterY(static_cast<int>(read32(info + 28)));
    for (int y = 0; y < rows; ++y) {
        // A positive height means the bottom row is stored first: with 3 rows, y 0 reads file row
        // 2.
        const int fileRow = height > 0 ? rows - 1 - y : y;
        const uchar* in = data + pixelsAt + rowBytes * fileRow;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 3) {
            out[x] = qRgb(in[2], in[1], in[0]);  // stored blue, green, red
        }
    }
    return image;
}

}  // namespace velmora
