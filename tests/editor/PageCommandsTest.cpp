// The decisions behind the data editor's page commands, without a window:
// column statistics, the check of data against a design's template, row
// deletion and going to a row, and the names pages, entries and columns may
// take.

#include "editor/PageCommands.h"

#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/QDDataModule.h"
#include "editor/DataPages.h"
#include "editor/GroupChanges.h"
#include "shell/HXStrings.h"
#include "support/GridRows.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Statistics
// ---------------------------------------------------------------------------

class ColumnStatisticsTest : public ::testing::Test {
protected:
    // Format settings outlive a single test, so the one that switches to a decimal comma must not
    // pass it on. Resetting in the destructor also covers a test that stops early at a failed
    // ASSERT.
    ~ColumnStatisticsTest() override { SetLocalFormatSettings(TFormatSettings::Invariant()); }

    // Puts the cells in column 1 under the title GR and asks for the statistics of that column.
    // Column 0 holds "1" in each data row, so reading the wrong column would show up: the case
    // without numbers would then report samples instead of 0.
    TColumnStatistics Of(const QStringList &cells)
    {
        TGridRows rows{{QStringLiteral("Depth"), QStringLiteral("GR")}};
        for (const QString &cell : cells)
            rows.push_back({QStringLiteral("1"), cell});
        SetGridRows(grid, rows);
        return ColumnStatistics(grid, 1);
    }

    TestHome home;
    TStringGrid grid;
};

// The deviation is that of a sample, divided by n - 1. For 1, 2, 3, 4 the mean is 2.5, the squared
// distances add up to 5, and the root of 5 / 3 is 1.2909944. Without a number in the column all
// the figures are expected to be 0.
struct StatisticsCase {
    const char *what;
    QStringList cells;
    int samples;
    double minimum, maximum, sum, mean, deviation;
};

TEST_F(ColumnStatisticsTest, NumbersOfTheColumnBelowItsTitle)
{
    // The cells below use a decimal point, and texts are read in the user's number format, so the
    // format is fixed before the first cell is read.
    SetLocalFormatSettings(TFormatSettings::Invariant());
    const StatisticsCase cases[] = {
        {"numbers", {"1", "2", "3", "4"}, 4, 1, 4, 10, 2.5, 1.2909944},
        {"blanks and texts skipped", {"", "abc", "5", " ", "7", "n/a"}, 2, 5, 7, 12, 6, 1.4142136},
        {"negatives", {"-2", "-4.5"}, 2, -4.5, -2, -6.5, -3.25, 1.7677670},
        // One value has no spread: its deviation is 0, not the value.
        {"single value", {"", "3.5", ""}, 1, 3.5, 3.5, 3.5, 3.5, 0},
        {"no number", {"", "x"}, 0, 0, 0, 0, 0, 0},
    };
    for (const StatisticsCase &c : cases) {
        SCOPED_TRACE(c.what);
        const TColumnStatistics stats = Of(c.cells);
        EXPECT_EQ(stats.Samples, c.samples);
        EXPECT_DOUBLE_EQ(stats.Minimum, c.minimum);
        EXPECT_DOUBLE_EQ(stats.Maximum, c.maximum);
        EXPECT_DOUBLE_EQ(stats.Sum, c.sum);
        EXPECT_DOUBLE_EQ(stats.Mean, c.mean);
        // The expected deviations are rounded to seven decimals and need a tolerance. The other
        // figures are short binary fractions such as 2.5 or -3.25, so they are compared as
        // doubles.
        EXPECT_NEAR(stats.StandardDeviation, c.deviation, 1e-6);
    }
}

TEST_F(ColumnStatisticsTest, CellsAndLinesFollowTheUsersNumberFormat)
{
    // Both separators are replaced, so in this format a comma can only mean the decimal sign and
    // "1,5" is one and a half.
    TFormatSettings comma = TFormatSettings::Invariant();
    comma.DecimalSeparator = u',';
    comma.ThousandSeparator = u'.';
    SetLocalFormatSettings(comma);
    // Reading and writing are covered by one pair of cells: 1,5 and 2,5 add up to 4 with a mean of
    // 2, and the deviation is the root of (0.25 + 0.25) / 1, written as 0,7071.
    const TColumnStatistics stats = Of({QStringLiteral("1,5"), QStringLiteral("2,5")});
    // Stops here if the cells were not read as numbers, because the lines compared next would then
    // differ throughout without telling why.
    ASSERT_EQ(stats.Samples, 2);
    EXPECT_EQ(ColumnStatisticsLines(QStringLiteral("GR"), stats),
              (QStringList{"Column Name = GR", "Samples = 2", "Minimum = 1,5000", "Maximum = 2,5000",
                           "Sum     = 4,0000", "Mean    = 2,0000", "Standard Deviation = 0,7071"}));
}

// ---------------------------------------------------------------------------
// The data against a design's template
// ---------------------------------------------------------------------------

// A table of a module: a kind and a name, or for edit notes and texts the
// entries of the kind's one table.
struct ListShape {
    TQDData kind;
    const char *name;
    // Defaults to no entries, so a table that is compared by its name can be written as just a
    // kind and a name.
    QStringList entries = {};
};

// Builds a module from the shapes and hands its ownership to the caller. The tables are added in
// the order given, so a case can list the same tables in another order on the other side.
std::unique_ptr<TQDDataModule> Module(const std::vector<ListShape> &lists)
{
    auto module = std::make_unique<TQDDataModule>();
    for (const ListShape &shape : lists) {
        TBaseDataList *list = module->AddNewList(QString::fromUtf8(shape.name), QString(), shape.kind);
        // Restarts for each table, so the entries of one table are numbered 0, 1, 2 in the order
        // they were written.
        int order = 0;
        for (const QString &entry : shape.entries)
            list->AddData(std::make_unique<TEditData>(QStringLiteral("Default"), entry, QString(), order++));
    }
    return module;
}

// Spells out the whole report that is expected: two sections, each with its title between two
// rules of 40 equals signs, and an empty line between them. A side that lacks nothing still gets
// its section, with the "none" line as its content, so the report never shrinks to an empty list.
QStringList Report(const QStringList &inData, const QStringList &inDesign)
{
    const QString rule(40, u'=');
    const QStringList none{QStringLiteral(" -- none --")};
    return QStringList{rule, " Entities in Data but not in LogDesign", rule} + (inData.isEmpty() ? none : inData) +
           QStringList{QString(), rule, " Entities in LogDesign but not in Data", rule} +
           (inDesign.isEmpty() ? none : inDesign);
}

// The last two lists hold complete report lines in the form "name - kind", in the order in which
// the report gives them.
struct CheckCase {
    const char *what;
    std::vector<ListShape> data;
    std::vector<ListShape> design;
    QStringList onlyInData;
    QStringList onlyInDesign;
};

TEST(CheckDataReport, NamesWhatEachSideLacks)
{
    // A table is matched by kind and name together. The kinds need not be equal: interval data is
    // satisfied by a design's interval text, but not the other way round, which is why that pair
    // appears in both directions. For notes and texts the entries are matched instead: Client
    // meets CLIENT, Driller and Logger are each reported on their side, and Site is reported
    // because the design has no edit texts.
    const CheckCase cases[] = {
        {"everything matches",
         {{qdPoint, "Gamma"}, {qdLithology, "Lith"}},
         {{qdLithology, "Lith"}, {qdPoint, "Gamma"}},
         {},
         {}},
        {"names compared without letter case", {{qdPoint, "gamma"}}, {{qdPoint, "GAMMA"}}, {}, {}},
        {"missing tables on either side",
         {{qdPoint, "Gamma"}, {qdLithology, "Lith"}},
         {{qdLithology, "Lith"}, {qdWaterLevel, "Aquifers"}},
         {"Gamma - Point Data"},
         {"Aquifers - Water Levels"}},
        {"same name, other kind", {{qdPoint, "X"}}, {{qdLithology, "X"}}, {"X - Point Data"}, {"X - Lithology"}},
        {"interval data meets a design's interval text",
         {{qdInterval, "Recovery"}},
         {{qdIntervalText, "Recovery"}},
         {},
         {}},
        {"interval text data does not meet a design's interval list",
         {{qdIntervalText, "Recovery"}},
         {{qdInterval, "Recovery"}},
         {"Recovery - Interval Text"},
         {"Recovery - Interval Data"}},
        {"point data meets a design's point text", {{qdPoint, "Remarks"}}, {{qdPointText, "remarks"}}, {}, {}},
        {"entries compared one by one",
         {{qdNote, "", {"Client", "Driller"}}, {qdText, "", {"Site"}}},
         {{qdNote, "", {"CLIENT", "Logger"}}},
         {"Driller - Edit Note", "Site - Edit Text"},
         {"Logger - Edit Note"}},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.what);
        const auto data = Module(c.data);
        const auto design = Module(c.design);
        // The data goes first and the design second. The order matters, since the match between
        // interval lists and interval texts works in one direction only.
        EXPECT_EQ(CheckDataReport(*data, *design), Report(c.onlyInData, c.onlyInDesign));
    }
}

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

// A title and ten data rows r1..r10.
void SetTenRows(TStringGrid &grid)
{
    // The title takes row 0, so the text r5 stands in row 5 and the grid has 11 rows. The
    // expectations below rely on text and row number being equal.
    TGridRows rows{{QStringLiteral("Depth")}};
    for (int r = 1; r <= 10; ++r)
        rows.push_back({QStringLiteral("r%1").arg(r)});
    SetGridRows(grid, rows);
}

class PageRowsTest : public ::testing::Test {
protected:
    PageRowsTest() { SetTenRows(grid); }

    TStringGrid grid;
};

TEST_F(PageRowsTest, DeletingKeepsTheTitleAndLeavesOneEmptyRowAtTheEnd)
{
    // The column lists the whole grid after the deletion, title included, and current is the row
    // the cursor ends on. Starting at 2 with a count of 3 takes r2 to r4 away, moves r5 up to row
    // 2 and leaves the cursor there. Starting at 5 with 100 removes the six rows 5 to 10, and the
    // cursor falls back to r4 rather than to the empty row. A start of 11 lies past the last row:
    // nothing is removed and no empty row is added.
    struct Case {
        int start, count;
        int removed;
        QStringList column;
        int current;
    };
    const Case cases[] = {
        {2, 3, 3, {"Depth", "r1", "r5", "r6", "r7", "r8", "r9", "r10", ""}, 2},
        // A start on the title row loses the rows cut off.
        {0, 3, 2, {"Depth", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", ""}, 1},
        // More rows than remain: only those go.
        {5, 100, 6, {"Depth", "r1", "r2", "r3", "r4", ""}, 4},
        {1, 10, 10, {"Depth", ""}, 1},
        {11, 3, 0, {"Depth", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("start %1 count %2").arg(c.start).arg(c.count).toStdString());
        // A deletion changes the grid, so each case fills it again. The cursor starts on row 1,
        // which makes a move to row 2 or 4 visible and shows that a refused deletion leaves it
        // alone.
        SetTenRows(grid);
        grid.SetCurrent({0, 1});
        EXPECT_EQ(DeletePageRows(grid, c.start, c.count), c.removed);
        EXPECT_EQ(GridColumn(grid, 0), c.column);
        EXPECT_EQ(grid.Row(), c.current);
    }
}

TEST_F(PageRowsTest, GoingToARowStaysBetweenTheFirstDataRowAndTheLast)
{
    // Row 0 is the title, so asking for it lands on row 1, and 99 is cut back to the last row, 10.
    for (const auto &[asked, landed] : {std::pair{0, 1}, {5, 5}, {10, 10}, {99, 10}}) {
        GoToPageRow(grid, asked);
        EXPECT_EQ(grid.Row(), landed) << asked;
    }
}

TEST_F(PageRowsTest, RowsFitUpToTheLimit)
{
    // The limit counts the rows already there, the title included: filling the page exactly up to
    // MaxRowsOfPage fits, and one row more does not.
    EXPECT_TRUE(RowsFit(grid, MaxRowsOfPage - grid.RowCount()));
    EXPECT_FALSE(RowsFit(grid, MaxRowsOfPage - grid.RowCount() + 1));
    // The 11 rows present plus INT_MAX do not fit in an int. A check that simply added them could
    // wrap to a negative number and accept the request.
    EXPECT_FALSE(RowsFit(grid, INT_MAX));
}

// ---------------------------------------------------------------------------
// Names of pages, entries and columns
// ---------------------------------------------------------------------------

class PageNamesTest : public ::testing::Test {
protected:
    // The tests below address these pages by index: 0 and 1 are point data, 2 is time data, 3 is
    // lithology, 4 and 5 are edit notes. Two kinds have two pages each, so that names have to be
    // gathered across pages.
    PageNamesTest()
    {
        SetGridRows(pages.AppendPage(QStringLiteral("Logs"), qdPoint), {{"Depth", "GR", "SP"}, {"1", "2", "3"}});
        SetGridRows(pages.AppendPage(QStringLiteral("Deep"), qdPoint), {{"Depth", "RES"}});
        SetGridRows(pages.AppendPage(QStringLiteral("Core"), qdTmInterval), {{"Top", "Base", "Sample Date", "pH"}});
        SetGridRows(pages.AppendPage(QStringLiteral("Lith"), qdLithology), {{"Top", "Base", "Lith"}});
        SetGridRows(pages.AppendPage(QStringLiteral("Notes"), qdNote), {{"Name", "Text"}, {"Client"}, {"Driller"}});
        SetGridRows(pages.AppendPage(QStringLiteral("More"), qdNote), {{"Name", "Text"}, {"Site"}});
    }

    TGridPages pages;
};

TEST_F(PageNamesTest, MembersInUseAreTheValueColumnsOrEntriesOfEveryPageOfTheKind)
{
    // Names come page by page and, within a page, from left to right. The key column Depth is left
    // out although both pages have it.
    EXPECT_EQ(MemberNamesInUse(pages, qdPoint), (QStringList{"GR", "SP", "RES"}));
    // The grid and number name the one member to leave out, here column 2 of the first page, SP. A
    // member being renamed is thus not held against itself.
    EXPECT_EQ(MemberNamesInUse(pages, qdPoint, &pages.PageGrid(0), 2), (QStringList{"GR", "RES"}));
    // Time data: the sample date is a key column, not a member.
    EXPECT_EQ(MemberNamesInUse(pages, qdTmInterval), (QStringList{"pH"}));
    EXPECT_EQ(MemberNamesInUse(pages, qdNote), (QStringList{"Client", "Driller", "Site"}));
    // For notes the number is a row instead of a column: row 1 of page 4 is Client.
    EXPECT_EQ(MemberNamesInUse(pages, qdNote, &pages.PageGrid(4), 1), (QStringList{"Driller", "Site"}));
    EXPECT_TRUE(MemberNamesInUse(pages, qdLithology).isEmpty());
}

TEST_F(PageNamesTest, FirstValueColumnComesAfterTheKeyColumns)
{
    // The result equals the number of key columns, since columns count from 0: one for a depth,
    // two for top and base, three when a sample date follows. Kinds without value columns give -1,
    // which must not be used as a column index.
    const std::pair<TQDData, int> cases[] = {{qdPoint, 1},        {qdPointText, 1},  {qdInterval, 2},
                                             {qdIntervalText, 2}, {qdTmInterval, 3}, {qdPercentage, 2},
                                             {qdLithology, -1},   {qdNote, -1}};
    for (const auto &[kind, first] : cases)
        EXPECT_EQ(FirstValueColumn(kind), first) << DataTypeNames[kind];
}

// One name to try and the refusal expected for it. The flag isColumn chooses between a column of
// point data and an entry of edit notes.
struct NameCase {
    TNameCmd cmd;
    const char *name;
    bool isColumn;
    const char *caption;  // empty: accepted
    const char *text;
};

// Columns of point data, entries of edit notes.
void ExpectRefusals(std::initializer_list<NameCase> cases, const QStringList &inUse)
{
    for (const NameCase &c : cases) {
        // The naming supplies the words for the member in the message and decides whether reserved
        // column names apply: "Depth" is accepted as an entry, while "depth" is refused as a
        // column.
        const TMemberNaming naming = c.isColumn ? ColumnNaming(qdPoint) : EntryNaming(qdNote);
        const TNameRefusal refusal = MemberNameRefusal(c.cmd, naming, QString::fromUtf8(c.name), inUse);
        EXPECT_EQ(refusal.Caption, QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(refusal.Text, QString::fromUtf8(c.text)) << c.name;
    }
}

TEST(MemberNameRefusal, DuplicatesAreRefusedInTheCommandsWords)
{
    // Names are compared without letter case, but the message repeats the name as typed: "gr"
    // clashes with "GR" and is quoted as "gr". Adding and renaming end in different words, "in
    // use" and "used".
    ExpectRefusals(
        {
            {TNameCmd::Add, "gr", true, "Duplicate Warning", "The Point Data Column \"gr\" is already in use."},
            {TNameCmd::Rename, "CLIENT", false, "Duplicate Warning", "The Edit Note \"CLIENT\" is already used."},
            {TNameCmd::Add, "SP", true, "", ""},
            // Entries may take the names of key columns.
            {TNameCmd::Add, "Depth", false, "", ""},
        },
        {QStringLiteral("GR"), QStringLiteral("Client")});
}

TEST(MemberNameRefusal, ReservedColumnNamesAreRefusedBeforeDuplicates)
{
    // The first name is both reserved and in use, so its answer shows which check comes first.
    // "Sample Date" is refused even though the columns here belong to point data, which has no
    // such key column.
    ExpectRefusals({{TNameCmd::Add, "depth", true, "Warning", "\"depth\" is reserved."},
                    {TNameCmd::Rename, "Sample Date", true, "Warning", "\"Sample Date\" is a reserved name."}},
                   {QStringLiteral("depth")});
}

TEST_F(PageNamesTest, APageMayNotTakeTheCaptionOfAnotherPageOfItsKind)
{
    // "Deep" (page 1) renamed "logs" would merge into "Logs" when saved.
    const TNameRefusal taken = PageNameRefusal(pages, qdPoint, QStringLiteral("logs"), 1);
    // The final argument of the call is the page being renamed, which is left out of the
    // comparison.
    EXPECT_EQ(taken.Caption, "Duplicate Warning");
    EXPECT_EQ(taken.Text, "The Point Data data page \"logs\" is already used.");
    // A refusal converts to true when the name is refused, so a false result means the name may be
    // used.
    EXPECT_FALSE(PageNameRefusal(pages, qdPoint, QStringLiteral("LOGS"), 0)) << "its own name in other letters";
    EXPECT_FALSE(PageNameRefusal(pages, qdPoint, QStringLiteral("Lith"), 1)) << "a page of another kind";
    EXPECT_FALSE(PageNameRefusal(pages, qdPoint, QStringLiteral("Shallow"), 1));
}

TEST(QuotedName, QuotesInsideAreDoubled)
{
    // Doubling keeps an inner quote from ending the quoted name early. An empty name still yields
    // its two enclosing quotes.
    EXPECT_EQ(QuotedName(QStringLiteral("Bob's GR")), "'Bob''s GR'");
    EXPECT_EQ(QuotedName(QString()), "''");
}

}  // namespace
