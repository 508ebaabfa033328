/*
 * Creates project databases in temporary folders and reads them back through the same schema
 * class. The parameterized test runs once per version and checks the column names and the version
 * number stored in the database. The last test uses the default options and checks the ids given
 * to boreholes and types.
 */
#include "projectdb/ProjectDbSchema.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

struct VersionCase {
    int version;
    const char *gValue;
    const char *sampleDate;
};

class ProjectDbSchemaTest : public ::testing::TestWithParam<VersionCase> {};

// The version decides the names of the G-value and sample-date columns.
TEST_P(ProjectDbSchemaTest, ColumnNamesFollowTheVersion)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("P.sqlite"));
    TProjectDbOptions options;
    options.Version = GetParam().version;
    TProjectDbSchema::Create(file, options);

    const auto columnsOf = [&](const QString &table) {
        QStringList names;
        for (const QVariantList &row :
             TProjectDbSchema::Rows(file, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
            names << row.at(1).toString();
        return names;
    };
    EXPECT_TRUE(columnsOf(QStringLiteral("LithType")).contains(QLatin1String(GetParam().gValue)));
    EXPECT_TRUE(columnsOf(QStringLiteral("TmInterval")).contains(QLatin1String(GetParam().sampleDate)));
    // A missing version would convert to 0, which equals none of the tested versions.
    EXPECT_EQ(TProjectDbSchema::Scalar(file, QStringLiteral("SELECT \"Value\" FROM \"ProjectInfo\" WHERE \"Item\" = ?"),
                                       {QStringLiteral("Version")})
                  .toInt(),
              GetParam().version);
}

// Versions 16 and 17 sit on either side of the change of names, so moving that boundary fails a
// case.
INSTANTIATE_TEST_SUITE_P(Versions, ProjectDbSchemaTest,
                         ::testing::Values(VersionCase{14, "G-Value", "Date"}, VersionCase{16, "G-Value", "Date"},
                                           VersionCase{17, "GValue", "SampleDate"}));

TEST(ProjectDbSchema, BoreholesAndTypesGetIds)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("P.sqlite"));
    TProjectDbSchema::Create(file);
    const int first = TProjectDbSchema::AddBorehole(file, QStringLiteral("B1"));
    const int second = TProjectDbSchema::AddBorehole(file, QStringLiteral("B2"));
    EXPECT_NE(first, second);
    const int clay = TProjectDbSchema::TypeId(file, QStringLiteral("LithType"), QStringLiteral("Clay"));
    // Asking for Clay again must return the first id, not a new one.
    EXPECT_EQ(TProjectDbSchema::TypeId(file, QStringLiteral("LithType"), QStringLiteral("Clay")), clay);
    EXPECT_NE(TProjectDbSchema::TypeId(file, QStringLiteral("LithType"), QStringLiteral("Sand")), clay);
}

}  // namespace
