#pragma once
// The numbering of the symbol dialog's vector grid, and the two commands that
// copy a range of symbols into a library: Move (within the library) and
// Import (from another library file).
//
// A copy is checked as a whole before the first symbol changes, so a range
// that does not fit leaves the library as it was and says why.

#include <QString>

class TSymbolList;

// The symbol numbers the windows offer.
inline constexpr int FirstSymbolNumber = 1;
inline constexpr int LastSymbolNumber = 1000;
// A grid cell is square, this many pixels.
inline constexpr int SymbolCellSize = 36;

struct TSymbolGridSize {
    int columns = 1;
    int rows = LastSymbolNumber;
};

// The grid for a vector page of pageWidth pixels in a window of windowWidth
// pixels: as many 36-pixel columns as the page holds (less a scroll bar's
// room), one less when they would be wider than the window, and as many rows
// as 1000 symbols need. Never less than one column.
TSymbolGridSize SymbolGridSize(int pageWidth, int windowWidth);
// Rows that 1000 symbols need at that column count.
int SymbolGridRows(int columns);

// The symbol shown in a cell (both counted from 0), numbered row by row.
int SymbolAtCell(int column, int row, int columns);
// The cell of a symbol: (column, row).
struct TSymbolCell {
    int column = 0;
    int row = 0;
};
TSymbolCell CellOfSymbol(int number, int columns);
// Only the numbers 1 .. 1000 can be selected; the cells after them stay empty.
bool IsSelectableSymbol(int number);

// A range of symbols copied to consecutive numbers from destination on. A
// first number above the last copies nothing.
struct TSymbolCopy {
    int first = 0;
    int last = 0;
    int destination = 0;

    int Count() const { return last >= first ? last - first + 1 : 0; }
};

// Empty when every source symbol is in the source library and every
// destination is a number the target library offers (1 .. 1000 and a record
// of it); otherwise the message that tells the user why nothing was copied.
QString SymbolCopyError(const TSymbolCopy &copy, const TSymbolList &source, const TSymbolList &target);

// The outcome of a command: how many symbols changed and, when nothing
// could be copied, why.
struct TSymbolCopyResult {
    int copied = 0;
    QString error;

    bool Ok() const { return error.isEmpty(); }
};

// Copies the symbols first..last of the library to destination, destination
// + 1, ... ; the sources stay where they were. The copy works from a snapshot
// of the source range, so a destination inside it copies the symbols as they
// were before the command.
TSymbolCopyResult MoveSymbols(TSymbolList &library, const TSymbolCopy &copy);
// Copies the symbols first..last of the library file into the library at
// destination, destination + 1, ...
TSymbolCopyResult ImportSymbols(TSymbolList &library, const QString &sourceFile, const TSymbolCopy &copy);
