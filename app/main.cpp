#include "CreateMainWindow.h"

#include "compile/BatchNotices.h"
#include "compile/BatchRun.h"
#include "platform/AppContext.h"
#include "platform/ApplicationBusService.h"
#include "platform/CheckPrevious.h"
#include "platform/CrashHandler.h"
#include "platform/DesktopIntegration.h"
#include "platform/DocumentHandOff.h"
#include "platform/HeadlessUiServices.h"
#include "platform/PaintThreads.h"
#include "platform/SignalPipe.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "resources/EnRasterTools.h"
#include "shell/HXFiles_OS.h"
#include "shell/PrgDiagnostics.h"
#include "shell/ProgramEnd.h"
#include "mainwindow/ProgramStart.h"
#include "shell/QdDna.h"
#include "shell/StatusJob.h"
#include "shell/StatusRuns.h"
#include "shell/SysCopy.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/ProgInfo.h"
#include "mainwindow/ui/Qd8MainFrm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace {

QStringList ArgumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

bool HasDisplayEnvironment()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform == "offscreen" || platform == "minimal")
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Ends the run: the single-instance registration first, then the settings
// object, which writes the settings file.
int EndRun(std::unique_ptr<TSingleInstance> instance, int status)
{
    instance.reset();
    AppContext::instance().reset();
    return status;
}

// An unattended run: the settings and folders as at every start, then every
// command and batch file of the arguments, then the end with its status. No
// window is shown and no single-instance lock is taken.
int RunUnattended(const QStringList &arguments)
{
    installUiServices(std::make_unique<TBatchUiServices>());
    SetPictureFailuresAreErrors(true);
    TDNA &dna = DNA();
    Check_Folders(dna);
    int status = RequestedExitCode();
    if (status < 0) {
        QTextStream err(stderr);
        status = RunStartArguments(arguments, err);
    }
    AppContext::instance().reset();  // the settings are written here
    return status;
}

// The share folder shipped beside the executable (bin/../share).
QString ShareFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share"));
}

// A registering run: the desktop entry, the document types and the icon are
// installed for this user, or removed.
int RunRegistering(bool install)
{
    QTextStream err(stderr);
    const QString dataHome = SpecialFolder(sfLocalAppData);
    try {
        const QStringList problems =
            install ? InstallDesktopIntegration(ShareFolder(), QCoreApplication::applicationFilePath(), dataHome)
                    : RemoveDesktopIntegration(dataHome);
        for (const QString &problem : problems)
            err << problem << '\n';
        ZardozLog(install ? QStringLiteral("Desktop entry and document types installed in ") + dataHome
                          : QStringLiteral("Desktop entry and document types removed from ") + dataHome);
        return 0;
    } catch (const std::exception &error) {
        err << QString::fromUtf8(error.what()) << '\n';
        ZardozLog(QString::fromUtf8(error.what()));
        return 1;
    }
}

// A Diag start while the program runs: the report is written all the same,
// and nothing else; the running instance keeps its log, which a start of the
// status window's log would begin anew.
int RunDiagBeside()
{
    installUiServices(std::make_unique<HeadlessUiServices>());
    const bool written = BuildDiagReport(QString(), false);
    if (!written)
        std::fprintf(stderr, "The diagnostic report could not be written.\n");
    AppContext::instance().reset();
    return written ? 0 : 1;
}

// The main window's run; documents handed over that it did not open because
// it was ending are given in leftOver.
int RunWindow(QApplication &app, TDocumentHandOff &handOff, QStringList &leftOver)
{
    // Files handed over by later starts are written to the log as they come.
    QObject::connect(&handOff, &TDocumentHandOff::HandedOver, [](const QStringList &paths) {
        for (const QString &path : paths) {
            const QString folder = ProjectFolderOfEntry(path);
            ZardozLog(folder.isEmpty() ? QStringLiteral("Opened from another start: ") + path
                                       : QStringLiteral("Project folder from another start: ") + folder);
        }
    });
    // While there is room for them: a window that has to paint once a load
    // has taken the address space must not wait for a thread never started.
    StartPaintThreadsAhead();
    std::unique_ptr<TQd8MainFrm> window = CreateMainWindow(handOff);

    TApplicationBusService bus(handOff);
    if (!bus.Register())
        ZardozLog(QStringLiteral("No session bus service: files are handed over by the local socket only"));

    // SIGTERM closes in order: nothing is asked, no page is saved, the
    // settings are written on the way out. A run still going (a batch, an
    // export) stops after its current page and leaves no part of a file.
    TSignalPipe signalPipe({SIGTERM});
    bool closing = false;
    QObject::connect(&signalPipe, &TSignalPipe::Received, [&window, &closing](int) {
        // Every run stops after its current page: each has its own Cancel.
        ZardozCancelled() = true;
        for (const std::shared_ptr<TStatusRun> &run : TStatusRuns::Instance().Runs())
            if (!run->Finished())
                run->Cancel();
        if (std::exchange(closing, true))
            return;
        ZardozLog(QStringLiteral("Closing on a termination signal"));
        window->CloseUnasked();
        QCoreApplication::exit(0);
    });
    // Files handed over while the program was starting open once it runs.
    QMetaObject::invokeMethod(&handOff, &TDocumentHandOff::Release, Qt::QueuedConnection);
    int status = app.exec();
    // An export still running is written to its end: its files are not left
    // half made. With the window gone nobody can answer a question: the runs
    // still going take the unattended answers.
    if (TStatusJob::Running() > 0)
        installUiServices(std::make_unique<HeadlessUiServices>());
    TStatusJob::WaitForAll();
    leftOver = window->LeftForTheNextStart();
    // A command file that failed in the window fails the run as it would without one.
    if (status == 0)
        status = window->CommandFileStatus();
    SetCloseQueries(nullptr);
    SetDiagReportRunner(nullptr);
    SetDiagReportViewer(nullptr);
    return status;
}

}  // namespace

int main(int argc, char **argv)
{
    CatchFileSizeSignal();
    const QStringList arguments = ArgumentsOf(argc, argv);
    const TStartKind kind = StartKindOf(arguments, HasDisplayEnvironment());
    // Only a window start needs a display.
    if (kind != TStartKind::Window || !HasDisplayEnvironment())
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendal 8"));
    QApplication::setOrganizationName(QStringLiteral("Halvorix"));

    if (kind == TStartKind::Unattended)
        return RunUnattended(arguments);

    if (kind == TStartKind::Window && QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // Headless start: the folders and samples are checked, nothing to
        // show; a document given cannot be opened, and says so.
        Check_Folders(DNA());
        std::printf("Quendal 8 started headless; no window is shown.\n");
        int status = RequestedExitCode() >= 0 ? RequestedExitCode() : 0;
        for (const QString &path : HandOffArguments(arguments, QDir::currentPath())) {
            if (!ProjectFolderOfEntry(path).isEmpty())
                continue;
            std::fprintf(stderr, "ERROR: [%s] was not opened: there is no display to show it on.\n", qPrintable(path));
            status = 1;
        }
        AppContext::instance().reset();
        return status;
    }

    // Before anything writes: a second start hands its files to the running
    // instance and ends.
    TDocumentHandOff handOff(TDocumentHandOff::TDelivery::HeldUntilReleased);
    // Each user (and each per-user home) runs an instance of its own.
    const QString isolation = QString::number(::geteuid()) + u'|' + qEnvironmentVariable("QUENDAL_HOME");
    auto instance =
        std::make_unique<TSingleInstance>(QCoreApplication::applicationFilePath(),
                                          InstanceSocketFolder(qEnvironmentVariable("XDG_RUNTIME_DIR")), isolation);
    try {
        // A command file is never handed over: the running instance only opens documents.
        const bool commandFile = BatchArgumentKind(arguments.value(0)) == TBatchArgument::CommandFile;
        const QStringList handOffPaths = kind == TStartKind::Window && !commandFile
                                             ? HandOffArguments(arguments, QDir::currentPath())
                                             : QStringList();
        if (instance->CheckPrevious(quint64(::getpid()), 1, handOffPaths, handOff)) {
            if (commandFile) {
                std::fprintf(stderr, "Quendal 8 is running; a command file that shows its log needs a window of "
                                     "its own: close Quendal first, or run it without DISPLAY.\n");
                return 1;
            }
            if (kind == TStartKind::Window && instance->HandOffUnanswered()) {
                std::fprintf(stderr, "Quendal 8 is running and could not be reached; nothing was opened.\n");
                return 1;
            }
            if (kind == TStartKind::Window)
                return 0;
            if (kind == TStartKind::Diag)
                return RunDiagBeside();
            std::fprintf(stderr, "Quendal 8 is running; close it first.\n");
            return 1;
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    // Runs without a window never wait for a click (a Diag run never opens a chooser).
    if (kind == TStartKind::Window)
        installUiServices(std::make_unique<QtUiServices>());
    else
        installUiServices(std::make_unique<HeadlessUiServices>());
    StartSettings();
    InstallCrashHandler(QFileInfo(ZardozDefaultLogPath()).absolutePath(),
                        QStringLiteral("Quendal 8 ") + DNA().RevisionStr() + QStringLiteral(" - ") +
                            QCoreApplication::applicationFilePath());
    if (RequestedExitCode() >= 0)
        return EndRun(std::move(instance), RequestedExitCode());

    switch (kind) {
    case TStartKind::Diag:
        return EndRun(std::move(instance), 0);
    case TStartKind::Registering:
    case TStartKind::Unregistering:
        return EndRun(std::move(instance), RunRegistering(kind == TStartKind::Registering));
    default: {
        QStringList leftOver;
        const int status = EndRun(std::move(instance), RunWindow(app, handOff, leftOver));
        // Once this run no longer holds the program, a new start opens what
        // was handed over while it was ending.
        QString error;
        if (!StartAgainToOpen(QCoreApplication::applicationFilePath(), leftOver, error)) {
            std::fprintf(stderr, "Quendal 8 could not start again to open %s: %s\n",
                         qPrintable(leftOver.join(QStringLiteral(", "))), qPrintable(error));
            return 1;
        }
        return status;
    }
    }
}
