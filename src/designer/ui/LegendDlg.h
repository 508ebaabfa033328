#pragma once
// "Header/Footer Legend": the value legend of a curve, bar graph or cross
// plot column on a title page, header or footer: the column it names, its
// edges, outline, fill and sample, its two titles and the minimum and
// maximum texts.

#include "designer/ui/PropertyDialog.h"
#include "platform/Canvas.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TPositionEdits;
class ThxColorButton;
class TldLegend;

class TLegendDlg : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TLegendDlg(TldLegend &item, QWidget *parent = nullptr);

    QTabWidget *Pages = nullptr;
    QComboBox *CrvHistCmb = nullptr;
    QCheckBox *LinkCb = nullptr;
    TPositionEdits *Position = nullptr;
    QCheckBox *OutlineCb = nullptr;
    QCheckBox *FillCb = nullptr;
    ThxColorButton *FillColorBtn = nullptr;
    QCheckBox *GraphicCb = nullptr;
    QLineEdit *PrimeEd = nullptr;
    QPushButton *PrimeFontBtn = nullptr;
    ThxColorButton *PrimeColorBtn = nullptr;
    QLineEdit *SecondEd = nullptr;
    QPushButton *SecondFontBtn = nullptr;
    ThxColorButton *SecondColorBtn = nullptr;
    QSpinBox *DecPlacesEd = nullptr;
    QPushButton *MinMaxFontBtn = nullptr;
    ThxColorButton *MinMaxColorBtn = nullptr;

    // The working fonts of the three titles.
    TFont Font1;
    TFont Font2;
    TFont FontMM;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The font dialog on a working font, which first takes its button's colour.
    void PickTitleFont(TFont &font, ThxColorButton *color);

    TldLegend &LD;
};

bool ShowLegendDlg(TldLegend &item);
