// The page pictures a log view keeps: a page is drawn once while it is kept,
// the page used longest ago leaves first and hands its memory to the next
// page drawn, and a drawing that fails keeps nothing.

#include "compile/ui/LogPageCache.h"
#include "platform/Compat.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct Renderer {
    std::vector<int> drawn;
    int reused = 0;

    TLogPageCache::TRenderer Fn()
    {
        return [this](int index, QImage reuse) {
            drawn.push_back(index);
            if (!reuse.isNull())
                ++reused;
            QImage picture = reuse.isNull() ? QImage(8, 8, QImage::Format_RGB32) : std::move(reuse);
            picture.fill(QColor(index, 0, 0));
            return picture;
        };
    }
};

TEST(LogViewPageCache, DrawsAPageOnceWhileItIsKept)
{
    TLogPageCache cache(3);
    Renderer r;
    // Visits, and the pages drawn by each.
    const struct {
        int page;
        bool draws;
    } visits[] = {{0, true},  {1, true}, {0, false}, {2, true}, {3, true},  // 1 leaves: used longest ago
                  {0, false}, {1, true},                                    // 2 leaves
                  {3, false}, {2, true}};                                   // 0 leaves
    for (const auto &visit : visits) {
        const size_t before = r.drawn.size();
        const QImage &picture = cache.Page(visit.page, r.Fn());
        EXPECT_EQ(r.drawn.size() - before, visit.draws ? 1u : 0u) << "page " << visit.page;
        EXPECT_EQ(qRed(picture.pixel(0, 0)), visit.page);
        EXPECT_LE(cache.Count(), 3);
    }
    EXPECT_EQ(cache.Renderings(), 6);
    EXPECT_EQ(r.reused, 3);  // every picture drawn after the cache was full reused one that left
    EXPECT_TRUE(cache.Contains(2));
    EXPECT_FALSE(cache.Contains(0));

    cache.SetCapacity(1);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_TRUE(cache.Contains(2));  // the one used last stays
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    cache.Page(2, r.Fn());
    EXPECT_EQ(cache.Renderings(), 7);
}

TEST(LogViewPageCache, AFailedDrawingKeepsNothing)
{
    TLogPageCache cache(2);
    Renderer r;
    cache.Page(0, r.Fn());
    EXPECT_THROW(cache.Page(1, [](int, QImage) -> QImage { throw Exception(QStringLiteral("no memory")); }), Exception);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_FALSE(cache.Contains(1));
    cache.Page(1, r.Fn());
    EXPECT_TRUE(cache.Contains(0));
    EXPECT_TRUE(cache.Contains(1));
}

}  // namespace
