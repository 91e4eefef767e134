// The committed resource files against the table in ProgramResources.h: every bitmap is a
// plain 24-bit BMP of the listed size with a darker frame, the disabled buttons are greyed
// versions of the enabled ones, the icon PNGs have the listed sizes, and the menu is complete.
#include "resources/ProgramResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velmora {
namespace {

using Bytes = std::vector<unsigned char>;

// VELMORA_SOURCE_DIR is joined in front so that the files are found whatever folder the test
// program is started from.
std::string sourcePath(const std::string& relative) {
    return std::string(VELMORA_SOURCE_DIR) + "/" + relative;
}

// A file that cannot be opened gives an empty vector instead of an error. The callers notice by
// length: decodeBmp refuses it, and the PNG test asks for at least 33 bytes.
Bytes readBytes(const std::string& relative) {
    std::ifstream in(sourcePath(relative), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// There is no bounds check, so the caller must know that at + 3 lies inside the data. The top byte
// is cast to unsigned before the shift because a value of 128 or more moved up 24 bits does not
// fit a signed int.
std::uint32_t littleEndian32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

std::uint16_t littleEndian16(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

std::uint32_t bigEndian32(const Bytes& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// The channels are int rather than bytes so that differences such as e.r - d.r can go negative
// before std::abs.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// A decoded 24-bit BMP; `error` says what was wrong with the file, empty when it is valid.
struct BmpImage {
    std::string error;
    int width = 0;
    int height = 0;
    // Stays empty when `error` is set, so tests check `error` before they index or average the
    // pixels.
    std::vector<Rgb> pixels;  // top row first

    // Row by row and unchecked: in a 40 pixel wide image, x = 0, y = 1 is index 40.
    const Rgb& at(int x, int y) const { return pixels[y * width + x]; }
};

// The file header and the info header together, 54 bytes. A file at least this long can be read at
// each of the fixed header offsets used in decodeBmp.
constexpr std::size_t kBmpHeadersSize = 14 + 40;

// Checks the headers from the outside in and returns at the first mismatch; pixels are read only
// once the file's length is proven to fit the stated size.
BmpImage decodeBmp(const Bytes& file) {
    BmpImage image;
    // The length is tested first, so an empty or very short file never reaches the indexing after
    // it.
    if (file.size() < kBmpHeadersSize || file[0] != 'B' || file[1] != 'M') {
        image.error = "not a BMP file";
        return image;
    }
    // In order: info header size, colour planes, bits per pixel and compression.
    if (littleEndian32(file, 14) != 40 || littleEndian16(file, 26) != 1 ||
        littleEndian16(file, 28) != 24 || littleEndian32(file, 30) != 0) {
        image.error = "not an uncompressed 24-bit BMP with a 40-byte info header";
        return image;
    }
    // Both fields are signed in the format. A negative height means rows stored top to bottom,
    // which the next check refuses together with zero sizes.
    image.width = static_cast<std::int32_t>(littleEndian32(file, 18));
    image.height = static_cast<std::int32_t>(littleEndian32(file, 22));
    if (image.width <= 0 || image.height <= 0) {
        image.error = "not a bottom-up BMP of positive size";
        return image;
    }
    // Each stored row is padded to a multiple of 4 bytes: a width of 40 takes 120 bytes as it is,
    // while 41 needs 123 and takes 124.
    const std::size_t rowSize = (std::size_t(image.width) * 3 + 3) / 4 * 4;
    const std::size_t offset = littleEndian32(file, 10);
    // The size must match exactly, both in the header's own field and as computed. With pixels at
    // offset 54, a 40 by 22 image is 54 + 120 * 22 = 2694 bytes. This is what keeps the loop below
    // inside the file.
    if (offset < kBmpHeadersSize || littleEndian32(file, 2) != file.size() ||
        file.size() != offset + rowSize * image.height) {
        image.error = "file size does not match the header";
        return image;
    }
    for (int y = 0; y < image.height; ++y) {
        // Rows are stored bottom first, so y = 0 of a 22 row image comes from stored row 21.
        const std::size_t row = offset + rowSize * (image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            const std::size_t p = row + 3 * std::size_t(x);
            // The file holds blue, green, red; the order is turned round for Rgb.
            image.pixels.push_back({file[p + 2], file[p + 1], file[p]});
        }
    }
    return image;
}

BmpImage loadBmp(const char* relative) {
    return decodeBmp(readBytes(relative));
}

// Perceived brightness, 0 to 255, as the weights add up to 1000. The division drops the fraction:
// pure red gives 76.
int luma(const Rgb& c) {
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

// Mean HSV saturation over the whole picture, 0 (all grey) to 1.
double meanSaturation(const BmpImage& image) {
    double sum = 0;
    for (const Rgb& c : image.pixels) {
        const int high = std::max({c.r, c.g, c.b});
        const int low = std::min({c.r, c.g, c.b});
        // Black has no saturation and would divide by zero, so it counts as 0. A pixel of 200,
        // 100, 100 gives 0.5.
        sum += high == 0 ? 0.0 : double(high - low) / high;
    }
    return sum / double(image.pixels.size());
}

// The checks below are only as good as the decoder: it must refuse files a reader would choke
// on, so that a broken generator shows up here.
TEST(ProgramResourcesTest, DecoderRefusesDamagedBitmaps) {
    const Bytes good = readBytes(kProgramBitmaps[0].file);
    // The untouched file must decode first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_EQ(decodeBmp(good).error, "");
    struct Damage {
        const char* what;
        std::size_t at;
        unsigned char value;
    };
    // Each entry overwrites one byte. The width of 41 makes rows of 124 bytes instead of 120, so
    // the size no longer fits; 39 would still pad to 120 and slip through.
    const Damage damages[] = {
        {"magic", 0, 'X'},
        {"info header size", 14, 12},
        {"bits per pixel", 28, 32},
        {"compression", 30, 1},
        {"top-down height", 25, 0xff},
        {"width without matching data", 18, 41},
    };
    for (const Damage& damage : damages) {
        Bytes broken = good;
        broken[damage.at] = damage.value;
        EXPECT_NE(decodeBmp(broken).error, "") << damage.what;
    }
    Bytes truncated = good;
    truncated.pop_back();
    EXPECT_NE(decodeBmp(truncated).error, "") << "truncated";
}

// Returns a pointer into the table itself, or nullptr when no entry has the id.
const ProgramBitmap* findBitmap(int resourceId) {
    for (const ProgramBitmap& bitmap : kProgramBitmaps) {
        if (bitmap.resourceId == resourceId) {
            return &bitmap;
        }
    }
    return nullptr;
}

TEST(ProgramResourcesTest, TableListsEveryNavigationBitmapOnceAtTheButtonSize) {
    const int ids[] = {kHelpBitmap,         kRestartBitmap,        kInformationBitmap,
                       kReturnBitmap,       kReturnDisabledBitmap, kPrevBitmap,
                       kPrevDisabledBitmap, kNextBitmap,           kNextDisabledBitmap};
    // Equal counts, together with finding each id below, leave no room for a duplicate or an extra
    // entry.
    ASSERT_EQ(std::size(kProgramBitmaps), std::size(ids));
    for (int id : ids) {
        SCOPED_TRACE(id);
        ASSERT_NE(findBitmap(id), nullptr);
        EXPECT_EQ(findBitmap(id)->width, kNavigationBitmapWidth);
        EXPECT_EQ(findBitmap(id)->height, kNavigationBitmapHeight);
        EXPECT_EQ(findBitmap(id)->file, "resources/bitmaps/" + std::to_string(id) + ".bmp");
    }
    // Pins the constants themselves, since the comparisons above would follow them if they
    // changed.
    EXPECT_EQ(kNavigationBitmapWidth, 40);
    EXPECT_EQ(kNavigationBitmapHeight, 22);
}

TEST(ProgramResourcesTest, EveryBitmapFileIsA24BitBmpOfItsListedSize) {
    for (const ProgramBitmap& bitmap : kProgramBitmaps) {
        SCOPED_TRACE(bitmap.file);
        const BmpImage image = loadBmp(bitmap.file);
        ASSERT_EQ(image.error, "");
        EXPECT_EQ(image.width, bitmap.width);
        EXPECT_EQ(image.height, bitmap.height);
    }
}

// Compares each edge pixel with its neighbour one step inward, and asks for a gap of more than 20
// in luma: beside a face of 200 the frame must be below 180. The corners are left out because
// their neighbours along the edge are frame too.
TEST(ProgramResourcesTest, EveryButtonHasAOnePixelFrameDarkerThanItsFace) {
    for (const ProgramBitmap& bitmap : kProgramBitmaps) {
        SCOPED_TRACE(bitmap.file);
        const BmpImage image = loadBmp(bitmap.file);
        ASSERT_EQ(image.error, "");
        const int w = image.width;
        const int h = image.height;
        for (int y = 1; y < h - 1; ++y) {
            EXPECT_LT(luma(image.at(0, y)), luma(image.at(1, y)) - 20) << "left, row " << y;
            EXPECT_LT(luma(image.at(w - 1, y)), luma(image.at(w - 2, y)) - 20)
                << "right, row " << y;
        }
        for (int x = 1; x < w - 1; ++x) {
            EXPECT_LT(luma(image.at(x, 0)), luma(image.at(x, 1)) - 20) << "top, column " << x;
            EXPECT_LT(luma(image.at(x, h - 1)), luma(image.at(x, h - 2)) - 20)
                << "bottom, column " << x;
        }
    }
}

struct EnabledAndDisabled {
    int enabled;
    int disabled;
};

// Only these three buttons have a disabled picture in the table.
constexpr EnabledAndDisabled kGreyedPairs[] = {
    {kReturnBitmap, kReturnDisabledBitmap},
    {kPrevBitmap, kPrevDisabledBitmap},
    {kNextBitmap, kNextDisabledBitmap},
};

TEST(ProgramResourcesTest, DisabledButtonsAreVisiblyGreyedVersionsOfTheEnabledOnes) {
    for (const EnabledAndDisabled& pair : kGreyedPairs) {
        SCOPED_TRACE(pair.disabled);
        const BmpImage enabled = loadBmp(findBitmap(pair.enabled)->file);
        const BmpImage disabled = loadBmp(findBitmap(pair.disabled)->file);
        ASSERT_EQ(enabled.error, "");
        ASSERT_EQ(disabled.error, "");
        ASSERT_EQ(enabled.pixels.size(), disabled.pixels.size());

        // Same glyph: the pixels that stand out from the face are in the same places.
        int strongestChange = 0;
        int glyphPixels = 0;
        int glyphPixelsKept = 0;
        for (std::size_t i = 0; i < enabled.pixels.size(); ++i) {
            const Rgb& e = enabled.pixels[i];
            const Rgb& d = disabled.pixels[i];
            // The largest difference in any one channel at any pixel, to show that the two
            // pictures differ visibly.
            strongestChange = std::max(
                {strongestChange, std::abs(e.r - d.r), std::abs(e.g - d.g), std::abs(e.b - d.b)});
            // Greying lightens the glyph, so the disabled picture gets a higher limit for what
            // still counts as ink.
            const bool enabledInk = luma(e) < 140;
            const bool disabledInk = luma(d) < 215;
            glyphPixels += enabledInk ? 1 : 0;
            glyphPixelsKept += enabledInk && disabledInk ? 1 : 0;
        }
        EXPECT_GT(strongestChange, 60);
        EXPECT_GT(glyphPixels, 30);
        // More than 90 percent in whole numbers: of 100 glyph pixels at least 91 must still be
        // ink.
        EXPECT_GT(glyphPixelsKept * 10, glyphPixels * 9);

        EXPECT_LT(meanSaturation(disabled), meanSaturation(enabled) / 2);
        // Without some colour in the enabled button, halving its saturation would say little.
        EXPECT_GT(meanSaturation(enabled), 0.1);
    }
}

TEST(ProgramResourcesTest, MenuHasTheReaderCommandsInOrder) {
    // The ids are not contiguous: 505 is not among them.
    const int expectedIds[] = {500, 501, 502, 503, 504, 506, 507, 508, 509};
    ASSERT_EQ(std::size(kReaderMenu), std::size(expectedIds));
    for (std::size_t i = 0; i < std::size(expectedIds); ++i) {
        EXPECT_EQ(kReaderMenu[i].commandId, expectedIds[i]) << "item " << i;
        EXPECT_NE(std::strchr(kReaderMenu[i].text, '&'), nullptr) << "no accelerator, item " << i;
    }
    EXPECT_STREQ(kReaderMenu[0].text, "Start at the &Beginning");
    EXPECT_STREQ(kReaderMenu[8].text, "&Exit");
    EXPECT_STREQ(kMenuName, "MENUVELMORA");
    EXPECT_STREQ(kMenuTitle, "&Menu");
}

TEST(ProgramResourcesTest, IconPngsHaveTheirSizesAndAnAlphaChannel) {
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string file = "resources/icon/velmora-" + std::to_string(kIconResource) + "-" +
                                 std::to_string(size) + ".png";
        SCOPED_TRACE(file);
        const Bytes png = readBytes(file);
        // 33 bytes are the 8 byte signature plus the whole IHDR chunk: length 4, type 4, data 13,
        // checksum 4. The fixed offsets below rely on it.
        ASSERT_GE(png.size(), 33u) << "missing or truncated";
        EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
        EXPECT_EQ(bigEndian32(png, 8), 13u);
        EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
        // PNG stores numbers big-endian; width and height are the first two fields of the IHDR
        // data.
        EXPECT_EQ(bigEndian32(png, 16), std::uint32_t(size));
        EXPECT_EQ(bigEndian32(png, 20), std::uint32_t(size));
        EXPECT_EQ(png[24], 8) << "bit depth";
        EXPECT_EQ(png[25], 6) << "colour type RGBA, for the transparent background";
    }
}

// The depth needs no check of its own, as decodeBmp refuses anything but 24 bits.
TEST(ProgramResourcesTest, IconBmpIs32By32At24Bits) {
    const BmpImage image = loadBmp("resources/icon/velmora-420.bmp");
    ASSERT_EQ(image.error, "");
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
}

}  // namespace
}  // namespace velmora
