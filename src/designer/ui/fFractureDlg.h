#pragma once
// "Fracture Options": the property dialog of a fracture column (each fracture
// drawn as a trace through the column centre at its apparent dip in a
// vertical section): the line colour, a fixed or aperture-based width, a
// radius-based length and the direction the section is viewed from.

#include "designer/ui/PropertyDialog.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TPositionEdits;
class ThxColorButton;
class TldFracture;

// The view direction shown for a projected azimuth (both in degrees, wrapped
// into 0..360) and the projected azimuth stored for a view direction: the
// section is seen from a quarter turn before the azimuth it projects on.
int ViewDirectionOf(int projectedAzi);
int ProjectedAziOf(int viewDirection);

class TFractureFrm final : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFractureFrm(TldFracture &item, QWidget *parent = nullptr);
    ~TFractureFrm() override;

    QLineEdit *NameEd = nullptr;
    TPositionEdits *Position = nullptr;
    QCheckBox *FrameCb = nullptr;
    QRadioButton *FixedColorRb = nullptr;
    QRadioButton *ColumnColorRb = nullptr;
    ThxColorButton *LineColorBtn = nullptr;
    QRadioButton *FixedLineWidthRb = nullptr;
    QSpinBox *LineWidthEd = nullptr;
    QRadioButton *ApertureRb = nullptr;
    QDoubleSpinBox *MinApertureEd = nullptr;
    QDoubleSpinBox *MaxApertureEd = nullptr;
    QSpinBox *ProjectedAziEd = nullptr;
    QCheckBox *RadiusCb = nullptr;
    QDoubleSpinBox *MinRadiusEd = nullptr;
    QDoubleSpinBox *MaxRadiusEd = nullptr;

    // The width and range edits follow their switches.
    void FixedLineWidthRbClick();

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    TldFracture &Fracture();
};

// The entry: runs the dialog on the item; true when an Apply succeeded.
bool ShowFractureFrm(TldFracture &item);
