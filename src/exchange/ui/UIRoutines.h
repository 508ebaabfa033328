#pragma once
// Small routines shared by the wizards and option dialogs: enabling a group
// box with what is in it, and the check box of a grid cell.

class QGroupBox;
class QPainter;
class QRect;
class QWidget;

// Enables or disables the group box and every control directly inside it;
// the caption turns grey while disabled. Grandchildren follow only through
// their own parent's state.
void EnableGroupBoxControls(QGroupBox *GroupBox, bool Enabled);

// Draws a check box into the cell rectangle in the grid's style.
void DrawGridCheckBox(bool Checked, const QWidget *Grid, QPainter &Canvas, const QRect &Rect);
