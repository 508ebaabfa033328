/*
 * Puts the program's menu entry, document types and icon into a user's data folder, or takes them
 * out again. Installing reads the shipped files into memory, rewrites the menu entry to start the
 * given executable, then writes them under the same relative paths. Both directions end by running
 * the desktop's cache tools. File trouble is raised as an Exception, while a failed cache refresh
 * only comes back as a line of text, since the files themselves are already in place.
 */
#include "platform/DesktopIntegration.h"

#include "platform/Compat.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <array>

namespace {

// A value of the Exec key: quoted when it holds characters the key reserves.
QString execArgument(const QString &path)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (std::none_of(path.begin(), path.end(), [](QChar c) { return reserved.contains(c); }))
        return path;
    QString quoted = path;
    // Inside quotes ", `, $ and \ are escaped; in the file the escaping
    // backslash is itself written doubled.
    quoted.replace(u'\\', QStringLiteral("\\\\\\\\"));
    // Must follow the backslash replacement, which would otherwise multiply the backslashes added
    // here. A path /opt/a$b ends up as "/opt/a\\$b" in the file.
    for (const char *special : {"\"", "`", "$"})
        quoted.replace(QLatin1String(special), QStringLiteral("\\\\") + QLatin1String(special));
    return u'"' + quoted + u'"';
}

// Runs a cache tool when it is installed; a line when it failed.
QString refresh(const QString &tool, const QString &folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    // A missing tool or folder counts as nothing to do, so it gives the same empty result as
    // success.
    if (program.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    QProcess process;
    process.start(program, {folder});
    // The wait also fails when the tool could not start or still runs after 30 seconds; in the
    // latter case the QProcess destructor kills it.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return tool + QStringLiteral(" failed for ") + folder;
    return QString();
}

QStringList refreshCaches(const QString &dataHome)
{
    QStringList problems;
    // Both tools run while the list is built, so a failure of the first does not keep the second
    // from running.
    for (const QString &line :
         {refresh(QStringLiteral("update-mime-database"), JoinPath(dataHome, QStringLiteral("mime"))),
          refresh(QStringLiteral("update-desktop-database"), JoinPath(dataHome, QStringLiteral("applications")))})
        if (!line.isEmpty())
            problems << line;
    return problems;
}

void installFile(const QString &target, const QByteArray &bytes)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
    SaveFileAtomic(target, bytes);
}

}  // namespace

QString DesktopEntryFor(const QString &shippedEntry, const QString &executable)
{
    QStringList lines = shippedEntry.split(u'\n');
    for (QString &line : lines) {
        // Lines are matched in every group of the entry, so further Exec lines get the same
        // command. %F stands for the files the desktop passes on.
        if (line.startsWith(QLatin1String("Exec=")))
            line = QStringLiteral("Exec=") + execArgument(executable) + QStringLiteral(" %F");
        else if (line.startsWith(QLatin1String("TryExec=")))
            line = QStringLiteral("TryExec=") + executable;
    }
    return lines.join(u'\n');
}

QStringList InstallDesktopIntegration(const QString &shareFolder, const QString &executable, const QString &dataHome)
{
    // Everything is read before anything is written, so a broken installation
    // leaves no half of the entries behind.
    const QString entry = QString::fromUtf8(ReadFileBytes(JoinPath(shareFolder, DesktopEntryFile)));
    const std::array<std::pair<QString, QByteArray>, 3> files = {{
        {DesktopEntryFile, DesktopEntryFor(entry, executable).toUtf8()},
        {MimeTypesFile, ReadFileBytes(JoinPath(shareFolder, MimeTypesFile))},
        {IconFile, ReadFileBytes(JoinPath(shareFolder, IconFile))},
    }};
    for (const auto &[file, bytes] : files)
        installFile(JoinPath(dataHome, file), bytes);
    return refreshCaches(dataHome);
}

QStringList RemoveDesktopIntegration(const QString &dataHome)
{
    for (const QString &file : {DesktopEntryFile, MimeTypesFile, IconFile}) {
        const QString path = JoinPath(dataHome, file);
        // A failed deletion ends the loop before the caches are refreshed; a repeated call skips
        // what is already gone.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw Exception(QStringLiteral("Cannot delete \"%1\"").arg(path));
    }
    return refreshCaches(dataHome);
}
