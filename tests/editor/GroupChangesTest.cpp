// Pending name changes and their application to a data module, headless:
// the searches over the visible entries, the members' actions, and what a
// module looks like after the column, entity and percentage changes.

#include "editor/GroupApply.h"
#include "editor/GroupChanges.h"

#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "editor/DataPages.h"
#include "editor/StringGrid.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------
// TChanges and TItemInfo
// ---------------------------------------------------------------------------

// Alpha (renamed Gamma), Beta (deleted), Delta, Added: three visible rows.
TChanges SampleChanges()
{
    // Tests below rely on these positions: Gamma is entry 0, Beta 1, Delta 2 and Added 3. Beta is
    // deleted but stays in the list, so from there on an entry's index is one more than its
    // visible row.
    TChanges changes;
    changes.AddMember(QStringLiteral("Alpha")).Rename(QStringLiteral("Gamma"));
    changes.AddMember(QStringLiteral("Beta")).SetActn(eaDelete);
    changes.AddMember(QStringLiteral("Delta"));
    changes.Add(QStringLiteral("Added"), eaAdd);
    return changes;
}

// Runs one sample through the three lookups: name to entry index, name to visible row, and row
// back to entry index. Delta shows why the two numbers must not be mixed: it is entry 2 but row 1,
// because the deleted Beta before it takes no row.
TEST(GroupChanges, SearchesSeeOnlyVisibleEntriesByCurrentName)
{
    const TChanges changes = SampleChanges();
    struct NameCase {
        const char *text;
        int index, row;
    };
    const NameCase names[] = {
        {"gamma", 0, 0},    // the current name, letter case ignored
        {"Alpha", -1, -1},  // the old name of a renamed entry
        {"Beta", -1, -1},   // deleted
        {"DELTA", 2, 1},   {"added", 3, 2}, {"", -1, -1},
    };
    for (const NameCase &c : names) {
        EXPECT_EQ(changes.IndexOfName(QString::fromLatin1(c.text)), c.index) << c.text;
        EXPECT_EQ(changes.LbItemIndexOfName(QString::fromLatin1(c.text)), c.row) << c.text;
    }
    // Pairs of visible row and expected entry index. Row 3 lies one past the last visible row and
    // must give -1 although an entry 3 exists, and a row of -1 must come back as -1 instead of
    // being used as an index.
    const std::pair<int, int> rows[] = {{0, 0}, {1, 2}, {2, 3}, {3, -1}, {-1, -1}};
    for (const auto &[row, index] : rows)
        EXPECT_EQ(changes.ItemIndexOfLbIndex(row), index) << row;
    EXPECT_EQ(changes.VisibleCount(), 3);
}

TEST(GroupChanges, ActionsKeepAddedAndRenamedUnlessDeleted)
{
    struct Case {
        TEditActn from, to, want;
    };
    // An entry keeps eaAdd when it is edited and keeps eaEdit when it is marked as added, so the
    // first of the two marks stays. eaDelete replaces either of them.
    const Case cases[] = {
        {eaNone, eaEdit, eaEdit}, {eaNone, eaDelete, eaDelete}, {eaAdd, eaEdit, eaAdd},
        {eaEdit, eaAdd, eaEdit},  {eaAdd, eaDelete, eaDelete},  {eaEdit, eaDelete, eaDelete},
    };
    for (const Case &c : cases) {
        TItemInfo entry(QStringLiteral("X"), c.from);
        entry.SetActn(c.to);
        EXPECT_EQ(entry.Actn, c.want) << c.from << "->" << c.to;
    }
    // A rename changes what CurrName() returns and leaves Name as it was, so the entry still tells
    // which name it was opened with. The action moves from eaNone to eaEdit without a separate
    // SetActn.
    TItemInfo renamed(QStringLiteral("Old"), eaNone);
    EXPECT_EQ(renamed.CurrName(), "Old");
    renamed.Rename(QStringLiteral("New"));
    EXPECT_EQ(renamed.CurrName(), "New");
    EXPECT_EQ(renamed.Name, "Old");
    EXPECT_EQ(renamed.Actn, eaEdit);
}

// Delete has two outcomes. An entry with eaAdd is erased from the list, here from 4 entries to 3,
// while an opened one stays with eaDelete so that applying the changes can still see what has to
// go.
TEST(GroupChanges, DeletingAnAddedEntryDropsItAndAnOpenedOneIsHidden)
{
    TChanges changes = SampleChanges();
    // The last entry goes first on purpose: erasing it leaves the indices 0 to 2 as they were, so
    // Delta can still be addressed as 2 afterwards.
    changes.Delete(*changes[3]);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes.IndexOfName(QStringLiteral("Added")), -1);
    changes.Delete(*changes[2]);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[2]->Actn, eaDelete);
    // Beta was deleted in the sample and Delta just now, so of the three remaining entries only
    // Gamma is counted.
    EXPECT_EQ(changes.VisibleCount(), 1);
}

TEST(GroupChanges, ReservedColumnNamesIgnoreLetterCase)
{
    for (const char *name : {"Depth", "depth", "TOP", "Base", "sample date", "Sample Date"})
        EXPECT_TRUE(IsReservedColumnName(QString::fromLatin1(name))) << name;
    // Near misses: a plural, each half of "Sample Date" alone, a trailing blank and the empty
    // name. The whole text has to match, and it is not trimmed first.
    for (const char *name : {"Depths", "Sample", "Date", "Top ", "", "Bottom"})
        EXPECT_FALSE(IsReservedColumnName(QString::fromLatin1(name))) << name;
}

// ---------------------------------------------------------------------------
// TNameGroups
// ---------------------------------------------------------------------------

TNameGroups SampleGroups()
{
    // Initialize flattens the groups into one entry list in group order, so pH is entry 0, Cl 1
    // and Gamma 2. The tests address the entries by these numbers.
    TNameGroups edit;
    edit.Initialize({{QStringLiteral("Chem"), {QStringLiteral("pH"), QStringLiteral("Cl")}},
                     {QStringLiteral("Geo"), {QStringLiteral("Gamma")}}});
    return edit;
}

TEST(NameGroups, InitializeGivesEveryMemberAnOpenedEntry)
{
    const TNameGroups edit = SampleGroups();
    ASSERT_EQ(edit.Changes.size(), 3u);
    // Origin runs on across the group border instead of starting again at 0 in each group.
    // CollectColumnGroups lists its tables in the same flattened order.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(edit.Changes[size_t(i)]->Actn, eaNone);
        EXPECT_EQ(edit.Changes[size_t(i)]->Origin, i);
    }
    EXPECT_EQ(edit.Groups[0].MemberNames(), (QStringList{"pH", "Cl"}));
    // A group holds the address of an entry that Changes owns, not a copy of it. A rename made
    // through the group is therefore seen through Changes as well, and an erased entry must also
    // leave its group.
    EXPECT_EQ(edit.Groups[1].Members[0], edit.Changes[2].get());
}

TEST(NameGroups, NamesAreRefusedWhenReservedOrTakenByAnother)
{
    TNameGroups edit = SampleGroups();
    // The entry given as second argument of CheckName is the one being renamed, and its own name
    // does not count as taken. Without it "PH" would be refused, since "CL" shows that the
    // comparison with existing names ignores letter case.
    TItemInfo &ph = *edit.Changes[0];
    EXPECT_EQ(edit.CheckName(QStringLiteral("depth")), TNameCheck::Reserved);
    EXPECT_EQ(edit.CheckName(QStringLiteral("CL")), TNameCheck::Duplicate);
    EXPECT_EQ(edit.CheckName(QStringLiteral("PH"), &ph), TNameCheck::None);  // its own letter case
    EXPECT_EQ(edit.CheckName(QStringLiteral("Nitrate")), TNameCheck::None);
    // Cl was opened, so it is only marked and stays in Changes. Its name is free again all the
    // same, which lets the user delete a column and add another under the same name.
    edit.DeleteMember(*edit.Changes[1]);
    EXPECT_EQ(edit.CheckName(QStringLiteral("Cl")), TNameCheck::None);  // the deleted one is hidden
}

TEST(NameGroups, AddedThenDeletedLeavesNoEntryAndGroupsFollow)
{
    TNameGroups edit = SampleGroups();
    // The group is found without regard to letter case, so "chem" adds to Chem and makes no new
    // group. The reference stays usable after the next AddName because the list holds pointers:
    // growing it does not move the entries.
    TItemInfo &added = edit.AddName(QStringLiteral("Nitrate"), QStringLiteral("chem"));
    EXPECT_EQ(edit.Groups[0].MemberNames(), (QStringList{"pH", "Cl", "Nitrate"}));
    // No group has this name, so AddName creates it behind the existing ones, at index 2.
    edit.AddName(QStringLiteral("UCS"), QStringLiteral("Strength"));
    ASSERT_EQ(edit.Groups.size(), 3u);
    EXPECT_EQ(edit.Groups[2].MemberNames(), (QStringList{"UCS"}));
    // The added entry is destroyed here, so its pointer has to leave the group's member list too.
    // Three opened entries and UCS make up the 4 that remain, and the reference must not be used
    // any more.
    edit.DeleteMember(added);
    EXPECT_EQ(edit.Changes.IndexOfName(QStringLiteral("Nitrate")), -1);
    EXPECT_EQ(edit.Changes.size(), 4u);
    EXPECT_EQ(edit.Groups[0].MemberNames(), (QStringList{"pH", "Cl"}));
}

TEST(NameGroups, GroupOperations)
{
    TNameGroups edit = SampleGroups();
    EXPECT_FALSE(edit.AddGroup(QStringLiteral("GEO")));
    EXPECT_TRUE(edit.AddGroup(QStringLiteral("Empty")));
    // "geo" is refused because group 1 has that name in another letter case. The same kind of
    // change is allowed for "CHEM", since there the only match is the group being renamed.
    EXPECT_FALSE(edit.RenameGroup(0, QStringLiteral("geo")));
    EXPECT_TRUE(edit.RenameGroup(0, QStringLiteral("CHEM")));  // its own letter case
    EXPECT_EQ(edit.Groups[0].Name, "CHEM");
    TItemInfo &added = edit.AddName(QStringLiteral("Sonic"), QStringLiteral("Geo"));
    // Unlike DeleteMember, DeleteGroup marks an added member with eaDelete and does not erase it.
    // That is why the reference to Sonic may still be read below. The groups behind the deleted
    // one move up, so Empty goes from index 2 to 1.
    edit.DeleteGroup(1);
    EXPECT_EQ(edit.Changes[2]->Actn, eaDelete);
    EXPECT_EQ(added.Actn, eaDelete);  // an added member of a deleted group goes too
    ASSERT_EQ(edit.Groups.size(), 2u);
    EXPECT_EQ(edit.Groups[1].Name, "Empty");
}

TEST(NameGroups, ChangeCaseRenamesTheMember)
{
    // Title case raises the first letter of every word, and a hyphen starts a word just as a blank
    // does: "spt N-value" becomes "Spt N-Value", with both the N and the V raised.
    const std::pair<TCaseChange, const char *> cases[] = {{TCaseChange::Upper, "SPT N-VALUE"},
                                                          {TCaseChange::Lower, "spt n-value"},
                                                          {TCaseChange::Title, "Spt N-Value"}};
    for (const auto &[change, want] : cases) {
        TItemInfo entry(QStringLiteral("spt N-value"), eaNone);
        TNameGroups::ChangeCase(entry, change);
        EXPECT_EQ(entry.Edit, QString::fromLatin1(want));
        EXPECT_EQ(entry.Actn, eaEdit);
    }
}

// ---------------------------------------------------------------------------
// Applying to a module
// ---------------------------------------------------------------------------

// Point tables on two pages: "Chem" holds pH and Cl, "Geo" holds Gamma; an
// interval table sits between them in the module.
class ColumnApply : public ::testing::Test {
protected:
    // The module order is pH, Other, Gamma, Cl, and the pages come as Geo, Chem. Both differ from
    // the sorted group order, so a result shows which order it follows. The groups are collected
    // only after the tables and pages exist, and the edit is then started from them.
    ColumnApply()
    {
        addPoint(QStringLiteral("pH"), QStringLiteral("Chem"), 7);
        module.AddNewList(QStringLiteral("Other"), QStringLiteral("Int"), qdInterval);
        addPoint(QStringLiteral("Gamma"), QStringLiteral("Geo"), 40);
        addPoint(QStringLiteral("Cl"), QStringLiteral("Chem"), 12);
        addPage(QStringLiteral("Geo"), {QStringLiteral("Gamma")});
        addPage(QStringLiteral("Chem"), {QStringLiteral("pH"), QStringLiteral("Cl")});
        found = CollectColumnGroups(pages, module, qdPoint);
        edit.Initialize(found.Groups);
    }
    void addPoint(const QString &name, const QString &group, double value)
    {
        TBaseDataList &table = *module.AddNewList(name, group, qdPoint);
        auto item = std::make_unique<TPointData>();
        item->Depth.SetValue(1, fkReal);
        item->Value.SetValue(value, fkReal);
        table.AddData(std::move(item));
    }
    void addPage(const QString &caption, const QStringList &titles)
    {
        TStringGrid &grid = pages.AppendPage(caption, qdPoint);
        // One column more than there are titles, because column 0 is the depth. SetCell takes the
        // column first and then the row, so the titles run along row 0 from column 1 on.
        grid.SetColCount(1 + int(titles.size()));
        grid.SetRowCount(2);
        grid.SetCell(0, 0, QStringLiteral("Depth"));
        for (int i = 0; i < titles.size(); ++i)
            grid.SetCell(i + 1, 0, titles[i]);
    }
    // "name/group=value" of the module's point tables in module order.
    QStringList points() const
    {
        QStringList out;
        // Asking for qdPoint alone leaves out the interval table and makes the cast below valid.
        // An added table has no row yet, so its first item is null and nothing is printed after
        // the equals sign.
        for (TBaseDataList *table : module.FindDataLists(TQDDataSet{qdPoint})) {
            auto *point = static_cast<TPointDataList *>(table)->GetData(0);
            out << QStringLiteral("%1/%2=%3")
                       .arg(table->TableName, table->GroupName, point ? QString::number(point->Value.Value()) : "");
        }
        return out;
    }
    // The search goes by current name, so after a rename the member has to be asked for by its new
    // one. The name must belong to a visible entry, since the -1 of a failed search is no index.
    TItemInfo &member(const char *name) { return *edit.Changes[size_t(edit.Changes.IndexOfName(name))]; }

    TQDDataModule module;
    TGridPages pages;
    TColumnGroups found;
    TNameGroups edit;
};

TEST_F(ColumnApply, GroupsAreTheSortedPagesWithTheirTables)
{
    ASSERT_EQ(found.Groups.size(), 2u);
    EXPECT_EQ(found.Groups[0].Name, "Chem");
    EXPECT_EQ(found.Groups[0].Members, (QStringList{"pH", "Cl"}));
    // The tables are listed group by group in member order, pH, Cl, Gamma, and not in module
    // order, where Gamma comes before Cl.
    ASSERT_EQ(found.Tables.size(), 3u);
    EXPECT_EQ(found.Tables[2]->TableName, "Gamma");
}

TEST_F(ColumnApply, AddRenameDeleteAndMoveBetweenGroups)
{
    TItemInfo &added = edit.AddName(QStringLiteral("Nitrate"), QStringLiteral("Geo"));
    member("Gamma").Rename(QStringLiteral("GR"));
    edit.DeleteMember(member("pH"));
    // Cl moves to the front of Geo.
    TItemInfo &cl = member("Cl");
    // Moving a member takes two steps on the groups' pointer lists, out of Chem and into Geo. The
    // entry itself is not touched and keeps eaNone, so the move has to be read from the groups and
    // not from the action.
    std::erase(edit.Groups[0].Members, &cl);
    edit.Groups[1].Members.insert(edit.Groups[1].Members.begin(), &cl);
    (void)added;

    // Each value stays with its table: 12 goes along with Cl into Geo, and 40 stays with Gamma
    // under its new name GR. Chem ends up without a table, because pH was deleted and Cl has left.
    ApplyColumnChanges(module, qdPoint, edit, found.Tables);
    // Geo's tables hold Geo's places (Gamma's and Cl's) in member order; the new one is last.
    EXPECT_EQ(points(), (QStringList{"Cl/Geo=12", "GR/Geo=40", "Nitrate/Geo="}));
    // The interval table moves from place 1 to 0 only because the pH table before it is gone.
    // Reordering the point tables leaves tables of other kinds alone.
    EXPECT_EQ(module[0]->TableName, "Other");
}

TEST_F(ColumnApply, RenamesThatSwapNamesKeepEachTablesValues)
{
    // pH -> tmp, Cl -> pH, tmp -> Cl, as the user can do it one rename at a time.
    member("pH").Rename(QStringLiteral("tmp"));
    // The name pH is free at this point because its entry is called tmp for the moment. That entry
    // is renamed twice, and its Name stays "pH" throughout.
    member("Cl").Rename(QStringLiteral("pH"));
    member("tmp").Rename(QStringLiteral("Cl"));
    // Looking tables up by the members' current names would mix up the values here. The table with
    // 7 was pH and must end as Cl, and the one with 12 was Cl and must end as pH.
    ApplyColumnChanges(module, qdPoint, edit, found.Tables);
    EXPECT_EQ(points(), (QStringList{"Cl/Chem=7", "Gamma/Geo=40", "pH/Chem=12"}));
}

TEST_F(ColumnApply, DeleteThenAddOfTheSameNameGivesAnEmptyTable)
{
    // After this pair of calls Changes holds two entries called Cl, the opened one with eaDelete
    // and a new one with eaAdd. If they were confused, the old value 12 would turn up in the new
    // table.
    edit.DeleteMember(member("Cl"));
    edit.AddName(QStringLiteral("Cl"), QStringLiteral("Chem"));
    ApplyColumnChanges(module, qdPoint, edit, found.Tables);
    EXPECT_EQ(points(), (QStringList{"pH/Chem=7", "Gamma/Geo=40", "Cl/Chem="}));
}

TEST_F(ColumnApply, AMemberWithoutATableEndsWithTheError)
{
    // The entry is eaNone, which claims an existing table, but it joined after the tables were
    // collected, so there is none for it. With eaAdd it would have asked for a new table instead.
    edit.Groups[1].Members.push_back(&edit.Changes.Add(QStringLiteral("Ghost"), eaNone));
    try {
        ApplyColumnChanges(module, qdPoint, edit, found.Tables);
        FAIL() << "no error";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), "The column \"Ghost\" was not found.");
    }
}

// Two groups that both hold an entity named "Client".
class EntityApply : public ::testing::Test {
protected:
    EntityApply()
    {
        // Entities of all groups share this one list and carry their group as a field, whereas
        // each point column has a table of its own. The list stays owned by the module, and the
        // member is only a pointer into it.
        list = static_cast<TEditList *>(module.AddNewList(QString(), QString(), qdText));
        add(QStringLiteral("Site"), QStringLiteral("Client"), QStringLiteral("site client"));
        add(QStringLiteral("Job"), QStringLiteral("Client"), QStringLiteral("job client"));
        add(QStringLiteral("Job"), QStringLiteral("Driller"), QStringLiteral("Hans"));
        pages.AppendPage(QStringLiteral("Site"), qdText);
        pages.AppendPage(QStringLiteral("Job"), qdText);
        found = CollectEntityGroups(pages, list, qdText);
        edit.Initialize(found.Groups);
    }
    void add(const QString &group, const QString &name, const QString &text)
    {
        // The order passed in runs through the whole list, so Site's Client gets 0 and Job's two
        // entities get 1 and 2. It does not restart with each group.
        list->AddData(std::make_unique<TEditData>(group, name, text, list->Count()));
    }
    // "group:order:name=text" in table order.
    QStringList entities() const
    {
        QStringList out;
        for (int i = 0; i < list->Count(); ++i) {
            const TEditData &e = *list->GetData(i);
            out << QStringLiteral("%1:%2:%3=%4").arg(e.Group).arg(e.Order).arg(e.FieldName, e.Text);
        }
        return out;
    }

    TQDDataModule module;
    TEditList *list = nullptr;
    TGridPages pages;
    TEntityGroups found;
    TNameGroups edit;
};

TEST_F(EntityApply, UnchangedGroupsKeepEachEntityInItsGroup)
{
    EXPECT_EQ(found.Groups[0].Name, "Job");
    EXPECT_EQ(found.Groups[0].Members, (QStringList{"Client", "Driller"}));
    // Even without a change the orders are numbered anew within each group: Job's entities went in
    // with 1 and 2 and come out with 0 and 1. The table order stays, and each Client keeps its own
    // text.
    ApplyEntityChanges(*list, edit, found.Entities);
    EXPECT_EQ(entities(), (QStringList{"Site:0:Client=site client", "Job:0:Client=job client", "Job:1:Driller=Hans"}));
}

TEST_F(EntityApply, RenameActsOnTheChosenMemberOnly)
{
    // The "Client" of group Site (the second group after sorting).
    edit.Groups[1].Members[0]->Rename(QStringLiteral("Owner"));
    TItemInfo &added = edit.AddName(QStringLiteral("Rig"), QStringLiteral("Site"));
    edit.DeleteMember(*edit.Groups[0].Members[1]);  // Driller
    (void)added;
    ApplyEntityChanges(*list, edit, found.Entities);
    // Rig is added to Site but stands behind Job's row, because a new entity goes to the end of
    // the table. Its place within the group is given by the order 1, after Owner with 0.
    EXPECT_EQ(entities(), (QStringList{"Site:0:Owner=site client", "Job:0:Client=job client", "Site:1:Rig="}));
}

// ---------------------------------------------------------------------------
// Percentage columns
// ---------------------------------------------------------------------------

class PercentApply : public ::testing::Test {
protected:
    PercentApply() : table(QStringLiteral("Grain"), QString(), true)
    {
        for (const char *name : {"Sand", "Silt", "Clay"})
            table.AddCol(QString::fromLatin1(name));
        // The tens give the row and the units the column: Sand holds 10 and 20, Silt 11 and 21,
        // Clay 12 and 22. A value that lands in the wrong column can be traced back by its last
        // digit.
        for (double base : {1.0, 2.0}) {
            auto item = std::make_unique<TPercentData>(3);
            for (int i = 0; i < 3; ++i)
                item->Values[i].SetValue(base * 10 + i, fkReal);
            table.AddData(std::move(item));
        }
        for (const QString &name : table.Fields)
            changes.AddMember(name);
    }
    // "name=v1,v2" per column.
    QStringList columns() const
    {
        QStringList out;
        for (int c = 0; c < table.Fields.size(); ++c) {
            QStringList values;
            for (int r = 0; r < table.Count(); ++r) {
                const TFloatValue &v = table.GetData(r)->Values[c];
                values << (v.IsReal() ? QString::number(v.Value()) : QStringLiteral("-"));
            }
            out << table.Fields[c] + u'=' + values.join(u',');
        }
        return out;
    }
    void move(int from, int to)
    {
        // The entry is moved out before its slot is erased, because erasing the slot would
        // otherwise destroy it. The target index counts in the list after the removal.
        auto entry = std::move(changes[size_t(from)]);
        changes.erase(changes.begin() + from);
        changes.insert(changes.begin() + to, std::move(entry));
    }

    TPercentDataList table;
    TChanges changes;
};

TEST_F(PercentApply, ColumnsFollowTheListRenamedKeepValuesAddedAreEmpty)
{
    // The list is now Clay, Sand, Silt, which is why Sand is addressed as 1 and Silt as 2 below.
    move(2, 0);                                       // Clay first
    changes[1]->Rename(QStringLiteral("Fine Sand"));  // Sand
    changes.Delete(*changes[2]);                      // Silt
    // Renaming an added entry leaves it eaAdd, so one new column named Gravel is made and the name
    // Peat does not reach the table.
    changes.Add(QStringLiteral("Peat"), eaAdd).Rename(QStringLiteral("Gravel"));
    ApplyPercentChanges(table, changes);
    EXPECT_EQ(columns(), (QStringList{"Clay=12,22", "Fine Sand=10,20", "Gravel=-,-"}));
}

TEST_F(PercentApply, SwappedNamesAndAnEntryWithoutAColumn)
{
    // For one statement two entries have the current name Silt. Each column must still keep its
    // own values through the swap, so 10 and 20 end up under Silt and 11 and 21 under Sand.
    changes[0]->Rename(QStringLiteral("Silt"));
    changes[1]->Rename(QStringLiteral("Sand"));
    // An entry that stands for no column of the table is passed over.
    changes.AddMember(QStringLiteral("Lost")).Rename(QStringLiteral("Found"));
    changes.AddMember(QStringLiteral("Gone")).SetActn(eaDelete);
    ApplyPercentChanges(table, changes);
    EXPECT_EQ(columns(), (QStringList{"Silt=10,20", "Sand=11,21", "Clay=12,22"}));
}

TEST_F(PercentApply, AddedThenDeletedLeavesTheTableUnchanged)
{
    TItemInfo &added = changes.Add(QStringLiteral("Peat"), eaAdd);
    // The added entry is erased and not just marked, so the list again equals the one the table
    // was opened with, and there is nothing to apply.
    changes.Delete(added);
    ApplyPercentChanges(table, changes);
    EXPECT_EQ(columns(), (QStringList{"Sand=10,20", "Silt=11,21", "Clay=12,22"}));
}

}  // namespace
