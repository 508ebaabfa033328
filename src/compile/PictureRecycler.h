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
    // Keeps the picture for a later Take (at most a few are kept).
    void Give(QImage picture);
    // A kept picture, or a null picture.
    QImage Take();

private:
    static constexpr size_t kKept = 8;
    std::mutex m_lock;
    std::vector<QImage> m_free;
};
