#pragma once
// The "Curve Symbol" dialog of the curve column dialog: one of the thirteen
// point symbols (each drawn in the chosen colour in the list), its colour and
// its size in per cent (5, 10, 15 or any other from 1 to 9999).

#include "resources/DrawingTools.h"
#include "shell/TypeDefs.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ThxColorButton;

class TCurveSymbolFrm : public QDialog {
    Q_OBJECT
public:
    explicit TCurveSymbolFrm(QWidget *parent = nullptr);

    // Selects the symbol (an ordinal outside the list selects none), shows
    // the colour and the size.
    void Load(int symbol, TColor color, int size);
    // The selected symbol; fallback when none is selected.
    int Symbol(int fallback) const;
    TColor Color() const;
    int Size() const;

    QComboBox *SymbolCmb = nullptr;
    QRadioButton *SmallRb = nullptr;
    QRadioButton *MediumRb = nullptr;
    QRadioButton *LargeRb = nullptr;
    QRadioButton *OtherRb = nullptr;
    QSpinBox *OtherEd = nullptr;
    ThxColorButton *SymbolColorBtn = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

private:
    // The size edit checks the button of its value (Other for any but 5, 10, 15).
    void SizeChanged(int size);
};

// The captions of the symbols in TCurveSymbol order.
const QStringList &CurveSymbolNames();

// Runs the dialog over the owner on a symbol, colour and size; on OK they
// take the choice and the result is true. A dialog that cannot be shown
// says so and changes nothing.
bool ShowCurveSymbolFrm(int &symbol, TColor &color, int &size, QWidget *owner);
