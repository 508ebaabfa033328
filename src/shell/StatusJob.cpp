#include "shell/StatusJob.h"

#include "platform/AppContext.h"
#include "shell/StatusRuns.h"
#include "shell/ZardozCapture.h"
#include "shell/ZardozFrm.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// What a job's thread tells the window's thread, as signals connected there
// before the thread starts: the event queue carries no data of the job's,
// which passes under the job's own lock.
class TJobSignals : public QObject {
    Q_OBJECT
signals:
    void Progressed();
    void Finished();
};

// One job: what its thread and the window's thread share. The window's
// thread owns the context (the job's reports are events of its loop), the
// thread and the work with all it holds, which it lets go once it has joined
// the thread. What passes between the two threads passes under the job's own
// lock, so that no hand-over rests on locks inside the event queue.
class TJob {
public:
    TJobSignals Signals;
    std::shared_ptr<TStatusRun> Run;
    std::unique_ptr<QThread> Thread;
    TStatusJob::Work Work;
    TStatusJob::End Tell;

    // On the job's thread: hands what the work reported so far and the
    // progress to the window's thread and waits for its answer, given
    // between two of its events: whether the work goes on, so that Cancel
    // stops it after the page it was clicked at.
    bool Progress(int done, int total)
    {
        {
            const std::lock_guard lock(m_lock);
            KeepReported();
            m_end.PagesDone = done;
            m_end.PagesTotal = total;
            m_answer.reset();
        }
        emit Signals.Progressed();
        std::unique_lock lock(m_lock);
        m_answered.wait(lock, [this] { return m_answer.has_value(); });
        m_end.Cancelled = m_end.Cancelled || !*m_answer;
        return *m_answer;
    }

    // On the job's thread, as its last step: how the work ended.
    void Finish(bool done, const QString &failure)
    {
        const std::lock_guard lock(m_lock);
        KeepReported();
        m_end.Done = done;
        m_end.Failure = failure;
    }

    // On the job's thread, after its last touch of the job: the window's
    // thread takes the lock once it has joined the thread, so everything the
    // thread did happens before the job goes.
    void Leave() { const std::lock_guard lock(m_lock); }

    // On the window's thread, once the job's thread has ended: shows what
    // the work reported last and answers how it ended.
    TStatusJobEnd Ended()
    {
        TZardozCapture::Notices notices;
        TStatusJobEnd end;
        {
            const std::lock_guard lock(m_lock);
            notices = std::move(m_reported);
            end = m_end;
        }
        const TZardozOnTheLoop onTheLoop;
        const TStatusRunScope scope(*Run, TStatusRunScope::Reports);
        ReplayZardozNotices(notices);
        return end;
    }

    // On the window's thread: shows what the work reported and the
    // progress, and answers the job's thread.
    void ShowProgress()
    {
        TZardozCapture::Notices notices;
        int done = 0, total = 0;
        {
            const std::lock_guard lock(m_lock);
            notices = std::move(m_reported);
            m_reported.clear();
            done = m_end.PagesDone;
            total = m_end.PagesTotal;
        }
        bool goOn = false;
        {
            const TZardozOnTheLoop onTheLoop;
            const TStatusRunScope scope(*Run, TStatusRunScope::Reports);
            ReplayZardozNotices(notices);
            Run->SetProgress(done, total);
            goOn = !Run->Cancelled();
        }
        {
            const std::lock_guard lock(m_lock);
            m_answer = goOn;
        }
        m_answered.notify_one();
    }

private:
    // Keeps what the work reported on the job's thread since the last
    // hand-over (under the lock).
    void KeepReported()
    {
        if (TZardozCapture *capture = TZardozCapture::Active())
            for (std::function<void()> &notice : capture->Take())
                m_reported.push_back(std::move(notice));
    }

    std::mutex m_lock;
    std::condition_variable m_answered;
    TZardozCapture::Notices m_reported;
    std::optional<bool> m_answer;
    TStatusJobEnd m_end;
};

// The jobs started and not yet ended, on the window's thread, which holds
// them until their end has been told.
std::vector<std::shared_ptr<TJob>> &RunningJobs()
{
    static std::vector<std::shared_ptr<TJob>> jobs;
    return jobs;
}

void Ended(TJob *raw)
{
    std::vector<std::shared_ptr<TJob>> &jobs = RunningJobs();
    const auto it = std::find_if(jobs.begin(), jobs.end(), [raw](const auto &job) { return job.get() == raw; });
    if (it == jobs.end())
        return;
    const std::shared_ptr<TJob> job = *it;
    jobs.erase(it);
    job->Thread->wait();
    const TStatusJobEnd end = job->Ended();
    // The work and all it held (the last hold of a closed window's log,
    // say) go here, on the window's thread.
    job->Thread.reset();
    job->Work = nullptr;
    if (job->Tell)
        job->Tell(end);
}

}  // namespace

void TStatusJob::Start(const QString &statusLine, Work work, End end)
{
    std::shared_ptr<TStatusRun> run = TStatusRuns::Begin(statusLine);
    Start(run, std::move(work), [run, end = std::move(end)](const TStatusJobEnd &ended) {
        if (end)
            end(ended);
        run->Finish(run->Title());
    });
}

void TStatusJob::Start(std::shared_ptr<TStatusRun> run, Work work, End end)
{
    auto job = std::make_shared<TJob>();
    job->Run = std::move(run);
    job->Work = std::move(work);
    job->Tell = std::move(end);
    TJob *raw = job.get();
    QObject::connect(
        &job->Signals, &TJobSignals::Progressed, &job->Signals, [raw] { raw->ShowProgress(); }, Qt::QueuedConnection);
    QObject::connect(
        &job->Signals, &TJobSignals::Finished, &job->Signals, [raw] { Ended(raw); }, Qt::QueuedConnection);
    job->Thread.reset(QThread::create([raw] {
        const AppContext::WorkerThreadMark worker;
        TZardozCapture capture;
        bool done = false;
        QString failure;
        try {
            raw->Work([raw](int pages, int total) { return raw->Progress(pages, total); });
            done = true;
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = QStringLiteral("The work failed for a reason it did not name");
        }
        raw->Finish(done, failure);
        emit raw->Signals.Finished();
        raw->Leave();
    }));
    RunningJobs().push_back(job);
    job->Thread->start();
}

int TStatusJob::Running()
{
    return int(RunningJobs().size());
}

void TStatusJob::WaitForAll()
{
    while (!RunningJobs().empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

#include "StatusJob.moc"
