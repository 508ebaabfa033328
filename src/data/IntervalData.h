#pragma once
// Interval kinds: values, time-stamped values, scale ranges, percentages,
// symbols, pictures and horizontal lines between two depths, with their tables.

#include "data/DataLists.h"
#include "platform/Compat.h"
#include "shell/TypeDefs.h"

#include <QStringList>

// An item between a top and a base depth: the base of every interval kind.
class TLineData : public TBaseData {
public:
    TLineData() { TLineData::Reset(); }
    void Reset() override;
    void ConvertDepth(double ConversionFactor) override;

    TFloatValue Base;
    TFloatValue Top;
};

// A horizontal line of the log body: its depth at the left and right end.
class THorizLineData : public TLineData {
public:
    THorizLineData() { THorizLineData::Reset(); }
    void Reset() override;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    TFloatValue &Left() { return Top; }
    const TFloatValue &Left() const { return Top; }
    TFloatValue &Right() { return Base; }
    const TFloatValue &Right() const { return Base; }

    QString Line;  // the line type's text form; empty for the default line
};

// A value over an interval.
class TIntervalData : public TLineData {
public:
    TIntervalData() { TIntervalData::Reset(); }
    void Reset() override;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    TFloatValue Value;
};

// A time-stamped interval value.
class TTmIntervalData : public TIntervalData {
public:
    TTmIntervalData() { TTmIntervalData::Reset(); }
    void Reset() override;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    TDateTime SampleDate = 0;  // 0: no date
};

// One row of a scale table: a user scale's range over an interval.
class TScaleData : public TLineData {
public:
    TScaleData() { TScaleData::Reset(); }
    void Reset() override;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    TFloatValue MinValue;
    TFloatValue MaxValue;
};

// The percentages of several components over an interval: one cell per value
// column of the table, in the order of the table's Fields.
class TPercentData : public TLineData {
public:
    // Without cells (a table adds them with its column operations).
    TPercentData() { TPercentData::Reset(); }
    // ColCnt cells, each a real 0.
    explicit TPercentData(int ColCnt) : Values(ColCnt) { TPercentData::Reset(); }
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    TRow Values;
};

// A symbol drawn over an interval.
class TSymbolData : public TLineData {
public:
    TSymbolData() { TSymbolData::Reset(); }
    void Reset() override;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    TSymbolRec Symbol;
    TFloatValue Size;
};

// A picture placed over an interval.
class TBitmapData : public TLineData {
public:
    TBitmapData() { TBitmapData::Reset(); }
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    QString Filename;
    int HeaderPixels = 0;  // pixel row at the base of the picture's header; -1: not given
    int FooterPixels = 0;  // pixel row at the top of the picture's footer; -1: not given
};

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

// The interval table base; as a table of its own it holds horizontal lines.
class TLineDataList : public TBaseDataList {
public:
    TLineDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TLineData *GetData(int Index) const { return typedItem<TLineData>(Index); }
    void GetMinMaxDepth(double &MinDepth, double &MaxDepth) const override;
    bool AcceptsItem(const TBaseData &Data) const override;

protected:
    TItemCompare SortCompare(TSortField SortKind) const override;
};

class TIntervalDataList : public TLineDataList {
public:
    TIntervalDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TIntervalData *GetData(int Index) const { return typedItem<TIntervalData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;

protected:
    TItemCompare SortCompare(TSortField SortKind) const override;
};

class TTmIntervalDataList : public TLineDataList {
public:
    TTmIntervalDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TTmIntervalData *GetData(int Index) const { return typedItem<TTmIntervalData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;

protected:
    TItemCompare SortCompare(TSortField SortKind) const override;
};

class TScaleDataList : public TLineDataList {
public:
    TScaleDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TScaleData *GetData(int Index) const { return typedItem<TScaleData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;

protected:
    TItemCompare SortCompare(TSortField SortKind) const override;
};

class TPercentDataList : public TLineDataList {
public:
    TPercentDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TPercentData *GetData(int Index) const { return typedItem<TPercentData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;

    // Column operations keep Fields and every item's Values in step: value i of
    // every item belongs to column Fields[i]. An index outside Fields raises
    // EListError before any row is touched.
    int AddCol(const QString &Name);
    void InsertCol(int Index, const QString &Name);
    void DeleteCol(int Index);
    void ExchangeCol(int Index1, int Index2);
    // The column of each name, for tables of one name met more than once: the
    // k-th occurrence of a name (ignoring case) is the k-th column of that name,
    // added with AddCol when the table has fewer. Rows already in the table get
    // empty cells for the added columns; no name is duplicated by merging.
    QList<int> MergeColumns(const QStringList &Names);

    // The names of the value columns, in column order.
    QStringList Fields;

    // The most value cells the readers let one table (or one block of a file)
    // hold: far above any real table, low enough that a damaged file cannot
    // make them allocate without end.
    static constexpr qint64 MaxCells = 10'000'000;
};

class TSymbolDataList : public TLineDataList {
public:
    TSymbolDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TSymbolData *GetData(int Index) const { return typedItem<TSymbolData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;
};

class TBitmapDataList : public TLineDataList {
public:
    TBitmapDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TBitmapData *GetData(int Index) const { return typedItem<TBitmapData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;
};

// Comparisons of the interval tables.
int CompareIntervalDepth(const TBaseData *a, const TBaseData *b);
