#pragma once
// One look for every dialog of the program: the "Segoe UI" face (drawn by its
// metric twin) at the settings' base size, scaled for the screen's pixel
// density, black text, and fixed colours per kind of control.

#include <QString>

class QFont;
class QWidget;

// Restyles a window and every widget it holds, in creation order.
void NormalizeFormFonts(QWidget *form);
// The same for a frame hosted in a parent: it fills the parent and takes the
// parent's colour and font first.
void NormalizeFrameFonts(QWidget *frame);
// Restyles one widget by its exact class (subclasses are left as they are).
void NormalizeControlFont(QWidget *control);
// The width in pixels of the text in the font, measured for the screen.
int TextWidth(const QString &text, const QFont &font);

// The dialog font size of the last normalising call, in points.
int CurrentDialogFontSize();
