// Where the come-forward socket lives and whom it is spoken to: a folder nobody else can enter
// (the runtime folder, else one of the user's own in the temporary folder, else none at all),
// and never a socket file of another user's or anything that is not a socket.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "ComeForwardSockets.h"
#include "EnvironmentSetting.h"
#include "QtReaderFixture.h"
#include "platform/qt/ComeForwardChannel.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 10000;  // generous: these waits end as soon as the event arrives
constexpr char kClassName[] = "VRX4korvale";

bool runningAsRoot() {
    return ::geteuid() == 0;  // only root can give a file to another user
}

QString text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// mkdir cuts the mode it is given by the process's umask, so chmod sets the exact bits afterwards:
// with a umask of 022, 01777 would otherwise end up as 01755. The path must be free, since mkdir
// fails on anything already there. A failed ASSERT here leaves this helper and not the calling
// test, which carries on with the failure recorded.
void makeFolder(const fs::path& path, mode_t mode) {
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// lchown changes what stands at the path itself, so a symbolic link would be given away rather
// than its target. The number serves as user and group alike.
void giveToOtherUser(const fs::path& path) {
    ASSERT_EQ(::lchown(path.c_str(), kOtherUser, kOtherUser), 0) << path;
}

void makeFile(const fs::path& path) {
    std::ofstream(path) << "not a folder";
}

// Uses lstat, so that a symbolic link is described as a link and not as what it points to; the
// checks for "left as it was" rest on this. The result is nullopt when nothing can be examined at
// the path, so a caller must know that something is there before it dereferences.
std::optional<struct stat> statOf(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info;
}

// Builds a fresh pair of candidate folders for each case, asks socketPath for the socket's place
// and compares it with the expected one. An unsuitable runtime folder leads on to the user's own
// temporary folder; an unsuitable own folder leads to an empty path, with no third place tried.
TEST(QtComeForwardSocket, TheSocketLivesOnlyInAFolderNobodyElseCanEnter) {
    enum class Where { Runtime, OwnTemporary, Nowhere };
    using Prepare = std::function<void(const fs::path&)>;
    const Prepare nothing = [](const fs::path&) {};
    const struct {
        const char* name;
        // Left empty, it means that no runtime folder is set at all, which differs from a setting
        // whose folder is unsuitable.
        Prepare runtime;  // makes what stands at the runtime folder's path
        bool relative;    // the runtime folder is given as a relative path
        // With `nothing` the folder is absent, and socketPath has to create it before it can
        // return a path inside it.
        Prepare own;      // makes what stands at "velmora-<uid>" in the temporary folder
        bool needsRoot;
        Where where;
    } cases[] = {
        {"a private runtime folder", [](const fs::path& p) { makeFolder(p, 0700); }, false, nothing,
         false, Where::Runtime},
        {"no runtime folder", {}, false, nothing, false, Where::OwnTemporary},
        {"a relative runtime folder", [](const fs::path& p) { makeFolder(p, 0700); }, true, nothing,
         false, Where::OwnTemporary},
        {"a runtime folder the group can enter", [](const fs::path& p) { makeFolder(p, 0750); },
         false, nothing, false, Where::OwnTemporary},
        {"a runtime folder others can enter", [](const fs::path& p) { makeFolder(p, 0701); }, false,
         nothing, false, Where::OwnTemporary},
        {"a runtime folder of another user's",
         [](const fs::path& p) {
             makeFolder(p, 0700);
             giveToOtherUser(p);
         },
         false, nothing, true, Where::OwnTemporary},
        {"a symbolic link to a private runtime folder",
         [](const fs::path& p) {
             // The link's target is a folder that would be accepted under its own name, so the
             // refusal can come only from the link.
             makeFolder(p.string() + "-real", 0700);
             fs::create_symlink(p.string() + "-real", p);
         },
         false, nothing, false, Where::OwnTemporary},
        {"a file for a runtime folder", makeFile, false, nothing, false, Where::OwnTemporary},
        {"its own folder made before",
         {},
         false,
         [](const fs::path& p) { makeFolder(p, 0700); },
         false,
         Where::OwnTemporary},
        {"the folder made by another user",
         {},
         false,
         [](const fs::path& p) {
             makeFolder(p, 0700);
             giveToOtherUser(p);
         },
         true,
         Where::Nowhere},
        {"the folder open to everyone",
         {},
         false,
         [](const fs::path& p) { makeFolder(p, 0755); },
         false,
         Where::Nowhere},
        {"the folder with mode 0500",
         {},
         false,
         [](const fs::path& p) { makeFolder(p, 0500); },
         false,
         Where::Nowhere},
        {"the folder a symbolic link to a private folder",
         {},
         false,
         [](const fs::path& p) {
             makeFolder(p.string() + "-real", 0700);
             fs::create_symlink(p.string() + "-real", p);
         },
         false,
         Where::Nowhere},
        {"a file for the folder", {}, false, makeFile, false, Where::Nowhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Passes over a single case and not the whole test, so an ordinary user still runs the
        // others.
        if (c.needsRoot && !runningAsRoot()) {
            continue;
        }
        const TempFolder base;
        const fs::path runtime = base.path() / "run";
        const fs::path temporary = base.path() / "tmp";
        const fs::path own = temporary / ("velmora-" + std::to_string(::getuid()));
        // Open to all with the sticky bit, as a shared temporary folder usually is. Another user
        // could therefore have made "velmora-<uid>" there first, which is what the Nowhere cases
        // play through.
        makeFolder(temporary, 01777);
        if (c.runtime) {
            c.runtime(runtime);
        }
        // Has to follow the making of `temporary`, because the folder it prepares lies inside it.
        c.own(own);
        // Taken before socketPath runs, so that a change made by it would show. It is nullopt
        // where `own` was left absent, but the Nowhere branch is the one place that reads it, and
        // those cases all put something there.
        const std::optional<struct stat> ownBefore = statOf(own);
        // The relative form leads to the same private folder from the current directory, so the
        // case differs from the first one in nothing but the way the path is written.
        const QString runtimeSetting =
            !c.runtime ? QString() : text(c.relative ? fs::relative(runtime) : runtime);

        const QString path =
            ComeForwardChannel::socketPath({runtimeSetting, text(temporary)}, kClassName);

        switch (c.where) {
            case Where::Runtime:
                EXPECT_EQ(path, text(runtime / kClassName));
                break;
            case Where::OwnTemporary: {
                EXPECT_EQ(path, text(own / kClassName));
                const std::optional<struct stat> made = statOf(own);
                ASSERT_TRUE(made);
                EXPECT_TRUE(S_ISDIR(made->st_mode));
                // The mask drops the file type but keeps the set-id and sticky bits, so the mode
                // must be exactly 0700, whatever the umask.
                EXPECT_EQ(made->st_mode & 07777, 0700u);
                EXPECT_EQ(made->st_uid, ::getuid());
                break;
            }
            case Where::Nowhere: {
                EXPECT_EQ(path, QString());
                const std::optional<struct stat> after = statOf(own);
                ASSERT_TRUE(after);
                // The whole st_mode is compared, type and permissions together: a folder of mode
                // 0755 must not have been tightened to 0700, nor a link or file replaced by a
                // folder.
                EXPECT_EQ(after->st_mode, ownBefore->st_mode) << "left as it was";
                EXPECT_EQ(after->st_uid, ownBefore->st_uid);
                break;
            }
        }
    }
}

// A runtime folder of the test's own is this process's while the test runs.
class QtComeForwardSocketTest : public ::testing::Test {
  protected:
    QtComeForwardSocketTest()
        : runtimeSetting_("XDG_RUNTIME_DIR", QFile::encodeName(text(runtime_.path()))) {}

    // How many requests `channel` has been handed.
    static ComeForwardChannel::ComeForwardHandler counting(int& requests) {
        // The counter is captured by reference, so it must outlive the channel; the tests declare
        // it before the channel for that reason.
        return [&requests](const QByteArray&) { ++requests; };
    }

    // The order of these three members matters: the folder exists first, then the variable points
    // to it, and then serverName reads the variable to work out the path. Destruction runs the
    // other way, so the variable is restored before the folder object goes.
    TempFolder runtime_;
    EnvironmentSetting runtimeSetting_;
    const QString path_ = ComeForwardChannel::serverName(kClassName);
};

// Plays a squatter who listens at the very path the reader would use. A client must refuse to talk
// to it, while a reader starting up may replace its socket file.
TEST_F(QtComeForwardSocketTest, ASocketOfAnotherUsersIsNeverAskedAndIsTakenOver) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "only root can give the socket to another user";
    }
    ASSERT_EQ(path_, text(runtime_.path() / kClassName));
    const int squatter = boundSocket(path_, true);
    ASSERT_GE(squatter, 0);
    // Changes the owner of the socket file alone; the squatter's descriptor stays open and
    // listening, so a connection to it would still succeed if one were tried.
    giveToOtherUser(path_.toStdString());

    QtPlatform second;
    EXPECT_FALSE(second.system().bringRunningReaderForward(kClassName));
    EXPECT_FALSE(ComeForwardChannel::sendRequest(path_));
    // The squatter's socket does not block, so an empty queue gives false at once. No waiting is
    // needed: a local connection is in the queue as soon as connect has succeeded.
    EXPECT_FALSE(someoneConnected(squatter)) << "nothing was said to it";

    int requests = 0;
    ComeForwardChannel channel(counting(requests));
    ASSERT_TRUE(channel.listen(path_));
    // The owner shows that a new socket file now stands at the path, since the old one belonged to
    // kOtherUser.
    EXPECT_EQ(statOf(path_.toStdString())->st_uid, ::getuid());
    EXPECT_TRUE(second.system().bringRunningReaderForward(kClassName));
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests == 1; }, kWaitMs));
    // The squatter still holds its old socket, but the path no longer leads there, so the request
    // that succeeded went to `channel`.
    EXPECT_FALSE(someoneConnected(squatter));
    ::close(squatter);
}

TEST_F(QtComeForwardSocketTest, NothingButASocketOfTheUsersIsTakenForTheRunningReader) {
    // A reader listening elsewhere, which a symbolic link could lead to.
    const TempFolder elsewhere;
    const QString target = text(elsewhere.path() / kClassName);
    int requests = 0;
    // This reader and the channels made in the loop share one counter, so a request that reached
    // any of them would show in the final check.
    ComeForwardChannel reader(counting(requests));
    ASSERT_TRUE(reader.listen(target));

    const fs::path path = path_.toStdString();
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a file", [&] { makeFile(path); }},
        {"a folder", [&] { makeFolder(path, 0700); }},
        {"a symbolic link to a running reader's socket",
         [&] { fs::create_symlink(target.toStdString(), path); }},
        {"a fifo", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // Noted before either call, so that a replaced or followed entry is noticed. For the link
        // case this is the link's own type, not that of the socket behind it.
        const mode_t type = statOf(path)->st_mode & S_IFMT;

        EXPECT_FALSE(ComeForwardChannel::sendRequest(path_));
        ComeForwardChannel channel(counting(requests));
        EXPECT_FALSE(channel.listen(path_));
        // Guards the dereference on the following line, in case the entry was removed.
        ASSERT_TRUE(statOf(path));
        EXPECT_EQ(statOf(path)->st_mode & S_IFMT, type) << "left alone";

        // Frees the path for the next case, as mkdir, mkfifo and create_symlink all fail on an
        // existing name. A symbolic link is removed itself, and the reader's socket behind it
        // stays.
        fs::remove_all(path);
    }
    // The reader lives in this thread, so a request sent through the link would be counted only
    // once events run; without this the zero would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(requests, 0);
}

TEST_F(QtComeForwardSocketTest, NoSocketIsUsedInAFolderOthersCanEnter) {
    const TempFolder open;
    ASSERT_EQ(::chmod(open.path().c_str(), 0755), 0);
    const QString path = text(open.path() / kClassName);
    int requests = 0;
    ComeForwardChannel someone(counting(requests));
    // listen refuses an open folder, so it has to be private for the moment in which `someone`
    // starts listening.
    ASSERT_EQ(::chmod(open.path().c_str(), 0700), 0);
    ASSERT_TRUE(someone.listen(path));  // while the folder was private
    // Now a live socket of the user's own stands in the folder, and the folder's mode is the one
    // thing left to object to.
    ASSERT_EQ(::chmod(open.path().c_str(), 0755), 0);

    EXPECT_FALSE(ComeForwardChannel::sendRequest(path));
    ComeForwardChannel channel(counting(requests));
    EXPECT_FALSE(channel.listen(path));
    // With the listener gone, the second refusal cannot be put down to the name being in use.
    someone.close();
    EXPECT_FALSE(channel.listen(path)) << "not even where nobody listens";
    QCoreApplication::processEvents();
    EXPECT_EQ(requests, 0);
}

// Without a folder for the socket the running reader cannot be found, but the progress file's
// lock still keeps a second reader of the folder out: it says so and leaves with exit code 1.
class QtReaderWithoutSocketTest : public QtReaderFixture {
  protected:
    QtReaderWithoutSocketTest()
        : noRuntime_("XDG_RUNTIME_DIR", std::nullopt),
          temporary_("TMPDIR", QFile::encodeName(text(base_.path()))) {
        // Mode 0755 makes the user's own folder unacceptable, and with XDG_RUNTIME_DIR unset there
        // is no other candidate, so the reader is left without a socket path.
        makeFolder(base_.path() / ("velmora-" + std::to_string(::getuid())), 0755);
    }

    // Must be declared before `temporary_`, whose initialiser reads its path. It is also destroyed
    // after both settings, so TMPDIR is put back while the folder object still lives.
    TempFolder base_;
    EnvironmentSetting noRuntime_;
    EnvironmentSetting temporary_;
};

TEST_F(QtReaderWithoutSocketTest, ASecondReaderStillLeavesWithOneAndNothingComesForward) {
    ASSERT_TRUE(reader().startUp());
    // Startup succeeds without a socket; not listening is no reason for a reader to give up.
    EXPECT_FALSE(qt().window().listens());

    QtPlatform second;
    std::vector<std::string> secondMessages;
    second.dialogs().setAnswerer([&](const char* message, const char*, MessageBoxButtons) {
        secondMessages.emplace_back(message);
        return MessageBoxAnswer::Ok;
    });
    // Given the same book and the same folder as the first reader, so the two meet at one progress
    // file.
    Reader secondReader(book_->book(), second.roles(), folder_.path());
    EXPECT_EQ(secondReader.run(), kExitNotStarted);
    EXPECT_THAT(secondMessages, ::testing::ElementsAre("I cannot the book?"));
    // Lets pending events run first, so that a request still on its way would be counted.
    settle(qt());
    EXPECT_EQ(qt().window().comeForwardRequests(), 0);
    EXPECT_EQ(fs::file_size(progressFile()), 0u) << "the second wrote nothing";
}

}  // namespace
}  // namespace velmora::test
