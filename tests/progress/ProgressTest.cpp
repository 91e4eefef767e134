/*
 * Plays whole runs of the program against real files. A Progress is built on a folder,
 * loadProgress fills the story and returns the page to start at, and saveProgress writes the story
 * and a page back. From the load until the save the file is held, so a second Progress on the same
 * folder gets no page and its save changes nothing. The tests compare the file's bytes before and
 * after a run, and the story with what those bytes say.
 */
#include "progress/Progress.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "progress/ProgressTestSupport.h"
#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

using test::Bytes;
using test::captureState;
using test::patternedFile;
using test::ProgressBook;
using test::progressPath;
using test::readBytes;
using test::stateInFile;
using test::TempFolder;
using test::writeBytes;

// The Progress and StoryDatabase objects are locals of the tests, so they are destroyed before the
// book and folder they were built on.
class ProgressTest : public testing::Test {
  protected:
    std::filesystem::path path() const { return progressPath(folder_.path()); }
    const std::filesystem::path& folder() const { return folder_.path(); }

    ProgressBook tiny_;
    TempFolder folder_;
};

TEST_F(ProgressTest, FirstStartCreatesAnEmptyFileAndExitWritesTheWholeImage) {
    Progress progress(folder());
    StoryDatabase story(tiny_.book);
    EXPECT_EQ(progress.loadProgress(story), 2);
    // A file created by this run gives sound 1, while an empty file that was already there gives
    // 0, as later tests show.
    EXPECT_EQ(progress.soundSetting(), 1);
    // Loading creates the file but puts nothing in it; the image arrives with the save.
    EXPECT_TRUE(readBytes(path()).empty());

    progress.saveProgress(story, 37);
    const Bytes saved = readBytes(path());
    ASSERT_EQ(saved.size(), 5644u);
    EXPECT_EQ(test::little16(saved, 0), 37);
    EXPECT_EQ(saved[2], 1);
    EXPECT_EQ(test::little32(saved, 28), 730u);
    // Nothing was set between the sound byte and the version, so bytes 3 to 27 keep the image's
    // zeros.
    EXPECT_TRUE(std::all_of(saved.begin() + 3, saved.begin() + 28, [](auto b) { return b == 0; }));
    // A temporary left behind by the save would show up here as a second name.
    EXPECT_EQ(test::folderEntries(folder()),
              std::vector<std::filesystem::path>{ProgressFile::kFileName});
}

// Every byte the reader does not interpret passes through: the saved file is the loaded one
// with exactly the fields that changed during the run rewritten.
TEST_F(ProgressTest, CompleteFileRestoresEverythingAndTheSaveChangesOnlyItsFields) {
    const Bytes original = patternedFile(kProgressImageSize, 300, kProgressVersion);
    writeBytes(path(), original);
    Progress progress(folder());
    StoryDatabase story(tiny_.book);
    EXPECT_EQ(progress.loadProgress(story), 300);
    // The pattern makes byte 2 equal to 2 * 31 + 7 = 69, so the sound byte is taken as it stands
    // even when it is neither 0 nor 1.
    EXPECT_EQ(progress.soundSetting(), original[2]);
    test::expectSameState(captureState(story), stateInFile(original));

    progress.soundSetting() = 0;
    // The changes sit at the edges of the tables, where a wrong offset would spill into a
    // neighbouring field: the last variable, the last byte of the last snapshot, and the first and
    // last restart points.
    story.storyVariable(106).flag = 0xAB;
    story.snapshot(15)[213] = 0xCD;
    story.restartPoint(0).paragraph = -300;
    story.restartPoint(15).reached = 1;
    progress.saveProgress(story, 17);

    Bytes expected = original;
    test::putLittle16(expected, 0, 17);
    expected[2] = 0;
    expected[38 + 20 * 106] = 0xAB;
    // This is byte 5595, directly before the reached flags, which begin at 5596.
    expected[2172 + 214 * 15 + 213] = 0xCD;
    test::putLittle16(expected, 5612, -300);
    expected[5596 + 15] = 1;
    EXPECT_EQ(readBytes(path()), expected);
}

TEST_F(ProgressTest, IncompleteOrOtherVersionFileStartsAtTwoWithTheFilesSound) {
    struct Case {
        const char* name;
        Bytes file;
        std::uint8_t sound;
    };
    // Byte 2 lies outside the page index and version fields, so it is 69 in each patterned file
    // here, and whole729[2] can stand for the sound of the other cases too.
    const Bytes whole729 = patternedFile(kProgressImageSize, 300, 729);
    const Bytes short100 = patternedFile(100, 300, kProgressVersion);
    const Case cases[] = {
        {"version 729", whole729, whole729[2]},
        {"version 730 in the low half only", patternedFile(kProgressImageSize, 300, 0x100002DA),
         whole729[2]},
        {"empty", {}, 0},
        {"100 bytes", short100, short100[2]},
        {"one byte short", patternedFile(kProgressImageSize - 1, 300, kProgressVersion),
         whole729[2]},
    };
    StoryDatabase untouched(tiny_.book);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder scratch;
        writeBytes(progressPath(scratch.path()), c.file);
        Progress progress(scratch.path());
        StoryDatabase story(tiny_.book);
        EXPECT_EQ(progress.loadProgress(story), 2);
        EXPECT_EQ(progress.soundSetting(), c.sound);
        test::expectSameState(captureState(story), captureState(untouched));
        // Nothing past what arrived is taken from anywhere but the zeroed image.
        const std::uint8_t* image = progress.image().data();
        // For the full-size files this range is empty; for the 100-byte file it covers bytes 100
        // to 5643, and for the empty one the whole image.
        EXPECT_TRUE(std::all_of(image + std::min<std::size_t>(c.file.size(), 5644),
                                image + kProgressImageSize, [](auto b) { return b == 0; }));

        // Refusing the old contents does not block the save: a whole image stamped 730 replaces
        // even a version 729 file, with the sound byte carried over.
        progress.saveProgress(story, 2);
        const Bytes saved = readBytes(progressPath(scratch.path()));
        ASSERT_EQ(saved.size(), 5644u);
        EXPECT_EQ(test::little32(saved, 28), 730u);
        EXPECT_EQ(saved[2], c.sound);
    }
}

TEST_F(ProgressTest, NegativeNumberIsStoredLowByteFirstAndRestored) {
    {
        Progress first(folder());
        StoryDatabase story(tiny_.book);
        // Asks whether a page came back at all, not which one: an optional holding any number
        // counts as true.
        ASSERT_TRUE(first.loadProgress(story));
        story.setVariableValue(ProgressBook::kCoins, -2);
        first.saveProgress(story, 9);
    }
    const Bytes saved = readBytes(path());
    EXPECT_EQ(saved[38 + 20 * ProgressBook::kCoins], 0xFE);
    EXPECT_EQ(saved[39 + 20 * ProgressBook::kCoins], 0xFF);

    Progress second(folder());
    StoryDatabase story(tiny_.book);
    EXPECT_EQ(second.loadProgress(story), 9);
    EXPECT_EQ(story.variableValue(ProgressBook::kCoins), -2);
}

TEST_F(ProgressTest, LongerFileIsRestoredFromItsStartAndKeepsItsTail) {
    const Bytes original = patternedFile(6000, 45, kProgressVersion);
    writeBytes(path(), original);
    Progress progress(folder());
    StoryDatabase story(tiny_.book);
    EXPECT_EQ(progress.loadProgress(story), 45);
    test::expectSameState(captureState(story), stateInFile(original));

    // Flipping all bits changes the byte whatever the pattern put there: byte 38 is 1185 cut to
    // eight bits, 0xA1, and becomes 0x5E.
    story.storyVariable(0).flag ^= 0xFF;
    progress.saveProgress(story, 46);
    const Bytes saved = readBytes(path());
    ASSERT_EQ(saved.size(), 6000u);
    EXPECT_EQ(saved[0], 46);
    EXPECT_EQ(saved[38], original[38] ^ 0xFF);
    // The last 356 bytes, 5644 to 5999, are not part of the image, so a save that wrote the image
    // alone to a new file would lose them.
    EXPECT_EQ(Bytes(saved.begin() + 5644, saved.end()),
              Bytes(original.begin() + 5644, original.end()));
}

TEST_F(ProgressTest, SecondReaderNeitherReadsNorWritesTheHeldFile) {
    const Bytes original = patternedFile(kProgressImageSize, 300, kProgressVersion);
    writeBytes(path(), original);
    // Must come before the identity is taken: the file was written a moment ago, and another write
    // within the clock's resolution could otherwise carry the same time.
    test::backdate(path());
    const test::FileIdentity before = test::identityOf(path());

    Progress first(folder());
    StoryDatabase firstStory(tiny_.book);
    ASSERT_EQ(first.loadProgress(firstStory), 300);

    Progress second(folder());
    StoryDatabase secondStory(tiny_.book);
    StoryDatabase untouched(tiny_.book);
    // The first reader has loaded but not yet saved, so it still holds the file. The second gets
    // sound 0, not the 69 that is in the file.
    EXPECT_EQ(second.loadProgress(secondStory), std::nullopt);
    EXPECT_EQ(second.openResult(), ProgressOpenResult::HeldByAnotherReader);
    EXPECT_EQ(second.soundSetting(), 0);
    test::expectSameState(captureState(secondStory), captureState(untouched));
    second.saveProgress(secondStory, 5);
    EXPECT_EQ(readBytes(path()), original);
    // Equal bytes alone would not rule out a rewrite with the same contents; a replaced file would
    // show another inode, and one written in place a newer time.
    EXPECT_TRUE(test::identityOf(path()) == before);

    first.saveProgress(firstStory, 123);
    // The first Progress still exists here, so it is its save, not its destruction, that lets the
    // next reader in.
    Progress third(folder());
    StoryDatabase thirdStory(tiny_.book);
    EXPECT_EQ(third.loadProgress(thirdStory), 123);
    test::expectSameState(captureState(thirdStory), stateInFile(original));
}

// A run that ends without saving (killed, crashed) leaves the file as it found it: a created
// file stays empty, and the next run starts at page 2 with sound off.
TEST_F(ProgressTest, RunEndingWithoutSaveWritesNothing) {
    {
        // Leaving this scope without calling saveProgress plays the part of the killed run;
        // destroying the object must not write the changed coins.
        Progress killed(folder());
        StoryDatabase story(tiny_.book);
        ASSERT_EQ(killed.loadProgress(story), 2);
        story.setVariableValue(ProgressBook::kCoins, 12);
    }
    EXPECT_TRUE(readBytes(path()).empty());
    Progress next(folder());
    StoryDatabase story(tiny_.book);
    EXPECT_EQ(next.loadProgress(story), 2);
    EXPECT_EQ(next.soundSetting(), 0);
}

TEST_F(ProgressTest, FolderWhereNothingCanBeCreatedReportsFailure) {
    // On Linux this folder belongs to the kernel's proc file system, where not even root can
    // create a file, so the result does not depend on who runs the tests.
    Progress progress("/proc/self");
    StoryDatabase story(tiny_.book);
    EXPECT_EQ(progress.loadProgress(story), std::nullopt);
}

}  // namespace
}  // namespace velmora
