#pragma once
// The database readers: one class per transferred data kind turns the rows
// of one borehole in one database table into data lists of a data module.

#include "data/DataDefs.h"

#include <QString>
#include <QStringList>

#include <memory>

class TBaseDataList;
class TDBTypeTbl;
class TDbConnection;
class TDbQuery;
class TLoaderSettings;
class TQDDataModule;

class TDBReadBase {
public:
    TDBReadBase(TLoaderSettings &Settings, TDbConnection &aConn);
    virtual ~TDBReadBase();

    // False for the base class: a kind that is not transferred.
    virtual bool IsTransferred() const { return false; }
    // Reads every row of the borehole from the table into lists of List.
    virtual void ReadData(const QString &TableName, int BhId, TDbConnection &Conn, TQDDataModule &List);

    QString DbFolder;                          // the writers use it, the readers do not
    const QStringList *TableList = nullptr;    // all tables of the database; borrowed

protected:
    virtual void ReadRow(TBaseDataList &List);
    virtual void SetKeyword(const QString &Keyword);
    virtual void BuildSQL(const QString &TableName, int BhId);
    virtual QString GetTableName() const { return fTableName; }

    std::unique_ptr<TDbQuery> qry;
    QString fTableName;
    TQDData fType = qdBase;
    QString fGroupName;
    bool isGrouped = false;
    std::unique_ptr<TDBTypeTbl> TypeTbl;
    TDbConnection &fConn;
    TLoaderSettings &fSettings;
};

// The reader of a data kind (DBReaderClasses).
std::unique_ptr<TDBReadBase> CreateDBReader(TQDData kind, TLoaderSettings &Settings, TDbConnection &aConn);
