/*
 * Pools page pictures under one mutex, last given first taken.
 */
#include "compile/PictureRecycler.h"

void TPictureRecycler::Give(QImage picture)
{
    // Other formats are dropped, so Take returns either a Format_RGB32 picture or a null one.
    if (picture.isNull() || picture.format() != QImage::Format_RGB32)
        return;
    const std::lock_guard<std::mutex> guard(m_lock);
    if (m_free.size() < m_kept)
        m_free.push_back(std::move(picture));
}

QImage TPictureRecycler::Take()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    if (m_free.empty())
        return QImage();
    QImage picture = std::move(m_free.back());
    m_free.pop_back();
    return picture;
}
