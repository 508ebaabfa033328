#pragma once
// What the sheet loader families share: the row count of a page, the column
// width lists of the tables, and the grid operations a loader needs beyond
// the string grid's own (sorting a block of rows, fitting a column).

#include <QList>
#include <QString>

class TBaseDataList;
class TStringGrid;

// The rows of a page for a table of itemCount items: itemCount + extraRows,
// at least 10 (the title row included).
int SheetRowCount(int itemCount, int extraRows);

// The table's width list padded with 0 to count entries, before a page writes
// its widths into it.
QList<int> &PadColumnWidths(TBaseDataList &table, int count);

// Gives the grid's first columns the widths of the table's list, as far as both go.
void ApplyColumnWidths(const TBaseDataList &table, TStringGrid &grid, int count);

// Sorts the rows first..last by the numbers of one column, ascending, every
// column moving with its row; cells that are empty or no number go last.
void SortRowsByNumber(TStringGrid &grid, int column, int first, int last);

// Fits a column to its texts: the widest non-empty text of the column (title
// included) plus 4 pixels, or the grid's default width when that is wider.
void FitColumnToTexts(TStringGrid &grid, int column);

// "Item 7": the name a new entity row starts with.
QString PlaceholderName(int row);
// Whether a name is such a placeholder.
bool IsPlaceholderName(const QString &name);
