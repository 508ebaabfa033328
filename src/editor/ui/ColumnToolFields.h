#pragma once
// The pieces the column tool dialogs share: column lists, decimals fields,
// the button row, reading a number field and refusing OK with a warning.

#include <QString>
#include <QStringList>

class QBoxLayout;
class QComboBox;
class QDialog;
class QPushButton;
class QSpinBox;
class QWidget;
class TFloatEdit;
class TStringGrid;

// The window the tool dialogs belong to.
QWidget *ToolDialogOwner();

// A list for column titles, wide enough for long titles.
QComboBox *ColumnCombo(QWidget *parent, const QString &name);
// Lists the grid's column titles, selecting `selected` (none when out of range).
void ListColumns(QComboBox &box, const TStringGrid &grid, int selected);
// An integer field of decimals, 0 to 18.
QSpinBox *DecimalsSpin(QWidget *parent, const QString &name);

// "OK" (the default button, connected by the dialog to its own checks),
// "Cancel" and, with a help topic, "&Help", added as a row to the layout.
struct TToolButtons {
    QPushButton *Ok = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *Help = nullptr;
};
TToolButtons AddToolButtons(QDialog &dialog, QBoxLayout &layout, const QString &helpTopic = QString());

// Shows the warning and puts the cursor into the control (its text selected).
void RefuseInput(const QString &message, QWidget *control);
// The number of a number field; false after telling the user when its text
// is no number.
bool ReadNumberField(TFloatEdit &edit, double &value);
