#pragma once
// Columns of a table sized to their texts within the width the table shows,
// so that no column starts off screen.

#include <vector>

class QTableWidget;

// Column widths within the width available: each column its content width;
// when they do not all fit, the widest are cut back first, none below its
// least width (its title). Columns marked whole (names a user reads as a
// whole) keep their content width while the others can give way; only when
// that is not enough are they cut back too.
std::vector<int> FittedColumnWidths(const std::vector<int> &content, const std::vector<int> &least, int available,
                                    const std::vector<bool> &whole = {});

// The width a column's title takes, padding pixels on either side.
int ColumnTitleWidth(const QTableWidget &table, int column, int padding);

// The width of the widest of a column's title and its cells' texts, padding
// pixels on either side.
int ColumnTextWidth(const QTableWidget &table, int column, int padding);

// Sizes every column of the table to the widest of its title and its cells'
// texts, padding pixels on either side, cut back as FittedColumnWidths does
// to the table's visible width (the columns marked whole last); the last
// column takes what is left.
void FitColumnsToTexts(QTableWidget &table, int padding, const std::vector<bool> &whole = {});
