#include "platform/InstanceChannel.h"

#include "platform/Compat.h"
#include "platform/DocumentHandOff.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QVariant>
#include <QtEndian>

namespace {

constexpr char kMagic[4] = {'Q', 'D', '8', 'H'};
constexpr int kHeaderBytes = 8;
constexpr char kAnswer = 'K';

}  // namespace

QByteArray EncodeHandOff(const QStringList &paths)
{
    QByteArray body;
    for (const QString &path : paths)
        body += path.toUtf8() + '\0';
    QByteArray message(kMagic, 4);
    char length[4];
    qToBigEndian<quint32>(quint32(body.size()), length);
    message.append(length, 4);
    return message + body;
}

std::optional<QStringList> DecodeHandOff(const QByteArray &bytes)
{
    const qsizetype magicBytes = std::min<qsizetype>(bytes.size(), 4);
    if (bytes.left(magicBytes) != QByteArray(kMagic, magicBytes))
        throw Exception(QStringLiteral("Not a hand-off message"));
    if (bytes.size() < kHeaderBytes)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(bytes.constData() + 4);
    if (length > quint32(MaxHandOffBytes))
        throw Exception(QStringLiteral("Hand-off message too long"));
    if (bytes.size() < kHeaderBytes + qsizetype(length))
        return std::nullopt;
    if (bytes.size() > kHeaderBytes + qsizetype(length))
        throw Exception(QStringLiteral("Bytes after the hand-off message"));
    const QByteArray body = bytes.mid(kHeaderBytes);
    if (!body.isEmpty() && !body.endsWith('\0'))
        throw Exception(QStringLiteral("Hand-off path not ended"));
    QStringList paths;
    if (body.isEmpty())
        return paths;
    QStringDecoder utf8(QStringDecoder::Utf8);
    for (const QByteArray &raw : body.chopped(1).split('\0')) {
        const QString path = utf8.decode(raw);
        if (utf8.hasError() || path.isEmpty())
            throw Exception(QStringLiteral("Hand-off path is not text"));
        paths << path;
    }
    return paths;
}

TInstanceServer::TInstanceServer(TDocumentHandOff &handOff, QObject *parent)
    : QObject(parent), m_handOff(handOff), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TInstanceServer::Accept);
}

TInstanceServer::~TInstanceServer() = default;

bool TInstanceServer::Listen(const QString &socketPath)
{
    if (m_server->listen(socketPath))
        return true;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // Only called once this process owns the program: whoever made the socket is gone.
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

QString TInstanceServer::ErrorString() const
{
    return m_server->errorString();
}

void TInstanceServer::Accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        if (socket->bytesAvailable() > 0)
            Read(socket);
    }
}

void TInstanceServer::Read(QLocalSocket *socket)
{
    // What has arrived so far stays with the connection it came on.
    static const char *const kReceived = "handOffBytes";
    QByteArray received = socket->property(kReceived).toByteArray() + socket->readAll();
    std::optional<QStringList> paths;
    try {
        paths = DecodeHandOff(received);
    } catch (const Exception &) {
        socket->abort();
        return;
    }
    if (!paths) {
        socket->setProperty(kReceived, received);
        return;
    }
    socket->setProperty(kReceived, QByteArray());
    socket->write(&kAnswer, 1);
    socket->flush();
    socket->disconnectFromServer();
    m_handOff.Deliver(*paths);
}

bool SendHandOff(const QString &socketPath, const QStringList &paths, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(EncodeHandOff(paths));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAnswer;
}
