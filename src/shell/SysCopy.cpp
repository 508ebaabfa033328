/*
 * Copies folder trees with progress and sets up the user's data at start. CopyFolder and
 * UpdateFolder differ only in the handler they give CopyTree, which walks the tree twice with one
 * TFolderProgress: first to count the files, then to copy them. Transfer_File does the copying,
 * and rewrites sample data texts where the local number format differs. Check_Folders runs the
 * start-up steps in order: the documents folder, the default libraries, the samples, and last the
 * project history, which lists the sample folders.
 */
#include "shell/SysCopy.h"

#include "platform/Encoding.h"
#include "platform/Paths.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"
#include "shell/ProgramEnd.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <functional>

namespace {

// The default libraries the settings fall back on, the field dictionary and
// the AGS dictionaries, in the program-data folder.
constexpr std::array<const char *, 6> kDefaultLibraries{"Quendal8.HxPat",   "Quendal8.qdkey", "hx_sym.Sym",
                                                        "LocFields.sqlite", "AGS3DD.sdb",     "AGS4DD.sdb"};

// How one file of a walk is handed on: copy it, or leave it.
using FileHandler = std::function<void(TFolderProgress &progress, const QFileInfo &source, const QString &destFolder)>;

// Handles the entries of one folder and calls itself for subfolders. Both paths have to end with a
// delimiter, since names are joined straight to dest. The mask picks files only; folders are
// entered whatever their names.
void Walk(TFolderProgress &progress, const QString &source, const QString &dest, bool recursive, const QString &mask,
          const FileHandler &handle)
{
    QFileInfo destInfo(dest);
    if (destInfo.exists() && !destInfo.isWritable())
        QFile::setPermissions(dest, QFile::permissions(dest) | QFileDevice::WriteOwner);
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // Tested before each entry at each level, so a cancel ends the outer folders' loops as
        // well once the inner call has returned.
        if (ZardozCancelled())
            return;
        if (entry.isDir()) {
            if (!recursive)
                continue;
            const QString subDest = IncludeTrailingPathDelimiter(dest + entry.fileName());
            // The counting pass makes no folders; the copying pass makes each one before its files
            // arrive.
            if (!progress.Counting())
                QDir().mkpath(subDest);
            Walk(progress, IncludeTrailingPathDelimiter(entry.absoluteFilePath()), subDest, recursive, mask, handle);
        } else if (MatchesMaskList(entry.fileName(), mask)) {
            handle(progress, entry, dest);
        }
    }
}

// Both passes over the tree: counting, then copying.
void CopyTree(const QString &source, const QString &destination, bool recursive, const QString &mask,
              const FileHandler &handle)
{
    const QString from = IncludeTrailingPathDelimiter(source);
    const QString to = IncludeTrailingPathDelimiter(destination);
    // Copying a folder onto itself is refused. Cleaning both paths first lets "C:/A/../B/" match
    // "C:/B".
    if (CompareText(QDir::cleanPath(from), QDir::cleanPath(to)) == 0)
        return;
    TFolderProgress progress;
    // Counting has to come first: switching it off turns the count into the total that the
    // progress is measured against.
    progress.SetCounting(true);
    Walk(progress, from, to, recursive, mask, handle);
    progress.SetCounting(false);
    Walk(progress, from, to, recursive, mask, handle);
}

bool UsesInvariantFormat()
{
    const TFormatSettings &local = LocalFormatSettings();
    return local.ThousandSeparator == u',' && local.DecimalSeparator == u'.';
}

bool IsSampleDataText(const QString &fileName)
{
    const QString lower = fileName.toLower();
    return lower.contains(QStringLiteral(".atd")) || lower.contains(QStringLiteral(".hxdat"));
}

}  // namespace

// ---------------------------------------------------------------------------
// TFolderProgress
// ---------------------------------------------------------------------------

void TFolderProgress::SetCounting(bool value)
{
    fCounting = value;
    // After 12 files are counted, SetCounting(false) leaves Total at 12 and Count at 0 for the
    // copying pass.
    Total = value ? 0 : Count;
    Count = 0;
}

void TFolderProgress::Transfer_File(const QString &source, const QString &destFolder, bool overwrite,
                                    bool international)
{
    // Counted before the early returns, so a file that is then kept or fails still moves the
    // progress, and both passes count alike.
    ++Count;
    if (fCounting)
        return;
    const QString destination = IncludeTrailingPathDelimiter(destFolder) + ExtractFileName(source);
    if (!overwrite && QFileInfo::exists(destination))
        return;
    ZardozStatus(QStringLiteral("Copying ") + source + QStringLiteral(" to ") + destination + QStringLiteral(" ..."));
    ZardozProgress(Count, Total);
    if (!QFileInfo(source).isFile()) {
        ZardozError(QStringLiteral("No source: Unable to copy ") + source + QStringLiteral(" file to ") + destination +
                        QStringLiteral(".  ") + source + QStringLiteral(" file does not exist."),
                    0);
        return;
    }
    // Rewriting needs all three: the caller's wish, a local format other than "1,234.5", and a
    // sample data name. Other files are copied byte for byte.
    if (international && !UsesInvariantFormat() && IsSampleDataText(source)) {
        Internationalize(source, destination);
        return;
    }
    QString reason;
    try {
        // Through a temporary file, so a failed copy never leaves half a file.
        SaveFileAtomic(destination, ReadFileBytes(source));
        QFile::setPermissions(destination, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                               QFileDevice::ReadOther);
        return;
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
    }
    // Reached only after an exception, as a good copy has returned above. The error is reported
    // here and not raised, so the walk goes on with the next file.
    ZardozError(QStringLiteral("CopyFile Error: Unable to copy ") + source + QStringLiteral(" to ") + destination +
                    QStringLiteral(".\r\n") + reason,
                0);
}

void TFolderProgress::Internationalize(const QString &input, const QString &output)
{
    ZardozStatus(QStringLiteral("Internationalizing ") + output + QStringLiteral(" ..."));
    QStringList lines = SplitLines(DecodeText(ReadFileBytes(input)).text);
    for (QString &line : lines)
        line = LocaliseLine(line);
    // The join puts line ends only between lines, so the last line gets its own.
    SaveFileAtomic(output,
                   EncodeText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), TextEncoding::Utf8, true));
}

// ---------------------------------------------------------------------------
// Copying folders
// ---------------------------------------------------------------------------

void CopyFolder(const QString &source, const QString &destination, bool recursive, bool overwrite, bool international,
                const QString &mask)
{
    CopyTree(source, destination, recursive, mask,
             [overwrite, international](TFolderProgress &progress, const QFileInfo &file, const QString &dest) {
                 progress.Transfer_File(file.absoluteFilePath(), dest, overwrite, international);
             });
}

void UpdateFolder(const QString &source, const QString &destination, bool recursive, bool international,
                  const QString &mask)
{
    CopyTree(source, destination, recursive, mask,
             [international](TFolderProgress &progress, const QFileInfo &file, const QString &dest) {
                 const QFileInfo target(dest + file.fileName());
                 // A file with the same time as its target is left alone; only a strictly newer
                 // one replaces it. Skipped files never reach Transfer_File, so the total holds
                 // just those to be copied.
                 if (!target.exists() || file.lastModified() > target.lastModified())
                     progress.Transfer_File(file.absoluteFilePath(), dest, true, international);
             });
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

int InstallDefaultLibraries(TDNA &dna)
{
    const QString source = dna.InstallDataFolder();
    QDir().mkpath(dna.PrgData);
    int copied = 0;
    for (const char *name : kDefaultLibraries) {
        const QString from = source + QLatin1String(name);
        const QString to = dna.PrgData + QLatin1String(name);
        // A library already in place is never replaced, so changes made to it survive later
        // starts. One that the install folder lacks is passed over without an error.
        if (QFileInfo::exists(to) || !QFileInfo(from).isFile())
            continue;
        // Caught for each file, so one failure does not keep the remaining libraries from being
        // copied; the result counts successes only.
        try {
            SaveFileAtomic(to, ReadFileBytes(from));
            ++copied;
        } catch (const std::exception &e) {
            ZardozError(QStringLiteral("CopyFile Error: Unable to copy ") + from + QStringLiteral(" to ") + to +
                            QStringLiteral(".\r\n") + QString::fromUtf8(e.what()),
                        0);
        }
    }
    return copied;
}

void CopySamples(TDNA &dna)
{
    // Without an installer's choice the samples are kept up to date.
    int mode = dna.Registry().ValueExists(QdRegistryKey, QStringLiteral("CopyTutorials")) ? dna.CopyTutorialsMode() : 1;
    // As used below, mode 0 copies every sample over the present ones, 1 copies only new or newer
    // ones, and 2 leaves them alone.
    if (mode == 2)
        return;
    const QString source = dna.InstallDataFolder() + QStringLiteral("Samples");
    const QString destination = IncludeTrailingPathDelimiter(dna.UsrData) + QStringLiteral("Samples");
    if (!QFileInfo(source).isDir())
        return;
    // With no samples folder there is nothing to update, so a full copy is forced. This has to
    // precede the date test, which lets mode 0 through even when this build is already recorded.
    if (!QFileInfo(destination).isDir()) {
        QDir().mkpath(destination);
        mode = 0;
    }
    // With 100 recorded and a program date of 120, 120 is written and copying goes on; on the next
    // start the two are equal, and only mode 0 would still copy.
    const int installed = dna.InstallDate();
    if (installed < dna.Executable_Date)
        dna.Registry().WriteInteger(QdRegistryKey, QStringLiteral("Install_Date"), dna.Executable_Date, true);
    else if (installed == dna.Executable_Date && mode != 0)
        return;  // this build's samples are installed already
    if (mode == 0)
        CopyFolder(source, destination, true, true, true, QStringLiteral("*.*"));
    else if (mode == 1)
        UpdateFolder(source, destination, true, true, QStringLiteral("*.*"));
    // The choice is used up: a later call that reads this mode returns at the top.
    dna.SetCopyTutorialsMode(2);
    ZardozClose();
}

void Check_Folders(TDNA &dna)
{
    if (dna.DocFolder.isEmpty() || !QDir().mkpath(dna.DocFolder)) {
        QString text = QStringLiteral("The documents folder does not exist.\r\n");
        if (!dna.DocFolder.isEmpty())
            text += u'(' + dna.DocFolder + QStringLiteral(")\r\n");
        ErrorBox(QStringLiteral("Unable to execute ") + ExtractFileName(dna.AppName), text);
        HaltProgram(1);
        // Keeps the steps below from running without a documents folder, should HaltProgram
        // return.
        return;
    }
    if (!QFileInfo(dna.UsrData).isDir())
        QDir().mkpath(dna.UsrData);
    InstallDefaultLibraries(dna);
    CopySamples(dna);

    const QString samples = IncludeTrailingPathDelimiter(dna.UsrData) + QStringLiteral("Samples");
    // Only an empty history is filled, so a user's own list is not mixed with samples. CopySamples
    // has to run before this, as it may create the folder tested here.
    if (dna.QdProjHistory && dna.QdProjHistory->IsEmpty() && QFileInfo(samples).isDir()) {
        // The iterator yields only what lies below the samples folder, so the folder itself is put
        // in first.
        QStringList folders{samples};
        QDirIterator it(samples, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString folder = it.next();
            const QString name = QFileInfo(folder).fileName();
            // Leaves out the two folder names at any depth, Backup being where BackupBeforeSave
            // puts its copies. Folders inside them are still visited.
            if (CompareText(name, QStringLiteral("Previews")) != 0 && CompareText(name, QStringLiteral("Backup")) != 0)
                folders.append(folder);
        }
        // Added from the last, so the list reads in walk order.
        for (qsizetype i = folders.size() - 1; i >= 0; --i)
            dna.QdProjHistory->AddFile(folders[i]);
    }
}
