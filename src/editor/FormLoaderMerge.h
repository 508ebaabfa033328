#pragma once
// The merging loaders' work: the tables of one group share a page, one value
// column per table, their rows keyed by depth (Depth; Top and Base; Top, Base
// and Sample Date). A table's item lands on the row whose key equals its own,
// or on a row inserted before the first larger key, so the rows stay in
// ascending key order. Keys compare by their signed values: -5 and 5 are two
// rows.

#include "data/DataDefs.h"

#include <QString>

#include <functional>

class TBaseData;
class TBaseDataList;
class TLoadBase;
class TQDDataModule;
class TStringGrid;

struct TMergeForm {
    int Keys = 2;                         // key columns before the value columns: 1, 2 or 3
    bool LaterTableGrowsRows = true;      // a later table first raises the rows to its item count + 1
    bool InsertAppendsRow = false;        // inserting a row also appends an empty one at the end
    bool InsertBeforeEveryWrite = false;  // a new row is inserted for every item written on a row of its own
    bool SkipEmpty = true;                // a row whose value cell is empty makes no item
    bool FormattedText = false;           // value cells are formatted text (escaped when read)
    bool OneTableByTitle = false;         // the page holds one table, named by its value column's title
    std::function<QString(const TBaseData &)> GetText;
    std::function<void(const QString &, TBaseData &)> SetText;
};

// Writes the table into the page: a fresh page (whose title cell 0 is not the
// kind's first title) is laid out by the loader; on a page of the same group
// the table gets a column of its own after the others.
void FillMergedSheet(TLoadBase &loader, const TMergeForm &form, TBaseDataList &table, TStringGrid &grid);
// Reads every value column into the module's table of its title in the group
// Caption.
void ReadMergedSheet(const TMergeForm &form, TQDData kind, const QString &caption, TQDDataModule &module,
                     TStringGrid &grid, bool copyData);
