#pragma once
// File, shell and system routines: numbered backup copies, copying with
// messages, opening files and addresses, starting processes, special and
// temporary folders, and a few facts about the machine.
//
// Main thread only. Routines that show messages do it through ErrorBox, which
// goes through the UI services and so never blocks a headless run.

#include "platform/Paths.h"  // TempFolder(): the per-user temporary folder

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

// The cell text without the user's thousands separators when that reads as a
// number in the user's format; otherwise the text unchanged.
QString StripThousands(const QString &cellText);

// ---------------------------------------------------------------------------
// Opening files and addresses, starting processes. Processes are started from
// a program and an argument list, never through a shell, so no character of a
// file name can run a command.
// ---------------------------------------------------------------------------

// Opens the file in the program the desktop associates with text files.
void OpenInTextEditor(const QString &fileName);
// RunProcess without waiting; a failure is shown ("Run Error").
void RunCommandLine(const QString &commandLine);
// Starts the program with its arguments in the working folder (the current
// one when empty); with wait, returns when the process has ended. Raises
// Exception("Create Process Error #<code>: \r\n<message>") when it cannot start.
void RunProcess(const QString &program, const QStringList &arguments, const QString &workingFolder, bool wait);
// The same for a command line, split into program and arguments the way a
// shell would quote them (without running any shell).
void RunProcess(const QString &commandLine, const QString &workingFolder, bool wait);
// Starts the program with administrator rights (through pkexec). False with
// the reason in errorText when it could not be started.
bool RunElevated(const QString &fileName, const QString &parameters, QString &errorText);
// True when the desktop has a program for files with this extension.
bool HasFileAssociation(const QString &extension);
// Opens a file, folder or address with the desktop's default program; a
// failure shows "Unable to load ". With minimise the program's windows are
// minimised first.
void ShellOpenEx(const QString &target, bool minimise);
void ShellOpen(const QString &target);
// Opens a file, folder or address; failures are explained ("Hyperlink Error").
// showCommand is accepted for the callers' sake; the desktop decides how to show.
void OpenHyperlink(const QString &target, int showCommand = 1);
// Whether the machine reports a connection to the internet (true when it cannot tell).
bool InternetConnected();

// ---------------------------------------------------------------------------
// Folders and machine facts. The per-user folders follow the XDG folders of
// this system; when QUENDAL_HOME is set it replaces them all (documents in
// $QUENDAL_HOME/Documents, application data in $QUENDAL_HOME/data).
// ---------------------------------------------------------------------------
enum TSpecialFolder {
    sfPersonal,         // the user's documents
    sfCommonAppData,    // application data shared by the maker's programs
    sfLocalAppData,     // the user's own application data
    sfCommonDocuments,  // documents shared between users
};
// The folder's current path with a trailing separator; empty when the system
// cannot tell.
QString SpecialFolder(TSpecialFolder folder);

// The path in its full long form (absolute, cleaned); empty when it cannot be had.
QString LongPathName(const QString &path);
// The name of the logged-on user; empty on failure.
QString GetLoginUserName();
// The computer's name (at most 15 characters); empty on failure.
QString GetComputerNameText();

// ---------------------------------------------------------------------------
// Temporary files, in the per-user temporary folder of Paths (TempFolder),
// created exclusively: no other process can slip its own file in under the name.
// ---------------------------------------------------------------------------

// TempFolder + "HX_" + name + "_" + n + ext for the first n whose file could
// be created; the file is made empty and left for the caller. ext is ".tmp"
// when empty; a missing dot is added. Empty when no file can be made.
QString TempFileNameExt(const QString &name, const QString &ext);
QString TempFileName(const QString &name);
// A new unique empty file in TempFolder whose name starts with the prefix;
// empty on failure.
QString SystemTempFileName(const QString &prefix);
