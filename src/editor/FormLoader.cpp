#include "editor/FormLoader.h"

#include "data/DataLists.h"
#include "editor/StringGrid.h"

TLoadBase::~TLoadBase() = default;

QList<int> &TLoadBase::EnsureColumnWidths(TBaseDataList &List, int Count)
{
    while (List.Columns.size() < Count)
        List.Columns.append(80);
    return List.Columns;
}

void TLoadBase::InitializeGrid(TStringGrid &Grid)
{
    (void)Grid;
}

std::unique_ptr<TLoadBase> CreateSheetLoader(TQDData kind)
{
    (void)kind;
    return nullptr;
}

bool IsGroupedKind(TQDData kind)
{
    return kind == qdPoint || kind == qdInterval || kind == qdTmInterval || kind == qdIntervalText ||
           kind == qdPointText || kind == qdVerticalText;
}
