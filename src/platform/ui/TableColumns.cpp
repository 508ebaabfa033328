/*
 * Shares a table's visible width among its columns: FitColumnsToTexts measures titles and cells,
 * FittedColumnWidths computes the widths, and the result is applied at once. The table should be
 * filled and have its final width beforehand, as nothing here follows later changes.
 */
#include "platform/ui/TableColumns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <numeric>

std::vector<int> FittedColumnWidths(const std::vector<int> &content, const std::vector<int> &least, int available,
                                    const std::vector<bool> &whole)
{
    // Raises the least width of the whole columns to their content and solves again without the
    // list, so the recursion goes one level deep. If even those widths exceed the space, the
    // original least widths apply below.
    if (!whole.empty()) {
        std::vector<int> firm = least;
        for (size_t i = 0; i < firm.size() && i < whole.size(); ++i)
            if (whole[i])
                firm[i] = std::max(least[i], content[i]);
        if (std::accumulate(firm.begin(), firm.end(), 0) <= available)
            return FittedColumnWidths(content, firm, available);
    }
    const auto widthsAt = [&](int cap) {
        std::vector<int> widths(content.size());
        for (size_t i = 0; i < content.size(); ++i)
            widths[i] = std::max(least[i], std::min(content[i], cap));
        return widths;
    };
    const auto total = [&](int cap) {
        const std::vector<int> widths = widthsAt(cap);
        return std::accumulate(widths.begin(), widths.end(), 0);
    };
    // The largest cap at which all columns fit.
    int low = 0;
    int high = content.empty() ? 0 : *std::max_element(content.begin(), content.end());
    // With contents 50, 200 and 300, least widths 40 and 400 available, the cap ends at 175,
    // giving 50, 175 and 175.
    while (low < high) {
        // Rounds up so that the search ends: with low 4 and high 5, rounding down would pick 4
        // again forever.
        const int middle = (low + high + 1) / 2;
        if (total(middle) <= available)
            low = middle;
        else
            high = middle - 1;
    }
    // If the least widths alone are too wide, the cap ends at 0 and they are returned, exceeding
    // the space.
    return widthsAt(low);
}

int ColumnTitleWidth(const QTableWidget &table, int column, int padding)
{
    const QTableWidgetItem *header = table.horizontalHeaderItem(column);
    return table.horizontalHeader()->fontMetrics().horizontalAdvance(header ? header->text() : QString()) + 2 * padding;
}

int ColumnTextWidth(const QTableWidget &table, int column, int padding)
{
    const QFontMetrics cells(table.font());
    int widest = ColumnTitleWidth(table, column, padding);
    // Cells without an item are null and add nothing.
    for (int row = 0; row < table.rowCount(); ++row)
        if (const QTableWidgetItem *item = table.item(row, column))
            widest = std::max(widest, cells.horizontalAdvance(item->text()) + 2 * padding);
    return widest;
}

void FitColumnsToTexts(QTableWidget &table, int padding, const std::vector<bool> &whole)
{
    std::vector<int> content;
    std::vector<int> least;
    for (int column = 0; column < table.columnCount(); ++column) {
        least.push_back(ColumnTitleWidth(table, column, padding));
        content.push_back(ColumnTextWidth(table, column, padding));
    }
    const int shown = table.viewport()->width();
    const std::vector<int> widths = FittedColumnWidths(content, least, shown, whole);
    int used = 0;
    for (int column = 0; column < table.columnCount(); ++column) {
        table.setColumnWidth(column, widths[size_t(column)]);
        used += widths[size_t(column)];
    }
    const int last = table.columnCount() - 1;
    if (last >= 0 && used < shown)
        table.setColumnWidth(last, widths[size_t(last)] + shown - used);
}
