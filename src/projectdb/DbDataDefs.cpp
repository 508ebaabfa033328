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
        // Quoted here by the engine's own rules: a name from the user may hold
        // any character, a brace or a quote included.
        statements << QStringLiteral("ALTER TABLE %1 ADD %2 %3 ;")
                          .arg(profile.QuoteIdentifier(tableName), profile.QuoteIdentifier(field->FieldName), type);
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
        TDbQuery query(conn);
        query.SetSQL(conn.Profile().SelectFirstRow(table));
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
        ErrorObj().ReportError(esError, QStringLiteral("Error adding fields to '") + table + u'\'', e.Message(), -1);
        return false;
    }
}
