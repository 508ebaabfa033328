#include "data/ItemPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UsePools = false;
#else
constexpr bool UsePools = true;
#endif

constexpr std::size_t Granule = alignof(std::max_align_t) < 8 ? 8 : alignof(std::max_align_t);
constexpr std::size_t ClassCount = ItemPool::LargestBlock / Granule;
// Chunks grow from the first size to the largest as a class is used, so a
// small table takes little and a large one few chunks. The largest chunks are
// huge pages where the system offers them: the first touch of fresh memory is
// most of the cost of filling it, and a huge page is touched once.
constexpr std::size_t FirstChunkSize = 64 * 1024;
constexpr std::size_t LargestChunkSize = 2 * 1024 * 1024;

struct FreeBlock {
    FreeBlock *next;
};

// Every chunk stays reachable from here for the life of the process, whatever
// thread carved it.
struct Chunk {
    Chunk *next;
};
std::atomic<Chunk *> chunks{nullptr};

// Per class: blocks given back, the untouched rest of the newest chunk, and
// the size of the next chunk.
struct SizeClass {
    FreeBlock *free = nullptr;
    char *unused = nullptr;
    char *unusedEnd = nullptr;
    std::size_t nextChunkSize = FirstChunkSize;
};

struct Pools {
    std::array<SizeClass, ClassCount> classes{};
};
thread_local Pools pools;

std::size_t classOf(std::size_t size)
{
    return (size + Granule - 1) / Granule - 1;
}

// The largest chunks are mapped on their own at a huge-page boundary, so that
// no other allocation shares (and touches) their pages.
void *newChunk(std::size_t size)
{
    if (size < LargestChunkSize)
        return ::operator new(size);
    const std::size_t span = size + LargestChunkSize;
    void *mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + LargestChunkSize - 1) & ~uintptr_t(LargestChunkSize - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::size_t tail = start + span - (aligned + size))
        munmap(reinterpret_cast<void *>(aligned + size), tail);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void *>(aligned);
}

// A new chunk for the class, its blocks handed out in order as they are asked for.
void addChunk(SizeClass &sizeClass)
{
    const std::size_t size = sizeClass.nextChunkSize;
    auto *chunk = static_cast<Chunk *>(newChunk(size));
    chunk->next = chunks.load(std::memory_order_relaxed);
    while (!chunks.compare_exchange_weak(chunk->next, chunk, std::memory_order_release, std::memory_order_relaxed)) {
    }
    sizeClass.unused = reinterpret_cast<char *>(chunk) + Granule;
    sizeClass.unusedEnd = reinterpret_cast<char *>(chunk) + size;
    sizeClass.nextChunkSize = std::min(size * 2, LargestChunkSize);
}

}  // namespace

void *ItemPool::Allocate(std::size_t size)
{
    if (!UsePools || size == 0 || size > LargestBlock)
        return ::operator new(size);
    const std::size_t index = classOf(size);
    SizeClass &sizeClass = pools.classes[index];
    if (FreeBlock *block = sizeClass.free) {
        sizeClass.free = block->next;
        // The next block is asked for soon, and freed blocks are seldom still
        // in the cache: its link is fetched while this one is filled.
        __builtin_prefetch(sizeClass.free, 1);
        return block;
    }
    const std::size_t blockSize = (index + 1) * Granule;
    if (std::size_t(sizeClass.unusedEnd - sizeClass.unused) < blockSize)
        addChunk(sizeClass);
    void *block = sizeClass.unused;
    sizeClass.unused += blockSize;
    return block;
}

void ItemPool::Release(void *block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (!UsePools || size == 0 || size > LargestBlock) {
        ::operator delete(block);
        return;
    }
    FreeBlock *&head = pools.classes[classOf(size)].free;
    auto *freed = static_cast<FreeBlock *>(block);
    freed->next = head;
    head = freed;
}
