#pragma once
// The design editor's "Alignment Snap Margin" dialog and its modeless
// "Shift" dialog.

#include "design/ldTypes.h"

#include <QString>

class QWidget;
class TldController;

// The edited margin on OK, the given one otherwise (current unit).
double ShowSnapMarginFrm(double margin, const QString &unitLabel);

// Shows a new Shift dialog for the section (the selected items, or all of the
// section's) and returns at once. The dialog belongs to designWindow and
// closes with it.
QWidget *ShowShiftDesignFrm(TLocId section, bool selected, TldController &controller, QWidget *designWindow);
