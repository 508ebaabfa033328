// Room for a page's filtered rows: a worker thread encodes page after page
// in the same memory, which only a room still in use on that thread keeps
// from being handed out twice.

#include "compile/PageRowRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

TEST(PageRowRoom, AWorkerEncodesEveryPageInTheSameRoomUnlessItIsInUse)
{
    std::thread worker([] {
        const unsigned char *first = nullptr;
        {
            const TPageRowRoom room(1 << 20);
            first = room.Bytes().data();
            std::fill(room.Bytes().begin(), room.Bytes().end(), 1);
        }
        {
            const TPageRowRoom smaller(1 << 16);
            EXPECT_EQ(smaller.Bytes().data(), first);
            EXPECT_EQ(smaller.Bytes().size(), size_t(1) << 16);
            // A room asked for while the kept one is in use is a block of its own.
            const TPageRowRoom inner(1 << 16);
            EXPECT_NE(inner.Bytes().data(), first);
            std::fill(inner.Bytes().begin(), inner.Bytes().end(), 2);
            EXPECT_EQ(smaller.Bytes()[0], 1);
        }
        // A larger page grows the kept room, which then serves every page.
        const unsigned char *grown = nullptr;
        {
            const TPageRowRoom larger(3 << 20);
            grown = larger.Bytes().data();
            std::fill(larger.Bytes().begin(), larger.Bytes().end(), 3);
        }
        const TPageRowRoom again(1 << 20);
        EXPECT_EQ(again.Bytes().data(), grown);
    });
    worker.join();
}

}  // namespace
