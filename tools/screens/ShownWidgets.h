#pragma once

#include <QList>
#include <QWidget>

// The widgets of kind W a window shows itself: hidden ones and those of
// windows it owns (menus, pop-ups, child dialogs) are left to their own checks.
template <class W>
QList<W *> Shown(QWidget &window)
{
    QList<W *> shown;
    for (W *widget : window.findChildren<W *>())
        if (widget->isVisibleTo(&window) && widget->window() == &window)
            shown << widget;
    return shown;
}
