#include "platform/MemoryPages.h"

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

void PrefaultPages(void *begin, std::size_t bytes) noexcept
{
#ifdef MADV_POPULATE_WRITE
    static const auto pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Only pages wholly inside the range: the ones at its ends may belong to
    // memory of others, and are mapped by their first write as usual.
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t end = (start + bytes) & ~(pageSize - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);  // a refusal only costs speed
#else
    (void)begin;
    (void)bytes;
#endif
}

namespace {

// The large pages of x86-64 and of most 64-bit systems; where they are
// smaller or absent the block is only aligned more than it needs.
constexpr std::size_t kLargePage = std::size_t(2) << 20;

}  // namespace

void *AllocateMappedBlock(std::size_t bytes) noexcept
{
    if (bytes == 0 || bytes > SIZE_MAX - kLargePage)
        return nullptr;
    const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void *block = nullptr;
    if (posix_memalign(&block, kLargePage, rounded) != 0)
        return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(block, rounded, MADV_HUGEPAGE);  // a refusal only costs speed
#endif
    PrefaultPages(block, rounded);
    return block;
}

void FreeMappedBlock(void *block) noexcept
{
    std::free(block);
}
