// Painting on the Qt backend: the reader's drawing reaches the page's backing image as Qt would
// draw it, outside Qt's paint events.
#include <QFontInfo>
#include <QPainter>

#include "QtWindowFixture.h"
#include "contract/BmpFiles.h"
#include "contract/FixtureFolder.h"
#include "platform/qt/FontTable.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;

class QtPaintingTest : public QtWindowFixture {};

// The part `rect` of the page as Qt draws `text` there in the default font.
QImage expectedText(QSize pageSize, QRect rect, const QString& text, int qtFlags) {
    // QImage equality needs equal size and format as well as equal pixels, so this image is RGB32
    // and is drawn like the page, black on white.
    QImage image(pageSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(FontTable::makeFont(FontTable::kDefaultPixelSize, 400));
    painter.setPen(Qt::black);
    painter.drawText(rect, qtFlags, text);
    painter.end();
    // Only the rectangle is handed back, so tests compare it with the same cut of the page, and
    // drawing elsewhere does not count.
    return image.copy(rect);
}

TEST_F(QtPaintingTest, AnAmpersandIsDrawnAsItselfWithNoPrefixAndMarksAMnemonicWithout) {
    // Both name the same area: QRect takes a width and a height, Rect takes right and bottom
    // edges, so 200 by 30 at (10, 10) ends at 210 and 40.
    const QRect rect(10, 10, 200, 30);
    const Rect place{10, 10, 210, 40};
    const int qtFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    const QImage asItself =
        expectedText(page().size(), rect, QStringLiteral("Salt & Pepper"), qtFlags);
    // If the ampersand vanished, two blanks would be left. The two pictures must differ, or the
    // comparisons below could not tell the cases apart.
    ASSERT_NE(asItself, expectedText(page().size(), rect, QStringLiteral("Salt  Pepper"), qtFlags))
        << "the ampersand shows";

    paintWith([&](Surface& surface) {
        surface.drawText("Salt & Pepper", 13, place, kTextSingleLine | kTextNoPrefix);
    });
    EXPECT_EQ(page().copy(rect), asItself);

    paintWith(
        [&](Surface& surface) { surface.drawText("Salt && Pepper", 14, place, kTextSingleLine); });
    EXPECT_EQ(page().copy(rect), asItself) << "without no-prefix, && draws one ampersand";
}

TEST_F(QtPaintingTest, TextIsPlacedByItsAlignmentFlags) {
    const QRect rect(0, 50, 300, 40);
    const Rect place{0, 50, 300, 90};
    struct Case {
        unsigned flags;
        int qtFlags;
    };
    const Case cases[] = {
        {kTextLeft | kTextTop | kTextSingleLine, Qt::AlignLeft | Qt::AlignTop},
        {kTextCenter | kTextTop | kTextSingleLine, Qt::AlignHCenter | Qt::AlignTop},
        {kTextRight | kTextVerticalCenter | kTextSingleLine, Qt::AlignRight | Qt::AlignVCenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        paintWith(
            [&](Surface& surface) { surface.drawText("Door", 4, place, c.flags | kTextNoPrefix); });
        EXPECT_EQ(page().copy(rect), expectedText(page().size(), rect, QStringLiteral("Door"),
                                                  c.qtFlags | Qt::TextSingleLine));
    }
}

TEST_F(QtPaintingTest, InvertingTwiceGivesThePageBack) {
    // Right and bottom edges are exclusive: pixel (9, 9) is the last one inverted and (10, 10)
    // stays white.
    paintWith([](Surface& surface) { surface.invertRect(Rect{0, 0, 10, 10}); });
    EXPECT_TRUE(isBlack(page(), 0, 0));
    EXPECT_TRUE(isBlack(page(), 9, 9));
    EXPECT_TRUE(isWhite(page(), 10, 10));
    // Both inversions sit in one paint. Had the black square of the first paint survived into this
    // one, two inversions would have left it black.
    paintWith([](Surface& surface) {
        surface.invertRect(Rect{0, 0, 10, 10});
        surface.invertRect(Rect{0, 0, 10, 10});
    });
    EXPECT_TRUE(isWhite(page(), 5, 5)) << "the paint erases to white first";
}

TEST_F(QtPaintingTest, BitmapsAreCopiedAtTheirPlaceAndSize) {
    contract::FixtureFolder folder;
    ASSERT_TRUE(contract::writeBmp(folder.file("red.bmp"), 3, 2, contract::Colour{255, 0, 0}));
    qt().registerBitmap(1, QString::fromStdString(folder.file("red.bmp")));
    const BitmapHandle red = qt().drawing().loadBitmap(1);
    ASSERT_NE(red, 0);
    paintWith([&](Surface& surface) {
        // Width 3 and height 2 at (5, 5) cover columns 5 to 7 and rows 5 to 6, so (8, 5) and (5,
        // 7) stay white. The second copy is two wide: it covers columns 20 and 21 and leaves 22
        // white.
        surface.drawBitmap(red, 5, 5, 3, 2);
        surface.drawBitmap(red, 20, 5, 2, 2);  // only part of it
    });
    const QImage image = page();
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(7, 6), qRgb(255, 0, 0));
    EXPECT_TRUE(isWhite(image, 8, 5));
    EXPECT_TRUE(isWhite(image, 5, 7));
    EXPECT_EQ(image.pixel(21, 6), qRgb(255, 0, 0));
    EXPECT_TRUE(isWhite(image, 22, 5));
}

TEST_F(QtPaintingTest, AScrollMovesThePixelsAndRepaintsOnlyTheUncoveredStrip) {
    const Rect client = qt().window().clientRect();
    // The text area stops 25 rows short of the client's bottom. The rows below it are outside the
    // clip and show whether the scroll keeps to it.
    const Rect textArea{0, 0, client.right, client.bottom - 25};
    paintWith([&](Surface& surface) {
        surface.invertRect(client);                           // black page
        surface.invertRect(Rect{0, 100, client.right, 101});  // one white row
        surface.invertRect(Rect{0, textArea.bottom + 5, client.right, textArea.bottom + 6});
    });
    // Forgets the first paint's events, so the log holds just what the scroll causes: one paint.
    events.log.clear();
    events.paint = [this] {
        qt().drawing().beginPaint();  // draws nothing: shows what the paint erased
        qt().drawing().endPaint();
    };
    qt().scrollBar().scrollClientArea(-16, textArea);
    settle(qt());  // the strip is painted from the event loop when nobody calls updateNow
    EXPECT_THAT(events.log, ElementsAre("paint", "paint end"));

    const QImage image = page();
    // Moving by -16 takes row 100 to row 84. The last row with moved pixels is bottom - 17, filled
    // from bottom - 1; the 16 rows from bottom - 16 to bottom - 1 are uncovered and erased.
    EXPECT_TRUE(isWhite(image, 50, 84)) << "the white row moved up with the pixels";
    EXPECT_TRUE(isBlack(image, 50, 100));
    EXPECT_TRUE(isBlack(image, 50, textArea.bottom - 17));
    EXPECT_TRUE(isWhite(image, 50, textArea.bottom - 16)) << "the uncovered strip is erased";
    EXPECT_TRUE(isWhite(image, 50, textArea.bottom - 1));
    EXPECT_TRUE(isWhite(image, 50, textArea.bottom + 5)) << "nothing outside the clip moves";
    EXPECT_TRUE(isBlack(image, 50, textArea.bottom));
}

TEST_F(QtPaintingTest, OwnerDrawnButtonsDrawThroughOnDrawItemInsideTheirBorder) {
    const ControlHandle framed =
        create(ControlKind::OwnerDrawnButton, 5000, Rect{10, 10, 70, 34}, "", true);
    const ControlHandle picture =
        create(ControlKind::OwnerDrawnButton, 5001, Rect{10, 50, 70, 74}, "", false);
    std::vector<std::string> drawn;
    events.drawItem = [&](int commandId, Surface& surface, Rect rect) {
        drawn.push_back(std::to_string(commandId) + " " + std::to_string(rect.width()) + "x" +
                        std::to_string(rect.height()));
        surface.invertRect(rect);
    };
    // Grabbing a widget makes it render, which calls the draw handler, so the order of the grabs
    // is the order of the entries in drawn.
    const QImage framedImage = qt().controls().widget(framed)->grab().toImage();
    const QImage pictureImage = qt().controls().widget(picture)->grab().toImage();
    // Both buttons are 60 by 24. The framed one gives up one pixel on each side to its border, so
    // its handler is offered 58 by 22.
    EXPECT_THAT(drawn, ElementsAre("5000 58x22", "5001 60x24"));
    EXPECT_TRUE(isBlack(framedImage, 0, 0)) << "the border";
    EXPECT_TRUE(isBlack(framedImage, 30, 12)) << "the inverted inside";
    EXPECT_TRUE(isBlack(pictureImage, 0, 0)) << "no border: the reader draws up to the edge";
}

TEST_F(QtPaintingTest, FontsAreDejaVuSansByPixelHeightAndWeight) {
    struct Case {
        int weight;
        QFont::Weight expected;
    };
    const Case cases[] = {{300, QFont::Normal},  // no faint face for body text
                          {400, QFont::Normal},
                          {700, QFont::Bold},
                          {0, QFont::Normal},
                          {900, QFont::Black}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        const QFont font = FontTable::makeFont(21, c.weight);
        EXPECT_EQ(font.weight(), c.expected);
        EXPECT_EQ(font.pixelSize(), 21);
        // QFontInfo tells which font was really matched, not which was asked for, so a missing
        // DejaVu Sans fails here.
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    }
}

TEST_F(QtPaintingTest, TheWindowFontHasTheMetricsThePageWasLaidOutFor) {
    // The values are compared exactly, so another font or pixel size behind the default would show
    // up here.
    const FontMetrics metrics = qt().drawing().defaultFontMetrics();
    EXPECT_EQ(metrics.height, 16);
    EXPECT_EQ(metrics.averageCharWidth, 7);
    EXPECT_EQ(qt().drawing().verticalDpi(), 96) << "the offscreen screen";
}

}  // namespace
}  // namespace velmora::test
