// The statements of a select: one statement with its join and order where
// the engine runs them, single-table statements without join or order for
// the MDBTools driver of MS Access (whose parser takes nothing else); the
// rows of a select run in parts are held against SQLite's in the Access
// project test, through the real driver.

#include "platform/db/DbConnection.h"
#include "platform/db/DbSelect.h"

#include <gtest/gtest.h>

namespace {

struct StatementCase {
    const char *name;
    TDbEngine engine;
    const char *statement;  // expanded
    const char *table;      // expanded
    const char *lookup;     // expanded, or empty
};

TDbSelect PointsOfBorehole()
{
    TDbSelect select(QStringLiteral("Point"));
    select.Join(QStringLiteral("PointType"), QStringLiteral("PointTypeId"), {QStringLiteral("Name")})
        .Where(QStringLiteral("BhId"), QStringLiteral("BhId"))
        .OrderByJoined(QStringLiteral("Name"))
        .OrderBy(QStringLiteral("Depth"));
    return select;
}

TEST(DbSelect, StatementsOfAJoinedOrderedSelect)
{
    const StatementCase cases[] = {
        {"SQLite", TDbEngine::SQLite,
         R"(SELECT "Point".*, "PointType"."Name" FROM "Point" INNER JOIN "PointType" ON "Point"."PointTypeId" = )"
         R"("PointType"."PointTypeId" WHERE "Point"."BhId" = :BhId ORDER BY "PointType"."Name", "Point"."Depth")",
         R"(SELECT * FROM "Point" WHERE "BhId" = :BhId)", R"(SELECT "PointTypeId", "Name" FROM "PointType")"},
        {"SQL Server", TDbEngine::MSSQL,
         "SELECT [Point].*, [PointType].[Name] FROM [Point] INNER JOIN [PointType] ON [Point].[PointTypeId] = "
         "[PointType].[PointTypeId] WHERE [Point].[BhId] = :BhId ORDER BY [PointType].[Name], [Point].[Depth]",
         "SELECT * FROM [Point] WHERE [BhId] = :BhId", "SELECT [PointTypeId], [Name] FROM [PointType]"},
    };
    const TDbSelect select = PointsOfBorehole();
    for (const StatementCase &kase : cases) {
        SCOPED_TRACE(kase.name);
        const TDbProfile &profile = TDbProfile::For(kase.engine);
        EXPECT_FALSE(profile.SingleTableSelects());
        EXPECT_EQ(profile.Expand(select.Statement()), QString::fromUtf8(kase.statement));
        EXPECT_EQ(profile.Expand(select.TableStatement()), QString::fromUtf8(kase.table));
        EXPECT_EQ(profile.Expand(select.LookupStatement()), QString::fromUtf8(kase.lookup));
    }
}

// What the MDBTools parser is given: single tables, simple conditions, the
// columns the join and the order need.
TEST(DbSelect, PartsForTheAccessDriverHaveNoJoinAndNoOrder)
{
    const TDbProfile &access = TDbProfile::For(TDbEngine::MSAccess);
    ASSERT_TRUE(access.SingleTableSelects());
    TDbSelect strata(QStringLiteral("Stratigraphy"));
    strata.Join(QStringLiteral("StratType"), QStringLiteral("StratTypeId"), {QStringLiteral("Name")})
        .Where(QStringLiteral("BhId"), QStringLiteral("BhId"))
        .OrderByJoined(QStringLiteral("GValue"));
    TDbSelect names(QStringLiteral("Location"), {QStringLiteral("Name")});
    names.OrderBy(QStringLiteral("Name"));
    TDbSelect info(QStringLiteral("ProjectInfo"), {QStringLiteral("Value")});
    info.Where(QStringLiteral("Item"), QStringLiteral("Item"))
        .Where(QStringLiteral("Category"), QStringLiteral("Category"));
    const struct {
        TDbSelect select;
        const char *table;
        const char *lookup;
    } cases[] = {
        {PointsOfBorehole(), "SELECT * FROM [Point] WHERE [BhId] = :BhId",
         "SELECT [PointTypeId], [Name] FROM [PointType]"},
        {strata, "SELECT * FROM [Stratigraphy] WHERE [BhId] = :BhId",
         "SELECT [StratTypeId], [Name], [GValue] FROM [StratType]"},
        {names, "SELECT [Name] FROM [Location]", ""},
        {info, "SELECT [Value], [Item], [Category] FROM [ProjectInfo] WHERE [Item] = :Item AND [Category] = :Category",
         ""},
    };
    for (const auto &kase : cases) {
        SCOPED_TRACE(kase.table);
        const QString table = access.Expand(kase.select.TableStatement());
        EXPECT_EQ(table, QString::fromUtf8(kase.table));
        EXPECT_FALSE(table.contains(QStringLiteral("JOIN")) || table.contains(QStringLiteral("ORDER")));
        if (kase.select.Joined()) {
            EXPECT_EQ(access.Expand(kase.select.LookupStatement()), QString::fromUtf8(kase.lookup));
        }
    }
}

}  // namespace
