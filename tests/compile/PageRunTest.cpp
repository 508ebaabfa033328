// The shared page loop: outputs that agree on resolution and page size get
// one rendering of each page, cut to their own margins (for a page of boxes
// and text that is exactly what a rendering of their own gives); outputs
// that do not agree get their own; a failing output does not stop the others.

#include "compile/PageRun.h"
#include "compile/PdfExport.h"
#include "compile/RasterExport.h"
#include "platform/Compat.h"
#include "platform/MemoryPages.h"
#include "shell/ZardozFrm.h"

#include "compile/OutputTestSupport.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

using namespace outputtest;

namespace {

class PageRun : public OutputTest {
protected:
    void TearDown() override { SetPageWorkers(0); }
};

// Keeps every picture it is given.
class KeepingSink : public TPageSink {
public:
    using TPageSink::TPageSink;
    TOrderedWork::Completion Encode(int page, const QImage &picture) override
    {
        if (page == FailAt)
            throw Exception(QStringLiteral("no room for page %1").arg(page));
        std::lock_guard<std::mutex> guard(m_lock);
        Pictures[page] = picture.copy();
        return [this, page] { Order.push_back(page); };
    }
    int FailAt = 0;
    std::map<int, QImage> Pictures;
    std::vector<int> Order;

private:
    std::mutex m_lock;
};

// Notes where in memory the rows of each picture it is given lie.
class PlaceSink : public TPageSink {
public:
    using TPageSink::TPageSink;
    struct Place {
        const uchar *First = nullptr;
        qsizetype BytesPerLine = 0;
    };
    TOrderedWork::Completion Encode(int page, const QImage &picture) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        Places[page] = {picture.constBits(), picture.bytesPerLine()};
        return {};
    }
    std::map<int, Place> Places;

private:
    std::mutex m_lock;
};

TPageOptions Pages(int first, int last, int dpi, int xMargin, int yMargin)
{
    TPageOptions options;
    options.First = first;
    options.Last = last;
    options.Dpi = dpi;
    options.XMargin = xMargin;
    options.YMargin = yMargin;
    return options;
}

TEST_F(PageRun, SharedPagesAreWhatOwnRenderingsGive)
{
    auto document = MakeDocument();
    const int dpi = 40;
    const QSize page = RasterPageSize(*document, dpi);
    KeepingSink wide(Pages(1, 3, dpi, 250, 500), page);
    KeepingSink bare(Pages(1, 3, dpi, 0, 0), page);
    KeepingSink tail(Pages(2, 3, dpi, 250, 0), page);
    int drawn = 0;
    RunPages(*document, {&wide, &bare, &tail}, [&drawn](int done, int total) {
        drawn = done;
        EXPECT_EQ(total, 3);
        return true;
    });
    EXPECT_EQ(drawn, 3);  // one rendering a page for all three
    for (KeepingSink *sink : {&wide, &bare, &tail}) {
        ASSERT_FALSE(sink->Failed());
        const TPageOptions &o = sink->Options();
        EXPECT_EQ(sink->Order.front(), o.First);
        EXPECT_EQ(int(sink->Order.size()), o.Last - o.First + 1);
        for (int p = o.First; p <= o.Last; ++p) {
            const QImage own = document->PageToRaster(p - 1, page.width(), page.height(), dpi, o.XMargin, o.YMargin);
            const QImage &shared = sink->Pictures.at(p);
            ASSERT_EQ(shared.size(), own.size()) << p;
            EXPECT_TRUE(shared.convertToFormat(QImage::Format_RGB32) == own.convertToFormat(QImage::Format_RGB32))
                << "page " << p << " margins " << o.XMargin << "," << o.YMargin;
        }
    }
}

TEST_F(PageRun, NarrowerMarginsAreReadFromTheSharedPictureInPlace)
{
    auto document = MakeDocument();
    const int dpi = 40;
    const QSize page = RasterPageSize(*document, dpi);
    PlaceSink wide(Pages(1, 2, dpi, 250, 500), page);
    PlaceSink bare(Pages(1, 2, dpi, 0, 0), page);
    RunPages(*document, {&wide, &bare});
    const qsizetype xm = PagePixels(250, dpi), ym = PagePixels(500, dpi);
    for (int p = 1; p <= 2; ++p) {
        const PlaceSink::Place &shared = wide.Places.at(p);
        const PlaceSink::Place &middle = bare.Places.at(p);
        EXPECT_EQ(middle.BytesPerLine, shared.BytesPerLine) << "page " << p;
        EXPECT_EQ(middle.First, shared.First + ym * shared.BytesPerLine + xm * 4) << "page " << p;
    }
}

TEST_F(PageRun, OutputsThatDisagreeGetTheirOwnRendering)
{
    auto document = MakeDocument();
    // A page 8.322 inches wide is 624.15 pixels at 75 dots per inch: the PDF
    // rounds up, a picture rounds to the nearest.
    document->Header().PageWidth = 8322;
    document->SetHeaderInfo();
    const QSize pdfPage = PdfPageSize(*document, 75);
    const QSize picturePage = RasterPageSize(*document, 75);
    ASSERT_NE(pdfPage, picturePage);
    const struct {
        const char *what;
        QSize second;
        int secondDpi;
        int renderings;
    } cases[] = {{"same page", pdfPage, 75, 3}, {"other size", picturePage, 75, 6}, {"other dpi", pdfPage, 50, 6}};
    for (const auto &c : cases) {
        KeepingSink first(Pages(1, 3, 75, 0, 0), pdfPage);
        KeepingSink second(Pages(1, 3, c.secondDpi, 0, 0), c.second);
        int drawn = 0;
        RunPages(*document, {&first, &second}, [&drawn](int done, int) { return (drawn = done) > 0; });
        EXPECT_EQ(drawn, c.renderings) << c.what;
        EXPECT_EQ(second.Pictures.at(2).size(), c.second) << c.what;
    }
}

TEST_F(PageRun, AFailingOutputStopsAloneAndKeepsItsReason)
{
    auto document = MakeDocument();
    const QSize page = RasterPageSize(*document, 20);
    KeepingSink failing(Pages(1, 3, 20, 0, 0), page);
    failing.FailAt = 2;
    KeepingSink going(Pages(1, 3, 20, 0, 0), page);
    KeepingSink outside(Pages(2, 4, 20, 0, 0), page);
    RunPages(*document, {&failing, &going, &outside});
    EXPECT_EQ(going.Order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(going.Failed());
    // Nothing from the failed page on is completed for it.
    EXPECT_LE(failing.Order.size(), 1u);
    try {
        failing.RaiseFailure();
        ADD_FAILURE() << "no failure kept";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("no room for page 2"));
    }
    EXPECT_TRUE(outside.Failed());
    EXPECT_TRUE(outside.Pictures.empty());
}

// Pages run on several workers, the earlier pages the slower: the later
// pages are encoded first, and what each reports or fails with must still
// come in page order, on the run's thread.
class SlowSink : public TPageSink {
public:
    using TPageSink::TPageSink;
    TOrderedWork::Completion Encode(int page, const QImage &) override
    {
        ++Started;
        StartedPages |= 1u << page;
        if (page == WaitingPage) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!(StartedPages & (1u << WaitForPage)) && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(DelayMs * (LastPage - page)));
        ZardozStatus(QStringLiteral("%1 encoded page %2").arg(Name).arg(page));
        if (page >= FailFrom)
            throw Exception(QStringLiteral("no room for page %1").arg(page));
        return [this, page] { Written.push_back(page); };
    }
    QString Name;
    int DelayMs = 0;
    int LastPage = 0;
    int FailFrom = INT_MAX;
    // Encoding page WaitingPage first waits (ten seconds at most) until the
    // encoding of page WaitForPage has started: on a loaded machine the
    // delays alone do not make the later page start first.
    int WaitingPage = 0;
    int WaitForPage = 0;
    std::atomic<int> Started = 0;
    std::atomic<unsigned> StartedPages = 0;
    std::vector<int> Written;  // on the run's thread
};

TEST_F(PageRun, PagesOnManyWorkersReportFailAndProgressInPageOrder)
{
    auto document = MakeDocument();
    const QSize page = RasterPageSize(*document, 20);
    SetPageWorkers(3);
    SlowSink failing(Pages(1, 3, 20, 0, 0), page);
    failing.Name = QStringLiteral("failing");
    failing.DelayMs = 150;
    failing.LastPage = 3;
    failing.FailFrom = 2;
    // Page 3 fails while page 2 is still encoding: had page 2's failure
    // come first, its output would be given up before page 3 was encoded.
    failing.WaitingPage = 2;
    failing.WaitForPage = 3;
    SlowSink going(Pages(1, 3, 20, 0, 0), page);
    going.Name = QStringLiteral("going");
    going.DelayMs = 150;
    going.LastPage = 3;
    ZardozClear();
    std::vector<int> progress;
    bool allOnTheRunsThread = true;
    const std::thread::id runThread = std::this_thread::get_id();
    RunPages(*document, {&failing, &going}, [&](int done, int total) {
        EXPECT_EQ(total, 3);
        progress.push_back(done);
        allOnTheRunsThread = allOnTheRunsThread && std::this_thread::get_id() == runThread;
        return true;
    });
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(allOnTheRunsThread);
    EXPECT_EQ(going.Written, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(failing.Written, (std::vector<int>{1}));
    // Page 3 failed first, but page 2 comes first.
    try {
        failing.RaiseFailure();
        ADD_FAILURE() << "no failure kept";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("no room for page 2"));
    }
    QStringList encoded;
    for (const QString &line : ZardozGlobal().Lines())
        if (line.contains(QStringLiteral(" encoded page ")))
            encoded.append(line);
    const QStringList inPageOrder{
        QStringLiteral("failing encoded page 1"), QStringLiteral("going encoded page 1"),
        QStringLiteral("failing encoded page 2"), QStringLiteral("going encoded page 2"),
        QStringLiteral("failing encoded page 3"), QStringLiteral("going encoded page 3"),
    };
    EXPECT_EQ(encoded, inPageOrder);
}

TEST_F(PageRun, CancellingStopsEveryWorker)
{
    auto document = MakeDocument(800.0);
    const QSize page = RasterPageSize(*document, 20);
    const int workers = 2;
    SetPageWorkers(workers);
    ASSERT_GE(document->GetPageCount(), 4 * workers);
    // The first page is the slowest: when it is done, the other workers have
    // gone on with the pages after it, as far as the run lets pages wait for
    // their turn (twice the workers), and no page may start after the cancel.
    // With two outputs of one drawing, a worker free before the cancel may
    // have taken the second output's encoding of a page; none is started
    // after it either.
    const int pages = 4 * workers;
    for (const int outputs : {1, 2}) {
        SCOPED_TRACE(outputs);
        std::vector<std::unique_ptr<SlowSink>> sinks;
        std::vector<TPageSink *> run;
        for (int i = 0; i < outputs; ++i) {
            sinks.push_back(std::make_unique<SlowSink>(Pages(1, pages, 20, 0, 0), page));
            sinks.back()->DelayMs = 40;
            sinks.back()->LastPage = pages;
            run.push_back(sinks.back().get());
        }
        int calls = 0;
        RunPages(*document, run, [&](int, int) {
            ++calls;
            return false;
        });
        EXPECT_EQ(calls, 1);
        for (const auto &sink : sinks) {
            EXPECT_EQ(sink->Written, (std::vector<int>{1}));
            EXPECT_LE(sink->Started.load(), 2 * workers);
            try {
                sink->RaiseFailure();
                ADD_FAILURE() << "the run was not cancelled";
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(), QStringLiteral("The export was cancelled"));
            }
        }
    }
}

// The first page cannot be encoded until the pages after it are: a worker
// that is done with its page must take the next one while the first is
// still at work, not wait for the first to be written.
class WaitingFirstSink : public TPageSink {
public:
    using TPageSink::TPageSink;
    TOrderedWork::Completion Encode(int page, const QImage &) override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (page == 1) {
            FirstSawTheOthers =
                m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_others == Others; });
        } else {
            ++m_others;
            m_changed.notify_all();
        }
        return [this, page] { Written.push_back(page); };
    }
    int Others = 0;
    bool FirstSawTheOthers = false;
    std::vector<int> Written;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_others = 0;
};

TEST_F(PageRun, FreeWorkersGoOnPastASlowPage)
{
    auto document = MakeDocument(800.0);
    const QSize page = RasterPageSize(*document, 20);
    const int workers = 2;
    SetPageWorkers(workers);
    // Pages 2 to 4 on the one free worker while page 1 waits for them.
    WaitingFirstSink sink(Pages(1, 4, 20, 0, 0), page);
    sink.Others = 3;
    RunPages(*document, {&sink});
    EXPECT_TRUE(sink.FirstSawTheOthers);
    EXPECT_EQ(sink.Written, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_NO_THROW(sink.RaiseFailure());
}

// Set once, waited for with a guard: a test that would hang fails instead.
struct Event {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Happened = false;
    void Set()
    {
        {
            const std::lock_guard<std::mutex> guard(Lock);
            Happened = true;
        }
        Changed.notify_all();
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(Lock);
        return Changed.wait_for(lock, std::chrono::seconds(10), [this] { return Happened; });
    }
};

// Two outputs share the drawing of each page; the first output's encoding of
// page 1 cannot end until the second's has begun. The worker that drew the
// page must hand the second encoding to the other worker, free once page 2
// is done, instead of doing the encodings one after the other itself.
class MeetingSink : public TPageSink {
public:
    // The first output waits for the second's encoding to begin, and says
    // whether it saw that in time.
    MeetingSink(const TPageOptions &options, QSize page, Event &secondBegun, bool waits)
        : TPageSink(options, page), m_secondBegun(secondBegun), m_waits(waits)
    {
    }
    TOrderedWork::Completion Encode(int page, const QImage &) override
    {
        if (page == 1) {
            if (m_waits)
                SawTheSecond = m_secondBegun.Wait();
            else
                m_secondBegun.Set();
        }
        return [this, page] { Written.push_back(page); };
    }
    std::vector<int> Written;
    bool SawTheSecond = false;

private:
    Event &m_secondBegun;
    const bool m_waits;
};

TEST_F(PageRun, OutputsOfOnePageAreEncodedOnFreeWorkersAtOnce)
{
    auto document = MakeDocument(800.0);
    const QSize page = RasterPageSize(*document, 20);
    SetPageWorkers(2);
    Event secondBegun;
    MeetingSink first(Pages(1, 2, 20, 250, 250), page, secondBegun, true);
    MeetingSink second(Pages(1, 2, 20, 0, 0), page, secondBegun, false);
    int drawn = 0;
    RunPages(*document, {&first, &second}, [&drawn](int done, int) { return (drawn = done) > 0; });
    EXPECT_EQ(drawn, 2);  // still one drawing a page for both
    EXPECT_TRUE(first.SawTheSecond);
    for (MeetingSink *sink : {&first, &second}) {
        EXPECT_NO_THROW(sink->RaiseFailure());
        EXPECT_EQ(sink->Written, (std::vector<int>{1, 2}));
    }
}

// A job that ends in parts: each part runs once, on any worker; once all
// have run, what comes after them gives the job's completion, which runs on
// the owner's thread in the order of the jobs. The first part in order that
// failed is the job's failure, whichever failed first in time, and then
// nothing comes after the parts.
TEST(OrderedWorkParts, EveryPartRunsOnceThenTheJobEndsInOrder)
{
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "with failing parts" : "without failures");
        TOrderedWork work(3);
        std::atomic<int> runs[6] = {};
        std::atomic<int> partsRunWhenAfterCame = -1;
        std::vector<int> completed;
        const std::thread::id owner = std::this_thread::get_id();
        std::atomic<bool> completedOnTheOwner = true;
        work.Push([&]() -> TOrderedWork::Completion {
            std::vector<TOrderedWork::Part> parts;
            for (int i = 0; i < 6; ++i)
                parts.push_back([&runs, i, failing] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(i == 2 ? 50 : 5));
                    ++runs[i];
                    if (failing && (i == 2 || i == 4))  // the later failure comes first in time
                        throw Exception(QStringLiteral("part %1 failed").arg(i));
                });
            return work.EndInParts(std::move(parts), [&]() -> TOrderedWork::Completion {
                int ran = 0;
                for (const auto &n : runs)
                    ran += n;
                partsRunWhenAfterCame = ran;
                return [&] {
                    completedOnTheOwner = completedOnTheOwner && std::this_thread::get_id() == owner;
                    completed.push_back(1);
                };
            });
        });
        work.Push([&]() -> TOrderedWork::Completion { return [&] { completed.push_back(2); }; });
        try {
            work.Finish();
            EXPECT_FALSE(failing) << "no failure raised";
        } catch (const Exception &e) {
            EXPECT_TRUE(failing) << e.Message().toStdString();
            EXPECT_EQ(e.Message(), QStringLiteral("part 2 failed"));
        }
        for (const auto &n : runs)
            EXPECT_EQ(n.load(), 1);
        if (failing) {
            EXPECT_EQ(partsRunWhenAfterCame.load(), -1);
            EXPECT_TRUE(completed.empty());
        } else {
            EXPECT_EQ(partsRunWhenAfterCame.load(), 6);
            EXPECT_EQ(completed, (std::vector<int>{1, 2}));
            EXPECT_TRUE(completedOnTheOwner);
        }
    }
}

// A worker whose parts are all taken goes on to the next job while another
// worker still runs one of them. Two workers: the part taken by the other
// worker lasts until the next job has started, which only the worker of the
// job that ended in parts is free to start.
TEST(OrderedWorkParts, AWorkerWhosePartsAreAllTakenGoesOnToTheNextJob)
{
    Event otherPartBegun, nextJobStarted;
    std::atomic<bool> nextJobStartedInTime = false;
    std::vector<int> completed;
    TOrderedWork work(2);
    work.Push([&]() -> TOrderedWork::Completion { return [&] { completed.push_back(0); }; });  // a second worker
    work.Push([&]() -> TOrderedWork::Completion {
        const std::thread::id own = std::this_thread::get_id();
        const TOrderedWork::Part part = [&, own] {
            if (std::this_thread::get_id() == own) {
                otherPartBegun.Wait();
            } else {
                otherPartBegun.Set();
                nextJobStartedInTime = nextJobStarted.Wait();
            }
        };
        return work.EndInParts({part, part},
                               [&]() -> TOrderedWork::Completion { return [&] { completed.push_back(1); }; });
    });
    ASSERT_TRUE(otherPartBegun.Wait());
    work.Push([&]() -> TOrderedWork::Completion {
        nextJobStarted.Set();
        return [&] { completed.push_back(2); };
    });
    work.Finish();
    EXPECT_TRUE(nextJobStartedInTime);
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2}));
}

// The pages in flight: one per worker while what the workers hold (each a
// picture, and the rows of one output when there are outputs) fits in the
// budget, never more than fit (but one), at every page size from a small
// picture to one past the budget, for every count of outputs and workers.
TEST(PagesInFlight, AsManyAsWorkersWhileTheirMemoryFitsTheBudget)
{
    const qint64 letterAt300 = qint64(2550) * 3300 * 4;
    for (qint64 budget : {kLeastPageWorkBudget, qint64(1) << 30}) {
        for (qint64 picture : {qint64(1), qint64(1) << 20, qint64(8) << 20, letterAt300, qint64(100) << 20, budget / 2,
                               budget, qint64(2) << 30}) {
            for (int encodings = 0; encodings <= 3; ++encodings) {
                const qint64 worker = picture + (encodings > 0 ? picture / 4 * 3 : 0);
                for (int workers : {1, 2, 3, 8, 16}) {
                    const int inFlight = PagesInFlight(picture, encodings, workers, budget);
                    const std::string what = std::to_string(picture) + " bytes, " + std::to_string(encodings) +
                                             " outputs, " + std::to_string(workers) + " workers, budget " +
                                             std::to_string(budget);
                    EXPECT_GE(inFlight, 1) << what;
                    EXPECT_LE(inFlight, workers) << what;
                    if (inFlight > 1) {
                        EXPECT_LE(inFlight * worker, budget) << what;
                    }
                    if (worker * workers <= budget) {
                        EXPECT_EQ(inFlight, workers) << what;
                    } else {
                        EXPECT_GT((inFlight + 1) * worker, budget) << what;
                    }
                }
            }
        }
    }
    // A letter page at 300 dots per inch with a PDF and a picture of it: on
    // eight cores, four at once on the least budget, eight where a sixteenth
    // of the memory is a gigabyte.
    EXPECT_EQ(PagesInFlight(letterAt300, 2, 8, kLeastPageWorkBudget), 4);
    EXPECT_EQ(PagesInFlight(letterAt300, 2, 8, qint64(1) << 30), 8);
    EXPECT_GE(PageWorkBudget(), kLeastPageWorkBudget);
    EXPECT_GE(PageWorkBudget(), PhysicalMemoryBytes() / 16);
}

}  // namespace
