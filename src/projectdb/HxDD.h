#pragma once
// The program's field dictionary "LocFields.sqlite": which columns of the
// project database belong to the suite's own schema (ddField) and which
// database table holds which data kind (ddTable).

#include "data/DataDefs.h"

#include <QString>

#include <memory>

class TDbConnection;
class TDbQuery;

class TDataDict {
public:
    // The dictionary of the program-data folder.
    TDataDict();
    // Another dictionary file (tests, tools).
    explicit TDataDict(const QString &databaseFile);
    virtual ~TDataDict();

    virtual bool IsHxField(const QString &FieldName, QString &Desc);
    // False also for a row whose "QuendalType" names no data kind.
    virtual bool QdDataType(const QString &HxTableName, TQDData &QdData);
    static QString QdDataTypeName(TQDData QdData);
    // The kind of an enumeration name (without regard to case); false when none.
    static bool QdDataTypeOfName(const QString &name, TQDData &QdData);
    virtual QString HxTablename(const QString &QdTablename, TQDData QdData);
    // Several tables hold the kind: lithology lists named "Lithology" or
    // "Stratigraphy" go there; otherwise the user chooses (empty: skip).
    virtual QString ResolveTableName(const QString &QdTablename, TQDData QdData, const QString &lastMatch);

    // The ids of the dialog's table buttons; Skip has the id after the last.
    static constexpr int FirstTableButton = 200;

private:
    // Opens the query on first use (every row, in the query's order).
    TDbQuery &Opened(std::unique_ptr<TDbQuery> &query, const QString &sql);
    TDbQuery &TableDD();
    // The rows of the table query whose kind is QdData, in its order.
    QStringList TablesOfKind(TQDData QdData);

    std::unique_ptr<TDbConnection> ConnDD;
    std::unique_ptr<TDbQuery> qryFieldDD;
    std::unique_ptr<TDbQuery> qryTableDD;
};
