// How a second copy of the reader finds the first and asks it to come forward: a local socket
// per user, named after the window class and the user id, that only its user can connect to.
//
// The listening side accepts one short request line, kRequest, and closes the connection;
// anything else (a longer line, other bytes, a line that is too long) is dropped and the
// connection closed without acting on it.
#pragma once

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
    // Bytes read from a connection before it is given up.
    static constexpr int kReadLimit = 64;

    explicit ComeForwardChannel(std::function<void()> comeForward, QObject* parent = nullptr);

    // "<className>-<uid>".
    static QString serverName(const char* className);
    // Listens under that name; a name left behind by a reader that crashed is taken over, one
    // still answered by a running reader is not. Returns whether it listens.
    bool listen(const QString& name);
    void close();
    bool listening() const { return server_.isListening(); }

    // Asks whoever listens under the name to come forward; false when nobody listens.
    static bool sendRequest(const QString& name);

  private:
    void acceptConnections();
    void readRequest(QLocalSocket* socket);

    QLocalServer server_;
    std::function<void()> comeForward_;
};

}  // namespace velmora
