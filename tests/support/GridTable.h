#pragma once
// A grid page written as a table of texts, and read back the same way, for
// tests of the tools that work on a grid's cells.

#include "editor/StringGrid.h"
#include "platform/Compat.h"
#include "support/GridRows.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

// A list of texts written as UTF-8 literals: Texts({"Depth", "GR"}).
inline QStringList Texts(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// A grid holding the rows (the first one is the title row), not modified; the
// column count is that of the widest row, at least one.
inline std::unique_ptr<TStringGrid> GridOf(const TGridRows &rows)
{
    auto grid = std::make_unique<TStringGrid>();
    SetGridRows(*grid, rows);
    if (grid->ColCount() < 1)
        grid->SetColCount(1);
    grid->SetModified(false);
    return grid;
}

// One column's texts below the title row.
inline QStringList ColumnOf(const TStringGrid &grid, int col)
{
    QStringList texts;
    for (int r = 1; r < grid.RowCount(); ++r)
        texts << grid.Cell(col, r);
    return texts;
}

// A number format with a decimal comma and full stops between thousands.
inline TFormatSettings DecimalCommaFormat()
{
    TFormatSettings comma = TFormatSettings::Invariant();
    comma.DecimalSeparator = u',';
    comma.ThousandSeparator = u'.';
    return comma;
}
