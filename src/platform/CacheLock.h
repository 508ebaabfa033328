#pragma once
// A lock for what an object works out on demand and keeps (a measure, a
// flag): objects that pages drawn at once share fill their caches one thread
// at a time. Copying or assigning the owner gives the copy a lock of its own.

#include <mutex>

class TCacheLock {
public:
    TCacheLock() = default;
    TCacheLock(const TCacheLock &) {}
    TCacheLock &operator=(const TCacheLock &) { return *this; }

    void lock() const { m_mutex.lock(); }
    void unlock() const { m_mutex.unlock(); }

private:
    mutable std::mutex m_mutex;
};
