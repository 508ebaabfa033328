#include "editor/FormLoaderCells.h"

#include "data/DataLists.h"
#include "editor/GridNumbers.h"
#include "editor/StringGrid.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <numeric>

int SheetRowCount(int itemCount, int extraRows)
{
    return std::max(itemCount + extraRows, 10);
}

QList<int> &PadColumnWidths(TBaseDataList &table, int count)
{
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

void SortRowsByNumber(TStringGrid &grid, int column, int first, int last)
{
    last = std::min(last, grid.RowCount() - 1);
    if (first < 0 || last <= first)
        return;
    std::vector<double> keys;
    keys.reserve(size_t(last - first + 1));
    for (int r = first; r <= last; ++r) {
        double value = 0;
        keys.push_back(GridTextToFloat(grid.Cell(column, r), value) ? value
                                                                     : std::numeric_limits<double>::infinity());
    }
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    for (int &row : order)
        row += first;
    grid.PermuteRows(first, order);
}

void FitColumnToTexts(TStringGrid &grid, int column)
{
    if (column < 0 || column >= grid.ColCount())
        return;
    int widest = 0;
    // Text is measured only where there is a screen font to measure it with.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QFontMetrics metrics(QGuiApplication::font());
        for (const QString &text : grid.Column(column))
            if (!text.isEmpty())
                widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    grid.SetColWidth(column, widest < grid.DefaultColWidth() ? grid.DefaultColWidth() : widest + 4);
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
