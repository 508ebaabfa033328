// Pictures handed back are kept for the next pages, as many as are drawn at
// once: a picture not kept costs the next page fresh memory.

#include "compile/PictureRecycler.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(PictureRecyclerTest, KeepsAsManyPicturesAsItIsToldAndNoMore)
{
    for (const size_t kept : {size_t(1), size_t(8), size_t(12)}) {
        SCOPED_TRACE(kept);
        TPictureRecycler recycler(kept);
        std::set<const uchar *> given;
        for (size_t i = 0; i < kept + 2; ++i) {
            QImage picture(16, 8, QImage::Format_RGB32);
            given.insert(picture.constBits());
            recycler.Give(std::move(picture));
        }
        std::set<const uchar *> taken;
        for (size_t i = 0; i < kept; ++i) {
            const QImage picture = recycler.Take();
            ASSERT_FALSE(picture.isNull()) << "picture " << i;
            EXPECT_EQ(given.count(picture.constBits()), 1u);
            taken.insert(picture.constBits());
        }
        EXPECT_EQ(taken.size(), kept);
        EXPECT_TRUE(recycler.Take().isNull());
    }
}

TEST(PictureRecyclerTest, KeepsOnlyPagePictures)
{
    TPictureRecycler recycler(4);
    recycler.Give(QImage());
    recycler.Give(QImage(16, 8, QImage::Format_ARGB32));
    EXPECT_TRUE(recycler.Take().isNull());
}

}  // namespace
