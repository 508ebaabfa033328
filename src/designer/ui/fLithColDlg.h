#pragma once
// "Lith Column Setup": the property dialog of a lithology pattern column.
// Page "Main" holds the column's table name, its edges and its frame; page
// "Profile Curve" lets a curve cut the patterns into a profile, scaled from
// a value at one edge of the column to a value at the other.

#include "designer/ui/PropertyDialog.h"

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TPositionEdits;
class TTypedNameCombo;
class TldLithology;

class TLithSetupDlg final : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TLithSetupDlg(TldLithology &item, QWidget *parent = nullptr);
    ~TLithSetupDlg() override;

    QTabWidget *Pages = nullptr;
    // Main
    TTypedNameCombo *EntNamesCmb = nullptr;
    TPositionEdits *Position = nullptr;
    QDoubleSpinBox *LeftEd = nullptr;
    QDoubleSpinBox *RightEd = nullptr;
    QCheckBox *FrameCb = nullptr;
    // Profile Curve
    QCheckBox *ProfileCb = nullptr;
    QGroupBox *ProfileGB = nullptr;
    QLineEdit *CurveNameEd = nullptr;
    QDoubleSpinBox *MinValueRE = nullptr;
    QDoubleSpinBox *MaxValueRe = nullptr;
    QRadioButton *Lo2HiBtn = nullptr;
    QRadioButton *Hi2LoBtn = nullptr;
    QRadioButton *L2RBtn = nullptr;
    QRadioButton *R2LBtn = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    TldLithology &Column();
    QWidget *MakeMainPage();
    QWidget *MakeProfilePage();
    void ProfileCbClick();
};

bool ShowLithSetupDlg(TldLithology &item);
