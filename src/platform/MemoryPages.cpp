#include "platform/MemoryPages.h"

#include <cstdint>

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
