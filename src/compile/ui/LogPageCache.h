#pragma once
// The pictures of the log pages a view has drawn, kept for the view settings
// they were drawn with, so that paging and scrolling draw only the page that
// comes into view. The view empties it whenever the pictures would change:
// new view options, other libraries, another log.
//
// The cache holds at most Capacity() pictures; the one used longest ago goes
// first, and its memory is handed to the next page drawn, so paging through a
// long log keeps the memory flat.

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

class TLogPageCache {
public:
    // Draws page `index`; `reuse` is a picture that left the cache (or a null
    // picture), which the renderer may draw into when its size fits.
    using TRenderer = std::function<QImage(int index, QImage reuse)>;

    explicit TLogPageCache(int capacity = 6);

    // The picture of a page, drawn through `render` when it is not kept.
    const QImage &Page(int index, const TRenderer &render);
    bool Contains(int index) const;
    // Forgets every picture.
    void Clear();
    int Count() const { return int(m_entries.size()); }

    int Capacity() const { return m_capacity; }
    // At least one picture is kept; a smaller cache drops the oldest at once.
    void SetCapacity(int capacity);

    // The pictures drawn since the cache was made.
    int Renderings() const { return m_renderings; }

private:
    struct TEntry {
        int index = 0;
        QImage picture;
        uint64_t lastUse = 0;
    };

    // Removes the picture used longest ago and answers it.
    QImage TakeOldest();

    std::vector<TEntry> m_entries;
    int m_capacity;
    uint64_t m_clock = 0;
    int m_renderings = 0;
};
