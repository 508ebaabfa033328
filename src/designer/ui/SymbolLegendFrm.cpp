/*
 * Supplies the symbol part of the legend dialog: drawing a swatch, picking a symbol and adding a
 * row. Picks change the working rows in m_rows, and the item takes them when the base class saves.
 * Symbols pass to and from the library code as text with '/' as the separator.
 */
#include "designer/ui/SymbolLegendFrm.h"

#include "resources/SymFrm.h"
#include "resources/ui/SymFrm.h"
#include "shell/QdDna.h"

#include <QPushButton>
#include <QTableWidget>

TSymbolLegendFrm::TSymbolLegendFrm(TldSymbolLegend &item)
    : TLegendRowsDlg(item, QStringLiteral("Symbol Legend"), QStringLiteral("log_designer_header_footer_symlegends"),
                     QStringLiteral("SymTableGrd"), QStringLiteral("Symbol Items"))
{
    setObjectName(QStringLiteral("SymbolLegendFrm"));
    SymTableGrd = TableGrd;
    BitBtn1 = ApplyBtn;
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Loading waits for this constructor because it needs m_rows and the row methods of
    // TLegendRowsDlg, which do not exist yet while TTableLegendDlg is being constructed.
    LoadItem();
}

void TSymbolLegendFrm::DrawSwatch(Canvas &canvas, int row, const TRect &cell) const
{
    DrawLibrarySymbol(canvas, cell, m_rows[size_t(row)].Sym.AsString(u'/'), DNA().QdSymbols(), false, true);
}

bool TSymbolLegendFrm::PickSymbol(TSymbolRec &symbol)
{
    QString library = DNA().QdSymbols();
    QString text = symbol.AsString(u'/');
    const bool chosen = SelectSymbol(library, text, true, false, true);
    DNA().SetQdSymbols(library);
    // A cancelled pick leaves the symbol as it was, although the library is kept either way.
    if (chosen)
        symbol.SetSymbol(text, u'/');
    return chosen;
}

bool TSymbolLegendFrm::EditSwatch(int row)
{
    PickSymbol(m_rows[size_t(row)].Sym);
    TableGrd->setCurrentCell(row, 1);
    return true;
}

bool TSymbolLegendFrm::AppendRow()
{
    // The row is added on the default symbol even when the picker is cancelled.
    TSymLegend entry;
    entry.Sym.SetToDefault();
    PickSymbol(entry.Sym);
    entry.Caption = QStringLiteral("default");
    m_rows.push_back(entry);
    return true;
}

bool ShowSymbolLegendFrm(TldSymbolLegend &item)
{
    TSymbolLegendFrm dialog(item);
    return RunPropertyDialogFor(dialog);
}
