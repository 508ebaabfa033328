/*
 * Keeps a table's rows in one of two forms: item objects, or a compact block that stands in for
 * them while no item is needed. Adding an item or converting depths first turns the block into
 * objects, for good, while sorting works on either form. Each row gets its ID from one growing
 * counter, whichever way it comes in. Derived tables supply the accepted item class and the
 * comparisons; without them the table takes no items and sorting does nothing.
 */
#include "data/DataLists.h"

#include "shell/HXMath.h"

#include <algorithm>
#include <numeric>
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
    // Compared rather than subtracted: a 64-bit difference might not fit the int result.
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
    // Count answers from the compact rows while they exist, so an item appended beside them would
    // not be counted.
    expand();
    const std::type_info &itemClass = typeid(*Data);
    // Only a change of class costs an AcceptsItem call; a refused item throws before it uses up an
    // ID.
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

void TBaseDataList::AddCompactRows(std::unique_ptr<TCompactRows> rows)
{
    if (!rows || rows->Count() == 0)
        return;
    if (Count() == 0 && OwnsObjects()) {
        std::unique_ptr<TBaseData> sample = rows->NewItem();
        if (!AcceptsItem(*sample)) {
            throw EListError(QStringLiteral("An item of class %1 cannot be added to the table \"%2\"")
                                 .arg(QString::fromLatin1(typeid(*sample).name()), TableName));
        }
        // With m_nextId at 5, three rows get the IDs 5, 6 and 7, and the next item gets 8.
        rows->NumberFrom(m_nextId);
        m_nextId += rows->Count();
        m_compact = std::move(rows);
        return;
    }
    for (int i = 0; i < rows->Count(); ++i) {
        std::unique_ptr<TBaseData> item = rows->NewItem();
        rows->CopyRow(i, *item);
        AddData(std::move(item));
    }
}

void TBaseDataList::expand() const
{
    if (!m_compact)
        return;
    // The items are made in full before the rows go, so that running out of
    // memory leaves the table as it was.
    const int count = m_compact->Count();
    std::vector<std::unique_ptr<TBaseData>> items;
    items.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        items.push_back(m_compact->NewItem());
        m_compact->CopyRow(i, *items.back());
    }
    m_items.SetCapacity(count);
    for (std::unique_ptr<TBaseData> &item : items)
        m_items.Add(item.release());
    m_compact.reset();
}

int TBaseDataList::AddData(std::unique_ptr<TBaseData> Data)
{
    if (!OwnsObjects())
        throw EListError(QStringLiteral("The table \"%1\" does not own its items").arg(TableName));
    // Ownership is let go only after the add has succeeded; if it throws, Data still frees the
    // item.
    const int index = AddData(Data.get());
    Data.release();
    return index;
}

TBaseData *TBaseDataList::GetData(int Index) const
{
    return typedItem<TBaseData>(Index);
}

bool TBaseDataList::AcceptsItem(const TBaseData &) const
{
    return false;
}

TBaseDataList::TItemCompare TBaseDataList::SortCompare(TSortField) const
{
    return nullptr;
}

void TBaseDataList::DoSort(TSortField SortKind)
{
    TItemCompare compare = SortCompare(SortKind);
    if (!compare)
        return;
    if (m_compact)
        sortCompact(compare);
    else
        m_items.Sort([compare](const TBaseData *a, const TBaseData *b) { return compare(a, b) < 0; });
}

// The same stable sort with the same comparison as of the items, on the
// row numbers: the rows end in the order the items would.
void TBaseDataList::sortCompact(TItemCompare compare)
{
    std::vector<int> order(size_t(m_compact->Count()));
    std::iota(order.begin(), order.end(), 0);
    const std::unique_ptr<TBaseData> a = m_compact->NewItem();
    const std::unique_ptr<TBaseData> b = m_compact->NewItem();
    // The two scratch items are refilled for each comparison, so the compare function must not
    // keep its pointers.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        m_compact->CopyRow(x, *a);
        m_compact->CopyRow(y, *b);
        return compare(a.get(), b.get()) < 0;
    });
    // The row numbers are distinct, so ascending order means that no row moved. Otherwise order
    // {2, 0, 1} puts the old row 2 first.
    if (!std::is_sorted(order.begin(), order.end()))
        m_compact->Permute(order);
}

void TBaseDataList::GetMinMaxDepth(double &MinDepth, double &MaxDepth) const
{
    InitMinMax(MinDepth, MaxDepth);
}

int TBaseDataList::AddColumn(int AWidth)
{
    Columns.append(AWidth);
    // This is the new count, not an index: the first call returns 1.
    return int(Columns.size());
}

void TBaseDataList::ConvertDepths(double ConversionFactor)
{
    // The loop below walks m_items directly, which is empty while the rows are compact.
    expand();
    for (TBaseData *item : m_items)
        item->ConvertDepth(ConversionFactor);
}
