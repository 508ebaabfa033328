#include "shell/StatusJob.h"

#include "platform/AppContext.h"
#include "shell/ZardozCapture.h"
#include "shell/ZardozFrm.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <memory>

namespace {

int g_running = 0;  // on the window's thread only

// What the job's thread and the window's thread share. The window's thread
// owns the context (the job's reports are events of its loop), the thread
// and the work with all it holds, which it lets go once it has joined the
// thread; the job's thread writes End before it ends, and the window's
// thread reads it after.
struct TJob {
    QObject Context;
    std::unique_ptr<QThread> Thread;
    TStatusJob::Work Work;
    TStatusJob::Progress Progress;
    TStatusJob::End Tell;
    TStatusJobEnd End;
};

// Shows what the job's thread reported and its progress, on the window's
// thread; answers whether the work is to go on.
bool ShowProgress(const TZardozCapture::Notices &notices, int done, int total)
{
    const TZardozOnTheLoop onTheLoop;
    ReplayZardozNotices(notices);
    ZardozGlobal().SetProgress(done, total);
    return !ZardozCancelled();
}

void Ended(const std::shared_ptr<TJob> &job, const TZardozCapture::Notices &notices)
{
    job->Thread->wait();
    // The work and all it held (the last hold of a closed window's log,
    // say) go here, on the window's thread.
    job->Thread.reset();
    job->Work = nullptr;
    {
        const TZardozOnTheLoop onTheLoop;
        ReplayZardozNotices(notices);
    }
    if (--g_running == 0)
        ZardozClose();
    if (job->Tell)
        job->Tell(job->End);
}

}  // namespace

void TStatusJob::Start(const QString &statusLine, Work work, End end)
{
    ZardozCancelled() = false;
    {
        const TZardozOnTheLoop onTheLoop;
        ZardozStatus(statusLine);
    }

    auto job = std::make_shared<TJob>();
    job->Work = std::move(work);
    job->Tell = std::move(end);

    // Runs on the job's thread: what the work reported so far goes with the
    // progress to the window's thread, which answers between two of its
    // events whether the work goes on, so that Cancel stops it after the
    // page it was clicked at.
    job->Progress = [raw = job.get()](int done, int total) {
        TZardozCapture::Notices notices;
        if (TZardozCapture *capture = TZardozCapture::Active())
            notices = capture->Take();
        raw->End.PagesDone = done;
        raw->End.PagesTotal = total;
        bool goOn = true;
        QMetaObject::invokeMethod(
            &raw->Context, [&] { goOn = ShowProgress(notices, done, total); }, Qt::BlockingQueuedConnection);
        if (!goOn)
            raw->End.Cancelled = true;
        return goOn;
    };
    job->Thread.reset(QThread::create([job] {
        const AppContext::WorkerThreadMark worker;
        TZardozCapture capture;
        try {
            job->Work(job->Progress);
            job->End.Done = true;
        } catch (const std::exception &e) {
            job->End.Failure = QString::fromUtf8(e.what());
        } catch (...) {
            job->End.Failure = QStringLiteral("The work failed for a reason it did not name");
        }
        QMetaObject::invokeMethod(
            &job->Context, [job, notices = capture.Take()] { Ended(job, notices); }, Qt::QueuedConnection);
    }));
    ++g_running;
    job->Thread->start();
}

int TStatusJob::Running()
{
    return g_running;
}

void TStatusJob::WaitForAll()
{
    while (g_running > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
