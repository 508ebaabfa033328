#pragma once
// A Gantrelia project folder for the keyword import tests: a project
// database of a chosen version in the folder itself (found there by the
// database search), with rows added to its keyword type tables.

#include "projectdb/ProjectDbSchema.h"
#include "resources/ImportDBKeyWord.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// One row of a keyword type table; a null value stays NULL in the database.
struct KeywordTypeRow {
    QString name;
    QVariant pattern = 1;
    QVariant size = 3.0;
    QVariant background = 0xFFFFFF;
    QVariant foreground = 0;
    QVariant fill = 100;
    QVariant thick = 1;
    QVariant gValue = 1.0;
};

class KeywordProject {
public:
    explicit KeywordProject(int version = 17) : m_version(version)
    {
        TProjectDbOptions options;
        options.Version = version;
        TProjectDbSchema::Create(database(), options);
    }

    QString folder() const { return m_dir.path(); }
    QString database() const { return m_dir.filePath(QStringLiteral("Project.sqlite")); }
    QString gValueColumn() const { return GValueColumnOfVersion(m_version); }

    void Add(TKeyType type, const KeywordTypeRow &row) const
    {
        TProjectDbSchema::Exec(database(),
                               QStringLiteral("INSERT INTO \"%1\" (\"Name\", \"PatternTypeId\", \"PatternSize\", "
                                              "\"Background\", \"Foreground\", \"FillPercent\", \"PatternThick\", "
                                              "\"%2\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                   .arg(KeyTypeTable(type), gValueColumn()),
                               {row.name, row.pattern, row.size, row.background, row.foreground, row.fill, row.thick,
                                row.gValue});
    }
    // One row of the given name with default values in each table.
    void AddOnePerTable() const
    {
        for (const TKeyType type : AllKeyTypes)
            Add(type, {KeyTypeTable(type) + QStringLiteral(" row")});
    }

    // The connection strings of the database layer, native and through ODBC.
    QString NativeConnection() const { return TProjectDbSchema::NativeParamLines(database()).join(u';'); }
    QString OdbcConnection() const { return TProjectDbSchema::OdbcParamLines(database()).join(u';'); }

private:
    QTemporaryDir m_dir;
    int m_version;
};
