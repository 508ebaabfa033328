#pragma once
// One of two or more exclusive choices of a property dialog (Low to High or
// High to Low, the fill direction...), offered the same way everywhere.

#include <QString>

class QButtonGroup;
class QRadioButton;
class QWidget;

// A radio button named name, in group when one is given, else exclusive with
// the radio buttons beside it.
QRadioButton *MakeChoiceButton(QWidget *parent, const char *name, const QString &caption,
                               QButtonGroup *group = nullptr);
