#pragma once
// The base class of every data table: an ordered list of items of one kind with
// a name, a group, column widths, sorting and a depth range.

#include "data/DataObjects.h"
#include "data/ObjectList.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <vector>

// Rows a table keeps in a compact form of their own instead of one item
// object each: a point table of millions of values read from a file takes a
// third of the memory so (TPointColumns). The table makes item objects of
// the rows as soon as anyone needs the items themselves.
class TCompactRows {
public:
    virtual ~TCompactRows() = default;
    virtual int Count() const = 0;
    // Numbers the rows in order from the first ID on.
    virtual void NumberFrom(int64_t firstId) = 0;
    // A new item of the rows' class, for CopyRow.
    virtual std::unique_ptr<TBaseData> NewItem() const = 0;
    // The fields and the ID of a row into an item made by NewItem.
    virtual void CopyRow(int index, TBaseData &item) const = 0;
    // Reorders the rows: row i becomes what row order[i] was.
    virtual void Permute(const std::vector<int> &order) = 0;
};

class TBaseDataList {
public:
    // The comparison of one sort kind: <0, 0 or >0.
    using TItemCompare = int (*)(const TBaseData *a, const TBaseData *b);

    class TItemRef;
    class TIterator;

    TBaseDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    virtual ~TBaseDataList();
    TBaseDataList(const TBaseDataList &) = delete;
    TBaseDataList &operator=(const TBaseDataList &) = delete;

    TQDData TableType() const { return m_tableType; }

    // Appends the item (an owning table takes it over), gives it the next ID of
    // this table and returns its index. Items are added only here. An item of a
    // class the table cannot hold raises EListError.
    virtual int AddData(TBaseData *Data);
    int AddData(std::unique_ptr<TBaseData> Data);
    // The item at Index, or nullptr outside 0..Count-1. Each table class hides
    // this with a GetData typed to its own item class.
    TBaseData *GetData(int Index) const;

    // Sorts in place by the comparison of SortKind; kinds the table does not
    // support leave it unchanged. Items that compare equal keep their order.
    void DoSort(TSortField SortKind);
    bool CanSort(TSortField SortKind) const { return SortCompare(SortKind) != nullptr; }
    // MinDepth := 1e27, MaxDepth := -1e27, widened by the items' real depths.
    virtual void GetMinMaxDepth(double &MinDepth, double &MaxDepth) const;
    // Appends a column width; returns the new number of widths.
    int AddColumn(int AWidth);
    void ConvertDepths(double ConversionFactor);
    // True when this table can hold the item (its class is the table's item class).
    virtual bool AcceptsItem(const TBaseData &Data) const;

    int Count() const { return m_compact ? m_compact->Count() : m_items.Count(); }
    int Capacity() const { return m_compact ? m_compact->Count() : m_items.Capacity(); }
    void SetCapacity(int capacity) { m_items.SetCapacity(capacity); }
    bool OwnsObjects() const { return m_items.OwnsObjects(); }

    // Untyped access; EListError outside 0..Count-1. The item lives as long
    // as it is in the table (rows kept compactly become objects here).
    TBaseData *Items(int Index) const
    {
        if (m_compact)
            expand();
        return m_items.Items(Index);
    }
    // Removes an item and frees it when the table owns its items.
    void Delete(int Index)
    {
        expand();
        m_items.Delete(Index);
    }
    // Removes an item and hands it to the caller.
    std::unique_ptr<TBaseData> Extract(int Index)
    {
        expand();
        return m_items.Extract(Index);
    }
    void Exchange(int Index1, int Index2)
    {
        expand();
        m_items.Exchange(Index1, Index2);
    }
    void Move(int From, int To)
    {
        expand();
        m_items.Move(From, To);
    }
    void Clear()
    {
        m_compact.reset();
        m_items.Clear();
    }

    // Iterating a table gives each row as a TItemRef, which turns into a
    // pointer to the row's item: the item itself, as Items gives it, so rows
    // kept compactly become objects on the first iteration.
    TIterator begin() const;
    TIterator end() const;

    // Reads every row in order without making objects of rows kept
    // compactly: the row handed to visit is valid only during that call (for
    // compact rows it is one copy, refilled for each row), so keep nothing of
    // it but its values. For the long passes over whole tables.
    template <class Visit>
    void ReadRows(Visit &&visit) const
    {
        if (!m_compact) {
            for (int i = 0; i < m_items.Count(); ++i)
                visit(static_cast<const TBaseData &>(*m_items.Items(i)));
            return;
        }
        const std::unique_ptr<TBaseData> row = m_compact->NewItem();
        for (int i = 0; i < m_compact->Count(); ++i) {
            m_compact->CopyRow(i, *row);
            visit(static_cast<const TBaseData &>(*row));
        }
    }

    QString GroupName;
    QString TableName;
    // Widths of the table's grid columns in pixels, key columns included.
    QList<int> Columns;

    static constexpr int DefaultColumnWidth = 80;

protected:
    virtual TItemCompare SortCompare(TSortField SortKind) const;
    void SetTableType(TQDData kind) { m_tableType = kind; }
    // Appends the rows, numbered from the next ID. An empty table that owns
    // its items keeps them in their compact form; any other makes items of
    // them and adds those.
    void AddCompactRows(std::unique_ptr<TCompactRows> rows);

    // The typed item at Index, or nullptr outside the range or of another class.
    template <class T>
    T *typedItem(int Index) const
    {
        if (Index < 0 || Index >= Count())
            return nullptr;
        return dynamic_cast<T *>(Items(Index));
    }

private:
    // Turns rows kept compactly into item objects, from then on for good.
    void expand() const;
    void sortCompact(TItemCompare compare);

    // The items, or no items and the compact rows: which form the rows take
    // is the table's own affair, so both change in const operations.
    mutable TObjectList<TBaseData> m_items;
    mutable std::unique_ptr<TCompactRows> m_compact;
    TQDData m_tableType = qdBase;
    int64_t m_nextId = 0;  // only grows, so IDs never repeat within a table
    // The class of the last item accepted: a table is filled with items of one
    // class, which need not be checked one by one.
    const std::type_info *m_acceptedClass = nullptr;
};

// One row of a table as iterating gives it (see TBaseDataList::begin).
class TBaseDataList::TItemRef {
public:
    TItemRef(const TBaseDataList &list, int index) : m_list(list), m_index(index) {}
    // The item itself.
    operator TBaseData *() const { return m_list.Items(m_index); }

private:
    const TBaseDataList &m_list;
    int m_index;
};

class TBaseDataList::TIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = TItemRef;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TItemRef;

    TIterator(const TBaseDataList &list, int index) : m_list(&list), m_index(index) {}

    TItemRef operator*() const { return TItemRef(*m_list, m_index); }
    TIterator &operator++()
    {
        ++m_index;
        return *this;
    }
    bool operator==(const TIterator &other) const { return m_index == other.m_index; }
    // How many rows lie between two iterators of one table.
    difference_type operator-(const TIterator &other) const { return difference_type(m_index) - other.m_index; }

private:
    const TBaseDataList *m_list;
    int m_index;
};

inline TBaseDataList::TIterator TBaseDataList::begin() const
{
    return TIterator(*this, 0);
}
inline TBaseDataList::TIterator TBaseDataList::end() const
{
    return TIterator(*this, Count());
}

// Comparisons shared by the table classes.
int CompareByIndex(const TBaseData *a, const TBaseData *b);
int CompareDoubles(double a, double b);
