/*
 * Helpers the sheet loaders call on a page or its table. Width handling runs in two directions: a
 * loader pads the table's list before storing page widths in it, and copies that list onto a page
 * when filling it.
 */
#include "editor/FormLoaderCells.h"

#include "data/DataLists.h"
#include "editor/StringGrid.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>

int SheetRowCount(int itemCount, int extraRows)
{
    // With 5 extra rows, 3 items give 10 rows and 20 items give 25.
    return std::max(itemCount + extraRows, 10);
}

QList<int> &PadColumnWidths(TBaseDataList &table, int count)
{
    // A longer list is never cut, and the caller gets the table's own list, so writing to it
    // changes the table.
    while (table.Columns.size() < count)
        table.Columns.append(0);
    return table.Columns;
}

void ApplyColumnWidths(const TBaseDataList &table, TStringGrid &grid, int count)
{
    const int n = std::min({count, int(table.Columns.size()), grid.ColCount()});
    for (int c = 0; c < n; ++c)
        grid.SetColWidth(c, table.Columns[c]);
}

void FitColumnToTexts(TStringGrid &grid, int column, const QFontMetrics &metrics)
{
    if (column < 0 || column >= grid.ColCount())
        return;
    int widest = 0;
    for (const QString &text : grid.Column(column))
        if (!text.isEmpty())
            widest = std::max(widest, metrics.horizontalAdvance(text));
    // The 4 pixels are added only from the default width up: with a default of 100, a widest text
    // of 99 gives 100 and one of 100 gives 104.
    grid.SetColWidth(column, widest < grid.DefaultColWidth() ? grid.DefaultColWidth() : widest + 4);
}

void FitColumnToTexts(TStringGrid &grid, int column)
{
    // Text is measured only where there is a screen font to measure it with.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        FitColumnToTexts(grid, column, QFontMetrics(QGuiApplication::font()));
    else if (column >= 0 && column < grid.ColCount())
        grid.SetColWidth(column, grid.DefaultColWidth());
}

QString PlaceholderName(int row)
{
    return QStringLiteral("Item %1").arg(row);
}

bool IsPlaceholderName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^Item -?\\d+$"));
    return pattern.match(name).hasMatch();
}
