#include "designer/EntListSort.h"

std::vector<int> TEntListSort::ColumnClicked(int column)
{
    (void)column;
    return {};
}

int CompareEntRows(const TldEntRow &a, const TldEntRow &b, const TEntListSort &sort, const TFormatSettings &fmt)
{
    (void)a;
    (void)b;
    (void)sort;
    (void)fmt;
    return 0;
}

void SortEntList(TldEntList &list, const TEntListSort &sort, const TFormatSettings &fmt)
{
    (void)list;
    (void)sort;
    (void)fmt;
}
