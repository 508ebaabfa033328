#include "compile/CompileContext.h"

#include "data/IntervalData.h"
#include "data/PointData.h"
#include "shell/DateFilter.h"

#include <cmath>
#include <utility>

namespace {

// The kinds whose rows are ordered by one depth, and those ordered by top, then base.
constexpr TQDDataSet PointKinds{qdPoint, qdPointText, qdPtSymbol, qdOrientation, qdTadpole, qdFracture};
constexpr TQDDataSet IntervalKinds{qdInterval, qdTmInterval, qdIntervalText,    qdVerticalText, qdLithology,
                                   qdInterbed, qdFill,       qdScales,          qdSymbol,       qdPercentage,
                                   qdBitmap,   qdHorzLine,   qdWellConstruction};

// The depth key of a row as the depth sort orders it: the depth, or the top
// and then the base, a base that is no number coming before every number. An
// empty depth or top is no number.
std::pair<double, double> DepthKey(const TBaseDataList &table, const TBaseData *row)
{
    if (PointKinds.Contains(table.TableType()))
        return {static_cast<const TPointBaseData *>(row)->Depth.Value(), 0.0};
    const auto *interval = static_cast<const TLineData *>(row);
    return {interval->Top.Value(), interval->Base.IsReal() ? interval->Base.Value() : -INFINITY};
}

// True when the rows are in depth order and no key is missing: a row without
// a depth compares equal to every other, so only a full sort places it.
bool InDepthOrder(const TBaseDataList &table)
{
    if (!(PointKinds | IntervalKinds).Contains(table.TableType()))
        return false;
    std::pair<double, double> previous{-INFINITY, -INFINITY};
    bool ordered = true;
    table.ReadRows([&](const TBaseData &row) {
        if (!ordered)
            return;
        const std::pair<double, double> key = DepthKey(table, &row);
        ordered = !std::isnan(key.first) && !(key < previous);
        previous = key;
    });
    return ordered;
}

}  // namespace

void SortByDepth(TBaseDataList &Table)
{
    if (!InDepthOrder(Table))
        Table.DoSort(sfDepth);
}

TBaseDataList *TCompileContext::FindSortedTable(const QString &Name, DesignType Kind) const
{
    TBaseDataList *table = FindTable(Name, Kind);
    if (table)
        SortByDepth(*table);
    return table;
}

bool TCompileContext::DateWithinRange(TDateTime Date) const
{
    return !DateFilter || DateFilter->DateWithinRange(Date);
}
