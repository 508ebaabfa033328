#pragma once
// "Bargraph Setup": the property dialog of a bargraph column. Page Main holds
// the name, group, position and value scale (manual or automatic, linear or
// logarithmic, low or high values at the left, truncation); page Appearance
// the frame, background, bar outline and the bar fill (one colour in a brush
// style from the fill pattern strip, or a colour ramp over the values); page
// Grids the value and depth grids. The grids are edited on working copies,
// so nothing reaches the item before a valid Apply.
//
// The name box of this dialog and of the bargraph value dialog offers the
// names of the design's bargraph, bargraph value and interval text columns.

#include "designer/ui/PropertyDialog.h"
#include "platform/Compat.h"

#include <QComboBox>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TCyclesButton;
class TFillPatternStrip;
class TGridPage;
class TLogScaleRules;
class TPositionEdits;
class TTypedNameCombo;
class TldHistogram;
class ThxColorButton;

// The sorted names of the design's bargraph, bargraph value and interval
// text columns, with the item's own name added when missing; the text is the
// item's name.
void LoadBarNameCombo(QComboBox &combo, const TldBase &item);

// The colour ramp from a minimum to a maximum colour, left to right.
class TColorRampPreview : public QWidget {
    Q_OBJECT
public:
    explicit TColorRampPreview(QWidget *parent, const QString &name);
    void SetColors(TColor minimum, TColor maximum);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor m_min = clNavy;
    TColor m_max = clRed;
};

class THistoDlg : public TPropertyDialog {
    Q_OBJECT
public:
    explicit THistoDlg(TldHistogram &item, QWidget *parent = nullptr);
    ~THistoDlg() override;

    // The enabling rules: the logarithmic scale, the grid page, the ramp
    // colours against the single fill colour.
    void UpdateFrm();

    QTabWidget *Pages = nullptr;

    // Main
    TTypedNameCombo *NameCmb = nullptr;
    QComboBox *GroupCmb = nullptr;
    TPositionEdits *Position = nullptr;  // LeftIe, RightIe
    QCheckBox *LogarithmicCb = nullptr;
    QRadioButton *ManualRb = nullptr;
    QRadioButton *AutomaticRb = nullptr;
    QDoubleSpinBox *MinValueRe = nullptr;
    QDoubleSpinBox *MaxValueRe = nullptr;
    TCyclesButton *CyclesSb = nullptr;
    QRadioButton *LowHighBtn = nullptr;
    QRadioButton *HighLowBtn = nullptr;
    QCheckBox *TruncateCb = nullptr;

    // Appearance
    QCheckBox *FrameCb = nullptr;
    QCheckBox *FillBGCb = nullptr;
    ThxColorButton *BGColorBtn = nullptr;
    ThxColorButton *OutlineColorBtn = nullptr;
    QRadioButton *SingleColorRb = nullptr;
    QRadioButton *ValueColorRb = nullptr;
    ThxColorButton *PatternColorBtn = nullptr;
    TFillPatternStrip *HistFillPb = nullptr;
    ThxColorButton *MinColorBtn = nullptr;
    ThxColorButton *MaxColorBtn = nullptr;
    TColorRampPreview *ColorImg = nullptr;
    QCheckBox *OneColorCb = nullptr;

    // Grids (with GridOnTopCb)
    TGridPage *GridPage = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    QWidget *MakeMainPage();
    QWidget *MakeAppearancePage();
    // The message as an error box, then the control on page Main focused.
    bool RefuseWithError(QDoubleSpinBox *control, const QString &message);

    TldHistogram &m_item;
    QWidget *m_mainPage = nullptr;
    QButtonGroup *m_scaleGroup = nullptr;
    TLogScaleRules *m_logRules = nullptr;
    bool m_loading = false;
};

bool ShowHistoDlg(TldHistogram &item);
