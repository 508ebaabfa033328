#pragma once
// The database writers: one class per transferred data kind writes one data
// list of a module into its table of the project database, one prepared
// INSERT per row; a failing row is reported and skipped.

#include "data/DataDefs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TBaseData;
class TBaseDataList;
class TDBTypeTbl;
class TDbCommand;
class TDbConnection;
class TFloatValue;
class TLoaderSettings;

// Whether a named track of a kind is transferred, and under which database
// name (HxField, in and out).
using TCheckIncludeField = std::function<bool(TQDData QdType, const QString &QdField, QString &HxField)>;

class TDBWriteBase {
public:
    TDBWriteBase(TLoaderSettings &Settings, TDbConnection &aConn);
    virtual ~TDBWriteBase();

    // False for the base class: a kind that is not transferred.
    virtual bool IsTransferred() const { return false; }
    virtual void WriteData(const QString &TableName, int BhId, TBaseDataList &BaseList);

    TCheckIncludeField OnCheckIncludeField;
    QString DbFolder;
    const QStringList *TableList = nullptr;

    static double RequiredDepth(const TFloatValue &value);  // "Depth must have a value"
    static double ValueOrDefault(double Default, const TFloatValue &value);

protected:
    virtual void DeleteRows(const QString &Table, int BhId, const QString &TypeColumn, int TypeId);
    virtual int GetTypeId(const QString &TypeName);
    virtual bool BuildInsert(const QString &TableName, int BhId);
    virtual void WriteRow(TBaseData &Item);
    virtual void WriteRows(TBaseDataList &List);
    virtual bool CheckIncludeField(const QString &QdField, QString &HxField);

    std::unique_ptr<TDbCommand> cmd;
    QString fTableName;
    TQDData fType = qdBase;
    QString fGroupName;
    bool isGrouped = false;
    std::unique_ptr<TDBTypeTbl> TypeTbl;
    TDbConnection &fConn;
    TLoaderSettings &fSettings;
};

// The writer of a data kind (DBWriterClasses).
std::unique_ptr<TDBWriteBase> CreateDBWriter(TQDData kind, TLoaderSettings &Settings, TDbConnection &aConn);
