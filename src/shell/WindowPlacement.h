#pragma once
// Where the main window reopens: the remembered bounds, moved back onto the
// desktop when the screen has become smaller.

#include <QRect>
#include <QSize>

// A negative left or top becomes 0; then, in steps of 100 px, the window
// moves left while its right edge is beyond the desktop and its left edge
// would stay above 0, and up in the same way. The size never changes.
QRect FitMainBounds(const QRect &bounds, const QSize &desktop);
