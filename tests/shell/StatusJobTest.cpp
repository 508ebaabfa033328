// A job beside the window: its work runs on a thread of its own, and what
// it reports, its progress and its end reach the status window on the
// window's thread, in the order the work gave them, without the window's
// thread ever letting input through inside them.

#include "shell/StatusJob.h"

#include "platform/AppContext.h"
#include "shell/StatusRuns.h"
#include "shell/ZardozFrm.h"
#include "support/ScriptedUiServices.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <future>
#include <map>
#include <stdexcept>
#include <variant>
#include <vector>

namespace {

bool OnTheWindowsThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The runs beside the window as the user sees them: what they show, in
// order, and whether any of it came from another thread or let input
// through. The user presses a run's Cancel when its gauge reaches cancelAt
// percent.
class WatchingStatusView : public TZardozView {
public:
    WatchingStatusView()
    {
        ZardozGlobal().SetView(this);
        TStatusRuns &runs = TStatusRuns::Instance();
        m_connections = {
            QObject::connect(&runs, &TStatusRuns::RunAdded,
                             [this](TStatusRun *run) {
                                 Seen();
                                 Shown.push_back(run->Title());
                                 m_linesSeen[run] = 0;
                             }),
            QObject::connect(&runs, &TStatusRuns::RunChanged,
                             [this](TStatusRun *run) {
                                 Seen();
                                 for (qsizetype &seen = m_linesSeen[run]; seen < run->Lines().size(); ++seen)
                                     Shown.push_back(run->Lines()[seen]);
                             }),
            QObject::connect(&runs, &TStatusRuns::RunProgressed,
                             [this](TStatusRun *run) {
                                 Shown.push_back(QString::number(run->Progress()) + u'%');
                                 if (CancelAt > 0 && run->Progress() >= CancelAt)
                                     run->Cancel();
                             }),
        };
    }
    ~WatchingStatusView() override
    {
        for (const QMetaObject::Connection &connection : m_connections)
            QObject::disconnect(connection);
        ZardozGlobal().SetView(nullptr);
    }

    void ShowStatus() override { Seen(); }
    void AddLine(const QString &) override { Seen(); }
    void SetProgress(int) override { Seen(); }
    void SetCaption(const QString &) override { Seen(); }
    void Clear() override { Seen(); }
    void HideStatus() override { Seen(); }
    void SetBusyCursor(bool) override { Seen(); }
    void ProcessEvents() override
    {
        Seen();
        ++Pumped;
    }

    void Seen()
    {
        if (!OnTheWindowsThread())
            ++FromOtherThreads;
    }

    std::vector<QString> Shown;
    int CancelAt = 0;
    int Pumped = 0;
    int FromOtherThreads = 0;

private:
    std::vector<QMetaObject::Connection> m_connections;
    std::map<TStatusRun *, qsizetype> m_linesSeen;
};

// A fresh program context with a status window of its own.
class StatusJobScope {
public:
    StatusJobScope()
    {
        AppContext::instance().reset();
        installUiServices(std::make_unique<ScriptedUiServices>());
        CreateZardoz(m_dir.filePath(QStringLiteral("err")), m_dir.filePath(QStringLiteral("log.txt")));
    }
    ~StatusJobScope() { AppContext::instance().reset(); }

private:
    QTemporaryDir m_dir;
};

class StatusJobTest : public ::testing::Test {
protected:
    StatusJobScope scope;
};

TEST_F(StatusJobTest, StartReturnsWhileTheWorkRunsOnAThreadOfItsOwn)
{
    WatchingStatusView view;
    std::promise<void> started;
    const std::shared_future<void> mayEnd = started.get_future().share();
    bool workOnTheWindowsThread = true;
    std::vector<TStatusJobEnd> ends;
    bool endOnTheWindowsThread = false;
    TStatusJob::Start(
        QStringLiteral("Exporting Well.png"),
        [&, mayEnd](const TStatusJob::Progress &progress) {
            workOnTheWindowsThread = OnTheWindowsThread();
            mayEnd.wait();
            ZardozStatus(QStringLiteral("first page"));
            progress(1, 2);
            ZardozLog(QStringLiteral("only in the log"));
            ZardozStatus(QStringLiteral("second page"));
            progress(2, 2);
        },
        [&](const TStatusJobEnd &end) {
            endOnTheWindowsThread = OnTheWindowsThread();
            ends.push_back(end);
        });
    // Start has returned, and the work waits for it to have returned.
    EXPECT_EQ(TStatusJob::Running(), 1);
    EXPECT_TRUE(ends.empty());
    started.set_value();
    TStatusJob::WaitForAll();

    EXPECT_FALSE(workOnTheWindowsThread);
    EXPECT_TRUE(endOnTheWindowsThread);
    EXPECT_EQ(view.Shown,
              (std::vector<QString>{QStringLiteral("Exporting Well.png"), QStringLiteral("first page"),
                                    QStringLiteral("50%"), QStringLiteral("second page"), QStringLiteral("100%")}));
    EXPECT_EQ(view.FromOtherThreads, 0);
    EXPECT_EQ(view.Pumped, 0) << "nothing lets input through inside the job's reports";
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].Done);
    EXPECT_FALSE(ends[0].Cancelled);
    EXPECT_EQ(ends[0].PagesDone, 2);
    EXPECT_EQ(ends[0].PagesTotal, 2);
    EXPECT_FALSE(ZardozGlobal().Visible()) << "the program's status window is not the job's";
    // The work told something: its run stays listed, finished, with what it told.
    ASSERT_EQ(TStatusRuns::Instance().Runs().size(), 1u);
    EXPECT_TRUE(TStatusRuns::Instance().Runs()[0]->Finished());
    EXPECT_EQ(TStatusJob::Running(), 0);
}

TEST_F(StatusJobTest, HowTheWorkEndedIsToldAsItEnded)
{
    struct Case {
        const char *what;
        int cancelAt;  // percent at which the user presses Cancel; 0: never
        bool raises;
        TStatusJobEnd expected;
        int pagesWorked;
    };
    const Case cases[] = {
        {"returns", 0, false, {true, false, QString(), 4, 4}, 4},
        {"raises", 0, true, {false, false, QStringLiteral("The disk is full"), 4, 4}, 4},
        // Cancel pressed as page 2 of 4 is shown: the work stops after it.
        {"cancelled", 50, false, {false, true, QStringLiteral("The work was cancelled"), 2, 4}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WatchingStatusView view;
        view.CancelAt = c.cancelAt;
        int pagesWorked = 0;
        std::vector<TStatusJobEnd> ends;
        TStatusJob::Start(
            QStringLiteral("Working"),
            [&](const TStatusJob::Progress &progress) {
                for (int page = 1; page <= 4; ++page) {
                    ++pagesWorked;
                    if (!progress(page, 4))
                        throw std::runtime_error("The work was cancelled");
                }
                if (c.raises)
                    throw std::runtime_error("The disk is full");
            },
            [&](const TStatusJobEnd &end) { ends.push_back(end); });
        TStatusJob::WaitForAll();
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].Done, c.expected.Done);
        EXPECT_EQ(ends[0].Cancelled, c.expected.Cancelled);
        EXPECT_EQ(ends[0].Failure, c.expected.Failure);
        EXPECT_EQ(ends[0].PagesDone, c.expected.PagesDone);
        EXPECT_EQ(ends[0].PagesTotal, c.expected.PagesTotal);
        EXPECT_EQ(pagesWorked, c.pagesWorked);
        EXPECT_FALSE(ZardozCancelled()) << "the next command starts afresh";
    }
}

// What the work reports: a status line or a progress.
using Report = std::variant<QString, int>;

// Whatever the work reports, and however many jobs run at once, each
// window sees its job's reports in the work's order, on its own thread.
RC_GTEST_PROP(StatusJobProperty, TheWindowSeesEveryReportInTheWorksOrder, ())
{
    const auto reports = *rc::gen::container<std::vector<Report>>(
        rc::gen::oneOf(rc::gen::map(rc::gen::inRange(0, 1000),
                                    [](int n) { return Report(QStringLiteral("line %1").arg(n)); }),
                       rc::gen::map(rc::gen::inRange(1, 101), [](int percent) { return Report(percent); })));
    const StatusJobScope scope;
    WatchingStatusView view;
    std::vector<QString> expected{QStringLiteral("Working")};
    for (const Report &report : reports) {
        if (const QString *line = std::get_if<QString>(&report))
            expected.push_back(*line);
        else
            expected.push_back(QString::number(std::get<int>(report)) + u'%');
    }
    bool ended = false;
    TStatusJob::Start(
        QStringLiteral("Working"),
        [&reports](const TStatusJob::Progress &progress) {
            for (const Report &report : reports) {
                if (const QString *line = std::get_if<QString>(&report))
                    ZardozStatus(*line);
                else
                    progress(std::get<int>(report), 100);
            }
        },
        [&ended](const TStatusJobEnd &) { ended = true; });
    TStatusJob::WaitForAll();
    RC_ASSERT(ended);
    RC_ASSERT(view.Shown == expected);
    RC_ASSERT(view.FromOtherThreads == 0);
    RC_ASSERT(view.Pumped == 0);
}

}  // namespace
