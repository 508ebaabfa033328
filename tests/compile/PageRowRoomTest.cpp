// Room for a page's filtered rows: the encoding of one page after another
// gets the room of the page before, already mapped, and rooms in use at once
// never share memory.

#include "compile/PageRowRoom.h"

#include "platform/MemoryPages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(PageRowRoom, ThePageAfterGetsTheRoomOfThePageBeforeUnlessItIsInUse)
{
    ReleaseKeptMappedBlocks();
    const unsigned char *first = nullptr;
    {
        const TPageRowRoom room(3 << 20);
        first = room.Bytes().data();
        std::fill(room.Bytes().begin(), room.Bytes().end(), 1);
    }
    const TPageRowRoom next(5 << 19);
    EXPECT_EQ(next.Bytes().data(), first);
    EXPECT_EQ(next.Bytes().size(), size_t(5) << 19);
    const TPageRowRoom beside(5 << 19);
    EXPECT_NE(beside.Bytes().data(), first);
    std::fill(beside.Bytes().begin(), beside.Bytes().end(), 2);
    EXPECT_EQ(next.Bytes()[0], 1);
}

}  // namespace
