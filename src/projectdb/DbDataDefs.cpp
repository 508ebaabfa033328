#include "projectdb/DbDataDefs.h"

#include "platform/db/DbConnection.h"
#include "platform/db/DbProfile.h"
#include "shell/ErrorUnit.h"

TLcFieldQd &TLcFieldsQd::Add(const QString &fieldName, const QString &caption, TLocFieldType type, int size,
                             TDataTrackType track)
{
    auto field = std::make_unique<TLcFieldQd>();
    field->FieldName = fieldName;
    field->Caption = caption;
    field->DataType = type;
    field->Size = size;
    field->TrackType = track;
    push_back(std::move(field));
    return *back();
}

namespace {

// The column type of an added column; empty for the types no caller adds.
QString ColumnType(const TDbProfile &profile, const TLcFieldQd &field)
{
    switch (field.DataType) {
    case lfFloat:
        return profile.FloatColumnType();
    case lfInteger:
        return profile.IntegerColumnType();
    case lfString:
        return profile.TextColumnType(field.Size);
    default:
        return {};
    }
}

}  // namespace

QStringList TLcFieldsQd::AddFieldStatements(const TDbProfile &profile, const QString &tableName,
                                            const QStringList &existingColumns) const
{
    QStringList statements;
    for (const auto &field : *this) {
        if (existingColumns.contains(field->FieldName, Qt::CaseInsensitive))
            continue;
        const QString type = ColumnType(profile, *field);
        if (type.isEmpty())
            continue;
        statements << QStringLiteral("ALTER TABLE {id %1} ADD {id %2} %3 ;").arg(tableName, field->FieldName, type);
    }
    return statements;
}

bool TLcFieldsQd::AddFieldsToDB(TDbConnection &conn, const QString &tableName) const
{
    QStringList statements;
    QString table = tableName;
    try {
        // The table must be one the database lists; the new columns are only
        // quoted, as they do not exist yet.
        table = conn.RequireTable(tableName);
        const bool sqlite = conn.Profile().Engine() == TDbEngine::SQLite;
        TDbQuery query(conn);
        query.SetSQL((sqlite ? QStringLiteral("SELECT * FROM {id %1} LIMIT 1")
                             : QStringLiteral("SELECT TOP 1 * FROM {id %1}"))
                         .arg(table));
        query.Open();
        QStringList columns;
        for (int i = 0; i < query.FieldCount(); ++i)
            columns << query.FieldName(i);
        statements = AddFieldStatements(conn.Profile(), table, columns);
        if (statements.isEmpty())
            return false;
        TDbTransaction transaction(conn);
        for (const QString &statement : std::as_const(statements))
            conn.ExecSQL(statement);
        transaction.Commit();
        conn.RefreshMetadata();
        return true;
    } catch (const Exception &e) {
        ErrorObj().ReportError(esError, QStringLiteral("Error adding fields to '") + table + u'\'',
                               e.Message(), -1);
        return false;
    }
}
