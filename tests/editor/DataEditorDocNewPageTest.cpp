// The "New Data Page" command without a window: proposed names, the lists
// offered, refused duplicates, and where the new column, entry or page goes.

#include "editor/DataEditorDoc.h"
#include "editor/DataPages.h"
#include "editor/NewDataPage.h"
#include "editor/StringGrid.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

namespace {

// What the name question was asked, and what it answers.
struct AskedName {
    QString name;
    QString group;
    QStringList names;
    bool withGroups = false;
    QStringList groups;
};

class NewDataPageTest : public ::testing::Test {
protected:
    // Answers with the given name and group (or cancels) and records the question.
    TEntNameAsk answer(const QString &name, const QString &group, bool ok = true)
    {
        return [this, name, group, ok](QString &n, QString &g, const QStringList &names, const QStringList *groups) {
            asked = AskedName{n, g, names, groups != nullptr, groups ? *groups : QStringList()};
            n = name;
            g = group;
            return ok;
        };
    }
    // A grouped page with a title row and data rows.
    TStringGrid &pointPage(const QString &caption, const QStringList &titles, int rows = 4)
    {
        TStringGrid &grid = doc.AddNewSheet(caption, qdPoint);
        grid.SetColCount(int(titles.size()));
        grid.SetRowCount(rows);
        for (int col = 0; col < titles.size(); ++col)
            grid.SetCell(col, 0, titles[col]);
        return grid;
    }
    TStringGrid &notePage(const QString &caption, const QStringList &entries)
    {
        TStringGrid &grid = doc.AddNewSheet(caption, qdNote);
        grid.SetRowCount(int(entries.size()) + 1);
        for (int row = 0; row < entries.size(); ++row)
            grid.SetCell(0, row + 1, entries[row]);
        return grid;
    }

    ScriptedHome home;
    TGridPages pages;
    TDataEditorDoc doc{pages, {}};
    AskedName asked;
};

struct ProposalCase {
    const char *name;
    TQDData kind;
    bool withPointPage;
    const char *proposed;
};
class ProposedName : public NewDataPageTest, public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(ProposedName, IsTheKindsNameUnlessTaken)
{
    if (GetParam().withPointPage)
        pointPage(QStringLiteral("Point Data"), {QStringLiteral("Depth"), QStringLiteral("Gamma")});
    EXPECT_EQ(NewDataItem(doc, GetParam().kind, {}, answer(QString(), QString(), false)), -1);
    EXPECT_EQ(asked.name, QString::fromUtf8(GetParam().proposed));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProposedName,
                         ::testing::Values(ProposalCase{"FirstPoint", qdPoint, false, "Point Data"},
                                           ProposalCase{"PointTaken", qdPoint, true, "Point Data 1"},
                                           ProposalCase{"Lithology", qdLithology, true, "Lithology"},
                                           ProposalCase{"Interbed", qdInterbed, false, "Interbed"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NewDataPageTest, DesignNamesAlreadyInAPageAreNotOffered)
{
    pointPage(QStringLiteral("Logs"), {QStringLiteral("Depth"), QStringLiteral("GR")});
    NewDataItem(doc, qdPoint, {QStringLiteral("GR"), QStringLiteral("SP")}, answer(QString(), QString(), false));
    EXPECT_EQ(asked.names, (QStringList{"SP"}));
    EXPECT_EQ(asked.name, "Point Data");
    EXPECT_TRUE(asked.withGroups);
    EXPECT_EQ(asked.groups, (QStringList{"Logs"}));
}

TEST_F(NewDataPageTest, KindsOfOnePagePerTableOfferNoGroups)
{
    doc.AddNewSheet(QStringLiteral("Rocks"), qdLithology);
    NewDataItem(doc, qdLithology, {QStringLiteral("Rocks"), QStringLiteral("Soils")},
                answer(QString(), QString(), false));
    EXPECT_FALSE(asked.withGroups);
    EXPECT_EQ(asked.names, (QStringList{"Soils"}));
}

TEST_F(NewDataPageTest, ExistingGroupGetsAColumnAndKeepsItsRows)
{
    TStringGrid &logs = pointPage(QStringLiteral("Logs"), {QStringLiteral("Depth"), QStringLiteral("GR")}, 7);
    logs.SetColTypes(1, ctNumber);
    const int page = NewDataItem(doc, qdPoint, {}, answer(QStringLiteral("SP"), QStringLiteral("logs")));
    EXPECT_EQ(page, 0);
    EXPECT_EQ(pages.PageCount(), 1);
    ASSERT_EQ(logs.ColCount(), 3);
    EXPECT_EQ(logs.Cell(2, 0), "SP");
    EXPECT_EQ(logs.GetColTypes(2), ctNumber);
    EXPECT_EQ(logs.RowCount(), 7);
}

TEST_F(NewDataPageTest, NewGroupMakesAPageOfTenEmptyRowsTitledWithTheName)
{
    pointPage(QStringLiteral("Logs"), {QStringLiteral("Depth"), QStringLiteral("GR")});
    const int page = NewDataItem(doc, qdPoint, {}, answer(QStringLiteral("Resistivity"), QStringLiteral("Deep")));
    ASSERT_EQ(page, 1);
    EXPECT_EQ(pages.PageCaption(1), "Deep");
    TStringGrid &grid = pages.PageGrid(1);
    EXPECT_EQ(grid.RowCount(), 11);
    EXPECT_EQ(grid.Cell(grid.ColCount() - 1, 0), "Resistivity");
    EXPECT_TRUE(grid.Modified());
    EXPECT_TRUE(doc.Modified());
}

TEST_F(NewDataPageTest, EmptyGroupNamesThePageAfterTheColumn)
{
    const int page = NewDataItem(doc, qdPoint, {}, answer(QStringLiteral("Gamma"), QString()));
    ASSERT_EQ(page, 0);
    EXPECT_EQ(pages.PageCaption(0), "Gamma");
}

TEST_F(NewDataPageTest, ExistingEntityGroupGetsAnEntryRow)
{
    TStringGrid &notes = notePage(QStringLiteral("Site"), {QStringLiteral("Driller")});
    NewDataItem(doc, qdNote, {}, answer(QStringLiteral("Client"), QStringLiteral("Site")));
    ASSERT_EQ(notes.RowCount(), 3);
    EXPECT_EQ(notes.Cell(0, 2), "Client");
}

struct DuplicateCase {
    const char *name;
    TQDData kind;
    const char *answerName;
    const char *answerGroup;
    const char *message;
};
class DuplicateRefused : public NewDataPageTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateRefused, NothingIsAddedAndTheUserIsTold)
{
    notePage(QStringLiteral("Site"), {QStringLiteral("Driller")});
    pointPage(QStringLiteral("Logs"), {QStringLiteral("Depth"), QStringLiteral("GR")});
    doc.AddNewSheet(QStringLiteral("Rocks"), qdLithology);
    const int before = pages.PageCount();
    home.ui.reply(mrOk);

    const DuplicateCase &c = GetParam();
    EXPECT_EQ(NewDataItem(doc, c.kind, {}, answer(QString::fromUtf8(c.answerName), QString::fromUtf8(c.answerGroup))),
              -1);
    EXPECT_EQ(pages.PageCount(), before);
    ASSERT_EQ(home.ui.requests().size(), 1u);
    const auto &warning = std::get<MessageRequest>(home.ui.requests()[0]);
    EXPECT_EQ(warning.caption, "Duplicate Warning");
    EXPECT_EQ(warning.text, QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Names, DuplicateRefused,
    ::testing::Values(
        // An entry name of another group is taken too.
        DuplicateCase{"NoteEntry", qdNote, "driller", "Other", "The Edit Note Column \"driller\" is already used."},
        DuplicateCase{"PointColumn", qdPoint, "GR", "New", "The Point Data Column \"GR\" is already used."},
        DuplicateCase{"LithologyPage", qdLithology, "ROCKS", "", "The Lithology data page \"ROCKS\" is already used."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NewDataPageTest, InterbedProposesTheFirstLithologyPage)
{
    doc.AddNewSheet(QStringLiteral("Rocks"), qdLithology);
    doc.AddNewSheet(QStringLiteral("Soils"), qdLithology);
    const int page = NewDataItem(doc, qdInterbed, {}, answer(QStringLiteral("Rocks"), QString()));
    EXPECT_EQ(asked.name, "Rocks");
    EXPECT_EQ(asked.names, (QStringList{"Rocks", "Soils", "Interbed"}));
    EXPECT_FALSE(asked.withGroups);
    ASSERT_EQ(page, 2);
    EXPECT_EQ(pages.PageKind(2), qdInterbed);
    EXPECT_EQ(pages.PageGrid(2).RowCount(), 5);
}

TEST_F(NewDataPageTest, GroupListNamesPagesAndTheirMembers)
{
    pointPage(QStringLiteral("Logs"), {QStringLiteral("Depth"), QStringLiteral("GR"), QStringLiteral("SP")});
    notePage(QStringLiteral("Site"), {QStringLiteral("Driller"), QStringLiteral("Client")});
    QStringList groups;
    QStringList columns{QStringLiteral("stale")};
    pages.GetGroupList(qdPoint, groups, &columns);
    EXPECT_EQ(groups, (QStringList{"Logs"}));
    EXPECT_EQ(columns, (QStringList{"GR", "SP"}));
    pages.GetGroupList(qdNote, groups, &columns);
    EXPECT_EQ(columns, (QStringList{"Driller", "Client"}));
    // Kinds without members leave the column list alone.
    pages.GetGroupList(qdLithology, groups, &columns);
    EXPECT_TRUE(groups.isEmpty());
    EXPECT_EQ(columns, (QStringList{"Driller", "Client"}));
}

}  // namespace
