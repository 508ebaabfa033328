#include "data/ItemPool.h"

#include <array>
#include <atomic>
#include <new>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UsePools = false;
#else
constexpr bool UsePools = true;
#endif

constexpr std::size_t Granule = alignof(std::max_align_t) < 8 ? 8 : alignof(std::max_align_t);
constexpr std::size_t ClassCount = ItemPool::LargestBlock / Granule;
constexpr std::size_t ChunkSize = 64 * 1024;

struct FreeBlock {
    FreeBlock *next;
};

// Every chunk stays reachable from here for the life of the process, whatever
// thread carved it.
struct Chunk {
    Chunk *next;
};
std::atomic<Chunk *> chunks{nullptr};

struct Pools {
    std::array<FreeBlock *, ClassCount> free{};
};
thread_local Pools pools;

std::size_t classOf(std::size_t size) { return (size + Granule - 1) / Granule - 1; }

// A new chunk cut into blocks of one class, all put on that class's free list.
FreeBlock *carve(std::size_t blockSize)
{
    auto *chunk = static_cast<Chunk *>(::operator new(ChunkSize));
    chunk->next = chunks.load(std::memory_order_relaxed);
    while (!chunks.compare_exchange_weak(chunk->next, chunk, std::memory_order_release, std::memory_order_relaxed)) {
    }
    char *first = reinterpret_cast<char *>(chunk) + Granule;
    const std::size_t count = (ChunkSize - Granule) / blockSize;
    FreeBlock *list = nullptr;
    for (std::size_t i = count; i-- > 0;) {
        auto *block = reinterpret_cast<FreeBlock *>(first + i * blockSize);
        block->next = list;
        list = block;
    }
    return list;
}

}  // namespace

void *ItemPool::Allocate(std::size_t size)
{
    if (!UsePools || size == 0 || size > LargestBlock)
        return ::operator new(size);
    const std::size_t index = classOf(size);
    FreeBlock *&head = pools.free[index];
    if (!head)
        head = carve((index + 1) * Granule);
    FreeBlock *block = head;
    head = block->next;
    // The next block is asked for soon, and freed blocks are seldom still in
    // the cache: its link is fetched while this one is filled.
    __builtin_prefetch(head, 1);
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
    FreeBlock *&head = pools.free[classOf(size)];
    auto *freed = static_cast<FreeBlock *>(block);
    freed->next = head;
    head = freed;
}
