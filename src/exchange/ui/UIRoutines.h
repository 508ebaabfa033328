#pragma once
// Small routines shared by the wizards and option dialogs: enabling a group
// box with what is in it, the check box of a grid cell, and the choice of the
// code page a file that is not UTF-8 is read in.

class QColor;
class QComboBox;
class QFont;
class QGroupBox;
class QPalette;
class QString;
class QPainter;
class QRect;
class QWidget;

// Enables or disables the group box and every control directly inside it;
// the caption turns grey while disabled. Grandchildren follow only through
// their own parent's state.
void EnableGroupBoxControls(QGroupBox *GroupBox, bool Enabled);

// Paints a banded grid cell: filled and framed in the band colour, its text
// 2 pixels in from the left and top edges in the palette's text colour.
void DrawBandedCell(QPainter &Canvas, const QRect &Rect, const QString &Text, const QColor &Band, const QFont &Font,
                    const QPalette &Palette);

// Draws a check box into the cell rectangle in the grid's style.
void DrawGridCheckBox(bool Checked, const QWidget *Grid, QPainter &Canvas, const QRect &Rect);

// Fills a chooser with the code pages a file that is not UTF-8 may be read
// in, the system's own proposed.
void FillCodePageChooser(QComboBox *Chooser);
// The code page chosen; the system's proposal while nothing is.
int ChosenCodePage(const QComboBox *Chooser);
