#pragma once
// The sorting of the design window's item list: which column it is sorted by
// and in which direction, and the comparison of two rows.

#include "design/ldBaseObj.h"
#include "platform/Compat.h"

#include <array>
#include <vector>

inline constexpr int kEntListColumns = 7;  // Name, Item Type, Location, Left, Top, Right, Bottom

// The arrow a column header shows: none, or pointing up or down.
enum class TSortArrow { None, Up, Down };

// A column's Tag: -1 not the sort column, 0 ascending, 1 descending.
struct TEntListSort {
    int SortColumn = 1;
    std::array<int, kEntListColumns> Tags{0, -1, -1, -1, -1, -1, -1};
    // A header click: returns the columns whose arrow changed.
    std::vector<int> ColumnClicked(int column);
    // The header arrow of a column: down while it sorts ascending (Tag 0),
    // up while it sorts descending (Tag 1).
    TSortArrow ArrowOf(int column) const;
};

// Negative, 0 or positive as a sorts before, with or after b.
int CompareEntRows(const TldEntRow &a, const TldEntRow &b, const TEntListSort &sort, const TFormatSettings &fmt);
// Sorts the rows (stable), keeping the selected row on its item.
void SortEntList(TldEntList &list, const TEntListSort &sort, const TFormatSettings &fmt);
