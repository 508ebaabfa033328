#pragma once
// Colour choice: the colour dialog, fully open, with the custom colours that
// every run of the program shares (kept in CustomColorsPath()).

#include "platform/Compat.h"

#include <QString>

class QColorDialog;
class QWidget;

// The chosen colour, or aColor when the user cancels. A system colour chosen
// becomes black.
TColor PickColor(TColor aColor, QWidget *parent = nullptr);
// Changes aColor only on OK (a system colour becoming black); true on OK.
bool SelectColor(TColor &aColor, QWidget *parent = nullptr);

// The dialog's sixteen custom colours from and to the shared list.
void LoadDialogCustomColors();
void SaveDialogCustomColors();
// The same with a list file of the caller's (a library's own colours).
void LoadDialogCustomColors(const QString &path);
void SaveDialogCustomColors(const QString &path);

// A colour dialog set up as every colour choice of the program wants it:
// any colour, no native dialog (so the custom colours are ours to keep).
void PrepareColorDialog(QColorDialog &dialog);
