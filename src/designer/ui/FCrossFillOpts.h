#pragma once
// "Crossplot Curves Options": the property dialog of a crossplot column, two
// point curves drawn over each other, each with its own table, scale, line
// and fill, and a third fill where the two fills overlap. Pages "Main",
// "Curve 1", "Curve 2" and "Grid"; curve 1's logarithmic switch is the value
// grid's.
//
// The line, fills and grids are edited in working copies: nothing reaches the
// item before a valid Apply.

#include "designer/ui/PropertyDialog.h"
#include "platform/PenStyle.h"
#include "shell/TypeDefs.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TClickableImage;
class TCyclesButton;
class TGridPage;
class TLogScaleRules;
class TPositionEdits;
class TldCrossFill;

class TCrossFillFrm final : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TCrossFillFrm(TldCrossFill &item, QWidget *parent = nullptr);
    ~TCrossFillFrm() override;

    // The page of one curve, with its working line and fill.
    struct TCurvePage {
        QComboBox *CrvName = nullptr;
        QComboBox *GroupsCmb = nullptr;
        QCheckBox *LogCb = nullptr;
        QRadioButton *ManualRb = nullptr;
        QRadioButton *AutomaticRb = nullptr;
        QDoubleSpinBox *MinValueRE = nullptr;
        QDoubleSpinBox *MaxValueRE = nullptr;
        TCyclesButton *CyclesSb = nullptr;
        QRadioButton *LoHiBtn = nullptr;
        QRadioButton *HiLoBtn = nullptr;
        QCheckBox *LineCb = nullptr;
        TClickableImage *LineImg = nullptr;
        TClickableImage *PatternImg = nullptr;
        QRadioButton *LRBtn = nullptr;
        QRadioButton *RLBtn = nullptr;
        TLogScaleRules *Rules = nullptr;

        LType Ln;
        TColor Color = 0;
        TBrushStyle Style = bsSolid;
    };
    // Curve(1) and Curve(2).
    TCurvePage &Curve(int number) { return m_curves[size_t(number - 1)]; }

    QTabWidget *Pages = nullptr;
    TPositionEdits *Position = nullptr;
    QFrame *FillMidBtn = nullptr;
    TClickableImage *FillMidImg = nullptr;
    QCheckBox *FrameCb = nullptr;
    TGridPage *Grid = nullptr;

    // The working overlap fill.
    TColor ColorMid = 0;
    TBrushStyle StyleMid = bsSolid;

    // The enabling rules: both curves' logarithmic rules, then the grid page's
    // with curve 1's switch.
    void FormUpdate();
    // Repaints the three fill samples and the two line samples.
    void UpdateFillImages();

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    TldCrossFill &Cross();
    QWidget *MakeMainPage();
    QWidget *MakeCurvePage(int number);
    void PickLine(int number);
    void PickFill(TColor &color, TBrushStyle &style);

    std::array<TCurvePage, 2> m_curves;
    bool m_updating = false;
};

// The entry: runs the dialog on the item; true when an Apply succeeded.
bool ShowCrossFillFrm(TldCrossFill &item);
