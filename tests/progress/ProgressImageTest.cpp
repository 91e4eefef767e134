/*
 * Checks the progress image in memory, without opening a progress file: the offsets and byte order
 * of its fields, the rule for calling it complete, and its exchange with a story database. In the
 * restore tests patternedFile makes the bytes, imageOf puts them into an image, and
 * restoreProgress gets that image with a separate count of the bytes read. The story is then
 * compared with an untouched one or with stateInFile, which decodes the same bytes by its own
 * offsets, so a wrong offset in the image shows.
 */
#include "progress/ProgressImage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "progress/ProgressTestSupport.h"

namespace velmora {
namespace {

using test::Bytes;
using test::captureState;
using test::patternedFile;
using test::ProgressBook;
using test::stateInFile;

// Bytes past the image size are dropped, and a shorter vector leaves the rest of the image at its
// initial zeros.
ProgressImage imageOf(const Bytes& bytes) {
    ProgressImage image;
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), kProgressImageSize),
                image.data());
    return image;
}

TEST(ProgressImage, StartsAllZero) {
    const ProgressImage image;
    EXPECT_TRUE(std::all_of(image.data(), image.data() + kProgressImageSize,
                            [](std::uint8_t byte) { return byte == 0; }));
}

TEST(ProgressImage, FieldsAreLittleEndianAtTheirOffsets) {
    ProgressImage image;
    image.setSavedPageIndex(-5);
    image.setVersion(0x01020304);
    image.soundSetting() = 1;
    const Bytes start(image.data(), image.data() + 32);
    // -5 is 0xFFFB in 16 bits, so the low byte 0xFB comes first.
    EXPECT_EQ(start[0], 0xFB);
    EXPECT_EQ(start[1], 0xFF);
    EXPECT_EQ(start[2], 1);
    EXPECT_EQ(Bytes(start.begin() + 28, start.end()), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(image.savedPageIndex(), -5);
    EXPECT_EQ(image.version(), 0x01020304u);
}

TEST(ProgressImage, OnlyAWholeVersion730ImageIsComplete) {
    struct Case {
        int bytesRead;
        std::uint32_t version;
        ProgressImageState expected;
    };
    // The count must equal the image size, not merely reach it: 5645 is as Short as 5643.
    const Case cases[] = {
        {5644, 730, ProgressImageState::Complete},
        {5644, 729, ProgressImageState::OtherVersion},
        {5644, 0x000102DA, ProgressImageState::OtherVersion},  // 730 in the low half only
        {5644, 0xDA020000, ProgressImageState::OtherVersion},  // 730 big-endian
        {5643, 730, ProgressImageState::Short},
        {0, 730, ProgressImageState::Short},
        {-1, 730, ProgressImageState::Short},  // a read error
        {5645, 730, ProgressImageState::Short},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytesRead << " bytes, version " << c.version);
        ProgressImage image;
        image.setVersion(c.version);
        EXPECT_EQ(image.state(c.bytesRead), c.expected);
    }
}

TEST(RestoreProgress, SavedPageIndexOutsideTheParagraphsStartsAtTwoButRestoresEverything) {
    struct Case {
        std::int16_t saved;
        int expected;
    };
    // 1 and 531 are the outermost indexes accepted; their neighbours 0 and 532 already fall back
    // to 2. The field is a signed 16-bit number, so -32768 and 32767 are its extremes.
    const Case cases[] = {{0, 2}, {532, 2}, {-5, 2},    {-32768, 2}, {32767, 2},
                          {1, 1}, {2, 2},   {300, 300}, {531, 531}};
    ProgressBook tiny;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        const Bytes file = patternedFile(kProgressImageSize, c.saved, kProgressVersion);
        StoryDatabase story(tiny.book);
        EXPECT_EQ(restoreProgress(imageOf(file), kProgressImageSize, story), c.expected);
        test::expectSameState(captureState(story), stateInFile(file));
    }
}

TEST(RestoreProgress, IncompleteImagesRestoreNothing) {
    const int counts[] = {0, 100, 5643, -1};
    ProgressBook tiny;
    StoryDatabase untouched(tiny.book);
    for (int bytesRead : counts) {
        SCOPED_TRACE(bytesRead);
        StoryDatabase story(tiny.book);
        // The image itself is whole, with version 730 and page 300, so the byte count alone has to
        // stop the restore.
        const ProgressImage image = imageOf(patternedFile(kProgressImageSize, 300, 730));
        EXPECT_EQ(restoreProgress(image, bytesRead, story), 2);
        test::expectSameState(captureState(story), captureState(untouched));
    }
}

TEST(ProgressImage, StoreThenRestoreCarriesSignedNumbersAndParagraphs) {
    ProgressBook tiny;
    StoryDatabase story(tiny.book);
    story.setVariableValue(ProgressBook::kCoins, -2);
    story.storyVariable(106).flag = 0x80;
    story.storyVariable(106).value = 0xFF;
    // Taken after the variables are set, so that the snapshot holds coins as -2 and its byte at
    // 2172 + 3210 + 8 = 5390 is 0xFE.
    story.takeSnapshot(15);
    story.restartPoint(15).reached = 1;
    story.restartPoint(15).paragraph = -300;
    story.restartPoint(0).paragraph = 531;

    ProgressImage image;
    image.storeFrom(story);
    const Bytes bytes(image.data(), image.data() + kProgressImageSize);
    // A number is spread over its variable's flag and value bytes: -2 is 0xFFFE, so coins, at
    // index 4, has 0xFE at 118 and 0xFF at 119.
    EXPECT_EQ(bytes[38 + 20 * 4], 0xFE);
    EXPECT_EQ(bytes[39 + 20 * 4], 0xFF);
    EXPECT_EQ(bytes[2172 + 214 * 15 + 2 * 4], 0xFE);
    EXPECT_EQ(bytes[5596 + 15], 1);
    // Bytes 5642 and 5643, the last two of the image.
    EXPECT_EQ(test::little16(bytes, 5612 + 2 * 15), -300);
    EXPECT_EQ(test::little16(bytes, 5612), 531);

    StoryDatabase restored(tiny.book);
    image.restoreInto(restored);
    EXPECT_EQ(restored.variableValue(ProgressBook::kCoins), -2);
    test::expectSameState(captureState(restored), captureState(story));
}

}  // namespace
}  // namespace velmora
