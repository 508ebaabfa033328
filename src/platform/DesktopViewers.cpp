#include "platform/DesktopViewers.h"

#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

QStringList EnvironmentList(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    QStringList list = (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts);
    return list;
}

QString EnvironmentFolder(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// An address names its scheme; a drive letter ("C:") is no scheme.
bool IsAddress(const QString &target)
{
    const QUrl url(target);
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
}

// The keys of one group of a desktop entry or mimeapps.list file.
using TIniGroup = QHash<QString, QString>;
using TIniFile = QHash<QString, TIniGroup>;

// A small reader of the desktop files' ini form: groups, key=value lines,
// comments; localised keys are kept under their full names and ignored.
TIniFile ReadIni(const QString &path)
{
    TIniFile groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return groups;
    QString group;
    // Desktop entries are small; a file beyond this is no desktop entry.
    const QByteArray bytes = file.read(1 << 20);
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            groups[group].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return groups;
}

QStringList SplitList(const QString &value)
{
    return value.split(u';', Qt::SkipEmptyParts);
}

// The desktop entries of the application folders by their desktop ids (the
// path below "applications" with '/' read as '-'); the first folder that
// holds an id wins.
QHash<QString, QString> DesktopEntries(const QStringList &dataDirs)
{
    QHash<QString, QString> entries;
    for (const QString &dir : dataDirs) {
        const QString applications = QDir(dir).filePath(QStringLiteral("applications"));
        QDirIterator it(applications, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = QDir(applications).relativeFilePath(path);
            id.replace(u'/', u'-');
            if (!entries.contains(id))
                entries.insert(id, path);
        }
    }
    return entries;
}

// The program of an entry can be found: its TryExec, else the first word of
// its Exec line, as an absolute path or in a folder of the PATH.
bool ProgramFound(const TIniGroup &entry, const QStringList &path)
{
    QString program = entry.value(QStringLiteral("TryExec"));
    if (program.isEmpty()) {
        const QString exec = entry.value(QStringLiteral("Exec")).trimmed();
        if (exec.startsWith(u'"')) {
            const qsizetype close = exec.indexOf(u'"', 1);
            program = close > 0 ? exec.mid(1, close - 1) : QString();
        } else {
            program = exec.section(u' ', 0, 0);
        }
    }
    if (program.isEmpty())
        return false;
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    for (const QString &dir : path) {
        const QFileInfo info(QDir(dir).filePath(program));
        if (info.isFile() && info.isExecutable())
            return true;
    }
    return false;
}

bool EntryCanShow(const QString &file, const QStringList &path)
{
    const TIniGroup entry = ReadIni(file).value(QStringLiteral("Desktop Entry"));
    if (entry.isEmpty())
        return false;
    if (entry.value(QStringLiteral("Hidden")).compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return false;
    const QString type = entry.value(QStringLiteral("Type"), QStringLiteral("Application"));
    return type == QStringLiteral("Application") && ProgramFound(entry, path);
}

// The type and its aliases: desktop entries may name either.
QSet<QString> TypeNames(const QString &type)
{
    QSet<QString> names{type};
    const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
    if (mime.isValid())
        for (const QString &alias : mime.aliases())
            names.insert(alias);
    return names;
}

bool NamesType(const QString &list, const QSet<QString> &names)
{
    for (const QString &name : SplitList(list))
        if (names.contains(name))
            return true;
    return false;
}

std::function<TShowResult(const QString &)> &InstalledShow()
{
    static std::function<TShowResult(const QString &)> show;
    return show;
}

}  // namespace

TDesktopFolders TDesktopFolders::FromEnvironment()
{
    const QString home = QDir::homePath();
    TDesktopFolders folders;
    folders.ConfigDirs << EnvironmentFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config"))
                       << EnvironmentList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    folders.DataDirs << EnvironmentFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"))
                     << EnvironmentList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    folders.Path = EnvironmentList("PATH", QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    return folders;
}

QString ViewerTypeOf(const QString &target)
{
    if (IsAddress(target))
        return QStringLiteral("x-scheme-handler/") + QUrl(target).scheme().toLower();
    const QUrl url(target);
    const QString file = url.isLocalFile() ? url.toLocalFile() : target;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name() : QString();
}

QString NoProgramOpens(const QString &target)
{
    const QString lead = QStringLiteral("No program on this computer is set up to ");
    if (IsAddress(target))
        return lead + QStringLiteral("show %1 addresses.").arg(QUrl(target).scheme());
    const QString suffix = QFileInfo(target).suffix();
    if (suffix.isEmpty())
        return lead + QStringLiteral("open files of this kind.");
    return lead + QStringLiteral("open .%1 files.").arg(suffix.toLower());
}

bool HasViewerFor(const QString &target)
{
    return HasViewerFor(target, TDesktopFolders::FromEnvironment());
}

bool HasViewerFor(const QString &target, const TDesktopFolders &folders)
{
    const QString type = ViewerTypeOf(target);
    if (type.isEmpty())
        return false;
    const QSet<QString> names = TypeNames(type);

    // The user's and the system's choices and removals.
    QStringList chosen;
    QSet<QString> removed;
    QStringList lists;
    for (const QString &dir : folders.ConfigDirs)
        lists << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
    for (const QString &dir : folders.DataDirs)
        lists << QDir(dir).filePath(QStringLiteral("applications/mimeapps.list"));
    for (const QString &list : lists) {
        const TIniFile file = ReadIni(list);
        for (const QString &name : names) {
            chosen << SplitList(file.value(QStringLiteral("Default Applications")).value(name))
                   << SplitList(file.value(QStringLiteral("Added Associations")).value(name));
            for (const QString &id : SplitList(file.value(QStringLiteral("Removed Associations")).value(name)))
                removed.insert(id);
        }
    }

    const QHash<QString, QString> entries = DesktopEntries(folders.DataDirs);
    for (const QString &id : std::as_const(chosen))
        if (!removed.contains(id) && entries.contains(id) && EntryCanShow(entries.value(id), folders.Path))
            return true;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (removed.contains(it.key()))
            continue;
        const TIniGroup entry = ReadIni(it.value()).value(QStringLiteral("Desktop Entry"));
        if (NamesType(entry.value(QStringLiteral("MimeType")), names) && EntryCanShow(it.value(), folders.Path))
            return true;
    }
    return false;
}

TShowResult ShowWithDesktop(const QString &target, const TLaunchFailed &failedLater)
{
    if (const auto &show = InstalledShow())
        return show(target);
    if (!HasViewerFor(target))
        return TShowResult::NoViewer;
    const QUrl url = IsAddress(target) ? QUrl(target) : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url) ? TShowResult::Shown : TShowResult::NotStarted;
    return LaunchWatched(opener, {url.toString()}, target, failedLater) ? TShowResult::Shown : TShowResult::NotStarted;
}

bool LaunchWatched(const QString &program, const QStringList &arguments, const QString &target,
                   const TLaunchFailed &failedLater)
{
    // The desktop's opener tells on its error output why the program for the
    // kind did not start, and ends with a failure status; the user looks at
    // the program, not at its error output, so both are watched.
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], 2);
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> args{path};
    for (const QString &argument : arguments)
        args.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(errorPipe[1]);
    if (spawned != 0) {
        ::close(errorPipe[0]);
        return false;
    }
    // The program may run for as long as the user looks: its end is waited
    // for beside the program, never in its way, and it is not stopped when
    // this program ends.
    std::thread([pid, errorFd = errorPipe[0], target, failedLater] {
        // Read to the end (the program and what it started close it), so
        // that a program with much to tell never waits for this reader.
        QByteArray told;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(errorFd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            if (told.size() < 64 * 1024)
                told.append(buffer, n);
        }
        ::close(errorFd);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return;
        const QString reason = QString::fromLocal8Bit(told).trimmed();
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [target, reason, failedLater] {
                if (failedLater)
                    failedLater(reason);
                else
                    TellLaunchFailed(target, reason);
            },
            Qt::QueuedConnection);
    }).detach();
    return true;
}

void TellLaunchFailed(const QString &target, const QString &reason)
{
    QString text = QStringLiteral("The program to show %1 could not be started.").arg(target);
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    uiServices().message(MessageKind::Warning, QString(), text);
}

ScopedDesktopShow::ScopedDesktopShow(std::function<TShowResult(const QString &)> show)
    : m_previous(std::exchange(InstalledShow(), std::move(show)))
{
}

ScopedDesktopShow::~ScopedDesktopShow()
{
    InstalledShow() = std::move(m_previous);
}
