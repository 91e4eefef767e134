// Where the preview keeps a book folder's progress: the per-user state folder the environment
// gives, and one folder for each book folder however its path is written.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "tools/harness/TemporaryFolder.h"
#include "tools/preview/ProgressLocation.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// The same base name goes into each readerNameForFolder call, so a difference between two results
// can come only from the folder.
constexpr const char* kTestReaderName = "VRX4korvale";

// Checks the order of choice: an absolute first value wins, then an absolute second value with
// .local/state added, then no folder at all. A relative value counts as unset.
TEST(ProgressLocation, TheStateFolderIsTheAbsoluteOneTheEnvironmentGives) {
    const struct {
        const char* what;
        StateFolderEnvironment environment;
        std::optional<std::filesystem::path> parent;  // the folder the book's folder goes in
    } cases[] = {
        {"XDG_STATE_HOME set", {"/var/state", "/home/wren"}, "/var/state/velmora"},
        {"a relative XDG_STATE_HOME is ignored",
         {"state", "/home/wren"},
         "/home/wren/.local/state/velmora"},
        {"only HOME", {"", "/home/wren"}, "/home/wren/.local/state/velmora"},
        {"XDG_STATE_HOME without HOME", {"/var/state", ""}, "/var/state/velmora"},
        {"neither", {"", ""}, std::nullopt},
        {"a relative HOME", {"", "wren"}, std::nullopt},
        {"a relative XDG_STATE_HOME and no HOME", {"state", ""}, std::nullopt},
    };
    // Four of the seven cases give a folder and add its last component here. A set keeps equal
    // names once, so its final size shows whether they agreed.
    std::set<std::string> names;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::filesystem::path> folder =
            defaultProgressFolder("/srv/books/tale", c.environment);
        // Must stop the test on a mismatch, because the lines after the skip dereference both
        // optionals.
        ASSERT_EQ(folder.has_value(), c.parent.has_value());
        if (!folder) {
            continue;
        }
        EXPECT_EQ(folder->parent_path(), *c.parent);
        // MatchesRegex has to match the whole name, so a ninth digit or an uppercase one fails.
        EXPECT_THAT(folder->filename().string(), MatchesRegex("tale-[0-9a-f]{8}"));
        names.insert(folder->filename().string());
    }
    EXPECT_EQ(names.size(), 1u);  // the book's own folder name does not depend on where it goes
}

// Two real folders share the name tale under different parents, and the environment is fixed, so
// only the book path varies between calls.
class ProgressLocationOfFolders : public ::testing::Test {
  protected:
    ProgressLocationOfFolders() {
        std::filesystem::create_directories(tale_);
        std::filesystem::create_directories(scratch_ / "other" / "tale");
    }

    // Turns "no folder" into an empty path. Two such results would compare equal, so a test that
    // expects equal folders must first rule out the empty one.
    std::filesystem::path progressFolderOf(const std::filesystem::path& book) const {
        return defaultProgressFolder(book, environment_).value_or("");
    }

    // Must stay declared before tale_, whose initialiser reads its path.
    TemporaryFolder scratch_{"velmora-preview", "a progress location test"};
    std::filesystem::path tale_ = scratch_.path() / "books" / "tale";
    StateFolderEnvironment environment_{"/var/state", "/home/wren"};
};

TEST_F(ProgressLocationOfFolders, OneFolderWrittenInManyWaysHasOneProgressFolder) {
    // The link has another name and another parent than the folder it leads to, so it gives the
    // same result only if it is resolved.
    std::filesystem::create_directory_symlink(tale_, scratch_ / "link");
    const std::filesystem::path relative =
        std::filesystem::relative(tale_, std::filesystem::current_path());
    // Joining with "" adds a trailing separator, which makes filename() empty: the name tale
    // cannot simply be read off such a path.
    const std::filesystem::path ways[] = {
        tale_ / "",
        relative,
        relative / "",
        scratch_.path() / "books" / "." / "tale",
        scratch_.path() / "books" / "tale" / ".." / "tale",
        scratch_ / "link",
    };
    const std::filesystem::path expected = progressFolderOf(tale_);
    const std::string readerName = readerNameForFolder(kTestReaderName, tale_);
    ASSERT_NE(expected, "");
    for (const std::filesystem::path& way : ways) {
        SCOPED_TRACE(way.string());
        EXPECT_EQ(progressFolderOf(way), expected);
        EXPECT_EQ(readerNameForFolder(kTestReaderName, way), readerName);
    }
}

TEST_F(ProgressLocationOfFolders, TwoFoldersOfTheSameNameHaveTheirOwn) {
    const std::filesystem::path other = scratch_.path() / "other" / "tale";
    const std::filesystem::path mine = progressFolderOf(tale_);
    const std::filesystem::path theirs = progressFolderOf(other);
    EXPECT_NE(mine, theirs);
    // The parent and the tale- prefix are the same for both books, so the eight digits alone must
    // keep them apart.
    EXPECT_EQ(mine.parent_path(), theirs.parent_path());
    EXPECT_THAT(theirs.filename().string(), MatchesRegex("tale-[0-9a-f]{8}"));
    EXPECT_NE(readerNameForFolder(kTestReaderName, tale_),
              readerNameForFolder(kTestReaderName, other));
    // A folder not made yet is named as it will be once it is.
    const std::filesystem::path later = scratch_.path() / "later" / "tale";
    // Asked while the folder is missing and with a trailing separator, then again without either.
    // A different answer would lose the progress place once the folder is made.
    const std::filesystem::path before = progressFolderOf(later / "");
    std::filesystem::create_directories(later);
    EXPECT_EQ(progressFolderOf(later), before);
    EXPECT_NE(before, mine);
}

TEST_F(ProgressLocationOfFolders, MakingTheFolderMakesItsParentsOrSaysWhyNot) {
    const std::filesystem::path deep = scratch_.path() / "state" / "velmora" / "tale-00000000";
    // An empty string means success. Three levels are missing here: state, velmora and the book's
    // own folder.
    EXPECT_EQ(makeProgressFolder(deep), "");
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_EQ(makeProgressFolder(deep), "");  // there already

    const std::filesystem::path file = scratch_.path() / "a-file";
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before the loop.
    std::ofstream(file) << "not a folder";
    // A plain file blocks in two ways: it stands where the folder should go, or where its parent
    // should.
    for (const std::filesystem::path& blocked : {file, file / "below"}) {
        SCOPED_TRACE(blocked.string());
        // The message must hold the whole path asked for; for the second case, naming only a-file
        // is not enough.
        EXPECT_THAT(makeProgressFolder(blocked), HasSubstr(blocked.string()));
    }
}

}  // namespace
}  // namespace velmora
