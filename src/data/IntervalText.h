#pragma once
// Interval kinds whose rows carry text: interval and vertical text, fill bars,
// interbeds, water levels, lithology and well construction. Keywords are keys
// into the keyword table, kept here as plain text.

#include "data/IntervalData.h"

// A formatted text over an interval (interval text and vertical text).
class TIntervalTextData : public TLineData {
public:
    TIntervalTextData() = default;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    QString Text;
};

// A fill bar interval.
class TFillData : public TLineData {
public:
    TFillData() = default;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    QString Key;  // the fill keyword
};

// An interbedded lithology over an interval; Key is its lithology keyword.
class TInterbedData : public TFillData {
public:
    TInterbedData() = default;
    static TDataDef FDef(int index);
    static int FDefCnt();
};

// A water level (aquifer) interval; Key is the aquifer name.
class TWaterLevelData : public TFillData {
public:
    TWaterLevelData() = default;
    void Reset() override;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    TDateTime SampleDate = 0;  // 0: no date
};

// A keyed interval with a formatted description; no kind's item class itself.
class TDescriptionData : public TFillData {
public:
    TDescriptionData() = default;

    QString Description;
};

// A lithology interval: keyword, description and the contact line type text.
class TLithologyData : public TDescriptionData {
public:
    TLithologyData() = default;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    QString Contact;
};

// One element of the well's construction: material keyword, description,
// diameters and offset.
class TWellConstructionData : public TDescriptionData {
public:
    TWellConstructionData() { TWellConstructionData::Reset(); }
    void Reset() override;
    void Validate(bool &IsEmpty) const override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    TFloatValue InnerDiam;
    TFloatValue OuterDiam;
    TFloatValue Offset;
};

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

class TIntervalTextList : public TLineDataList {
public:
    TIntervalTextList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TIntervalTextData *GetData(int Index) const { return typedItem<TIntervalTextData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;
};

class TVerticalTextList : public TLineDataList {
public:
    TVerticalTextList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TIntervalTextData *GetData(int Index) const { return typedItem<TIntervalTextData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;
};

class TFillDataList : public TLineDataList {
public:
    TFillDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TFillData *GetData(int Index) const { return typedItem<TFillData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;
};

class TInterbedDataList : public TFillDataList {
public:
    TInterbedDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
};

class TWaterLevelDataList : public TLineDataList {
public:
    TWaterLevelDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TWaterLevelData *GetData(int Index) const { return typedItem<TWaterLevelData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;

protected:
    TItemCompare SortCompare(TSortField SortKind) const override;
};

class TLithologyList : public TLineDataList {
public:
    TLithologyList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TLithologyData *GetData(int Index) const { return typedItem<TLithologyData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;
};

class TWellConstructionList : public TLineDataList {
public:
    TWellConstructionList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TWellConstructionData *GetData(int Index) const { return typedItem<TWellConstructionData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;
};
