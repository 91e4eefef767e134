// Decodes any bytes with the Qt backend's own BMP reader: it must never crash or read past the
// bytes, it gives either nothing or an image of the size the header gives, and for a file Qt's
// own BMP reader also takes (plain 40-byte info header) both show the same pixels.
#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "platform/qt/BmpDecoder.h"

namespace {

std::int32_t read32(const std::uint8_t* at) {
    return static_cast<std::int32_t>(at[0] | (at[1] << 8) | (at[2] << 16) |
                                     (std::uint32_t{at[3]} << 24));
}

void checkAgainstQt(const QByteArray& bytes, const QImage& decoded) {
    QImage reference;
    if (!reference.loadFromData(bytes, "BMP")) {
        return;
    }
    if (reference.convertToFormat(QImage::Format_RGB32) != decoded) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QImage decoded = velmora::BmpDecoder::decode24(bytes);
    if (decoded.isNull()) {
        return 0;
    }
    const std::int32_t width = read32(data + 18);
    const std::int32_t height = read32(data + 22);
    if (decoded.width() != width || decoded.height() != (height < 0 ? -height : height) ||
        decoded.format() != QImage::Format_RGB32) {
        __builtin_trap();
    }
    if (read32(data + 14) == 40) {
        checkAgainstQt(bytes, decoded);
    }
    return 0;
}
