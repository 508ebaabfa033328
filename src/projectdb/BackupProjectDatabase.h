#pragma once
// The backup of a project before a transfer writes into its database: the
// database file and the project's settings files go into a new zip archive in
// the project's "Backup" folder, after the user has described the backup; the
// index of that folder ("Backups.json") keeps the descriptions.

#include "platform/ZipArchiveWriter.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>

class TdlgRestore;

// Backs the project up (status, questions and errors through the status
// window). Throws Exception when the backup folder cannot be made or no free
// archive name is left; every failure while zipping is shown instead.
void BackupProjectDatabase(const QString &ProjectFolder, const QString &DatabaseFile);

// Loads index for the folder of FileName (the proposed archive, with folder),
// puts a new entry in it and lets the user describe it. After OK the entry is
// posted (not yet saved) and the archive's path is returned; after Cancel the
// entry is dropped and the answer is empty.
QString AskBackupDescription(const QString &FileName, TdlgRestore &index);

// The first free archive name (without folder) for Name in Path:
// base + today as "yymmdd" + extension, then with "_00" ... "_99" before the
// extension. Throws Exception "Could not make a file backup name".
QString NewBackupFileName(const QString &Path, const QString &Name, const QDate &today = QDate::currentDate());

// The archive name a typed name stands for: its last path component with the
// extension replaced by ".zip" (fallback when nothing usable is left), made
// free in Path like NewBackupFileName; never a name outside Path.
QString BackupArchiveName(const QString &Path, const QString &typed, const QString &fallback);

// The description dialog: edits the index's pending entry; true for OK.
// Windows install it; without one the backup is cancelled.
using TBackupDescDialog = std::function<bool(TdlgRestore &index)>;
void SetBackupDescDialog(TBackupDescDialog dialog);

// Turns the zip writer's events into status lines, progress and Cancel.
class TZipMonitor {
public:
    std::int64_t zTotalSize2 = 0;
    std::int64_t zTotalProgress2 = 0;
    bool zNegProg = false;

    // Connects the three events of zip to this monitor.
    void Attach(TZipArchiveWriter &zip);

    void ZipMessage(int ErrCode, const QString &Message);
    void ZipProgress(const TZipProgressDetails &Details);
    void ZipTerminate(bool &Abort);
};
