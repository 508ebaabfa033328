#include "mainwindow/ProgramStart.h"

#include "compile/BatchRun.h"
#include "compile/CmdLineBatch.h"
#include "platform/Compat.h"
#include "shell/ErrorUnit.h"
#include "shell/PrgDiagnostics.h"
#include "shell/QdDna.h"
#include "shell/SysCopy.h"
#include "shell/ZardozFrm.h"

#include <QProcess>

#include <algorithm>

namespace {

// Set for a start made by StartAgainToOpen.
constexpr char kContinuedRun[] = "QUENDAL_CONTINUED_RUN";

bool hasSwitch(const QStringList &arguments, const QString &name)
{
    return std::any_of(arguments.begin(), arguments.end(), [&](const QString &argument) {
        return (argument.startsWith(u'-') || argument.startsWith(u'/')) && SameText(argument.mid(1), name);
    });
}

}  // namespace

TStartKind StartKindOf(const QStringList &arguments, bool hasDisplay)
{
    const QString first = arguments.value(0);
    const TBatchArgument batch = BatchArgumentKind(first);
    // A command file that asks to show its log runs in the window when there
    // is a display; every other one runs unattended.
    if (batch == TBatchArgument::CommandFile)
        return hasDisplay && TCommands::AsksToShow(BatchArgumentPath(first)) ? TStartKind::Window
                                                                             : TStartKind::Unattended;
    if (batch == TBatchArgument::BatchFile && !hasDisplay)
        return TStartKind::Unattended;
    // The settings object reads the switches in this order too.
    if (hasSwitch(arguments, QStringLiteral("RegServer")))
        return TStartKind::Registering;
    if (hasSwitch(arguments, QStringLiteral("Unregserver")))
        return TStartKind::Unregistering;
    if (hasSwitch(arguments, QStringLiteral("Diag")))
        return TStartKind::Diag;
    // Without a display a run named anywhere among the arguments runs, and
    // whatever else was given is refused by name: no window could open it.
    if (!hasDisplay && std::any_of(arguments.begin(), arguments.end(), IsBatchArgument))
        return TStartKind::Unattended;
    return TStartKind::Window;
}

void StartSettings()
{
    TDNA &dna = DNA();
    // A start made to open what an ending run was handed keeps that run's
    // log, which says why; every other start begins the log anew, the starts
    // this one makes included.
    const bool continued = qEnvironmentVariableIsSet(kContinuedRun);
    qunsetenv(kContinuedRun);
    CreateZardoz(DefaultErrorTablePath(), ZardozDefaultLogPath(), continued);
    if (dna.Diag())
        BuildDiagReport(QString(), false);
    else if (!dna.Registering)
        Check_Folders(dna);
}

bool StartAgainToOpen(const QString &program, const QStringList &documents, QString &error)
{
    if (documents.isEmpty())
        return true;
    QProcess start;
    start.setProgram(program);
    start.setArguments(documents);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kContinuedRun), QStringLiteral("1"));
    start.setProcessEnvironment(environment);
    if (start.startDetached())
        return true;
    error = start.errorString();
    return false;
}
