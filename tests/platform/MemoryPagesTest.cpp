#include "platform/MemoryPages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

// Mapping pages ahead of the writes, or asking for them to be mapped as large
// pages, only changes when and how the system does the work: what the memory
// holds stays as it was, whatever the range (within a large page, across
// several, at odd ends), and what is written after reads back.
TEST(MemoryPagesTest, PrefaultingAndAdvisingKeepWhatTheMemoryHolds)
{
    const struct {
        const char *name;
        void (*prepare)(void *, std::size_t) noexcept;
    } ways[] = {{"prefault", PrefaultPages}, {"advise large pages", AdviseLargePages}};
    std::vector<unsigned char> buffer(3 * (std::size_t(2) << 20) + 123);
    std::iota(buffer.begin(), buffer.end(), 0);
    const struct {
        size_t offset;
        size_t bytes;
    } ranges[] = {{0, buffer.size()}, {1, buffer.size() - 1}, {4095, 4098}, {17, 100}, {0, 0}, {buffer.size(), 0}};
    for (const auto &way : ways)
        for (const auto &range : ranges) {
            SCOPED_TRACE(std::string(way.name) + " at " + std::to_string(range.offset));
            std::vector<unsigned char> expected = buffer;
            way.prepare(buffer.data() + range.offset, range.bytes);
            EXPECT_EQ(buffer, expected);
            for (size_t i = range.offset; i < range.offset + range.bytes; i += 4093) {
                ++buffer[i];
                ++expected[i];
            }
            EXPECT_EQ(buffer, expected);
        }
}

// A mapped block holds every byte asked for, writable and readable back,
// whatever its size against the large pages; a size that cannot be had is
// refused with no block, not a crash or a short block.
TEST(MemoryPagesTest, MappedBlocksHoldEveryByteAskedFor)
{
    const size_t megabyte = size_t(1) << 20;
    for (const size_t bytes : {size_t(1), size_t(4095), 2 * megabyte, 2 * megabyte + 1, 37 * megabyte + 3}) {
        SCOPED_TRACE(bytes);
        auto *block = static_cast<unsigned char *>(AllocateMappedBlock(bytes));
        ASSERT_NE(block, nullptr);
        for (size_t i = 0; i < bytes; i += 4093)
            block[i] = static_cast<unsigned char>(i);
        block[bytes - 1] = 0xA5;
        for (size_t i = 0; i + 1 < bytes; i += 4093)
            EXPECT_EQ(block[i], static_cast<unsigned char>(i));
        EXPECT_EQ(block[bytes - 1], 0xA5);
        FreeMappedBlock(block);
    }
    EXPECT_EQ(AllocateMappedBlock(0), nullptr);
    EXPECT_EQ(AllocateMappedBlock(SIZE_MAX), nullptr);
    EXPECT_EQ(AllocateMappedBlock(SIZE_MAX / 2), nullptr);
}

// A block given back is handed out again, already mapped, to the next that
// asks for no more than it holds and no less than half; the ones kept go
// back to the system all together when asked, and only once.
TEST(MemoryPagesTest, BlocksGivenBackServeTheNextOfTheirSize)
{
    ReleaseKeptMappedBlocks();
    const size_t megabyte = size_t(1) << 20;
    void *first = AllocateMappedBlock(5 * megabyte);
    ASSERT_NE(first, nullptr);
    static_cast<unsigned char *>(first)[0] = 0x5A;
    FreeMappedBlock(first);
    void *small = AllocateMappedBlock(megabyte);  // a sixth of the block: not given it
    EXPECT_NE(small, first);
    void *again = AllocateMappedBlock(4 * megabyte);
    EXPECT_EQ(again, first);
    FreeMappedBlock(again);
    FreeMappedBlock(small);
    EXPECT_EQ(ReleaseKeptMappedBlocks(), 6 * megabyte + 2 * megabyte);  // whole large pages
    EXPECT_EQ(ReleaseKeptMappedBlocks(), 0u);
}

// Kept blocks are not held for the program's lifetime: a block not asked
// for again goes back to the system, on a thread that runs no event loop
// (a batch, a command file, whatever it drew last) as in a window program.
TEST(MemoryPagesTest, BlocksNotAskedForAgainGoBackWithoutAnEventLoop)
{
    ReleaseKeptMappedBlocks();
    std::thread([] { FreeMappedBlock(AllocateMappedBlock(3 << 20)); }).join();
    ASSERT_EQ(KeptMappedBlockBytes(), size_t(4) << 20);
    // Generous: a loaded machine may wake the keeper late.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (KeptMappedBlockBytes() > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(KeptMappedBlockBytes(), 0u);
}

}  // namespace
