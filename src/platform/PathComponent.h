#pragma once
// Names from files (borehole names, AGS location ids, sheet names) made fit
// to be the name of one file, whatever they hold.

#include <QString>

// A name from a file made fit to be one file name: no folder separators,
// control characters or characters the desktop's file systems refuse, no
// leading dots or blanks; "untitled" when nothing is left.
QString OnePathComponent(const QString &name);
