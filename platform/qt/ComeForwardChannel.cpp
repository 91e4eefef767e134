#include "platform/qt/ComeForwardChannel.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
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

bool isTokenCharacter(char c) {
    return c > ' ' && c <= '~';  // printable ASCII without the space
}

bool allTokenCharacters(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), isTokenCharacter);
}

}  // namespace

bool ComeForwardChannel::validToken(QByteArrayView token) {
    return !token.isEmpty() && token.size() <= kTokenLimit && allTokenCharacters(token);
}

QByteArray ComeForwardChannel::requestLine(QByteArrayView token) {
    if (!validToken(token)) {
        return QByteArray(kRequest);
    }
    return QByteArray(kRequestWord) + ' ' + token.toByteArray() + '\n';
}

ComeForwardChannel::ParsedRequest ComeForwardChannel::parseRequest(QByteArrayView bytes) {
    using Kind = ParsedRequest::Kind;
    const QByteArrayView word(kRequestWord);
    const qsizetype newline = bytes.indexOf('\n');
    if (newline < 0) {
        // Still the start of a request line that fits the read limit?
        const bool startOfWord = word.startsWith(bytes);
        const bool startOfToken = bytes.size() > word.size() && bytes.startsWith(word) &&
                                  bytes[word.size()] == ' ' &&
                                  bytes.size() - word.size() - 1 <= kTokenLimit &&
                                  allTokenCharacters(bytes.sliced(word.size() + 1));
        return ParsedRequest{startOfWord || startOfToken ? Kind::Incomplete : Kind::Invalid, {}};
    }
    if (newline != bytes.size() - 1) {
        return ParsedRequest{};  // more after the line
    }
    const QByteArrayView line = bytes.first(newline);
    if (line == word) {
        return ParsedRequest{Kind::Request, {}};
    }
    if (line.size() <= word.size() + 1 || !line.startsWith(word) || line[word.size()] != ' ') {
        return ParsedRequest{};
    }
    const QByteArrayView token = line.sliced(word.size() + 1);
    if (!validToken(token)) {
        return ParsedRequest{};
    }
    return ParsedRequest{Kind::Request, token.toByteArray()};
}

ComeForwardChannel::ComeForwardChannel(ComeForwardHandler comeForward, QObject* parent)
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

// Bytes are looked at, not taken, until they are a whole request or cannot become one.
void ComeForwardChannel::readRequest(QLocalSocket* socket) {
    const ParsedRequest request = parseRequest(socket->peek(kReadLimit));
    if (request.kind == ParsedRequest::Kind::Incomplete) {
        return;  // wait for the rest of the line
    }
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (request.kind == ParsedRequest::Kind::Request && comeForward_) {
        comeForward_(request.token);
    }
}

bool ComeForwardChannel::sendRequest(const QString& name, QByteArrayView token) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectWaitMs)) {
        return false;
    }
    socket.write(requestLine(token));
    socket.waitForBytesWritten(kWriteWaitMs);
    socket.disconnectFromServer();
    return true;
}

}  // namespace velmora
