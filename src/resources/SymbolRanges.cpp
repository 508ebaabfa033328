/*
 * Lays out the numbers 1 to 1000 as a grid of cells and copies ranges of symbols into a library
 * held in memory. SymbolAtCell and CellOfSymbol are inverses for the same column count. Both copy
 * commands end in CopySymbols, which lets SymbolCopyError check the whole range and writes only
 * when no message comes back. Saving the changed library is left to the caller.
 */
#include "resources/SymbolRanges.h"

#include "resources/SymbolsObj.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

TSymbolGridSize SymbolGridSize(int pageWidth, int windowWidth)
{
    // The page keeps 20 pixels for the grid's scroll bar and frame.
    int columns = (pageWidth - 20) / SymbolCellSize;
    // For a page of 400 and a window of 365 pixels, 380 / 36 gives 10 columns; 10 * 36 + 10 = 370
    // is too wide, so 9 remain and need 1008 / 9 = 112 rows.
    if (columns * SymbolCellSize + 10 > windowWidth)
        --columns;
    columns = std::max(columns, 1);
    return TSymbolGridSize{columns, SymbolGridRows(columns)};
}

int SymbolGridRows(int columns)
{
    columns = std::max(columns, 1);
    return (LastSymbolNumber + columns - 1) / columns;
}

int SymbolAtCell(int column, int row, int columns)
{
    // Column 3 of row 2 in 10 columns is symbol 24. Cells behind the last symbol give numbers
    // above 1000, which IsSelectableSymbol rejects.
    return row * columns + column + 1;
}

TSymbolCell CellOfSymbol(int number, int columns)
{
    columns = std::max(columns, 1);
    return TSymbolCell{(number - 1) % columns, (number - 1) / columns};
}

bool IsSelectableSymbol(int number)
{
    return number >= FirstSymbolNumber && number <= LastSymbolNumber;
}

namespace {

// The highest number a library offers: its last record, at most 1000.
int HighestNumber(const TSymbolList &library)
{
    // Record 0 is not offered, so one record gives 0 and an empty library -1; HoldsText reports
    // both as no symbols.
    return std::min(library.Count() - 1, LastSymbolNumber);
}

QString RangeText(int first, int last)
{
    return first == last ? QStringLiteral("Symbol %1").arg(first)
                         : QStringLiteral("Symbols %1 to %2").arg(first).arg(last);
}

QString HoldsText(int highest)
{
    if (highest < FirstSymbolNumber)
        return QStringLiteral("holds no symbols");
    return QStringLiteral("holds the symbols %1 to %2").arg(FirstSymbolNumber).arg(highest);
}

}  // namespace

QString SymbolCopyError(const TSymbolCopy &copy, const TSymbolList &source, const TSymbolList &target)
{
    if (copy.Count() == 0)
        return QString();
    const int sourceHighest = HighestNumber(source);
    if (copy.first < FirstSymbolNumber || copy.last > sourceHighest)
        return QStringLiteral("%1 cannot be copied: the source library %2.")
            .arg(RangeText(copy.first, copy.last), HoldsText(sourceHighest));
    // Ten symbols copied to 995 would end at 1004 and are refused as a whole.
    const int lastDestination = copy.destination + copy.Count() - 1;
    const int targetHighest = HighestNumber(target);
    if (copy.destination < FirstSymbolNumber || lastDestination > targetHighest)
        return QStringLiteral("%1 cannot be copied to %2: the library %3.")
            .arg(RangeText(copy.first, copy.last), RangeText(copy.destination, lastDestination).toLower(),
                 HoldsText(targetHighest));
    return QString();
}

namespace {

TSymbolCopyResult CopySymbols(TSymbolList &target, const TSymbolList &source, const TSymbolCopy &copy)
{
    if (QString error = SymbolCopyError(copy, source, target); !error.isEmpty())
        return TSymbolCopyResult{0, error};
    // Taken before the first write: a destination inside the source range
    // must not read a symbol this command has already replaced.
    const auto from = source.List().begin() + copy.first;
    // Copying 1..3 to 2 leaves the old 1, 2, 3 in 2, 3, 4; copying front to back in place would
    // put the old 1 in all three.
    const std::vector<symbol_type> snapshot(from, from + copy.Count());
    std::copy(snapshot.begin(), snapshot.end(), target.List().begin() + copy.destination);
    return TSymbolCopyResult{copy.Count(), QString()};
}

}  // namespace

TSymbolCopyResult MoveSymbols(TSymbolList &library, const TSymbolCopy &copy)
{
    return CopySymbols(library, library, copy);
}

TSymbolCopyResult ImportSymbols(TSymbolList &library, const QString &sourceFile, const TSymbolCopy &copy)
{
    // Tested before loading so that a missing file gets its own message.
    if (!QFileInfo(sourceFile).isFile())
        return TSymbolCopyResult{0, QStringLiteral("The symbol file [%1] doesn't exist.").arg(sourceFile)};
    TSymbolList source;
    if (!source.LoadFromFile(sourceFile))
        return TSymbolCopyResult{0, QStringLiteral("The symbol file [%1] holds no symbols.").arg(sourceFile)};
    return CopySymbols(library, source, copy);
}
