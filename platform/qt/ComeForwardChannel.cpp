#include "platform/qt/ComeForwardChannel.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>
#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

constexpr int kConnectWaitMs = 1000;
constexpr int kWriteWaitMs = 1000;
constexpr int kIdleLimitMs = 2000;  // a connection that sends no whole request is dropped

// Whether a server listens under the name, found where QLocalSocket looks for it: an absolute
// path as it is, any other name in the temporary folder. A plain non-blocking connect answers
// at once, without setting up a QLocalSocket: a file nobody listens on (left by a reader that
// crashed) refuses it, a missing file is not found, and a server whose queue is full still
// listens.
bool someoneListens(const QString& name) {
    const QString path =
        name.startsWith(QLatin1Char('/')) ? name : QDir::tempPath() + QLatin1Char('/') + name;
    const QByteArray file = QFile::encodeName(path);
    sockaddr_un address{};
    if (static_cast<std::size_t>(file.size()) >= sizeof address.sun_path) {
        return false;  // nobody can listen under a name that long
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, file.constData(), static_cast<std::size_t>(file.size()) + 1);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) {
        return false;
    }
    const bool answered =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
        errno == EAGAIN || errno == EINPROGRESS;
    ::close(probe);
    return answered;
}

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
    if (someoneListens(name)) {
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
