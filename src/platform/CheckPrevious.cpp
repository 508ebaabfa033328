#include "platform/CheckPrevious.h"

#include "platform/Compat.h"
#include "platform/DocumentHandOff.h"
#include "platform/InstanceChannel.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

namespace {

constexpr int kWindowOffset = 0;
constexpr int kCountOffset = 8;

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

// The single-instance mapping: its 16 bytes live in a file in the user's
// private folder, read and written by every start of the program. Shared
// memory and its key files would take names in places any user of the
// machine can write to, so another user could take them first and stop every
// start; nobody else can create, hold or fill a file in this folder.
class TInstanceMapping {
public:
    // Opens the mapping at path, making it (all zero) when it is missing.
    // Raises Exception when it cannot be opened or is not a file of this user.
    explicit TInstanceMapping(const QString &path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0)
            throw Exception(QStringLiteral("Cannot create the single-instance mapping: ") + systemReason());
        struct stat info {};
        if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            ::close(m_fd);
            throw Exception(QStringLiteral("Cannot create the single-instance mapping: ") + path +
                            QStringLiteral(" is not a file of this user"));
        }
    }
    ~TInstanceMapping() { ::close(m_fd); }
    TInstanceMapping(const TInstanceMapping &) = delete;
    TInstanceMapping &operator=(const TInstanceMapping &) = delete;

    bool Lock()
    {
        return retried([this] { return ::flock(m_fd, LOCK_EX); });
    }
    void Unlock() { ::flock(m_fd, LOCK_UN); }

    // Bytes never written (a new mapping) read as zero.
    template <typename T>
    T Read(int offset) const
    {
        T value{};
        ::pread(m_fd, &value, sizeof value, offset);
        return value;
    }
    template <typename T>
    bool Write(int offset, T value)
    {
        return ::pwrite(m_fd, &value, sizeof value, offset) == ssize_t(sizeof value);
    }

private:
    template <typename Call>
    static bool retried(Call call)
    {
        int result;
        do
            result = call();
        while (result != 0 && errno == EINTR);
        return result == 0;
    }

    int m_fd = -1;
};

namespace {

// The mapping is read and written under its own lock, so two starts at the
// same moment cannot both register.
class MappingLock {
public:
    explicit MappingLock(TInstanceMapping &mapping) : m_mapping(mapping), m_locked(mapping.Lock()) {}
    ~MappingLock()
    {
        if (m_locked)
            m_mapping.Unlock();
    }
    MappingLock(const MappingLock &) = delete;
    MappingLock &operator=(const MappingLock &) = delete;

private:
    TInstanceMapping &m_mapping;
    bool m_locked;
};

bool isSwitch(const QString &argument, const QString &workingFolder)
{
    if (argument.startsWith(u'-'))
        return true;
    // "/Diag" is a switch; "/home/x.ldat8" and "/x.ldat8" naming a file are paths.
    return argument.startsWith(u'/') && argument.indexOf(u'/', 1) < 0 &&
           !QFileInfo::exists(QDir(workingFolder).filePath(argument));
}

// The folder the project switch names in itself ("-Project:<folder>"), empty
// when it stands alone ("-Project", the folder follows); none for another switch.
std::optional<QString> projectSwitchFolder(const QString &argument)
{
    static const QString project = QStringLiteral("Project");
    const QString name = argument.mid(1);
    if (name.compare(project, Qt::CaseInsensitive) == 0)
        return QString();
    if (name.startsWith(project + u':', Qt::CaseInsensitive))
        return name.mid(project.size() + 1);
    return std::nullopt;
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
    const auto absolute = [&](const QString &path) {
        return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path));
    };
    QStringList paths;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument.isEmpty())
            continue;
        if (!isSwitch(argument, workingFolder)) {
            paths << absolute(argument);
            continue;
        }
        // The project folder goes to the running instance as what it is.
        std::optional<QString> folder = projectSwitchFolder(argument);
        if (!folder)
            continue;
        if (folder->isEmpty() && i + 1 < arguments.size() && !isSwitch(arguments[i + 1], workingFolder))
            folder = arguments[++i];
        if (!folder->isEmpty())
            paths << ProjectFolderEntry(absolute(*folder));
    }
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

TSingleInstance::TSingleInstance(const QString &executablePath, const QString &socketFolder, const QString &isolation)
    : m_mappingName(SingleInstanceMappingName(executablePath)), m_socketFolder(socketFolder)
{
    const QString key = isolation.isEmpty() ? m_mappingName : m_mappingName + u'|' + isolation;
    m_keyHash = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

TSingleInstance::~TSingleInstance()
{
    m_server.reset();
    if (m_counted && m_mapping) {
        MappingLock lock(*m_mapping);
        m_mapping->Write<qint32>(kCountOffset, std::max<qint32>(0, m_mapping->Read<qint32>(kCountOffset) - 1));
    }
}

QString TSingleInstance::SocketPath() const
{
    if (m_socketFolder.isEmpty())
        return QString();
    return QDir(m_socketFolder).filePath(QStringLiteral("quendal8-") + m_keyHash);
}

QString TSingleInstance::MappingPath() const
{
    return SocketPath().isEmpty() ? QString() : SocketPath() + QStringLiteral(".instance");
}

int TSingleInstance::InstanceCount() const
{
    return m_mapping ? m_mapping->Read<qint32>(kCountOffset) : -1;
}

quint64 TSingleInstance::RegisteredWindow() const
{
    return m_mapping ? m_mapping->Read<quint64>(kWindowOffset) : 0;
}

bool TSingleInstance::CheckPrevious(quint64 appWindow, int maxInstances, const QStringList &handOffPaths,
                                    TDocumentHandOff &handOff)
{
    if (MappingPath().isEmpty()) {
        // No folder of this user's own: nothing can tell the instances apart
        // safely, so this one runs on its own, uncounted and unreachable.
        m_counted = false;
        return false;
    }
    m_mapping = std::make_unique<TInstanceMapping>(MappingPath());
    {
        MappingLock lock(*m_mapping);
        if (m_mapping->Read<qint32>(kCountOffset) >= maxInstances) {
            const bool handedOver = SendHandOff(SocketPath(), handOffPaths);
            // A process that crashed leaves its count behind (the mapping
            // outlives it); only then does this start take over.
            if (handedOver || processAlive(RegisteredWindow())) {
                m_counted = false;
                m_handOffUnanswered = !handedOver;
                return true;
            }
            m_mapping->Write<qint32>(kCountOffset, 0);
        }
        if (!m_mapping->Write<quint64>(kWindowOffset, appWindow) ||
            !m_mapping->Write<qint32>(kCountOffset, m_mapping->Read<qint32>(kCountOffset) + 1)) {
            m_counted = false;
            throw Exception(QStringLiteral("Cannot create the single-instance mapping: ") + systemReason());
        }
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
