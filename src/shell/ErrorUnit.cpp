/*
 * Reports errors in a message box, in a log file or in both, and keeps their count and the highest
 * severity seen. A report with a positive number first takes its title and text from the error
 * table; it is then logged, then shown, and a catastrophic one ends by quitting the application.
 * The mode decides which outputs run, and hiding the dialogs changes the mode as well. The log
 * file is opened by the first entry, not by the mode change. Callers reach the one current
 * reporter through ErrorObj(), which makes a default one when there is none.
 */
#include "shell/ErrorUnit.h"

#include "platform/AppContext.h"
#include "platform/Encoding.h"
#include "platform/Paths.h"
#include "shell/HXStrings.h"
#include "shell/ProgramEnd.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

const QString kLineBreak = QStringLiteral("\n");

// How a severity appears in the log and on screen. A row that is not shown can still be logged,
// except the first, which LogError drops.
struct SeverityRow {
    const char *word;  // the log's word for the severity
    MessageKind box;   // the kind of message box
    bool shown;        // whether a box is shown at all
};
// Indexed by TErrorSeverity.
constexpr std::array<SeverityRow, 6> kSeverities = {{
    {"", MessageKind::Information, false},
    {"Infomation", MessageKind::Information, false},
    {"Infomation", MessageKind::Information, true},
    {"Warning", MessageKind::Warning, true},
    {"Error", MessageKind::Error, true},
    {"Catastrophic Error", MessageKind::Error, true},
}};

const SeverityRow &severityRow(TErrorSeverity severity)
{
    // A value outside the enumeration takes the nearest end row instead of reading past the table.
    return kSeverities[size_t(std::clamp(int(severity), int(esNone), int(esCatastrophic)))];
}

// Throws with the file's own error text. Since logging comes before the dialog, such a failure
// leaves ReportError before any box is shown.
[[noreturn]] void logFailure(const QFile &file, const QString &what)
{
    throw Exception(
        QStringLiteral("Cannot %1 the error log \"%2\": %3").arg(what, file.fileName(), file.errorString()));
}

}  // namespace

QString DefaultErrorTablePath()
{
    // With the program in /usr/bin this gives /usr/share/quendal8/vornel.err, the ".." being
    // folded away by cleanPath.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quendal8/vornel.err"));
}

// ---------------------------------------------------------------------------
// Error table
// ---------------------------------------------------------------------------

TErrorTable ReadErrorTable(const QString &tablePath, int number)
{
    TErrorTable table;
    if (tablePath.isEmpty() || !QFileInfo(tablePath).isFile())
        return table;
    QStringList lines;
    try {
        lines = SplitLines(DecodeText(ReadFileBytes(tablePath)).text);
    } catch (const Exception &) {
        return table;  // unreadable: treated as missing
    }
    // Says only that the table could be read. A number without an entry gives Found with no
    // entries, which LookupErrorMessage answers with a different text than a missing table.
    table.Found = true;
    // The blank closes the number, so a search for 12 does not stop at "#123 ".
    const QString key = QStringLiteral("#%1 ").arg(number);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(key))
            continue;
        TErrorTableEntry entry;
        const qsizetype blank = lines[i].indexOf(u' ');
        entry.Title = lines[i].mid(blank + 1);
        // The body runs to the next line that starts with '=' or to the end of the table.
        // Advancing i here also keeps body lines from being searched for the key.
        while (i + 1 < lines.size() && !lines[i + 1].startsWith(u'='))
            entry.Body.append(lines[++i]);
        table.Entries.push_back(entry);
    }
    return table;
}

QString LookupErrorMessage(int error_number, const QString &Msg, QString &Title, const QString &TablePath)
{
    // Title is overwritten on every path, so the caption a caller passes in does not survive a
    // lookup.
    Title = QStringLiteral("Undefined Error");
    if (error_number <= 0)
        return Msg;
    const TErrorTable table = ReadErrorTable(TablePath, error_number);
    if (!table.Found) {
        Title = QStringLiteral("Error File Inaccessable");
        return QStringLiteral("Normally, this screen is used to display an extended error description with") +
               QStringLiteral(" suggestions about how to solve the associated problem.  Unfortunately, the") +
               QStringLiteral(" file that contains these error messages cannot be properly accessed.") +
               QStringLiteral(" The error message file (") + TablePath + QStringLiteral(") is either;") + kLineBreak +
               QStringLiteral(" (1) not installed,") + kLineBreak +
               QStringLiteral(" (2) not installed within the same subdirectory as the program, or") + kLineBreak +
               QStringLiteral(" (3) currently being edited/examined by another user on your network.") + kLineBreak +
               Msg;
    }
    if (table.Entries.empty())
        return QStringLiteral("Error # ") + QString::number(error_number) +
               QStringLiteral(" not defined within error table file (") + TablePath + QStringLiteral(").") +
               kLineBreak + Msg + kLineBreak + QStringLiteral(" Please contact Halvorix.");
    // Several entries may carry the same number: their bodies are joined in table order, Msg
    // follows each body, and the last entry's title is the one kept.
    QString text;
    for (const TErrorTableEntry &entry : table.Entries) {
        Title = entry.Title;
        for (const QString &line : entry.Body)
            text += line + kLineBreak;
        text += QStringLiteral("  ") + Msg;
    }
    return text;
}

ModalResult MessageDlgWithHide(const QString &Title, const QString &Msg, MessageKind DlgType, DialogButtons Buttons,
                               int HelpCtx, int X, int Y, const QString &HelpFileName, bool ShowHideBox, bool &Hidden)
{
    // Hidden works both ways: if already true the box is skipped and the answer is mrOk, otherwise
    // it returns the state of the check box. Without ShowHideBox it is neither read nor changed.
    Q_UNUSED(HelpCtx)
    Q_UNUSED(X)
    Q_UNUSED(Y)
    Q_UNUSED(HelpFileName)
    if (ShowHideBox && Hidden)
        return mrOk;
    MessageRequest request;
    request.kind = DlgType;
    request.instruction = Title;
    request.text = Msg;
    request.buttons = Buttons;
    if (ShowHideBox)
        request.checkBoxText = QStringLiteral("Hide warnings.");
    const MessageAnswer answer = uiServices().ask(request);
    if (ShowHideBox)
        Hidden = answer.checkBoxChecked;
    return answer.result;
}

// ---------------------------------------------------------------------------
// TErrorObj
// ---------------------------------------------------------------------------

TErrorObj::TErrorObj(const QString &Error_Path, const QString &Log_Path) : Error_File_Path(Error_Path)
{
    if (Log_Path.isEmpty()) {
        QString folder;
        try {
            folder = IncludeTrailingPathDelimiter(TempFolder());
        } catch (const Exception &) {
            // no temporary folder: the log stays unnamed and nothing is logged
        }
        fErrFilename = folder.isEmpty() ? QString() : folder + QStringLiteral("Error.log");
    } else {
        fErrFilename = Log_Path;
    }
    ShowDisableMsgCbx = false;
    // The reset leaves the mode at elmScreen, so fPreviousMode must be taken after it to start out
    // the same.
    ResetErrorObj();
    fPreviousMode = fMode;
}

TErrorObj::~TErrorObj()
{
    // An empty log is not left behind.
    CloseErrFile();
}

void TErrorObj::ResetErrorObj()
{
    ErrorCount = 0;
    HighestSeverity = esNone;
    // Going through SetMode also closes a log in use. The flag below is cleared directly, so the
    // mode change within SetSuppressDlg does not run.
    SetMode(elmScreen);
    fSuppressDlg = false;
}

void TErrorObj::ReportError(const QString &Cptn, const QString &Msg)
{
    ReportError(esWarning, Cptn, Msg, -1);
}

void TErrorObj::ReportError(TErrorSeverity Severity, const QString &Cptn, const QString &Msg, int error_number)
{
    // Reports of esLow or less are not counted here, though they still take part in
    // HighestSeverity.
    if (Severity > esLow)
        ++ErrorCount;
    HighestSeverity = std::max(HighestSeverity, Severity);
    QString title = Cptn;
    QString text = Msg;
    if (error_number > 0)
        text = LookupErrorMessage(error_number, Msg, title, Error_File_Path);
    // Logging first puts the entry in the file before a modal box waits for the user. A tick on
    // the hide box, which changes the mode, then affects only later reports.
    if (LogsToFile())
        LogError(Severity, title, text);
    if (ShowsDialogs())
        DisplayError(Severity, title, text, DialogButton::OK);
    // Must stay last, so that the log entry and the dialog are done before the program is told to
    // quit.
    if (Severity == esCatastrophic)
        QuitApplication(CatastrophicExitCode);
}

ModalResult TErrorObj::ReportErrorWReturn(TErrorSeverity Severity, const QString &Cptn, const QString &Msg,
                                          DialogButtons Buttons, ModalResult DefaultRtn)
{
    ++ErrorCount;
    HighestSeverity = std::max(HighestSeverity, Severity);
    ModalResult result = DefaultRtn;
    if (LogsToFile())
        LogError(Severity, Cptn, Msg);
    // DisplayError answers mrNone for a severity without a box; testing the row first lets
    // DefaultRtn stand instead.
    if (ShowsDialogs() && severityRow(Severity).shown)
        result = DisplayError(Severity, Cptn, Msg, Buttons);
    if (Severity == esCatastrophic)
        QuitApplication(CatastrophicExitCode);
    return result;
}

ModalResult TErrorObj::DisplayError(TErrorSeverity Severity, const QString &Cptn, const QString &Msg,
                                    DialogButtons Buttons)
{
    const SeverityRow &row = severityRow(Severity);
    if (!row.shown)
        return mrNone;
    // Without the check box this comes back unchanged and SetSuppressDlg returns at once; with it,
    // the user's tick becomes the new setting.
    bool hidden = fSuppressDlg;
    const ModalResult result =
        MessageDlgWithHide(Cptn, Msg, row.box, Buttons, 0, -1, -1, HelpFile, ShowDisableMsgCbx, hidden);
    SetSuppressDlg(hidden);
    return result;
}

void TErrorObj::LogError(TErrorSeverity Severity, const QString &Cptn, const QString &Msg)
{
    if (!fFileIsOpen || Severity == esNone)
        return;
    OpenErrFile();
    const QString stamp = FormatDateTime(QStringLiteral("ddddd tt"), Clock(), LocalFormatSettings());
    QString head = QLatin1String(severityRow(Severity).word);
    if (!Cptn.isEmpty())
        head += QStringLiteral(" - ") + Cptn;
    // An entry reads "Warning - Caption: date and time", then the message, then a blank line;
    // without a caption the dash is left out too.
    const QString entry = head + QStringLiteral(": ") + stamp + kLineBreak + Msg + kLineBreak + kLineBreak;
    const QByteArray bytes = entry.toUtf8();
    // A short write counts as a failure. Flushing after each entry means none waits in the file
    // object's buffer if the program ends abruptly.
    if (fFile.write(bytes) != bytes.size() || !fFile.flush())
        logFailure(fFile, QStringLiteral("write"));
}

// The file itself is made by the first entry (fFileIsOpen only says that the
// log goes to a file): a run with nothing to log leaves no empty log behind.
void TErrorObj::OpenErrFile()
{
    if (fFile.isOpen() || fErrFilename.isEmpty())
        return;
    fFile.setFileName(fErrFilename);
    const QFileInfo info(fErrFilename);
    // A log smaller than RotateSize is continued; one that has reached it is renamed first.
    bool append = info.exists() && info.size() < RotateSize;
    if (info.exists() && !append) {
        // The old log is moved aside; when that fails it is kept and appended to.
        append = !QFile::rename(fErrFilename, RotatedLogName(fErrFilename));
    }
    // The log is only ever appended to, entry by entry; a new one starts empty.
    const bool opened = append ? fFile.open(QIODevice::Append)
                               : fFile.open(QIODevice::Append | QIODevice::NewOnly) || fFile.open(QIODevice::Append);
    // For a log not being continued this means two failures: NewOnly refuses a file that already
    // exists, and the plain append tried next covers that case.
    if (!opened)
        logFailure(fFile, QStringLiteral("open"));
}

QString TErrorObj::RotatedLogName(const QString &Path) const
{
    const QString folder = ExtractFilePath(Path);
    const QString ext = ExtractFileExt(Path);
    QString name = ExtractFileName(Path);
    if (!ext.isEmpty())
        name.remove(name.indexOf(ext), ext.size());
    QString oldest;
    QDateTime oldestTime;
    // Error.log becomes Error0000.log, then Error0001.log and so on. The first free number wins,
    // so a gap is filled again and the numbers need not follow age.
    for (int n = 0; n <= 9999; ++n) {
        const QString candidate = folder + name + QString::number(n).rightJustified(4, u'0') + ext;
        const QFileInfo info(candidate);
        if (!info.exists())
            return candidate;
        // The oldest by modification time is noted on the way, in case all 10000 names turn out to
        // be taken.
        if (oldest.isEmpty() || info.lastModified() < oldestTime) {
            oldest = candidate;
            oldestTime = info.lastModified();
        }
    }
    // Every name is taken: the oldest rotated log makes room for this one.
    QFile::remove(oldest);
    return oldest;
}

void TErrorObj::CloseErrFile()
{
    if (!fFileIsOpen)
        return;
    // Cleared even when no entry was ever written and there is no file to close, because the flag
    // stands for the log being in use.
    fFileIsOpen = false;
    if (!fFile.isOpen())
        return;
    const bool empty = fFile.size() == 0;
    fFile.close();
    if (empty)
        QFile::remove(fFile.fileName());
}

void TErrorObj::ClearErrFile()
{
    if (!fFileIsOpen)
        return;
    // This also turns logging off; the flag is set again only once the file is gone, so a failed
    // removal leaves logging off.
    CloseErrFile();
    // The old log goes; the next entry starts a new one.
    if (QFileInfo::exists(fErrFilename) && !QFile::remove(fErrFilename))
        throw Exception(QStringLiteral("Cannot clear the error log \"%1\".").arg(fErrFilename));
    fFileIsOpen = true;
}

void TErrorObj::SetErrFilename(const QString &Value)
{
    if (Value == fErrFilename)
        return;
    const bool wasOpen = fFileIsOpen;
    if (wasOpen)
        CloseErrFile();
    fErrFilename = Value;
    // Logging carries on under the new name if it was on before, but an empty name turns it off.
    // The new file is opened by its first entry.
    fFileIsOpen = wasOpen && !fErrFilename.isEmpty();
}

void TErrorObj::SetMode(TErrorLogMode Value)
{
    if (Value == fMode)
        return;
    fMode = Value;
    // Changing between two modes that both log leaves the log as it is. Without a file name the
    // flag stays off and LogError drops its entries.
    if (LogsToFile() && !fFileIsOpen)
        fFileIsOpen = !fErrFilename.isEmpty();
    else if ((Value == elmNone || Value == elmScreen) && fFileIsOpen)
        CloseErrFile();
}

void TErrorObj::SetSuppressDlg(bool Value)
{
    if (Value == fSuppressDlg)
        return;
    fSuppressDlg = Value;
    if (Value && ShowsDialogs()) {
        fPreviousMode = fMode;
        // From here reports go to the log instead of the screen, so hidden messages are still
        // recorded where a log name is set.
        SetMode(elmFile);
    } else if (fPreviousMode != elmScreen && fPreviousMode != elmScreenAndFile) {
        SetMode(fPreviousMode);
    }
}

// ---------------------------------------------------------------------------
// The program's current reporter
// ---------------------------------------------------------------------------
namespace {
struct ErrorObjSlot {
    std::unique_ptr<TErrorObj> current;
};
ErrorObjSlot &slot()
{
    return AppContext::instance().service<ErrorObjSlot>();
}
}  // namespace

TErrorObj &ErrorObj()
{
    ErrorObjSlot &s = slot();
    // Runs on first use and again after FreeErrorObj. The empty log path selects Error.log in the
    // temporary folder.
    if (!s.current)
        s.current = std::make_unique<TErrorObj>(DefaultErrorTablePath(), QString());
    return *s.current;
}

TErrorObj &SetErrorObj(std::unique_ptr<TErrorObj> reporter)
{
    ErrorObjSlot &s = slot();
    // The previous reporter is destroyed here, which closes its log, so references obtained
    // earlier from ErrorObj() are no longer valid. Passing null brings in a default reporter
    // through the call below.
    s.current = std::move(reporter);
    return ErrorObj();
}

void FreeErrorObj()
{
    // The next call of ErrorObj() starts over with a fresh default reporter, its count and mode
    // reset.
    slot().current.reset();
}
