#include "platform/qt/ComeForwardChannel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace velmora {

namespace {

constexpr int kConnectWaitMs = 1000;
constexpr int kWriteWaitMs = 1000;

std::optional<struct stat> statNotFollowing(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return info;
}

// A directory of this user's, not a symbolic link, that group and others cannot enter.
bool isPrivateFolder(const std::optional<struct stat>& info) {
    return info && S_ISDIR(info->st_mode) && info->st_uid == ::getuid() &&
           (info->st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// What the runtime folder must be to hold the sockets.
bool usableRuntimeFolder(const QString& folder) {
    return folder.startsWith(QLatin1Char('/')) && isPrivateFolder(statNotFollowing(folder));
}

// The folder made in the temporary folder: anyone may have made that name first, so it is
// used only while it is exactly what this user makes.
bool isOwnTemporaryFolder(const QString& folder) {
    const std::optional<struct stat> info = statNotFollowing(folder);
    return isPrivateFolder(info) && (info->st_mode & 07777) == 0700;
}

// Makes the folder when it is missing. One just made gets its whole mode back if the umask
// took some of it, through the folder opened without following a link, so that nothing put
// in its place meanwhile is changed.
bool makeOwnTemporaryFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) == 0) {
        const int made = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        if (made >= 0 && ::fstat(made, &info) == 0 && info.st_uid == ::getuid()) {
            ::fchmod(made, 0700);
        }
        if (made >= 0) {
            ::close(made);
        }
    }
    return isOwnTemporaryFolder(folder);
}

bool isSocket(const std::optional<struct stat>& info) {
    return info && S_ISSOCK(info->st_mode);
}

bool inPrivateFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash > 0 && isPrivateFolder(statNotFollowing(path.first(slash)));
}

// Whether a server listens at the path. A plain non-blocking connect answers at once, without
// setting up a QLocalSocket: a file nobody listens on (left by a reader that crashed) refuses
// it, a missing file is not found, and a server whose queue is full still listens.
bool someoneListens(const QString& path) {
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

// Makes room at the path for a new socket: nothing there, a socket nobody answers on (left by
// a reader that crashed), or a socket of another user's (who could only have put it in this
// user's folder with more rights than this user has). A running reader's socket and anything
// that is not a socket are left alone.
bool clearSocketPath(const QString& path) {
    const std::optional<struct stat> info = statNotFollowing(path);
    if (!info) {
        return true;  // nothing there (or nothing Qt could listen at either)
    }
    if (!isSocket(info)) {
        return false;
    }
    if (info->st_uid == ::getuid() && someoneListens(path)) {
        return false;  // another reader answers at this path
    }
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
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

ComeForwardChannel::SocketBases ComeForwardChannel::SocketBases::fromEnvironment() {
    return SocketBases{qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath()};
}

QString ComeForwardChannel::socketFolder(const SocketBases& bases) {
    if (usableRuntimeFolder(bases.runtimeFolder)) {
        return bases.runtimeFolder;
    }
    if (!bases.temporaryFolder.startsWith(QLatin1Char('/'))) {
        return {};
    }
    const QString own =
        bases.temporaryFolder + QLatin1String("/velmora-") + QString::number(::getuid());
    return makeOwnTemporaryFolder(own) ? own : QString();
}

QString ComeForwardChannel::socketPath(const SocketBases& bases, const char* className) {
    const QString folder = socketFolder(bases);
    if (folder.isEmpty()) {
        return {};
    }
    return folder + QLatin1Char('/') + QString::fromLatin1(className != nullptr ? className : "");
}

QString ComeForwardChannel::serverName(const char* className) {
    return socketPath(SocketBases::fromEnvironment(), className);
}

// Qt puts a user-only socket in place by renaming it over whatever has the name, so the path
// is looked at first.
bool ComeForwardChannel::listen(const QString& path) {
    if (!inPrivateFolder(path) || !clearSocketPath(path)) {
        return false;
    }
    return server_.listen(path);
}

void ComeForwardChannel::close() {
    server_.close();
}

int ComeForwardChannel::connectionsHeld() const {
    return static_cast<int>(server_.findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly).size());
}

// Every waiting connection is taken, so that none is left in the queue; those past the limit
// are closed at once, before anything of theirs is read.
void ComeForwardChannel::acceptConnections() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        if (connectionsHeld() > kConnectionLimit) {
            socket->abort();
            delete socket;  // none of its signals is being handled: it has none connected yet
            continue;
        }
        holdConnection(socket);
    }
}

void ComeForwardChannel::holdConnection(QLocalSocket* socket) {
    socket->setReadBufferSize(kReadLimit);  // a client that says more is not read into memory
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
    // Deleted here too: a socket whose client has already gone says "disconnected" no more.
    QTimer::singleShot(idleLimit_, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    if (socket->bytesAvailable() > 0) {
        readRequest(socket);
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

// Only a socket of this user's is spoken to: another user's may be anything listening.
bool ComeForwardChannel::sendRequest(const QString& path, QByteArrayView token) {
    const std::optional<struct stat> info = statNotFollowing(path);
    if (!inPrivateFolder(path) || !isSocket(info) || info->st_uid != ::getuid()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectWaitMs)) {
        return false;
    }
    socket.write(requestLine(token));
    socket.waitForBytesWritten(kWriteWaitMs);
    socket.disconnectFromServer();
    return true;
}

}  // namespace velmora
