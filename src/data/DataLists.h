#pragma once
// The base class of every data table: an ordered list of items of one kind with
// a name, a group, column widths, sorting and a depth range.

#include "data/DataObjects.h"
#include "data/ObjectList.h"

#include <QList>
#include <QString>

#include <memory>
#include <typeinfo>

class TBaseDataList {
public:
    // The comparison of one sort kind: <0, 0 or >0.
    using TItemCompare = int (*)(const TBaseData *a, const TBaseData *b);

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

    int Count() const { return m_items.Count(); }
    int Capacity() const { return m_items.Capacity(); }
    void SetCapacity(int capacity) { m_items.SetCapacity(capacity); }
    bool OwnsObjects() const { return m_items.OwnsObjects(); }

    // Untyped access; EListError outside 0..Count-1.
    TBaseData *Items(int Index) const { return m_items.Items(Index); }
    // Removes an item and frees it when the table owns its items.
    void Delete(int Index) { m_items.Delete(Index); }
    // Removes an item and hands it to the caller.
    std::unique_ptr<TBaseData> Extract(int Index) { return m_items.Extract(Index); }
    void Exchange(int Index1, int Index2) { m_items.Exchange(Index1, Index2); }
    void Move(int From, int To) { m_items.Move(From, To); }
    void Clear() { m_items.Clear(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    QString GroupName;
    QString TableName;
    // Widths of the table's grid columns in pixels, key columns included.
    QList<int> Columns;

    static constexpr int DefaultColumnWidth = 80;

protected:
    virtual TItemCompare SortCompare(TSortField SortKind) const;
    void SetTableType(TQDData kind) { m_tableType = kind; }

    // The typed item at Index, or nullptr outside the range or of another class.
    template <class T>
    T *typedItem(int Index) const
    {
        if (Index < 0 || Index >= Count())
            return nullptr;
        return dynamic_cast<T *>(m_items.Items(Index));
    }

private:
    TObjectList<TBaseData> m_items;
    TQDData m_tableType = qdBase;
    int64_t m_nextId = 0;  // only grows, so IDs never repeat within a table
    // The class of the last item accepted: a table is filled with items of one
    // class, which need not be checked one by one.
    const std::type_info *m_acceptedClass = nullptr;
};

// Comparisons shared by the table classes.
int CompareByIndex(const TBaseData *a, const TBaseData *b);
int CompareDoubles(double a, double b);
