#include "platform/qt/ComeForwardChannel.h"

#include <unistd.h>
#include <QLocalSocket>
#include <QTimer>
#include <cstring>

namespace velmora {

namespace {

constexpr int kConnectWaitMs = 1000;
constexpr int kWriteWaitMs = 1000;
constexpr int kProbeWaitMs = 200;
constexpr int kIdleLimitMs = 2000;  // a connection that sends no whole request is dropped

}  // namespace

ComeForwardChannel::ComeForwardChannel(std::function<void()> comeForward, QObject* parent)
    : QObject(parent), comeForward_(std::move(comeForward)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &ComeForwardChannel::acceptConnections);
}

QString ComeForwardChannel::serverName(const char* className) {
    return QString::fromLatin1(className != nullptr ? className : "") + QLatin1Char('-') +
           QString::number(getuid());
}

bool ComeForwardChannel::listen(const QString& name) {
    // Qt puts a user-only socket in place by renaming it over whatever has the name, so a
    // running reader has to be asked first.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kProbeWaitMs)) {
        return false;  // another reader answers under this name
    }
    if (server_.listen(name)) {
        return true;
    }
    if (server_.serverError() != QAbstractSocket::AddressInUseError) {
        return false;
    }
    QLocalServer::removeServer(name);  // left behind by a reader that crashed
    return server_.listen(name);
}

void ComeForwardChannel::close() {
    server_.close();
}

void ComeForwardChannel::acceptConnections() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        QTimer::singleShot(kIdleLimitMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0) {
            readRequest(socket);
        }
    }
}

void ComeForwardChannel::readRequest(QLocalSocket* socket) {
    const qsizetype requestLength = static_cast<qsizetype>(std::strlen(kRequest));
    if (socket->bytesAvailable() < requestLength && !socket->canReadLine()) {
        return;  // wait for the rest of the line
    }
    const QByteArray line = socket->read(kReadLimit);
    const bool request = line == QByteArray(kRequest);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (request && comeForward_) {
        comeForward_();
    }
}

bool ComeForwardChannel::sendRequest(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectWaitMs)) {
        return false;
    }
    socket.write(kRequest);
    socket.waitForBytesWritten(kWriteWaitMs);
    socket.disconnectFromServer();
    return true;
}

}  // namespace velmora
