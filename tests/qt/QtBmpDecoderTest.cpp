// The reader reads its 24-bit BMPs itself: every bitmap of the repository comes out exactly as
// Qt's own reader gives it, and what it cannot read is left to Qt.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>

#include "platform/qt/BmpDecoder.h"

namespace velmora::test {
namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(QtBmpDecoder, EveryBitmapOfTheRepositoryMatchesQtsReading) {
    int compared = 0;
    for (const char* folder : {"/resources/bitmaps", "/book/pictures"}) {
        QDirIterator files(QString(VELMORA_SOURCE_DIR) + folder, {"*.bmp"}, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            SCOPED_TRACE(path.toStdString());
            const QImage ours = BmpDecoder::decode24(fileBytes(path));
            const QImage qts = QImage(path).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(ours.isNull());
            EXPECT_EQ(ours.convertToFormat(QImage::Format_RGB32), qts);
            ++compared;
        }
    }
    EXPECT_GE(compared, 13);  // the nine bar bitmaps and the book's pictures
}

TEST(QtBmpDecoder, WhatIsNotAWholeUncompressed24BitBmpIsLeftToQt) {
    const QByteArray good = fileBytes(QString(VELMORA_SOURCE_DIR) + "/resources/bitmaps/1107.bmp");
    QByteArray eightBit = good;
    eightBit[28] = 8;  // bits per pixel
    QByteArray pixelsInHeader = good;
    pixelsInHeader[10] = 51;  // the pixels' offset, three bytes short of the headers' end
    const QByteArray cases[] = {QByteArray(), QByteArray("GIF89a"), good.left(good.size() - 1),
                                eightBit, pixelsInHeader};
    for (const QByteArray& bytes : cases) {
        EXPECT_TRUE(BmpDecoder::decode24(bytes).isNull()) << bytes.size() << " bytes";
    }
}

}  // namespace
}  // namespace velmora::test
