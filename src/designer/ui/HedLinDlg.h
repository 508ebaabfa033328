#pragma once
// "Header/Footer Line Setup": the two end points of a title-page, header or
// footer line and its pen.

#include "designer/ui/PropertyDialog.h"

class QDoubleSpinBox;
class TLineSampleButton;
class TldLine;

class THedLinDlg : public TPropertyDialog {
    Q_OBJECT
public:
    explicit THedLinDlg(TldLine &item, QWidget *parent = nullptr);

    QDoubleSpinBox *X1Ie = nullptr;
    QDoubleSpinBox *Y1Ie = nullptr;
    QDoubleSpinBox *X2Ie = nullptr;
    QDoubleSpinBox *Y2Ie = nullptr;
    TLineSampleButton *LineBtn = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override { return true; }
    void SaveItem() override;

private:
    TldLine &LD;
};

bool ShowHedLinDlg(TldLine &item);
