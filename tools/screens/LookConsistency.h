#pragma once
// Checks that a dialog looks like its siblings: OK, Cancel and Help in one
// button box at the bottom in the desktop's order, "OK" spelled so, length
// units named as the units setting names them, and one point size for the
// dialog's texts and grids. In every window:
// captions without a space before their colon, double spaces or quotes around
// them, dates in the user's format and in one form down a grid's column,
// units without a stray character, values without a binary fraction's last
// digits, the focused field's value not hidden behind its caret, combo boxes
// without an empty drop area, and scrolled pictures across their view.

#include <QString>
#include <QStringList>

class QWidget;

// Each way window differs from the other windows, one line each; empty when
// it agrees.
// inches: the units setting the window was built under.
QStringList FindInconsistencies(QWidget &window, bool inches);
