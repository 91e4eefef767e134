// How a second copy of the reader finds the first and asks it to come forward: a local socket
// named after the window class in a folder only its user can enter: the runtime folder
// ($XDG_RUNTIME_DIR) when it is safe, else "velmora-<uid>" in the temporary folder. Another
// user can neither take the name first nor be taken for the running reader: a socket file
// that is not this user's is never connected to, and without a safe folder there is no socket
// at all (the progress file's lock still keeps a second copy out).
//
// The listening side accepts one short request line and closes the connection: kRequest, or
// "come-forward <token>\n" carrying the activation token the second copy's launcher gave it
// (1 to kTokenLimit printable ASCII characters, no spaces). Anything else (other bytes, two
// lines, a line that is too long, a token with a space or a control character) is dropped and
// the connection closed without acting on it. The listening side never waits for a client: it
// reads what has arrived when it arrives, holds at most kConnectionLimit connections at once
// (more are closed at once), reads at most kReadLimit bytes of each, and closes one that has
// not sent a whole request within the idle limit.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

class QLocalSocket;

namespace velmora {

class ComeForwardChannel final : public QObject {
    Q_OBJECT

  public:
    static constexpr const char kRequest[] = "come-forward\n";
    static constexpr const char kRequestWord[] = "come-forward";
    // The longest token a request carries: startup ids and activation tokens are far shorter.
    static constexpr int kTokenLimit = 128;
    // Bytes read from a connection before it is given up: one byte more than the longest
    // request, "come-forward " + token + "\n".
    static constexpr int kReadLimit = static_cast<int>(sizeof kRequestWord) + kTokenLimit + 2;
    // Connections held at once; a second copy says its line and hangs up, so a few suffice.
    static constexpr int kConnectionLimit = 16;
    // How long a connection may take to send a whole request.
    static constexpr std::chrono::milliseconds kIdleLimit{2000};

    // What the bytes received so far are: the start of a request (wait for more), a whole
    // request with its token (empty when it came without one), or anything else.
    struct ParsedRequest {
        enum class Kind { Incomplete, Request, Invalid };
        Kind kind = Kind::Invalid;
        QByteArray token;
    };
    static ParsedRequest parseRequest(QByteArrayView bytes);
    // Whether a token can travel in a request.
    static bool validToken(QByteArrayView token);
    // The request line for a token; a token that cannot travel is left out.
    static QByteArray requestLine(QByteArrayView token);

    using ComeForwardHandler = std::function<void(const QByteArray& token)>;
    explicit ComeForwardChannel(ComeForwardHandler comeForward, QObject* parent = nullptr);

    // The folders a socket folder is looked for in: the runtime folder (may be empty) and the
    // temporary folder.
    struct SocketBases {
        QString runtimeFolder;
        QString temporaryFolder;
        // $XDG_RUNTIME_DIR and QDir::tempPath().
        static SocketBases fromEnvironment();
    };
    // The folder this user's sockets live in: the runtime folder when it is an absolute path to
    // a directory of this user's (not a symbolic link) with no access for group and others;
    // else "velmora-<uid>" in the temporary folder, made with mode 0700 when missing and used
    // only while it is a directory of this user's with mode exactly 0700, not a symbolic link.
    // Empty when neither can be used.
    static QString socketFolder(const SocketBases& bases);
    // "<socket folder>/<className>"; empty when there is no socket folder.
    static QString socketPath(const SocketBases& bases, const char* className);
    // The socket path for the class under the environment's folders.
    static QString serverName(const char* className);

    // Listens at the path, which must lie in a folder only this user can enter. A socket left
    // there by a reader that crashed, or one another user put there, is taken over; one still
    // answered by a running reader of this user's is not, nor is anything that is not a
    // socket. Returns whether it listens.
    bool listen(const QString& path);
    void close();
    bool listening() const { return server_.isListening(); }
    // How long a connection may take to send a whole request (shortened by tests).
    void setIdleLimit(std::chrono::milliseconds limit) { idleLimit_ = limit; }

    // Asks the reader listening at the path to come forward, handing it `token` (may be
    // empty); false when nobody listens there, or the socket there is not this user's.
    static bool sendRequest(const QString& path, QByteArrayView token = {});

  private:
    void acceptConnections();
    void holdConnection(QLocalSocket* socket);
    void readRequest(QLocalSocket* socket);
    int connectionsHeld() const;

    // A child, so that the connections it hands out are found among the channel's children.
    QLocalServer server_{this};
    ComeForwardHandler comeForward_;
    std::chrono::milliseconds idleLimit_ = kIdleLimit;
};

}  // namespace velmora
