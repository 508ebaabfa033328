// The entries of the Batch Compile dialog compiled beside the window: what
// fails once an entry's files are written (counting the pages to print)
// ends that entry, not the program, and the run goes on with the next.

#include "compile/BatchCompile.h"
#include "compile/BatchNotices.h"
#include "compile/Btc8Batch.h"
#include "compile/ui/BatchJob.h"
#include "shell/StatusJob.h"

#include "compile/OutputTestSupport.h"

#include <QEventLoop>
#include <QPointer>

using namespace outputtest;

namespace {

class BatchJobRun : public OutputTest {
protected:
    void SetUp() override
    {
        installUiServices(std::make_unique<TBatchUiServices>());
        UseShippedLibraries();
        folder = CopySamples();
    }

    TBtc8Rec Entry(const QString &data, std::initializer_list<TBatchAction> actions) const
    {
        TBtc8Rec entry(folder + u'/' + data);
        entry.DesignName = folder + QStringLiteral("/Lithology1.LDFX8");
        entry.PdfDisplay = false;
        for (TBatchAction action : actions)
            entry.Actions.Include(action);
        return entry;
    }

    // Runs the entries as Compile Logs does; answers how many were done.
    static int RunAndWait(std::vector<TBtc8Rec> entries)
    {
        QPointer<TBatchJob> run = TBatchJob::Start(std::move(entries));
        int done = -1;
        QEventLoop loop;
        QObject::connect(run, &TBatchJob::Finished, &loop, [&] {
            done = run->EntriesDone();
            loop.quit();
        });
        loop.exec();
        TStatusJob::WaitForAll();
        return done;
    }

    QString folder;
};

TEST_F(BatchJobRun, AnEntryWhosePagesCannotBeCountedEndsItselfNotTheRun)
{
    // The first log reaches so deep at its scale that its pages cannot be
    // counted; the second is an ordinary one.
    int compiled = 0;
    SetLogCompileFn([&compiled](TQDDataModule &, TldBaseList &, const TLogCompileSettings &, const QString &,
                                TTimeDateFilter &, QStringList &) { return MakeLog(compiled++ == 0 ? 1e12 : 180.0); });
    TBtc8Rec first = Entry(QStringLiteral("MW-3.ldat8"), {baSave, baPrint});
    TBtc8Rec second = Entry(QStringLiteral("GB-12.ldat8"), {baSave});
    TNoticeCapture capture;
    EXPECT_EQ(RunAndWait({first, second}), 1);
    const QStringList errors = capture.Errors();
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Entry 1 of 2 (MW-3.ldat8) could not be completed: ")))
        << errors.join(u'\n').toStdString();
    // Both logs were saved; the second entry ran whole.
    EXPECT_TRUE(QFile::exists(first.LogName));
    EXPECT_TRUE(QFile::exists(second.LogName));
}

// Two entries writing one picture (one borehole, two designs, each with its
// PNG picture named after the data file) run neither: the batch says which.
TEST_F(BatchJobRun, EntriesMeetingOneAnotherRunNeither)
{
    TBtc8Rec first = Entry(QStringLiteral("MW-3.ldat8"), {baPdf, baPng});
    TBtc8Rec second = Entry(QStringLiteral("MW-3.ldat8"), {baPdf, baPng});
    second.DesignName = folder + QStringLiteral("/Geotechnical1.LDFX8");
    second.PdfName = folder + QStringLiteral("/MW-3 geotechnical.pdf");
    TNoticeCapture capture;
    EXPECT_EQ(RunAndWait({first, second}), 0);
    ASSERT_EQ(capture.Errors().size(), 1);
    EXPECT_TRUE(capture.Errors()[0].contains(QStringLiteral("[") + folder +
                                             QStringLiteral("/MW-3.png] of entry 2 names the same file as")))
        << capture.Errors()[0].toStdString();
    EXPECT_TRUE(capture.Errors()[0].contains(QStringLiteral("of entry 1")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/MW-3.png")));
    EXPECT_FALSE(QFile::exists(first.PdfName));
}

}  // namespace
