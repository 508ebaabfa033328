#pragma once
// Memory for data items. A module holds millions of items of a few dozen bytes
// each; taking them from pools of equal-sized blocks instead of the general
// heap saves the heap's per-block overhead (a third of a point item) and most
// of the time spent allocating while a file is read.
//
// Blocks are kept per thread and never handed back to the system, so an item
// may be freed on another thread than the one that made it. Builds with the
// address sanitizer use the general heap, which keeps use-after-free visible.

#include <cstddef>

namespace ItemPool {

// The largest block the pools serve; larger requests go to the general heap.
constexpr std::size_t LargestBlock = 256;

void *Allocate(std::size_t size);
// size must be the size given to Allocate.
void Release(void *block, std::size_t size) noexcept;

}  // namespace ItemPool
