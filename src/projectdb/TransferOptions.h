#pragma once
// What the borehole transfer driver asks of the transfer options when it
// writes a data module into the project database. The options window
// implements it; TPlainTransferOptions is a set of fixed answers for callers
// without a window (and for tests).

#include "data/DataDefs.h"
#include "projectdb/DbDataDefs.h"
#include "shell/TypeDefs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDBBaseData;
class TQDDataModule;

class TTransferOptions {
public:
    virtual ~TTransferOptions() = default;
    // Attaches the module and the database, offers the Location fields;
    // True means "transfer".
    virtual bool Execute(TQDDataModule &TheList, TDBBaseData &aDB, const QStringList &Fields) = 0;
    // Applies the options to the attached module (depth factor, name, lists).
    virtual void ConvertQdDataList() = 0;
    virtual void ClearUnusedLocFields() = 0;
    // Adds the missing optional fields as columns of the table; True when
    // columns were added (a display-name pair joins Flds for each).
    virtual bool AddFieldsToDB(const QString &TableName, QStringList &Flds) = 0;
    virtual TLocReplaceOpts LocReplaceOpts() const = 0;
    virtual TOptFieldMap OptFieldMap() const = 0;
    virtual int Default_Symbol_Number() const = 0;
    virtual TColor Default_Symbol_Color() const = 0;
    virtual bool CheckIncludeField(TQDData QdType, const QString &QdField, QString &HxField) = 0;
};

// Fixed answers: every list and entry transferred under its own name.
class TPlainTransferOptions : public TTransferOptions {
public:
    bool Execute(TQDDataModule &TheList, TDBBaseData &aDB, const QStringList &Fields) override;
    // Lithology sheets without a group go to the "Lithology" table.
    void ConvertQdDataList() override;
    void ClearUnusedLocFields() override {}
    bool AddFieldsToDB(const QString &, QStringList &) override { return false; }
    TLocReplaceOpts LocReplaceOpts() const override { return ReplaceOpts; }
    TOptFieldMap OptFieldMap() const override { return FieldMap; }
    int Default_Symbol_Number() const override { return SymbolNumber; }
    TColor Default_Symbol_Color() const override { return SymbolColor; }
    bool CheckIncludeField(TQDData QdType, const QString &QdField, QString &HxField) override;

    bool Transfer = true;  // Execute's answer
    TLocReplaceOpts ReplaceOpts = lroUpdate;
    TOptFieldMap FieldMap = ofmMap;
    int SymbolNumber = 1;
    TColor SymbolColor = 0;
    QStringList OfferedFields;  // what Execute was given

private:
    TQDDataModule *m_module = nullptr;  // attached by Execute
};

// The options of the next write: the options window once it exists, the
// plain answers until then. Tests put scripted options in place.
using TTransferOptionsFactory = std::function<std::unique_ptr<TTransferOptions>()>;
void SetTransferOptionsFactory(TTransferOptionsFactory factory);
std::unique_ptr<TTransferOptions> CreateTransferOptions();
