/*
 * Exercises a progress file on the real file system, from opening or creating it, through reading
 * its image, to the save that also closes it. The tests put known bytes in a temporary folder
 * where they need them, call open, readImage and writeImageAndClose in that order, and check the
 * outcome through another ProgressFile or the raw bytes. An open file holds a lock until it is
 * closed, so the scope and order of the objects matter.
 */
#include "progress/ProgressFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "progress/ProgressTestSupport.h"
#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

using test::Bytes;
using test::patternedFile;
using test::progressPath;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

TEST(ProgressFile, CreatesAMissingFileAndOpensAnExistingOne) {
    TempFolder folder;
    {
        // Lives in its own scope so that its lock is gone before the next object opens the same
        // file.
        ProgressFile file(folder.path());
        ASSERT_EQ(file.open(), ProgressOpenResult::Opened);
        EXPECT_TRUE(file.created());
        EXPECT_TRUE(std::filesystem::exists(progressPath(folder.path())));
        ProgressImage image;
        // A file just created has no image in it yet, so nothing is read.
        EXPECT_EQ(file.readImage(image), 0);
    }
    ProgressFile again(folder.path());
    ASSERT_EQ(again.open(), ProgressOpenResult::Opened);
    EXPECT_FALSE(again.created());
}

TEST(ProgressFile, FolderWhereNothingCanBeCreatedFails) {
    TempFolder scratch;
    // The proc file system takes no new files, even from root. The last folder is missing from a
    // writable place, so it also shows that open does not make the folder itself.
    const std::filesystem::path folders[] = {"/proc/self", "/proc/self/velmora-missing",
                                             scratch.path() / "missing"};
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder);
        ProgressFile file(folder);
        EXPECT_EQ(file.open(), ProgressOpenResult::CannotOpenOrCreate);
        EXPECT_FALSE(file.isOpen());
        EXPECT_FALSE(std::filesystem::exists(progressPath(folder)));
    }
}

// The lock belongs to the open file, so a second object in this same process is kept out
// just like a second reader process, whether the first one found the file or created it.
TEST(ProgressFile, SecondOpenWhileLockedFailsUntilTheFirstCloses) {
    for (bool fileExists : {true, false}) {
        SCOPED_TRACE(fileExists ? "existing file" : "created file");
        TempFolder folder;
        const Bytes original = patternedFile(kProgressImageSize, 45, kProgressVersion);
        if (fileExists) {
            writeBytes(progressPath(folder.path()), original);
        }
        ProgressFile first(folder.path());
        ASSERT_EQ(first.open(), ProgressOpenResult::Opened);

        ProgressFile second(folder.path());
        EXPECT_EQ(second.open(), ProgressOpenResult::HeldByAnotherReader);
        EXPECT_FALSE(second.isOpen());
        ProgressImage secondImage;
        // A refused open leaves nothing to read from: the result is 0 even when a full image is on
        // disk.
        EXPECT_EQ(second.readImage(secondImage), 0);

        ProgressImage image;
        // 77 differs from the 45 used for the original, so reading it back proves that the save
        // was read.
        image.setSavedPageIndex(77);
        first.writeImageAndClose(image);
        EXPECT_FALSE(first.isOpen());
        // The refused object can try again, and now finds the file the first one saved.
        ASSERT_EQ(second.open(), ProgressOpenResult::Opened);
        EXPECT_EQ(second.readImage(secondImage), kProgressImageSize);
        EXPECT_EQ(secondImage.savedPageIndex(), 77);
    }
}

TEST(ProgressFile, SaveLeavesOneFileWithItsPermissions) {
    TempFolder folder;
    const auto path = progressPath(folder.path());
    // Shorter than an image: readImage reports the 100 bytes there are, and the save still writes
    // a whole image of 5644.
    writeBytes(path, patternedFile(100, 45, kProgressVersion));
    // A mode that new files do not usually get, so a save that failed to carry it over would show.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    ProgressFile file(folder.path());
    ASSERT_EQ(file.open(), ProgressOpenResult::Opened);
    ProgressImage image;
    EXPECT_EQ(file.readImage(image), 100);
    file.writeImageAndClose(image);

    // The file's own name is the only entry, so no temporary is left behind.
    EXPECT_EQ(test::folderEntries(folder.path()),
              std::vector<std::filesystem::path>{ProgressFile::kFileName});
    EXPECT_EQ(readBytes(path).size(), 5644u);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type bits: 0100640 becomes 0640.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// What sits under the name mid-run (something copied over the file, or the remains of a save
// that was cut short) never leaks into the save: the file gets this run's image whole, plus
// whatever lay past the image in the file this run opened.
TEST(ProgressFile, SaveIsWholeWhateverWasPutBesideOrOverTheFileMidRun) {
    TempFolder folder;
    const auto path = progressPath(folder.path());
    // Longer than an image, so the 356 bytes past its 5644 must come through the save as well.
    Bytes original = patternedFile(6000, 45, kProgressVersion);
    writeBytes(path, original);
    ProgressFile file(folder.path());
    ASSERT_EQ(file.open(), ProgressOpenResult::Opened);
    ProgressImage image;
    ASSERT_EQ(file.readImage(image), kProgressImageSize);

    // Longer than the original on purpose: writing 6000 bytes over it in place would leave 3000
    // bytes of garbage at the end.
    const Bytes garbage(9000, 0xEE);
    const auto leftover = folder.path() / (std::string(ProgressFile::kFileName) + ".Xy12Zq");
    writeBytes(leftover, garbage);
    const auto swappedIn = folder.path() / "swap";
    writeBytes(swappedIn, garbage);
    // The name now leads to the garbage, while the file opened above has no name left and lives on
    // only as long as it is held open.
    ASSERT_EQ(std::rename(swappedIn.c_str(), path.c_str()), 0);

    image.setSavedPageIndex(46);
    file.writeImageAndClose(image);
    Bytes expected = original;
    // Only byte 0 changes; the other 5999 must match the file that was opened.
    expected[0] = 46;
    EXPECT_EQ(readBytes(path), expected);
    // The save must neither reuse nor remove a leftover it did not make.
    EXPECT_EQ(readBytes(leftover), garbage);
    // The progress file and the leftover; swap was renamed away.
    EXPECT_EQ(test::folderEntries(folder.path()).size(), 2u);
}

}  // namespace
}  // namespace velmora
