#include "platform/db/DbConnection.h"

#include "platform/db/DbOdbcDirect.h"
#include "platform/db/DbOpenInTime.h"
#include "platform/db/HostLookup.h"
#include "platform/db/DbValues.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QHostAddress>
#include <QTcpSocket>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QUrl>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// The driver ids the program reaches, with the engine and the way to it.
struct TDriverKind {
    const char *DriverId;
    TDbEngine Engine;  // ODBC: taken from the ODBC driver's name
    TDbAccess Access;
};

constexpr TDriverKind kDriverKinds[] = {
    {"SQLite", TDbEngine::SQLite, TDbAccess::Native},
    {"MSSQL", TDbEngine::MSSQL, TDbAccess::Odbc},
    {"MSAcc", TDbEngine::MSAccess, TDbAccess::Odbc},
    {"ODBC", TDbEngine::ODBC, TDbAccess::Odbc},
};

const TDriverKind *DriverKindOf(const QString &driverId)
{
    for (const TDriverKind &kind : kDriverKinds)
        if (driverId.compare(QLatin1String(kind.DriverId), Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

const QString kMask = QStringLiteral("*****");

TDbLoginHandler &LoginHandler()
{
    static TDbLoginHandler handler;
    return handler;
}

QString NewQtName()
{
    static QAtomicInt counter;
    return QStringLiteral("QuendalDb-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The database file as the SQLite ODBC driver takes it. The driver reads a
// value up to the next ";" and knows no braces, and a backslash escapes the
// character behind it, so a path holding ";", braces, a backslash, blanks at
// its ends or letters outside ASCII (which the driver manager may pass on in
// another encoding) goes as a file URI, each such character percent-encoded.
QString SQLiteOdbcDatabase(const QString &file)
{
    static const QRegularExpression plain(QStringLiteral("^[\\x21-\\x7e](?:[\\x20-\\x7e]*[\\x21-\\x7e])?$"));
    if (plain.match(file).hasMatch() && !file.contains(u';') && !file.contains(u'{') && !file.contains(u'}') &&
        !file.contains(u'\\'))
        return file;
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(file, "/"));
}

QString BracedDriver(const QString &driver)
{
    QString escaped = driver;
    return u'{' + escaped.replace(u'}', QStringLiteral("}}")) + u'}';
}

QString StripIdentifierQuotes(const QString &name)
{
    if (name.size() >= 2 &&
        ((name.startsWith(u'"') && name.endsWith(u'"')) || (name.startsWith(u'[') && name.endsWith(u']'))))
        return name.mid(1, name.size() - 2);
    return name;
}

bool IsYes(const QString &value)
{
    return value.compare(u"Yes", Qt::CaseInsensitive) == 0 || value.compare(u"True", Qt::CaseInsensitive) == 0 ||
           value == u"1";
}

// A SQL Server as the connection names it: "host", "host,port",
// "host:port" or "host\\instance" (whose port the server's browser tells).
struct TServerAddress {
    QString Host;
    QString Instance;
    int Port = 0;  // 0: none given
};

constexpr int kSqlServerDefaultPort = 1433;

TServerAddress ParseServer(const QString &server, const QString &portParam)
{
    TServerAddress address;
    QString text = server.trimmed();
    const qsizetype instance = text.indexOf(u'\\');
    if (instance >= 0) {
        address.Instance = text.mid(instance + 1);
        text = text.left(instance);
    }
    const qsizetype portMark = text.indexOf(QRegularExpression(QStringLiteral("[,:]")));
    QString port = portParam.trimmed();
    if (portMark >= 0) {
        port = text.mid(portMark + 1).trimmed();
        text = text.left(portMark).trimmed();
    }
    address.Host = text;
    bool ok = false;
    const int number = port.toInt(&ok);
    if (!port.isEmpty() && (!ok || number <= 0 || number > 65535))
        throw EDbError(QStringLiteral("The port \"%1\" of the SQL Server \"%2\" is no port number.").arg(port, server));
    address.Port = ok ? number : 0;
    return address;
}

// The seconds of a time-limit parameter, or the default.
int SecondsParam(const TDbParams &params, const char *name, int defaultSeconds)
{
    bool ok = false;
    const int seconds = params.Value(QLatin1String(name)).toInt(&ok);
    return ok && seconds > 0 ? seconds : defaultSeconds;
}

// The first message of every client of the server's protocol (TDS 7.x
// pre-login: the client's version, no encryption, end of options): a server
// answers it before anything else, and nothing in it can be taken for a login.
QByteArray PreLoginPacket()
{
    // Option tokens: version (at 11, 6 bytes), encryption (at 17, 1 byte), end.
    static const char payload[] = {0x00, 0x00, 0x0B, 0x00, 0x06,       0x01,
                                   0x00, 0x11, 0x00, 0x01, char(0xFF), 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0x00,       /* encryption not supported */ 0x02};
    const int length = 8 + int(sizeof payload);
    QByteArray packet;
    // Header: pre-login, last packet of the message, length (big-endian),
    // channel 0, packet 1, window 0.
    packet += char(0x12);
    packet += char(0x01);
    packet += char((length >> 8) & 0xFF);
    packet += char(length & 0xFF);
    packet += QByteArray("\x00\x00\x01\x00", 4);
    packet += QByteArray(payload, int(sizeof payload));
    return packet;
}

// The one time limit of a login: the name's lookup, the Browser, the
// connection and the driver's login each get what the others left.
class TLoginDeadline {
public:
    explicit TLoginDeadline(int limitMs) : m_limitMs(limitMs) { m_clock.start(); }
    int LeftMs() const { return std::max(1, m_limitMs - int(m_clock.elapsed())); }
    bool Over(int slackMs = 0) const { return m_clock.elapsed() + slackMs >= m_limitMs; }
    // The seconds waited so far, to a tenth.
    QString Waited() const { return QString::number(double(qRound64(double(m_clock.elapsed()) / 100.0)) / 10.0); }

private:
    QElapsedTimer m_clock;
    int m_limitMs;
};

// Before the driver's login, whether the server can be reached and answers
// within the time limit: an unknown host, a refused connection and a server
// that does not answer each get their own message (the driver says
// "unavailable or does not exist" for the first two and, whatever time limit
// it is given, waits without end for a server that accepts the connection
// and never answers).
// The addresses of a host name, looked up within the deadline: the
// system's lookup has no limit of its own, so it runs on a thread of its own
// that is left to end by itself when the time is up. Throws when the name is
// not known or the lookup takes too long.
QHostAddress LookUpHost(const QString &name, const TLoginDeadline &deadline)
{
    QHostAddress address;
    if (address.setAddress(name))
        return address;
    struct TLookup {
        std::mutex Lock;
        std::condition_variable Done;
        bool Finished = false;
        QList<QHostAddress> Addresses;
    };
    auto lookup = std::make_shared<TLookup>();
    std::thread([lookup, name] {
        const QList<QHostAddress> addresses = LookUpHostAddresses(name);
        const std::lock_guard<std::mutex> guard(lookup->Lock);
        lookup->Addresses = addresses;
        lookup->Finished = true;
        lookup->Done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> guard(lookup->Lock);
    if (!lookup->Done.wait_for(guard, std::chrono::milliseconds(deadline.LeftMs()), [&] { return lookup->Finished; }))
        throw EDbError(QStringLiteral("The SQL Server host \"%1\" timed out: its name could not be looked up (waited "
                                      "%2 s). Check the server's name and the network.")
                           .arg(name, deadline.Waited()));
    if (lookup->Addresses.isEmpty())
        throw EDbError(QStringLiteral("The SQL Server host \"%1\" is not known: check the server's name.").arg(name));
    return lookup->Addresses.first();
}

// The TCP port of a named instance, as the SQL Server Browser service of its
// host tells it (UDP port 1434: the instance's name asked, its
// "...;tcp;port;..." answered), within the time given.
int InstancePort(const QHostAddress &host, const TServerAddress &address, const TLoginDeadline &deadline)
{
    constexpr quint16 kBrowserPort = 1434;
    QUdpSocket socket;
    QByteArray ask(1, '\x04');
    ask += address.Instance.toLocal8Bit() + '\0';
    const QString server = address.Host + u'\\' + address.Instance;
    if (socket.writeDatagram(ask, host, kBrowserPort) == ask.size()) {
        while (!deadline.Over() && socket.waitForReadyRead(deadline.LeftMs())) {
            while (socket.hasPendingDatagrams()) {
                const QByteArray answer = socket.receiveDatagram().data();
                static const QRegularExpression tcp(QStringLiteral(";tcp;(\\d+)"),
                                                    QRegularExpression::CaseInsensitiveOption);
                const QRegularExpressionMatch match = tcp.match(QString::fromLatin1(answer));
                if (answer.startsWith('\x05') && match.hasMatch())
                    return match.captured(1).toInt();
            }
        }
    }
    throw EDbError(QStringLiteral("The SQL Server \"%1\" was not found: the SQL Server Browser of \"%2\" told no port "
                                  "for the instance \"%3\" (waited %4 s). Check that the server and its Browser "
                                  "service run, or give the server's port in the connection.")
                       .arg(server, address.Host, address.Instance, deadline.Waited()));
}

// Where a SQL Server answered: the driver is sent there, so that it looks up
// neither the name nor the instance a second time.
struct TServerEndpoint {
    QHostAddress Host;
    int Port = 0;
};

TServerEndpoint CheckServerReachable(const TServerAddress &address, int port, const TLoginDeadline &deadline)
{
    const QHostAddress host = LookUpHost(address.Host, deadline);
    if (port <= 0)
        port = InstancePort(host, address, deadline);
    const auto timedOut = [&] {
        return EDbError(QStringLiteral("The SQL Server \"%1\" timed out: it did not answer on port %2 (waited %3 s).")
                            .arg(address.Host)
                            .arg(port)
                            .arg(deadline.Waited()));
    };
    QTcpSocket socket;
    socket.connectToHost(host, quint16(port));
    if (socket.waitForConnected(deadline.LeftMs())) {
        socket.write(PreLoginPacket());
        const bool answered =
            socket.waitForBytesWritten(deadline.LeftMs()) && socket.waitForReadyRead(deadline.LeftMs());
        // Whatever the server answers, its driver reads it; only silence is ours to tell.
        const bool closedByServer = socket.error() == QAbstractSocket::RemoteHostClosedError;
        socket.abort();
        if (answered || closedByServer)
            return {host, port};
        throw timedOut();
    }
    if (socket.error() == QAbstractSocket::ConnectionRefusedError)
        throw EDbError(QStringLiteral("The SQL Server \"%1\" refused the connection on port %2: check that the server "
                                      "runs and accepts connections on that port.")
                           .arg(address.Host)
                           .arg(port));
    if (socket.error() == QAbstractSocket::HostNotFoundError)
        throw EDbError(
            QStringLiteral("The SQL Server host \"%1\" is not known: check the server's name.").arg(address.Host));
    throw timedOut();
}

// The key with which the pages of an Access database are encoded (0: they
// are not), from the database page, whose area from offset 24 is scrambled
// with RC4 under a key every version shares.
// The bytes under RC4 with a key of four bytes (a number, least significant
// byte first), as the format scrambles and encodes its pages.
QByteArray Rc4(quint32 keyNumber, const QByteArray &bytes)
{
    const quint8 key[4] = {quint8(keyNumber), quint8(keyNumber >> 8), quint8(keyNumber >> 16), quint8(keyNumber >> 24)};
    std::array<quint8, 256> state;
    for (int i = 0; i < 256; ++i)
        state[std::size_t(i)] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[std::size_t(i)] + key[i % 4]) & 0xFF;
        std::swap(state[std::size_t(i)], state[std::size_t(j)]);
    }
    QByteArray plain;
    plain.reserve(bytes.size());
    for (qint64 n = 0, i = 0, j = 0; n < bytes.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + state[std::size_t(i)]) & 0xFF;
        std::swap(state[std::size_t(i)], state[std::size_t(j)]);
        plain += char(quint8(bytes.at(n)) ^ state[std::size_t((state[std::size_t(i)] + state[std::size_t(j)]) & 0xFF)]);
    }
    return plain;
}

quint32 AccessPageKey(QFile &in)
{
    constexpr qint64 kScrambledAt = 0x18;
    constexpr qint64 kKeyAt = 0x3E;
    if (!in.seek(0))
        return 0;
    const QByteArray page = in.read(kKeyAt + 4);
    if (page.size() < kKeyAt + 4)
        return 0;
    const QByteArray plain = Rc4(0x6B39DAC7, page.mid(kScrambledAt));
    const qint64 at = kKeyAt - kScrambledAt;
    return quint32(quint8(plain.at(at))) | quint32(quint8(plain.at(at + 1))) << 8 |
           quint32(quint8(plain.at(at + 2))) << 16 | quint32(quint8(plain.at(at + 3))) << 24;
}

// What the Access driver cannot tell: it fails without a message on a file
// that is no Access database, opens an empty file as one without tables, and
// opens a database whose pages are encrypted (a database protected by a
// password) as one without tables too, its complaint going to the terminal.
void CheckAccessFile(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw EDbError(QStringLiteral("The database file \"%1\" cannot be read: %2").arg(file, in.errorString()));
    if (in.size() == 0)
        throw EDbError(
            QStringLiteral("The database file \"%1\" is empty (0 bytes): it is no Access database.").arg(file));
    const QByteArray header = in.read(32);
    if (!header.mid(4).startsWith("Standard Jet DB") && !header.mid(4).startsWith("Standard ACE DB"))
        throw EDbError(QStringLiteral("The file \"%1\" is not an Access database.").arg(file));
    // Page 2 is the definition of the catalog table in every version (pages
    // of 2 KB in the first, version 0 at offset 20; 4 KB after): a
    // definition page starts with its kind, 2, and 1. Only the database page
    // stays readable in an encrypted database. Pages encoded with the key the
    // database page carries are looked at as the driver decodes them (under
    // the key and the page's number): a database protected by a password
    // carries a key too, and its pages decode to nothing.
    const int version = header.size() > 20 ? int(quint8(header.at(20))) : 0;
    const qint64 pageSize = version == 0 ? 2048 : 4096;
    // The catalog's definition is on page 2: a file without it is the start
    // of a database, damaged or cut short in a copy, not an empty one.
    if (in.size() < 3 * pageSize)
        throw EDbError(QStringLiteral("The Access database \"%1\" is damaged or cut short: its %2 bytes do not reach "
                                      "its table catalog. Restore it from a backup or copy it again.")
                           .arg(file)
                           .arg(in.size()));
    const quint32 pageKey = AccessPageKey(in);
    if (in.seek(2 * pageSize)) {
        QByteArray start = in.read(2);
        if (pageKey != 0)
            start = Rc4(pageKey ^ 2u, start);
        if (start.size() == 2 && (start.at(0) != 0x02 || start.at(1) != 0x01))
            throw EDbError(QStringLiteral("The Access database \"%1\" is protected by a password the Access driver "
                                          "of this system cannot open: its tables are encrypted.")
                               .arg(file));
    }
}

// The driver's message once: FreeTDS repeats its lines.
QString DistinctLines(const QString &message)
{
    QStringList lines;
    for (const QString &line :
         message.split(QRegularExpression(QStringLiteral("[\\r\\n]+|\\s+(?=\\[)")), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !lines.contains(trimmed))
            lines << trimmed;
    }
    return lines.join(u' ');
}

}  // namespace

// ---------------------------------------------------------------------------

TDbFailure DbFailureOf(const QString &engineMessage)
{
    // SQLite's own words, which its ODBC driver passes on.
    static const char *const inUse[] = {"database is locked", "database table is locked", "database is busy",
                                        "sqlite_busy"};
    static const char *const readOnly[] = {"readonly database", "read-only database", "unable to open database file"};
    const QString text = engineMessage.toLower();
    for (const char *words : inUse)
        if (text.contains(QLatin1String(words)))
            return TDbFailure::InUse;
    for (const char *words : readOnly)
        if (text.contains(QLatin1String(words)))
            return TDbFailure::ReadOnly;
    return TDbFailure::Engine;
}

QString DbFailureSentence(const QString &doing, const QString &databaseName, const EDbError &failure,
                          bool changedNothing)
{
    QString reason;
    QString advice;
    switch (failure.Kind()) {
    case TDbFailure::InUse:
        reason = QStringLiteral("the project database \"%1\" is in use by another program").arg(databaseName);
        advice = QStringLiteral("close the other program, or wait until it has finished, and try again");
        break;
    case TDbFailure::ReadOnly:
        reason = QStringLiteral("the project database \"%1\" cannot be written (the file or its folder is "
                                "read-only)")
                     .arg(databaseName);
        advice = QStringLiteral("make the project folder and its database writable and try again");
        break;
    case TDbFailure::Engine: {
        QString words = failure.Message().trimmed();
        while (words.endsWith(u'.'))
            words.chop(1);
        reason = QStringLiteral("the project database \"%1\" reported: %2").arg(databaseName, words);
        advice = QStringLiteral("check the project database and try again");
        break;
    }
    }
    return doing + QStringLiteral(" because ") + reason +
           (changedNothing ? QStringLiteral("; nothing was changed; ") : QStringLiteral("; ")) + advice + u'.';
}

// ---------------------------------------------------------------------------

// What the lock waits of the connection have spent: in a transaction the
// waits of every statement add up against one bound.
struct TDbConnection::TLockWait {
    qint64 BoundMs = 0;
    bool InTransaction = false;
    qint64 SpentMs = 0;  // waited in the transaction so far
    // The lock attempt the engine's busy handler is in: when it began, and
    // what the transaction had spent before it.
    qint64 AttemptStartMs = 0;
    qint64 SpentBeforeAttemptMs = 0;

    void Begin(qint64 boundMs)
    {
        BoundMs = boundMs;
        InTransaction = true;
        SpentMs = 0;
    }
    void End()
    {
        InTransaction = false;
        SpentMs = 0;
    }
    // Spent before a new wait starts: the transaction's, or nothing.
    qint64 SpentBefore() const { return InTransaction ? SpentMs : 0; }
};

// SQLite's own busy handler, with the wait's bound shared by every lock
// attempt of a transaction: a long write meets a reader's lock at each spill
// of its page cache and again at its commit, and each attempt would wait the
// whole bound again. Steps as SQLite's own: short at first.
int TDbConnection::BusyWait(void *data, int count)
{
    static constexpr int kStepsMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    auto &wait = *static_cast<TLockWait *>(data);
    const qint64 now = LockClockMs();
    if (count == 0) {
        wait.AttemptStartMs = now;
        wait.SpentBeforeAttemptMs = wait.SpentBefore();
    }
    const qint64 spent = wait.SpentBeforeAttemptMs + (now - wait.AttemptStartMs);
    if (wait.InTransaction)
        wait.SpentMs = spent;
    const qint64 left = wait.BoundMs - spent;
    if (left <= 0)
        return 0;
    const qint64 step = kStepsMs[std::min<std::size_t>(std::size_t(count), std::size(kStepsMs) - 1)];
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(step, left)));
    if (wait.InTransaction)
        wait.SpentMs = wait.SpentBeforeAttemptMs + (LockClockMs() - wait.AttemptStartMs);
    return 1;
}

void TDbConnection::InstallBusyHandler()
{
    const QVariant handle = QSqlDatabase::database(m_qtName, false).driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *db = *static_cast<sqlite3 *const *>(handle.constData());
    if (!db)
        return;
    if (!m_lockWait)
        m_lockWait = std::make_unique<TLockWait>();
    m_lockWait->BoundMs = LockWaitMs();
    sqlite3_busy_handler(db, &TDbConnection::BusyWait, m_lockWait.get());
}

TDbConnection::TDbConnection(TDbParams params)
    : m_lockWait(std::make_unique<TLockWait>()), m_params(std::move(params)), m_qtName(NewQtName())
{
}

TDbConnection::~TDbConnection()
{
    Close();
    for (TDbCommand *command : m_commands)
        command->ConnectionGone();
    m_commands.clear();
    if (QSqlDatabase::contains(m_qtName))
        QSqlDatabase::removeDatabase(m_qtName);
}

void TDbConnection::SetLoginHandler(TDbLoginHandler handler)
{
    LoginHandler() = std::move(handler);
}

QString TDbConnection::WindowsSignInReason(const QString &server)
{
    return QStringLiteral("The project signs in to the SQL Server \"%1\" with Windows sign-in, which this system "
                          "does not have: log in with a SQL Server user name and password instead.")
        .arg(server);
}

const TDbProfile &TDbConnection::Profile() const
{
    const TDriverKind *kind = DriverKindOf(DriverId());
    if (!kind)
        return TDbProfile::For(TDbEngine::ODBC);
    if (kind->Engine == TDbEngine::ODBC)
        return TDbProfile::For(TDbProfile::EngineOfOdbcDriver(m_params.Value(QStringLiteral("ODBCDriver"))));
    return TDbProfile::For(kind->Engine);
}

TDbAccess TDbConnection::Access() const
{
    const TDriverKind *kind = DriverKindOf(DriverId());
    return kind ? kind->Access : TDbAccess::Odbc;
}

QString TDbConnection::QtDriverName() const
{
    const TDriverKind *kind = DriverKindOf(DriverId());
    if (!kind)
        throw EDbError(QStringLiteral("The database driver \"%1\" is not available on this system.").arg(DriverId()));
    return kind->Access == TDbAccess::Native ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC");
}

QString TDbConnection::DatabaseFile() const
{
    return m_params.Value(QStringLiteral("Database"));
}

QString TDbConnection::OdbcConnectionString() const
{
    return OdbcConnectionString(false);
}

QString TDbConnection::MaskedOdbcConnectionString() const
{
    return OdbcConnectionString(true);
}

QString TDbConnection::OdbcConnectionString(bool masked) const
{
    const TDriverKind *kind = DriverKindOf(DriverId());
    if (!kind || kind->Access != TDbAccess::Odbc)
        return {};
    QString driver = m_params.Value(QStringLiteral("ODBCDriver"));
    if (driver.isEmpty()) {
        if (kind->Engine == TDbEngine::MSSQL)
            driver = QStringLiteral("FreeTDS");
        else if (kind->Engine == TDbEngine::MSAccess)
            driver = QStringLiteral("MDBTools");
        else
            throw EDbError(QStringLiteral("The connection names no ODBC driver (parameter ODBCDriver)."));
    }
    QString text = QStringLiteral("Driver=") + BracedDriver(driver) + u';';
    const auto add = [&](const char *key, const QString &value) {
        if (!value.isEmpty())
            text += QLatin1String(key) + u'=' + TDbParams::QuoteValue(value) + u';';
    };
    switch (Profile().Engine()) {
    case TDbEngine::SQLite:
        add("Database", SQLiteOdbcDatabase(DatabaseFile()));
        // The driver waits its Timeout for a lock when it connects and again
        // in the statement after (twice the bound behind one lock), and 100 s
        // without one: it connects without waiting, and the layer waits for
        // a lock itself once it is open (RunWaitingForLock).
        add("Timeout", QStringLiteral("1"));
        break;
    case TDbEngine::MSAccess:
        add("DBQ", !masked && !m_accessLink.isEmpty() ? m_accessLink : DatabaseFile());
        break;
    case TDbEngine::MSSQL:
    case TDbEngine::ODBC: {
        const QString server = m_params.Value(QStringLiteral("Server"));
        if (driver.contains(QStringLiteral("FreeTDS"), Qt::CaseInsensitive) && !m_serverEndpoint.isEmpty()) {
            // Where the server answered the probe: no second lookup.
            add("Server", m_serverEndpoint);
            add("Port", QString::number(m_serverPort));
        } else if (driver.contains(QStringLiteral("FreeTDS"), Qt::CaseInsensitive) && !server.isEmpty()) {
            // FreeTDS takes the port on its own and connects to none without
            // one: a bare host is reached on the SQL Server's default port.
            const TServerAddress address = ParseServer(server, m_params.Value(QStringLiteral("Port")));
            add("Server", address.Instance.isEmpty() ? address.Host : address.Host + u'\\' + address.Instance);
            if (address.Instance.isEmpty())
                add("Port", QString::number(address.Port > 0 ? address.Port : kSqlServerDefaultPort));
        } else {
            add("Server", server);
        }
        add("Database", DatabaseFile());
        add("UID", m_params.Value(QStringLiteral("User_Name")));
        const QString password = m_params.Value(QStringLiteral("Password"));
        if (!password.isEmpty())
            text += QStringLiteral("PWD=") + (masked ? kMask : TDbParams::QuoteValue(password)) + u';';
        break;
    }
    }
    return text;
}

QString TDbConnection::MaskSecrets(const QString &text) const
{
    QString masked = text;
    const QString password = m_params.Value(QStringLiteral("Password"));
    if (!password.isEmpty())
        masked.replace(password, kMask);
    return masked;
}

void TDbConnection::Raise(const QSqlError &error) const
{
    QString message = error.text().trimmed();
    if (message.isEmpty())
        message = QStringLiteral("The database engine failed without a message.");
    Raise(message);
}

void TDbConnection::Raise(const QString &message) const
{
    const TDbFailure kind = DbFailureOf(message);
    switch (kind) {
    case TDbFailure::InUse:
        throw EDbError(InUseMessage(LockWaitMs()), kind);
    case TDbFailure::ReadOnly:
        throw EDbError(QStringLiteral("The database \"%1\" cannot be written: the file or its folder is read-only.")
                           .arg(DatabaseFile()),
                       kind);
    case TDbFailure::Engine:
        break;
    }
    // SQLite opens any file and finds out at the first read that it is none
    // of its databases: that is said of the file, by its name.
    if (message.contains(QStringLiteral("file is not a database"), Qt::CaseInsensitive))
        throw EDbError(QStringLiteral("The file \"%1\" is not a SQLite database.").arg(DatabaseFile()));
    if (message.contains(QStringLiteral("malformed"), Qt::CaseInsensitive))
        throw EDbError(QStringLiteral("The database file \"%1\" is damaged: parts of it cannot be read. Restore it "
                                      "from a backup of the project (its Backup folder) or repair it with a SQLite "
                                      "tool before it is used again.")
                           .arg(DatabaseFile()));
    throw EDbError(MaskSecrets(message));
}

int TDbConnection::LockWaitMs() const
{
    bool ok = false;
    const double seconds = m_params.Value(QStringLiteral("LockWait")).toDouble(&ok);
    return ok && seconds >= 0 ? int(seconds * 1000) : DefaultLockWaitSeconds * 1000;
}

QString TDbConnection::InUseMessage(qint64 waitedMs) const
{
    // To a tenth of a second: "waited 2 s", "waited 0.5 s", "waited 20.3 s".
    const double seconds = double(qRound64(double(waitedMs) / 100.0)) / 10.0;
    return QStringLiteral("The database \"%1\" is in use by another program (waited %2 s for it).")
        .arg(DatabaseFile(), QString::number(seconds));
}

// The SQLite ODBC driver runs a statement that the engine refused for a lock
// once more on its own, and each run waits the engine's whole wait: behind a
// lock a write would wait twice the bound. On that path the engine does not
// wait, and the layer tries the statement again until the bound is over.
bool TDbConnection::PollsForLock() const
{
    return Access() == TDbAccess::Odbc && Profile().SQLiteDialect();
}

// Every statement reads the clock once: the coarse one is enough for waits
// of seconds, where the precise one costs as much as a tenth of a row's
// insert.
qint64 TDbConnection::LockClockMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void TDbConnection::RetryWhileLocked(qint64 startedMs, const std::function<void()> &attempt)
{
    // Between tries: short at first, so that a lock let go soon is taken
    // at once, then longer (as SQLite's own wait does): each refused try is
    // one line in the driver's log.
    constexpr qint64 kFirstRetryMs = 5;
    constexpr qint64 kLongestRetryMs = 100;
    qint64 retryMs = kFirstRetryMs;
    // In a transaction the statement's waits add to those of the ones
    // before it: the bound is for the whole write.
    const qint64 spentBefore = m_lockWait->SpentBefore();
    const auto spent = [&] {
        const qint64 total = spentBefore + (LockClockMs() - startedMs);
        if (m_lockWait->InTransaction)
            m_lockWait->SpentMs = total;
        return total;
    };
    if (!PollsForLock()) {
        // The engine waited itself, and its busy handler kept the count.
        const qint64 waited = m_lockWait->InTransaction ? m_lockWait->SpentMs : LockClockMs() - startedMs;
        throw EDbError(InUseMessage(waited), TDbFailure::InUse);
    }
    for (;;) {
        const qint64 waited = spent();
        const qint64 left = LockWaitMs() - waited;
        if (left <= 0)
            throw EDbError(InUseMessage(waited), TDbFailure::InUse);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(retryMs, left)));
        retryMs = std::min(retryMs * 2, kLongestRetryMs);
        try {
            attempt();
            spent();
            return;
        } catch (const EDbError &failure) {
            if (failure.Kind() != TDbFailure::InUse)
                throw;
        }
    }
}

// ---------------------------------------------------------------------------

void TDbConnection::Open()
{
    if (Connected())
        return;
    const QString driver = QtDriverName();
    const TDbProfile &profile = Profile();

    const QString server = m_params.Value(QStringLiteral("Server"));
    const bool windowsSignIn = profile.Engine() == TDbEngine::MSSQL &&
                               m_params.Value(QStringLiteral("User_Name")).isEmpty() &&
                               IsYes(m_params.Value(QStringLiteral("OSAuthent")));
    if ((LoginPrompt || windowsSignIn) && LoginHandler()) {
        const QString reason = windowsSignIn ? WindowsSignInReason(server) : QString();
        QString user = m_params.Value(QStringLiteral("User_Name"));
        QString password = m_params.Value(QStringLiteral("Password"));
        if (!LoginHandler()(m_params, reason, user, password))
            throw EDbError(QStringLiteral("Login cancelled."));
        m_params.Set(QStringLiteral("User_Name"), user);
        m_params.Set(QStringLiteral("Password"), password);
        if (windowsSignIn && !user.isEmpty())
            m_params.Remove(QStringLiteral("OSAuthent"));
    }
    if (profile.Engine() == TDbEngine::MSSQL && m_params.Value(QStringLiteral("User_Name")).isEmpty() &&
        IsYes(m_params.Value(QStringLiteral("OSAuthent"))))
        throw EDbError(QStringLiteral("Windows authentication to the SQL Server \"%1\" is not available on this "
                                      "system: the connection needs a user name and password.")
                           .arg(server));

    const bool fileDatabase = profile.SQLiteDialect() || profile.Engine() == TDbEngine::MSAccess;
    if (fileDatabase) {
        const QString file = DatabaseFile();
        if (file.isEmpty())
            throw EDbError(QStringLiteral("The connection names no database file."));
        // Only the program's own generators make new database files; a
        // mistyped name must not leave an empty database behind.
        const bool mayCreate = profile.SQLiteDialect() && CreateSQLiteFile;
        if (!mayCreate && !QFileInfo(file).isFile())
            throw EDbError(QStringLiteral("The database file \"%1\" does not exist.").arg(file));
        if (profile.Engine() == TDbEngine::MSAccess)
            CheckAccessFile(file);
    }

    if (Direct()) {
        if (!m_direct)
            m_direct = std::make_unique<TDbOdbcDirect>();
        if (profile.Engine() == TDbEngine::MSAccess)
            LinkAccessFile();
        try {
            m_direct->Connect(OdbcConnectionString(false), MaskedOdbcConnectionString());
        } catch (const EDbError &failure) {
            RaiseMissingDriver(failure.Message());
            throw;
        }
        return;
    }
    if (QSqlDatabase::contains(m_qtName))
        QSqlDatabase::removeDatabase(m_qtName);
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_qtName);
    if (!db.isValid())
        throw EDbError(QStringLiteral("The database driver %1 is not installed.").arg(driver));
    db.setDatabaseName(Access() == TDbAccess::Native ? DatabaseFile() : OdbcConnectionString(false));
    if (Access() == TDbAccess::Native)
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(LockWaitMs()));
    // The server's own driver is reached over the network; a stand-in ODBC
    // driver named for the connection (a local database) is not.
    const QString odbcDriver = m_params.Value(QStringLiteral("ODBCDriver"));
    const bool sqlServer = profile.Engine() == TDbEngine::MSSQL && !server.isEmpty() &&
                           (odbcDriver.isEmpty() || odbcDriver.contains(QStringLiteral("TDS"), Qt::CaseInsensitive));
    const int loginSeconds = SecondsParam(m_params, "LoginTimeout", DefaultLoginTimeoutSeconds);
    // A server that accepts and never answers would hold the program without
    // end: the login and every query have their time limits. One limit for
    // the whole login: a named instance's port is asked of the host's
    // Browser service first, and the driver's login is waited for as long as
    // the lookup, the Browser and the probe have left, to the millisecond
    // (the driver counts whole seconds: it gets them rounded up, so that it
    // gives up by itself soon after).
    const TLoginDeadline deadline(loginSeconds * 1000);
    const auto loginTimedOut = [&] {
        return EDbError(QStringLiteral("The SQL Server \"%1\" timed out: it did not answer the login (waited %2 s; "
                                       "the login's limit is %3 s).")
                            .arg(server, deadline.Waited())
                            .arg(loginSeconds));
    };
    m_serverEndpoint.clear();
    bool opened = false;
    if (sqlServer) {
        const TServerAddress address = ParseServer(server, m_params.Value(QStringLiteral("Port")));
        const int port = address.Port > 0 ? address.Port : (address.Instance.isEmpty() ? kSqlServerDefaultPort : 0);
        const TServerEndpoint endpoint = CheckServerReachable(address, port, deadline);
        if (odbcDriver.isEmpty() || odbcDriver.contains(QStringLiteral("FreeTDS"), Qt::CaseInsensitive)) {
            m_serverEndpoint = endpoint.Host.toString();
            m_serverPort = endpoint.Port;
        }
        if (deadline.Over())
            throw loginTimedOut();
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%2")
                                 .arg((deadline.LeftMs() + 999) / 1000)
                                 .arg(SecondsParam(m_params, "QueryTimeout", DefaultQueryTimeoutSeconds)));
        db.setDatabaseName(OdbcConnectionString(false));
        if (!OpenInTime(std::exchange(db, QSqlDatabase()), deadline.LeftMs())) {
            m_qtName = NewQtName();
            throw loginTimedOut();
        }
        db = QSqlDatabase::database(m_qtName, false);
        opened = db.isOpen();
    } else {
        opened = db.open();
    }
    if (!opened) {
        if (Access() == TDbAccess::Odbc)
            RaiseMissingDriver(db.lastError().text());
        if (!sqlServer)
            Raise(db.lastError());
        const QString words = DistinctLines(db.lastError().text());
        if (words.contains(QStringLiteral("Login failed"), Qt::CaseInsensitive))
            throw EDbError(QStringLiteral("The SQL Server \"%1\" refused the login of \"%2\": check the user name and "
                                          "password.")
                               .arg(server, m_params.Value(QStringLiteral("User_Name"))));
        if (deadline.Over(500))
            throw loginTimedOut();
        Raise(words);
    }
    if (Access() == TDbAccess::Native)
        InstallBusyHandler();
    // SQLite through its ODBC driver: the engine answers a lock at once, and
    // the layer waits (RunWaitingForLock).
    if (PollsForLock()) {
        QSqlQuery wait(db);
        if (!wait.exec(QStringLiteral("PRAGMA busy_timeout = 0")))
            Raise(wait.lastError());
    }
}

void TDbConnection::LinkAccessFile()
{
    const QString file = DatabaseFile();
    if (!file.contains(u';') && !file.contains(u'{') && !file.contains(u'}')) {
        m_accessLink.clear();
        return;
    }
    if (!m_accessLink.isEmpty() && QFileInfo(m_accessLink).symLinkTarget() == QFileInfo(file).absoluteFilePath())
        return;
    m_accessLinkDir = std::make_unique<QTemporaryDir>();
    const QString suffix = QFileInfo(file).suffix();
    const QString link =
        m_accessLinkDir->filePath(QStringLiteral("database") + (suffix.isEmpty() ? QString() : u'.' + suffix));
    if (!m_accessLinkDir->isValid() || !QFile::link(QFileInfo(file).absoluteFilePath(), link))
        throw EDbError(QStringLiteral("The database file \"%1\" cannot be opened: its path holds \";\" or a brace, "
                                      "which the Access driver cannot read, and no link to it could be made.")
                           .arg(file));
    m_accessLink = link;
}

void TDbConnection::RaiseMissingDriver(const QString &driverWords) const
{
    // unixODBC's words for a driver it has no library of, and for a name
    // its list of drivers does not hold.
    static const QRegularExpression cannotLoad(QStringLiteral("Can't open lib '([^']*)'"));
    const bool unknown = driverWords.contains(QStringLiteral("Data source name not found"), Qt::CaseInsensitive);
    const QRegularExpressionMatch match = cannotLoad.match(driverWords);
    if (!match.hasMatch() && !unknown)
        return;
    QString driver = m_params.Value(QStringLiteral("ODBCDriver"));
    if (driver.isEmpty())
        driver = Profile().Engine() == TDbEngine::MSAccess ? QStringLiteral("MDBTools") : QStringLiteral("FreeTDS");
    static const struct {
        const char *Driver;
        const char *Package;
        const char *Databases;
    } packages[] = {{"mdb", "odbc-mdbtools", "Access"},
                    {"tds", "tdsodbc", "SQL Server"},
                    {"sqlite", "libsqliteodbc", "SQLite"}};
    // By the driver's name or the file of its library.
    for (const auto &known : packages)
        if (driver.contains(QLatin1String(known.Driver), Qt::CaseInsensitive))
            throw EDbError(QStringLiteral("The ODBC driver \"%1\" for %2 databases is not installed on this system. "
                                          "Install the package \"%3\" (as administrator: apt install %3), then "
                                          "open the database again.")
                               .arg(driver, QLatin1String(known.Databases), QLatin1String(known.Package)));
    throw EDbError(QStringLiteral("The ODBC driver \"%1\" is not installed on this system: install it and register "
                                  "it with the ODBC driver manager (odbcinst.ini), or name an installed driver in the "
                                  "connection's ODBCDriver parameter.")
                       .arg(driver));
}

void TDbConnection::Close()
{
    for (TDbCommand *command : m_commands)
        command->Unprepare();
    if (m_direct)
        m_direct->Disconnect();
    if (QSqlDatabase::contains(m_qtName)) {
        QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
        if (db.isOpen())
            db.close();
    }
    m_inTransaction = false;
    RefreshMetadata();
}

bool TDbConnection::Connected() const
{
    if (m_direct)
        return m_direct->Connected();
    return QSqlDatabase::contains(m_qtName) && QSqlDatabase::database(m_qtName, false).isOpen();
}

bool TDbConnection::Direct() const
{
    return Access() == TDbAccess::Odbc && Profile().Engine() == TDbEngine::MSAccess;
}

TDbOdbcDirect &TDbConnection::DirectLink()
{
    Open();
    return *m_direct;
}

QSqlDatabase TDbConnection::Database()
{
    // Only reads reach a direct connection, and they go by DirectLink.
    if (Direct())
        CheckWritable();
    Open();
    return QSqlDatabase::database(m_qtName, false);
}

void TDbConnection::Attach(TDbCommand *command)
{
    m_commands.push_back(command);
}

void TDbConnection::Detach(TDbCommand *command)
{
    std::erase(m_commands, command);
}

// ---------------------------------------------------------------------------

namespace {

// The names of the tables of a kind, as the database spells them.
QStringList TableNames(TDbConnection &conn, QSql::TableType type)
{
    QSqlDatabase db = conn.Database();
    QStringList names;
    for (const QString &name : db.tables(type))
        names << StripIdentifierQuotes(name);
    if (names.isEmpty() && db.lastError().isValid())
        conn.Raise(db.lastError());
    return names;
}

// SQLite's tables (and views) from its catalog, by a query that fails when
// the catalog cannot be read: the driver's own table list answers an empty
// list for a locked database, which would read as a project without tables.
QStringList SQLiteTableNames(TDbConnection &conn, bool withViews)
{
    TDbQuery catalog(conn);
    catalog.SetSQL(QStringLiteral("SELECT name FROM sqlite_master WHERE (type = 'table' OR type = :view) "
                                  "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    catalog.SetParam(QStringLiteral("view"), withViews ? QStringLiteral("view") : QStringLiteral("table"));
    catalog.Open();
    QStringList names;
    for (catalog.First(); !catalog.Eof(); catalog.Next())
        names << catalog.Field(0).AsString();
    return names;
}

}  // namespace

QStringList TDbConnection::Tables()
{
    if (!m_tables) {
        if (Direct())
            m_tables = DirectLink().Tables();
        else if (Profile().SQLiteDialect())
            m_tables = SQLiteTableNames(*this, true);
        else
            m_tables = TableNames(*this, QSql::TableType(QSql::Tables | QSql::Views));
    }
    return *m_tables;
}

QStringList TDbConnection::BaseTables()
{
    if (!m_baseTables) {
        if (Direct())
            m_baseTables = DirectLink().Tables();
        else if (Profile().SQLiteDialect())
            m_baseTables = SQLiteTableNames(*this, false);
        else
            m_baseTables = TableNames(*this, QSql::Tables);
    }
    return *m_baseTables;
}

bool TDbConnection::HasTable(const QString &name)
{
    return Tables().contains(name, Qt::CaseInsensitive);
}

QString TDbConnection::RequireTable(const QString &name)
{
    for (const QString &table : Tables())
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    throw EDbError(QStringLiteral("Unknown table \"%1\".").arg(name));
}

std::vector<TDbColumnInfo> TDbConnection::Columns(const QString &table)
{
    const QString name = RequireTable(table);
    for (const auto &[cached, columns] : m_columns)
        if (cached == name)
            return columns;

    std::vector<TDbColumnInfo> columns;
    if (Direct()) {
        columns = DirectLink().Columns(name);
    } else if (Profile().SQLiteDialect()) {
        // The declared types tell text lengths and date-times apart, which
        // SQLite's storage classes do not.
        TDbQuery info(*this);
        info.SetSQL(QStringLiteral("PRAGMA table_info(%1)").arg(Profile().QuoteIdentifier(name)));
        info.Open();
        for (info.First(); !info.Eof(); info.Next()) {
            TDbColumnInfo column;
            column.Name = info.Field(QStringLiteral("name")).AsString();
            column.Type = DeclaredFieldType(info.Field(QStringLiteral("type")).AsString(), column.Size);
            columns.push_back(column);
        }
    } else {
        const QSqlRecord record = Database().record(name);
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField field = record.field(i);
            TDbColumnInfo column;
            column.Name = field.name();
            column.Type = QtFieldType(field.metaType(), field.typeID(), Access() == TDbAccess::Odbc);
            column.Size = column.Type == TDbFieldType::String ? std::max(0, int(field.length())) : 0;
            columns.push_back(column);
        }
    }
    m_columns.emplace_back(name, columns);
    return columns;
}

QString TDbConnection::RequireColumn(const QString &table, const QString &column)
{
    const QString tableName = RequireTable(table);
    for (const TDbColumnInfo &info : Columns(tableName))
        if (info.Name.compare(column, Qt::CaseInsensitive) == 0)
            return info.Name;
    throw EDbError(QStringLiteral("Unknown column \"%1\" in table \"%2\".").arg(column, tableName));
}

void TDbConnection::RefreshMetadata()
{
    m_tables.reset();
    m_baseTables.reset();
    m_columns.clear();
}

// ---------------------------------------------------------------------------

QString TDbConnection::Expand(const QString &sqlWithEscapes) const
{
    return Profile().Expand(sqlWithEscapes);
}

int TDbConnection::ExecSQL(const QString &sqlWithEscapes)
{
    return ExecSQL(sqlWithEscapes, {});
}

int TDbConnection::ExecSQL(const QString &sqlWithEscapes, const std::vector<std::pair<QString, QVariant>> &params)
{
    TDbCommand command(*this);
    command.SetSQL(sqlWithEscapes);
    for (const auto &[name, value] : params)
        command.Bind(name, value);
    return command.Execute();
}

qint64 TDbConnection::LastInsertId()
{
    TDbQuery query(*this);
    query.SetSQL(Profile().LastIdQuery());
    query.Open();
    return query.IsEmpty() ? 0 : query.Field(0).AsInteger();
}

void TDbConnection::RunTransactionStatement(const QString &statement)
{
    QSqlQuery query(Database());
    RunWaitingForLock([&] {
        if (!query.exec(statement))
            Raise(query.lastError());
    });
}

void TDbConnection::StartTransaction()
{
    if (m_inTransaction)
        throw EDbError(QStringLiteral("A transaction is already open on this connection."));
    QSqlDatabase db = Database();
    // SQLite's plain BEGIN takes the write lock only at the first write: two
    // writers would both start, and one would fail halfway. BEGIN IMMEDIATE
    // waits (up to the lock wait) for the lock before anything is written.
    // Run as a statement on both paths, the ODBC driver in autocommit mode
    // passes it on as it is.
    m_lockWait->Begin(LockWaitMs());
    try {
        if (Profile().SQLiteDialect())
            RunTransactionStatement(QStringLiteral("BEGIN IMMEDIATE"));
        else if (!db.transaction())
            Raise(db.lastError());
    } catch (...) {
        m_lockWait->End();
        throw;
    }
    m_inTransaction = true;
}

void TDbConnection::Commit()
{
    if (!m_inTransaction)
        throw EDbError(QStringLiteral("No transaction is open on this connection."));
    QSqlDatabase db = Database();
    // A failed commit leaves the transaction open, for the rollback.
    if (Profile().SQLiteDialect())
        RunTransactionStatement(QStringLiteral("COMMIT"));
    else if (!db.commit())
        Raise(db.lastError());
    m_inTransaction = false;
    m_lockWait->End();
}

void TDbConnection::Rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    m_lockWait->End();
    QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
    if (!db.isOpen())
        return;
    if (!Profile().SQLiteDialect()) {
        if (!db.rollback())
            Raise(db.lastError());
        return;
    }
    QSqlQuery rollback(db);
    const bool rolledBack = rollback.exec(QStringLiteral("ROLLBACK"));
    const QSqlError refused = rollback.lastError();
    rollback.finish();
    RestoreAfterFailedWrite();
    // After a failed write (a full disk) the engine has ended the
    // transaction itself and has no rollback left to do.
    if (!rolledBack && !refused.text().contains(QStringLiteral("no transaction is active"), Qt::CaseInsensitive))
        Raise(refused);
}

// A write that failed on the disk (full, or refused part-way) leaves the
// database file grown beside its journal until the engine reads it again:
// it is read again at once, which puts the old pages back, so the write ends
// with the database as it was. Where the journal stays (the restore failed
// too), the next open restores it, and RestorePending says so.
void TDbConnection::RestoreAfterFailedWrite()
{
    const auto journalLeft = [this] {
        const QFileInfo journal(DatabaseFile() + QStringLiteral("-journal"));
        return journal.exists() && journal.size() > 0;
    };
    m_restorePending = false;
    if (DatabaseFile().isEmpty() || !journalLeft())
        return;
    QSqlQuery read(QSqlDatabase::database(m_qtName, false));
    if (read.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
        read.next();
    read.finish();
    m_restorePending = journalLeft();
}

void TDbConnection::CheckWritable() const
{
    if (Profile().ReadOnly())
        throw EDbError(QStringLiteral("The database \"%1\" can only be read on this system.").arg(DatabaseFile()));
}

// ---------------------------------------------------------------------------

TDbTransaction::TDbTransaction(TDbConnection &conn) : m_conn(conn)
{
    m_conn.StartTransaction();
}

TDbTransaction::~TDbTransaction()
{
    if (m_done)
        return;
    try {
        m_conn.Rollback();
    } catch (const EDbError &) {
        // Already unwinding from the failure that matters.
    }
}

void TDbTransaction::Commit()
{
    m_conn.Commit();
    m_done = true;
}

QVariant DbNull(TDbFieldType type)
{
    switch (type) {
    case TDbFieldType::Boolean:
        return QVariant(QMetaType::fromType<bool>());
    case TDbFieldType::Integer:
        return QVariant(QMetaType::fromType<qlonglong>());
    case TDbFieldType::Float:
        return QVariant(QMetaType::fromType<double>());
    case TDbFieldType::DateTime:
        return QVariant(QMetaType::fromType<QDateTime>());
    case TDbFieldType::Blob:
        return QVariant(QMetaType::fromType<QByteArray>());
    case TDbFieldType::String:
    case TDbFieldType::Memo:
    case TDbFieldType::Unknown:
        break;
    }
    return QVariant(QMetaType::fromType<QString>());
}
