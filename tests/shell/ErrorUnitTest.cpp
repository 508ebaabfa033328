/*
 * Exercises the error reporter with a temporary folder, a scripted UI and a fixed clock, so
 * counters, boxes and log text can be compared exactly. The fixture writes an error table and
 * builds each reporter with its mode. A test then queues a reply for each box it expects, sends
 * reports, and checks the recorded requests and the log on disk. Several tests close or destroy
 * the reporter before reading the log. The application context and the quit handler are shared by
 * the whole process, so they are set up anew for each test.
 */
#include "shell/ErrorUnit.h"

#include "platform/AppContext.h"
#include "support/ScriptedUiServices.h"
#include "shell/HXStrings.h"
#include "shell/ProgramEnd.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The whole part counts days and the fraction is the time of day, so .5 is half of 24 hours.
constexpr TDateTime kFixedMoment = 43466.5;  // 1 January 2019, noon

class ErrorUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the installs so that it cannot undo them.
        AppContext::instance().reset();
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        // Records the exit code instead of ending the test process. The handler captures the
        // fixture, so it must not be called once the test object is gone.
        SetQuitHandler([this](int code) { quitCodes.push_back(code); });
        // Lines of equals signs separate the entries, and text before the first one belongs to no
        // entry. An entry starts with its number and title; the lines after that are its text, in
        // which blank lines are kept.
        writeFile(table(), "Header text outside entries\n"
                           "=====\n"
                           "#12 Bad Depth\n"
                           "The depth is out of range.\n"
                           "\n"
                           "Check the collar.\n"
                           "=====\n"
                           "#3 Other\n"
                           "x\n");
    }
    void TearDown() override { AppContext::instance().reset(); }

    QString table() const { return dir.filePath("vornel.err"); }
    QString log() const { return dir.filePath("ImportError.log"); }
    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, not
    // the calling test. The QFile destructor flushes and closes the file.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker text tells a log that cannot be opened from one that is empty.
    static QString readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<none>");
    }
    // SetMode comes last because it can switch file logging on, and by then the clock and the
    // check box flag are in place.
    std::unique_ptr<TErrorObj> reporter(TErrorLogMode mode, bool hideBox = false)
    {
        auto r = std::make_unique<TErrorObj>(table(), log());
        r->Clock = [] { return kFixedMoment; };
        r->ShowDisableMsgCbx = hideBox;
        r->SetMode(mode);
        return r;
    }
    // Formats the same moment with the local settings, so the expected headers follow the
    // machine's date and time format.
    static QString stamp() { return FormatDateTime("ddddd tt", kFixedMoment, LocalFormatSettings()); }
    // Needs at least one recorded request, and the last one must be a message; std::get throws for
    // another kind.
    const MessageRequest &lastMessage() const { return std::get<MessageRequest>(ui->requests().back()); }

    QTemporaryDir dir;
    // Borrowed: the object was handed to installUiServices, so the pointer must not be deleted
    // here.
    ScriptedUiServices *ui = nullptr;
    std::vector<int> quitCodes;
};

TEST_F(ErrorUnitTest, ScreenModeShowsAndWritesNothingToDisk)
{
    auto r = reporter(elmScreen);
    ui->reply(mrOk);
    // The form without a severity reports a warning.
    r->ReportError("Caption", "Message");
    EXPECT_EQ(r->ErrorCount, 1);
    EXPECT_EQ(r->HighestSeverity, esWarning);
    EXPECT_EQ(lastMessage().kind, MessageKind::Warning);
    EXPECT_EQ(lastMessage().instruction, "Caption");
    EXPECT_EQ(lastMessage().text, "Message");
    EXPECT_FALSE(QFileInfo::exists(log()));
}

TEST_F(ErrorUnitTest, SeveritiesAreCountedShownAndLoggedByTheirRank)
{
    auto r = reporter(elmScreenAndFile);
    r->ReportError(esNone, "N", "nothing", 0);  // not counted, shown or logged
    r->ReportError(esLow, "L", "low", 0);       // logged only
    // Two replies for four reports, because only the last two open a box.
    ui->reply(mrOk).reply(mrOk);
    r->ReportError(esInformation, "", "info", 0);  // counted, shown, logged without a title
    r->ReportError(esError, "E", "two\nlines", 0);
    EXPECT_EQ(r->ErrorCount, 2);
    EXPECT_EQ(r->HighestSeverity, esError);
    EXPECT_EQ(ui->requests().size(), 2u);
    EXPECT_EQ(lastMessage().kind, MessageKind::Error);
    r->CloseErrFile();
    // esLow and esInformation share one label in the log. With an empty title the " - " before it
    // goes too, and a blank line closes each entry.
    EXPECT_EQ(readFile(log()), "Infomation - L: " + stamp() + "\nlow\n\n" + "Infomation: " + stamp() + "\ninfo\n\n" +
                                   "Error - E: " + stamp() + "\ntwo\nlines\n\n");
}

TEST_F(ErrorUnitTest, NumberedReportsTakeTitleAndTextFromTheTable)
{
    auto r = reporter(elmFile);
    // Number 12 is in the table, so its title replaces the caption and the message follows the
    // table text on an indented line of its own.
    r->ReportError(esWarning, "ignored caption", "depth 12.5", 12);
    // Number 99 is not in the table. The title becomes "Undefined Error" and the caller's message
    // stands between the explanation and the closing line.
    r->ReportError(esWarning, "cap", "m", 99);
    r->CloseErrFile();
    EXPECT_EQ(readFile(log()), "Warning - Bad Depth: " + stamp() +
                                   "\nThe depth is out of range.\n\nCheck the collar.\n  depth 12.5\n\n" +
                                   "Warning - Undefined Error: " + stamp() +
                                   "\nError # 99 not defined within error table file (" + table() +
                                   ").\nm\n Please contact Halvorix.\n\n");

    QString title;
    const QString text = LookupErrorMessage(5, "msg", title, dir.filePath("missing.err"));
    EXPECT_EQ(title, "Error File Inaccessable");
    EXPECT_TRUE(text.contains("The error message file (" + dir.filePath("missing.err") + ") is either;\n"));
    EXPECT_TRUE(text.endsWith("on your network.\nmsg"));
    // Number 0 returns the message unchanged, but the title is still overwritten: it held the text
    // of the previous lookup.
    EXPECT_EQ(LookupErrorMessage(0, "plain", title, table()), "plain");
    EXPECT_EQ(title, "Undefined Error");
}

TEST_F(ErrorUnitTest, LogRotatesAtTheByteLimitAndIsAppendedBelowIt)
{
    // The limit is 128 bytes and is compared with the size before the new entry. At 127 the entry
    // is appended, although the file then passes the limit; at 128 the file is renamed first.
    writeFile(log(), QByteArray(127, 'a'));
    auto small = reporter(elmFile);
    small->ReportError(esWarning, "c", "m", 0);
    small.reset();
    EXPECT_TRUE(readFile(log()).startsWith(QString(127, 'a') + "Warning - c"));

    writeFile(log(), QByteArray(128, 'b'));
    auto big = reporter(elmFile);
    big->ReportError(esWarning, "c", "m", 0);
    big.reset();
    EXPECT_EQ(readFile(dir.filePath("ImportError0000.log")), QString(128, 'b'));
    EXPECT_TRUE(readFile(log()).startsWith("Warning - c"));
}

TEST_F(ErrorUnitTest, WhenEveryRotatedNameIsTakenTheOldestMakesRoom)
{
    const QDateTime base(QDate(2020, 1, 1), QTime(0, 0));
    // Takes all 10000 names. Number 4321 gets the base time and the others at least 60 seconds
    // more, so the choice must go by time and not by number.
    for (int n = 0; n <= 9999; ++n) {
        const QString name = dir.filePath(QStringLiteral("ImportError%1.log").arg(n, 4, 10, QLatin1Char('0')));
        writeFile(name, "old");
        QFile file(name);
        // ReadWrite keeps the content, where WriteOnly would truncate it.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(base.addSecs(n == 4321 ? 0 : 60 + n), QFileDevice::FileModificationTime);
    }
    writeFile(log(), QByteArray(200, 'c'));
    auto r = reporter(elmFile);
    r->LogError(esInformation, QStringLiteral("c"), QStringLiteral("first entry"));  // the log is made now
    EXPECT_EQ(readFile(dir.filePath("ImportError4321.log")), QString(200, 'c'));     // the current log kept
    EXPECT_EQ(readFile(dir.filePath("ImportError4320.log")), "old");
    // The reporter is still open here, so the entry must have reached the disk when LogError
    // returns.
    EXPECT_TRUE(readFile(log()).contains(QStringLiteral("first entry"))) << readFile(log()).toStdString();
    EXPECT_FALSE(readFile(log()).contains(QStringLiteral("ccc")));
}

// The log file is made by its first entry: a reporter with nothing to log,
// however it ends, leaves no empty log behind.
TEST_F(ErrorUnitTest, TheLogFileIsMadeByItsFirstEntry)
{
    for (const bool leaveMode : {true, false}) {
        SCOPED_TRACE(leaveMode ? "leaving the mode" : "reporter destroyed");
        auto r = reporter(elmScreenAndFile);
        // Tells that file logging is on, not that a file exists yet.
        EXPECT_TRUE(r->FileIsOpen());
        EXPECT_FALSE(QFileInfo::exists(log()));
        if (leaveMode) {
            r->SetMode(elmScreen);
            EXPECT_FALSE(r->FileIsOpen());
        }
        r.reset();
        EXPECT_FALSE(QFileInfo::exists(log()));
    }
    auto r = reporter(elmFile);
    r->LogError(esInformation, QStringLiteral("Saving Data"), QStringLiteral("one entry"));
    EXPECT_TRUE(readFile(log()).contains(QStringLiteral("one entry")));
}

TEST_F(ErrorUnitTest, HideWarningsSendsLaterReportsToTheFileOnly)
{
    auto r = reporter(elmScreenAndFile, true);
    MessageAnswer ticked;
    ticked.result = mrOk;
    ticked.checkBoxChecked = true;
    ui->reply(ticked);
    r->ReportError("first", "shown");
    EXPECT_EQ(lastMessage().checkBoxText, "Hide warnings.");
    // Ticking the box takes the screen out of the mode: elmScreenAndFile becomes elmFile.
    EXPECT_TRUE(r->SuppressDlg());
    EXPECT_EQ(r->Mode(), elmFile);
    r->ReportError("second", "logged only");  // no reply queued: a box would fail the test
    EXPECT_EQ(ui->requests().size(), 1u);
    r->CloseErrFile();
    EXPECT_TRUE(readFile(log()).contains("logged only"));

    bool hidden = true;
    // With the flag already true no box opens and mrOk comes back at once, so the request count
    // stays at 1.
    EXPECT_EQ(MessageDlgWithHide("t", "m", MessageKind::Warning, DialogButton::OK, 0, -1, -1, "", true, hidden), mrOk);
    EXPECT_EQ(ui->requests().size(), 1u);
}

TEST_F(ErrorUnitTest, ReportWithButtonsReturnsTheAnswerOrTheDefault)
{
    auto r = reporter(elmScreen);
    ui->reply(mrNo);
    EXPECT_EQ(r->ReportErrorWReturn(esWarning, "c", "go on?", DialogButton::Yes | DialogButton::No, mrYes), mrNo);
    // esLow opens no box, so the default answer is returned and no reply is queued.
    EXPECT_EQ(r->ReportErrorWReturn(esLow, "c", "quiet", DialogButton::Yes | DialogButton::No, mrYes), mrYes);
    // The esLow report counts here, whereas ReportError leaves that severity out of its count.
    EXPECT_EQ(r->ErrorCount, 2);
}

TEST_F(ErrorUnitTest, CatastrophicErrorEndsTheProgramWithAFailureStatus)
{
    auto r = reporter(elmFile);
    r->ReportError(esCatastrophic, "c", "m", 0);
    ASSERT_EQ(quitCodes.size(), 1u);
    // Only a non-zero status is required, both in the handler and in the remembered exit code.
    EXPECT_NE(quitCodes[0], 0);
    EXPECT_NE(RequestedExitCode(), 0);
}

TEST_F(ErrorUnitTest, TheProgramsReporterIsAlwaysThere)
{
    // Drops any reporter left in place, so the next ErrorObj() call has to supply one itself.
    FreeErrorObj();
    ui->reply(mrOk);
    ErrorObj().ReportError("c", "without any import having set a reporter");
    EXPECT_EQ(ErrorObj().ErrorCount, 1);
    // Ownership passes to the program, and the returned reference is the installed object. Its
    // count of 0 shows that it replaced the one used above.
    TErrorObj &own = SetErrorObj(reporter(elmFile));
    EXPECT_EQ(&ErrorObj(), &own);
    EXPECT_EQ(ErrorObj().ErrorCount, 0);
}

}  // namespace
