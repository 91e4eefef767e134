// Single instance on the Qt backend: a second copy asks the first, over the per-user local
// socket named after the window class, to come forward; nothing else said on it is acted on.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFileInfo>
#include <QLocalSocket>
#include <QMainWindow>
#include <cstring>

#include "QtWindowFixture.h"
#include "platform/qt/ComeForwardChannel.h"
#include "platform/qt/QtSystem.h"
#include "platform/qt/WindowActivation.h"

namespace velmora::test {
namespace {

using ::testing::Contains;

constexpr int kWaitMs = 10000;  // generous: these waits end as soon as the event arrives

// A class name no other test process uses, so that tests may run side by side.
std::string uniqueClassName(const char* purpose) {
    // The purpose keeps tests of one process apart, and the process id keeps apart test programs
    // running at the same time.
    return std::string("VRX4test-") + purpose + "-" + std::to_string(getpid());
}

// Opens a window under a class name of the test's own and speaks to its socket from the same
// process and thread. The window therefore answers only while events run, which is why the tests
// wait with qWaitFor before they look at its counters.
class QtComeForwardTest : public QtWindowFixture {
  protected:
    void SetUp() override {
        className =
            uniqueClassName(::testing::UnitTest::GetInstance()->current_test_info()->name());
        MainWindowSettings settings = contract::contractWindowSettings();
        // The setting is given a pointer into the `className` member, not into a local string, so
        // the text stays valid for as long as the fixture does.
        settings.className = className.c_str();
        open({}, settings);
        // Checked here so that a later refusal is known to come from what was sent and not from a
        // window that was not listening.
        ASSERT_TRUE(qt().window().listens());
    }

    // Reads the flag the window asks for, not its real place among other windows, which depends on
    // the window system.
    bool onTop() {
        return qt().window().mainWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    }

    // Connects, says `bytes`, and waits until the reader's side hangs up.
    bool sayAndWaitForHangUp(const QByteArray& bytes) {
        // Connecting works before the reader has run any code, because the system queues the
        // connection for a listening socket. The reader accepts, reads and hangs up during
        // qWaitFor, which runs the event loop for both ends. False means either no connection or
        // no hang-up within kWaitMs.
        QLocalSocket socket;
        socket.connectToServer(ComeForwardChannel::serverName(className.c_str()));
        if (!socket.waitForConnected(kWaitMs)) {
            return false;
        }
        socket.write(bytes);
        socket.flush();
        return QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; },
                               kWaitMs);
    }

    std::string className;
};

TEST_F(QtComeForwardTest, ASecondCopyBringsTheFirstForwardRepaintedAndOnTop) {
    EXPECT_FALSE(onTop());
    // A second platform object in this process stands for the second copy of the program.
    QtPlatform second;
    EXPECT_TRUE(second.system().bringRunningReaderForward(className.c_str()));
    // The call above returns true once the request has been sent; the window acts on it later,
    // when events run, so the count is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qt().window().comeForwardRequests() == 1; }, kWaitMs));
    EXPECT_TRUE(onTop());
    EXPECT_TRUE(qt().window().mainWindow()->isVisible());
    EXPECT_THAT(events.log, Contains("paint"));
    EXPECT_EQ(qt().window().mainWindow()->pos(), QPoint(20, 0)) << "not moved";
}

TEST_F(QtComeForwardTest, AnythingElseOnTheSocketIsDroppedAndTheConnectionClosed) {
    EXPECT_TRUE(sayAndWaitForHangUp("hello there\n"));
    // There is no line end here, yet the reader must hang up without waiting for one, because no
    // request begins this way.
    EXPECT_TRUE(sayAndWaitForHangUp(QByteArray(100, 'x')));
    // Two whole requests in one write are refused together; the first is not picked out and
    // obeyed.
    EXPECT_TRUE(sayAndWaitForHangUp(QByteArray("come-forward\ncome-forward\n")));
    EXPECT_EQ(qt().window().comeForwardRequests(), 0);
    EXPECT_FALSE(onTop());
    // After three refusals a proper request still gets through, so a bad client does not end the
    // listening.
    EXPECT_TRUE(sayAndWaitForHangUp(ComeForwardChannel::kRequest));
    EXPECT_TRUE(QTest::qWaitFor([&] { return qt().window().comeForwardRequests() == 1; }, kWaitMs));
}

TEST_F(QtComeForwardTest, TheTokenOfTheRequestReachesTheWindow) {
    EXPECT_TRUE(ComeForwardChannel::sendRequest(ComeForwardChannel::serverName(className.c_str()),
                                                "launcher-42_TIME1234"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qt().window().comeForwardRequests() == 1; }, kWaitMs));
    EXPECT_EQ(qt().window().lastActivationToken(), QByteArray("launcher-42_TIME1234"));
    // A request without a token has to clear the one kept from the request before, or a used token
    // would be taken for a new one.
    EXPECT_TRUE(sayAndWaitForHangUp(ComeForwardChannel::kRequest));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qt().window().comeForwardRequests() == 2; }, kWaitMs));
    EXPECT_EQ(qt().window().lastActivationToken(), QByteArray()) << "the plain request has none";
}

// Coming forward takes away the minimised state and nothing else: minimised plus maximised becomes
// maximised, and minimised alone becomes a normal window.
TEST_F(QtComeForwardTest, AMinimisedWindowIsShownAgainAndKeepsBeingMaximised) {
    const struct {
        const char* name;
        Qt::WindowStates before;
        Qt::WindowStates after;
    } cases[] = {
        {"minimised", Qt::WindowMinimized, Qt::WindowNoState},
        {"minimised from maximised", Qt::WindowMinimized | Qt::WindowMaximized,
         Qt::WindowMaximized},
        {"maximised", Qt::WindowMaximized, Qt::WindowMaximized},
    };
    QWidget* window = qt().window().mainWindow();
    // One window serves all the cases and its counter is not reset, so the expected number grows
    // with them: 1, 2, then 3.
    int requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->setWindowState(c.before);
        EXPECT_TRUE(sayAndWaitForHangUp(ComeForwardChannel::kRequest));
        ++requests;
        ASSERT_TRUE(QTest::qWaitFor([&] { return qt().window().comeForwardRequests() == requests; },
                                    kWaitMs));
        // The mask leaves out other state bits, such as the one for an active window, which depend
        // on where the focus happens to be.
        EXPECT_EQ(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), c.after);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(QtComeForwardTest, OnlyItsUserCanConnect) {
    const QString path = ComeForwardChannel::serverName(className.c_str());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Needed first, because a file that does not exist reports no permissions and would pass the
    // next check.
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
    // The inner path() gives the folder that holds the socket, and the outer QFileInfo examines
    // that folder.
    EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions() & others, QFileDevice::Permissions())
        << "nor can anyone else enter its folder";
}

// The close is posted and not carried out at once, so events must be settled before the second
// copy asks.
TEST_F(QtComeForwardTest, NobodyListensOnceTheWindowIsGone) {
    qt().window().postMessage(PostedMessage{PostedKind::Close, 0});
    settle(qt());
    QtPlatform second;
    EXPECT_FALSE(second.system().bringRunningReaderForward(className.c_str()));
}

// The name stays with a reader that is alive: the second window opens all the same but does not
// listen. Compare the socket of a crashed reader, which is taken over.
TEST_F(QtComeForwardTest, ASecondWindowOfTheClassLeavesTheFirstItsName) {
    contract::ContractEvents otherEvents;
    MainWindowSettings settings = contract::contractWindowSettings();
    settings.className = className.c_str();
    QtTestDriver other(otherEvents, settings);
    EXPECT_FALSE(other.qt().window().listens());
    EXPECT_TRUE(qt().window().listens());
}

TEST(QtComeForwardChannel, TheNameLeftByACrashedReaderIsTakenOver) {
    const QString name = ComeForwardChannel::serverName(uniqueClassName("stale").c_str());
    const std::string path = name.toStdString();
    // A socket file nobody listens on, as a reader that crashed leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, to leave room for the terminating zero that the copy below includes: in a
    // field of 108 bytes the longest path is 107.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // bind creates the socket file, and closing the descriptor does not remove it. What remains is
    // a name that refuses connections, which listen must tell from one with a live reader behind
    // it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    ComeForwardChannel channel([](const QByteArray&) {});
    EXPECT_TRUE(channel.listen(name));
    channel.close();
}

// Incomplete means that more bytes could still make a request, so the connection may wait; Invalid
// means that none could. "come-for" is therefore Incomplete, while "hello" is Invalid even without
// a line end. A token one byte over kTokenLimit is Invalid at once too, so a client cannot keep a
// line growing. A space must be followed by a token: "come-forward " with a line end is refused,
// though the bare word is a request.
TEST(QtComeForwardChannel, RequestsAreReadStrictly) {
    using Kind = ComeForwardChannel::ParsedRequest::Kind;
    const QByteArray longest(ComeForwardChannel::kTokenLimit, 't');
    const struct {
        const char* name;
        QByteArray bytes;
        Kind kind;
        QByteArray token;
    } cases[] = {
        {"plain request", "come-forward\n", Kind::Request, {}},
        {"with a token", "come-forward launch_TIME42\n", Kind::Request, "launch_TIME42"},
        {"token of the longest length", "come-forward " + longest + "\n", Kind::Request, longest},
        {"token too long", "come-forward " + longest + "t\n", Kind::Invalid, {}},
        {"token too long, no line end yet", "come-forward " + longest + "t", Kind::Invalid, {}},
        {"token with a space", "come-forward two words\n", Kind::Invalid, {}},
        {"token with a tab", "come-forward tab\there\n", Kind::Invalid, {}},
        {"token with a control character", "come-forward bell\a\n", Kind::Invalid, {}},
        {"token with a byte above ASCII", "come-forward caf\xc3\xa9\n", Kind::Invalid, {}},
        {"token with DEL", "come-forward del\x7f\n", Kind::Invalid, {}},
        {"empty token", "come-forward \n", Kind::Invalid, {}},
        {"two spaces", "come-forward  token\n", Kind::Invalid, {}},
        {"carriage return", "come-forward\r\n", Kind::Invalid, {}},
        {"garbage", "hello there\n", Kind::Invalid, {}},
        {"garbage without a line end", "hello", Kind::Invalid, {}},
        {"another word", "come-forwards\n", Kind::Invalid, {}},
        {"two lines", "come-forward\ncome-forward\n", Kind::Invalid, {}},
        {"a line and more", "come-forward token\nx", Kind::Invalid, {}},
        {"nothing yet", "", Kind::Incomplete, {}},
        {"start of the word", "come-for", Kind::Incomplete, {}},
        {"the word without a line end", "come-forward", Kind::Incomplete, {}},
        {"start of a token", "come-forward launch_TI", Kind::Incomplete, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ComeForwardChannel::ParsedRequest parsed = ComeForwardChannel::parseRequest(c.bytes);
        EXPECT_EQ(parsed.kind, c.kind);
        // For the Invalid and Incomplete cases the expected token is empty, so nothing of a
        // refused or unfinished line is handed on.
        EXPECT_EQ(parsed.token, c.token);
    }
}

// A token that the parser would refuse is dropped, but the request is still made: "two words" and
// a token of kTokenLimit + 1 bytes both give the plain line. The running reader then comes forward
// without a token instead of ignoring the request.
TEST(QtComeForwardChannel, TheRequestLineCarriesOnlyATokenThatCanTravel) {
    const struct {
        QByteArray token;
        QByteArray line;
    } cases[] = {
        {"", "come-forward\n"},
        {"abc_TIME7", "come-forward abc_TIME7\n"},
        {"two words", "come-forward\n"},
        {QByteArray(ComeForwardChannel::kTokenLimit + 1, 'x'), "come-forward\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token.toStdString());
        const QByteArray line = ComeForwardChannel::requestLine(c.token);
        EXPECT_EQ(line, c.line);
        EXPECT_LT(line.size(), ComeForwardChannel::kReadLimit);
        // Ties the two halves together: what requestLine writes, parseRequest must accept.
        EXPECT_EQ(ComeForwardChannel::parseRequest(line).kind,
                  ComeForwardChannel::ParsedRequest::Kind::Request);
    }
}

// The first token is for Wayland and the second for X11. Variants such as "wayland-egl" count as
// Wayland, "xcb" takes the X11 one, and a platform that is neither gets an empty token.
TEST(QtComeForwardChannel, EachPlatformGetsTheTokenItCanUse) {
    const LaunchTokens tokens{"wayland-token", "x11-id_TIME5"};
    EXPECT_EQ(tokens.forPlatform(u"wayland"), QByteArray("wayland-token"));
    EXPECT_EQ(tokens.forPlatform(u"wayland-egl"), QByteArray("wayland-token"));
    EXPECT_EQ(tokens.forPlatform(u"xcb"), QByteArray("x11-id_TIME5"));
    EXPECT_EQ(tokens.forPlatform(u"offscreen"), QByteArray());
}

// The time is the number after the last "_TIME", and it must be digits to the end: "12ab" and "-5"
// give 0. The largest value is 4294967295, and one more gives 0. Since "_TIME0" gives 0 as well, a
// caller cannot tell a time of zero from an unreadable one.
TEST(QtWindowActivation, TheLaunchTimeIsReadFromTheStartupId) {
    const struct {
        const char* startupId;
        std::uint32_t time;
    } cases[] = {
        {"launcher-1234-host-reader-0_TIME5678", 5678},
        {"_TIME0", 0},
        {"_TIME4294967295", 4294967295u},
        {"x_TIME4294967296", 0},  // more than 32 bits
        {"x_TIME1_TIME2", 2},     // the last one
        {"no-time", 0},
        {"x_TIME", 0},
        {"x_TIME12ab", 0},
        {"x_TIME-5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startupId);
        EXPECT_EQ(startupIdTime(c.startupId), c.time);
    }
}

// Quotes and backslashes in the id each get a backslash in front, so a"b\c travels as a\"b\\c; an
// id without them is passed on unchanged.
TEST(QtWindowActivation, TheLaunchEndsWithAnEscapedRemoveMessage) {
    EXPECT_EQ(startupRemoveMessage("id_TIME5"), QByteArray("remove: ID=id_TIME5"));
    EXPECT_EQ(startupRemoveMessage(R"(a"b\c)"), QByteArray(R"(remove: ID=a\"b\\c)"));
}

// Nothing has listened under this name, so there is not even a socket file to find, unlike the
// closed window and the crashed reader above.
TEST(QtComeForwardChannel, NoReaderRunsWhenNobodyListens) {
    QtPlatform platform;
    EXPECT_FALSE(platform.system().bringRunningReaderForward(uniqueClassName("nobody").c_str()));
}

}  // namespace
}  // namespace velmora::test
