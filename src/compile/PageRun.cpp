#include "compile/PageRun.h"

#include "compile/LogDocument.h"
#include "compile/PictureRecycler.h"
#include "compile/SharedStateForWorkers.h"
#include "log/QDBaseList.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/MemoryPages.h"
#include "shell/ZardozCapture.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

int PagePixels(int units, int dpi)
{
    return MulDiv(units, dpi, 1000);
}

TPageSink::TPageSink(const TPageOptions &options, QSize pageSize) : m_options(options), m_pageSize(pageSize)
{
}

TPageSink::~TPageSink() = default;

bool TPageSink::Failed() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return bool(m_failure);
}

void TPageSink::RaiseFailure() const
{
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        failure = m_failure;
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TPageSink::Fail(std::exception_ptr failure)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_failure)
        m_failure = std::move(failure);
}

namespace {

// The sinks that share one rendering: the same resolution and page size.
struct TRenderGroup {
    int Dpi = 0;
    QSize Size;
    std::vector<TPageSink *> Sinks;
};

std::vector<TRenderGroup> GroupsOf(const std::vector<TPageSink *> &sinks)
{
    std::vector<TRenderGroup> groups;
    for (TPageSink *sink : sinks) {
        const int dpi = sink->Options().Dpi;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const TRenderGroup &g) { return g.Dpi == dpi && g.Size == sink->PageSize(); });
        if (group == groups.end())
            groups.push_back({dpi, sink->PageSize(), {sink}});
        else
            group->Sinks.push_back(sink);
    }
    return groups;
}

bool Wants(const TPageSink &sink, int page)
{
    return page >= sink.Options().First && page <= sink.Options().Last && !sink.Failed();
}

// The part of a picture rendered with wider margins that a rendering with
// the sink's margins gives. It reads the rendered picture's own pixels (a
// page at 300 dots per inch is tens of megabytes), so it is valid only while
// the rendered picture is; a sink that changes it gets a copy of its own.
QImage MarginsOf(const QImage &rendered, int renderedXm, int renderedYm, const TPageSink &sink)
{
    const int dpi = sink.Options().Dpi;
    const int xm = PagePixels(sink.Options().XMargin, dpi);
    const int ym = PagePixels(sink.Options().YMargin, dpi);
    if (xm == renderedXm && ym == renderedYm)
        return rendered;
    const QRect part(renderedXm - xm, renderedYm - ym, sink.PageSize().width() + 2 * xm,
                     sink.PageSize().height() + 2 * ym);
    if (!rendered.rect().contains(part))
        throw Exception(QStringLiteral("The page picture does not hold the page with the margins asked for"));
    // Rows of whole 32-bit pixels can be read in place from any column.
    if (rendered.depth() != 32) {
        QImage copy = rendered.copy(part);
        if (copy.isNull())
            throw Exception(QStringLiteral("Out of memory"));
        return copy;
    }
    const uchar *first = rendered.constScanLine(part.top()) + qsizetype(part.left()) * 4;
    QImage view(first, part.width(), part.height(), rendered.bytesPerLine(), rendered.format());
    view.setDotsPerMeterX(rendered.dotsPerMeterX());
    view.setDotsPerMeterY(rendered.dotsPerMeterY());
    return view;
}

void FailAll(const std::vector<TPageSink *> &sinks, std::exception_ptr failure)
{
    for (TPageSink *sink : sinks)
        sink->Fail(failure);
}

struct TPageWorkerSetting {
    int Count = 0;
};

// What drawing a page and encoding it for its outputs gave on a worker, to
// be handed to the outputs on the run's thread in page order.
struct TPageOutcome {
    TZardozCapture::Notices Notices;  // what the drawing reported
    std::exception_ptr DrawFailure;
    std::vector<std::exception_ptr> EncodeFailures;  // one per output
    std::vector<TOrderedWork::Completion> Completions;

    void Deliver(const std::vector<TPageSink *> &sinks) const
    {
        ReplayZardozNotices(Notices);
        if (DrawFailure) {
            FailAll(sinks, DrawFailure);
            return;
        }
        for (size_t i = 0; i < sinks.size(); ++i) {
            TPageSink *sink = sinks[i];
            if (EncodeFailures[i])
                sink->Fail(EncodeFailures[i]);
            if (sink->Failed() || !Completions[i])
                continue;
            try {
                Completions[i]();
            } catch (...) {
                sink->Fail(std::current_exception());
            }
        }
    }
};

// What every page of a run shares, made on the run's thread before the
// first page starts. It is the run's one owner of what its pages use: each
// page's job and each of its encodings holds it, wherever and whenever they
// end, and the run's thread holds it until every worker has stopped, so it
// goes there, with the pictures of the run.
struct TPageRunShared {
    std::shared_ptr<const TLogSnapshot> Log;  // what the pages are drawn from
    std::vector<TRenderGroup> Groups;
    std::deque<TPictureRecycler> Recyclers;  // one per group
    std::atomic<bool> Cancelled = false;
    TPageProgress Progress;
    int Total = 0;
    int Done = 0;  // pages delivered so far; on the run's thread only
};

// One page of one rendering group: drawn once, encoded for each output that
// wants it, the encodings on as many workers as are free. The picture goes
// back to the recycler once every output is done with it.
struct TPageJob {
    std::shared_ptr<TPageRunShared> Run;
    size_t Group = 0;
    int Page = 0;
    std::vector<TPageSink *> Wanting;

    // On a worker: draws the page and ends in its encodings.
    TOrderedWork::Completion Draw() const;

    // The page's completion: its notices, failures and files given to the
    // outputs on the run's thread, in page order, and the progress told.
    TOrderedWork::Completion Delivery(TPageOutcome outcome) const
    {
        return [job = *this, outcome = std::move(outcome)] {
            TPageRunShared &run = *job.Run;
            if (run.Cancelled)
                return;
            outcome.Deliver(job.Wanting);
            ++run.Done;
            if (run.Progress && !run.Progress(run.Done, run.Total))
                run.Cancelled = true;
        };
    }
};

// What the encodings of one drawn page share, on whichever workers they run
// and whenever the last of them ends.
struct TPageEncoding {
    TPageJob Job;
    TPageOutcome Outcome;
    QImage Rendered;
    int XMargin = 0, YMargin = 0;  // of the rendered picture, in pixels
    // Each encoding keeps what it reports apart, wherever it runs: the
    // notices are given out as a run on one worker gives them.
    std::vector<TZardozCapture::Notices> EncodeNotices;

    void Encode(size_t i)
    {
        TPageSink &sink = *Job.Wanting[i];
        if (Job.Run->Cancelled || sink.Failed())
            return;
        TZardozCapture capture;
        try {
            Outcome.Completions[i] = sink.Encode(Job.Page, MarginsOf(Rendered, XMargin, YMargin, sink));
        } catch (...) {
            Outcome.EncodeFailures[i] = std::current_exception();
        }
        EncodeNotices[i] = capture.Take();
    }

    TOrderedWork::Completion Ended()
    {
        for (TZardozCapture::Notices &notices : EncodeNotices)
            for (auto &notice : notices)
                Outcome.Notices.push_back(std::move(notice));
        Job.Run->Recyclers[Job.Group].Give(std::move(Rendered));
        return Job.Delivery(std::move(Outcome));
    }
};

TOrderedWork::Completion TPageJob::Draw() const
{
    auto page = std::make_shared<TPageEncoding>(TPageEncoding{*this, {}, {}, 0, 0, {}});
    TPageOutcome &outcome = page->Outcome;
    outcome.EncodeFailures.resize(Wanting.size());
    outcome.Completions.resize(Wanting.size());
    if (Run->Cancelled)
        return Delivery(std::move(outcome));
    const TRenderGroup &group = Run->Groups[Group];
    int xMargin = 0, yMargin = 0;
    for (const TPageSink *sink : Wanting) {
        xMargin = std::max(xMargin, sink->Options().XMargin);
        yMargin = std::max(yMargin, sink->Options().YMargin);
    }
    {
        TZardozCapture capture;
        try {
            page->Rendered = Run->Log->RenderPage(Page - 1, group.Size.width(), group.Size.height(), group.Dpi, xMargin,
                                                  yMargin, Run->Recyclers[Group].Take());
        } catch (...) {
            outcome.DrawFailure = std::current_exception();
        }
        outcome.Notices = capture.Take();
    }
    if (outcome.DrawFailure)
        return Delivery(std::move(outcome));
    page->XMargin = PagePixels(xMargin, group.Dpi);
    page->YMargin = PagePixels(yMargin, group.Dpi);
    page->EncodeNotices.resize(Wanting.size());
    std::vector<TOrderedWork::Part> encodings;
    for (size_t i = 0; i < Wanting.size(); ++i)
        encodings.push_back([page, i] { page->Encode(i); });
    return TOrderedWork::EndInParts(std::move(encodings), [page] { return page->Ended(); });
}

}  // namespace

void SetPageWorkers(int count)
{
    AppContext::instance().service<TPageWorkerSetting>().Count = std::max(0, count);
}

int PageWorkers()
{
    const int count = AppContext::instance().service<TPageWorkerSetting>().Count;
    return count > 0 ? count : TOrderedWork::DefaultInFlight();
}

// Pages of a few megabytes go to every core. A letter page at 300 dots per
// inch is a picture of 34 MB, and the output a worker encodes makes 25 MB of
// rows of it: eight workers hold 470 MB at most while the run lasts, which a
// machine of 8 GB spares, and fewer workers would leave cores idle. A
// smaller machine, or larger pictures, has fewer pages in flight.
qint64 PageWorkBudget()
{
    return std::max<qint64>(PhysicalMemoryBytes() / 16, kLeastPageWorkBudget);
}

int PagesInFlight(qint64 pictureBytes, int encodings, int workers, qint64 budget)
{
    pictureBytes = std::max<qint64>(pictureBytes, 1);
    // An output's rows: three bytes of a pixel's four (and a filter byte a
    // row). Two outputs of a page encoding at once are on two workers.
    const qint64 workerBytes = pictureBytes + (encodings > 0 ? pictureBytes / 4 * 3 : 0);
    return int(std::clamp<qint64>(budget / workerBytes, 1, std::max(workers, 1)));
}

void RunPages(TLogDocument &document, const std::vector<TPageSink *> &sinks, const TPageProgress &progress)
{
    std::shared_ptr<const TLogSnapshot> log;
    try {
        log = document.Snapshot();
    } catch (...) {
        FailAll(sinks, std::current_exception());
        return;
    }
    RunPages(log, sinks, progress);
}

void RunPages(const std::shared_ptr<const TLogSnapshot> &log, const std::vector<TPageSink *> &sinks,
              const TPageProgress &progress)
{
    auto run = std::make_shared<TPageRunShared>();
    run->Log = log;
    // From here on the run reads its snapshot only: the document may be
    // changed or closed while the progress lets the user work on.
    const TLVPages &pages = run->Log->Pages();
    int first = pages.Count() + 1, last = 0;
    std::vector<TPageSink *> running;
    for (TPageSink *sink : sinks) {
        const TPageOptions &o = sink->Options();
        if (o.First < 1 || o.Last < o.First || o.Last > pages.Count()) {
            sink->Fail(std::make_exception_ptr(
                Exception(Format(QStringLiteral("Pages %d to %d are not pages of the log (1 to %d)"),
                                 {o.First, o.Last, pages.Count()}))));
        } else if (o.Dpi <= 0) {
            sink->Fail(std::make_exception_ptr(
                Exception(QStringLiteral("The resolution must be a positive number of pixels per inch"))));
        } else {
            running.push_back(sink);
            first = std::min(first, o.First);
            last = std::max(last, o.Last);
        }
    }
    run->Groups = GroupsOf(running);
    run->Progress = progress;
    for (int page = first; page <= last; ++page)
        for (const TRenderGroup &group : run->Groups)
            run->Total += std::any_of(group.Sinks.begin(), group.Sinks.end(),
                                      [page](const TPageSink *s) { return Wants(*s, page); });

    // A run whose pages would pass the budget has fewer workers. A page's
    // picture lives while a worker is on the page, drawing it or running one
    // of its encodings (the worker that drew it takes every encoding no
    // other worker has), so there are never more pictures than workers.
    int inFlight = PageWorkers();
    for (const TRenderGroup &group : run->Groups) {
        int xMargin = 0, yMargin = 0;
        for (const TPageSink *sink : group.Sinks) {
            xMargin = std::max(xMargin, sink->Options().XMargin);
            yMargin = std::max(yMargin, sink->Options().YMargin);
        }
        const qint64 w = group.Size.width() + 2 * qint64(PagePixels(xMargin, group.Dpi));
        const qint64 h = group.Size.height() + 2 * qint64(PagePixels(yMargin, group.Dpi));
        const qint64 pictureBytes = std::max<qint64>(w, 1) * std::max<qint64>(h, 1) * 4;
        inFlight = std::min(inFlight, PagesInFlight(pictureBytes, int(group.Sinks.size()), inFlight));
    }

    PrepareSharedStateForWorkers();

    for (size_t g = 0; g < run->Groups.size(); ++g)
        run->Recyclers.emplace_back(size_t(inFlight));
    {
        // Its end waits for the workers; every job holds what it uses.
        TOrderedWork work(inFlight);
        try {
            for (int page = first; page <= last && !run->Cancelled; ++page) {
                for (size_t g = 0; g < run->Groups.size() && !run->Cancelled; ++g) {
                    TPageJob job{run, g, page, {}};
                    for (TPageSink *sink : run->Groups[g].Sinks)
                        if (Wants(*sink, page))
                            job.Wanting.push_back(sink);
                    if (job.Wanting.empty())
                        continue;
                    work.Push([job = std::move(job)] { return job.Draw(); });
                }
            }
            work.Finish();
        } catch (...) {
            run->Cancelled = true;
            throw;
        }
    }
    if (run->Cancelled)
        FailAll(running, std::make_exception_ptr(Exception(QStringLiteral("The export was cancelled"))));
    run.reset();  // the run's pictures go back to the blocks kept for reuse
}
