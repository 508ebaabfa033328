/*
 * Drives the update checker TUrlGrabber against a scripted site instead of a network, with message
 * answers queued ahead in ScriptedUiServices. A test sets the site's answers and the replies,
 * starts a check or download, and runs the event loop with settle(); then it compares the
 * requests, the messages, the state and the files on disk. FakeTransport notes each request in the
 * shared FakeSite and queues its answer, so nothing arrives before the loop turns. That gap lets
 * tests look at the state in mid-check. Replies have to be queued before the step that shows the
 * message.
 */
#include "shell/CheckForUpdate.h"

#include "platform/Paths.h"
#include "support/ScriptedUiServices.h"
#include "shell/HXStrings.h"
#include "shell/USIniFile.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// The first two addresses are what the checker has to build itself: the "q=1" handed to
// CheckforUpdate comes back as their query. The scheme matters too, since an http site is turned
// down before any request.
const QString kSite = QStringLiteral("https://updates.halvorix.example/");
const QString kVersionUrl = kSite + QStringLiteral("downloads/directtm.php?q=1");
const QString kLocationUrl = kSite + QStringLiteral("downloads/direct.php?q=1");
const QString kInstallerUrl = kSite + QStringLiteral("files/Q8Setup.exe");

// What the fake site answers for one address.
struct FakeAnswer {
    // Sent whole only by a plain answer. With an error, hold or cut just the first half goes out,
    // and with endless the body is one chunk of the stream.
    QByteArray body;
    QString error;         // the transfer fails with this message
    QString redirectTo;    // answered with a redirect instead
    bool hold = false;     // delivers a first part, then waits for ever (a slow download)
    bool endless = false;  // sends the body again and again, of no stated size, until stopped
    bool cut = false;      // ends without an error after the first part of the size announced
};

FakeAnswer served(const QByteArray &body)
{
    return FakeAnswer{body, QString(), QString(), false};
}
// The part is halved like any other body, so "partial" (7 bytes) delivers "par" before the error.
// An empty part serves as the answer for unknown addresses.
FakeAnswer failing(const QByteArray &part, const QString &error)
{
    return FakeAnswer{part, error, QString(), false};
}
FakeAnswer redirect(const QString &to)
{
    return FakeAnswer{QByteArray(), QString(), to, false};
}
FakeAnswer held(const QByteArray &body)
{
    return FakeAnswer{body, QString(), QString(), true};
}
FakeAnswer endless(const QByteArray &chunk)
{
    return FakeAnswer{chunk, QString(), QString(), false, true};
}

// State shared by the fixture, the transport and every transfer through a shared_ptr, so what a
// transfer recorded can still be read after it is gone.
struct FakeSite {
    QMap<QString, FakeAnswer> answers;
    QStringList requested;                 // every address asked, in order
    std::vector<TUrlGrabberState> states;  // the checker's state at each request
    // Not owned. SetUp fills it in after the grabber exists, because the grabber needs the
    // transport and the transport needs the site.
    TUrlGrabber *grabber = nullptr;
    // Set by any transfer and not reset within a test, so it tells that an abort happened, not
    // which transfer it was.
    bool aborted = false;
};

// Plays one answer through the transfer signals. An abort raises two flags: its own, which stops
// the sending, and the site's, which the test reads.
class FakeTransfer : public TUrlTransfer {
public:
    explicit FakeTransfer(std::shared_ptr<FakeSite> site) : m_site(std::move(site)) {}
    void Abort() override
    {
        m_aborted = true;
        m_site->aborted = true;
    }
    // Follows redirects first, then sends the body in two halves with progress around them. For
    // the 26 byte installer that is 13 bytes, a report of 13 of 26, then the other 13.
    void Deliver(const TTransferRequest &request)
    {
        QString url = request.Url.toString();
        // The hop limit ends a ring of redirects. An address without an answer becomes a 404 with
        // no redirect, which leaves the loop at once.
        for (int hops = 0; hops < 5; ++hops) {
            const FakeAnswer answer = m_site->answers.value(url, failing({}, QStringLiteral("404 Not Found")));
            if (answer.redirectTo.isEmpty())
                break;
            // The request's own rule is asked before each hop, with the target address. A refusal
            // ends the transfer with an error text, and the target's answer is never looked up.
            if (!request.AcceptRedirect(QUrl(answer.redirectTo))) {
                emit Finished(QStringLiteral("Redirect refused to ") + answer.redirectTo);
                return;
            }
            url = answer.redirectTo;
        }
        const FakeAnswer answer = m_site->answers.value(url, failing({}, QStringLiteral("404 Not Found")));
        // Endless is tested ahead of hold, cut and error, because a stream has no total and no
        // halves.
        if (answer.endless) {
            Stream(answer.body);
            return;
        }
        const qint64 total = answer.body.size();
        const QByteArray first = answer.body.left(total / 2);
        // The total is announced before the first byte. Progress is the one place where this fake
        // states a size, so a cut transfer can be recognised only by comparing against it.
        emit Progress(0, total);
        emit DataReceived(first);
        emit Progress(first.size(), total);
        // The flag is read after the signals because a receiver may call Abort while one of them
        // is being emitted. A held answer returns without Finished, so it stays open until it is
        // stopped.
        if (answer.hold || m_aborted)
            return;
        if (answer.cut) {
            // The empty text is the same ending a complete transfer gives. Only the count of bytes
            // received shows that half is missing.
            emit Finished(QString());
            return;
        }
        if (!answer.error.isEmpty()) {
            emit Finished(answer.error);
            return;
        }
        emit DataReceived(answer.body.mid(first.size()));
        emit Progress(total, total);
        emit Finished(QString());
    }

private:
    // One chunk per turn of the event loop, as from a network, until aborted;
    // a bound that no test reaches keeps a broken limit from running for ever.
    void Stream(const QByteArray &chunk, int sent = 0)
    {
        // The count is in chunks, not bytes, and is checked before sending, so an aborted stream
        // emits nothing more.
        if (m_aborted || sent == 100000)
            return;
        emit DataReceived(chunk);
        // The total of -1 stands for a size not stated. The cast makes the product 64 bits wide:
        // 100000 chunks of 65536 bytes would not fit an int.
        emit Progress(qint64(sent + 1) * chunk.size(), -1);
        // The transfer is the timer's context, so destroying it drops the pending turn. The chunk
        // is captured by value because the caller's reference may be gone by then.
        QTimer::singleShot(0, this, [this, chunk, sent] { Stream(chunk, sent + 1); });
    }

    std::shared_ptr<FakeSite> m_site;
    bool m_aborted = false;
};

// Hands out one FakeTransfer per request, all of them reading the same site.
class FakeTransport : public TUrlTransport {
public:
    explicit FakeTransport(std::shared_ptr<FakeSite> site) : m_site(std::move(site)) {}
    std::unique_ptr<TUrlTransfer> Get(const TTransferRequest &request) override
    {
        // Noted when asked, before any answer, so failed requests count as well. Redirect targets
        // do not appear here, because the transfer resolves them itself.
        m_site->requested << request.Url.toString();
        // Captures the state at the moment of the request, which shows that the checker changes
        // state before it asks. Without a grabber set, gsIdle is recorded.
        m_site->states.push_back(m_site->grabber ? m_site->grabber->State() : gsIdle);
        // The caller becomes the owner, while the timer keeps a raw pointer. As the transfer is
        // also the timer's context, destroying it early cancels the queued Deliver.
        auto transfer = std::make_unique<FakeTransfer>(m_site);
        // Answers arrive later, as from a network.
        QTimer::singleShot(0, transfer.get(), [t = transfer.get(), request] { t->Deliver(request); });
        return transfer;
    }

private:
    std::shared_ptr<FakeSite> m_site;
};

// A notice dialog that answers at once with a fixed result and keeps the two dates it was given,
// so a test can see what the user would have been shown.
class FakeNotice : public IUpdateForm {
public:
    FakeNotice(ModalResult result, QString folder) : m_result(result), m_answerFolder(std::move(folder)) {}
    // A folder given to the constructor acts as the user's own choice and wins over the one the
    // checker set. An empty one leaves the checker's folder unchanged.
    QString GetDownloadFolder() const override { return m_answerFolder.isEmpty() ? m_folder : m_answerFolder; }
    void SetDownloadFolder(const QString &value) override { m_folder = value; }
    void SetCurrentVersion(TDateTime value) override { local = value; }
    void SetWebVersion(TDateTime value) override { web = value; }
    void SetVersionDateFormat(const QString &) override {}
    ModalResult ShowModal() override { return m_result; }
    TDateTime local = 0, web = 0;

private:
    ModalResult m_result;
    QString m_folder;
    QString m_answerFolder;
};

// The default date is read by the checker as 16 March 2017. The size of 24 ends up in
// InstFileSize, while the installer served has 26 bytes; a download completes without the two
// agreeing.
QByteArray versionAnswer(const char *date = "2017-03-16 10:22 16 3 2017")
{
    return QByteArray("<html><body>FileName: Q8Setup.exe<br>FileSize: 24<br>FileDate: ") + date + "<br></body></html>";
}

// Every test starts with its own home, site and grabber, set up so that an unchanged check finds a
// newer version and downloads it. Tests alter just the part they are about.
class UrlGrabberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The installed services are owned elsewhere; ui is a plain pointer to them for queuing
        // replies and reading messages.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        site->answers[kVersionUrl] = served(versionAnswer());
        // The link is relative and spelled differently from the FileName in the version answer.
        // The request and the saved file must follow the link, so the answer below is registered
        // under "q8setup.EXE".
        site->answers[kLocationUrl] = served("<p><a href=\"/files/q8setup.EXE\">Download</a></p>");
        site->answers[QStringLiteral("https://updates.halvorix.example/files/q8setup.EXE")] =
            served("installer bytes 0123456789");
        grabber = std::make_unique<TUrlGrabber>(std::make_unique<FakeTransport>(site));
        site->grabber = grabber.get();
        grabber->SiteBase = kSite;
        grabber->DownloadFolder = home.path() + QStringLiteral("/downloads");
        grabber->PersonalFolder = home.path();
        // Older than the date the site reports, so an update is due by default. Tests that want no
        // update set 16 March 2017 instead.
        grabber->SetExecDate(EncodeDate(2016, 1, 1));
        // Reads the member on every call, so a test can take the connection away after SetUp.
        grabber->Connected = [this] { return connected; };
        // With no program for the file type, a finished download is a plain notice answered with
        // mrOk. When one exists the message becomes a question.
        grabber->HasAssociation = [](const QString &) { return false; };
        grabber->OpenFolder = [this](const QString &folder) { openedFolders << folder; };
        // ShowUpdateForm fills the notice and sets go from its result. The dates are copied out
        // afterwards because the notice lives only for this call.
        grabber->OnFoundNewer = [this](TUrlGrabber &sender, bool &go, const QString &folder) {
            FakeNotice notice(noticeAnswer, QString());
            sender.ShowUpdateForm(notice, go, folder);
            noticeDates = {notice.local, notice.web};
        };
    }

    // Lets the fake site answer everything it can.
    void settle()
    {
        // One check takes several turns, since each answer may lead to the next request. Deferred
        // deletions are sent by hand because processEvents alone leaves them waiting when no event
        // loop is running. The turns do not wait for the clock, so time limits need qWaitFor.
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The list grows over the whole test. With several checks in one test, the newest message is
    // last() or a higher index.
    QStringList messages() const { return ui->messages(); }

    TestHome home;
    ScriptedUiServices *ui = nullptr;
    std::shared_ptr<FakeSite> site = std::make_shared<FakeSite>();
    // Declared after home and site and therefore destroyed before them, while the folder and the
    // answers still exist.
    std::unique_ptr<TUrlGrabber> grabber;
    bool connected = true;
    ModalResult noticeAnswer = mrOk;
    // The running version's date first, the site's date second, as last shown in the notice.
    std::pair<TDateTime, TDateTime> noticeDates;
    QStringList openedFolders;
};

TEST_F(UrlGrabberTest, NewerVersionFoundLocatedAndDownloaded)
{
    ui->reply(mrOk).reply(mrOk);  // the background notice, "Download is complete."
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    // The request goes out inside the call, but its answer waits for the event loop, so the first
    // state can still be seen here.
    EXPECT_EQ(grabber->State(), gsGetDate);
    EXPECT_TRUE(grabber->IsRunning());
    settle();

    EXPECT_EQ(site->requested, (QStringList{kVersionUrl, kLocationUrl,
                                            QStringLiteral("https://updates.halvorix.example/files/q8setup.EXE")}));
    EXPECT_EQ(site->states, (std::vector<TUrlGrabberState>{gsGetDate, gsGetLocation, gsGetInstall}));
    EXPECT_EQ(grabber->State(), gsIdle);
    EXPECT_FALSE(grabber->IsRunning());
    EXPECT_EQ(noticeDates.first, EncodeDate(2016, 1, 1));
    EXPECT_EQ(noticeDates.second, EncodeDate(2017, 3, 16));
    EXPECT_EQ(grabber->InstFileSize, 24);

    // The name comes from the last part of the link, with its spelling, not from the FileName in
    // the version answer.
    const QString file = home.path() + QStringLiteral("/downloads/q8setup.EXE");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("installer bytes 0123456789"));
    EXPECT_EQ(grabber->StFilename(), file);
    EXPECT_EQ(grabber->StExecDate(), EncodeDate(2017, 3, 16));
    // Trunc drops the time of day, so the recorded file date is a whole day.
    EXPECT_EQ(grabber->StFileDate(), double(Trunc(Now())));
    EXPECT_EQ(grabber->ProgressPosition(), 100);
    EXPECT_EQ(grabber->ProgressText(), QStringLiteral("Downloading file: q8setup.EXE"));
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("The download of the new Installation file")));
    EXPECT_TRUE(messages()[1].startsWith(QStringLiteral("Download is complete.\r")));
}

// One version answer with the way the check is started and the single message, if any, it may lead
// to.
struct AnswerCase {
    const char *name;
    QByteArray answer;
    bool silent;
    bool suppress;
    const char *message;  // nullptr: nothing shown
};

// Adding the parameter interface lets the cases use the same fixture and SetUp as the plain tests.
class UrlGrabberAnswers : public UrlGrabberTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(UrlGrabberAnswers, ReportsWhatTheVersionAnswerMeans)
{
    const AnswerCase &c = GetParam();
    // Same day as the default answer, so that answer means there is nothing newer.
    grabber->SetExecDate(EncodeDate(2017, 3, 16));
    site->answers[kVersionUrl] = served(c.answer);
    // A reply is queued only where a message is due.
    if (c.message)
        ui->reply(mrOk);
    grabber->SuppressResults = c.suppress;
    grabber->CheckforUpdate(c.silent, QStringLiteral("q=1"), QString());
    settle();
    EXPECT_EQ(site->requested, QStringList{kVersionUrl}) << "nothing fetched beyond the version";
    EXPECT_EQ(messages(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
    EXPECT_EQ(grabber->State(), gsIdle);
}

// An answer that is up to date is reported unless the check is silent. A date with a two-digit
// year, such as "1 1 16 3 17", counts as no details, and SuppressResults hides that message. The
// names become part of the test names, so they have to be letters and digits without spaces.
INSTANTIATE_TEST_SUITE_P(
    Answers, UrlGrabberAnswers,
    ::testing::Values(
        AnswerCase{"SameDayLoud", versionAnswer(), false, false, "You are currently using the most recent version."},
        AnswerCase{"SameDaySilent", versionAnswer(), true, false, nullptr},
        AnswerCase{"ShortDate", versionAnswer("1 1 16 3 17"), false, false,
                   "Unable to obtain details for a more recent version of the software on the Halvorix web site."},
        AnswerCase{"ShortDateSuppressed", versionAnswer("1 1 16 3 17"), false, true, nullptr},
        AnswerCase{"SilentAndSuppressedIgnored", versionAnswer("1 1 16 3 17"), true, true, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UrlGrabberTest, DeclinedNoticeFetchesNothingMore)
{
    // The notice returns mrCancel, which leaves go false: the check ends before the installer's
    // location is asked for.
    noticeAnswer = mrCancel;
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    settle();
    EXPECT_EQ(site->requested, QStringList{kVersionUrl});
    EXPECT_TRUE(grabber->InstFilename.isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(UrlGrabberTest, WithoutAnyNoticeWindowNothingIsFetchedUnasked)
{
    // Neither the event nor a form factory is set now, so nobody can agree to the download and the
    // check ends after the version.
    grabber->OnFoundNewer = nullptr;
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    settle();
    EXPECT_EQ(site->requested, QStringList{kVersionUrl});

    int shown = 0;
    // The factory is used when no OnFoundNewer handler is set. Its notice declines but returns
    // "/chosen" as the folder.
    grabber->UpdateFormFactory = [&] {
        ++shown;
        return std::unique_ptr<IUpdateForm>(std::make_unique<FakeNotice>(mrCancel, QStringLiteral("/chosen")));
    };
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    settle();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(grabber->DownloadFolder, QStringLiteral("/chosen")) << "the folder left in the dialog, also on skip";
}

TEST_F(UrlGrabberTest, InstallerAddressesOffTheSiteAreRefused)
{
    // The address is secure but on another host. It is refused before a request is made, so the
    // list of requests ends with the location page.
    site->answers[kLocationUrl] = served("<a href=\"https://elsewhere.example/files/Q8Setup.exe\">");
    ui->reply(mrOk);
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    settle();
    EXPECT_EQ(site->requested, (QStringList{kVersionUrl, kLocationUrl}));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("The address is not on the update site")))
        << messages()[0].toStdString();
    EXPECT_EQ(grabber->State(), gsIdle);
}

TEST_F(UrlGrabberTest, RedirectsFollowedOnlyOnTheSite)
{
    // First a redirect that stays on the secure site. With equal dates the check ends after the
    // version, and the message proves that the redirected page was read.
    site->answers[kVersionUrl] = redirect(kSite + QStringLiteral("v2/directtm.php"));
    site->answers[kSite + QStringLiteral("v2/directtm.php")] = served(versionAnswer());
    grabber->SetExecDate(EncodeDate(2017, 3, 16));
    ui->reply(mrOk);
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    settle();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("You are currently using the most recent version.")});

    // Same host, but plain http, which is enough for a refusal.
    site->answers[kVersionUrl] = redirect(QStringLiteral("http://updates.halvorix.example/downloads/directtm.php"));
    ui->reply(mrOk);
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    settle();
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].startsWith(QStringLiteral("An error occured during the download:\rRedirect refused")));
    // A failure while asking for the version ends in gsIdle here, unlike a failed installer
    // download, which ends in gsError.
    EXPECT_EQ(grabber->State(), gsIdle);
}

TEST_F(UrlGrabberTest, FailedInstallerDownloadLeavesNoFile)
{
    site->answers[QStringLiteral("https://updates.halvorix.example/files/q8setup.EXE")] =
        failing("partial", QStringLiteral("Connection closed"));
    // One reply for the background notice and one for the error.
    ui->reply(mrOk).reply(mrOk);
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    settle();
    EXPECT_EQ(grabber->State(), gsError);
    EXPECT_EQ(messages().last(), QStringLiteral("An error occured during the download:\rConnection closed"));
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/downloads/q8setup.EXE")));
    EXPECT_TRUE(grabber->StFilename().isEmpty());
}

// A connection closed early, without an error, leaves part of the file: it is
// no download, and nothing of it stays.
TEST_F(UrlGrabberTest, AnInstallerCutShortLeavesNoFile)
{
    // 26 bytes are announced and 13 delivered, which are the numbers expected in the message.
    FakeAnswer cut = served("installer bytes 0123456789");
    cut.cut = true;
    site->answers[QStringLiteral("https://updates.halvorix.example/files/q8setup.EXE")] = cut;
    ui->reply(mrOk).reply(mrOk);
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    settle();
    EXPECT_EQ(grabber->State(), gsError);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().contains(QStringLiteral("ended after 13 of the 26 bytes announced")))
        << messages().last().toStdString();
    // Hidden files are listed too, so a temporary file left under a hidden name would also fail
    // the test.
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/downloads")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(grabber->StFilename().isEmpty());
}

// The site's answers and the installer are capped at what an update can be,
// and a transfer that does not finish is stopped, each with its reason.
TEST_F(UrlGrabberTest, OverLongAndEndlessTransfersAreStoppedAndReported)
{
    const QString installerUrl = QStringLiteral("https://updates.halvorix.example/files/q8setup.EXE");
    struct Case {
        const char *name;
        QString url;
        FakeAnswer answer;
        TTransferLimits limits;
        const char *reason;
    };
    // The last value is the time limit in milliseconds: 50 appears in the message as 0.05 seconds.
    const TTransferLimits shortTime{MaxUpdateAnswerBytes, MaxUpdateDownloadBytes, 50};
    // Lowers the installer's limit to 65536 bytes so that the stream passes it soon; 16 chunks of
    // 4096 reach it exactly and the 17th goes over.
    const TTransferLimits smallDownload{MaxUpdateAnswerBytes, 64 * 1024, 60000};
    // The first answer is one byte over the limit of 1048576. The endless answer reaches the limit
    // with 16 chunks of 65536 bytes and passes it with the 17th. Empty braces keep the default
    // limits.
    const Case cases[] = {
        {"answer larger than an update's",
         kVersionUrl,
         served(QByteArray(MaxUpdateAnswerBytes + 1, 'x')),
         {},
         "is larger than 1048576 bytes"},
        {"answer without end", kVersionUrl, endless(QByteArray(64 * 1024, 'x')), {}, "is larger than 1048576 bytes"},
        {"answer that never completes", kVersionUrl, held(versionAnswer()), shortTime, "for 0.05 seconds"},
        {"installer without end", installerUrl, endless(QByteArray(4096, 'x')), smallDownload,
         "is larger than 65536 bytes"},
        {"installer that stalls", installerUrl, held("slow installer bytes"), shortTime, "for 0.05 seconds"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what an earlier case put at the version address, since the installer cases need a
        // good version answer first. It must come before the case's own answer, which may replace
        // it again.
        site->answers[kVersionUrl] = served(versionAnswer());
        site->answers[c.url] = c.answer;
        grabber->Limits = c.limits;
        // The installer cases show two messages, the background notice and then the error.
        ui->reply(mrOk).reply(mrOk);
        grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
        // The time limits run on the real clock, which settle() does not wait for. Ten seconds is
        // the ceiling, after which a transfer that was not stopped fails the test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !grabber->IsRunning(); }, 10000));
        settle();
        ASSERT_FALSE(messages().isEmpty());
        const QString shown = messages().last();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("An error occured during the download:\r"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.url)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String(c.reason))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("the transfer was stopped."))) << shown.toStdString();
        EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/downloads/q8setup.EXE")));
        EXPECT_TRUE(grabber->StFilename().isEmpty());
        grabber->Stop();
    }
}

TEST_F(UrlGrabberTest, SlowDownloadCancelledOnClose)
{
    // Of 20 bytes 10 arrive and the transfer then stays open, which gives the progress of 50
    // below.
    site->answers[QStringLiteral("https://updates.halvorix.example/files/q8setup.EXE")] = held("slow installer bytes");
    ui->reply(mrOk);
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    settle();
    ASSERT_TRUE(grabber->IsRunning());
    EXPECT_EQ(grabber->State(), gsGetInstall);
    EXPECT_EQ(grabber->ProgressPosition(), 50);

    // Answering no keeps the download and refuses the close.
    ui->reply(mrNo);
    bool canClose = true;
    grabber->CloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_TRUE(grabber->IsRunning());

    ui->reply(mrYes);
    // Set again because the refused close left it false; the second query must leave it true.
    canClose = true;
    grabber->CloseQuery(canClose);
    settle();
    EXPECT_TRUE(canClose);
    EXPECT_FALSE(grabber->IsRunning());
    EXPECT_TRUE(site->aborted);
    EXPECT_TRUE(grabber->InstFilename.isEmpty());
    EXPECT_EQ(grabber->State(), gsIdle);
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/downloads")).entryList(QDir::Files).isEmpty())
        << "no partial file left";
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Download is still running")));
}

TEST_F(UrlGrabberTest, SecondCheckWhileRunningStartsNothing)
{
    // Held, so the first check is still open after settle() and no later request can come from it.
    site->answers[kVersionUrl] = held(versionAnswer());
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    ui->reply(mrOk);
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "There is already a download in process, please try again when this one completes.")});
    settle();
    EXPECT_EQ(site->requested, QStringList{kVersionUrl});
    // A held transfer does not end by itself, so the test ends it.
    grabber->Stop();
}

TEST_F(UrlGrabberTest, NoSiteNoSecureSiteNoConnection)
{
    // Each refusal in this test is decided inside the call, so the messages are there without
    // settle() and no request is recorded.
    grabber->SiteBase.clear();
    grabber->CheckforUpdate(true, QStringLiteral("q=1"), QString());
    EXPECT_TRUE(messages().isEmpty()) << "a silent check without a site says nothing";
    ui->reply(mrOk);
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("No update site is set")));

    grabber->SiteBase = QStringLiteral("http://updates.halvorix.example/");
    ui->reply(mrOk);
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Only secure (https) addresses")));

    grabber->SiteBase = kSite;
    connected = false;
    ui->reply(mrOk);
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    EXPECT_EQ(grabber->State(), gsDisconnected);
    EXPECT_EQ(messages().last(), QStringLiteral("It appears you do not have a connection to the Internet."));
    EXPECT_TRUE(site->requested.isEmpty());
}

TEST_F(UrlGrabberTest, DownloadOnRequestIntoItsDestination)
{
    // The host is not the update site's. A download asked for by address is not bound to that
    // site, but it still has to be https.
    const QString url = QStringLiteral("https://help.halvorix.example/archive/QD8WebHelp.zip");
    site->answers[url] = served("zip bytes");
    // With a program for .zip the completion message asks whether to open the file. On yes the
    // path is handed out through the FileHandOff signal.
    grabber->HasAssociation = [](const QString &extension) { return extension == QStringLiteral(".zip"); };
    QStringList handed;
    QObject::connect(grabber.get(), &TUrlGrabber::FileHandOff, [&](const QString &path) { handed << path; });
    const QString destination = home.path() + QStringLiteral("/help/QD8WebHelp.zip");
    ui->reply(mrYes);
    grabber->DownloadAFile(QStringLiteral("QD8WebHelp.zip"), url, destination);
    EXPECT_EQ(grabber->State(), gsGetOther);
    settle();
    // Each entry has the form name=folder, and the folder is the destination without its file
    // name.
    EXPECT_EQ(grabber->DestList,
              QStringList{QStringLiteral("QD8WebHelp.zip=") + home.path() + QStringLiteral("/help")});
    const QString file = home.path() + QStringLiteral("/help/QD8WebHelp.zip");
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Download is complete, do you wish to open it?\r") + file});
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0], file);
    EXPECT_EQ(grabber->State(), gsIdle);

    // An empty address is refused in the call itself, while the http one below ends in gsError.
    ui->reply(mrOk);
    grabber->DownloadAFile(QStringLiteral("x.zip"), QString(), QString());
    EXPECT_EQ(messages().last(), QStringLiteral("No URL was specified."));
    ui->reply(mrOk);
    grabber->DownloadAFile(QStringLiteral("x.zip"), QStringLiteral("http://help.halvorix.example/x.zip"), QString());
    settle();
    EXPECT_TRUE(messages().last().contains(QStringLiteral("Only secure (https) addresses")));
    EXPECT_EQ(grabber->State(), gsError);
}

// A download the disk refuses is an error with the file's name and the
// system's reason, never "Download is complete."; an earlier file stays.
TEST_F(UrlGrabberTest, ADownloadTheDiskRefusesIsReportedAndKeepsTheEarlierFile)
{
    const QString url = QStringLiteral("https://help.halvorix.example/archive/QD8WebHelp.zip");
    const QString file = home.path() + QStringLiteral("/help/QD8WebHelp.zip");
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/help")));
    {
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier help");
    }
    struct Case {
        const char *title;
        QByteArray body;
        // The step of saving at which the simulated disk error occurs.
        WriteStep failing;
    };
    // The first body is 2 MiB, large enough to be written while data still arrives. The 9 bytes of
    // the others reach the disk only at the end, at the write or at the sync.
    const Case cases[] = {
        {"refused while arriving", QByteArray(2 << 20, 'z'), WriteStep::Write},
        {"refused when complete", "zip bytes", WriteStep::Write},
        {"refused when forced to disk", "zip bytes", WriteStep::Sync},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        site->answers[url] = served(c.body);
        // The hook returns an error number for the chosen step and 0 to let the others pass.
        SetWriteFaultHook([&c](WriteStep step) { return step == c.failing ? ENOSPC : 0; });
        ui->reply(mrOk);
        grabber->DownloadAFile(QStringLiteral("QD8WebHelp.zip"), url, file);
        settle();
        // Cleared before the first ASSERT, which may leave the test early. The hook refers to c
        // and would otherwise outlive it and disturb later writes.
        SetWriteFaultHook({});
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_EQ(messages().last(), QStringLiteral("An error occured during the download:\rCannot save \"%1\": %2")
                                         .arg(file, QString::fromLocal8Bit(std::strerror(ENOSPC))));
        EXPECT_EQ(grabber->State(), gsError);
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("earlier help"));
        // Exactly the earlier file may remain, so a temporary file, hidden or not, counts as a
        // failure.
        EXPECT_EQ(QDir(home.path() + QStringLiteral("/help")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("QD8WebHelp.zip")});
    }
}

TEST_F(UrlGrabberTest, InstallNewVersionNeverRunsTheFile)
{
    grabber->DownloadFolder = home.path() + QStringLiteral("/downloads");
    grabber->InstFilename = QStringLiteral("Q8Setup.exe");
    ui->reply(mrOk);
    // The file is not started: its folder is opened and its full path is shown. InstFilename is
    // then emptied, which is why the second call does nothing.
    grabber->InstallNewVersion(true);
    EXPECT_EQ(openedFolders, QStringList{home.path() + QStringLiteral("/downloads")});
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(home.path() + QStringLiteral("/downloads/Q8Setup.exe")));
    EXPECT_TRUE(grabber->InstFilename.isEmpty());
    grabber->InstallNewVersion(true);
    EXPECT_EQ(openedFolders.size(), 1) << "nothing without an installer";
}

// An installer downloaded earlier, as the settings file records it.
QString recordInstaller(const QString &home, TUSIniFile &ini, const QString &fileDate)
{
    // Creates a real file dated today, because reading the record back checks both that the file
    // exists and that its date matches. Passing another fileDate makes the two disagree.
    const QString folder = home + QStringLiteral("/downloads");
    QDir().mkpath(folder);
    const QString installer = folder + QStringLiteral("/Q8Setup.exe");
    QFile file(installer);
    if (file.open(QIODevice::WriteOnly))
        file.write("x");
    ini.WriteString(QStringLiteral("General"), QStringLiteral("INSTALL_FILE"), installer);
    ini.WriteString(QStringLiteral("General"), QStringLiteral("INSTALL_FILEDATE"), fileDate);
    ini.WriteString(QStringLiteral("General"), QStringLiteral("INSTALL_EXECDATE"), QStringLiteral("3/16/2017"));
    return installer;
}

QString today()
{
    // The settings file keeps dates in the US form, as in 3/16/2017.
    return DateToStr(double(Trunc(Now())), USFormatSettings());
}

TEST_F(UrlGrabberTest, InstallInfoRoundTrip)
{
    TUSIniFile ini(home.filePath(QStringLiteral("install.ini")));
    const QString installer = recordInstaller(home.path(), ini, today());
    // Set to another folder first, to show that reading replaces it. The stored full path is split
    // into InstFilename and DownloadFolder.
    grabber->DownloadFolder = home.path();
    grabber->ReadInstallInfo(&ini, QStringLiteral("GENERAL"));
    EXPECT_EQ(grabber->InstFilename, QStringLiteral("Q8Setup.exe"));
    EXPECT_EQ(grabber->DownloadFolder, QFileInfo(installer).absolutePath());
    EXPECT_EQ(grabber->StExecDate(), EncodeDate(2017, 3, 16));
    grabber->SaveInstallInfo(&ini, QStringLiteral("General"));
    // A second reader opens the file by name, so the values must have reached the disk. The
    // section is found as "GENERAL" although it was written as "General".
    TUSIniFile onDisk(ini.FileName());
    EXPECT_EQ(onDisk.ReadString(QStringLiteral("GENERAL"), QStringLiteral("INSTALL_FILE"), QString()), installer);
    EXPECT_EQ(onDisk.ReadString(QStringLiteral("GENERAL"), QStringLiteral("INSTALL_FILEDATE"), QString()), today());
    EXPECT_EQ(onDisk.ReadString(QStringLiteral("GENERAL"), QStringLiteral("INSTALL_EXECDATE"), QString()),
              QStringLiteral("3/16/2017"));
}

TEST_F(UrlGrabberTest, InstallerGoneOrChangedIsForgotten)
{
    struct Case {
        const char *name;
        bool removeFile;
        QString fileDate;
    };
    // One case removes the file and the other records a date the file does not have. Either is
    // enough to drop the record.
    const Case cases[] = {{"file gone", true, today()}, {"date changed", false, QStringLiteral("1/2/2020")}};
    for (const Case &c : cases) {
        TUSIniFile ini(home.filePath(QStringLiteral("install.ini")));
        const QString installer = recordInstaller(home.path(), ini, c.fileDate);
        if (c.removeFile)
            QFile::remove(installer);
        // A name left from before has to be cleared as well, not just the entries in the settings
        // file.
        grabber->InstFilename = QStringLiteral("stale.exe");
        grabber->ReadInstallInfo(&ini, QStringLiteral("GENERAL"));
        EXPECT_TRUE(grabber->InstFilename.isEmpty()) << c.name;
        TUSIniFile cleared(ini.FileName());
        // The default "?" tells an emptied entry from a missing one: the key must exist and hold
        // nothing.
        EXPECT_EQ(cleared.ReadString(QStringLiteral("GENERAL"), QStringLiteral("INSTALL_FILE"), QStringLiteral("?")),
                  QString())
            << c.name;
        // This is date value zero in the US form, so the cleared date is written as 0 rather than
        // removed.
        EXPECT_EQ(cleared.ReadString(QStringLiteral("GENERAL"), QStringLiteral("INSTALL_FILEDATE"), QString()),
                  QStringLiteral("12/30/1899"))
            << c.name;
    }
}

TEST_F(UrlGrabberTest, EarlierDownloadOfferedInsteadOfFetchingAgain)
{
    TUSIniFile ini(home.filePath(QStringLiteral("install.ini")));
    // Recorded for version 3/16/2017, the same day the site reports, and with a file date that
    // matches.
    const QString installer = recordInstaller(home.path(), ini, today());
    grabber->ReadInstallInfo(&ini, QStringLiteral("General"));

    QStringList handed;
    QObject::connect(grabber.get(), &TUrlGrabber::FileHandOff, [&](const QString &path) { handed << path; });
    ui->reply(mrYes);
    grabber->CheckforUpdate(false, QStringLiteral("q=1"), QString());
    settle();
    // The version is still asked for, but on yes the existing file is handed over and neither the
    // location nor the installer is requested.
    EXPECT_EQ(site->requested, QStringList{kVersionUrl});
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("A previously downloaded installation exists.")));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0], installer);
}

}  // namespace
