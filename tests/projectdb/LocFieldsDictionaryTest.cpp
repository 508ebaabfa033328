/*
 * Holds the field dictionary to its two sources of truth. The first test writes a fresh dictionary
 * file and compares it with the shipped one, so a change to the generator's lists without a new
 * shipped file fails. The second creates an empty project database and asks the shipped dictionary
 * about each column of the tables it covers.
 */
#include "projectdb/LocFieldsDictionary.h"

#include "projectdb/HxDD.h"
#include "projectdb/ProjectDbSchema.h"
#include "support/ShippedLibraries.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// The explicit order makes two files comparable whatever order their rows were stored in. Table
// and column names cannot be bound as SQL parameters, so they are spliced in as quoted
// identifiers.
QList<QVariantList> Content(const QString &file, const char *table, const char *order)
{
    return TProjectDbSchema::Rows(
        file, QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"%2\"").arg(QLatin1String(table), QLatin1String(order)));
}

TEST(LocFieldsDictionary, ShippedFileIsWhatTheGeneratorWrites)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("LocFields.sqlite"));
    TLocFieldsDictionary::Write(fresh);
    const QString shipped = ShippedLibraries::File("LocFields.sqlite");
    EXPECT_EQ(Content(shipped, "ddTable", "TableName"), Content(fresh, "ddTable", "TableName"));
    EXPECT_EQ(Content(shipped, "ddField", "FieldName"), Content(fresh, "ddField", "FieldName"));
    // Two files lacking the same field would still compare equal; the count ties them to the
    // generator's own list.
    EXPECT_EQ(Content(fresh, "ddField", "FieldName").size(), qsizetype(TLocFieldsDictionary::Fields().size()));
}

// Every table names a kind, and every column of the project schema is the
// suite's own except the user columns of Location.
TEST(LocFieldsDictionary, CoversTheProjectSchema)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("P.sqlite"));
    TProjectDbSchema::Create(db);
    TDataDict dict(ShippedLibraries::File("LocFields.sqlite"));
    // Location is checked even if Tables() does not list it.
    QStringList tables{QStringLiteral("Location")};
    for (const TLocFieldsTableRow &row : TLocFieldsDictionary::Tables()) {
        TQDData kind = qdBase;
        EXPECT_TRUE(TDataDict::QdDataTypeOfName(QLatin1String(row.QuendalType), kind)) << row.TableName;
        EXPECT_TRUE(TProjectDbSchema::Scalar(db, QStringLiteral("SELECT name FROM sqlite_master WHERE name = ?"),
                                             {QLatin1String(row.TableName)})
                        .isValid())
            << row.TableName;
        tables << QLatin1String(row.TableName);
    }
    for (const QString &table : tables) {
        for (const QVariantList &column :
             TProjectDbSchema::Rows(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))) {
            const QString name = column.at(1).toString();
            QString desc;
            // Location.Driller must be unknown to the dictionary, while Location.Name must be
            // known.
            const bool userColumn = table == QStringLiteral("Location") &&
                                    (name == QStringLiteral("Driller") || name == QStringLiteral("Client"));
            EXPECT_EQ(dict.IsHxField(name, desc), !userColumn) << table.toStdString() << "." << name.toStdString();
        }
    }
    QString desc;
    EXPECT_TRUE(dict.IsHxField(QStringLiteral("CollarOffset"), desc));
}

}  // namespace
