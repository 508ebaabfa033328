#pragma once
// File, shell and system routines: numbered backup copies, copying with
// messages, opening files and addresses, starting processes, special and
// temporary folders, and a few facts about the machine.
//
// Main thread only. Routines that show messages do it through ErrorBox, which
// goes through the UI services and so never blocks a headless run.

#include <QString>
#include <QStringList>

// A modal message box with the error icon and an OK button.
void ErrorBox(const QString &title, const QString &text);

// The system's message for an error code (errno) returned by the routines below.
QString SysErrorMessage(int errorCode);

// The executable's file name without folder and extension, in upper case.
QString ExeBaseName();
// True when the running program is one of the maker's programs that wire the
// pickers' Help button ("Gantrelia17", "Gantrelia18", "Quendal8").
bool IsKnownHostProgram();

// ---------------------------------------------------------------------------
// Backups. The copies of /wells/BH1.ldat8 in the folder /wells/Backup are
// BH1~001.ldat8, BH1~002.ldat8, ... (at least three digits; past 999 as long
// as the next number is free).
// ---------------------------------------------------------------------------

// Copies fileName into backupFolder under the next backup name, keeping `keep`
// copies counting the new one. A file that does not exist gives true and
// leaves errorCode alone. On failure errorCode is the system error (errno).
bool BackupFileCopy(const QString &fileName, const QString &backupFolder, int keep, int &errorCode);

// The next free backup name in backupFolder (created, one level, when missing)
// after deleting the oldest backups so that keep - 1 remain. Only names of the
// exact form base + "~" + digits + ext count as backups of the file. A keep
// below 1 counts as 1. Raises Exception("Could not make a file backup name")
// when every number from 1 to 999 is taken.
QString MakeBackupName(const QString &fileName, const QString &backupFolder, int keep);

// Copies source over destination (a failed copy leaves the destination as it
// was). A missing source or a failed copy is shown with ErrorBox.
void CopyFileReplace(const QString &source, const QString &destination);

// Deletes the file; the outcome is not reported.
void DeleteFileQuiet(const QString &fileName);
