#include "platform/AppContext.h"
#include "platform/HeadlessUiServices.h"
#include "platform/SystemInfo.h"
#include "shell/PrgDiagnostics.h"
#include "mainwindow/ProgramStart.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

TEST(ProgramStart, KindOfStart)
{
    struct Case {
        QStringList arguments;
        bool display;
        TStartKind kind;
    };
    const Case cases[] = {
        {{}, true, TStartKind::Window},
        {{}, false, TStartKind::Window},
        {{QStringLiteral("BATCH=/x/run.txt")}, true, TStartKind::Unattended},
        {{QStringLiteral("batch=/x/run.txt")}, false, TStartKind::Unattended},
        {{QStringLiteral("/x/Run.BTC8")}, false, TStartKind::Unattended},
        {{QStringLiteral("/x/Run.btc8")}, true, TStartKind::Window},  // loaded, never run unattended
        {{QStringLiteral("-RegServer")}, true, TStartKind::Registering},
        {{QStringLiteral("/regserver")}, false, TStartKind::Registering},
        {{QStringLiteral("-UNREGSERVER")}, true, TStartKind::Unregistering},
        {{QStringLiteral("-Diag")}, false, TStartKind::Diag},
        {{QStringLiteral("/x/Well.ldat8"), QStringLiteral("-diag")}, true, TStartKind::Diag},
        {{QStringLiteral("-Embedding")}, true, TStartKind::Window},
        {{QStringLiteral("/x/Well.ldat8")}, true, TStartKind::Window},
        {{QStringLiteral("Diag")}, true, TStartKind::Window},  // a file name, not a switch
        // Without a display a run anywhere among the arguments makes the start
        // an unattended one, which runs it and refuses the documents by name.
        {{QStringLiteral("/x/GB-12.ldat8"), QStringLiteral("/x/b.btc8")}, false, TStartKind::Unattended},
        {{QStringLiteral("/x/GB-12.ldat8"), QStringLiteral("BATCH=/x/c.txt")}, false, TStartKind::Unattended},
        {{QStringLiteral("/x/GB-12.ldat8"), QStringLiteral("/x/b.btc8")}, true, TStartKind::Window},
        {{QStringLiteral("/x/GB-12.ldat8"), QStringLiteral("/x/c.txt")}, false, TStartKind::Window},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StartKindOf(c.arguments, c.display), c.kind) << c.arguments.join(u' ').toStdString();
}

// A command file that asks to show its log runs in the window when there is
// a display; without one, and for every other command file, it runs unattended.
TEST(ProgramStart, ACommandFileThatShowsItsLogStartsTheWindowWithADisplay)
{
    QTemporaryDir folder;
    const auto commandFile = [&](const char *name, const char *lines) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
        return QStringLiteral("BATCH=") + file.fileName();
    };
    struct Case {
        QString argument;
        bool display;
        TStartKind kind;
    };
    const Case cases[] = {
        {commandFile("show.txt", "DATAFILE=a.ldat8\ndisplay\n"), true, TStartKind::Window},
        {commandFile("shown.txt", "DATAFILE=a.ldat8\nDISPLAY\n"), false, TStartKind::Unattended},
        {commandFile("html.txt", "HTMLFILE=a.html\nHTMLDISPLAY=Y\n"), true, TStartKind::Window},
        {commandFile("nohtml.txt", "HTMLDISPLAY=Y\n"), true, TStartKind::Unattended},  // no page to show
        {commandFile("off.txt", "DISPLAY=N\nPDF=a.pdf\n"), true, TStartKind::Unattended},
        {commandFile("files.txt", "PDF=a.pdf\n:DISPLAY in a comment\n"), true, TStartKind::Unattended},
        {QStringLiteral("BATCH=") + folder.filePath(QStringLiteral("missing.txt")), true, TStartKind::Unattended},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StartKindOf({c.argument}, c.display), c.kind) << c.argument.toStdString() << " " << c.display;
}

namespace {

// A start with these arguments in a fresh home; says what it left on disk.
struct StartResult {
    bool logStarted;
    bool diagReport;
    bool userDataChecked;
};

StartResult StartWith(const TestHome &home, const QStringList &arguments)
{
    TDNAStartup startup;
    startup.Arguments = arguments;
    startup.ExecutablePath = home.filePath(QStringLiteral("bin/quendal"));
    startup.ScreenSize = QSize(800, 600);
    AppContext::instance().install(std::make_unique<TDNA>(startup));
    installUiServices(std::make_unique<HeadlessUiServices>());
    StartSettings();
    TDNA &dna = DNA();
    return {Zardoz() && QFileInfo::exists(Zardoz()->Log_File_Path),
            QFileInfo::exists(dna.DocFolder + DiagReportFileName), QFileInfo(dna.UsrData).isDir()};
}

}  // namespace

TEST(ProgramStart, SettingsPartOfTheStartByKind)
{
    struct Case {
        const char *what;
        QStringList arguments;
        StartResult expected;
    };
    const Case cases[] = {
        {"window", {}, {true, false, true}},
        {"diag", {QStringLiteral("-Diag")}, {true, true, false}},
        {"registering", {QStringLiteral("-RegServer")}, {true, false, false}},
        {"unregistering", {QStringLiteral("-Unregserver")}, {true, false, false}},
    };
    for (const Case &c : cases) {
        TestHome home;
        const StartResult result = StartWith(home, c.arguments);
        EXPECT_EQ(result.logStarted, c.expected.logStarted) << c.what;
        EXPECT_EQ(result.diagReport, c.expected.diagReport) << c.what;
        EXPECT_EQ(result.userDataChecked, c.expected.userDataChecked) << c.what;
    }
}

// The log lines of a run that ends with files handed over to it say where
// they went; the new start made to open them keeps them, and a start of its
// own begins the log anew.
TEST(ProgramStart, AStartMadeToOpenWhatARunWasHandedKeepsThatRunsLog)
{
    TestHome home;
    StartWith(home, {});
    const QString line = QStringLiteral("Not opened, the program closes; a new start opens it: /w/GB-12.ldat8");
    ZardozLog(line);
    const QString log = Zardoz()->Log_File_Path;
    const auto logText = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    ASSERT_TRUE(logText().contains(line));

    // The new start is told that it goes on from the ending run.
    const QString seen = home.filePath(QStringLiteral("seen"));
    QString error;
    ASSERT_TRUE(
        StartAgainToOpen(QStringLiteral("/bin/sh"),
                         {QStringLiteral("-c"), QStringLiteral("printf %s \"$QUENDAL_CONTINUED_RUN\" > \"$0\""), seen},
                         error))
        << error.toStdString();
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo(seen).size() == 0 && waited.elapsed() < 10000)
        QThread::msleep(10);
    QFile told(seen);
    ASSERT_TRUE(told.open(QIODevice::ReadOnly));
    EXPECT_EQ(told.readAll(), QByteArray("1"));

    const struct {
        const char *start;
        bool continued;
    } cases[] = {{"made to open what was handed", true}, {"of its own", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        if (c.continued)
            qputenv("QUENDAL_CONTINUED_RUN", "1");
        AppContext::instance().reset();
        StartWith(home, {});
        EXPECT_EQ(Zardoz()->Log_File_Path, log);
        EXPECT_EQ(logText().contains(line), c.continued) << logText().toStdString();
        EXPECT_TRUE(logText().contains(QStringLiteral(": log created for: ")));
        // A start this one makes begins its own log.
        EXPECT_FALSE(qEnvironmentVariableIsSet("QUENDAL_CONTINUED_RUN"));
    }
}
