/*
 * Checks how a module keeps its data tables: AddNewList makes a table or hands back one it already
 * has, FindDataList looks one up by data kind or by the kind of design item that draws it, and the
 * name and depth queries gather results over the tables. Each test builds its own module and fills
 * it through AddNewList, keeping the returned pointers only to fill and compare tables. The order
 * in which tables are added matters, because lookups, name lists and group indices all follow it.
 */
#include "data/FieldData.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"

#include <gtest/gtest.h>

namespace {

TEST(QDDataModuleTest, NewModuleIsEmptyAndDatedToday)
{
    const TQDDataModule module;
    EXPECT_EQ(module.Count(), 0);
    EXPECT_EQ(module.LastModified, Date());
    EXPECT_EQ(module.Easting, 0);
    EXPECT_TRUE(module.Name.isEmpty());
}

TEST(QDDataModuleTest, AddNewListReusesATableOfTheSameKindAndName)
{
    TQDDataModule module;
    TBaseDataList *curve = module.AddNewList(QStringLiteral("curve a"), QStringLiteral("G1"), qdPoint);
    // The two names differ only in case and still mean the same table, so nothing is added and the
    // count below stays at one.
    EXPECT_EQ(module.AddNewList(QStringLiteral("Curve A"), QStringLiteral("G2"), qdPoint), curve);
    EXPECT_EQ(curve->GroupName, "G1") << "the group is neither compared nor changed";
    EXPECT_EQ(module.Count(), 1);

    TBaseDataList *interval = module.AddNewList(QStringLiteral("X"), QString(), qdInterval);
    TBaseDataList *point = module.AddNewList(QStringLiteral("X"), QString(), qdPoint);
    EXPECT_NE(interval, point) << "names are unique per kind only";
    EXPECT_EQ(module.Count(), 3);
    EXPECT_TRUE(dynamic_cast<TPointDataList *>(point));
    // A horizontal line table is the fourth to be added. The base kind has no table of its own, so
    // asking for it throws and must leave the count at four.
    EXPECT_EQ(module.AddNewList(QStringLiteral("H"), QString(), qdHorzLine)->TableType(), qdHorzLine);
    EXPECT_THROW(module.AddNewList(QStringLiteral("B"), QString(), qdBase), Exception);
    EXPECT_EQ(module.Count(), 4);
}

TEST(QDDataModuleTest, EntityTablesAreFoundOnlyByTheEmptyName)
{
    TQDDataModule module;
    TBaseDataList *texts = module.AddNewList(QString(), QStringLiteral("E-TEXT"), qdText);
    EXPECT_EQ(module.AddNewList(QString(), QString(), qdText), texts);
    TBaseDataList *named = module.AddNewList(QStringLiteral("Other"), QString(), qdText);
    EXPECT_NE(named, texts);
    // A text table is never matched by a name such as "Other": the same call made twice gives two
    // tables, which with the unnamed one makes three.
    EXPECT_NE(module.AddNewList(QStringLiteral("Other"), QString(), qdText), named);
    EXPECT_EQ(module.Count(), 3);
}

TEST(QDDataModuleTest, FindDataListByKindDesignItemAndCompatibleKinds)
{
    TQDDataModule module;
    TBaseDataList *orientation = module.AddNewList(QStringLiteral("A"), QString(), qdOrientation);
    TBaseDataList *point = module.AddNewList(QStringLiteral("A"), QString(), qdPoint);
    TBaseDataList *symbols = module.AddNewList(QStringLiteral("S"), QString(), qdPtSymbol);

    EXPECT_EQ(module.FindDataList(QStringLiteral("a"), ldCurve), orientation) << "first in module order";
    // A cross plot does not take orientation data, so the search passes over the first table named
    // "A" and returns the point table behind it.
    EXPECT_EQ(module.FindDataList(QStringLiteral("A"), ldCrossFill), point);
    EXPECT_EQ(module.FindDataList(QStringLiteral("A"), ldStaticNote), nullptr);
    EXPECT_EQ(module.FindDataList(QStringLiteral("A"), ldPChar), nullptr);
    EXPECT_EQ(module.FindDataList(QStringLiteral("S"), ldSymCol), symbols);
    EXPECT_EQ(module.FindDataList(QStringLiteral("S"), qdSymbol), symbols) << "compatible kind";
    // A point table also serves a search for point text, while an interval search finds nothing
    // under the same name.
    EXPECT_EQ(module.FindDataList(QStringLiteral("A"), qdPointText), point);
    EXPECT_EQ(module.FindDataList(QStringLiteral("A"), qdInterval), nullptr);
    EXPECT_EQ(module.FindDataList(QString(), TQDDataSet{qdPoint}), nullptr);
    // The kinds are asked for with points first, but the result follows the order in which the
    // tables were added.
    EXPECT_EQ(module.FindDataLists({qdPoint, qdOrientation}), (std::vector<TBaseDataList *>{orientation, point}));
}

TEST(QDDataModuleTest, GroupAndTableNames)
{
    TQDDataModule module;
    module.AddNewList(QStringLiteral("P1"), QStringLiteral("Logs"), qdPoint);
    module.AddNewList(QStringLiteral("P2"), QString(), qdPoint);
    module.AddNewList(QStringLiteral("P3"), QStringLiteral("logs"), qdPoint);
    module.AddNewList(QStringLiteral("F"), QStringLiteral("Fills"), qdFill);
    TBaseDataList *texts = module.AddNewList(QString(), QString(), qdText);
    texts->AddData(std::make_unique<TEditData>(QStringLiteral("Site"), QStringLiteral("Name"), QString(), 0));
    texts->AddData(std::make_unique<TEditData>(QStringLiteral("Site"), QStringLiteral("Driller"), QString(), 1));

    QStringList groups;
    module.GetGroupNames(qdPoint, groups);
    // P2 has no group and adds nothing. "Logs" and "logs" are both listed, since spellings that
    // differ in case are not merged here.
    EXPECT_EQ(groups, QStringList({"Logs", "logs"}));
    groups.clear();
    module.GetGroupNames(qdFill, groups);
    EXPECT_TRUE(groups.isEmpty()) << "fill tables have no groups";
    module.GetGroupNames(qdText, groups);
    // For texts the groups come from the entries inside the table, one per entry, so a shared
    // group is listed twice. The table names below are likewise the entries' field names.
    EXPECT_EQ(groups, QStringList({"Site", "Site"}));

    QStringList names;
    module.GetTableNames(qdText, names);
    EXPECT_EQ(names, QStringList({"Name", "Driller"}));
    names.clear();
    module.GetTableNames(qdPoint, names);
    EXPECT_EQ(names, QStringList({"P1", "P2", "P3"}));

    // The indices are positions in the module: P1 stands at 0 and P3 at 2, and here the case of
    // the group is ignored.
    EXPECT_EQ(module.FindGroupIndices(QStringLiteral("LOGS")), QList<int>({0, 2}));
}

TEST(QDDataModuleTest, DepthRangeOfAllTables)
{
    TQDDataModule module;
    module.UpdateMinMaxDepth();
    // With no depths the range stays inverted, its minimum far above its maximum, which tells an
    // empty module from one with data.
    EXPECT_EQ(module.MinDepth(), 1e27);
    EXPECT_EQ(module.MaxDepth(), -1e27);
    auto *points = static_cast<TPointDataList *>(module.AddNewList(QStringLiteral("P"), QString(), qdPoint));
    // A table without entries must not disturb the range that the point table gives.
    module.AddNewList(QStringLiteral("empty"), QString(), qdLithology);
    for (double depth : {4.0, 9.5}) {
        auto item = std::make_unique<TPointData>();
        item->Depth.SetValue(depth, fkReal);
        points->AddData(std::move(item));
    }
    module.UpdateMinMaxDepth();
    EXPECT_EQ(module.MinDepth(), 4);
    EXPECT_EQ(module.MaxDepth(), 9.5);
}

TEST(QDDataModuleTest, ClearListsKeepsTheHeaderButTheComments)
{
    TQDDataModule module;
    module.Name = QStringLiteral("BH1");
    module.Easting = 5;
    module.TopDepth = 10;
    module.Comments = QStringLiteral("note<br>");
    module.AddNewList(QStringLiteral("P"), QString(), qdPoint);
    module.ClearLists();
    EXPECT_EQ(module.Count(), 0);
    EXPECT_TRUE(module.Comments.isEmpty());
    EXPECT_EQ(module.Name, "BH1");
    EXPECT_EQ(module.Easting, 5);
    EXPECT_EQ(module.TopDepth, 10);
}

}  // namespace
