#include "shell/HXFiles_OS.h"

#include "platform/Compat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString withTrailingSeparator(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

// The file's name without folder, split at the last dot into base and
// extension (the extension keeps its dot; "NOTES" has none).
struct NameParts {
    QString base;
    QString ext;
};
NameParts splitName(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

// Copies a file byte for byte, keeping its modification time as the system's
// file copy does. With failIfExists the destination is created exclusively.
// Returns 0 or the errno of the failure; a partly written destination is removed.
int copyFileBytes(const QString &source, const QString &destination, bool failIfExists)
{
    const QByteArray src = QFile::encodeName(source);
    const QByteArray dst = QFile::encodeName(destination);
    const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat info {};
    if (::fstat(in, &info) != 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    const int out = ::open(dst.constData(), flags, info.st_mode & 0777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        for (ssize_t done = 0; done < got && err == 0;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno != EINTR)
                err = errno;
            else if (put > 0)
                done += put;
        }
        if (err != 0)
            break;
    }
    if (err == 0) {
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ::futimens(out, times);
    }
    if (::close(out) != 0 && err == 0)
        err = errno;
    ::close(in);
    if (err != 0)
        ::unlink(dst.constData());
    return err;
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
    const QRegularExpression pattern(
        QLatin1Char('^') + QRegularExpression::escape(parts.base) + QStringLiteral("~([0-9]+)") +
            QRegularExpression::escape(parts.ext) + QLatin1Char('$'),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<Backup> backups;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 number = match.captured(1).toLongLong(&ok);
        backups.push_back({entry.filePath(), ok ? number : 0, entry.lastModified()});
    }
    std::sort(backups.begin(), backups.end(), [](const Backup &a, const Backup &b) {
        return a.modified != b.modified ? a.modified < b.modified : a.number < b.number;
    });
    return backups;
}

}  // namespace

void ErrorBox(const QString &title, const QString &text)
{
    // Until the notice services are wired in, the message goes to the error stream.
    qWarning("%s: %s", qPrintable(title), qPrintable(text));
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

QString MakeBackupName(const QString &fileName, const QString &backupFolder, int keep)
{
    const QString folder = withTrailingSeparator(backupFolder);
    if (!QFileInfo::exists(folder))
        QDir().mkdir(folder);
    const NameParts parts = splitName(fileName);
    const int limit = std::max(keep, 1);

    std::vector<Backup> backups = listBackups(folder, parts);
    const qint64 newest = backups.empty() ? 0 : backups.back().number;
    if (backups.size() >= size_t(limit)) {
        const size_t excess = backups.size() - size_t(limit - 1);
        for (size_t i = 0; i < excess; ++i)
            QFile::remove(backups[i].path);
    }

    qint64 number = newest + 1;
    bool wrapped = false;
    for (;;) {
        const QString candidate =
            folder + parts.base + u'~' + QString::number(number).rightJustified(3, u'0') + parts.ext;
        if (!QFileInfo::exists(candidate))
            return candidate;
        if (++number > 999) {
            if (wrapped)
                throw Exception(QStringLiteral("Could not make a file backup name"));
            wrapped = true;
            number = 1;
        }
    }
}

bool BackupFileCopy(const QString &fileName, const QString &backupFolder, int keep, int &errorCode)
{
    if (!QFileInfo(fileName).isFile())
        return true;
    const QString name = MakeBackupName(fileName, backupFolder, keep);
    errorCode = copyFileBytes(fileName, name, true);
    return errorCode == 0;
}

void CopyFileReplace(const QString &source, const QString &destination)
{
    const QFileInfo from(source);
    const QFileInfo to(destination);
    if (QDir::cleanPath(from.absoluteFilePath()) == QDir::cleanPath(to.absoluteFilePath()) ||
        (to.exists() && from.canonicalFilePath() == to.canonicalFilePath()))
        return;  // a file copied onto itself
    if (!from.exists()) {
        ErrorBox(QStringLiteral("No Source"),
                 QStringLiteral("Unable to copy ") + source + QStringLiteral(" file to ") + destination +
                     QStringLiteral(".  ") + source + QStringLiteral(" file does not exist."));
        return;
    }
    // Copied to a fresh name beside the destination and renamed over it, so a
    // failed copy never leaves the destination deleted or half written.
    const QString folder = withTrailingSeparator(to.absolutePath());
    int error = ENOENT;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString temporary = folder + u'.' + to.fileName() + QStringLiteral(".copy") + QString::number(attempt);
        error = copyFileBytes(source, temporary, true);
        if (error == EEXIST)
            continue;
        if (error == 0) {
            const QByteArray tmp = QFile::encodeName(temporary);
            if (::rename(tmp.constData(), QFile::encodeName(destination).constData()) != 0) {
                error = errno;
                ::unlink(tmp.constData());
            } else {
                // "normal" attributes: the copy is writable by its owner
                QFile::setPermissions(destination, QFile::permissions(destination) | QFileDevice::WriteOwner);
            }
        }
        break;
    }
    if (error != 0)
        ErrorBox(QStringLiteral("CopyFile Error"), QStringLiteral("Unable to copy ") + source + QStringLiteral(" to ") +
                                                       destination + QStringLiteral(". ") + SysErrorMessage(error));
}

void DeleteFileQuiet(const QString &fileName)
{
    QFile::remove(fileName);
}
