/*
 * Drives the progress window through the free Zardoz functions, as a running job would, and reads
 * the outcome from the window's widgets. Messages and progress go to the core, which passes them
 * to the window registered as its view; a click on Cancel travels back as a flag that the job
 * polls. The core comes from the application context, so each test resets that context first and
 * again at its end. The window lives in an inner block because it holds a reference to the core
 * and must be gone before that reset.
 */
#include "shell/ui/ZardozWindow.h"

#include "platform/AppContext.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

TEST(ZardozWindow, MirrorsTheCoreAndOnlyHidesWhenClosed)
{
    AppContext::instance().reset();
    QTemporaryDir dir;
    TZardoz &core = CreateZardoz(dir.filePath("none.err"), dir.filePath("log.txt"));
    {
        TZardozWindow window(core);
        // Constructing the window is enough to register it as the core's view; no further call
        // connects the two.
        EXPECT_EQ(core.View(), &window);
        ZardozStatus("Reading BH1.ldat8 ...");
        ZardozProgress(1, 4);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.Memo()->toPlainText(), "Reading BH1.ldat8 ...");
        // Step 1 of 4 gives 25, which the gauge and the caption must both show.
        EXPECT_EQ(window.Gauge()->value(), 25);
        EXPECT_EQ(window.windowTitle(), "Processing 25%");

        window.CancelButton()->click();
        EXPECT_TRUE(ZardozCancelled());

        // Closing hides the window and empties it, so the next run doesn't start with old text or
        // an old gauge value.
        window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(window.Memo()->toPlainText().isEmpty());
        EXPECT_EQ(window.Gauge()->value(), 0);
        ZardozClose();
    }
    // The destructor must take the window out of the core, or the next status message would go to
    // a destroyed object.
    EXPECT_EQ(core.View(), nullptr);
    AppContext::instance().reset();
}

}  // namespace

namespace {

// The window a finished run leaves: its warnings under the caption given,
// Close (and Escape) in place of Cancel, no gauge; a new run brings Cancel
// back. A run that told nothing leaves no window.
TEST(ZardozWindow, AFinishedRunLeavesItsReportWithAWorkingClose)
{
    AppContext::instance().reset();
    QTemporaryDir dir;
    TZardoz &core = CreateZardoz(dir.filePath("none.err"), dir.filePath("log.txt"));
    {
        TZardozWindow window(core);
        // Nothing has been told yet, so finishing neither shows the window nor puts the core in
        // its finished state.
        ZardozFinished("The log was compiled with warnings");
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(core.Finished());

        struct Closing {
            const char *how;
            std::function<void(TZardozWindow &)> close;
        };
        const Closing closings[] = {
            {"Close", [](TZardozWindow &w) { w.CancelButton()->click(); }},
            {"Escape",
             [](TZardozWindow &w) {
                 QApplication::setActiveWindow(&w);
                 QTest::keyClick(&w, Qt::Key_Escape);
             }},
        };
        // Both ways of closing run on the same window, so the second pass also shows that the
        // first left nothing behind: the memo must hold one warning, not two.
        for (const Closing &closing : closings) {
            SCOPED_TRACE(closing.how);
            ZardozStatus("Warning: the symbol library [none.sym] could not be loaded");
            ZardozFinished("The log was compiled with warnings");
            ASSERT_TRUE(window.isVisible());
            EXPECT_EQ(window.windowTitle(), "The log was compiled with warnings");
            EXPECT_EQ(window.CancelButton()->text(), "Close");
            EXPECT_TRUE(window.Gauge()->isHidden());
            EXPECT_EQ(window.Memo()->toPlainText(), "Warning: the symbol library [none.sym] could not be loaded");

            closing.close(window);
            EXPECT_FALSE(window.isVisible());
            // The button that closes the report is the one that cancels a run, so this click must
            // not raise the cancel flag.
            EXPECT_FALSE(ZardozCancelled());
            EXPECT_EQ(window.CancelButton()->text(), "Cancel");
        }

        // The next run's progress: the button stops it again.
        ZardozStatus("Warning: one");
        ZardozFinished("The log was compiled with warnings");
        // Progress arrives while the report is still open, and that alone must turn it back into a
        // progress window: 1 of 2 reads 50%.
        ZardozProgress(1, 2);
        EXPECT_EQ(window.CancelButton()->text(), "Cancel");
        EXPECT_FALSE(window.Gauge()->isHidden());
        EXPECT_EQ(window.windowTitle(), "Processing 50%");
        window.CancelButton()->click();
        EXPECT_TRUE(ZardozCancelled());
        // Cancel only raises the flag; the window stays until the run itself ends with
        // ZardozClose.
        EXPECT_TRUE(window.isVisible());
        ZardozClose();
    }
    AppContext::instance().reset();
}

// Over an owner near the screen's bottom edge, the whole window, frame
// included, stays on the screen.
TEST(ZardozWindow, OpensInsideTheScreen)
{
    AppContext::instance().reset();
    QTemporaryDir dir;
    TZardoz &core = CreateZardoz(dir.filePath("none.err"), dir.filePath("log.txt"));
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    // The first owner starts 200 pixels from the right edge and 60 from the bottom, so with its
    // size of 600 x 400 most of it hangs off the screen.
    for (const QPoint &corner : {area.bottomRight() - QPoint(200, 60), area.topLeft(), area.bottomLeft()}) {
        QWidget owner;
        owner.setGeometry(QRect(corner, QSize(600, 400)));
        owner.show();
        {
            TZardozWindow window(core, &owner);
            ZardozStatus("Warning: one");
            EXPECT_TRUE(area.contains(window.frameGeometry()))
                << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
                << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " in " << area.width()
                << "x" << area.height();
            ZardozClose();
        }
    }
    AppContext::instance().reset();
}

}  // namespace
