#include "compile/CompileContext.h"

#include "shell/DateFilter.h"

TBaseDataList *TCompileContext::FindSortedTable(const QString &Name, DesignType Kind) const
{
    TBaseDataList *table = FindTable(Name, Kind);
    if (table)
        table->DoSort(sfDepth);
    return table;
}

bool TCompileContext::DateWithinRange(TDateTime Date) const
{
    return !DateFilter || DateFilter->DateWithinRange(Date);
}
