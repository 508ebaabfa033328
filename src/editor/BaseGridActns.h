#pragma once
// The block operations of a data grid on its TStringGrid: clipboard text out
// of and into the selection, emptying the selection, selecting all, sorting
// rows by several columns, and inserting and deleting row ranges.
//
// Clipboard text is what spreadsheets exchange: one line per grid row, cells
// separated by TAB, every line (the last one too) ending in CR LF. These
// functions take and return that text, so they run without a clipboard or a
// window; the grid view and its edit actions hand them the system clipboard.
// Messages to the user ("too large", "too many columns") go through the UI
// services.

#include "editor/StringGrid.h"

#include <QString>

#include <optional>
#include <vector>

// One sort key.
struct TSortCol {
    int ColIndex = 0;
    bool IsAscending = true;
    bool IsNumeric = false;
};

// The two flavours of pasting: the grid's own Paste, and the Paste edit action,
// which escapes markup of other programs, tests for a single value on the
// trimmed text and grows the grid to the pasted lines first.
enum class TPasteRules { Grid, EditAction };

// The text shown when a block cannot be put on the clipboard.
QString SelectionTooLargeMessage();
// "This program can only read up to 200 data columns."
QString TooManyColumnsMessage();

// The selected block as clipboard text (thousands separators of number cells
// dropped). Nothing, after telling the user, when the text would be too large.
std::optional<QString> CopyBlock(const TStringGrid &grid);
// CopyBlock, then empties the selection and marks the grid modified. The grid
// stays as it was when the copy failed.
std::optional<QString> CutBlock(TStringGrid &grid);
// Empties the selection and marks the grid modified.
void DeleteBlock(TStringGrid &grid);
// Clipboard text into the grid at the selection. A single value goes into
// every selected cell; a block is written from the selection's top-left cell,
// growing the grid by rows and (up to 200) columns as needed; values past
// column 200 are dropped with one message per paste. An empty text does
// nothing. Returns whether the grid was written (and so marked modified).
bool Paste(TStringGrid &grid, const QString &text, TPasteRules rules = TPasteRules::Grid);

// Selects the data cells from the column after the first non-fixed one (the
// depth column of most pages) to the last column.
void SelectAll(TStringGrid &grid);
// Selects every data cell, the first non-fixed column included (the edit action).
void SelectAllCells(TStringGrid &grid);
std::optional<QString> CopyAll(TStringGrid &grid);
std::optional<QString> CutAll(TStringGrid &grid);
bool PasteAll(TStringGrid &grid, const QString &text);

// Sorts rows startRow..endRow by the keys, the first key deciding first.
// Numeric keys read cells as numbers in the user's format, cells that are no
// number going last in either direction; text keys compare upper-cased texts
// by code, empty cells going first in either direction. Fixed columns move
// with their rows only when inclFixedCols is set.
void SortRows(TStringGrid &grid, const std::vector<TSortCol> &sortCols, int startRow, int endRow, bool inclFixedCols);

// Removes rows startRow..endRow; the grid keeps at least one row below the
// fixed ones.
void DeleteRows(TStringGrid &grid, int startRow, int endRow);
// Inserts count empty rows before startRow (never above the fixed rows).
void InsertRows(TStringGrid &grid, int startRow, int count);
