#include "platform/CheckPrevious.h"

#include "platform/Compat.h"
#include "platform/InstanceChannel.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSharedMemory>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace {

constexpr int kMappingSize = 16;
constexpr int kWindowOffset = 0;
constexpr int kCountOffset = 8;

// The mapping is read and written under its own lock, so two starts at the
// same moment cannot both register.
class MappingLock {
public:
    explicit MappingLock(QSharedMemory &mapping) : m_mapping(mapping), m_locked(mapping.lock()) {}
    ~MappingLock()
    {
        if (m_locked)
            m_mapping.unlock();
    }
    MappingLock(const MappingLock &) = delete;
    MappingLock &operator=(const MappingLock &) = delete;

private:
    QSharedMemory &m_mapping;
    bool m_locked;
};

qint32 readCount(const QSharedMemory &mapping)
{
    qint32 count = 0;
    std::memcpy(&count, static_cast<const char *>(mapping.constData()) + kCountOffset, sizeof count);
    return count;
}

void writeCount(QSharedMemory &mapping, qint32 count)
{
    std::memcpy(static_cast<char *>(mapping.data()) + kCountOffset, &count, sizeof count);
}

void writeWindow(QSharedMemory &mapping, quint64 window)
{
    std::memcpy(static_cast<char *>(mapping.data()) + kWindowOffset, &window, sizeof window);
}

bool isSwitch(const QString &argument, const QString &workingFolder)
{
    if (argument.startsWith(u'-'))
        return true;
    // "/Diag" is a switch; "/home/x.ldat8" and "/x.ldat8" naming a file are paths.
    return argument.startsWith(u'/') && argument.indexOf(u'/', 1) < 0 &&
           !QFileInfo::exists(QDir(workingFolder).filePath(argument));
}

// A folder only this user can enter: owned by us, not a link, no access for others.
bool isPrivateFolder(const QString &folder)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 0077) == 0;
}

// The registered window is the registered process's id on this system.
bool processAlive(quint64 window)
{
    if (window == 0 || window > quint64(std::numeric_limits<pid_t>::max()))
        return false;
    return ::kill(pid_t(window), 0) == 0 || errno == EPERM;
}

}  // namespace

QString SingleInstanceMappingName(const QString &executablePath)
{
    QString name = executablePath;
    name.remove(u'\\');
    name.remove(u' ');
    return name;
}

QStringList HandOffArguments(const QStringList &arguments, const QString &workingFolder)
{
    QStringList paths;
    for (const QString &argument : arguments)
        if (!argument.isEmpty() && !isSwitch(argument, workingFolder))
            paths << QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument));
    return paths;
}

QString InstanceSocketFolder(const QString &xdgRuntimeDir)
{
    if (!xdgRuntimeDir.isEmpty() && isPrivateFolder(xdgRuntimeDir))
        return QDir::cleanPath(xdgRuntimeDir);
    try {
        return TempFolder();
    } catch (const Exception &) {
        return QString();
    }
}

TSingleInstance::TSingleInstance(const QString &executablePath, const QString &socketFolder,
                                 const QString &isolation)
    : m_mappingName(SingleInstanceMappingName(executablePath)), m_socketFolder(socketFolder)
{
    const QString key = isolation.isEmpty() ? m_mappingName : m_mappingName + u'|' + isolation;
    m_mapping = std::make_unique<QSharedMemory>(key);
}

TSingleInstance::~TSingleInstance()
{
    m_server.reset();
    if (m_counted && m_mapping->isAttached()) {
        MappingLock lock(*m_mapping);
        writeCount(*m_mapping, std::max<qint32>(0, readCount(*m_mapping) - 1));
    }
    // Detaching the last holder removes the mapping.
}

QString TSingleInstance::SocketPath() const
{
    if (m_socketFolder.isEmpty())
        return QString();
    const QByteArray hash =
        QCryptographicHash::hash(m_mapping->key().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(m_socketFolder).filePath(QStringLiteral("quendal8-") + QString::fromLatin1(hash));
}

int TSingleInstance::InstanceCount() const
{
    return m_mapping->isAttached() ? readCount(*m_mapping) : -1;
}

quint64 TSingleInstance::RegisteredWindow() const
{
    quint64 window = 0;
    if (m_mapping->isAttached())
        std::memcpy(&window, static_cast<const char *>(m_mapping->constData()) + kWindowOffset, sizeof window);
    return window;
}

bool TSingleInstance::CheckPrevious(quint64 appWindow, int maxInstances, const QStringList &handOffPaths,
                                    TDocumentHandOff &handOff)
{
    if (!m_mapping->create(kMappingSize)) {
        if (m_mapping->error() != QSharedMemory::AlreadyExists)
            throw Exception(QStringLiteral("Cannot create the single-instance mapping: ") + m_mapping->errorString());
        if (!m_mapping->attach()) {
            m_counted = false;
            return true;  // there, but not ours to open: treated as running
        }
    } else {
        MappingLock lock(*m_mapping);
        std::memset(m_mapping->data(), 0, kMappingSize);
    }

    {
        MappingLock lock(*m_mapping);
        if (readCount(*m_mapping) >= maxInstances) {
            const bool handedOver = !SocketPath().isEmpty() && SendHandOff(SocketPath(), handOffPaths);
            // A process that crashed leaves its count behind (the mapping
            // outlives it here); only then does this start take over.
            if (handedOver || processAlive(RegisteredWindow())) {
                m_counted = false;
                m_handOffUnanswered = !handedOver;
                return true;
            }
            writeCount(*m_mapping, 0);
        }
        writeWindow(*m_mapping, appWindow);
        writeCount(*m_mapping, readCount(*m_mapping) + 1);
    }
    Listen(handOff);
    return false;
}

void TSingleInstance::Listen(TDocumentHandOff &handOff)
{
    if (SocketPath().isEmpty())
        return;  // no private folder: the program runs, without hand-off
    m_server = std::make_unique<TInstanceServer>(handOff);
    if (!m_server->Listen(SocketPath()))
        m_server.reset();  // runs, but a later start cannot reach it
}
