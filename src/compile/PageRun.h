#pragma once
// The page loop of every paged export, written once: pages are drawn and
// handed to the outputs' encoders on worker threads, as many pages in flight
// as there are cores (while the pages in flight fit in a memory budget), and
// completed in page order on the calling thread. What a page's drawing
// reports, its failures and the progress come in page order too, and the
// bytes written are those of a run with one worker: what drawing works out
// for a page lives in that page's drawing context, and the caches the
// drawing shares are filled one thread at a time.
//
// Several outputs may share one run (a PDF and the pictures of an HTML page
// asked for together): each page is rendered once for every page size and
// resolution asked for, with the widest margins any output wants, and an
// output with narrower margins gets the middle of that picture; the outputs'
// encodings of it go to as many workers as are free. Outputs
// sharing a rendering thus show the same drawing of the page. (Drawn alone
// without margins, a page's body may differ from that middle by a pixel here
// and there, as the body is not drawn quite alike at every place on a sheet.)
//
// An output that fails stops taking pages and keeps its failure; the others
// go on. A page that cannot be rendered fails every output that needs it.

#include "compile/OrderedWork.h"

#include <QImage>
#include <QSize>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TLogDocument;
class TLogSnapshot;

// Called on the run's thread, in page order, after each page is drawn and
// encoded, with the pages done so far and the total; false cancels the run.
using TPageProgress = std::function<bool(int done, int total)>;

// The pages of an export and how they are drawn.
struct TPageOptions {
    int First = 1;  // first and last page, from 1
    int Last = 1;
    int Dpi = 300;           // pixels per inch of the page pictures
    int XMargin = 0;         // white margin left and right, thousandths of an inch
    int YMargin = 0;         // white margin above and below
    TPageProgress Progress;  // empty: no progress shown, no cancelling
};

// How many pixels `units` thousandths of an inch are at dpi, rounded.
int PagePixels(int units, int dpi);

// One output of a page run.
class TPageSink {
public:
    // pageSize: the page picture without margins, in pixels.
    TPageSink(const TPageOptions &options, QSize pageSize);
    virtual ~TPageSink();
    TPageSink(const TPageSink &) = delete;
    TPageSink &operator=(const TPageSink &) = delete;

    const TPageOptions &Options() const { return m_options; }
    QSize PageSize() const { return m_pageSize; }

    // On a worker thread: uses the picture of `page` (from 1, margins
    // included, resolution recorded) and answers what is to be done in page
    // order on the run's thread. The picture may be shared with other
    // outputs: it must not be kept past the call.
    virtual TOrderedWork::Completion Encode(int page, const QImage &picture) = 0;

    bool Failed() const;
    // Raises the failure kept, if any.
    void RaiseFailure() const;
    // Keeps the first failure; the output takes no more pages.
    void Fail(std::exception_ptr failure);

private:
    TPageOptions m_options;
    QSize m_pageSize;
    mutable std::mutex m_lock;
    std::exception_ptr m_failure;
};

// How many pages a run has in flight at most: count, or with 0 (the
// default) as many as the process may use cores. Benchmarks and tests compare
// runs with one worker and with many.
void SetPageWorkers(int count);
int PageWorkers();

// The memory the pages in flight may take at once: a sixteenth of the
// machine's memory, and never less than kLeastPageWorkBudget.
qint64 PageWorkBudget();
inline constexpr qint64 kLeastPageWorkBudget = qint64(256) << 20;
// How many pages a run has in flight: one per worker while the workers'
// memory stays within budget; always at least one. A worker is on one page
// at a time and holds its picture (of pictureBytes) and, when the page has
// outputs (`encodings`), the rows of the one output it is encoding.
int PagesInFlight(qint64 pictureBytes, int encodings, int workers, qint64 budget = PageWorkBudget());

// Renders the pages every sink asks for and feeds them. The run draws a
// snapshot of the document taken as it starts (TLogDocument::Snapshot): the
// document may be changed, given another log or destroyed while progress
// runs, and the run goes on with what it took. Raises nothing: every
// failure (a page range outside the log, a resolution that is not
// positive, a page that cannot be drawn, an encoder or file error) is kept
// by the sinks it concerns, to be raised by their Finish. progress sees
// every page drawn; false cancels the run: no worker starts a page or an
// encoding after that, and every sink fails with "The export was cancelled".
void RunPages(TLogDocument &document, const std::vector<TPageSink *> &sinks, const TPageProgress &progress = {});
// The same with the snapshot taken already (on the document's thread), for a
// run on a thread of its own.
void RunPages(const std::shared_ptr<const TLogSnapshot> &log, const std::vector<TPageSink *> &sinks,
              const TPageProgress &progress = {});
