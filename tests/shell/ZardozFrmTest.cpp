/*
 * Checks the status window, the notices and the log that share one global Zardoz object. The
 * fixture resets the AppContext, installs scripted UI services, a recording halt handler and a
 * settable clock, writes a small error table and then calls CreateZardoz, which starts the log. A
 * test queues its answers with reply() before the call that will ask, then looks at the recorded
 * requests and reads the log back from disk. The later tests cover when entries reach the file: at
 * once, or held together while a TZardozLogBatch is open.
 */
#include "shell/ZardozFrm.h"

#include "platform/AppContext.h"
#include "platform/Paths.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"
#include "shell/HXStrings.h"
#include "shell/ProgramEnd.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// The whole part counts days and the fraction is the time of day: 37230 s / 86400 is about 0.431.
constexpr TDateTime kStart = 43466 + (10 * 3600 + 20 * 60 + 30) / 86400.0;  // 1 Jan 2019 10:20:30

class ZardozTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: old services go first, the new ones are in place next, and
        // CreateZardoz comes last because it can already show a notice.
        AppContext::instance().reset();
        // The installed services own the object; ui merely points at it, so a test that installs
        // another one has to use that one's reference.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        // Records the code instead of ending the test process.
        SetHaltHandler([this](int code) { haltCodes.push_back(code); });
        // Reads the member at each call, so a test moves time just by assigning to now.
        SetZardozClock([this] { return now; });
        QFile table(tablePath());
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        // An entry is a line with # number and title, then its text, in which an empty line is
        // kept, then a line of equal signs.
        table.write("#12 Bad Depth\nThe depth is out of range.\n\nCheck the collar.\n=====\n");
        table.close();
        CreateZardoz(tablePath(), logPath());
    }
    // Runs before the members are destroyed, so the log is let go while the temporary folder, the
    // clock value and haltCodes still exist.
    void TearDown() override { AppContext::instance().reset(); }

    QString tablePath() const { return dir.filePath("vornel.err"); }
    QString logPath() const { return dir.filePath("logs/Quendal8_log.txt"); }
    QStringList logLines() const
    {
        // Opens the file afresh each time, so only what has really been written is seen, not
        // entries still held back.
        QFile file(logPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).split('\n');
    }
    // The log without its five header lines and the final empty one.
    QStringList entries() const { return logLines().mid(5, logLines().size() - 6); }
    // Needs at least one request, and std::get throws if the latest one is not a message.
    const MessageRequest &lastMessage() const { return std::get<MessageRequest>(ui->requests().back()); }

    QTemporaryDir dir;
    ScriptedUiServices *ui = nullptr;
    TDateTime now = kStart;
    std::vector<int> haltCodes;
};

TEST_F(ZardozTest, LogHeaderAndEntriesWithAFixedClock)
{
    const QStringList header = logLines().mid(0, 5);
    EXPECT_EQ(header[0], DateTimeToStr(kStart, LocalFormatSettings()) +
                             ": log created for: " + QCoreApplication::applicationFilePath());
    EXPECT_EQ(header[1], "");
    EXPECT_EQ(header[2], "time (hours:minutes:seconds) -");
    EXPECT_EQ(header[3], "elapsed time (hours:minutes:seconds:milliseconds): message");
    EXPECT_EQ(header[4], QString(58, '-'));

    // 10:20:30 plus 1:02:03.004 gives the clock time 11:22:33 and the elapsed time 1:02:03:004 in
    // the entry below.
    now = kStart + (1 * 3600 + 2 * 60 + 3.004) / 86400.0;
    ZardozLog("first line\r\nsecond\nthird");
    now += 0.25 / 86400.0;
    ZardozLog("");  // a text without lines writes nothing
    ZardozLogFmt("value %d", {7});
    // Further lines of one text carry no time, just 26 blanks. The last entry counts from the
    // previous one: 250 ms. The empty text logged in between did not restart that count, or it
    // would read 0.
    EXPECT_EQ(entries(), QStringList({"11:22:33 - 1:02:03:004: first line", QString(26, ' ') + "second",
                                      QString(26, ' ') + "third", "11:22:33 - 0:00:00:250: value 7"}));
}

// The log is started whole through the checked writer: a failure names the
// system's reason, and a link planted at its name is replaced, never followed.
TEST_F(ZardozTest, StartingTheLogReportsTheReasonAndReplacesAPlantedLink)
{
    // Never created, so the link dangles; if the log were opened through the link, this file would
    // appear.
    const QString planted = dir.filePath("planted.txt");
    const QString link = dir.filePath("logs/linked_log.txt");
    ASSERT_TRUE(QFile::link(planted, link));
    AppContext::instance().reset();
    installUiServices(std::make_unique<ScriptedUiServices>());
    CreateZardoz(tablePath(), link);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFile::exists(planted));
    ZardozLog("entry");
    QFile written(link);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("entry"));

    AppContext::instance().reset();
    auto &scripted = static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    // Queued before CreateZardoz, since the failure notice is shown during that call.
    scripted.reply(mrOk);
    // Only the Sync step fails, with the system's "no space" code; 0 lets the other steps go
    // ahead.
    SetWriteFaultHook([](WriteStep step) { return step == WriteStep::Sync ? ENOSPC : 0; });
    CreateZardoz(tablePath(), logPath());
    // Taken out again at once so that later writes do not fail too.
    SetWriteFaultHook({});
    ASSERT_FALSE(scripted.requests().empty());
    const auto &message = std::get<MessageRequest>(scripted.requests().back());
    EXPECT_EQ(message.text, "Unable to create the log file: No space left on device\n" + logPath());
}

TEST_F(ZardozTest, StatusLinesAndProgress)
{
    TZardoz &z = *Zardoz();
    EXPECT_FALSE(z.Visible());
    ZardozProgress(5, 0);  // shows the window, changes nothing else
    EXPECT_TRUE(z.Visible());
    EXPECT_EQ(z.Progress(), 0);
    EXPECT_EQ(z.Caption(), "Please stand by ...");

    // 150 of 100 is held at 100 percent. The next call goes back down to 33 for 1 of 3, so
    // progress need not rise.
    ZardozProgress(150, 100);
    EXPECT_EQ(z.Progress(), 100);
    EXPECT_EQ(z.Caption(), "Processing 100%");
    ZardozProgress(1, 3);
    EXPECT_EQ(z.Progress(), 33);

    ZardozStatus("Copying a.ldat8 ...");
    ZardozStatusFmt("Copying %s ...", {"b.ldat8"});
    // A status text goes to two places, the window's lines and the log.
    EXPECT_EQ(z.Lines(), QStringList({"Copying a.ldat8 ...", "Copying b.ldat8 ..."}));
    EXPECT_TRUE(entries().last().endsWith(": Copying b.ldat8 ..."));

    // The cancel mark stays set until ZardozClose, which also hides the window, empties its lines
    // and puts progress back to 0.
    z.CancelButtonClick();
    EXPECT_TRUE(ZardozCancelled());
    ZardozClose();
    EXPECT_FALSE(ZardozCancelled());
    EXPECT_FALSE(z.Visible());
    EXPECT_TRUE(z.Lines().isEmpty());
    EXPECT_EQ(z.Progress(), 0);
}

TEST_F(ZardozTest, NoticesTakeTheirTextFromTheErrorTable)
{
    ui->reply(mrOk);
    ZardozError("Depth 12.5 at row 4", 12);
    const MessageRequest &n = lastMessage();
    EXPECT_EQ(n.kind, MessageKind::Error);
    EXPECT_EQ(n.caption, "Error: Bad Depth");
    const QString bar(76, '_');
    // With a number, the caller's text stands under a bar and the table's text follows it; without
    // one, as in the warning below, the text comes first and only the closing bar remains. The log
    // entry gets the caller's text and the number, not the table's text.
    EXPECT_EQ(n.text, "\n" + bar + "\nDepth 12.5 at row 4\nThe depth is out of range.\n\nCheck the collar.\n" + bar);
    ASSERT_EQ(n.commands.size(), 3u);
    EXPECT_EQ(n.commands[0].caption, "Cancel");
    EXPECT_EQ(n.commands[1].caption, "Continue");
    EXPECT_EQ(n.commands[2].caption, "Halt (Terminate Program)");
    EXPECT_TRUE(entries().last().endsWith(": ERROR: Depth 12.5 at row 4 (12)"));
    EXPECT_FALSE(ZardozCancelled());

    ui->reply(mrOk);
    ZardozWarning("plain text");
    EXPECT_EQ(lastMessage().caption, "Warning!");
    EXPECT_EQ(lastMessage().text, "plain text\n" + bar);

    ui->reply(mrOk);
    ZardozInformation("", 99);
    EXPECT_EQ(lastMessage().caption, "Information:");
    EXPECT_TRUE(lastMessage().text.startsWith("Error # 99 is not defined within error table file (" + tablePath() +
                                              ").\nPlease contact Halvorix.\n"));

    // The new path counts without creating Zardoz again, so the table is looked up when a notice
    // needs it.
    Zardoz()->Error_File_Path = dir.filePath("missing.err");
    ui->reply(mrOk);
    ZardozErrorNumber(3);
    EXPECT_TRUE(lastMessage().text.startsWith("Error: The \"Error Table\" (" + dir.filePath("missing.err") +
                                              ") is missing ..."));
    EXPECT_TRUE(lastMessage().text.contains("\nMessage Number = 3\n"));
}

TEST_F(ZardozTest, ErrorAnswersCancelAndHalt)
{
    ui->reply(mrCancel);
    ZardozError("x", 0);
    EXPECT_TRUE(ZardozCancelled());

    // Clears the mark left by the first answer; otherwise the next check would pass without the
    // second error doing anything.
    ZardozClose();
    ui->reply(mrAbort).reply(mrCancel);  // Halt, then Cancel in the question that follows
    ZardozError("x", 0);
    EXPECT_TRUE(ZardozCancelled());
    EXPECT_TRUE(haltCodes.empty());
    EXPECT_TRUE(lastMessage().text.startsWith("Abort should only be used when there is no other way"));

    // Halt has to be given twice, once in the notice and once in the question after it, before the
    // handler is called, and then it is called once.
    ui->reply(mrAbort).reply(mrAbort);
    ZardozError("x", 0);
    ASSERT_EQ(haltCodes.size(), 1u);
    EXPECT_NE(haltCodes[0], 0);  // a halted program reports a failure
}

TEST_F(ZardozTest, ConfirmAndBatchMode)
{
    ui->reply(mrNo);
    EXPECT_FALSE(ZardozConfirm("Overwrite?"));
    EXPECT_EQ(lastMessage().caption, "Confirm:");
    ui->reply(mrYes);
    EXPECT_TRUE(ZardozConfirm("Overwrite?"));

    TZardoz &z = *Zardoz();
    z.batch_mode = true;
    // Taken before the unattended calls, so an equal count afterwards proves that none of them
    // asked.
    const size_t asked = ui->requests().size();
    EXPECT_FALSE(ZardozConfirm("Overwrite?"));  // logged, never shown
    EXPECT_EQ(ZardozWarning("careful"), mrNone);
    ZardozError("broken", 12);
    EXPECT_EQ(ui->requests().size(), asked);
    // Only the error counts; the question and the warning before it leave the counter alone.
    EXPECT_EQ(z.batch_errors, 1);
    const QStringList log = entries();
    EXPECT_TRUE(log[log.size() - 3].endsWith(": Overwrite?"));
    EXPECT_TRUE(log[log.size() - 2].endsWith(": WARNING: careful"));
    EXPECT_TRUE(log[log.size() - 1].endsWith(": ERROR: broken (12)"));

    // Errors are shown again although batch_mode is still on, so an answer must be queued; the
    // error is counted as well, which makes 2.
    z.batch_type = btShowError;
    ui->reply(mrOk);
    ZardozError("shown anyway", 0);
    EXPECT_EQ(ui->requests().size(), asked + 1);
    EXPECT_EQ(z.batch_errors, 2);
}

// The log stays open between entries; whatever happens to the file at its
// path between two entries, the second is found at the path, and an entry of
// a notice (a window of its own) lands in order between the global window's.
TEST_F(ZardozTest, EveryEntryReachesTheFileAtTheLogPath)
{
    const QString moved = dir.filePath("logs/moved_log.txt");
    const struct {
        const char *what;
        std::function<void()> change;
    } changes[] = {
        {"nothing", [] {}},
        {"the file removed", [&] { QFile::remove(logPath()); }},
        {"the file moved away", [&] { QFile::rename(logPath(), moved); }},
        {"the file replaced whole", [&] { SaveFileAtomic(logPath(), "another run's log\n"); }},
        {"the log started anew", [] { Zardoz()->Init_Log(); }},
        {"a notice wrote in between",
         [] {
             // In batch mode the warning is only logged, so no answer has to be queued; the mode
             // is switched back for the entry that follows.
             ZardozGlobal().batch_mode = true;
             ZardozWarning("from a notice");
             ZardozGlobal().batch_mode = false;
         }},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.what);
        // Makes sure the log has been written to before the file is changed underneath it.
        ZardozStatus("before");
        change.change();
        ZardozStatus("after");
        const QStringList lines = QString::fromUtf8(ReadTestFile(logPath())).split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().endsWith(": after"));
        // Clears the target name, since QFile::rename does not overwrite an existing file.
        QFile::remove(moved);
    }
    // The row with the notice runs last, so its three entries are the end of the log.
    const QStringList log = entries();
    ASSERT_GE(log.size(), 3);
    EXPECT_TRUE(log[log.size() - 3].endsWith(": before"));
    EXPECT_TRUE(log[log.size() - 2].endsWith(": WARNING: from a notice"));

    // A new path takes the next entry; the old file keeps what it had.
    const QString other = dir.filePath("logs/other_log.txt");
    Zardoz()->Log_File_Path = other;
    ZardozLog("elsewhere");
    EXPECT_TRUE(ReadTestFile(other).contains(": elsewhere"));
    EXPECT_FALSE(ReadTestFile(logPath()).contains("elsewhere"));
}

// Within a batch the entries wait and go to the file together; however the
// batch's work goes on or ends, every entry reaches the log, in order, by the
// time it ends or a notice is shown.
TEST_F(ZardozTest, ABatchOfTheLogIsWrittenWholeHoweverItsWorkEnds)
{
    // Compares with the newest entry on disk; an empty log gives false rather than failing in
    // last().
    const auto endsWith = [this](const char *last) {
        const QStringList log = entries();
        return !log.isEmpty() && log.last().endsWith(QLatin1String(": ") + QLatin1String(last));
    };
    const struct {
        const char *what;
        std::function<void()> work;  // logs "inside" first
        const char *lastBefore;      // the last entry in the file while the batch is still open
    } cases[] = {
        {"status lines alone", [] { ZardozStatus("inside"); }, "start"},
        {"a nested batch ends first",
         [] {
             // Needs a name: an unnamed object would be destroyed at the end of its statement. Its
             // end must not write anything while the outer batch is open, hence "start" as the
             // last entry.
             const TZardozLogBatch nested;
             ZardozStatus("inside");
         },
         "start"},
        {"a notice is shown",
         [this] {
             // Showing a notice first writes what is waiting, so "inside" is on disk while the
             // batch is still open.
             ZardozStatus("inside");
             ui->reply(mrOk);
             ZardozWarning("told");
         },
         "inside"},
        {"an error is logged unattended",
         [] {
             ZardozStatus("inside");
             ZardozGlobal().batch_mode = true;
             // Unattended, the error is written at once together with the entry waiting before it;
             // number 0 adds no "(0)" to the text.
             ZardozError("failed", 0);
             ZardozGlobal().batch_mode = false;
         },
         "ERROR: failed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Logged outside a batch and therefore on disk at once, which gives each case a known last
        // entry.
        ZardozLog("start");
        {
            const TZardozLogBatch batch;
            c.work();
            EXPECT_TRUE(endsWith(c.lastBefore)) << entries().join('\n').toStdString();
            ZardozStatus("last");
            // Entries that were written early do not end the batch: the next one is held back
            // again until the block closes.
            EXPECT_FALSE(endsWith("last"));
        }
        EXPECT_TRUE(endsWith("last"));
        EXPECT_TRUE(entries().filter(": inside").size() >= 1);
    }

    // Work that throws out of its batch leaves its entries in the log.
    try {
        // Unwinding destroys the batch before the handler is entered, and that writes the waiting
        // entry.
        const TZardozLogBatch batch;
        ZardozStatus("before the failure");
        throw std::runtime_error("failure");
    } catch (const std::runtime_error &) {
    }
    EXPECT_TRUE(endsWith("before the failure"));

    // A batch of many entries is written as it goes, in bounded pieces, and
    // whole at its end.
    {
        const TZardozLogBatch batch;
        for (int i = 0; i < 5000; ++i)
            ZardozLog(QStringLiteral("entry %1").arg(i));
        // Read while the batch is open: some entries must be there already, but not all 5000.
        const QStringList written = entries().filter(": entry ");
        EXPECT_GT(written.size(), 0);
        EXPECT_LT(written.size(), 5000);
    }
    const QStringList written = entries().filter(": entry ");
    ASSERT_EQ(written.size(), 5000);
    // Matching each index shows that the pieces joined up in order, with nothing lost or written
    // twice.
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(written[i].endsWith(QStringLiteral(": entry %1").arg(i)));

    // The program's services going while a batch is open write it too.
    auto batch = std::make_unique<TZardozLogBatch>();
    ZardozLog("at the end");
    // The batch is still open here and is destroyed only when the test returns, so it must write
    // its entry now and also cope with ending after the services have gone.
    AppContext::instance().reset();
    EXPECT_TRUE(endsWith("at the end"));
}

TEST(ZardozHeadless, NoticesNeverWaitAndGoToTheLog)
{
    // No UI services are installed after this reset, which is what makes the run headless; the
    // error table named below does not exist either.
    AppContext::instance().reset();
    QTemporaryDir dir;
    CreateZardoz(dir.filePath("none.err"), dir.filePath("log.txt"));
    EXPECT_FALSE(ZardozConfirm("Delete everything?"));  // the cautious answer, at once
    ZardozError("disk full", 0);                        // Continue: nothing cancelled
    EXPECT_FALSE(ZardozCancelled());
    QFile file(dir.filePath("log.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(log.contains("Delete everything?"));
    EXPECT_TRUE(log.contains("ERROR: disk full"));
    // Lets go of the log before the temporary folder is removed at the end of the test.
    AppContext::instance().reset();
}

}  // namespace
