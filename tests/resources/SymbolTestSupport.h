#pragma once
// Symbol libraries for the symbol window tests: every record carries its own
// number as a mark, so a test can tell which symbol ended up where.

#include "resources/SymbolsObj.h"

#include <QString>

// A library of `records` records; record k is marked k.
inline TSymbolList MarkedLibrary(int records, int markOffset = 0)
{
    TSymbolList library;
    for (int k = 0; k < records; ++k) {
        symbol_type record;
        const int mark = k + markOffset;
        record.total_segments = 1;
        record.segment[0] = symbol_segment{int8_t(mark % 100), int8_t(mark / 100), 0, 0};
        library.List().push_back(record);
    }
    return library;
}

// The mark a record carries.
inline int MarkOf(const symbol_type &record)
{
    return record.segment[0].x1 + 100 * record.segment[0].y1;
}

inline int MarkAt(const TSymbolList &library, int number)
{
    return MarkOf(library.List()[size_t(number)]);
}

// Writes a marked library to a file and answers its path.
inline QString WriteMarkedLibrary(const QString &path, int records, int markOffset = 0)
{
    MarkedLibrary(records, markOffset).SaveToFile(path);
    return path;
}
