#pragma once
// "Tadpole Options": the property dialog of a tadpole column (dip symbols
// placed across the column by dip, their tails pointing down the azimuth):
// the symbol's style, colour and fixed or value-based size, and the value and
// depth grids (the value grid is always linear). Pages "Main" and "Grid".

#include "designer/ui/PropertyDialog.h"

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TGridPage;
class TLengthEdit;
class TPositionEdits;
class ThxColorButton;
class TldTadpole;

class TTadpoleOpsFrm final : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TTadpoleOpsFrm(TldTadpole &item, QWidget *parent = nullptr);
    ~TTadpoleOpsFrm() override;

    QTabWidget *Pages = nullptr;
    QLineEdit *NameEd = nullptr;
    TPositionEdits *Position = nullptr;
    QCheckBox *FrameCb = nullptr;
    QGroupBox *TadStyleRgb = nullptr;
    QRadioButton *SolidRb = nullptr;
    QRadioButton *CircleRb = nullptr;
    QRadioButton *CrossedCircleRb = nullptr;
    QGroupBox *ColorRgp = nullptr;
    QRadioButton *ColumnBasedRb = nullptr;
    QRadioButton *FixedColorRb = nullptr;
    ThxColorButton *ColorBtn = nullptr;
    QRadioButton *FixedSizeRb = nullptr;
    QGroupBox *FixedGp = nullptr;
    TLengthEdit *FixedSizeEd = nullptr;
    QRadioButton *ValueBasedRb = nullptr;
    QGroupBox *ValueGp = nullptr;
    TLengthEdit *MinSizeEd = nullptr;
    TLengthEdit *MaxSizeEd = nullptr;
    TGridPage *Grid = nullptr;

    // The enabling rules of the size groups and the grid page.
    void UpdateForm();

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    TldTadpole &Tadpole();
    QWidget *MakeMainPage();
    // Inches into a size edit in the current unit, and back; an edit left as
    // it was loaded gives back the very value it was loaded with.
    double UnitFactor() const;

    bool m_loading = false;
};

// The entry: runs the dialog on the item; true when an Apply succeeded.
bool ShowTadpoleOpsFrm(TldTadpole &item);
