#include "platform/db/DbOpenInTime.h"

#include <QSqlDriver>
#include <QString>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The threads of opens that ran out of time: each ends when its driver
// gives up, and is waited for at the program's end so that none outlives
// the list of connections it clears itself from.
class TAbandonedOpens {
public:
    static void Keep(std::thread open)
    {
        TAbandonedOpens &opens = Instance();
        const std::lock_guard<std::mutex> guard(opens.m_lock);
        opens.m_threads.push_back(std::move(open));
    }
    ~TAbandonedOpens()
    {
        for (std::thread &open : m_threads)
            open.join();
    }

private:
    static TAbandonedOpens &Instance()
    {
        static TAbandonedOpens opens;
        return opens;
    }
    std::mutex m_lock;
    std::vector<std::thread> m_threads;
};

struct TOpenAttempt {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    bool Abandoned = false;
};

}  // namespace

bool OpenInTime(QSqlDatabase db, int waitMs)
{
    auto attempt = std::make_shared<TOpenAttempt>();
    QThread *const caller = QThread::currentThread();
    // A driver is used only on the thread it belongs to: it is let go of
    // here and taken up there, and given back when it has answered.
    db.driver()->moveToThread(nullptr);
    std::thread open([attempt, caller, db = std::move(db)]() mutable {
        db.driver()->moveToThread(QThread::currentThread());
        db.open();
        const std::lock_guard<std::mutex> guard(attempt->Lock);
        if (attempt->Abandoned) {
            const QString name = db.connectionName();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return;
        }
        db.driver()->moveToThread(caller);
        db = QSqlDatabase();
        attempt->Finished = true;
        attempt->Done.notify_all();
    });
    std::unique_lock<std::mutex> guard(attempt->Lock);
    if (attempt->Done.wait_for(guard, std::chrono::milliseconds(waitMs), [&] { return attempt->Finished; })) {
        guard.unlock();
        open.join();
        return true;
    }
    attempt->Abandoned = true;
    guard.unlock();
    TAbandonedOpens::Keep(std::move(open));
    return false;
}
