#pragma once
// "Scale Bar Options": the depth axis of the log body: its position, style
// (depth, elevation or survey-based), label conversion, labels and the major
// and minor tick marks.

#include "designer/ui/PropertyDialog.h"
#include "platform/Canvas.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class ThxColorButton;
class TldScalebar;

class TScaleBarFrm : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TScaleBarFrm(TldScalebar &item, QWidget *parent = nullptr);

    // One side of the axis or both, and the tick size, of the major or minor ticks.
    struct TTickControls {
        QLineEdit *Inc = nullptr;
        QDoubleSpinBox *TickSize = nullptr;
        QRadioButton *RightRb = nullptr;
        QRadioButton *BothRb = nullptr;
        QRadioButton *LeftRb = nullptr;
    };

    QTabWidget *Pages = nullptr;
    QDoubleSpinBox *PositionIe = nullptr;
    QRadioButton *DepthRb = nullptr;
    QRadioButton *ElevationRb = nullptr;
    QRadioButton *SurveyRb = nullptr;
    QComboBox *SurveyTypeCmb = nullptr;
    QGroupBox *SurveyGb = nullptr;
    QComboBox *NameEd = nullptr;
    QRadioButton *VertDipRb = nullptr;
    QRadioButton *HorzDipRb = nullptr;
    QCheckBox *HideAxisCb = nullptr;
    QCheckBox *ConvertCb = nullptr;
    QRadioButton *Ft2MRb = nullptr;
    QRadioButton *M2FtRb = nullptr;
    QRadioButton *CustomRb = nullptr;
    QLineEdit *CustomEd = nullptr;
    QCheckBox *PlotLabelsCb = nullptr;
    QGroupBox *AppearanceGb = nullptr;
    QPushButton *FontBtn = nullptr;
    ThxColorButton *ColorBtn = nullptr;
    QSpinBox *DecimalsEd = nullptr;
    QRadioButton *LblHorzRb = nullptr;
    QRadioButton *LblUpRb = nullptr;
    QRadioButton *LblDownRb = nullptr;
    QGroupBox *LabelPositionGb = nullptr;
    QRadioButton *LblPosLeftRb = nullptr;
    QRadioButton *LblPosRightRb = nullptr;
    QRadioButton *LblPosBothRb = nullptr;
    QCheckBox *AdjustCb = nullptr;
    TTickControls Major;
    TTickControls Minor;

    // The working label font.
    TFont LabelFont;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    void BuildMainPage();
    void BuildLabelsPage();
    void BuildTickPage();
    TTickControls BuildTicks(QWidget *page, const QString &caption, const char *stem, const char *styleStem);
    void UpdateEnabling();
    void PickLabelFont();
    void LoadTicks(const TTickControls &ticks, double increment, double left, double right);
    void SaveTicks(const TTickControls &ticks, double &increment, double &left, double &right) const;
    // A length in the current unit into screen pixels at zoom 1, and back.
    double ToPixels(double length) const;
    double FromPixels(double pixels) const;

    TldScalebar &Data;
};

bool ShowScaleBarFrm(TldScalebar &item);

// The decimal places a typed number shows: the characters after the first
// decimal separator of the user's number format (0 without one).
int DecimalsTyped(const QString &text);
