/*
 * Looks up tables and columns in an SQLite dictionary and asks the user when a data kind has
 * several tables. Two queries, one over the fields and one over the tables, are opened on first
 * use and then kept, so lookups share the query's cursor as well as its rows. A data kind is
 * matched through its enumeration name, which is the text the table rows hold. HxTablename gathers
 * the tables of a kind and turns to ResolveTableName only when there is more than one.
 */
#include "projectdb/HxDD.h"

#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "platform/db/DbConnection.h"
#include "shell/SettingsFacade.h"

#include <array>

namespace {

// The enumeration names of the data kinds, as the dictionary's "QuendalType" holds them.
constexpr TQDDataArray<const char *> kQdDataNames = {"qdBase",         "qdNote",        "qdText",
                                                     "qdPoint",        "qdInterval",    "qdTmInterval",
                                                     "qdLithology",    "qdWaterLevel",  "qdWellConstruction",
                                                     "qdIntervalText", "qdSymbol",      "qdPtSymbol",
                                                     "qdPercentage",   "qdOrientation", "qdScales",
                                                     "qdTadpole",      "qdFracture",    "qdFill",
                                                     "qdHorzLine",     "qdBitmap",      "qdPointText",
                                                     "qdInterbed",     "qdVerticalText"};

const QString kFieldSql =
    QStringLiteral("SELECT {id Fieldname}, {id ShortDesc} FROM {id ddField} ORDER BY {id FieldName} ");
// The sort order has an effect beyond display: the dialog numbers its buttons in this order, and
// HxTablename passes on the last table in it as the fallback.
const QString kTableSql = QStringLiteral("SELECT * FROM {id ddTable} ORDER BY {id TableName}, {id QuendalType}");

TDbParams DictionaryParams(const QString &databaseFile)
{
    TDbParams params;
    params.Set(QStringLiteral("DriverId"), QStringLiteral("SQLite"));
    params.Set(QStringLiteral("Database"), databaseFile);
    params.Set(QStringLiteral("LockingMode"), QStringLiteral("Normal"));
    return params;
}

}  // namespace

TDataDict::TDataDict()
    : ConnDD(std::make_unique<TDbConnection>(TDbParams::FromConnectionString(LocFieldsConnectionString())))
{
}

TDataDict::TDataDict(const QString &databaseFile)
    : ConnDD(std::make_unique<TDbConnection>(DictionaryParams(databaseFile)))
{
}

TDataDict::~TDataDict()
{
    // The queries were built on *ConnDD, so they must go before the connection. The member order
    // in the class gives the same sequence; keep ConnDD declared ahead of the queries.
    qryFieldDD.reset();
    qryTableDD.reset();
}

TDbQuery &TDataDict::Opened(std::unique_ptr<TDbQuery> &query, const QString &sql)
{
    // The new query is stored only after Open has succeeded. If Open throws, the member stays null
    // and the next call starts afresh instead of returning a query that was never opened.
    if (!query) {
        auto made = std::make_unique<TDbQuery>(*ConnDD);
        made->SetSQL(sql);
        made->Open();
        query = std::move(made);
    }
    return *query;
}

TDbQuery &TDataDict::TableDD()
{
    return Opened(qryTableDD, kTableSql);
}

QString TDataDict::QdDataTypeName(TQDData QdData)
{
    // The kind is used directly as the index, so kQdDataNames must follow the order of the TQDData
    // enumeration.
    return QString::fromLatin1(kQdDataNames[QdData]);
}

// QdData is written only on a match; after false it still holds the caller's value.
bool TDataDict::QdDataTypeOfName(const QString &name, TQDData &QdData)
{
    for (TQDData kind : AllQDData) {
        if (SameText(name, QLatin1String(kQdDataNames[kind]))) {
            QdData = kind;
            return true;
        }
    }
    return false;
}

bool TDataDict::IsHxField(const QString &FieldName, QString &Desc)
{
    // Cleared first, so that a column missing from the dictionary leaves an empty description and
    // not the one from an earlier call.
    Desc.clear();
    TDbQuery &query = Opened(qryFieldDD, kFieldSql);
    if (!query.Locate(QStringLiteral("FieldName"), FieldName))
        return false;
    Desc = query.Field(QStringLiteral("ShortDesc")).AsString();
    return true;
}

// Fails in two ways, with QdData untouched in both: the table is not listed, or its row holds a
// text that is no kind name.
bool TDataDict::QdDataType(const QString &HxTableName, TQDData &QdData)
{
    TDbQuery &query = TableDD();
    if (!query.Locate(QStringLiteral("TableName"), HxTableName))
        return false;
    return QdDataTypeOfName(query.Field(QStringLiteral("QuendalType")).AsString(), QdData);
}

QStringList TDataDict::TablesOfKind(TQDData QdData)
{
    TDbQuery &query = TableDD();
    const QString kindName = QdDataTypeName(QdData);
    QStringList tables;
    // The walk has to start with First, because QdDataType uses the same query and its Locate
    // moves the cursor.
    for (query.First(); !query.Eof(); query.Next())
        if (SameText(query.Field(QStringLiteral("QuendalType")).AsString(), kindName))
            tables << query.Field(QStringLiteral("TableName")).AsString();
    return tables;
}

// No table for the kind gives an empty name, the same result as Skip in the dialog. A single table
// is taken whatever the sheet is called; the sheet's name matters only when there are several.
QString TDataDict::HxTablename(const QString &QdTablename, TQDData QdData)
{
    const QStringList tables = TablesOfKind(QdData);
    if (tables.isEmpty())
        return {};
    if (tables.size() > 1)
        return ResolveTableName(QdTablename, QdData, tables.last());
    return tables.first();
}

QString TDataDict::ResolveTableName(const QString &QdTablename, TQDData QdData, const QString &lastMatch)
{
    // Answers without a dialog when the sheet's name already decides it. The result has the
    // spelling used here, so a sheet "STRATIGRAPHY" gives "Stratigraphy".
    if (QdData == qdLithology) {
        for (const QString &table : {QStringLiteral("Lithology"), QStringLiteral("Stratigraphy")})
            if (SameText(QdTablename, table))
                return table;
    }

    const QStringList tables = TablesOfKind(QdData);
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.caption = QStringLiteral("Select Where to Save Data");
    request.instruction = QStringLiteral("Select a Database Table for: ") + QdTablename;
    request.text = QStringLiteral("There are more than one Database tables that this datasheet \"") + QdTablename +
                   QStringLiteral("\" can be saved to, please choose which table to use:");
    request.buttons = {};
    request.commandLinks = true;
    // Ids run upwards from FirstTableButton in step with the index in tables. With three tables
    // the buttons are 200, 201 and 202, and Skip gets 203.
    int id = FirstTableButton;
    for (const QString &table : tables) {
        request.commands.push_back(
            {id, table, QStringLiteral("Save the data to the ") + table + QStringLiteral(" table")});
        // The first match of the list name's hint is the default button.
        if (request.defaultResult == mrNone) {
            // Both names must contain the same hint, and the case counts: "LithMain" preselects
            // "Lithology", while "lithmain" preselects nothing and leaves defaultResult at mrNone.
            const bool lith = QdTablename.contains(QStringLiteral("Lith")) && table.contains(QStringLiteral("Lith"));
            const bool strat = QdTablename.contains(QStringLiteral("Strat")) && table.contains(QStringLiteral("Strat"));
            if (lith || strat)
                request.defaultResult = id;
        }
        ++id;
    }
    const int skipId = id;
    request.commands.push_back(
        {skipId, QStringLiteral("Skip"),
         QStringLiteral("Skip '") + QdTablename + QStringLiteral("', do not save this data to a table.")});
    const MessageAnswer answer = uiServices().ask(request);
    if (answer.result == skipId)
        return {};
    // Turns the id back into an index: 201 is tables[1]. This holds only while tables is the same
    // list the buttons were built from.
    if (answer.result >= FirstTableButton && answer.result < skipId)
        return tables[answer.result - FirstTableButton];
    // An answer that belongs to no button of this dialog ends here, so the sheet goes to the last
    // matching table and is not skipped.
    return lastMatch;
}
