#include "compile/PageRun.h"

#include "compile/LogDocument.h"
#include "compile/PictureRecycler.h"
#include "log/QDBaseList.h"
#include "platform/Compat.h"

#include <algorithm>
#include <memory>

int PagePixels(int units, int dpi)
{
    return MulDiv(units, dpi, 1000);
}

TPageSink::TPageSink(const TPageOptions &options, QSize pageSize) : m_options(options), m_pageSize(pageSize) {}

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
        auto group = std::find_if(groups.begin(), groups.end(), [&](const TRenderGroup &g) {
            return g.Dpi == dpi && g.Size == sink->PageSize();
        });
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

}  // namespace

void RunPages(TLogDocument &document, const std::vector<TPageSink *> &sinks, const TPageProgress &progress)
{
    std::unique_ptr<TLVPages> pages;
    try {
        document.RefreshLibraries();
        pages = document.CalculatePages();
    } catch (...) {
        FailAll(sinks, std::current_exception());
        return;
    }
    int first = pages->Count() + 1, last = 0, total = 0;
    std::vector<TPageSink *> running;
    for (TPageSink *sink : sinks) {
        const TPageOptions &o = sink->Options();
        if (o.First < 1 || o.Last < o.First || o.Last > pages->Count()) {
            sink->Fail(std::make_exception_ptr(Exception(Format(
                QStringLiteral("Pages %d to %d are not pages of the log (1 to %d)"), {o.First, o.Last, pages->Count()}))));
        } else if (o.Dpi <= 0) {
            sink->Fail(std::make_exception_ptr(
                Exception(QStringLiteral("The resolution must be a positive number of pixels per inch"))));
        } else {
            running.push_back(sink);
            first = std::min(first, o.First);
            last = std::max(last, o.Last);
        }
    }
    const std::vector<TRenderGroup> groups = GroupsOf(running);
    for (int page = first; page <= last; ++page)
        for (const TRenderGroup &group : groups)
            total += std::any_of(group.Sinks.begin(), group.Sinks.end(),
                                 [page](const TPageSink *s) { return Wants(*s, page); });

    std::vector<TPictureRecycler> recyclers(groups.size());
    TOrderedWork work;
    int done = 0;
    for (int page = first; page <= last; ++page) {
        for (size_t g = 0; g < groups.size(); ++g) {
            std::vector<TPageSink *> wanting;
            for (TPageSink *sink : groups[g].Sinks)
                if (Wants(*sink, page))
                    wanting.push_back(sink);
            if (wanting.empty())
                continue;
            int xMargin = 0, yMargin = 0;
            for (const TPageSink *sink : wanting) {
                xMargin = std::max(xMargin, sink->Options().XMargin);
                yMargin = std::max(yMargin, sink->Options().YMargin);
            }
            const TRenderGroup &group = groups[g];
            QImage rendered;
            try {
                rendered = document.RenderPage(*pages, page - 1, group.Size.width(), group.Size.height(), group.Dpi,
                                               xMargin, yMargin, recyclers[g].Take());
            } catch (...) {
                FailAll(wanting, std::current_exception());
                continue;
            }
            const int xm = PagePixels(xMargin, group.Dpi);
            const int ym = PagePixels(yMargin, group.Dpi);
            // Each output encodes on a worker of its own; the picture goes back
            // for the next page when the last of them is done with it.
            TPictureRecycler &recycler = recyclers[g];
            std::shared_ptr<const QImage> shared(new QImage(std::move(rendered)), [&recycler](const QImage *used) {
                recycler.Give(std::move(*const_cast<QImage *>(used)));
                delete used;
            });
            for (TPageSink *sink : wanting) {
                work.Push([shared, sink, page, xm, ym]() mutable -> TOrderedWork::Completion {
                    TOrderedWork::Completion completion;
                    try {
                        completion = sink->Encode(page, MarginsOf(*shared, xm, ym, *sink));
                    } catch (...) {
                        sink->Fail(std::current_exception());
                    }
                    // The job itself lives until its completion has run: let the
                    // picture go now, so the next page can be drawn into it.
                    shared.reset();
                    if (!completion)
                        return {};
                    return [sink, completion = std::move(completion)] {
                        if (sink->Failed() || !completion)
                            return;
                        try {
                            completion();
                        } catch (...) {
                            sink->Fail(std::current_exception());
                        }
                    };
                });
            }
            ++done;
            if (progress && !progress(done, total)) {
                work.Finish();
                FailAll(running, std::make_exception_ptr(Exception(QStringLiteral("The export was cancelled"))));
                return;
            }
        }
    }
    work.Finish();
}
