// Reads the BMP files the reader's pictures and buttons come in (uncompressed, 24 bits per
// pixel) straight into an RGB32 image, the page image's format.
//
// Going through QImageReader costs a device, a handler and reads row by row for every file;
// reading the bytes at once and turning each row over is several times faster, and it is paid
// while the first page is being built. Any other kind of file is left to Qt.
#pragma once

#include <QByteArray>
#include <QImage>

namespace velmora {

class BmpDecoder {
  public:
    // The picture in `bytes`, or a null image when they are not an uncompressed 24-bit BMP
    // with an info header (40 bytes or one of its longer versions) and all its rows.
    static QImage decode24(const QByteArray& bytes);
};

}  // namespace velmora
