/*
 * Supplies the pattern-specific parts of a legend table dialog: drawing a row's swatch, changing
 * its pattern and adding a row from a keyword, all on the working rows in m_rows.
 */
#include "designer/ui/PatLegendFrm.h"

#include "resources/ui/KeyPickr.h"
#include "resources/PatternXML.h"
#include "resources/ui/PatPicker.h"

#include <QPushButton>
#include <QTableWidget>

TPatLegendFrm::TPatLegendFrm(TldPatternLegend &item)
    : TLegendRowsDlg(item, QStringLiteral("Pattern Legend"), QStringLiteral("log_designer_header_footer_patlegends"),
                     QStringLiteral("PatTableGrd"), QStringLiteral("Pattern Items"))
{
    setObjectName(QStringLiteral("PatLegendFrm"));
    PatTableGrd = TableGrd;
    // Called here rather than in the base constructor, where virtual calls would not yet reach
    // this class's overrides.
    LoadItem();
}

void TPatLegendFrm::DrawSwatch(Canvas &canvas, int row, const TRect &cell) const
{
    const TPatLegend &entry = m_rows[size_t(row)];
    DrawPattern(canvas, entry.PatRec, cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1, entry.Border, true);
}

bool TPatLegendFrm::EditSwatch(int row)
{
    // The picker gets a copy, so a cancelled choice leaves the row unchanged.
    Pattern_Rec pattern = m_rows[size_t(row)].PatRec;
    if (!SelectPattern(pattern))
        return false;
    m_rows[size_t(row)].PatRec = pattern;
    return true;
}

bool TPatLegendFrm::AppendRow()
{
    TPatLegend entry;
    if (!SelectKeywordPattern(entry, this))
        return false;
    m_rows.push_back(entry);
    return true;
}

bool ShowPatLegendFrm(TldPatternLegend &item)
{
    TPatLegendFrm dialog(item);
    return RunPropertyDialogFor(dialog);
}
