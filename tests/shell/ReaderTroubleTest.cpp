// What a reader meets when its progress file goes wrong: the message box its rules fix, as
// before, and one line on the problem log that says what went wrong and what to do. Nothing
// saved before is lost, and a reader that cannot start leaves with code 1 at once.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "progress/FailingFileCalls.h"
#include "progress/ProgressImage.h"
#include "tests/shell/ReaderFixture.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps problem lines in the order they were written, so that a test can compare the whole log and
// notice an extra line as well as a missing one. The tests here bring about a file problem, either
// with a real entry at the progress path or with file calls that fail on purpose. They then run a
// `TroubledReader` and check its exit code, message boxes, log lines and what is left on disk.
// Files that must exist beforehand are saved by an ordinary reader.
struct RecordedLog final : ProblemLog {
    void writeLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// A headless reader whose problem lines are recorded and whose progress file is written
// through `calls`.
struct TroubledReader {
    // The reader is given the addresses of `log` and `calls`, so `calls` must outlive this object.
    // The tests declare their failing calls before the reader for that reason.
    TroubledReader(const CompiledBook& book, const fs::path& folder, const FileCalls& calls)
        : reader(book.book(), platform.roles(), folder, kReaderClassName,
                 {.problems = &log, .files = &calls}) {
        registerBitmaps(platform, book);
    }
    // Goes through a normal exit: close the window, run the posted messages, then shut down. A
    // save that fails does not change the code, which is still 0 in the full disk test.
    int quit() {
        platform.close();
        platform.runPostedMessages();
        reader.shutDown();
        return platform.exitCode();
    }

    // The order of these members matters. The reader is built from the log and the platform, so
    // both come before it and are destroyed after it.
    RecordedLog log;
    HeadlessPlatform platform;
    Reader reader;
};

class ReaderTrouble : public ReaderFixture {
  protected:
    fs::path progressFile() const { return folder_.path() / "VRX4korvale.dat"; }
    std::string where() const { return progressFile().string(); }
    // A complete progress file that resumes on the gate page.
    void saveOnTheGate() {
        // This reader does not use the calls given to `troubled`, so the save succeeds even in a
        // test whose own reader meets a full disk.
        HeadlessReader& first = startOnStory();
        first.reader.state().mainPage = static_cast<std::int16_t>(kGatePage);
        first.quit();
        readers_.clear();
    }
    // The object stays in one place on the heap, because its reader points at its own log and
    // platform.
    std::unique_ptr<TroubledReader> troubled(const FileCalls& calls = FileCalls::system()) {
        return std::make_unique<TroubledReader>(*book_, folder_.path(), calls);
    }

    // A second folder, outside the one the reader runs in, for the targets of links.
    TempFolder elsewhere_;
};

TEST_F(ReaderTrouble, AFileThatCannotBeOpenedShowsTheBoxSaysWhyAndLeavesWithOne) {
    struct Case {
        const char* name;
        // Returns nothing because ASSERT_EQ needs a void function; a failed assertion in it ends
        // the lambda, not the test.
        std::function<void(const fs::path& file, const fs::path& elsewhere)> make;
        std::string line;  // after "velmora-reader: " and the file's path
    };
    const std::string otherFolder =
        "Move it out of the way, or start the reader in another folder (or give one with "
        "--dir).";
    const Case cases[] = {
        {"a directory", [](const fs::path& file, const fs::path&) { fs::create_directory(file); },
         ": it is not a regular file. " + otherFolder},
        {"a fifo",
         [](const fs::path& file, const fs::path&) { ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0); },
         ": it is not a regular file. " + otherFolder},
        {"a dangling link",
         [](const fs::path& file, const fs::path& elsewhere) {
             // The target is never created, so the link points at nothing.
             fs::create_symlink(elsewhere / "gone.dat", file);
         },
         ": it is a symbolic link to " + (elsewhere_.path() / "gone.dat").string() +
             ", which does not exist. Make the link point to a file, or remove it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // Every case puts its own kind of entry at the same path, so the one before must go first.
        // For a link this removes the link itself, not its target.
        fs::remove_all(progressFile(), ignored);
        c.make(progressFile(), elsewhere_.path());
        const auto run = troubled();
        EXPECT_EQ(run->reader.run(), 1);
        EXPECT_THAT(run->platform.messageTexts(), ElementsAre("I cannot the book?"));
        EXPECT_FALSE(run->platform.windowExists());
        EXPECT_THAT(run->log.lines, ElementsAre("velmora-reader: cannot open " + where() + c.line));
    }
}

TEST_F(ReaderTrouble, AReadOnlyFolderWithoutTheFileSaysSoWithTheSystemsReason) {
    // The refusal comes from the file calls handed to the reader; the real folder's permissions
    // are left alone.
    const ReadOnlyFolder readOnly;
    const auto run = troubled(readOnly);
    EXPECT_EQ(run->reader.run(), 1);
    EXPECT_THAT(run->platform.messageTexts(), ElementsAre("I cannot the book?"));
    EXPECT_THAT(run->log.lines,
                ElementsAre("velmora-reader: cannot open or create " + where() +
                            ": Permission denied. Start the reader in a folder you can write to "
                            "(or give one with --dir)."));
    EXPECT_FALSE(fs::exists(progressFile()));
}

// The file itself can still be written: the reader resumes and saves in place, and says
// nothing.
TEST_F(ReaderTrouble, AReadOnlyFolderWithTheFileResumesAndSavesInPlace) {
    saveOnTheGate();
    const ReadOnlyFolder readOnly;
    const auto run = troubled(readOnly);
    ASSERT_TRUE(run->reader.startUp());
    EXPECT_EQ(run->reader.state().currentPage, kGatePage);
    // Moving on from the gate makes the save visible: had nothing been written, the file would
    // still name the gate.
    run->reader.state().mainPage = static_cast<std::int16_t>(kTowerPage);
    EXPECT_EQ(run->quit(), 0);
    EXPECT_THAT(run->log.lines, IsEmpty());
    EXPECT_EQ(static_cast<std::uint8_t>(readFile(progressFile())[0]), kTowerPage);
}

TEST_F(ReaderTrouble, AReaderHoldingTheFileThatDoesNotComeForwardIsNamed) {
    HeadlessReader& first = startReader();
    // `setRunningReader` is not called here, so nobody comes forward and the log has to name the
    // holder. In the next test it is called, and the same exit code comes without a line.
    const auto second = troubled();
    EXPECT_EQ(second->reader.run(), 1);
    EXPECT_THAT(second->platform.messageTexts(), ElementsAre("I cannot the book?"));
    EXPECT_THAT(second->log.lines,
                ElementsAre("velmora-reader: " + where() +
                            " is held by another reader, which did not come forward. Close that "
                            "reader, or start this one in another folder (or give one with "
                            "--dir)."));
    first.quit();
}

TEST_F(ReaderTrouble, AReaderThatCameForwardLeavesWithoutALine) {
    HeadlessReader& first = startReader();
    const auto second = troubled();
    second->platform.setRunningReader(true);
    EXPECT_EQ(second->reader.run(), 1);
    EXPECT_THAT(second->log.lines, IsEmpty());
    first.quit();
}

// The progress goes where the link points; the link stays a link.
TEST_F(ReaderTrouble, ALinkToAFileElsewhereKeepsTheProgressThere) {
    const fs::path target = elsewhere_.path() / "mine.dat";
    // Creates an empty target so that the link resolves; the reader takes an empty file as a fresh
    // start.
    std::ofstream(target).close();
    fs::create_symlink(target, progressFile());
    const auto run = troubled();
    ASSERT_TRUE(run->reader.startUp());
    run->reader.state().mainPage = static_cast<std::int16_t>(kGatePage);
    EXPECT_EQ(run->quit(), 0);
    EXPECT_THAT(run->log.lines, IsEmpty());
    // `symlink_status` looks at the link without following it. A save that put a new file in place
    // of the path would fail here.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(progressFile())));
    const std::string saved = readFile(target);
    ASSERT_EQ(saved.size(), 5644u);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0]), kGatePage);
}

// The same failure is met twice, first with nothing saved and then with a save on the gate,
// because the line must promise only what is true. Each block destroys its reader at the end,
// which frees the file for the next one.
TEST_F(ReaderTrouble, AFullDiskAtTheExitSaysWhatIsLostAndWhatIsKept) {
    const FullDisk full;
    {
        SCOPED_TRACE("first save");
        const auto run = troubled(full);
        ASSERT_TRUE(run->reader.startUp());
        EXPECT_EQ(run->quit(), 0);
        EXPECT_THAT(run->log.lines,
                    ElementsAre("velmora-reader: could not save progress to " + where() +
                                ": No space left on device. Free some space; the progress of "
                                "this session is lost."));
        // Still the empty file made at start-up, with no partial save in it.
        EXPECT_EQ(fs::file_size(progressFile()), 0u);
    }
    // Removes the empty file so that the ordinary reader begins as on a first start.
    fs::remove(progressFile());
    saveOnTheGate();
    const std::string before = readFile(progressFile());
    {
        SCOPED_TRACE("a save before");
        const auto run = troubled(full);
        ASSERT_TRUE(run->reader.startUp());
        run->reader.state().mainPage = static_cast<std::int16_t>(kTowerPage);
        EXPECT_EQ(run->quit(), 0);
        EXPECT_THAT(run->log.lines,
                    ElementsAre("velmora-reader: could not save progress to " + where() +
                                ": No space left on device. Free some space; the progress of "
                                "this session is lost, the progress saved before it is kept."));
        // Comparing every byte shows that the failed save left the old file whole.
        EXPECT_EQ(readFile(progressFile()), before);
    }
    // With working file calls again, the story resumes on the gate, not on the tower page that
    // could not be saved.
    const auto next = troubled();
    ASSERT_TRUE(next->reader.startUp());
    EXPECT_EQ(next->reader.state().currentPage, kGatePage);
}

}  // namespace
}  // namespace velmora::test
