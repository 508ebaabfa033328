// Runs beside the window, as the user sees them in the main window: one row
// each, with its own gauge and its own Cancel, and none of them takes the
// keyboard focus from where the user types.

#include "shell/ui/StatusRunsPanel.h"

#include "platform/AppContext.h"
#include "shell/StatusJob.h"
#include "shell/StatusRuns.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/StatusLine.h"
#include "support/ScriptedUiServices.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>
#include <future>
#include <stdexcept>

namespace {

class StatusRunsPanelTest : public ::testing::Test {
protected:
    StatusRunsPanelTest()
    {
        AppContext::instance().reset();
        installUiServices(std::make_unique<ScriptedUiServices>());
        CreateZardoz(m_dir.filePath(QStringLiteral("err")), m_dir.filePath(QStringLiteral("log.txt")));
    }
    ~StatusRunsPanelTest() override { AppContext::instance().reset(); }

private:
    QTemporaryDir m_dir;
};

// Two exports at once, as the main window shows them: each is a row with its
// own gauge and Cancel; the Cancel of either stops that one only, and
// neither start nor progress takes the focus from the field being typed in.
TEST_F(StatusRunsPanelTest, TwoRunsAtOnceAreEachCancelledAloneAndNeitherTakesTheFocus)
{
    for (int cancelled : {0, 1}) {
        SCOPED_TRACE(cancelled);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *typing = new QLineEdit(&window);
        auto *statusLine = new TStatusLine(ZardozGlobal(), &window);
        auto *panel = new TStatusRunsPanel(&window);
        layout->addWidget(typing);
        layout->addWidget(statusLine);
        layout->addWidget(panel);
        window.show();
        window.activateWindow();
        typing->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), typing);

        std::promise<void> bothStarted;
        const std::shared_future<void> mayWork = bothStarted.get_future().share();
        std::array<int, 2> pagesWorked{};
        std::array<TStatusJobEnd, 2> ends;
        for (int job = 0; job < 2; ++job)
            TStatusJob::Start(
                QStringLiteral("Exporting %1.pdf").arg(job),
                [&pagesWorked, job, mayWork](const TStatusJob::Progress &progress) {
                    mayWork.wait();
                    for (int page = 1; page <= 4; ++page) {
                        ++pagesWorked[size_t(job)];
                        if (!progress(page, 4))
                            throw std::runtime_error("cancelled");
                    }
                },
                [&ends, job](const TStatusJobEnd &end) { ends[size_t(job)] = end; });
        const auto &runs = TStatusRuns::Instance().Runs();
        ASSERT_EQ(runs.size(), 2u);
        ASSERT_EQ(panel->Rows(), 2);
        EXPECT_TRUE(panel->isVisible());
        // The user presses the one run's Cancel as its first page is shown.
        TStatusRun *toCancel = runs[size_t(cancelled)].get();
        const QMetaObject::Connection press =
            QObject::connect(&TStatusRuns::Instance(), &TStatusRuns::RunProgressed, [panel, toCancel](TStatusRun *run) {
                if (run == toCancel && run->Progress() > 0 && !run->Cancelled())
                    panel->RowOf(run)->Button->click();
            });
        bothStarted.set_value();
        TStatusJob::WaitForAll();
        QObject::disconnect(press);

        for (int job = 0; job < 2; ++job) {
            SCOPED_TRACE(job);
            const bool isCancelled = job == cancelled;
            EXPECT_EQ(ends[size_t(job)].Cancelled, isCancelled);
            EXPECT_EQ(ends[size_t(job)].Done, !isCancelled);
            EXPECT_EQ(pagesWorked[size_t(job)], isCancelled ? 1 : 4);
        }
        EXPECT_EQ(QApplication::focusWidget(), typing);
        EXPECT_FALSE(ZardozGlobal().Visible()) << "the runs are not the program's status window's";
        // Neither told anything: no report is left.
        EXPECT_EQ(panel->Rows(), 0);
        EXPECT_FALSE(panel->isVisible());
    }
}

// A run that told something stays as its report: finished, with Close in
// place of Cancel and no gauge; Close removes it.
TEST_F(StatusRunsPanelTest, AFinishedRunThatToldSomethingKeepsItsRowUntilClosed)
{
    TStatusRunsPanel panel;
    const std::shared_ptr<TStatusRun> quiet = TStatusRuns::Begin(QStringLiteral("Quiet"));
    const std::shared_ptr<TStatusRun> telling = TStatusRuns::Begin(QStringLiteral("Telling"));
    telling->AddLine(QStringLiteral("Warning: a column finds no data"));
    ASSERT_EQ(panel.Rows(), 2);
    quiet->Finish(QStringLiteral("Done"));
    telling->Finish(QStringLiteral("Compiled with warnings"));
    ASSERT_EQ(panel.Rows(), 1);
    const TStatusRunsPanel::TRow *row = panel.RowOf(telling.get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Button->text(), QStringLiteral("Close"));
    EXPECT_TRUE(row->Gauge->isHidden());
    EXPECT_FALSE(row->Report->isHidden());
    EXPECT_TRUE(row->Text->text().contains(QStringLiteral("Compiled with warnings")));
    row->Button->click();
    EXPECT_EQ(panel.Rows(), 0);
    EXPECT_TRUE(TStatusRuns::Instance().Runs().empty());
}

}  // namespace
