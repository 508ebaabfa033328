#pragma once
// Editing formatted text. Every formatted text of the program is stored ending
// with "<br>", and every drawing caller makes sure of it before drawing.

#include <QString>

// The text unchanged when it ends with "<br>" (any case), otherwise the text
// followed by "<br>". A text of fewer than five characters always gets one.
QString EnsureTrailingBreak(const QString &text);
