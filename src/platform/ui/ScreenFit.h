#pragma once
// Keeping a window where the user can reach it: inside the available area
// of its screen (the screen less its panels and task bars), frame and title
// bar included.

class QWidget;

// Shrinks the top-level window when it, with its frame, is larger than the
// available area (never below its minimum size), then moves it inside. Before
// the window is first shown the window manager's frame is not known yet: a
// title bar's height is kept free above it.
void KeepInsideAvailableArea(QWidget &window);
