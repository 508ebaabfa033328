#pragma once
// What every record writer of the log compiler works with: the borrowed
// borehole data and design, the date filter, and the page header of the log
// being built. Writers read the design and the header; they may sort the data
// tables they read by depth (in place, in the data module) and a picture
// column completes picture file names in the data items.

#include "data/DataLists.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "design/ldTypes.h"
#include "platform/Compat.h"

#include <QString>

class TCompileBuffers;
class TLVHeader;
class TTimeDateFilter;

// Sorts a table by depth in place, as its DoSort(sfDepth) does. A table that
// is in depth order already (as logging data mostly is) is left as it is: the
// stable sort could not change it, and the check costs one pass.
void SortByDepth(TBaseDataList &Table);

class TCompileContext {
public:
    TCompileContext(TQDDataModule &Data, const TldBaseList &Template, const TTimeDateFilter *DateFilter,
                    const TLVHeader &Header, const QString &ProjectFolder, TCompileBuffers *Buffers = nullptr)
        : Data(Data), Template(Template), DateFilter(DateFilter), Header(Header), ProjectFolder(ProjectFolder),
          Buffers(Buffers)
    {
    }

    // The table a design item of that kind shows under that name, or nullptr.
    TBaseDataList *FindTable(const QString &Name, DesignType Kind) const { return Data.FindDataList(Name, Kind); }
    // The same, sorted by depth first (the data module's table is reordered).
    TBaseDataList *FindSortedTable(const QString &Name, DesignType Kind) const;

    // True when a sample date passes the date filter; without a filter every date does.
    bool DateWithinRange(TDateTime Date) const;

    TQDDataModule &Data;
    const TldBaseList &Template;
    const TTimeDateFilter *DateFilter;
    const TLVHeader &Header;
    // Where pictures named without a folder are found.
    const QString ProjectFolder;
    // The streams an earlier compile of the same owner left for the large
    // record streams, or nullptr.
    TCompileBuffers *const Buffers;
};
