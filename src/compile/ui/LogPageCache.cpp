/*
 * Keeps recently used page pictures and draws a page only when it is not kept. Each Page call
 * advances m_clock and stamps its entry with it, so the smallest stamp marks the picture to drop.
 */
#include "compile/ui/LogPageCache.h"

#include <algorithm>

TLogPageCache::TLogPageCache(int capacity) : m_capacity(std::max(1, capacity))
{
}

bool TLogPageCache::Contains(int index) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [index](const TEntry &e) { return e.index == index; });
}

// The reference points into m_entries, so use it before the next call that draws, clears or
// shrinks the cache.
const QImage &TLogPageCache::Page(int index, const TRenderer &render)
{
    ++m_clock;
    for (TEntry &entry : m_entries)
        if (entry.index == index) {
            entry.lastUse = m_clock;
            return entry.picture;
        }
    QImage reuse;
    if (Count() >= m_capacity)
        reuse = TakeOldest();
    // The picture is drawn before it is kept: a renderer that raises leaves
    // the cache as it was, less the picture handed over.
    QImage picture = render(index, std::move(reuse));
    ++m_renderings;
    m_entries.push_back({index, std::move(picture), m_clock});
    return m_entries.back().picture;
}

QImage TLogPageCache::TakeOldest()
{
    // After pages 0, 1, 0 were used in turn, page 1 holds the lowest stamp and goes first. There
    // must be at least one entry here.
    auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                   [](const TEntry &a, const TEntry &b) { return a.lastUse < b.lastUse; });
    QImage picture = std::move(oldest->picture);
    m_entries.erase(oldest);
    return picture;
}

void TLogPageCache::Clear()
{
    m_entries.clear();
}

void TLogPageCache::SetCapacity(int capacity)
{
    m_capacity = std::max(1, capacity);
    while (Count() > m_capacity)
        TakeOldest();
}
