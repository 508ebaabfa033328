#pragma once
// Where the main window opens: the remembered bounds, moved back onto the
// desktop when the screen has become smaller, or at a first start the
// default bounds, grown where a share of a small or scaled screen is too
// small for a document page.

#include <QRect>
#include <QSize>

// A negative left or top becomes 0; then, in steps of 100 px, the window
// moves left while its right edge is beyond the desktop and its left edge
// would stay above 0, and up in the same way. The size never changes.
QRect FitMainBounds(const QRect &bounds, const QSize &desktop);

// The bounds of a first start, when none are remembered: the default bounds
// grown to the least size in which a document page keeps its room, as far as
// the desktop allows (never shrunk), then placed as FitMainBounds places them
// and moved so that a grown window stays whole on the desktop.
QRect FirstStartBounds(const QRect &defaults, const QSize &least, const QSize &desktop);
