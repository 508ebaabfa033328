#include "platform/MemoryPages.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

std::int64_t PhysicalMemoryBytes() noexcept
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? std::int64_t(pages) * pageSize : 0;
}

void ReturnFreedMemory() noexcept
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

namespace {

// Gives `advice` for the pages of `pageSize` bytes wholly inside the range
// only: the memory at its ends may belong to others. A refusal only costs
// speed.
[[maybe_unused]] void AdviseWholePages(void *begin, std::size_t bytes, std::uintptr_t pageSize, int advice) noexcept
{
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t end = (start + bytes) & ~(pageSize - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, advice);
}

}  // namespace

void PrefaultPages(void *begin, std::size_t bytes) noexcept
{
#ifdef MADV_POPULATE_WRITE
    // The pages at the range's ends are mapped by their first write as usual.
    static const auto pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    AdviseWholePages(begin, bytes, pageSize, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)bytes;
#endif
}

namespace {

// The large pages of x86-64 and of most 64-bit systems; where they are
// smaller or absent the block is only aligned more than it needs.
constexpr std::size_t kLargePage = std::size_t(2) << 20;

using Clock = std::chrono::steady_clock;

class TBlockKeeper;
TBlockKeeper &Keeper();

// Blocks made and not freed, with their sizes, and the ones given back and
// kept for reuse.
class TBlockKeeper {
public:
    void Made(void *block, std::size_t size)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_sizes.emplace(block, size);
    }

    // A kept block of at least size bytes and less than twice as many, or nullptr.
    void *Take(std::size_t size)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        auto best = m_kept.end();
        for (auto kept = m_kept.begin(); kept != m_kept.end(); ++kept)
            if (kept->Size >= size && kept->Size / 2 < size && (best == m_kept.end() || kept->Size < best->Size))
                best = kept;
        if (best == m_kept.end())
            return nullptr;
        void *block = best->Block;
        m_keptBytes -= best->Size;
        m_kept.erase(best);
        return block;
    }

    // Keeps the block for reuse; false when it is to be freed now.
    bool Keep(void *block)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        const auto made = m_sizes.find(block);
        const std::size_t size = made == m_sizes.end() ? 0 : made->second;
        if (size == 0 || m_keptBytes + size > kMaxKeptBlockBytes || !StartReleaser()) {
            if (made != m_sizes.end())
                m_sizes.erase(made);
            return false;
        }
        m_kept.push_back({block, size, Clock::now()});
        m_keptBytes += size;
        m_changed.notify_one();
        return true;
    }

    // Frees the blocks kept before `since`; answers their bytes.
    std::size_t Release(Clock::time_point since)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return ReleaseLocked(lock, since);
    }

    std::size_t KeptBytes()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_keptBytes;
    }

private:
    struct TKept {
        void *Block;
        std::size_t Size;
        Clock::time_point Since;
    };

    std::size_t ReleaseLocked(std::unique_lock<std::mutex> &lock, Clock::time_point since)
    {
        const auto young = std::stable_partition(m_kept.begin(), m_kept.end(),
                                                 [since](const TKept &kept) { return kept.Since < since; });
        std::vector<TKept> unused(m_kept.begin(), young);
        m_kept.erase(m_kept.begin(), young);
        for (const TKept &block : unused) {
            m_sizes.erase(block.Block);
            m_keptBytes -= block.Size;
        }
        lock.unlock();
        std::size_t bytes = 0;
        for (const TKept &block : unused) {
            bytes += block.Size;
            std::free(block.Block);
        }
        lock.lock();
        return bytes;
    }

    // The one place that decides when kept blocks go back, for page runs and
    // every other user alike: a thread of the keeper's own frees each block
    // not asked for again within kKeptBlockSeconds of being kept, whether or
    // not the program runs an event loop (a batch without a window, a
    // whole-log picture as the last output). False when no thread can be
    // started: the block is then not kept.
    bool StartReleaser()
    {
        if (m_releaserRuns)
            return true;
        try {
            std::thread([this] { ReleaseUnused(); }).detach();
        } catch (...) {
            return false;
        }
        m_releaserRuns = true;
        return true;
    }

    [[noreturn]] void ReleaseUnused()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            if (m_kept.empty()) {
                m_changed.wait(lock);
                continue;
            }
            const auto oldest = std::min_element(m_kept.begin(), m_kept.end(), [](const TKept &a, const TKept &b) {
                                    return a.Since < b.Since;
                                })->Since;
            const Clock::time_point due = oldest + kKeptTime;
            if (Clock::now() < due) {
                m_changed.wait_until(lock, due);
                continue;
            }
            ReleaseLocked(lock, Clock::now() - kKeptTime + std::chrono::nanoseconds(1));
        }
    }

    static constexpr std::chrono::seconds kKeptTime{2};
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::unordered_map<void *, std::size_t> m_sizes;
    std::vector<TKept> m_kept;
    std::size_t m_keptBytes = 0;
    bool m_releaserRuns = false;
};

// Made once and never destroyed: blocks are given back from threads and
// pictures that may end after the statics of the program.
TBlockKeeper &Keeper()
{
    static TBlockKeeper *const keeper = new TBlockKeeper;
    return *keeper;
}

}  // namespace

void AdviseLargePages(void *begin, std::size_t bytes) noexcept
{
#ifdef MADV_HUGEPAGE
    AdviseWholePages(begin, bytes, kLargePage, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

void *AllocateMappedBlock(std::size_t bytes) noexcept
{
    if (bytes == 0 || bytes > SIZE_MAX - kLargePage)
        return nullptr;
    const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    if (void *kept = Keeper().Take(rounded))
        return kept;  // mapped already
    void *block = nullptr;
    if (posix_memalign(&block, kLargePage, rounded) != 0)
        return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(block, rounded, MADV_HUGEPAGE);  // a refusal only costs speed
#endif
    PrefaultPages(block, rounded);
    try {
        Keeper().Made(block, rounded);
    } catch (...) {
        // Without its size noted the block is only never kept for reuse.
    }
    return block;
}

void FreeMappedBlock(void *block) noexcept
{
    if (!block)
        return;
    bool kept = false;
    try {
        kept = Keeper().Keep(block);
    } catch (...) {
    }
    if (!kept)
        std::free(block);
}

std::size_t ReleaseKeptMappedBlocks() noexcept
{
    try {
        return Keeper().Release(Clock::time_point::max());
    } catch (...) {
        return 0;  // kept for the keeper to give back
    }
}

std::size_t KeptMappedBlockBytes() noexcept
{
    try {
        return Keeper().KeptBytes();
    } catch (...) {
        return 0;
    }
}
