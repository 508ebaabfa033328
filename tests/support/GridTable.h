#pragma once
// A grid page written as a table of texts, and read back the same way, for
// tests of the tools that work on a grid's cells.

#include "editor/StringGrid.h"
#include "platform/Compat.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

using TGridRows = std::vector<QStringList>;

// A list of texts written as UTF-8 literals: Texts({"Depth", "GR"}).
inline QStringList Texts(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// A grid holding the rows (the first one is the title row); the column count
// is that of the widest row.
inline std::unique_ptr<TStringGrid> GridOf(const TGridRows &rows)
{
    auto grid = std::make_unique<TStringGrid>();
    qsizetype cols = 1;
    for (const QStringList &row : rows)
        cols = std::max(cols, row.size());
    grid->SetColCount(int(cols));
    grid->SetRowCount(int(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            grid->SetCell(int(c), int(r), rows[r][c]);
    grid->SetModified(false);
    return grid;
}

// Every row of the grid, every cell of it.
inline TGridRows RowsOf(const TStringGrid &grid)
{
    TGridRows rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.ColCount(); ++c)
            row << grid.Cell(c, r);
        rows.push_back(row);
    }
    return rows;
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
