// The status bar's "Log...": with no work going on, it shows what this run
// of the program logged, with Close, and Close and Escape close it; while
// work goes on, it shows the work's status window with its Cancel.

#include "shell/ui/StatusLine.h"

#include "shell/ZardozFrm.h"
#include "shell/ui/ZardozWindow.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The order of the members matters: folder comes before core, whose two file paths lie in it, and
// owner comes after core. Destruction runs backwards, so owner deletes its child line while core
// still exists.
class StatusLineLogTest : public ::testing::Test {
protected:
    StatusLineLogTest()
        : core(folder.filePath(QStringLiteral("errors.txt")), folder.filePath(QStringLiteral("run.log")))
    {
        core.Init_Log();
        for (const char *text : {"Reading MW-3.ldat8", "Compiling MW-3", "WARNING: 3 texts overlap (12)"})
            core.log_message(QString::fromLatin1(text));
        owner.resize(400, 300);
        owner.show();
    }

    TestHome home;
    QTemporaryDir folder;
    TZardoz core;
    QWidget owner;
    // Owned by owner through Qt's parent and child relation, so the fixture does not delete it.
    TStatusLine *line = new TStatusLine(core, &owner);
};

TEST_F(StatusLineLogTest, WithNoWorkGoingOnTheLogShowsTheRunsMessagesAndCloses)
{
    // Both passes use the same status line, so the second also shows that the log opens again
    // after it was closed.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Close");
        line->LogButton()->click();
        TZardozWindow *window = line->StatusWindow();
        ASSERT_TRUE(window->isVisible());
        const QString shown = window->Memo()->toPlainText();
        for (const char *text : {"Reading MW-3.ldat8", "Compiling MW-3", "WARNING: 3 texts overlap (12)"})
            EXPECT_TRUE(shown.contains(QString::fromLatin1(text))) << shown.toStdString();
        EXPECT_EQ(window->CancelButton()->text(), QStringLiteral("Close"));
        // The log is a report of past messages without progress, so there is no gauge to show.
        EXPECT_FALSE(window->Gauge()->isVisible());
        if (byEscape)
            QTest::keyClick(window, Qt::Key_Escape);
        else
            window->CancelButton()->click();
        // Lets posted events run before the window is checked for being closed.
        QApplication::processEvents();
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(StatusLineLogTest, WhileWorkGoesOnTheLogShowsTheWorkWithItsCancel)
{
    // Opens the log first, so that the work below has to replace a report already on show rather
    // than start from a hidden window.
    line->LogButton()->click();
    ASSERT_TRUE(line->StatusWindow()->ShowsReport());
    // Work that starts meanwhile takes the window back.
    core.AddStatusLine(QStringLiteral("Exporting page 1"));
    core.SetProgress(1, 4);
    TZardozWindow *window = line->StatusWindow();
    EXPECT_FALSE(window->ShowsReport());
    // Compares the whole text: the three logged messages must be gone, not merely followed by the
    // new line.
    EXPECT_EQ(window->Memo()->toPlainText(), QStringLiteral("Exporting page 1"));
    EXPECT_EQ(window->CancelButton()->text(), QStringLiteral("Cancel"));
    // Hides the window directly instead of pressing its button, so the work is not cancelled and
    // the next click on the log button must bring the same work back.
    window->hide();
    line->LogButton()->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->ShowsReport());
    // One page of four, as set before the window was hidden, is 25 percent; the progress outlives
    // the hiding.
    EXPECT_EQ(window->Gauge()->value(), 25);
}

}  // namespace
