#include "platform/InstanceChannel.h"

#include "platform/Compat.h"
#include "platform/DocumentHandOff.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QVariant>
#include <QtEndian>

#include <fcntl.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kMagic[4] = {'Q', 'D', '8', 'H'};
constexpr int kHeaderBytes = 8;
constexpr char kAnswer = 'K';

// A socket's address holds its path in a small fixed field, of which Qt also
// needs a little for its own steps. A longer path, as the private folder under
// a deep home folder gives, is reached through a descriptor of its folder:
// "/proc/self/fd/<n>/<name>" is short whatever the folder's path. Both the
// socket's maker and the starts that reach it use the same file.
constexpr qsizetype kDirectSocketPathBytes = qsizetype(sizeof(sockaddr_un::sun_path)) - 8;

class TSocketAddress : public QObject {
public:
    explicit TSocketAddress(const QString &socketPath, QObject *parent = nullptr) : QObject(parent), m_path(socketPath)
    {
        if (QFile::encodeName(socketPath).size() <= kDirectSocketPathBytes)
            return;
        const QFileInfo socket(socketPath);
        m_folder = ::open(QFile::encodeName(socket.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folder >= 0)
            m_path = QStringLiteral("/proc/self/fd/%1/%2").arg(m_folder).arg(socket.fileName());
    }
    ~TSocketAddress() override
    {
        if (m_folder >= 0)
            ::close(m_folder);
    }

    // The path to give the socket calls; valid while this object lives.
    const QString &Path() const { return m_path; }

private:
    int m_folder = -1;
    QString m_path;
};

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
    // Made after the server, so deleted after it: the server removes its
    // socket file through the address when it closes.
    const QString address = (new TSocketAddress(socketPath, this))->Path();
    if (m_server->listen(address))
        return true;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // Only called once this process owns the program: whoever made the socket is gone.
    QLocalServer::removeServer(address);
    return m_server->listen(address);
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
    const TSocketAddress address(socketPath);
    QLocalSocket socket;
    socket.connectToServer(address.Path());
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
