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
#include <QFileInfo>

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
