#include "data/DataLists.h"

#include "shell/HXMath.h"

#include <typeinfo>

int CompareDoubles(double a, double b)
{
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    return 0;  // equal, or either is NaN
}

int CompareByIndex(const TBaseData *a, const TBaseData *b)
{
    if (a->xID < b->xID)
        return -1;
    return a->xID > b->xID ? 1 : 0;
}

TBaseDataList::TBaseDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : GroupName(AGroupName), TableName(ATableName), m_items(AOwnsObjects)
{
}

TBaseDataList::~TBaseDataList() = default;

int TBaseDataList::AddData(TBaseData *Data)
{
    if (!Data)
        throw EListError(QStringLiteral("No item to add to the table \"%1\"").arg(TableName));
    const std::type_info &itemClass = typeid(*Data);
    if (m_acceptedClass != &itemClass) {
        if (!AcceptsItem(*Data)) {
            throw EListError(QStringLiteral("An item of class %1 cannot be added to the table \"%2\"")
                                 .arg(QString::fromLatin1(itemClass.name()), TableName));
        }
        m_acceptedClass = &itemClass;
    }
    Data->xID = m_nextId++;
    return m_items.Add(Data);
}

int TBaseDataList::AddData(std::unique_ptr<TBaseData> Data)
{
    if (!OwnsObjects())
        throw EListError(QStringLiteral("The table \"%1\" does not own its items").arg(TableName));
    const int index = AddData(Data.get());
    Data.release();
    return index;
}

TBaseData *TBaseDataList::GetData(int Index) const { return typedItem<TBaseData>(Index); }

bool TBaseDataList::AcceptsItem(const TBaseData &) const { return false; }

TBaseDataList::TItemCompare TBaseDataList::SortCompare(TSortField) const { return nullptr; }

void TBaseDataList::DoSort(TSortField SortKind)
{
    if (TItemCompare compare = SortCompare(SortKind))
        m_items.Sort([compare](const TBaseData *a, const TBaseData *b) { return compare(a, b) < 0; });
}

void TBaseDataList::GetMinMaxDepth(double &MinDepth, double &MaxDepth) const { InitMinMax(MinDepth, MaxDepth); }

int TBaseDataList::AddColumn(int AWidth)
{
    Columns.append(AWidth);
    return int(Columns.size());
}

void TBaseDataList::ConvertDepths(double ConversionFactor)
{
    for (TBaseData *item : m_items)
        item->ConvertDepth(ConversionFactor);
}
