#pragma once
// The status, progress and log window: the one way the program tells the user
// what is going on, and its running log file.
//
// This is the window's core, with no widget: it keeps the status lines, the
// progress and the caption, writes the log file, and builds the notices
// (warning, error, information, confirmation, with texts from the error
// table) that are shown through the UI services, so a headless run never
// waits for a click. A window attaches through TZardozView and only mirrors
// what the core holds.
//
// Main thread only. The status and progress routines let the view process
// pending events, so other handlers may run inside a long operation.

#include "platform/Compat.h"
#include "platform/UiServices.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

enum TBatchType { btLogError, btShowError };

// Notice types.
enum TZardozNoticeType { ntWarning = 0, ntError = 1, ntInformation = 2, ntConfirm = 3 };

// What a window shows of the global status window.
class TZardozView {
public:
    virtual ~TZardozView() = default;
    // Show the window (memo, gauge and Cancel) when it is hidden.
    virtual void ShowStatus() = 0;
    virtual void AddLine(const QString &line) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void SetCaption(const QString &caption) = 0;
    virtual void Clear() = 0;  // gauge 0, no lines
    virtual void HideStatus() = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    // Lets the user's clicks (Cancel among them) through during a long operation.
    virtual void ProcessEvents() = 0;
    // The run that filled the window has ended (true), or a new one began:
    // a finished run's window offers Close, not Cancel, and shows no gauge.
    virtual void SetFinished(bool finished) { (void)finished; }
};

class TZardoz {
public:
    // Stores both paths; the first window made in a run starts the log file.
    TZardoz(const QString &Error_Path, const QString &Log_Path);
    // A notice: the paths and batch settings of the global window, batch_errors 0.
    static std::unique_ptr<TZardoz> CreateModal();

    // Starts the log file anew: header with the current date and time and the
    // program's path. An empty log path gets a new per-user temporary file.
    void Init_Log();
    // Appends one entry: "hh:nn:ss - h:nn:ss:zzz: line" (time of day, then the
    // time since the previous entry), further lines indented by 26 blanks.
    // Never raises; an entry that cannot be written is lost.
    void log_message(const QString &st);
    // "WARNING: ", "ERROR: " or "INFO: " + text + " (number)".
    void log_message(int message_type, const QString &special_message, int message_number);

    // Fills the notice (caption, kind, buttons, text) without showing it.
    void Notify(int message_type, const QString &special_message, int message_number);
    // The notice as a message for the UI services.
    const MessageRequest &Notice() const { return m_notice; }

    void Clear();              // gauge 0, no lines
    void CancelButtonClick();  // sets ZardozCancelled
    void FormClose();          // Clear, arrow cursor, hidden (never freed)
    // The run that filled the window has ended. A window left showing what
    // the run told (its warnings) stays as their report under the caption,
    // with Close in place of Cancel; a hidden one stays hidden. The next
    // status line or progress begins a new run.
    void Finish(const QString &caption);
    bool Finished() const { return m_finished; }

    // What the window shows.
    const QStringList &Lines() const { return m_lines; }
    int Progress() const { return m_progress; }
    const QString &Caption() const { return m_caption; }
    bool Visible() const { return m_visible; }

    void AddStatusLine(const QString &text);  // shows the window, adds the line
    void SetProgress(double current, double total);

    void SetView(TZardozView *view) { m_view = view; }
    TZardozView *View() const { return m_view; }

    QString Error_File_Path;
    QString Log_File_Path;
    bool batch_mode = false;
    TBatchType batch_type = btLogError;
    int batch_errors = 0;

private:
    void ShowWindow();
    // A status line or progress: a run is going on.
    void Running();

    QStringList m_lines;
    int m_progress = 0;
    QString m_caption = QStringLiteral("Please stand by ...");
    bool m_visible = false;
    bool m_finished = false;
    TZardozView *m_view = nullptr;
    MessageRequest m_notice;
};

// ---------------------------------------------------------------------------
// The program's status window and the shared cancel flag
// ---------------------------------------------------------------------------

// Start-up makes the global window (and starts the log). The default paths:
QString ZardozDefaultLogPath();  // <local application data>/Halvorix/Quendal8/Quendal8_log.txt
// With continueLog the log goes on after what an earlier run wrote to it
// (a new start made to open what the ending run was handed), else it is
// started anew.
TZardoz &CreateZardoz(const QString &Error_Path, const QString &Log_Path, bool continueLog = false);
// The global window; nullptr before start-up made one.
TZardoz *Zardoz();
// The global window, made with the default paths when start-up has not made
// one yet (so library code can report without a start-up).
TZardoz &ZardozGlobal();

// The cancel flag that long loops poll: the status window's, or within a
// run's step (shell/StatusRuns.h) that run's own.
bool &ZardozCancelled();
// The clock of the log (tests fix it).
void SetZardozClock(std::function<TDateTime()> clock);

// While one lives, the log's entries are kept and written together: when
// the last batch open ends (however it ends), when they reach a bound, and
// before any notice is shown, so the log is whole when a run ends or tells
// of an error. For work that logs a line for each of many small pieces: one
// write for many lines instead of one each.
class TZardozLogBatch {
public:
    TZardozLogBatch();
    ~TZardozLogBatch();
    TZardozLogBatch(const TZardozLogBatch &) = delete;
    TZardozLogBatch &operator=(const TZardozLogBatch &) = delete;
};

void ZardozStatus(const QString &text);
void ZardozStatusFmt(const QString &format, std::initializer_list<FormatArg> args);
void ZardozLog(const QString &text);
void ZardozLogFmt(const QString &format, std::initializer_list<FormatArg> args);
void ZardozProgress(double Current, double Total);
void ZardozClear();
void ZardozClose();
// The end of a command's run: see TZardoz::Finish.
void ZardozFinished(const QString &caption);
ModalResult ZardozNotice(int message_type, const QString &special_message, int message_number);
// Cancel sets ZardozCancelled; Halt asks once more and then ends the program
// with a non-zero exit status.
void ZardozError(const QString &text, int number);
void ZardozErrorNumber(int number);
void ZardozErrorFmt(const QString &format, std::initializer_list<FormatArg> args);
ModalResult ZardozWarning(const QString &text, int number = 0);
ModalResult ZardozInformation(const QString &text, int number = 0);
bool ZardozConfirm(const QString &text, int number = 0);
