#pragma once
// Controls and routines that many item dialogs share: the position edits of
// an item in the current length unit, the name and group combo boxes filled
// from the design and from the open data editors, number edits, the font
// choice, and the text font remembered as the default for new text items.

#include "data/DataDefs.h"
#include "design/ldTypes.h"
#include "platform/Canvas.h"

#include <QGroupBox>
#include <QStringList>

#include <optional>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QWidget;
class TldBase;
class ThxColorButton;

// The table (group) names of that kind held by every open data editor of the
// main window, sorted and without duplicates; empty when there is no main
// window or no editor.
QStringList GetDataNames(TQDData kind);
QStringList GetGroupNames(TQDData kind);

// The edges of an item in the current unit (inches, or centimetres when the
// settings say so): Left and Right of a body column, or all four edges of a
// title-page, header or footer item. Edits are non-negative; a body column's
// edges go at most one and a half page widths to the right.
class TPositionEdits : public QGroupBox {
    Q_OBJECT
public:
    enum TEdges { LeftRight, AllFour };
    TPositionEdits(TldBase &item, TEdges edges, QWidget *parent, const QString &caption = QStringLiteral("&Position"));

    QDoubleSpinBox *LeftIe = nullptr;
    QDoubleSpinBox *TopIe = nullptr;  // null for LeftRight
    QDoubleSpinBox *RightIe = nullptr;
    QDoubleSpinBox *BottomIe = nullptr;  // null for LeftRight

    // The item's Location into the edits.
    void Load();
    // Left is smaller than Right.
    bool LeftBeforeRight() const;
    // The edits into the item's Location (only the edges shown); the surface
    // places the item by it.
    void Save();

private:
    TldBase &m_item;
};

// A caption of lengths naming their unit, the item's: "Position (in)".
QString LengthCaption(const TldBase &item, const QString &caption);

// Design units (thousandths of an inch) into the current unit and back; the
// item's controller decides the unit, the settings without one.
double UnitsToReal(const TldBase &item, int units);
int RealToUnits(const TldBase &item, double value);

// A number edit with that many decimals and that range, named for tests.
QDoubleSpinBox *MakeNumberEdit(QWidget *parent, const QString &name, int decimals, double minimum, double maximum);

// A colour button, named for tests.
ThxColorButton *MakeColorButton(QWidget *parent, const QString &name);

// An editable combo box (at most maxLength characters), named for tests.
QComboBox *MakeNameCombo(QWidget *parent, const QString &name, int maxLength = 60);

// One of two or more exclusive choices of a property dialog (Low to High or
// High to Low, the fill direction...), offered the same way everywhere: a
// radio button named name, in group when one is given, else exclusive with
// the radio buttons beside it.
QRadioButton *MakeChoiceButton(QWidget *parent, const char *name, const QString &caption,
                               QButtonGroup *group = nullptr);

// The group box of a body column: the group names of the kind's open tables,
// then the design's groups of the item's family, sorted without duplicates
// (case ignored); an empty group selects the first entry, any other group
// is the text.
void LoadGroupCombo(QComboBox &combo, const TldBase &item, TQDData kind, const QString &group);

// The name box of a column: the names of the design's body columns of those
// kinds, then the open data editors' tables of the data kind that are not
// listed yet (when a kind is given); the text is the item's name.
void LoadNameCombo(QComboBox &combo, const TldBase &item, TDesignTypes bodyKinds, const QString &name,
                   std::optional<TQDData> dataKind = std::nullopt);

// Runs the font dialog on the font (face, size and styles; the colour stays);
// true on OK, when the font takes the choice.
bool PickFont(TFont &font, QWidget *parent);
// Remembers the font as the default of new text items.
void RememberDefaultFont(const TFont &font);
