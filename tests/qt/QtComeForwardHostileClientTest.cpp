// Clients that do not behave on the come-forward socket: garbage, a megabyte, a request never
// finished, a thousand connections at once. The reader's event loop never waits for one, holds
// a bounded number of them, and comes forward once per whole request and for nothing else.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

#include "ComeForwardSockets.h"
#include "platform/qt/ComeForwardChannel.h"
#include "support/TempFolder.h"

namespace velmora::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWaitMs = 10000;  // generous: these waits end as soon as the event arrives
constexpr int kBurst = 1000;

class QtComeForwardHostileClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No connection is closed for being idle unless a test says so: whatever closes one is
        // what it sent.
        channel_.setIdleLimit(1h);
        ASSERT_TRUE(channel_.listen(path_));
    }

    // The connections the channel holds, closed or not, until they are deleted.
    QList<QLocalSocket*> held() const { return channel_.findChildren<QLocalSocket*>(); }
    int heldCount() const { return static_cast<int>(held().size()); }

    bool connect(QLocalSocket& client) {
        client.connectToServer(path_);
        return client.waitForConnected(kWaitMs);
    }

    const TempFolder runtime_;
    const QString path_ = ComeForwardChannel::socketPath(
        {QString::fromStdString(runtime_.path()), {}}, "VRX4hostile");
    int requests_ = 0;
    ComeForwardChannel channel_{[this](const QByteArray&) { ++requests_; }};
};

TEST_F(QtComeForwardHostileClientTest, WhatIsNoRequestIsDroppedAsSoonAsItIsSeen) {
    const QByteArray megabyte(1 << 20, 'x');
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"garbage", "hello there\n"},
        {"zero bytes", QByteArray(64, '\0')},
        {"a megabyte", megabyte},
        {"a request and a megabyte", QByteArray(ComeForwardChannel::kRequest) + megabyte},
        {"a megabyte of token", "come-forward " + QByteArray(1 << 20, 't')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLocalSocket client;
        ASSERT_TRUE(connect(client));
        client.write(c.bytes);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return client.state() == QLocalSocket::UnconnectedState; }, kWaitMs))
            << "hung up on";
    }
    EXPECT_EQ(requests_, 0);
    EXPECT_TRUE(ComeForwardChannel::sendRequest(path_));
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests_ == 1; }, kWaitMs)) << "still listening";
}

TEST_F(QtComeForwardHostileClientTest, AnUnfinishedRequestIsClosedOnceItsIdleLimitIsOver) {
    QLocalSocket patient;  // accepted under the test's hour-long limit
    ASSERT_TRUE(connect(patient));
    patient.write("come-forward");
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldCount() == 1; }, kWaitMs));

    channel_.setIdleLimit(20ms);
    QLocalSocket unfinished;
    ASSERT_TRUE(connect(unfinished));
    unfinished.write("come-forward launch_TI");
    QLocalSocket silent;
    ASSERT_TRUE(connect(silent));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return unfinished.state() == QLocalSocket::UnconnectedState &&
                   silent.state() == QLocalSocket::UnconnectedState;
        },
        kWaitMs));
    EXPECT_EQ(patient.state(), QLocalSocket::ConnectedState) << "its own limit is not over";
    EXPECT_EQ(heldCount(), 1);
    EXPECT_EQ(requests_, 0);

    patient.write("\n");  // finished after all: one request
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests_ == 1; }, kWaitMs));
}

// Room for the burst's clients and the server's side of them, whatever the default limit.
void allowOpenFiles(rlim_t wanted) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_cur < wanted && wanted <= limit.rlim_max) {
        limit.rlim_cur = wanted;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    }
}

TEST_F(QtComeForwardHostileClientTest, ABurstOfAThousandConnectionsIsHeldToTheLimit) {
    allowOpenFiles(kBurst + 512);
    int mostHeld = 0;
    auto runEvents = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mostHeld = std::max(mostHeld, heldCount());
    };
    // Every tenth says a whole request, the others nothing, and all stay open.
    std::vector<int> burst;
    int requestsSaid = 0;
    for (int i = 0; i < kBurst; ++i) {
        const int client = clientSocket();
        ASSERT_GE(client, 0);
        burst.push_back(client);
        int tries = 0;
        while (!tryConnect(client, path_)) {
            ASSERT_EQ(errno, EAGAIN) << "only a full queue holds a client back";
            ASSERT_LT(++tries, kWaitMs) << "the queue is never emptied";
            runEvents();
        }
        if (i % 10 == 0) {
            ASSERT_TRUE(sendAll(client, ComeForwardChannel::kRequest));
            ++requestsSaid;
        }
        if (i % 50 == 0) {
            runEvents();
        }
    }
    for (int round = 0; round < 20; ++round) {
        runEvents();
    }

    // With the whole burst still open, the loop is free for whatever comes next.
    bool posted = false;
    QTimer::singleShot(0, &channel_, [&] { posted = true; });
    runEvents();
    EXPECT_TRUE(posted);
    EXPECT_EQ(mostHeld, ComeForwardChannel::kConnectionLimit) << "the silent ones fill it";
    EXPECT_LE(requests_, requestsSaid) << "at most once for each request";

    for (const int client : burst) {
        ::close(client);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return heldCount() == 0; }, kWaitMs));
    const int before = requests_;
    EXPECT_TRUE(ComeForwardChannel::sendRequest(path_));
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests_ == before + 1; }, kWaitMs));
    for (int round = 0; round < 5; ++round) {
        runEvents();
    }
    EXPECT_EQ(requests_, before + 1);
}

}  // namespace
}  // namespace velmora::test
