/*
 * Gives the program its system services: file backups and copies, special folders and temporary
 * names, starting programs, and opening files or addresses with the desktop. A backup lists the
 * existing ones, picks a free numbered name, copies through a temporary-safe writer and only then
 * prunes. Opening goes through shellExecute, whose numeric result the callers turn into a message.
 * Failures reach the caller as a return value, an Exception or an error box, depending on the
 * function, so check which one applies before adding a call.
 */
#include "shell/HXFiles_OS.h"

#include "platform/DesktopViewers.h"

#include "platform/Compat.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "shell/HXStrings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QNetworkInformation>
#include <QProcess>
#include <QUrl>
#include <QWindow>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString withTrailingSeparator(const QString &folder)
{
    return IncludeTrailingPathDelimiter(folder);
}

// The file's name without folder, split at the last dot into base and
// extension (the extension keeps its dot; "NOTES" has none).
struct NameParts {
    QString base;
    QString ext;
};
// "a.tar.gz" gives "a.tar" and ".gz"; ".profile" gives an empty base and ".profile" as the
// extension.
NameParts splitName(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

struct Backup {
    QString path;
    qint64 number;
    QDateTime modified;
};

// The backups of base + ext in the folder: names of exactly the form
// base + "~" + digits + ext (base and ext without regard to case), oldest first.
std::vector<Backup> listBackups(const QString &folder, const NameParts &parts)
{
    // Escaping keeps dots and brackets of the name literal. For "log.txt" the name "LOG~007.txt"
    // matches with number 7, while "log~a.txt" does not.
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(parts.base) +
                                         QStringLiteral("~([0-9]+)") + QRegularExpression::escape(parts.ext) +
                                         QLatin1Char('$'),
                                     QRegularExpression::CaseInsensitiveOption);
    std::vector<Backup> backups;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 number = match.captured(1).toLongLong(&ok);
        // Digits too long for 64 bits count as number 0; the file still takes part in sorting and
        // pruning.
        backups.push_back({entry.filePath(), ok ? number : 0, entry.lastModified()});
    }
    // A backup carries its source's modification time, so two backups of an unchanged file have
    // equal times and the number has to settle their order.
    std::sort(backups.begin(), backups.end(), [](const Backup &a, const Backup &b) {
        return a.modified != b.modified ? a.modified < b.modified : a.number < b.number;
    });
    return backups;
}

}  // namespace

void ErrorBox(const QString &title, const QString &text)
{
    uiServices().message(MessageKind::Error, title, text, DialogButton::OK);
}

QString SysErrorMessage(int errorCode)
{
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

QString ExeBaseName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper();
}

bool IsKnownHostProgram()
{
    const QString name = ExeBaseName();
    for (const char *known : {"Gantrelia17", "Gantrelia18", "Quendal8"})
        if (SameText(name, QLatin1String(known)))
            return true;
    return false;
}

namespace {

// The backup folder with its trailing separator, made (one level) when missing.
QString backupFolderMade(const QString &backupFolder)
{
    const QString folder = withTrailingSeparator(backupFolder);
    // Only the last folder level is made, and a failure is not reported here; it shows up when the
    // backup itself is written.
    if (!QFileInfo::exists(folder))
        QDir().mkdir(folder);
    return folder;
}

// The first free backup name after the newest backup's number.
QString nextBackupName(const QString &folder, const NameParts &parts, const std::vector<Backup> &backups)
{
    // The list is sorted oldest first, so back() is the newest: after "log~012.txt" the search
    // starts at "log~013.txt".
    qint64 number = backups.empty() ? 1 : backups.back().number + 1;
    bool wrapped = false;
    for (;;) {
        const QString candidate =
            folder + parts.base + u'~' + QString::number(number).rightJustified(3, u'0') + parts.ext;
        if (!QFileInfo::exists(candidate))
            return candidate;
        // Going past 999 starts once more at 1. Getting there a second time means that 1 to 999
        // were all found taken, so the search gives up instead of looping forever.
        if (++number > 999) {
            if (wrapped)
                throw Exception(QStringLiteral("Could not make a file backup name"));
            wrapped = true;
            number = 1;
        }
    }
}

// Deletes the oldest of the backups so that at most `remain` are left.
void pruneOldest(const std::vector<Backup> &backups, int remain)
{
    const size_t keep = size_t(std::max(remain, 0));
    // With five backups and two to keep, indexes 0, 1 and 2 are deleted. Adding keep to i, instead
    // of subtracting it from the unsigned size, avoids a wrap-around when there are fewer backups
    // than keep.
    for (size_t i = 0; i + keep < backups.size(); ++i)
        QFile::remove(backups[i].path);
}

// Copies the file's bytes to destination through the checked writer, so the
// copy appears under its name only once it is whole on disk and a failure
// leaves the destination as it was. The copy keeps the source's modification
// time and permissions, as a system copy does. Returns 0 or the errno of the
// failure.
int copyThroughWriter(const QString &source, const QString &destination)
{
    const QByteArray src = QFile::encodeName(source);
    const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat info {};
    // Taken from the open descriptor, so the times and permissions belong to the very file whose
    // bytes are read.
    int err = ::fstat(in, &info) == 0 ? 0 : errno;
    try {
        AtomicFileWriter writer(destination);
        std::vector<char> buffer(1 << 20);
        while (err == 0) {
            const ssize_t got = ::read(in, buffer.data(), buffer.size());
            if (got == 0)
                break;
            // A read interrupted by a signal is simply tried again; any other error sets err,
            // which ends the loop and skips the commit.
            if (got < 0) {
                if (errno != EINTR)
                    err = errno;
                continue;
            }
            writer.write(buffer.data(), got);
        }
        if (err == 0)
            writer.commit();
    } catch (const EFileWriteError &e) {
        // Caught inside the function so that the source descriptor is still closed below.
        err = e.SystemError();
    }
    ::close(in);
    if (err != 0)
        return err;
    const QByteArray dst = QFile::encodeName(destination);
    // Times and permissions are set by name, so this has to follow the commit. The results are not
    // checked: the bytes are already in place and the copy counts as made. The mask passes on only
    // the read, write and execute bits.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::utimensat(AT_FDCWD, dst.constData(), times, AT_SYMLINK_NOFOLLOW);
    ::chmod(dst.constData(), info.st_mode & 0777);
    return 0;
}

}  // namespace

QString MakeBackupName(const QString &fileName, const QString &backupFolder, int keep)
{
    const QString folder = backupFolderMade(backupFolder);
    const NameParts parts = splitName(fileName);
    const std::vector<Backup> backups = listBackups(folder, parts);
    // Makes room for the backup the caller is about to write: with keep 3 and three backups
    // present, the oldest goes. A keep below 1 is treated as 1, which deletes them all.
    pruneOldest(backups, std::max(keep, 1) - 1);
    // Uses the list taken before pruning, so numbering goes on from the newest backup even if it
    // was just deleted. The name is only proposed; no file is created.
    return nextBackupName(folder, parts, backups);
}

bool BackupFileCopy(const QString &fileName, const QString &backupFolder, int keep, int &errorCode)
{
    // Nothing to back up counts as success, and errorCode is then left as the caller set it.
    if (!QFileInfo(fileName).isFile())
        return true;
    // The new backup is made whole first and the old ones pruned only after
    // it exists, so no failure or kill in between costs a good backup.
    const QString folder = backupFolderMade(backupFolder);
    const NameParts parts = splitName(fileName);
    const QString name = nextBackupName(folder, parts, listBackups(folder, parts));
    errorCode = copyThroughWriter(fileName, name);
    if (errorCode != 0)
        return false;
    std::vector<Backup> others = listBackups(folder, parts);
    // The new backup has the source's modification time and could sort as the oldest, so it is
    // taken out before pruning. With keep 3, two of the others stay beside it.
    others.erase(std::remove_if(others.begin(), others.end(),
                                [&](const Backup &b) { return QFileInfo(b.path) == QFileInfo(name); }),
                 others.end());
    pruneOldest(others, std::max(keep, 1) - 1);
    return true;
}

void CopyFileReplace(const QString &source, const QString &destination)
{
    if (SameFile(source, destination))
        return;  // a file copied onto itself
    const QFileInfo to(destination);
    // Checked before the destination's permissions are touched, so a missing source changes
    // nothing.
    if (!QFileInfo::exists(source)) {
        ErrorBox(QStringLiteral("No Source"), QStringLiteral("Unable to copy ") + source + QStringLiteral(" file to ") +
                                                  destination + QStringLiteral(".  ") + source +
                                                  QStringLiteral(" file does not exist."));
        return;
    }
    // A read-only destination is replaced as one deleted first would be; it
    // keeps its old permissions when the copy fails.
    const QFileDevice::Permissions old = QFile::permissions(destination);
    if (to.exists() && !(old & QFileDevice::WriteOwner))
        QFile::setPermissions(destination, old | QFileDevice::WriteOwner);
    const int error = copyThroughWriter(source, destination);
    // The copy took over the source's permissions, so a read-only source would otherwise leave a
    // read-only copy.
    if (error == 0)  // "normal" attributes: the copy is writable by its owner
        QFile::setPermissions(destination, QFile::permissions(destination) | QFileDevice::WriteOwner);
    else if (to.exists())
        QFile::setPermissions(destination, old);
    if (error != 0)
        ErrorBox(QStringLiteral("CopyFile Error"), QStringLiteral("Unable to copy ") + source + QStringLiteral(" to ") +
                                                       destination + QStringLiteral(". ") + SysErrorMessage(error));
}

void DeleteFileQuiet(const QString &fileName)
{
    QFile::remove(fileName);
}

QString SpecialFolder(TSpecialFolder folder)
{
    // When this variable is set, both document folders lie in its "Documents" and both data
    // folders in its "data"; "/srv/q" gives "/srv/q/Documents/".
    const QString home = qEnvironmentVariable("QUENDAL_HOME");
    QString path;
    switch (folder) {
    case sfPersonal:
    case sfCommonDocuments:
        path = home.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : home + QStringLiteral("/Documents");
        break;
    case sfCommonAppData:
    case sfLocalAppData:
        path = home.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                              : home + QStringLiteral("/data");
        break;
    }
    // An empty path stays empty, since a separator alone would name the root folder.
    return path.isEmpty() ? QString() : withTrailingSeparator(QDir::cleanPath(path));
}

QString LongPathName(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // Makes the path absolute and removes "." and ".." without resolving links, so the file need
    // not exist.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString GetLoginUserName()
{
    // The account entry of the real user id comes first; the environment, which anyone may set,
    // serves only when there is none.
    if (const struct passwd *entry = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(entry->pw_name).left(254);
    return qEnvironmentVariable("USER").left(254);
}

QString GetComputerNameText()
{
    return QSysInfo::machineHostName().left(15);
}

QString TempFileNameExt(const QString &name, const QString &ext)
{
    // Accepts the extension with or without its dot: "txt" and ".txt" both give ".txt".
    const QString extension = ext.isEmpty() ? QStringLiteral(".tmp") : ext.startsWith(u'.') ? ext : u'.' + ext;
    QString folder;
    try {
        folder = withTrailingSeparator(TempFolder());
    } catch (const Exception &) {
        return QString();
    }
    for (int n = 1; n < 100000; ++n) {
        const QString candidate = folder + QStringLiteral("HX_") + name + u'_' + QString::number(n) + extension;
        // O_EXCL makes the test for a free name and its creation one step, so two processes cannot
        // get the same one. The empty file stays behind to hold the name, readable and writable by
        // its owner only; removing it is up to the caller.
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        // Only a name already taken leads on to the next number; any other failure ends the search
        // with an empty result.
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

QString TempFileName(const QString &name)
{
    return TempFileNameExt(name, QStringLiteral(".tmp"));
}

QString SystemTempFileName(const QString &prefix)
{
    try {
        return CreateTempFileName(prefix, QStringLiteral(".tmp"));
    } catch (const Exception &) {
        return QString();
    }
}

QString StripThousands(const QString &cellText)
{
    const TFormatSettings &local = LocalFormatSettings();
    QString stripped = cellText;
    stripped.remove(local.ThousandSeparator);
    double value = 0.0;
    // The stripped text is used only if it reads as a number. With a comma as separator "1,234"
    // becomes "1234", while "Smith, J" comes back unchanged.
    return TryStrToFloat(stripped, value, local) ? stripped : cellText;
}

void RunProcess(const QString &program, const QStringList &arguments, const QString &workingFolder, bool wait)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    bool started = false;
    // Waiting has no time limit and blocks the calling thread until the program ends. Its exit
    // code is not looked at; only a failed start raises the Exception.
    if (wait) {
        process.start();
        started = process.waitForStarted(-1);
        if (started)
            process.waitForFinished(-1);
    } else {
        // Has to be detached: destroying a QProcess kills the program it runs, and this one is
        // destroyed on return.
        started = process.startDetached();
    }
    if (!started)
        throw Exception(Format(QStringLiteral("Create Process Error #%d: \r\n%s"),
                               {int(process.error()), program + QStringLiteral(": ") + process.errorString()}));
}

void RunProcess(const QString &commandLine, const QString &workingFolder, bool wait)
{
    // Splits at blanks outside double quotes and involves no shell, so pipes, wildcards and
    // variables are passed on as plain text.
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        throw Exception(Format(QStringLiteral("Create Process Error #%d: \r\n%s"),
                               {int(QProcess::FailedToStart), QStringLiteral("No program given.")}));
    const QString program = parts.takeFirst();
    RunProcess(program, parts, workingFolder, wait);
}

void RunCommandLine(const QString &commandLine)
{
    try {
        RunProcess(commandLine, QString(), false);
    } catch (const Exception &e) {
        ErrorBox(QStringLiteral("Run Error"), e.Message());
    }
}

void OpenInTextEditor(const QString &fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (ShowWithDesktop(path) != TShowResult::Shown)
        ErrorBox(QStringLiteral("Failed for ") + QStringLiteral("ASSOCSTR_EXECUTABLE"),
                 QStringLiteral("No program is associated with text files, so this file could not be shown:\r\n") +
                     QDir::toNativeSeparators(path));
}

bool RunElevated(const QString &fileName, const QString &parameters, QString &errorText)
{
    try {
        // The file name is one argument and needs no quotes for blanks, while the parameters are
        // split. Since nothing waits, true means that pkexec was started, not that the user agreed
        // or the program ran.
        RunProcess(QStringLiteral("pkexec"), QStringList{fileName} + QProcess::splitCommand(parameters), QString(),
                   false);
        errorText.clear();
        return true;
    } catch (const Exception &e) {
        errorText = e.Message();
        return false;
    }
}

bool HasFileAssociation(const QString &extension)
{
    QString ext = extension.startsWith(u'.') ? extension : u'.' + extension;
    if (SameText(ext, QStringLiteral(".EXE")))
        ext = QStringLiteral(".COM");
    // The type is found from a made-up name such as "x.las" by its extension alone, so no file has
    // to exist. The default type stands for an unknown extension.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + ext.toLower(), QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return false;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type.name()});
    // A missing xdg-mime, or one that takes over three seconds, counts as no association.
    if (!query.waitForFinished(3000))
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

namespace {

QUrl targetUrl(const QString &target)
{
    const QUrl url(target);
    if (url.isValid() && url.scheme().size() > 1)  // an address ("https:", "mailto:"), not a drive letter
        return url;
    // A relative path is resolved against the current folder.
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

// The shell's failure codes and their explanations.
struct ShellFailure {
    int code;
    const char *text;
};
// shellExecute itself returns only 2, 3, 5 and 31 from this table. The text for 2 ends open
// because OpenHyperlink appends the target to it.
constexpr std::array<ShellFailure, 7> kShellFailures = {{
    {2, "File not found. File = "},
    {3, "File path not found."},
    {5, "File access denied."},
    {8, "Not enough memory or resources to open the file."},
    {11, "Invalid application."},
    {26, "A file sharing violation has occurred."},
    {31, "Invalid or missing file association."},
}};

// Opens the target; 33 on success, else one of the failure codes above.
int shellExecute(const QString &target)
{
    const QUrl url = targetUrl(target);
    if (url.isLocalFile()) {
        const QFileInfo info(url.toLocalFile());
        // For a missing "/data/a.txt" the result is 2 when "/data" is a folder and 3 when it is
        // not.
        if (!info.exists())
            return QFileInfo(info.absolutePath()).isDir() ? 2 : 3;
        if (!info.isReadable())
            return 5;
    }
    // Success means that the desktop took the request, not that the document was shown. Callers
    // test for a result above 32.
    return QDesktopServices::openUrl(url) ? 33 : 31;
}

}  // namespace

void ShellOpenEx(const QString &target, bool minimise)
{
    // The windows are minimised before the attempt and stay so if opening fails.
    if (minimise)
        for (QWindow *window : QGuiApplication::topLevelWindows())
            window->showMinimized();
    if (shellExecute(target) > 32)
        return;
    // Without a program for the file's kind the path alone would not say why.
    const QUrl url = targetUrl(target);
    // A local file that does not exist failed for that reason, so the lack of a program is only
    // considered for existing files and for addresses.
    const bool noProgram = (!url.isLocalFile() || QFileInfo::exists(url.toLocalFile())) && !HasViewerFor(target);
    ErrorBox(QStringLiteral("Unable to load "),
             u'"' + target + u'"' + (noProgram ? QStringLiteral("\n\n") + NoProgramOpens(target) : QString()));
}

void ShellOpen(const QString &target)
{
    ShellOpenEx(target, false);
}

void OpenHyperlink(const QString &target, int showCommand)
{
    Q_UNUSED(showCommand)
    const int result = shellExecute(target);
    if (result > 32)
        return;
    const auto failure = std::find_if(kShellFailures.begin(), kShellFailures.end(),
                                      [&](const ShellFailure &f) { return f.code == result; });
    QString text = failure != kShellFailures.end()
                       ? QLatin1String(failure->text)
                       : Format(QStringLiteral("%d: unknown shell execute error."), {result});
    if (result == 2)
        text += target;
    ErrorBox(QStringLiteral("Hyperlink Error"), text);
}

bool InternetConnected()
{
    // The backend has to be loaded before instance() can return anything.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;  // no way to tell: assume a connection, and let the request itself fail
    const QNetworkInformation *info = QNetworkInformation::instance();
    // An unknown state counts as connected, in line with the missing backend above; reaching only
    // the local network or site does not.
    return !info || info->reachability() == QNetworkInformation::Reachability::Online ||
           info->reachability() == QNetworkInformation::Reachability::Unknown;
}
