#include "shell/ZardozFrm.h"

#include "platform/AppContext.h"
#include "platform/Encoding.h"
#include "platform/HeadlessUiServices.h"
#include "platform/Paths.h"
#include "shell/ErrorUnit.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"
#include "shell/ProgramEnd.h"
#include "shell/StatusRuns.h"
#include "shell/ZardozCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace {

// The file at a path as the system knows it; a file removed, moved away or
// replaced whole leaves another file, or none, at the path.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The local time of an entry. The C library reads the time zone once; the
// library's own clock checks the zone's files again for every reading, and a
// load writes an entry for every table it reads.
TDateTime LocalNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    if (!localtime_r(&now.tv_sec, &local))
        return Now();
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), int(now.tv_nsec / 1000000));
}

struct ZardozState {
    std::unique_ptr<TZardoz> global;
    bool cancelled = false;
    bool logStarted = false;
    // The log goes on from an earlier run's instead of replacing it.
    bool continueLog = false;
    TDateTime lastEntry = 0;
    std::function<TDateTime()> clock = LocalNow;
    // The unattended UI services whose questions go into the log. Its sink
    // checks that the window still exists, so it is never removed here (the
    // services may already be gone when this state is destroyed).
    const HeadlessUiServices *headless = nullptr;
    // The log file, open between entries for every window of the run, and
    // which file it is.
    QFile log;
    std::optional<FileIdentity> logIdentity;
    // While batches of the log are open (see TZardozLogBatch), the entries
    // not yet written and the log they go to.
    int logBatches = 0;
    QByteArray pendingLog;
    QString pendingLogPath;

    ZardozState() = default;
    ~ZardozState();  // writes what is pending
    ZardozState(const ZardozState &) = delete;
    ZardozState &operator=(const ZardozState &) = delete;
};

ZardozState &state()
{
    return AppContext::instance().service<ZardozState>();
}

const QString kUnderscores = QString(76, u'_');

thread_local TZardozCapture *t_capture = nullptr;
thread_local int t_onTheLoop = 0;

// A long operation on the window's thread lets the user's clicks (Cancel
// among them) through and shows the wait cursor; what is shown from the
// event loop itself does neither.
void LetEventsThrough(TZardoz &z)
{
    if (!z.View() || t_onTheLoop > 0)
        return;
    z.View()->SetBusyCursor(true);
    z.View()->ProcessEvents();
}

// The look of a notice by its type.
struct NoticeLayout {
    const char *caption;
    MessageKind kind;
    bool cancel, cont, halt, yesNo;
};
constexpr std::array<NoticeLayout, 4> kNoticeLayouts = {{
    {"Warning!", MessageKind::Warning, false, true, false, false},
    {"Error:", MessageKind::Error, true, true, true, false},
    {"Information:", MessageKind::Information, false, true, false, false},
    {"Confirm:", MessageKind::Confirmation, false, false, false, true},
}};

const NoticeLayout &noticeLayout(int type)
{
    return kNoticeLayouts[size_t(type >= 0 && type < int(kNoticeLayouts.size()) ? type : ntInformation)];
}

// Unattended runs (no person at the screen) log what they would have asked.
void attachHeadlessLog(ZardozState &s)
{
    auto *headless = dynamic_cast<HeadlessUiServices *>(&uiServices());
    if (!headless || headless == s.headless)
        return;
    s.headless = headless;
    headless->addLogSink([](const QString &line) {
        if (TZardoz *z = Zardoz())
            z->log_message(line);
    });
}

std::optional<FileIdentity> identityAt(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

// Writes entries to the log at `path`. The file stays open between
// entries: a load writes a dozen status lines, and opening the file for each
// cost more than reading a small data file. It is opened again when the file
// at the path is no longer the open one (the path changed, or the file was
// removed, moved or replaced by a new start of the program), so no entry goes
// where nobody reads it. An entry that cannot be written is lost, and the
// next one opens the file anew.
void writeToLog(ZardozState &s, const QString &path, const QByteArray &entry)
{
    QFile &file = s.log;
    if (file.isOpen() && (file.fileName() != path || identityAt(path) != s.logIdentity))
        file.close();
    if (!file.isOpen()) {
        file.setFileName(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        struct stat info {};
        s.logIdentity =
            ::fstat(file.handle(), &info) == 0 ? std::optional(FileIdentity{info.st_dev, info.st_ino}) : std::nullopt;
    }
    if (file.write(entry) != entry.size() || !file.flush())
        file.close();
}

// The most a batch of the log holds before it is written: a run that ends
// unexpectedly loses no more than this of it.
constexpr qsizetype kLogBatchBytes = 64 * 1024;

void writePendingLog(ZardozState &s)
{
    if (s.pendingLog.isEmpty())
        return;
    const QByteArray entries = std::exchange(s.pendingLog, QByteArray());
    writeToLog(s, s.pendingLogPath, entries);
}

// Appends an entry to the log at `path`: at once, or within a batch with
// the entries around it.
void appendToLog(ZardozState &s, const QString &path, const QByteArray &entry)
{
    if (s.logBatches == 0) {
        writeToLog(s, path, entry);
        return;
    }
    if (s.pendingLogPath != path)
        writePendingLog(s);
    s.pendingLogPath = path;
    s.pendingLog += entry;
    if (s.pendingLog.size() >= kLogBatchBytes)
        writePendingLog(s);
}

ZardozState::~ZardozState()
{
    writePendingLog(*this);
}

}  // namespace

// ---------------------------------------------------------------------------
// TZardoz
// ---------------------------------------------------------------------------

TZardoz::TZardoz(const QString &Error_Path, const QString &Log_Path)
    : Error_File_Path(Error_Path), Log_File_Path(Log_Path)
{
    ZardozState &s = state();
    s.cancelled = false;
    if (!s.logStarted)
        Init_Log();
}

std::unique_ptr<TZardoz> TZardoz::CreateModal()
{
    const TZardoz &global = ZardozGlobal();
    auto notice = std::make_unique<TZardoz>(global.Error_File_Path, global.Log_File_Path);
    notice->batch_mode = global.batch_mode;
    notice->batch_type = global.batch_type;
    return notice;
}

void TZardoz::Init_Log()
{
    ZardozState &s = state();
    s.logStarted = true;
    if (Log_File_Path.isEmpty())
        Log_File_Path = SystemTempFileName(QStringLiteral("HX_"));
    if (Log_File_Path.isEmpty() || !QDir().mkpath(QFileInfo(Log_File_Path).absolutePath()))
        return;
    const TDateTime now = s.clock();
    const QStringList header = {
        DateTimeToStr(now, LocalFormatSettings()) + QStringLiteral(": log created for: ") +
            QCoreApplication::applicationFilePath(),
        QString(),
        QStringLiteral("time (hours:minutes:seconds) -"),
        QStringLiteral("elapsed time (hours:minutes:seconds:milliseconds): message"),
        QString(58, u'-'),
    };
    const QByteArray bytes = JoinLines(header, QStringLiteral("\n")).toUtf8();
    // A run that goes on from an earlier one keeps what that run wrote last.
    if (s.continueLog && QFileInfo::exists(Log_File_Path)) {
        appendToLog(s, Log_File_Path, ("\n" + JoinLines(header, QStringLiteral("\n"))).toUtf8());
        s.lastEntry = now;
        return;
    }
    // The new log replaces any old one whole; its entries are appended later.
    // What the old one was still to be given goes there first.
    writePendingLog(s);
    s.log.close();
    try {
        SaveFileAtomic(Log_File_Path, bytes);
    } catch (const EFileWriteError &e) {
        uiServices().message(MessageKind::Error, QString(),
                             QStringLiteral("Unable to create the log file: ") + SysErrorMessage(e.SystemError()) +
                                 QStringLiteral("\n") + Log_File_Path);
        return;
    }
    s.lastEntry = now;
}

void TZardoz::log_message(const QString &st)
{
    if (Log_File_Path.isEmpty())
        return;
    const QStringList lines = SplitLines(st);
    if (lines.isEmpty())
        return;
    ZardozState &s = state();
    const TDateTime now = s.clock();
    const long long elapsed = std::max(0LL, std::llround((now - s.lastEntry) * 86400000.0));
    s.lastEntry = now;
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(now, hour, minute, second, msec);
    QString entry = Format(QStringLiteral("%.2d:%.2d:%.2d - %d:%.2d:%.2d:%.3d: %s"),
                           {hour, minute, second, elapsed / 3600000, elapsed / 60000 % 60, elapsed / 1000 % 60,
                            elapsed % 1000, lines.first()}) +
                    u'\n';
    for (qsizetype i = 1; i < lines.size(); ++i)
        entry += QString(26, u' ') + lines[i] + u'\n';
    appendToLog(s, Log_File_Path, entry.toUtf8());
}

void TZardoz::log_message(int message_type, const QString &special_message, int message_number)
{
    static const std::array<const char *, 3> prefixes = {"WARNING: ", "ERROR: ", "INFO: "};
    const QString prefix =
        message_type >= 0 && message_type < 3 ? QLatin1String(prefixes[size_t(message_type)]) : QLatin1String("");
    const QString suffix = message_number > 0 ? QStringLiteral(" (%1)").arg(message_number) : QString();
    log_message(Format(QStringLiteral("%s%s%s"), {prefix, special_message, suffix}));
}

void TZardoz::Notify(int message_type, const QString &special_message, int message_number)
{
    if (m_view)
        m_view->SetBusyCursor(false);
    const NoticeLayout &layout = noticeLayout(message_type);
    m_notice = MessageRequest();
    m_notice.kind = layout.kind;
    m_notice.buttons = {};
    if (layout.cancel)
        m_notice.commands.push_back({mrCancel, QStringLiteral("Cancel"), QString()});
    if (layout.cont)
        m_notice.commands.push_back({mrOk, QStringLiteral("Continue"), QString()});
    if (layout.halt)
        m_notice.commands.push_back({mrAbort, QStringLiteral("Halt (Terminate Program)"), QString()});
    if (layout.yesNo)
        m_notice.buttons = DialogButton::Yes | DialogButton::No;
    m_notice.defaultResult = layout.cont ? mrOk : mrNone;  // Continue is the default button
    QString caption = QLatin1String(layout.caption);
    if (message_type == ntError)
        log_message(message_type, special_message, message_number);

    QStringList memo;
    auto appendSpecial = [&] {
        if (!special_message.isEmpty())
            memo << kUnderscores << special_message;
    };
    if (message_number == 0) {
        memo << special_message;
    } else {
        const TErrorTable table = ReadErrorTable(Error_File_Path, message_number);
        if (!table.Found) {
            memo << QStringLiteral("Error: The \"Error Table\" (") + Error_File_Path +
                        QStringLiteral(") is missing ...")
                 << QStringLiteral("Normally, this screen is used to display an extended error description with "
                                   "suggestions about how to solve the associated problem.  Unfortunately, the file "
                                   "that contains these error messages cannot be properly accessed. The error message "
                                   "file (") +
                        Error_File_Path + QStringLiteral(") is either:")
                 << QStringLiteral("   (1) not installed,")
                 << QStringLiteral("   (2) not installed within the same subdirectory as the program, or")
                 << QStringLiteral("   (3) currently being edited/examined by another user on your network.")
                 << QStringLiteral("Message Number = ") + QString::number(message_number);
            appendSpecial();
        } else if (table.Entries.empty()) {
            memo << QStringLiteral("Error # ") + QString::number(message_number) +
                        QStringLiteral(" is not defined within error table file (") + Error_File_Path +
                        QStringLiteral(").")
                 << QStringLiteral("Please contact Halvorix.");
            appendSpecial();
        } else {
            const TErrorTableEntry &entry = table.Entries.front();
            caption += u' ' + entry.Title;
            memo << QString();
            appendSpecial();
            memo << entry.Body;
        }
    }
    memo << kUnderscores;
    m_notice.caption = caption;
    m_notice.text = memo.join(u'\n');
}

void TZardoz::ShowWindow()
{
    if (m_visible)
        return;
    m_visible = true;
    if (m_view)
        m_view->ShowStatus();
}

void TZardoz::Running()
{
    if (!m_finished)
        return;
    m_finished = false;
    m_caption = QStringLiteral("Please stand by ...");
    if (m_view) {
        m_view->SetFinished(false);
        m_view->SetCaption(m_caption);
    }
}

void TZardoz::Finish(const QString &caption)
{
    if (!m_visible)
        return;
    m_finished = true;
    m_caption = caption;
    if (m_view) {
        m_view->SetBusyCursor(false);
        m_view->SetCaption(m_caption);
        m_view->SetFinished(true);
    }
}

void TZardoz::AddStatusLine(const QString &text)
{
    Running();
    ShowWindow();
    m_lines.append(text);
    if (m_view)
        m_view->AddLine(text);
}

void TZardoz::SetProgress(double current, double total)
{
    Running();
    ShowWindow();
    if (total == 0)
        return;
    const double percent = current * 100.0 / total;
    m_progress = std::isfinite(percent) ? int(std::clamp<int64_t>(Round(percent), 0, 100)) : 0;
    m_caption = QStringLiteral("Processing ") + QString::number(m_progress) + u'%';
    if (m_view) {
        m_view->SetProgress(m_progress);
        m_view->SetCaption(m_caption);
    }
}

void TZardoz::Clear()
{
    m_progress = 0;
    m_lines.clear();
    // The caption told the progress that is gone now.
    m_caption = QStringLiteral("Please stand by ...");
    if (m_view) {
        m_view->Clear();
        m_view->SetCaption(m_caption);
    }
}

void TZardoz::CancelButtonClick()
{
    ZardozCancelled() = true;
}

void TZardoz::FormClose()
{
    Clear();
    m_visible = false;
    m_finished = false;
    if (m_view) {
        m_view->SetFinished(false);
        m_view->SetBusyCursor(false);
        m_view->HideStatus();
    }
}

// ---------------------------------------------------------------------------
// The global window and the unit-level routines
// ---------------------------------------------------------------------------

QString ZardozDefaultLogPath()
{
    return Format(QStringLiteral("%sHalvorix/%1:s/%1:s_log.txt"),
                  {SpecialFolder(sfLocalAppData), QStringLiteral("Quendal8")});
}

TZardoz &CreateZardoz(const QString &Error_Path, const QString &Log_Path, bool continueLog)
{
    ZardozState &s = state();
    s.continueLog = continueLog;
    s.global = std::make_unique<TZardoz>(Error_Path, Log_Path);
    attachHeadlessLog(s);
    return *s.global;
}

TZardoz *Zardoz()
{
    AppContext &context = AppContext::instance();
    return context.has<ZardozState>() ? context.service<ZardozState>().global.get() : nullptr;
}

TZardoz &ZardozGlobal()
{
    if (TZardoz *existing = Zardoz())
        return *existing;
    return CreateZardoz(DefaultErrorTablePath(), ZardozDefaultLogPath());
}

bool &ZardozCancelled()
{
    // A run's step answers to the run's own Cancel.
    if (TStatusRun *run = TStatusRunScope::Current())
        return run->CancelFlag();
    return state().cancelled;
}

void SetZardozClock(std::function<TDateTime()> clock)
{
    state().clock = std::move(clock);
}

void ZardozStatus(const QString &text)
{
    if (TZardozCapture *capture = TZardozCapture::Active()) {
        capture->Keep([text] { ZardozStatus(text); });
        return;
    }
    if (TStatusRun *run = TStatusRunScope::Reporting()) {
        run->AddLine(text);
        ZardozGlobal().log_message(text);
        return;
    }
    TZardoz &z = ZardozGlobal();
    z.AddStatusLine(text);
    LetEventsThrough(z);
    z.log_message(text);
}

TZardozLogBatch::TZardozLogBatch()
{
    ++state().logBatches;
}

TZardozLogBatch::~TZardozLogBatch()
{
    ZardozState &s = state();
    if (s.logBatches > 0)
        --s.logBatches;
    if (s.logBatches == 0)
        writePendingLog(s);
}

void ZardozStatusFmt(const QString &format, std::initializer_list<FormatArg> args)
{
    ZardozStatus(Format(format, args, LocalFormatSettings()));
}

void ZardozLog(const QString &text)
{
    if (TZardozCapture *capture = TZardozCapture::Active()) {
        capture->Keep([text] { ZardozLog(text); });
        return;
    }
    ZardozGlobal().log_message(text);
}

void ZardozLogFmt(const QString &format, std::initializer_list<FormatArg> args)
{
    ZardozLog(Format(format, args, LocalFormatSettings()));
}

void ZardozProgress(double Current, double Total)
{
    if (TZardozCapture *capture = TZardozCapture::Active()) {
        capture->Keep([Current, Total] { ZardozProgress(Current, Total); });
        return;
    }
    if (TStatusRun *run = TStatusRunScope::Reporting()) {
        run->SetProgress(Current, Total);
        return;
    }
    TZardoz &z = ZardozGlobal();
    z.SetProgress(Current, Total);
    LetEventsThrough(z);
}

void ZardozClear()
{
    ZardozGlobal().Clear();
}

// The window's own flag: a run's Cancel holds until the run has ended,
// whatever step of it closes the status window.
void ZardozClose()
{
    ZardozGlobal().FormClose();
    state().cancelled = false;
}

void ZardozFinished(const QString &caption)
{
    ZardozGlobal().Finish(caption);
    state().cancelled = false;
}

ModalResult ZardozNotice(int message_type, const QString &special_message, int message_number)
{
    if (TZardozCapture *capture = TZardozCapture::Active()) {
        capture->Keep([message_type, special_message, message_number] {
            ZardozNotice(message_type, special_message, message_number);
        });
        return mrNone;
    }
    TZardoz &global = ZardozGlobal();
    const std::unique_ptr<TZardoz> notice = TZardoz::CreateModal();
    if (global.batch_mode) {
        if (message_type == ntError)
            ++global.batch_errors;
        if (!(message_type == ntError && global.batch_type == btShowError)) {
            notice->log_message(message_type, special_message, message_number);
            writePendingLog(state());
            return mrNone;
        }
    }
    notice->SetView(global.View());
    notice->Notify(message_type, special_message, message_number);
    attachHeadlessLog(state());  // unattended answers go into the log too
    // The log is whole when the user reads the notice, whatever follows.
    writePendingLog(state());
    return uiServices().ask(notice->Notice()).result;
}

void ZardozError(const QString &text, int number)
{
    if (TZardozCapture *capture = TZardozCapture::Active()) {
        capture->Keep([text, number] { ZardozError(text, number); });
        return;
    }
    const ModalResult result = ZardozNotice(ntError, text, number);
    if (result == mrCancel) {
        ZardozCancelled() = true;
    } else if (result == mrAbort) {
        MessageRequest halt;
        halt.kind = MessageKind::Confirmation;
        halt.text = QStringLiteral("Abort should only be used when there is no other way to close the program.\n\n"
                                   "Do you want to cancel the current process or terminate ") +
                    ExeBaseName() + u'?';
        halt.buttons = DialogButton::Cancel | DialogButton::Abort;
        halt.defaultResult = mrCancel;
        if (uiServices().ask(halt).result == mrAbort)
            HaltProgram(HaltExitCode);
        else
            ZardozCancelled() = true;
    }
}

void ZardozErrorNumber(int number)
{
    ZardozError(QString(), number);
}

void ZardozErrorFmt(const QString &format, std::initializer_list<FormatArg> args)
{
    ZardozError(Format(format, args, LocalFormatSettings()), 0);
}

ModalResult ZardozWarning(const QString &text, int number)
{
    return ZardozNotice(ntWarning, text, number);
}

ModalResult ZardozInformation(const QString &text, int number)
{
    return ZardozNotice(ntInformation, text, number);
}

bool ZardozConfirm(const QString &text, int number)
{
    return ZardozNotice(ntConfirm, text, number) == mrYes;
}

TZardozOnTheLoop::TZardozOnTheLoop()
{
    ++t_onTheLoop;
}

TZardozOnTheLoop::~TZardozOnTheLoop()
{
    --t_onTheLoop;
}

// ---------------------------------------------------------------------------
// Notices of work on other threads
// ---------------------------------------------------------------------------

TZardozCapture::TZardozCapture() : m_outer(t_capture)
{
    t_capture = this;
}

TZardozCapture::~TZardozCapture()
{
    t_capture = m_outer;
}

TZardozCapture *TZardozCapture::Active()
{
    return t_capture;
}

void ReplayZardozNotices(const TZardozCapture::Notices &notices)
{
    for (const std::function<void()> &notice : notices)
        notice();
}
