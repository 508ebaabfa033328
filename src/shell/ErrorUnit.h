#pragma once
// The error reporter of imports and transfers, the error table lookup and the
// message box with a "Hide warnings." check box.
//
// A reporter sends each report to a message box, to its log file, or to both,
// counts them and remembers the highest severity; a numbered report takes its
// title and text from the error table file. Message boxes go through the UI
// services, so a headless run never waits for a click.

#include "platform/UiServices.h"
#include "platform/Compat.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

enum TErrorSeverity { esNone, esLow, esInformation, esWarning, esError, esCatastrophic };
enum TErrorLogMode { elmNone, elmScreen, elmFile, elmScreenAndFile };

// ---------------------------------------------------------------------------
// Error table file: an entry starts at a line holding "#<number> " and its
// title is that line after its first blank; the body runs to the next line
// that begins with "=" or to the end of the file.
// ---------------------------------------------------------------------------
struct TErrorTableEntry {
    QString Title;
    QStringList Body;
};
struct TErrorTable {
    bool Found = false;                     // the table file could be read
    std::vector<TErrorTableEntry> Entries;  // every entry of the number, in file order
};
TErrorTable ReadErrorTable(const QString &tablePath, int number);
// The error table that ships with the program (share/quendal8/vornel.err beside
// the executable's folder).
QString DefaultErrorTablePath();

// The title and text of a numbered message, the caller's message appended.
QString LookupErrorMessage(int error_number, const QString &Msg, QString &Title, const QString &TablePath);

// A modal message with an optional "Hide warnings." check box. When the box
// is offered and Hidden is already true nothing is shown and the result is
// mrOk; otherwise Hidden takes the box's state. X, Y, HelpCtx and HelpFileName
// are accepted for the callers' sake (the dialog is centred, help comes from
// the help topics).
ModalResult MessageDlgWithHide(const QString &Title, const QString &Msg, MessageKind DlgType, DialogButtons Buttons,
                               int HelpCtx, int X, int Y, const QString &HelpFileName, bool ShowHideBox, bool &Hidden);

// ---------------------------------------------------------------------------
// The reporter
// ---------------------------------------------------------------------------
class TErrorObj {
public:
    // Log_Path empty: "Error.log" in the per-user temporary folder.
    TErrorObj(const QString &Error_Path, const QString &Log_Path);
    ~TErrorObj();
    TErrorObj(const TErrorObj &) = delete;
    TErrorObj &operator=(const TErrorObj &) = delete;

    // Count 0, esNone, mode elmScreen (an open log is closed), no suppression.
    void ResetErrorObj();

    // A warning with a caption and a message.
    void ReportError(const QString &Cptn, const QString &Msg);
    // Counts (above esLow), raises HighestSeverity, logs and/or shows by the
    // mode; a positive error_number takes title and text from the error table.
    // esCatastrophic ends the program with a non-zero exit status. Raises
    // Exception when the log file cannot be written.
    void ReportError(TErrorSeverity Severity, const QString &Cptn, const QString &Msg, int error_number);
    // A counted report whose box offers the caller's buttons; the box's result,
    // or DefaultRtn when no box was shown.
    ModalResult ReportErrorWReturn(TErrorSeverity Severity, const QString &Cptn, const QString &Msg,
                                   DialogButtons Buttons, ModalResult DefaultRtn);
    // Appends one entry to the log when it is open; nothing otherwise.
    void LogError(TErrorSeverity Severity, const QString &Cptn, const QString &Msg);
    // Closes the log, deleting it when it is empty.
    void CloseErrFile();
    // Starts the open log afresh (empty); nothing when it is closed.
    void ClearErrFile();

    TErrorLogMode Mode() const { return fMode; }
    void SetMode(TErrorLogMode Value);
    bool SuppressDlg() const { return fSuppressDlg; }
    // Suppression switches a showing mode to file-only logging; clearing it
    // brings back a remembered mode only when that one does not show dialogs.
    void SetSuppressDlg(bool Value);
    const QString &ErrFilename() const { return fErrFilename; }
    void SetErrFilename(const QString &Value);
    bool FileIsOpen() const { return fFileIsOpen; }

    // Logs larger than this many bytes are moved aside when logging starts.
    static constexpr qint64 RotateSize = 128;
    // The moment stamped on log entries (tests fix it).
    std::function<TDateTime()> Clock = [] { return Now(); };

    QString HelpFile;
    QString Error_File_Path;
    int ErrorCount = 0;
    TErrorSeverity HighestSeverity = esNone;
    bool ShowDisableMsgCbx = false;

private:
    void OpenErrFile();
    QString RotatedLogName(const QString &Path) const;
    ModalResult DisplayError(TErrorSeverity Severity, const QString &Cptn, const QString &Msg, DialogButtons Buttons);
    bool LogsToFile() const { return fMode == elmFile || fMode == elmScreenAndFile; }
    bool ShowsDialogs() const { return fMode == elmScreen || fMode == elmScreenAndFile; }

    TErrorLogMode fMode = elmNone;
    TErrorLogMode fPreviousMode = elmNone;
    bool fFileIsOpen = false;
    QFile fFile;
    QString fErrFilename;
    bool fSuppressDlg = false;
};

// The program's current reporter. Imports and transfers put their own in
// place; before any is set (or after it is freed) a plain reporter with the
// default error table and log serves, so ErrorObj() is always usable.
TErrorObj &ErrorObj();
// Puts a reporter in place (destroying the previous one) and returns it.
TErrorObj &SetErrorObj(std::unique_ptr<TErrorObj> reporter);
// Destroys the current reporter.
void FreeErrorObj();
