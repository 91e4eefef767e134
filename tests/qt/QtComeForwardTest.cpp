// Single instance on the Qt backend: a second copy asks the first, over the per-user local
// socket named after the window class, to come forward; nothing else said on it is acted on.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMainWindow>
#include <cstring>

#include "QtWindowFixture.h"
#include "platform/qt/ComeForwardChannel.h"

namespace velmora::test {
namespace {

using ::testing::Contains;

constexpr int kWaitMs = 10000;  // generous: these waits end as soon as the event arrives

// A class name no other test process uses, so that tests may run side by side.
std::string uniqueClassName(const char* purpose) {
    return std::string("VRX4test-") + purpose + "-" + std::to_string(getpid());
}

class QtComeForwardTest : public QtWindowFixture {
  protected:
    void SetUp() override {
        className =
            uniqueClassName(::testing::UnitTest::GetInstance()->current_test_info()->name());
        MainWindowSettings settings = contract::contractWindowSettings();
        settings.className = className.c_str();
        open({}, settings);
        ASSERT_TRUE(qt().window().listens());
    }

    bool onTop() {
        return qt().window().mainWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    }

    // Connects, says `bytes`, and waits until the reader's side hangs up.
    bool sayAndWaitForHangUp(const QByteArray& bytes) {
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
    QtPlatform second;
    EXPECT_TRUE(second.system().bringRunningReaderForward(className.c_str()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qt().window().comeForwardRequests() == 1; }, kWaitMs));
    EXPECT_TRUE(onTop());
    EXPECT_TRUE(qt().window().mainWindow()->isVisible());
    EXPECT_THAT(events.log, Contains("paint"));
    EXPECT_EQ(qt().window().mainWindow()->pos(), QPoint(20, 0)) << "not moved";
}

TEST_F(QtComeForwardTest, AnythingElseOnTheSocketIsDroppedAndTheConnectionClosed) {
    EXPECT_TRUE(sayAndWaitForHangUp("hello there\n"));
    EXPECT_TRUE(sayAndWaitForHangUp(QByteArray(100, 'x')));
    EXPECT_TRUE(sayAndWaitForHangUp(QByteArray("come-forward\ncome-forward\n")));
    EXPECT_EQ(qt().window().comeForwardRequests(), 0);
    EXPECT_FALSE(onTop());
    EXPECT_TRUE(sayAndWaitForHangUp(ComeForwardChannel::kRequest));
    EXPECT_TRUE(QTest::qWaitFor([&] { return qt().window().comeForwardRequests() == 1; }, kWaitMs));
}

TEST_F(QtComeForwardTest, OnlyItsUserCanConnect) {
    const QString path =
        QDir::tempPath() + QLatin1Char('/') + ComeForwardChannel::serverName(className.c_str());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
}

TEST_F(QtComeForwardTest, NobodyListensOnceTheWindowIsGone) {
    qt().window().postMessage(PostedMessage{PostedKind::Close, 0});
    settle(qt());
    QtPlatform second;
    EXPECT_FALSE(second.system().bringRunningReaderForward(className.c_str()));
}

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
    const std::string path = (QDir::tempPath() + QLatin1Char('/') + name).toStdString();
    // A socket file nobody listens on, as a reader that crashed leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    ComeForwardChannel channel([](const QByteArray&) {});
    EXPECT_TRUE(channel.listen(name));
    channel.close();
}

TEST(QtComeForwardChannel, NoReaderRunsWhenNobodyListens) {
    QtPlatform platform;
    EXPECT_FALSE(platform.system().bringRunningReaderForward(uniqueClassName("nobody").c_str()));
}

}  // namespace
}  // namespace velmora::test
