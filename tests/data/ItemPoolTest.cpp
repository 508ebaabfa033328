/*
 * Exercises ItemPool through its static calls Allocate and Release, where the caller hands back
 * the size it asked for. Blocks are filled with a known byte, so a block that overlaps another
 * shows up as a changed byte when it is read back. One test mixes sizes and releases at random,
 * the other holds about 16 MB of equal blocks at once.
 */
#include "data/ItemPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

TEST(ItemPoolTest, BlocksAreDistinctAlignedAndReused)
{
    std::mt19937 random(3);
    // Sizes run 64 bytes past LargestBlock, so requests above that limit are covered too.
    std::uniform_int_distribution<std::size_t> sizes(1, ItemPool::LargestBlock + 64);
    struct Block {
        void *memory;
        std::size_t size;
    };
    std::vector<Block> live;
    for (int round = 0; round < 20000; ++round) {
        // About one round in three releases, so the live set keeps growing, to several thousand
        // blocks.
        if (!live.empty() && random() % 3 == 0) {
            const std::size_t index = random() % live.size();
            const Block block = live[index];
            // The block still holds what was written into it.
            const auto *bytes = static_cast<const unsigned char *>(block.memory);
            // The fill is the low byte of the size: 300 bytes are filled with 300 - 256 = 44.
            for (std::size_t i = 0; i < block.size; ++i)
                ASSERT_EQ(bytes[i], static_cast<unsigned char>(block.size));
            ItemPool::Release(block.memory, block.size);
            live.erase(live.begin() + std::ptrdiff_t(index));
            continue;
        }
        const std::size_t size = sizes(random);
        void *memory = ItemPool::Allocate(size);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % alignof(std::max_align_t), 0u);
        std::memset(memory, int(static_cast<unsigned char>(size)), size);
        live.push_back({memory, size});
    }
    // A set drops repeated addresses, so equal counts mean that no two live blocks share one.
    std::set<void *> distinct;
    for (const Block &block : live)
        distinct.insert(block.memory);
    EXPECT_EQ(distinct.size(), live.size());
    for (const Block &block : live)
        ItemPool::Release(block.memory, block.size);

    void *first = ItemPool::Allocate(48);
    ItemPool::Release(first, 48);
    void *again = ItemPool::Allocate(48);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(again, first) << "a freed block is handed out again";
#endif
    ItemPool::Release(again, 48);
}

// A large table takes chunk after chunk, up to the largest: no block may
// cross a chunk's end or overlap another.
TEST(ItemPoolTest, BlocksOfManyChunksStayApart)
{
    for (const std::size_t size : {std::size_t(40), std::size_t(48), ItemPool::LargestBlock}) {
        const std::size_t count = 16 * 1024 * 1024 / size;  // several of the largest chunks
        std::vector<unsigned char *> blocks(count);
        for (std::size_t i = 0; i < count; ++i) {
            blocks[i] = static_cast<unsigned char *>(ItemPool::Allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % alignof(std::max_align_t), 0u);
            // Neighbours get different bytes: block 250 holds 250, block 251 holds 0.
            std::memset(blocks[i], int(i % 251), size);
        }
        // Checked only once all blocks are filled, so a later block's spill is seen.
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(blocks[i][0], static_cast<unsigned char>(i % 251)) << size << ' ' << i;
            ASSERT_EQ(blocks[i][size - 1], static_cast<unsigned char>(i % 251)) << size << ' ' << i;
        }
        for (unsigned char *block : blocks)
            ItemPool::Release(block, size);
    }
}

}  // namespace
