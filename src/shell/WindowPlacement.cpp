#include "shell/WindowPlacement.h"

#include <algorithm>

QRect FitMainBounds(const QRect &bounds, const QSize &desktop)
{
    int left = std::max(bounds.left(), 0);
    int top = std::max(bounds.top(), 0);
    while (left - 100 > 0 && left + bounds.width() > desktop.width())
        left -= 100;
    while (top - 100 > 0 && top + bounds.height() > desktop.height())
        top -= 100;
    return QRect(left, top, bounds.width(), bounds.height());
}
