#include "platform/MemoryPages.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Mapping pages ahead of the writes only changes when the system does the
// work: what the memory holds stays as it was, whatever the range.
TEST(MemoryPagesTest, PrefaultingKeepsWhatTheMemoryHolds)
{
    std::vector<unsigned char> buffer(3 * 65536 + 123);
    std::iota(buffer.begin(), buffer.end(), 0);
    const std::vector<unsigned char> before = buffer;
    const struct {
        size_t offset;
        size_t bytes;
    } ranges[] = {{0, buffer.size()}, {1, buffer.size() - 1}, {4095, 4098}, {17, 100}, {0, 0}, {buffer.size(), 0}};
    for (const auto &range : ranges) {
        SCOPED_TRACE(range.offset);
        PrefaultPages(buffer.data() + range.offset, range.bytes);
        EXPECT_EQ(buffer, before);
    }
}

}  // namespace
