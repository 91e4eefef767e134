// How a second copy of the reader finds the first and asks it to come forward: a local socket
// per user, named after the window class and the user id, that only its user can connect to.
//
// The listening side accepts one short request line and closes the connection: kRequest, or
// "come-forward <token>\n" carrying the activation token the second copy's launcher gave it
// (1 to kTokenLimit printable ASCII characters, no spaces). Anything else (other bytes, two
// lines, a line that is too long, a token with a space or a control character) is dropped and
// the connection closed without acting on it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLocalServer>
#include <QObject>
#include <QString>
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

    // "<className>-<uid>".
    static QString serverName(const char* className);
    // Listens under that name; a name left behind by a reader that crashed is taken over, one
    // still answered by a running reader is not. Returns whether it listens.
    bool listen(const QString& name);
    void close();
    bool listening() const { return server_.isListening(); }

    // Asks whoever listens under the name to come forward, handing it `token` (may be empty);
    // false when nobody listens.
    static bool sendRequest(const QString& name, QByteArrayView token = {});

  private:
    void acceptConnections();
    void readRequest(QLocalSocket* socket);

    QLocalServer server_;
    ComeForwardHandler comeForward_;
};

}  // namespace velmora
