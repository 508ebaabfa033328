#pragma once
// "Fill Bar Setup": the property dialog of a fill bar column, a bar filled
// with one brush (style from a strip of eight, and colour) and outlined in
// the column's foreground colour.

#include "designer/ui/FillPatternStrip.h"
#include "designer/ui/PropertyDialog.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class ThxColorButton;
class TPositionEdits;
class TldFillColumn;

// The fill bar's strip: eight black 24-pixel cells 28 pixels apart, the
// chosen one framed by a 2-pixel rectangle; a click picks the cell whose
// 28-pixel span holds it (past the eighth cell: 9, which frames none).
class TFillBarStrip final : public TFillPatternStrip {
    Q_OBJECT
public:
    explicit TFillBarStrip(QWidget *parent = nullptr);

    static constexpr int CellPitch = 28;
    // The cell a click at x picks (the bar strip's own spacing).
    static int BarCellAt(int x);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

class TFillColDlg final : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFillColDlg(TldFillColumn &item, QWidget *parent = nullptr);
    ~TFillColDlg() override;

    QLineEdit *NameEd = nullptr;
    TPositionEdits *Position = nullptr;
    QDoubleSpinBox *LeftEd = nullptr;
    QDoubleSpinBox *RightEd = nullptr;
    TFillBarStrip *PatternPB = nullptr;
    ThxColorButton *OutlineColorBtn = nullptr;
    ThxColorButton *FillColorBtn = nullptr;
    QCheckBox *FrameCb = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    TldFillColumn &Column();
};

bool ShowFillColDlg(TldFillColumn &item);
