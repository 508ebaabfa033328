#pragma once
// "Curve Column Setup": the property dialog of a curve column. Main holds the
// name, group, position, true vertical depth options and the value scale;
// Appearance the plot style, pen, point symbol, fill and wrap behaviour; Grid
// the shared grid page; Legend the value labels drawn along the curve.
//
// The dialog edits working copies (pen, symbol, grids, legend): nothing
// reaches the curve before a valid Apply.

#include "design/ldCurveColumns.h"
#include "designer/ui/PropertyDialog.h"
#include "resources/GridSettings.h"
#include "shell/TypeDefs.h"

class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TClickableImage;
class TCyclesButton;
class TGridPage;
class TLinePanel;
class TLogScaleRules;
class TPositionEdits;
class ThxColorButton;

class TCurveDlg : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TCurveDlg(TldCurve &item, QWidget *parent = nullptr);
    ~TCurveDlg() override;

    // The enabling rules of every page (the controls' click handler).
    void UpdateFrm();
    // The point symbol dialog on the working symbol (a click on the symbol panel).
    void SymbolPnlClick();
    // The line dialog on the working pen (a click on the line picture).
    void LineImgClick();
    // The font dialog on the working legend font (the Font button).
    void FontBtnClick();

    // The working copies.
    const LType &Line() const { return m_line; }
    int SymIndex() const { return m_symIndex; }
    TColor SymColor() const { return m_symColor; }
    int SymSize() const { return m_symSize; }
    const TCurveLegend &LegRec() const { return m_legRec; }

    QTabWidget *Pages = nullptr;

    // Main
    QComboBox *NameEd = nullptr;
    QComboBox *GroupCmb = nullptr;
    QCheckBox *TrueDepthCb = nullptr;
    QRadioButton *VertDipRb = nullptr;
    QRadioButton *HorzDipRb = nullptr;
    QGroupBox *RoundingGb = nullptr;
    QRadioButton *Round1Rb = nullptr;
    QRadioButton *Round10Rb = nullptr;
    QRadioButton *Round100Rb = nullptr;
    TPositionEdits *Position = nullptr;
    QDoubleSpinBox *LeftIe = nullptr;
    QDoubleSpinBox *RightIe = nullptr;
    QCheckBox *LogarithmicCb = nullptr;
    QRadioButton *ManualRb = nullptr;
    QRadioButton *AutomaticRb = nullptr;
    QRadioButton *TableRb = nullptr;
    QDoubleSpinBox *MinValueRE = nullptr;
    QDoubleSpinBox *MaxValueRe = nullptr;
    TCyclesButton *CyclesSb = nullptr;
    QRadioButton *LowHighBtn = nullptr;
    QRadioButton *HighLowBtn = nullptr;
    QRadioButton *L2RBtn = nullptr;
    QRadioButton *R2LBtn = nullptr;

    // Appearance
    QRadioButton *stLineRb = nullptr;
    QRadioButton *stLineSymRb = nullptr;
    QRadioButton *stSymbolRb = nullptr;
    QRadioButton *stBlockRb = nullptr;
    QRadioButton *stFilledRb = nullptr;
    QRadioButton *stFilledSymRb = nullptr;
    TLinePanel *LineBtn = nullptr;
    TClickableImage *LineImg = nullptr;
    QFrame *SymbolPnl = nullptr;
    QLabel *SymbolImg = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *SymSizeLbl = nullptr;
    QGroupBox *FillTypeGb = nullptr;
    QRadioButton *SingleColorRb = nullptr;
    QRadioButton *ValueColorRb = nullptr;
    ThxColorButton *FillColorBtn = nullptr;
    ThxColorButton *MinColorBtn = nullptr;
    ThxColorButton *MaxColorBtn = nullptr;
    QLabel *ColorImg = nullptr;
    QCheckBox *VertCb = nullptr;
    QRadioButton *wrNoneRb = nullptr;
    QRadioButton *wrTruncRb = nullptr;
    QRadioButton *wrTwoXRb = nullptr;
    QRadioButton *wrTenXRb = nullptr;
    QCheckBox *BreakCb = nullptr;
    QCheckBox *FrameCb = nullptr;

    // Grid
    TGridPage *GridPage = nullptr;

    // Legend
    QCheckBox *LegendCb = nullptr;
    QGroupBox *IntervalGB = nullptr;
    QGroupBox *LabelGB = nullptr;
    QDoubleSpinBox *DepthEd = nullptr;
    QDoubleSpinBox *OffsetEd = nullptr;
    QSpinBox *LabelsEd = nullptr;
    QCheckBox *ChangeCb = nullptr;
    QPushButton *FontBtn = nullptr;
    ThxColorButton *FontColorBtn = nullptr;
    QComboBox *FontAngleCmb = nullptr;
    QCheckBox *TransparentCb = nullptr;
    QSpinBox *DecimalsEd = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *MakeMainPage();
    QWidget *MakeAppearancePage();
    QWidget *MakeLegendPage();
    // The plot style 0..5 the buttons show (5 when none of the first five is checked).
    int CheckedStyle() const;
    // The legend page into the working legend (the first step of an Apply).
    void SaveLegend();
    void PaintSymbol();
    void PaintColorRamp();
    void NameExit();

    TldCurve &LD;
    LType m_line;
    int m_symIndex = 0;
    TColor m_symColor = clBlue;
    int m_symSize = 2;
    TCurveLegend m_legRec;
    TFont m_font;  // the font dialog's font
    TLogScaleRules *m_logRules = nullptr;
    bool m_loading = true;
    bool m_updating = false;
};

// The entry routine: runs the dialog on the curve; true when an Apply succeeded.
bool ShowCurveDlg(TldCurve &item);
