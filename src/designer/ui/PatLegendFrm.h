#pragma once
// "Pattern Legend": the title-page, header or footer table of pattern
// swatches with captions. Rows are added from the keyword table (a keyword's
// pattern with the keyword as caption); a double click on a swatch opens the
// pattern picker.

#include "designer/ui/TableLegendDlg.h"

class TPatLegendFrm : public TLegendRowsDlg<TPatLegend> {
    Q_OBJECT
public:
    explicit TPatLegendFrm(TldPatternLegend &item);

    QTableWidget *PatTableGrd = nullptr;

protected:
    void DrawSwatch(Canvas &canvas, int row, const TRect &cell) const override;
    bool EditSwatch(int row) override;
    bool AppendRow() override;
};

bool ShowPatLegendFrm(TldPatternLegend &item);
