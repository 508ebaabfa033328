/*
 * Computes main window bounds from plain rectangles; FirstStartBounds settles the size, then
 * relies on FitMainBounds for the position.
 */
#include "shell/WindowPlacement.h"

#include <algorithm>

QRect FitMainBounds(const QRect &bounds, const QSize &desktop)
{
    int left = std::max(bounds.left(), 0);
    int top = std::max(bounds.top(), 0);
    // With left 350, width 800 and desktop 1000, left goes to 250, then 150, where 950 fits.
    while (left - 100 > 0 && left + bounds.width() > desktop.width())
        left -= 100;
    while (top - 100 > 0 && top + bounds.height() > desktop.height())
        top -= 100;
    return QRect(left, top, bounds.width(), bounds.height());
}

QRect FirstStartBounds(const QRect &defaults, const QSize &least, const QSize &desktop)
{
    // Least is capped first, so growth stops at the desktop while larger defaults survive.
    const QSize size = defaults.size().expandedTo(least.boundedTo(desktop));
    const QRect fitted = FitMainBounds(QRect(defaults.topLeft(), size), desktop);
    if (size == defaults.size())
        return fitted;
    // Grown, its far edges may still run past the desktop's: it moves back.
    const int left = std::clamp(fitted.left(), 0, std::max(0, desktop.width() - size.width()));
    // The inner max keeps clamp's upper limit from dropping below 0.
    const int top = std::clamp(fitted.top(), 0, std::max(0, desktop.height() - size.height()));
    return QRect(QPoint(left, top), size);
}
