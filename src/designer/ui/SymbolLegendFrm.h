#pragma once
// "Symbol Legend": the title-page, header or footer table of library symbols
// with captions. Add starts a row on the default symbol and opens the symbol
// picker on it; a double click on a swatch opens the picker on that row.

#include "designer/ui/TableLegendDlg.h"

class TSymbolLegendFrm : public TLegendRowsDlg<TSymLegend> {
    Q_OBJECT
public:
    explicit TSymbolLegendFrm(TldSymbolLegend &item);

    QTableWidget *SymTableGrd = nullptr;
    QPushButton *BitBtn1 = nullptr;  // "&Apply"

protected:
    void DrawSwatch(Canvas &canvas, int row, const TRect &cell) const override;
    bool EditSwatch(int row) override;
    bool AppendRow() override;

private:
    // The symbol picker on the settings' library; the settings take the
    // library the user ended on. True on OK.
    static bool PickSymbol(TSymbolRec &symbol);
};

bool ShowSymbolLegendFrm(TldSymbolLegend &item);
