/*
 * Zips a project's database and settings files into its "Backup" folder and records the archive in
 * that folder's index. BackupProjectDatabase drives the run: AskBackupDescription loads the index,
 * adds a pending entry, has it edited and posts it, and the returned path becomes the target of
 * the zip writer. A TZipMonitor passes the writer's events on to the status window. The index
 * lives in memory until the archive has been written and is saved only then, so a failed backup
 * leaves no entry behind. The name helpers give both the proposed and the final name the same
 * free-name search.
 */
#include "projectdb/BackupProjectDatabase.h"

#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbSnapshot.h"
#include "projectdb/RestoreDlg.h"
#include "shell/ZardozFrm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <climits>

namespace {

const QString kZipExt = QStringLiteral(".zip");
// The longest path the system takes, in bytes of its file-name encoding
// (PATH_MAX counts the closing zero byte).
constexpr int kSystemPathLimit = PATH_MAX - 1;

// Holds the one installed dialog. Being a local static, it is built on the first call, so it can
// be installed even while other globals are still being initialised.
TBackupDescDialog &DescDialog()
{
    static TBackupDescDialog dialog;
    return dialog;
}

// The file names of a folder in lower case: archive names are compared
// without regard to case, as the index compares them.
QSet<QString> NamesIn(const QString &path)
{
    QSet<QString> names;
    const QStringList entries =
        QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        names.insert(entry.toLower());
    return names;
}

// Base + Ext, else Base + "_00" + Ext ... Base + "_99" + Ext, whichever is free first.
QString FreeBackupFileName(const QString &Path, const QString &Base, const QString &Ext)
{
    // The folder is listed once, before the loop; a file that appears later is not noticed.
    const QSet<QString> taken = NamesIn(Path);
    QString candidate = Base + Ext;
    // With "Mine240305.zip" taken, n = 0 gives "Mine240305_00.zip". If "_99" is taken too, n
    // reaches 100 and the search throws instead of using three digits.
    for (int n = 0; taken.contains(candidate.toLower()); ++n) {
        if (n > 99)
            throw Exception(QStringLiteral("Could not make a file backup name"));
        // The two 2s fill the stars, width and precision, so 7 is written as "07".
        candidate = Format(QStringLiteral("%s_%*.*d%s"), {Base, 2, 2, n, Ext});
    }
    return candidate;
}

// The extension of a file name from its last '.', or empty.
QString ExtensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place starts no extension: ".ini" has none, while "a.tar.gz" has ".gz".
    return dot > 0 ? name.mid(dot) : QString();
}

// Keeps at least one character, so the root "/" stays a path.
QString WithoutTrailingDelimiters(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

}  // namespace

QString NewBackupFileName(const QString &Path, const QString &Name, const QDate &today)
{
    const QString ext = ExtensionOf(Name);
    // The name is cut to 99 characters before the date is added, so the date is never lost:
    // "Mine.zip" on 5 March 2024 gives "Mine240305.zip".
    const QString base =
        (ext.isEmpty() ? Name : Name.left(Name.indexOf(ext))).left(99) + today.toString(QStringLiteral("yyMMdd"));
    return FreeBackupFileName(Path, base, ext);
}

QString BackupArchiveName(const QString &Path, const QString &typed, const QString &fallback)
{
    QString name = typed.trimmed();
    // Backslashes count as separators too, so "C:\old\a.bak" is reduced to "a.bak" and ends as
    // "a.zip".
    name.replace(u'\\', u'/');
    name = name.mid(name.lastIndexOf(u'/') + 1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    // These two stand for folders, not files; cleared, they give way to the fallback.
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        name.clear();
    QString base = name.left(name.size() - ExtensionOf(name).size());
    if (base.isEmpty())
        base = fallback.left(fallback.size() - ExtensionOf(fallback).size());
    base = base.left(TdlgRestore::FilenameSize - int(kZipExt.size()) - 3);  // room for "_nn"
    return FreeBackupFileName(Path, base, kZipExt);
}

void SetBackupDescDialog(TBackupDescDialog dialog)
{
    // An empty function is accepted and removes the installed dialog.
    DescDialog() = std::move(dialog);
}

QString AskBackupDescription(const QString &FileName, TdlgRestore &index)
{
    const QFileInfo proposed(FileName);
    // The slash is needed because the archive path is later made by joining Path and Filename
    // directly.
    index.Path = proposed.path() + u'/';
    index.Filename = proposed.fileName();
    index.LoadIndex();
    TRestoreIndexScope current(index);

    index.Insert({NewBackupFileName(index.Path, index.Filename), QDateTime::currentDateTime(), QString()});
    // A copy, because the dialog may change or empty the entry's name; it then serves as the
    // fallback.
    const QString proposal = index.Pending()->Filename;

    PropertyDialogRequest request;
    request.name = QStringLiteral("Backup File Description");
    if (const TBackupDescDialog &dialog = DescDialog())
        request.show = [&dialog, &index] { return dialog(index) ? mrOk : mrCancel; };
    // The entry is checked again after OK, since the dialog works on the index itself and the code
    // below dereferences the pending entry.
    if (uiServices().runPropertyDialog(request) != mrOk || !index.Pending()) {
        index.Cancel();
        return {};
    }
    // The entry names the archive that will really be written.
    TBackupEntry &entry = *index.Pending();
    entry.Filename = BackupArchiveName(index.Path, entry.Filename, proposal);
    entry.Description = entry.Description.left(TdlgRestore::DescriptionSize);
    // Built before Post, while the reference to the pending entry still holds.
    const QString archive = index.Path + entry.Filename;
    index.Post();
    return archive;
}

void TZipMonitor::Attach(TZipArchiveWriter &zip)
{
    // The handlers keep a pointer to this monitor, so it must neither move nor be destroyed while
    // zip can still raise events.
    zip.OnMessage = [this](int code, const QString &message) { ZipMessage(code, message); };
    zip.OnProgress = [this](const TZipProgressDetails &details) { ZipProgress(details); };
    zip.OnCheckTerminate = [this] {
        bool abort = false;
        ZipTerminate(abort);
        return abort;
    };
}

void TZipMonitor::ZipMessage(int ErrCode, const QString &Message)
{
    if (ErrCode != 0)
        ZardozStatusFmt(QStringLiteral("  Zip: Error Code: %d  -- %s"), {ErrCode, Message});
    else
        ZardozLog(QStringLiteral("  Zip: ") + Message);
}

void TZipMonitor::ZipProgress(const TZipProgressDetails &Details)
{
    switch (Details.Kind) {
    case TZipProgressKind::ProgressUpdate:
        ZardozProgress(Details.TotalPercent, 100);
        break;
    case TZipProgressKind::TotalSize2Process:
        zTotalSize2 = Details.TotalSize;
        zTotalProgress2 = 0;
        ZardozClear();
        break;
    default:
        break;
    }
}

void TZipMonitor::ZipTerminate(bool &Abort)
{
    Abort = ZardozCancelled();
}

void BackupProjectDatabase(const QString &ProjectFolder, const QString &DatabaseFile)
{
    ZardozStatus(QStringLiteral("Backing up Gantrelia."));
    // With a delimiter left at the end, fileName() would be empty and the archive would lose the
    // project's name.
    const QString folder = WithoutTrailingDelimiters(ProjectFolder);
    const QString projectName = QFileInfo(folder).fileName();
    const QString backupFolder = folder + QStringLiteral("/Backup/");
    if (!QDir().mkpath(backupFolder))
        throw Exception(QStringLiteral("Cannot create Backup folder."));

    TdlgRestore index;
    const QString archive = AskBackupDescription(backupFolder + projectName + kZipExt, index);
    if (archive.isEmpty())
        return;

    TZipArchiveWriter zip;
    TZipMonitor monitor;
    monitor.Attach(zip);
    QStringList specs{QStringLiteral("System\\*Menus.ini"), QStringLiteral("System\\*.xml")};
    // Only the file name is used: the database is looked for directly in the project folder,
    // whatever path was passed.
    const QString databaseName = QFileInfo(QString(DatabaseFile).replace(u'\\', u'/')).fileName();
    // Deletes itself and the snapshot when the function returns. It is declared out here because
    // zip.Add reads the snapshot after the block that makes it has ended.
    QTemporaryDir snapshotFolder;

    try {
        // An empty DatabaseFile means a server database: only the settings files are archived, and
        // the closing message says so.
        if (!DatabaseFile.isEmpty()) {
            const QString databasePath = QDir(folder).filePath(databaseName);
            if (IsSQLiteFile(databasePath)) {
                // A copy of the file alone misses what another program has
                // committed to the write-ahead log: SQLite copies the database
                // as it is committed, and the copy is checked before it is
                // archived under the database's own name.
                if (!snapshotFolder.isValid())
                    throw Exception(QStringLiteral("Cannot create a temporary folder for the copy of the database."));
                const QString snapshot = snapshotFolder.filePath(databaseName);
                ZardozStatus(QStringLiteral("  Copying the project database ..."));
                SnapshotSQLiteDatabase(databasePath, snapshot, TDbConnection::DefaultLockWaitSeconds * 1000);
                zip.ExtraFiles.emplace_back(snapshot, databaseName);
            } else {
                specs << databaseName;
            }
        }
        zip.AddDirNames = true;
        // Measured in encoded bytes, not characters: in UTF-8 an "ä" counts as two.
        if (QFile::encodeName(archive).size() > kSystemPathLimit)
            throw Exception(Format(QStringLiteral("The file path is longer than the system allows (%d bytes)."),
                                   {kSystemPathLimit}));
        zip.RootDir = folder;
        zip.ZipFileName = archive;
        zip.FSpecArgs = specs;
        ZardozStatus(QStringLiteral("  Back up filename: ") + archive);
        if (zip.Add() != zrOk) {
            ZardozErrorFmt(QStringLiteral(
                               "Zip Compression Error: \r\n%s\r\n -- Unable to create the backup zip file. --"),
                           {zip.ErrMessage()});
        } else {
            // The entry is stored only now that its archive exists.
            try {
                // Has its own handler because the archive already exists: a failure here is only a
                // warning, where the outer handler would report that no zip was made.
                index.SaveIndex();
            } catch (const Exception &e) {
                ZardozWarning(e.Message());
            }
            if (!DatabaseFile.isEmpty())
                ZardozInformation(QStringLiteral("A backup was saved as :\r\n \"") + archive + u'"');
            else
                ZardozInformation(
                    QStringLiteral("Gantrelia data dictionary and settings were backed up and saved as : \r\n \"") +
                    archive + QStringLiteral("\"\r\n") +
                    QStringLiteral("The database must be backed up through the database server (MS SQL Server)."));
        }
    } catch (const Exception &e) {
        // A failed snapshot or an overlong path also ends here, with the index unsaved.
        ZardozError(e.Message() + QStringLiteral(" - unable to create the backup zip file."), 0);
    }
    ZardozStatus(QStringLiteral("Done backing up Gantrelia."));
    ZardozClose();
}
