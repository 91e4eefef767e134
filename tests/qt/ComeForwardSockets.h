// Raw local sockets for the come-forward tests: one listening where a squatter would put it,
// and clients that connect without a QLocalSocket, so that a test may hold a thousand.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>

namespace velmora::test {

// A user id nobody in the test runs as.
inline constexpr uid_t kOtherUser = 12345;

inline bool addressOf(const QString& path, sockaddr_un& address) {
    const QByteArray file = QFile::encodeName(path);
    if (static_cast<std::size_t>(file.size()) >= sizeof address.sun_path) {
        return false;
    }
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, file.constData(), static_cast<std::size_t>(file.size()) + 1);
    return true;
}

// A non-blocking socket bound at the path, listening when `listening`; -1 when it cannot be.
inline int boundSocket(const QString& path, bool listening) {
    sockaddr_un address{};
    if (!addressOf(path, address)) {
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (listening && ::listen(fd, 8) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether anybody has connected to the listening socket (the connection is taken and closed).
inline bool someoneConnected(int listening) {
    const int accepted = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted < 0) {
        return false;
    }
    ::close(accepted);
    return true;
}

// A non-blocking client socket; connect it with tryConnect.
inline int clientSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Whether the client is connected now; false with errno EAGAIN while the server's queue is full.
inline bool tryConnect(int fd, const QString& path) {
    sockaddr_un address{};
    return addressOf(path, address) &&
           ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

inline bool sendAll(int fd, const QByteArray& bytes) {
    return ::send(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL) ==
           bytes.size();
}

}  // namespace velmora::test
