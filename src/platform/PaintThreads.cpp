#include "platform/PaintThreads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace {

constexpr int kLongestStartMs = 10000;

}  // namespace

void StartPaintThreadsAhead()
{
    QThreadPool &pool = *QThreadPool::globalInstance();
    pool.setExpiryTimeout(-1);
    // Each task holds its thread until all are running, so the pool starts
    // a thread of its own for each one. The tasks share the semaphores, which
    // live as long as the last of them.
    struct TGate {
        QSemaphore running;
        QSemaphore release;
    };
    const auto gate = std::make_shared<TGate>();
    int started = 0;
    for (int i = 0; i < pool.maxThreadCount(); ++i) {
        if (!pool.tryStart([gate] {
                gate->running.release();
                gate->release.acquire();
            }))
            break;
        ++started;
    }
    // A thread the system refused never runs its task: the others are let go
    // all the same.
    (void)gate->running.tryAcquire(started, kLongestStartMs);
    gate->release.release(started);
}
