#include "compile/BatchNotices.h"
#include "compile/BatchRun.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "shell/ProgramEnd.h"
#include "shell/QdDna.h"
#include "shell/SysCopy.h"

#include <QApplication>
#include <QMainWindow>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

// The first argument, read before any Qt object exists.
QString FirstArgument(int argc, char **argv)
{
    return argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
}

bool HasDisplayEnvironment()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform == "offscreen" || platform == "minimal")
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// An unattended run: the settings and folders as at every start, then the
// command or batch file, then the end with its status. No window is shown
// and no single-instance lock is taken.
int RunUnattended(TBatchArgument kind, const QString &path)
{
    installUiServices(std::make_unique<TBatchUiServices>());
    TDNA &dna = DNA();
    dna.Batch = true;
    Check_Folders(dna);
    if (RequestedExitCode() >= 0)
        return RequestedExitCode();
    QTextStream err(stderr);
    return kind == TBatchArgument::CommandFile ? RunCommandFile(path, err) : RunBatchFile(path, err);
}

}  // namespace

int main(int argc, char **argv)
{
    const QString first = FirstArgument(argc, argv);
    const TBatchArgument batch = BatchArgumentKind(first);
    // Until the main window exists an unattended run never needs a display.
    if (batch != TBatchArgument::None || !HasDisplayEnvironment())
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendal 8"));
    QApplication::setOrganizationName(QStringLiteral("Halvorix"));

    if (batch != TBatchArgument::None) {
        const int status = RunUnattended(batch, BatchArgumentPath(first));
        AppContext::instance().reset();  // the settings are written here
        return status;
    }

    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // Headless start: the folders and samples are checked, nothing to show.
        Check_Folders(DNA());
        std::printf("Quendal 8 started headless; no window is shown.\n");
        AppContext::instance().reset();
        return RequestedExitCode() >= 0 ? RequestedExitCode() : 0;
    }

    Check_Folders(DNA());
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quendal 8"));
    window.resize(1024, 768);
    window.show();
    const int status = app.exec();
    AppContext::instance().reset();
    return status;
}
