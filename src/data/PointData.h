#pragma once
// Point kinds: values, texts, symbols, orientations, tadpoles and fractures
// measured at single depths, with their tables.

#include "data/DataLists.h"
#include "data/PointColumns.h"
#include "platform/Compat.h"
#include "shell/TypeDefs.h"

// An item at one depth: the base of every point kind.
class TPointBaseData : public TBaseData {
public:
    TPointBaseData() { TPointBaseData::Reset(); }
    void Reset() override;
    void ConvertDepth(double ConversionFactor) override;

    TFloatValue Depth;
};

// A numeric value at a depth.
class TPointData : public TPointBaseData {
public:
    TPointData() { TPointData::Reset(); }
    void Reset() override;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    TFloatValue Value;
};

// A formatted text at a depth.
class TPointTextData : public TPointBaseData {
public:
    TPointTextData() = default;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    QString Text;
};

// A symbol at a depth; Text is its description.
class TPtSymbolData : public TPointTextData {
public:
    TPtSymbolData() { TPtSymbolData::Reset(); }
    void Reset() override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    TSymbolRec Symbol;
};

// An orientation measurement (azimuth and dip) at a depth.
class TOrientationData : public TPointData {
public:
    TOrientationData() { TOrientationData::Reset(); }
    void Reset() override;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    // Converts Dip between the inclination conventions 0, 90 and 180.
    void ConvertDip(int current, int target);

    TFloatValue Dip;
    TFloatValue Azimuth;
};

// An orientation drawn as a tadpole, with a colour and a value.
class TTadpoleData : public TOrientationData {
public:
    TTadpoleData() = default;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    TColor Color = 0;
};

// A fracture: dip direction and angle, aperture (the inherited Value) and radius.
class TFractureData : public TTadpoleData {
public:
    TFractureData() = default;
    static TDataDef FDef(int index);
    static int FDefCnt();

    TFloatValue &Aperture() { return Value; }
    const TFloatValue &Aperture() const { return Value; }

    TFloatValue Radius;  // not reset: a new fracture has a real 0
};

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

class TPointDataList : public TBaseDataList {
public:
    TPointDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TPointData *GetData(int Index) const { return typedItem<TPointData>(Index); }
    // Appends rows read in bulk, as AddData of their items would; an empty
    // table keeps them as columns until its items are asked for.
    void AddPoints(std::unique_ptr<TPointColumns> rows) { AddCompactRows(std::move(rows)); }
    void GetMinMaxDepth(double &MinDepth, double &MaxDepth) const override;
    bool AcceptsItem(const TBaseData &Data) const override;

protected:
    TItemCompare SortCompare(TSortField SortKind) const override;
};

class TPointTextList : public TPointDataList {
public:
    TPointTextList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TPointTextData *GetData(int Index) const { return typedItem<TPointTextData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;

protected:
    TItemCompare SortCompare(TSortField SortKind) const override;
};

class TPtSymbolDataList : public TPointTextList {
public:
    TPtSymbolDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    bool AcceptsItem(const TBaseData &Data) const override;
};

class TOrientationDataList : public TPointDataList {
public:
    TOrientationDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TOrientationData *GetData(int Index) const { return typedItem<TOrientationData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;
    // ConvertDip on every item, in order.
    void ConvertDips(int current, int target);

protected:
    TItemCompare SortCompare(TSortField SortKind) const override;
};

class TTadpoleDataList : public TPointDataList {
public:
    TTadpoleDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TTadpoleData *GetData(int Index) const { return typedItem<TTadpoleData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;

protected:
    TItemCompare SortCompare(TSortField SortKind) const override;
};

class TFractureDataList : public TPointDataList {
public:
    TFractureDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TFractureData *GetData(int Index) const { return typedItem<TFractureData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;

protected:
    TItemCompare SortCompare(TSortField SortKind) const override;
};

int ComparePointDepth(const TBaseData *a, const TBaseData *b);
