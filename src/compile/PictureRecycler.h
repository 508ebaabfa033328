#pragma once
// Page pictures handed back after use, so that the next page is drawn into
// memory that is already mapped: at 300 dots per inch a fresh page picture
// costs more in page faults than drawing the page into it. Any thread may
// give and take.

#include <QImage>

#include <mutex>
#include <vector>

class TPictureRecycler {
public:
    // kept: how many pictures are kept at most; as many as are drawn at
    // once, so that no page after the first few gets fresh memory.
    explicit TPictureRecycler(size_t kept) : m_kept(kept) {}

    // Keeps the picture for a later Take, unless as many as may be are kept.
    void Give(QImage picture);
    // A kept picture, or a null picture.
    QImage Take();

private:
    const size_t m_kept;
    std::mutex m_lock;
    std::vector<QImage> m_free;
};
