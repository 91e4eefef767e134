// The progress file when things go wrong: what saves cut short leave behind, names that are
// not regular files, symbolic links, folders that cannot be written and full disks. The
// failing system calls are made by FileCalls doubles (these tests may run as root, whom no
// permission stops).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>

#include "progress/FailingFileCalls.h"
#include "progress/ProgressFile.h"
#include "progress/ProgressTestSupport.h"
#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::FullDisk;
using test::FullForNewFiles;
using test::patternedFile;
using test::progressPath;
using test::readBytes;
using test::ReadOnlyFile;
using test::ReadOnlyFolder;
using test::TempFolder;
using test::writeBytes;

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& name : test::folderEntries(folder)) {
        names.insert(name.string());
    }
    return names;
}

bool isSymbolicLink(const fs::path& path) {
    return fs::is_symlink(fs::symlink_status(path));
}

// The process is killed at one step of the save: that call ends it instead of running.
enum class KillAt { FirstWrite, Sync, Rename };

struct KilledSave : FileCalls {
    explicit KilledSave(KillAt at) : at(at) {}
    ssize_t writeAt(int descriptor, const void* bytes, size_t count, off_t offset) const override {
        dieAt(KillAt::FirstWrite);
        return FileCalls::writeAt(descriptor, bytes, count, offset);
    }
    int sync(int descriptor) const override {
        dieAt(KillAt::Sync);
        return FileCalls::sync(descriptor);
    }
    int rename(const char* from, const char* to) const override {
        dieAt(KillAt::Rename);
        return FileCalls::rename(from, to);
    }
    void dieAt(KillAt step) const {
        if (step == at) {
            ::_exit(kKilled);
        }
    }
    static constexpr int kKilled = 9;
    KillAt at;
};

// Only files named like the save's temporaries (the file's name, a dot, six letters or digits)
// go, and only regular ones: no directory, nothing through a link, no other file's leftovers.
TEST(ProgressFileLeftovers, OpeningClearsOnlyTheSavesOwnTemporaries) {
    TempFolder folder;
    TempFolder elsewhere;
    const fs::path outside = elsewhere.path() / "outside.dat";
    writeBytes(outside, {1, 2, 3});
    const std::string name = ProgressFile::kFileName;
    const char* leftovers[] = {".Ab3xYz", ".000000", ".zzzzzz"};
    const char* nearMisses[] = {".ABC",    ".ABCDEFG", ".ABCDE",  ".AB-DEF",
                                ".AB DEF", ".ABCDé",   "XABCDEF", ".ABCDEF.tmp"};
    for (const char* suffix : leftovers) {
        writeBytes(folder.path() / (name + suffix), {7});
    }
    for (const char* suffix : nearMisses) {
        writeBytes(folder.path() / (name + suffix), {7});
    }
    writeBytes(folder.path() / "other.dat.ABCDEF", {7});
    fs::create_directory(folder.path() / (name + ".Dir123"));
    writeBytes(folder.path() / (name + ".Dir123") / "inside", {7});
    fs::create_symlink(outside, folder.path() / (name + ".Link12"));
    std::set<std::string> expected = namesIn(folder.path());
    for (const char* suffix : leftovers) {
        expected.erase(name + suffix);
    }
    expected.insert(name);

    ProgressFile file(folder.path());
    ASSERT_EQ(file.open(), ProgressOpenResult::Opened);
    EXPECT_EQ(namesIn(folder.path()), expected);
    EXPECT_TRUE(fs::exists(folder.path() / (name + ".Dir123") / "inside"));
    EXPECT_TRUE(isSymbolicLink(folder.path() / (name + ".Link12")));
    EXPECT_EQ(readBytes(outside), (Bytes{1, 2, 3}));
}

// Without the lock a reader may be mid-save: its temporary must stay.
TEST(ProgressFileLeftovers, AReaderTurnedAwayLeavesThemAlone) {
    TempFolder folder;
    ProgressFile first(folder.path());
    ASSERT_EQ(first.open(), ProgressOpenResult::Opened);
    const fs::path saving = folder.path() / (std::string(ProgressFile::kFileName) + ".Qw12Er");
    writeBytes(saving, {7});
    ProgressFile second(folder.path());
    EXPECT_EQ(second.open(), ProgressOpenResult::HeldByAnotherReader);
    EXPECT_TRUE(fs::exists(saving));
}

// A save killed at any step before its rename leaves the old file whole and one temporary
// beside it; the next start removes the temporary and reads the old file.
TEST(ProgressFileLeftovers, ASaveKilledBeforeItsRenameLeavesNothingAfterTheNextStart) {
    for (const KillAt step : {KillAt::FirstWrite, KillAt::Sync, KillAt::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        TempFolder folder;
        const Bytes original = patternedFile(kProgressImageSize, 45, kProgressVersion);
        writeBytes(progressPath(folder.path()), original);
        const KilledSave killer(step);
        EXPECT_EXIT(
            {
                ProgressFile file(folder.path(), killer);
                if (file.open() == ProgressOpenResult::Opened) {
                    ProgressImage image;
                    image.setSavedPageIndex(46);
                    file.writeImageAndClose(image);
                }
                ::_exit(0);
            },
            testing::ExitedWithCode(KilledSave::kKilled), "");
        EXPECT_EQ(test::folderEntries(folder.path()).size(), 2u);
        EXPECT_EQ(readBytes(progressPath(folder.path())), original);

        ProgressFile next(folder.path());
        ASSERT_EQ(next.open(), ProgressOpenResult::Opened);
        EXPECT_EQ(test::folderEntries(folder.path()),
                  std::vector<fs::path>{ProgressFile::kFileName});
        ProgressImage image;
        EXPECT_EQ(next.readImage(image), kProgressImageSize);
        EXPECT_EQ(image.savedPageIndex(), 45);
    }
}

// Nothing but a regular file is the progress file, and opening one of them never waits.
TEST(ProgressFileTrouble, ANameThatIsNotARegularFileIsRefusedAtOnce) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& path, const fs::path& scratch);
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& path, const fs::path&) { ::mkfifo(path.c_str(), 0666); }},
        {"directory", [](const fs::path& path, const fs::path&) { fs::create_directory(path); }},
        {"link to a fifo",
         [](const fs::path& path, const fs::path& scratch) {
             ::mkfifo((scratch / "fifo").c_str(), 0666);
             fs::create_symlink(scratch / "fifo", path);
         }},
        {"link to a directory",
         [](const fs::path& path, const fs::path& scratch) {
             fs::create_directory_symlink(scratch, path);
         }},
        {"device",
         [](const fs::path& path, const fs::path&) { fs::create_symlink("/dev/null", path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        TempFolder scratch;
        c.make(progressPath(folder.path()), scratch.path());
        ProgressFile file(folder.path());
        EXPECT_EQ(file.open(), ProgressOpenResult::CannotOpenOrCreate);
        EXPECT_EQ(file.trouble().fault, ProgressFault::NotARegularFile);
        EXPECT_FALSE(file.isOpen());
    }
}

// The progress goes where a link points, and a save replaces that file under its real name:
// the link stays a link, and the target's own leftovers are cleared.
TEST(ProgressFileTrouble, ALinkIsFollowedAndStaysALink) {
    for (const bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative link" : "absolute link");
        TempFolder root;
        const fs::path home = root.path() / "home";
        const fs::path store = root.path() / "store";
        fs::create_directories(home);
        fs::create_directories(store);
        const fs::path target = progressPath(store);
        const Bytes original = patternedFile(kProgressImageSize, 45, kProgressVersion);
        writeBytes(target, original);
        const fs::path leftover = store / (std::string(ProgressFile::kFileName) + ".aB3dE5");
        writeBytes(leftover, {7});
        fs::create_symlink(relative ? fs::path("../store") / ProgressFile::kFileName : target,
                           progressPath(home));

        ProgressFile file(home);
        ASSERT_EQ(file.open(), ProgressOpenResult::Opened);
        EXPECT_EQ(file.target(), fs::canonical(target));
        EXPECT_FALSE(fs::exists(leftover));
        ProgressFile direct(store);
        EXPECT_EQ(direct.open(), ProgressOpenResult::HeldByAnotherReader)
            << "the lock is on the file the link points to";
        ProgressImage image;
        ASSERT_EQ(file.readImage(image), kProgressImageSize);
        image.setSavedPageIndex(46);
        EXPECT_TRUE(file.writeImageAndClose(image));

        EXPECT_TRUE(isSymbolicLink(progressPath(home)));
        Bytes expected = original;
        expected[0] = 46;
        EXPECT_EQ(readBytes(target), expected);
        EXPECT_EQ(namesIn(home), std::set<std::string>{ProgressFile::kFileName});
        EXPECT_EQ(namesIn(store), std::set<std::string>{ProgressFile::kFileName});
    }
}

TEST(ProgressFileTrouble, ADanglingLinkIsRefusedAndNothingIsCreated) {
    TempFolder folder;
    const fs::path nowhere = folder.path() / "gone" / "progress.dat";
    fs::create_symlink(nowhere, progressPath(folder.path()));
    ProgressFile file(folder.path());
    EXPECT_EQ(file.open(), ProgressOpenResult::CannotOpenOrCreate);
    EXPECT_EQ(file.trouble().fault, ProgressFault::DanglingLink);
    EXPECT_EQ(file.trouble().error, ENOENT);
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
    EXPECT_TRUE(isSymbolicLink(progressPath(folder.path())));
}

TEST(ProgressFileTrouble, AFileThatCannotBeOpenedOrCreatedSaysWhy) {
    struct Case {
        const char* name;
        const FileCalls& calls;
        bool fileExists;
    };
    const ReadOnlyFolder readOnlyFolder;
    const ReadOnlyFile readOnlyFile;
    const Case cases[] = {
        {"read-only folder, no file", readOnlyFolder, false},
        {"read-only file", readOnlyFile, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const Bytes original = patternedFile(kProgressImageSize, 45, kProgressVersion);
        if (c.fileExists) {
            writeBytes(progressPath(folder.path()), original);
        }
        ProgressFile file(folder.path(), c.calls);
        EXPECT_EQ(file.open(), ProgressOpenResult::CannotOpenOrCreate);
        EXPECT_EQ(file.trouble().fault, ProgressFault::CannotOpenOrCreate);
        EXPECT_EQ(file.trouble().error, EACCES);
        EXPECT_EQ(test::folderEntries(folder.path()).size(), c.fileExists ? 1u : 0u);
        if (c.fileExists) {
            EXPECT_EQ(readBytes(progressPath(folder.path())), original);
        }
    }
}

// Where no temporary can be made or written, the file is written in place and still saved.
TEST(ProgressFileTrouble, NoRoomForATemporarySavesInPlace) {
    const ReadOnlyFolder readOnlyFolder;
    const FullForNewFiles fullForNewFiles;
    for (const FileCalls* calls : {static_cast<const FileCalls*>(&readOnlyFolder),
                                   static_cast<const FileCalls*>(&fullForNewFiles)}) {
        SCOPED_TRACE(calls == &readOnlyFolder ? "read-only folder" : "full for new files");
        TempFolder folder;
        writeBytes(progressPath(folder.path()), patternedFile(100, 45, kProgressVersion));
        ProgressFile file(folder.path(), *calls);
        ASSERT_EQ(file.open(), ProgressOpenResult::Opened);
        ProgressImage image;
        image.setSavedPageIndex(46);
        EXPECT_TRUE(file.writeImageAndClose(image));
        EXPECT_EQ(file.trouble().fault, ProgressFault::None);
        const Bytes saved = readBytes(progressPath(folder.path()));
        ASSERT_EQ(saved.size(), 5644u);
        EXPECT_EQ(saved[0], 46);
        EXPECT_EQ(test::folderEntries(folder.path()).size(), 1u);
    }
}

// A disk too full even to write in place changes nothing: a file created this run stays
// empty, and one that held a saved image still holds it whole.
TEST(ProgressFileTrouble, AFullDiskChangesNothingAndSaysWhetherTheEarlierSaveIsKept) {
    for (const bool earlierSave : {false, true}) {
        SCOPED_TRACE(earlierSave ? "earlier save" : "first save");
        TempFolder folder;
        const Bytes original = patternedFile(kProgressImageSize, 45, kProgressVersion);
        if (earlierSave) {
            writeBytes(progressPath(folder.path()), original);
        }
        const FullDisk full;
        ProgressFile file(folder.path(), full);
        ASSERT_EQ(file.open(), ProgressOpenResult::Opened);
        ProgressImage image;
        image.setSavedPageIndex(46);
        EXPECT_FALSE(file.writeImageAndClose(image));
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.trouble().fault, ProgressFault::CannotSave);
        EXPECT_EQ(file.trouble().error, ENOSPC);
        EXPECT_EQ(file.trouble().earlierSaveKept, earlierSave);
        EXPECT_EQ(readBytes(progressPath(folder.path())), earlierSave ? original : Bytes{});
        EXPECT_EQ(test::folderEntries(folder.path()).size(), 1u) << "no temporary left";
    }
}

}  // namespace
}  // namespace velmora
