#pragma once
// The local socket over which a second start hands its arguments to the
// running instance.
//
// One message per connection: the magic "QD8H", a 32-bit big-endian length
// and that many bytes of UTF-8 paths, each ended by a zero byte. The receiver
// answers one byte when the message arrived whole. Anything else (a wrong
// magic, a length above the limit, a path that is not text) is dropped with
// the connection and delivers nothing.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;
class TDocumentHandOff;

// The message for a list of paths.
QByteArray EncodeHandOff(const QStringList &paths);
// The paths of a complete message; nullopt while more bytes are needed.
// Raises Exception for a message that can never be valid.
std::optional<QStringList> DecodeHandOff(const QByteArray &bytes);

// The largest message accepted.
inline constexpr int MaxHandOffBytes = 1 << 20;

class TInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit TInstanceServer(TDocumentHandOff &handOff, QObject *parent = nullptr);
    ~TInstanceServer() override;

    // Listens on socketPath (a socket left there by a process that is gone is
    // replaced); the socket file is readable and writable by this user only.
    // False when the socket cannot be made.
    bool Listen(const QString &socketPath);
    QString ErrorString() const;

private:
    void Accept();
    void Read(QLocalSocket *socket);

    TDocumentHandOff &m_handOff;
    QLocalServer *m_server;
};

// Sends the paths to the instance listening on socketPath and waits for its
// answer. False when nobody listens there or no answer came in time. An
// instance that is still starting (installing its samples on a first run)
// answers only once it runs, so the default wait is generous.
bool SendHandOff(const QString &socketPath, const QStringList &paths, int timeoutMs = 20000);
