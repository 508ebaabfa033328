#pragma once
// The single-table loaders' work: a table on a page of its own, one column per
// column definition of the kind, each bound to one field of the item class.

#include "data/DataDefs.h"

#include <QString>

#include <vector>

class TBaseData;
class TBaseDataList;
class TLoadBase;
class TQDDataModule;
class TStringGrid;

// One column of a page: the cell text of an item's field, and the field set
// from a cell text.
struct TFieldBinding {
    QString (*Get)(const TBaseData &item);
    void (*Set)(TBaseData &item, const QString &cell);
};

struct TSingleTableForm {
    std::vector<TFieldBinding> Fields;  // one per grid column, in column order
    int FillWidths = 0;                 // width entries the table has before its page is filled
    int WrittenWidths = 0;              // width entries the page writes back
    int ExtraRows = 5;                  // empty rows after the items
    int SkipEmptyColumn = -1;           // a row whose cell here is empty makes no item (-1: none)
};

// The form of a single-table kind; raises for the kinds the other families serve.
const TSingleTableForm &SingleTableForm(TQDData kind);

// Writes the table into the page laid out by the loader: row k + 1 holds item k.
void FillSingleTableSheet(TLoadBase &loader, const TSingleTableForm &form, TBaseDataList &table, TStringGrid &grid);
// Reads the page into the module's table named Caption (no group); without
// copyData only the table and its widths.
void ReadSingleTableSheet(const TSingleTableForm &form, TQDData kind, const QString &caption, TQDDataModule &module,
                          TStringGrid &grid, bool copyData);
