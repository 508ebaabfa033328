#pragma once
// What the sheet loader families share: the row count of a page, the column
// width lists of the tables, fitting a column to its texts without a view, and
// the entity pages' placeholder names.

#include <QList>
#include <QString>

class QFontMetrics;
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

// Fits a column to its texts: the widest non-empty text of the column (title
// included) measured with metrics, plus 4 pixels, or the grid's default width
// when that is wider. The grid view fits with its own font.
void FitColumnToTexts(TStringGrid &grid, int column, const QFontMetrics &metrics);
// The same with the application's font; without a screen font (headless) the
// column takes the default width.
void FitColumnToTexts(TStringGrid &grid, int column);

// "Item 7": the name a new entity row starts with.
QString PlaceholderName(int row);
// Whether a name is such a placeholder.
bool IsPlaceholderName(const QString &name);
