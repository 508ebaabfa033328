#pragma once
// Edit texts and edit notes: named text entries that header and footer items of
// a log design show by name. Each entry carries its own group and name; a module
// keeps all its edit texts in one unnamed table (and its notes in another).

#include "data/DataLists.h"

class TEditData : public TBaseData {
public:
    TEditData() = default;
    TEditData(const QString &AGroup, const QString &AField, const QString &AText, int Index);
    void Validate(bool &IsEmpty) const override;
    void ConvertDepth(double ConversionFactor) override;
    static TDataDef FDef(int index);
    static int FDefCnt();

    QString FieldName;  // the name by which design items find the entry
    QString Text;       // formatted text
    QString Group;
    int Order = 0;  // position within its group
};

class TEditList : public TBaseDataList {
public:
    // The names are ignored: entity tables are always unnamed and ungrouped.
    TEditList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
    TEditData *GetData(int Index) const { return typedItem<TEditData>(Index); }
    bool AcceptsItem(const TBaseData &Data) const override;

    // The text of the first entry whose name matches ignoring case (an empty
    // name matches only an empty name); empty when there is none.
    QString FindText(const QString &FieldName) const;
    // Sets the text of that entry; false, and nothing added, when there is none.
    bool SetText(const QString &FieldName, const QString &Value);

protected:
    TItemCompare SortCompare(TSortField SortKind) const override;

private:
    TEditData *find(const QString &FieldName) const;
};

class TNoteList : public TEditList {
public:
    TNoteList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects);
};
