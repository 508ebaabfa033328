#pragma once
// Compiling the lithology columns: the pattern column (the lithology
// intervals with the interbeds of the same name woven in, and an optional
// profile curve) and the description column.
//
// The pattern column paints its entries in list order, each with its
// keyword's pattern, so an interbed must come after every entry it lies on:
// it goes after the interval holding its top and after every following
// interval it reaches into, and is painted over all of them.

#include <QString>

#include <vector>

// One entry of the pattern column while it is built.
struct TLithEntry {
    double Top = 0;
    double Base = 0;
    QString Key;
    QString Contact;
};

// Inserts an interbed into entries in painting order: first when the list is
// empty or the first entry's top lies below the interbed's base; after the
// first entry whose range holds the interbed's top (its host), and after every
// following entry whose top lies above the interbed's base; last when no entry
// holds its top.
void InsertInterbed(std::vector<TLithEntry> &Entries, const TLithEntry &Interbed);
