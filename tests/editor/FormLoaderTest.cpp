// The sheet loaders: pages filled from tables and read back into tables, for
// every kind, with the merging, entity and percentage rules.

#include "editor/FormLoader.h"

#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "editor/DataTemplate.h"
#include "editor/StringGrid.h"
#include "shell/LocalFormatScope.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using Rows = std::vector<QStringList>;

// Shared helpers for driving the loaders: pages are typed with Lay, saved into a fresh module with
// Save, filled from a table with Fill and compared through Cells.
class FormLoaderTest : public ::testing::Test {
protected:
    TestHome home;
    // The tests compare cell texts such as "1.5" and "3/4/2020 1:30:00 PM", so number and date
    // formats are pinned here and do not depend on the machine. A test may put a narrower scope on
    // top, as the decimal comma test does.
    LocalFormatScope format{TFormatSettings::Invariant()};

    // Creates a new loader for each call. A missing loader is reported with EXPECT because ASSERT
    // needs a function returning void.
    static std::unique_ptr<TLoadBase> Loader(TQDData kind)
    {
        std::unique_ptr<TLoadBase> loader = CreateSheetLoader(kind);
        EXPECT_NE(loader, nullptr);
        return loader;
    }

    // The table's own type picks the loader. Since each call makes a new one, two fills of the
    // same page can share nothing but the page: a second table has to be merged from what its
    // cells already hold.
    static void Fill(TBaseDataList &table, TStringGrid &grid) { Loader(table.TableType())->FillDataSheet(table, grid); }

    // Saves a page into an empty module. What the caption becomes depends on the kind: the table's
    // name for single-table kinds, the group for kinds that put several tables on a page, and
    // nothing for a fill page.
    static std::unique_ptr<TQDDataModule> Save(TQDData kind, const QString &caption, TStringGrid &grid,
                                               bool copyData = true)
    {
        auto module = std::make_unique<TQDDataModule>();
        Loader(kind)->FillListDataSheet(caption, *module, grid, copyData);
        return module;
    }

    // A page laid out for the kind with these titles and data rows.
    static void Lay(TStringGrid &grid, const QStringList &titles, const Rows &rows)
    {
        grid.SetColCount(int(titles.size()));
        // The extra row is for the titles in row 0, so data row r lands in grid row r + 1.
        grid.SetRowCount(int(rows.size()) + 1);
        for (int c = 0; c < titles.size(); ++c)
            grid.SetCell(c, 0, titles[c]);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                grid.SetCell(c, int(r) + 1, rows[r][c]);
    }

    // The cells of a page from row 0, its rows cut to the given count.
    static Rows Cells(const TStringGrid &grid, int rowCount)
    {
        // The full width of the page is taken, so a column too many fails a comparison. The row
        // count is the caller's, because pages may carry empty spare rows at the end.
        Rows rows;
        for (int r = 0; r < rowCount; ++r) {
            QStringList row;
            for (int c = 0; c < grid.ColCount(); ++c)
                row << grid.Cell(c, r);
            rows.push_back(row);
        }
        return rows;
    }

    static TPointDataList &Points(TQDDataModule &module, const QString &name, const QString &group,
                                  TQDData kind = qdPoint)
    {
        // Casting to a reference throws std::bad_cast if the module made another class of list, so
        // a wrong kind ends the test at once.
        return dynamic_cast<TPointDataList &>(*module.AddNewList(name, group, kind));
    }

    static void AddPoint(TBaseDataList &table, const QString &depth, const QString &value)
    {
        // Depth and value are passed as text and parsed by the item, so callers can write cells
        // and items in the same form.
        auto item = std::make_unique<TPointData>();
        item->Depth.USSetValue(depth);
        item->Value.USSetValue(value);
        table.AddData(std::move(item));
    }

    static void AddInterval(TBaseDataList &table, const QString &top, const QString &base, const QString &value)
    {
        // The item is filled before it is moved into the table, because the local pointer is null
        // after the move.
        auto item = std::make_unique<TIntervalData>();
        item->Top.USSetValue(top);
        item->Base.USSetValue(base);
        item->Value.USSetValue(value);
        table.AddData(std::move(item));
    }

    static void AddEntity(TBaseDataList &table, const QString &group, const QString &name, const QString &text,
                          int order)
    {
        // TEditData takes the group before the name, the same order as this helper's arguments.
        table.AddData(std::make_unique<TEditData>(group, name, text, order));
    }
};

// --- the class table --------------------------------------------------------------

TEST_F(FormLoaderTest, ClassTableGivesALoaderOfEachKindButTheHeader)
{
    // qdBase is the one kind without a loader. The loop below skips it for that reason and
    // requires a loader for each other kind, reporting the kind it was asked for.
    EXPECT_EQ(CreateSheetLoader(qdBase), nullptr);
    for (TQDData kind : AllQDData) {
        if (kind == qdBase)
            continue;
        const std::unique_ptr<TLoadBase> loader = CreateSheetLoader(kind);
        ASSERT_NE(loader, nullptr) << DataTypeName(kind).toStdString();
        EXPECT_EQ(loader->Kind(), kind);
    }
    // The families of the class tree.
    EXPECT_NE(dynamic_cast<TLoadIntervalText *>(CreateSheetLoader(qdFill).get()), nullptr);
    // The temporary loader lives until the end of the whole statement, which is long enough for
    // the cast and the null test.
    EXPECT_NE(dynamic_cast<TLoadIntervalText *>(CreateSheetLoader(qdInterbed).get()), nullptr);
    EXPECT_NE(dynamic_cast<TLoadIntervalText *>(CreateSheetLoader(qdVerticalText).get()), nullptr);
    EXPECT_NE(dynamic_cast<TLoadTadpole *>(CreateSheetLoader(qdFracture).get()), nullptr);
    EXPECT_NE(dynamic_cast<TLoadText *>(CreateSheetLoader(qdNote).get()), nullptr);
}

// --- single-table kinds: a page read into a table and written back gives the same page

struct SingleCase {
    // A typed page with the titles its kind uses. The titles are compared as well, so they must
    // match what the loader writes.
    TQDData kind;
    QStringList titles;
    Rows rows;
    int rowCount;  // of the page filled back from the table
};

TEST_F(FormLoaderTest, SingleTablePagesRoundTrip)
{
    // The cells are written in the form the loaders themselves produce, or the round trip would
    // differ without a loss of data. The rows include cells that are easily damaged: an empty
    // contact, a date without a time, bold tags in a description and a line style packed into one
    // cell.
    const std::vector<SingleCase> cases = {
        {qdLithology,
         {"Top", "Base", "Lithology", "Contact", "Description"},
         {{"0", "1.5", "SAND", "DASH/2/255/0", "fine <b>sand</b>"}, {"1.5", "3", "CLAY", "", "grey"}},
         10},
        {qdWaterLevel,
         {"Top", "Base", "Aquifer Name", "Sample Date"},
         {{"10", "12", "Upper", "3/4/2020 1:30:00 PM"}, {"20", "22", "Lower", "3/5/2020"}},
         10},
        {qdWellConstruction,
         {"Top", "Base", "Outer Dia", "Inner Dia", "Material", "Offset", "Description"},
         {{"0", "10", "8", "6.5", "STEEL", "0.25", "casing"}},
         10},
        {qdSymbol, {"Top", "Base", "Symbol", "Size"}, {{"1", "2", "5/255", "3"}}, 10},
        {qdPtSymbol, {"Depth", "Symbol", "Description"}, {{"4", "7/0", "a mark"}}, 10},
        {qdOrientation, {"Depth", "Azimuth", "Dip"}, {{"1", "45", "30"}, {"2", "50", "35.5"}}, 10},
        {qdScales, {"Top", "Base", "Min Value", "Max Value"}, {{"0", "100", "-5", "150"}}, 10},
        {qdTadpole, {"Depth", "Azimuth", "Dip", "Color", "Value"}, {{"5", "90", "10", "255", "1.5"}}, 10},
        {qdFracture,
         {"Depth", "Dip Direction", "Dip Angle", "Color", "Aperture", "Radius"},
         {{"5", "90", "10", "65280", "0.2", "3"}},
         10},
        {qdHorzLine, {"Left", "Right", "Line"}, {{"1", "2", "DASH/2/255/0"}}, 10},
        {qdBitmap, {"Top", "Base", "Header", "Footer", "Filename"}, {{"0", "10", "20", "30", "core.png"}}, 10},
        {qdInterbed, {"Top", "Base", "Lithology"}, {{"1", "2", "SHALE"}, {"2", "4", "SAND"}}, 10},
    };
    for (const SingleCase &c : cases) {
        SCOPED_TRACE(DataTypeName(c.kind).toStdString());
        TStringGrid typed;
        Lay(typed, c.titles, c.rows);
        // For these kinds the caption names the table, so the lookup by "Table" finds it, and the
        // group stays empty.
        const auto module = Save(c.kind, QStringLiteral("Table"), typed);
        TBaseDataList *table = module->FindDataList(QStringLiteral("Table"), TQDDataSet{c.kind});
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->GroupName.isEmpty());
        EXPECT_EQ(table->Count(), int(c.rows.size()));

        // A second, fresh grid is filled, so that cells left over from typing cannot pass for
        // cells written by the loader.
        TStringGrid page;
        Fill(*table, page);
        EXPECT_EQ(page.RowCount(), c.rowCount);
        // Filling a page from its table does not count as an edit by the user.
        EXPECT_FALSE(page.Modified());
        // The expected page is the typed one: the titles as row 0, then the data rows in the same
        // order.
        Rows expected = {c.titles};
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(Cells(page, int(expected.size())), expected);
        // Rows after the items stay empty.
        for (int col = 0; col < page.ColCount(); ++col)
            EXPECT_TRUE(page.Cell(col, int(expected.size())).isEmpty());
    }
}

TEST_F(FormLoaderTest, RowCountsFollowTheItemCount)
{
    // Expected page height for a number of items. With 20 items and the title row, 21 rows are in
    // use, and the heights of 24, 25 and 26 leave three, four or five empty rows depending on the
    // kind. With 3 items, 10 rows are expected, where the lithology figure would give just 8
    // without a minimum.
    struct RowCase {
        TQDData kind;
        int items;
        int rows;
    };
    const RowCase cases[] = {
        {qdLithology, 3, 10}, {qdLithology, 20, 25}, {qdWaterLevel, 20, 24},
        {qdFracture, 20, 26}, {qdInterval, 3, 10},   {qdInterval, 20, 25},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(DataTypeName(c.kind).toStdString() + " " + std::to_string(c.items));
        TQDDataModule module;
        TBaseDataList &table = *module.AddNewList(QStringLiteral("T"), QStringLiteral("G"), c.kind);
        for (int i = 0; i < c.items; ++i) {
            // NewItem gives the class that belongs to the kind, so one loop can serve them all;
            // the casts below find out which depth fields it has.
            auto item = DataItemClasses[c.kind].NewItem();
            if (auto *line = dynamic_cast<TLineData *>(item.get())) {
                // Each item gets its own depths, i to i + 1. Interval pages put equal keys on one
                // row, so repeated depths could give fewer rows than items.
                line->Top.SetValue(i, fkReal);
                line->Base.SetValue(i + 1, fkReal);
            } else if (auto *point = dynamic_cast<TPointBaseData *>(item.get())) {
                point->Depth.SetValue(i, fkReal);
            }
            table.AddData(std::move(item));
        }
        TStringGrid page;
        Fill(table, page);
        EXPECT_EQ(page.RowCount(), c.rows);
    }
}

TEST_F(FormLoaderTest, UnreadableCellsTakeTheirFallbacks)
{
    TStringGrid typed;
    // One pixel cell is empty and the other holds a letter, and both must give -1, so a missing
    // number stays distinct from a real 0.
    Lay(typed, {"Top", "Base", "Header", "Footer", "Filename"}, {{"0", "10", "", "x", "a.png"}});
    auto module = Save(qdBitmap, QStringLiteral("Pictures"), typed);
    // AddNewList serves as a lookup here: for a name and kind already present it returns the
    // existing table, which the count of one confirms.
    auto &pictures = dynamic_cast<TBitmapDataList &>(*module->AddNewList(QStringLiteral("Pictures"), {}, qdBitmap));
    ASSERT_EQ(pictures.Count(), 1);
    EXPECT_EQ(pictures.GetData(0)->HeaderPixels, -1);
    EXPECT_EQ(pictures.GetData(0)->FooterPixels, -1);

    TStringGrid tadpoles;
    // The colour cell expects a number, so the word "red" is unreadable and gives 0.
    Lay(tadpoles, {"Depth", "Azimuth", "Dip", "Color", "Value"}, {{"5", "90", "10", "red", "1"}});
    // The assignment destroys the previous module, so the reference to its picture table must not
    // be used from here on.
    module = Save(qdTadpole, QStringLiteral("T"), tadpoles);
    auto &table = dynamic_cast<TTadpoleDataList &>(*module->AddNewList(QStringLiteral("T"), {}, qdTadpole));
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.GetData(0)->Color, 0);

    TStringGrid levels;
    // "someday" is not a date. The row is still kept, with a SampleDate of 0.
    Lay(levels, {"Top", "Base", "Aquifer Name", "Sample Date"}, {{"1", "2", "A", "someday"}});
    module = Save(qdWaterLevel, QStringLiteral("W"), levels);
    auto &waters = dynamic_cast<TWaterLevelDataList &>(*module->AddNewList(QStringLiteral("W"), {}, qdWaterLevel));
    ASSERT_EQ(waters.Count(), 1);
    EXPECT_EQ(waters.GetData(0)->SampleDate, 0);
}

TEST_F(FormLoaderTest, FormattedTextIsEscapedWhenReadKeywordsAreNot)
{
    TStringGrid lith;
    // The same kind of bracketed text goes into a keyword cell and into a formatted one. The
    // keyword "<SAND>" must come through unchanged, while the description keeps its bold tags and
    // has the unknown "<x>" turned into &lt;x&gt;.
    Lay(lith, {"Top", "Base", "Lithology", "Contact", "Description"}, {{"0", "1", "<SAND>", "", "<b>c</b> <x>"}});
    auto module = Save(qdLithology, QStringLiteral("L"), lith);
    auto &table = dynamic_cast<TLithologyList &>(*module->AddNewList(QStringLiteral("L"), {}, qdLithology));
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.GetData(0)->Key, "<SAND>");
    EXPECT_EQ(table.GetData(0)->Description, "<b>c</b> &lt;x&gt;");
}

// --- widths -------------------------------------------------------------------------

TEST_F(FormLoaderTest, ColumnWidthsGoIntoThePageAndBack)
{
    TQDDataModule module;
    TBaseDataList &table = *module.AddNewList(QStringLiteral("Lith"), {}, qdLithology);
    // Two widths for a page of five columns, as a table with an incomplete list would have.
    table.Columns = {50, 60};
    TStringGrid page;
    Fill(table, page);
    // Filling changes the table itself and not just the page: its width list is extended to the
    // five columns, and the two given widths are kept.
    EXPECT_EQ(table.Columns, QList<int>({50, 60, 80, 80, 80})) << "padded with 80 before filling";
    EXPECT_EQ(page.ColWidth(0), 50);
    EXPECT_EQ(page.ColWidth(1), 60);
    EXPECT_EQ(page.ColWidth(4), 80);

    // Stands for the user dragging a column; saving has to pick up the page's width, not the one
    // the table had before.
    page.SetColWidth(4, 333);
    const auto saved = Save(qdLithology, QStringLiteral("Lith"), page);
    EXPECT_EQ(saved->FindDataList(QStringLiteral("Lith"), TQDDataSet{qdLithology})->Columns,
              QList<int>({50, 60, 80, 80, 333}));

    // The point symbol page writes five widths from its three columns.
    TStringGrid symbols;
    // No data rows are needed, as the widths are saved even when the page is empty.
    Lay(symbols, {"Depth", "Symbol", "Description"}, {});
    symbols.SetColWidth(2, 120);
    const auto pts = Save(qdPtSymbol, QStringLiteral("S"), symbols);
    const QList<int> widths = pts->FindDataList(QStringLiteral("S"), TQDDataSet{qdPtSymbol})->Columns;
    // The size is checked first, because the next line indexes the list. The test fixes the third
    // width and the number of widths, and leaves the remaining values open.
    ASSERT_EQ(widths.size(), 5);
    EXPECT_EQ(widths[2], 120);
}

TEST_F(FormLoaderTest, WithoutCopyDataTablesAndWidthsAreMadeWithoutItems)
{
    TStringGrid lith;
    Lay(lith, {"Top", "Base", "Lithology", "Contact", "Description"}, {{"0", "1", "SAND", "", "x"}});
    TStringGrid points;
    Lay(points, {"Depth", "GR", "SP"}, {{"1", "10", "20"}});
    points.SetColWidth(2, 77);
    TStringGrid texts;
    // The entity page is built by its own loader, and row 1 is then overwritten, so the name and
    // text replace a placeholder.
    TLoadText().InitializeGrid(texts);
    texts.SetCell(0, 1, QStringLiteral("Driller"));
    texts.SetCell(1, 1, QStringLiteral("J. Smith"));

    // The three pages are saved into one module, as the pages of one file would be, so this test
    // does not use the Save helper.
    auto module = std::make_unique<TQDDataModule>();
    Loader(qdLithology)->FillListDataSheet(QStringLiteral("Lith"), *module, lith, false);
    Loader(qdPoint)->FillListDataSheet(QStringLiteral("Logs"), *module, points, false);
    Loader(qdText)->FillListDataSheet(QStringLiteral("Header"), *module, texts, false);

    // Four tables from three pages: Lith, the header texts, and one table each for GR and SP.
    ASSERT_EQ(module->Count(), 4);
    TBaseDataList *sp = module->FindDataList(QStringLiteral("SP"), TQDDataSet{qdPoint});
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->GroupName, "Logs");
    // A table on a shared page stores the width of the depth column and of its own column. SP is
    // the third column, so it gets 77 and not the width of GR.
    EXPECT_EQ(sp->Columns, QList<int>({points.ColWidth(0), 77}));
    EXPECT_EQ(module->FindDataList(QStringLiteral("Lith"), TQDDataSet{qdLithology})->Count(), 0);
    EXPECT_EQ(module->FindDataList(QStringLiteral("GR"), TQDDataSet{qdPoint})->Count(), 0);
    // Entities keep their names (a template needs them) but not their texts.
    auto &entities = dynamic_cast<TEditList &>(*module->FindDataList(QString(), TQDDataSet{qdText}));
    // The name "Driller" survives with an empty text. The rows still holding their placeholder
    // names add no entities.
    ASSERT_EQ(entities.Count(), 1);
    EXPECT_EQ(entities.GetData(0)->FieldName, "Driller");
    EXPECT_TRUE(entities.GetData(0)->Text.isEmpty());
}

// --- merging kinds ---------------------------------------------------------------------

TEST_F(FormLoaderTest, TwoPointTablesMergeOnTheirDepths)
{
    TQDDataModule module;
    TBaseDataList &gr = Points(module, QStringLiteral("GR"), QStringLiteral("Logs"));
    // GR has the depths 1, 2 and 4, and SP has 2 and 3. That covers a depth found in both tables,
    // and one that must be inserted between two rows already on the page.
    for (const auto &[d, v] : std::vector<std::pair<QString, QString>>{{"1", "10"}, {"2", "20"}, {"4", "40"}})
        AddPoint(gr, d, v);
    TBaseDataList &sp = Points(module, QStringLiteral("SP"), QStringLiteral("Logs"));
    AddPoint(sp, QStringLiteral("2"), QStringLiteral("-2"));
    AddPoint(sp, QStringLiteral("3"), QStringLiteral("-3"));

    TStringGrid page;
    // The first fill lays out the page, and the second adds its column and merges its rows. The
    // order of the two calls decides the order of the columns.
    Fill(gr, page);
    EXPECT_EQ(page.EvenColor, TColor(0xFFFFE0));
    Fill(sp, page);
    const Rows expected = {{"Depth", "GR", "SP"}, {"1", "10", ""}, {"2", "20", "-2"}, {"3", "", "-3"}, {"4", "40", ""}};
    EXPECT_EQ(Cells(page, 5), expected);
    // The column added by the second fill must be typed as numbers, just like the first one.
    EXPECT_EQ(page.GetColTypes(2), ctNumber);
    EXPECT_FALSE(page.Modified());

    // Empty value cells give no items: each table gets back exactly its own.
    const auto saved = Save(qdPoint, QStringLiteral("Logs"), page);
    // Collects each table as "depth=value" texts, so that one comparison covers the number of
    // items, their order and their contents.
    std::map<QString, QStringList> depths;
    for (const QString &name : {QStringLiteral("GR"), QStringLiteral("SP")}) {
        auto &table = dynamic_cast<TPointDataList &>(*saved->FindDataList(name, TQDDataSet{qdPoint}));
        EXPECT_EQ(table.GroupName, "Logs");
        for (int i = 0; i < table.Count(); ++i)
            depths[name] << table.GetData(i)->Depth.AsText() + "=" + table.GetData(i)->Value.AsText();
    }
    EXPECT_EQ(depths[QStringLiteral("GR")], QStringList({"1=10", "2=20", "4=40"}));
    EXPECT_EQ(depths[QStringLiteral("SP")], QStringList({"2=-2", "3=-3"}));
}

TEST_F(FormLoaderTest, SignedDepthsAreDifferentRowsInSignedOrder)
{
    TQDDataModule module;
    TBaseDataList &a = Points(module, QStringLiteral("A"), QStringLiteral("G"));
    // The depths -5 and 5 have the same magnitude. They must stay on separate rows with the
    // negative one first, while the depth 7 found in both tables is shared.
    AddPoint(a, QStringLiteral("-5"), QStringLiteral("1"));
    AddPoint(a, QStringLiteral("7"), QStringLiteral("2"));
    TBaseDataList &b = Points(module, QStringLiteral("B"), QStringLiteral("G"));
    AddPoint(b, QStringLiteral("5"), QStringLiteral("3"));
    AddPoint(b, QStringLiteral("7"), QStringLiteral("4"));

    TStringGrid page;
    Fill(a, page);
    Fill(b, page);
    const Rows expected = {{"Depth", "A", "B"}, {"-5", "1", ""}, {"5", "", "3"}, {"7", "2", "4"}};
    EXPECT_EQ(Cells(page, 4), expected);
}

// Many new keys between the page's rows: every depth once, in ascending
// order, each value beside its own depth. Tables read from a file keep their
// points as columns, whose rows are handed out one copy at a time: the rows
// that go between the page's own must not be taken from that copy.
TEST_F(FormLoaderTest, InterleavedTablesGiveOneAscendingRowPerDepth)
{
    // The same points are tried in both forms of storage, and the page has to come out the same.
    for (const bool asColumns : {false, true}) {
        SCOPED_TRACE(asColumns ? "points kept as columns" : "points as items");
        TQDDataModule module;
        auto &even = Points(module, QStringLiteral("Even"), QStringLiteral("G"));
        auto &odd = Points(module, QStringLiteral("Odd"), QStringLiteral("G"));
        std::vector<std::pair<int, int>> evenPoints, oddPoints;
        // The even table has 100 points at 0, 2 and so on to 198, each with ten times its depth as
        // value, so a value on the wrong row shows at once.
        for (int d = 0; d < 200; d += 2)
            evenPoints.push_back({d, d * 10});
        // The odd table starts below the even one, at -3, and ends above it, at 199. Its point at
        // 99 is moved to 100 with the value -1, which gives one depth common to both tables and
        // keeps the depths ascending, since 101 follows.
        for (int d = -3; d < 200; d += 2)
            oddPoints.push_back({d == 99 ? 100 : d, d == 99 ? -1 : d * 10});
        for (auto [table, points] : {std::pair{&even, &evenPoints}, std::pair{&odd, &oddPoints}}) {
            if (!asColumns) {
                for (const auto &[depth, value] : *points)
                    AddPoint(*table, QString::number(depth), QString::number(value));
                continue;
            }
            auto columns = std::make_unique<TPointColumns>();
            for (const auto &[depth, value] : *points) {
                // The cells are set as real numbers, so no text parsing is involved in this form
                // of storage.
                TFloatValue depthCell, valueCell;
                depthCell.SetValue(depth, fkReal);
                valueCell.SetValue(value, fkReal);
                // Append reports whether it took the point. A refused point would later look like
                // a merging error, so the test stops here.
                ASSERT_TRUE(columns->Append(depthCell, valueCell));
            }
            table->AddPoints(std::move(columns));
        }

        TStringGrid page;
        Fill(even, page);
        Fill(odd, page);
        std::vector<int> depths;
        // The walk ends at the first empty depth cell, because the page may have spare rows after
        // the data. A gap in the middle would therefore show up as missing depths below.
        for (int r = 1; r < page.RowCount() && !page.Cell(0, r).isEmpty(); ++r) {
            const int depth = page.Cell(0, r).toInt();
            depths.push_back(depth);
            // Parity tells which table a depth came from. In C++ -3 % 2 is -1, which is not 0, so
            // the negative depths are read from the odd column as they should be.
            const QString own = depth % 2 == 0 ? page.Cell(1, r) : page.Cell(2, r);
            if (depth != 100) {
                EXPECT_EQ(own, QString::number(depth * 10)) << depth;
            }
        }
        std::vector<int> expected;
        // Expected are -3, -1 and then 0 to 199 without 99. The depth -2 is missing because the
        // even points begin at 0. That makes 201 rows, with 100 appearing once.
        for (int d = -3; d < 200; ++d)
            if (d != -2 && d != 99 && (d >= 0 || d % 2 != 0))  // 99 gives way to a second 100
                expected.push_back(d);
        EXPECT_EQ(depths, expected);
        // One is added because row 0 holds the titles, so the first depth in the list is in grid
        // row 1.
        const int row100 = int(std::find(depths.begin(), depths.end(), 100) - depths.begin()) + 1;
        EXPECT_EQ(page.Cell(1, row100), "1000");
        EXPECT_EQ(page.Cell(2, row100), "-1") << "an equal depth shares the row";
    }
}

TEST_F(FormLoaderTest, IntervalsMatchOnTopAndBase)
{
    TQDDataModule module;
    TBaseDataList &a = *module.AddNewList(QStringLiteral("A"), QStringLiteral("G"), qdInterval);
    // A holds 0-1 and 1-2, while B holds 0-2 and 1-2. The intervals starting at 0 differ in their
    // base and need two rows; 1-2 is equal in both and takes one.
    AddInterval(a, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("5"));
    AddInterval(a, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("6"));
    TBaseDataList &b = *module.AddNewList(QStringLiteral("B"), QStringLiteral("G"), qdInterval);
    AddInterval(b, QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("7"));
    AddInterval(b, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("8"));

    TStringGrid page;
    Fill(a, page);
    Fill(b, page);
    // The rows run by top and then by base, so 0-2 from the second table goes between the two rows
    // of the first.
    const Rows expected = {{"Top", "Base", "A", "B"}, {"0", "1", "5", ""}, {"0", "2", "", "7"}, {"1", "2", "6", "8"}};
    EXPECT_EQ(Cells(page, 4), expected);

    const auto saved = Save(qdInterval, QStringLiteral("G"), page);
    // Three rows hold two values per column. The empty cells must not become items, or each table
    // would come back with three.
    EXPECT_EQ(saved->FindDataList(QStringLiteral("A"), TQDDataSet{qdInterval})->Count(), 2);
    EXPECT_EQ(saved->FindDataList(QStringLiteral("B"), TQDDataSet{qdInterval})->Count(), 2);
}

TEST_F(FormLoaderTest, ALaterTableGrowsThePage)
{
    TQDDataModule module;
    TBaseDataList &a = *module.AddNewList(QStringLiteral("A"), QStringLiteral("G"), qdInterval);
    // Three items fit into the 10 rows of a small page. The 15 that follow do not, so the second
    // fill has to add rows.
    for (int i = 0; i < 3; ++i)
        AddInterval(a, QString::number(i), QString::number(i + 1), QStringLiteral("1"));
    TBaseDataList &b = *module.AddNewList(QStringLiteral("B"), QStringLiteral("G"), qdInterval);
    for (int i = 10; i < 25; ++i)
        AddInterval(b, QString::number(i), QString::number(i + 1), QStringLiteral("2"));

    TStringGrid page;
    Fill(a, page);
    EXPECT_EQ(page.RowCount(), 10);
    Fill(b, page);
    // The 3 + 15 intervals and the title row need 19 rows. Spare rows are allowed, hence the lower
    // bound.
    EXPECT_GE(page.RowCount(), 19);
    // B's intervals start at 10 and come after the three of A, so the last one, with top 24, is in
    // row 3 + 15 = 18.
    EXPECT_EQ(page.Cell(0, 18), "24");
    EXPECT_EQ(page.Cell(3, 18), "2");
    const auto saved = Save(qdInterval, QStringLiteral("G"), page);
    EXPECT_EQ(saved->FindDataList(QStringLiteral("B"), TQDDataSet{qdInterval})->Count(), 15);
}

TEST_F(FormLoaderTest, TimeIntervalsAreKeyedByTheirDatesToo)
{
    TQDDataModule module;
    // Adds one dated interval. Values are given as numbers and the date as a TDateTime, so nothing
    // is parsed from text on the way into the table.
    auto add = [](TBaseDataList &table, double top, double base, TDateTime date, double value) {
        auto item = std::make_unique<TTmIntervalData>();
        item->Top.SetValue(top, fkReal);
        item->Base.SetValue(base, fkReal);
        item->SampleDate = date;
        item->Value.SetValue(value, fkReal);
        table.AddData(std::move(item));
    };
    // A date and a time of day add up to one value. June has no time part, which is why its cell
    // below shows the date alone.
    const TDateTime may = EncodeDate(2021, 5, 1) + EncodeTime(14, 30, 0, 0);
    const TDateTime june = EncodeDate(2021, 6, 1);
    TBaseDataList &a = *module.AddNewList(QStringLiteral("pH"), QStringLiteral("W"), qdTmInterval);
    add(a, 0, 1, may, 7);
    add(a, 0, 1, june, 7.5);
    TBaseDataList &b = *module.AddNewList(QStringLiteral("EC"), QStringLiteral("W"), qdTmInterval);
    add(b, 0, 1, june, 300);

    TStringGrid page;
    Fill(a, page);
    Fill(b, page);
    // Both pH values belong to the interval 0-1 and differ just in their date, so they take two
    // rows. The EC value of June matches the second in all three keys and goes beside 7.5.
    const Rows expected = {{"Top", "Base", "Sample Date", "pH", "EC"},
                           {"0", "1", "5/1/2021 2:30:00 PM", "7", ""},
                           {"0", "1", "6/1/2021", "7.5", "300"}};
    EXPECT_EQ(Cells(page, 3), expected);
    EXPECT_EQ(page.GetColTypes(2), ctDate);
    EXPECT_GE(page.RowCount(), 7);

    const auto saved = Save(qdTmInterval, QStringLiteral("W"), page);
    auto &ph =
        dynamic_cast<TTmIntervalDataList &>(*saved->FindDataList(QStringLiteral("pH"), TQDDataSet{qdTmInterval}));
    ASSERT_EQ(ph.Count(), 2);
    // The date has gone through the cell text and back, so this also shows that the text keeps the
    // time of 2:30 PM.
    EXPECT_DOUBLE_EQ(ph.GetData(0)->SampleDate, may);
    EXPECT_DOUBLE_EQ(ph.GetData(1)->SampleDate, june);
    // Four widths: top, base, sample date and the table's own value column.
    EXPECT_EQ(saved->FindDataList(QStringLiteral("EC"), TQDDataSet{qdTmInterval})->Columns.size(), 4);
}

TEST_F(FormLoaderTest, TextKindsMergeAndKeepTheirTexts)
{
    // The first title tells how the kind is keyed: by a top and a base, or by a single depth.
    struct TextCase {
        TQDData kind;
        QString firstTitle;
    };
    const TextCase cases[] = {{qdIntervalText, "Top"}, {qdVerticalText, "Top"}, {qdPointText, "Depth"}};
    for (const TextCase &c : cases) {
        SCOPED_TRACE(DataTypeName(c.kind).toStdString());
        TStringGrid typed;
        if (c.firstTitle == "Top")
            Lay(typed, {"Top", "Base", "Notes", "Remarks"}, {{"0", "1", "a <i>b</i>", ""}, {"1", "2", "", "c > d"}});
        else
            Lay(typed, {"Depth", "Notes", "Remarks"}, {{"0", "a <i>b</i>", ""}, {"1", "", "c > d"}});
        // The caption "Texts" becomes the group of both tables, and each column title names a
        // table.
        const auto module = Save(c.kind, QStringLiteral("Texts"), typed);
        TBaseDataList *notes = module->FindDataList(QStringLiteral("Notes"), TQDDataSet{c.kind});
        TBaseDataList *remarks = module->FindDataList(QStringLiteral("Remarks"), TQDDataSet{c.kind});
        ASSERT_TRUE(notes && remarks);
        // Each column has one empty cell among its two rows, and it gives no item.
        EXPECT_EQ(notes->Count(), 1);
        EXPECT_EQ(remarks->Count(), 1);
        EXPECT_EQ(notes->GroupName, "Texts");

        TStringGrid page;
        Fill(*notes, page);
        Fill(*remarks, page);
        // The number of key columns is also the index of the first text column: 2 after Top and
        // Base, 1 after Depth.
        const int keys = c.firstTitle == "Top" ? 2 : 1;
        EXPECT_EQ(page.Cell(keys, 1), "a <i>b</i>");
        // The remark belongs to the second interval or depth, hence row 2. The lone ">" was
        // escaped on saving, while the italic tags of the other text came through as tags.
        EXPECT_EQ(page.Cell(keys + 1, 2), "c &gt; d");
    }
}

TEST_F(FormLoaderTest, FillPageHoldsOneTableNamedByItsColumn)
{
    TStringGrid typed;
    // The first keyword has spaces around it, which must be trimmed off. The second cell is empty,
    // yet its interval 5-9 must still give an item, unlike an empty cell on a page shared by
    // several tables.
    Lay(typed, {"Top", "Base", "Cement"}, {{"0", "5", " GROUT "}, {"5", "9", ""}});
    const auto module = Save(qdFill, QStringLiteral("ignored caption"), typed);
    ASSERT_EQ(module->Count(), 1);
    // The table is found under the title of its third column, which shows that the caption was not
    // used as its name.
    auto &fill = dynamic_cast<TFillDataList &>(*module->FindDataList(QStringLiteral("Cement"), TQDDataSet{qdFill}));
    EXPECT_TRUE(fill.GroupName.isEmpty());
    ASSERT_EQ(fill.Count(), 2) << "every row with depths is kept";
    EXPECT_EQ(fill.GetData(0)->Key, "GROUT");

    TStringGrid page;
    Fill(fill, page);
    EXPECT_EQ(Cells(page, 2), Rows({{"Top", "Base", "Cement"}, {"0", "5", "GROUT"}}));
    EXPECT_EQ(page.GetColTypes(2), ctKeyword);
}

TEST_F(FormLoaderTest, DecimalCommaCellsAreReadByTheGridRule)
{
    // Covers the invariant format of the fixture until the test ends, so reading and writing below
    // follow German settings: comma for decimals, point for thousands.
    LocalFormatScope comma(GermanFormatSettings());
    TStringGrid typed;
    // The cells hold the unclear cases. "2.5" has a single point and no comma, and is read as 2.5,
    // not 25. In "1.234,5" the point separates thousands and gives 1234.5, and with two points
    // "12.345.678" is a whole number.
    Lay(typed, {"Depth", "GR"}, {{"1,5", "2.5"}, {"3", "1.234,5"}, {"4", "12.345.678"}});
    const auto module = Save(qdPoint, QStringLiteral("Logs"), typed);
    auto &gr = dynamic_cast<TPointDataList &>(*module->FindDataList(QStringLiteral("GR"), TQDDataSet{qdPoint}));
    ASSERT_EQ(gr.Count(), 3);
    EXPECT_DOUBLE_EQ(gr.GetData(0)->Depth.Value(), 1.5);
    EXPECT_DOUBLE_EQ(gr.GetData(0)->Value.Value(), 2.5);
    EXPECT_DOUBLE_EQ(gr.GetData(1)->Value.Value(), 1234.5);
    EXPECT_DOUBLE_EQ(gr.GetData(2)->Value.Value(), 12345678);

    TStringGrid page;
    Fill(gr, page);
    // The page is written in the local format whatever was typed: the value entered as "2.5" comes
    // back as "2,5".
    EXPECT_EQ(page.Cell(0, 1), "1,5");
    EXPECT_EQ(page.Cell(1, 1), "2,5");
}

// --- percentages ----------------------------------------------------------------------

TEST_F(FormLoaderTest, PercentagePageColumnsAreTheTablesFields)
{
    TStringGrid typed;
    // The second row has no sand value. The cell must come back empty and not as 0, so a missing
    // share stays distinct from a share of zero.
    Lay(typed, {"Top", "Base", "Sand", "Clay"}, {{"0", "1", "60", "40"}, {"1", "2", "", "100"}});
    const auto module = Save(qdPercentage, QStringLiteral("Rock"), typed);
    auto &rock =
        dynamic_cast<TPercentDataList &>(*module->FindDataList(QStringLiteral("Rock"), TQDDataSet{qdPercentage}));
    // The titles after Top and Base become the field names, in page order.
    EXPECT_EQ(rock.Fields, QStringList({"Sand", "Clay"}));
    ASSERT_EQ(rock.Count(), 2);
    // Two depth columns and two fields give four widths.
    EXPECT_EQ(rock.Columns.size(), 4);

    TStringGrid page;
    Fill(rock, page);
    EXPECT_EQ(page.ColCount(), 4);
    EXPECT_EQ(page.GetColTypes(3), ctNumber);
    EXPECT_EQ(Cells(page, 3), Rows({{"Top", "Base", "Sand", "Clay"}, {"0", "1", "60", "40"}, {"1", "2", "", "100"}}));

    // Without fields the page shows Top and Base alone.
    TQDDataModule empty;
    // A new percentage table made this way has no fields; the starting rock fields come from the
    // data template, not from the module.
    TBaseDataList &none = *empty.AddNewList(QStringLiteral("None"), {}, qdPercentage);
    TStringGrid bare;
    Fill(none, bare);
    EXPECT_EQ(bare.ColCount(), 2);
}

// --- entities ----------------------------------------------------------------------------

TEST_F(FormLoaderTest, EntitiesGetAPagePerGroupOrderedByOrderNumber)
{
    TQDDataModule module;
    // Entities of one kind share a single nameless table, and the group of each entry decides
    // which page it goes to.
    TBaseDataList &texts = *module.AddNewList(QString(), QString(), qdText);
    AddEntity(texts, QStringLiteral("Default"), QStringLiteral("Client"), QStringLiteral("ACME"), 1);
    // The entries of group B are added in the wrong order on purpose: Second has order 2 and First
    // has order 1.
    AddEntity(texts, QStringLiteral("B"), QStringLiteral("Second"), QStringLiteral("two"), 2);
    AddEntity(texts, QStringLiteral("B"), QStringLiteral("First"), QStringLiteral("one"), 1);
    AddEntity(texts, QString(), QStringLiteral("Site"), QStringLiteral("North"), 0);

    std::map<QString, std::unique_ptr<TStringGrid>> pages;
    std::vector<QString> asked;
    auto loader = Loader(qdText);
    // The loader calls this for each group to get its page. The callback must keep the pages alive
    // and return the same one for a repeated caption, with isNew telling whether the page still
    // has to be laid out.
    loader->GetSheet = [&](const QString &caption, TQDData kind, bool &isNew) -> TStringGrid & {
        EXPECT_EQ(kind, qdText);
        asked.push_back(caption);
        auto &page = pages[caption];
        // Has to be read before the grid is created below, or the page would never be reported as
        // new.
        isNew = !page;
        if (!page)
            page = std::make_unique<TStringGrid>();
        return *page;
    };
    // FillDataSheet needs a grid argument, but entity rows go to the pages obtained from GetSheet.
    TStringGrid unused;
    loader->FillDataSheet(texts, unused);

    ASSERT_EQ(pages.size(), 2u);
    // Three requests for two pages. The sequence fits groups taken in the order "", "B",
    // "Default", where the first and the last both map to "Edit Text", so the third request gets
    // an existing page and must append to it.
    EXPECT_EQ(asked, std::vector<QString>({"Edit Text", "B", "Edit Text"}));
    const TStringGrid &b = *pages["B"];
    EXPECT_EQ(b.ColCount(), 2) << "the order column is hidden";
    EXPECT_EQ(b.FixedCols(), 1);
    EXPECT_EQ(b.EvenColor, TColor(0xE0FFFF));
    // The whole page is compared, so an entity page filled from a table has no spare rows, unlike
    // the depth pages.
    EXPECT_EQ(Cells(b, b.RowCount()), Rows({{"Name", "Text"}, {"First", "one"}, {"Second", "two"}}));
    EXPECT_FALSE(b.Modified());
    // The group without a name and the group "Default" share the kind's page.
    const TStringGrid &edit = *pages["Edit Text"];
    EXPECT_EQ(edit.ColCount(), 2);
    // Site comes first with order 0 and Client follows with order 1, although Client was added to
    // the table first.
    EXPECT_EQ(Cells(edit, edit.RowCount()), Rows({{"Name", "Text"}, {"Site", "North"}, {"Client", "ACME"}}));

    // Saving turns each row into an entity of the page's group, the row being its order.
    TStringGrid &page = *pages["B"];
    const auto saved = Save(qdText, QStringLiteral("B"), page);
    auto &entities = dynamic_cast<TEditList &>(*saved->FindDataList(QString(), TQDDataSet{qdText}));
    ASSERT_EQ(entities.Count(), 2);
    EXPECT_EQ(entities.GetData(0)->FieldName, "First");
    EXPECT_EQ(entities.GetData(0)->Group, "B");
    // The order saved is the grid row, which starts at 1 because row 0 holds the titles.
    EXPECT_EQ(entities.GetData(0)->Order, 1);
    EXPECT_EQ(entities.GetData(1)->Order, 2);
}

TEST_F(FormLoaderTest, UntouchedEntityRowsAreNotSaved)
{
    TStringGrid page;
    // A new note page has the title row and four placeholder rows, named like "Item 3" in row 3.
    // The edits below change three of these rows in different ways and leave the fourth alone.
    TLoadNote().InitializeGrid(page);
    EXPECT_EQ(page.GetColTypes(1), ctFmtString);
    EXPECT_EQ(page.EvenColor, TColor(0xEAFFEA));
    ASSERT_EQ(page.RowCount(), 5);
    EXPECT_EQ(page.Cell(0, 3), "Item 3");
    EXPECT_EQ(page.Cell(2, 0), "Order");
    page.SetCell(0, 1, QStringLiteral("Remark"));
    // Mixes markup with plain text: the bold tags and the single "&" must stay as they are, while
    // the "<" in "a<b" starts no tag and is escaped.
    page.SetCell(1, 1, QStringLiteral("wet <b>sand</b> & a<b"));
    // The name is still the placeholder "Item 2", but a text has been typed, so the row counts as
    // used.
    page.SetCell(1, 2, QStringLiteral("typed beside a placeholder"));
    page.SetCell(0, 3, QStringLiteral("Driller"));  // named, no text yet

    const auto saved = Save(qdNote, QStringLiteral("Notes"), page);
    auto &notes = dynamic_cast<TEditList &>(*saved->FindDataList(QString(), TQDDataSet{qdNote}));
    // Rows 1 to 3 are saved, as each has a new name or a text. Row 4 has neither and is left out.
    ASSERT_EQ(notes.Count(), 3);
    EXPECT_EQ(notes.GetData(0)->Text, "wet <b>sand</b> & a&lt;b");
    EXPECT_EQ(notes.GetData(1)->FieldName, "Item 2");
    EXPECT_EQ(notes.GetData(2)->FieldName, "Driller");
    // The order is the row number on the page, so a skipped row would leave a gap in the numbers.
    EXPECT_EQ(notes.GetData(2)->Order, 3);
}

TEST_F(FormLoaderTest, AnEmptyEntityTableAddsNoPage)
{
    TQDDataModule module;
    TBaseDataList &texts = *module.AddNewList(QString(), QString(), qdText);
    auto loader = Loader(qdText);
    bool asked = false;
    // The callback has to return a reference even though the test expects no call, so a static
    // grid stands ready and the flag records the request.
    loader->GetSheet = [&](const QString &, TQDData, bool &) -> TStringGrid & {
        asked = true;
        static TStringGrid none;
        return none;
    };
    TStringGrid unused;
    loader->FillDataSheet(texts, unused);
    EXPECT_FALSE(asked);
    // The widths are filled in even though no page was asked for, one for the name and one for the
    // text.
    EXPECT_EQ(texts.Columns.size(), 2);
}

// --- templates ---------------------------------------------------------------------------

TEST_F(FormLoaderTest, TemplatesAreTheDataTemplatesRule)
{
    // A sample of kinds whose templates differ: percentage fields, grouped texts, an entity entry,
    // a single table and a merged one.
    for (TQDData kind : {qdPercentage, qdPointText, qdText, qdLithology, qdInterval}) {
        SCOPED_TRACE(DataTypeName(kind).toStdString());
        // Each route gets its own module; in a shared one the second call could find the first
        // one's table, and the comparison would prove nothing.
        TQDDataModule byLoader;
        TQDDataModule byTemplate;
        // The loader's method and the free function receive the same arguments and must give the
        // same table: equal name, group, widths and number of entries.
        Loader(kind)->TemplateFromDesign(QStringLiteral("N"), QStringLiteral("G"), QStringLiteral("V"), byLoader);
        TemplateFromDesign(kind, QStringLiteral("N"), QStringLiteral("G"), QStringLiteral("V"), byTemplate);
        ASSERT_EQ(byLoader.Count(), 1);
        ASSERT_EQ(byTemplate.Count(), 1);
        EXPECT_EQ(byLoader.Items(0)->TableName, byTemplate.Items(0)->TableName);
        EXPECT_EQ(byLoader.Items(0)->GroupName, byTemplate.Items(0)->GroupName);
        EXPECT_EQ(byLoader.Items(0)->Columns, byTemplate.Items(0)->Columns);
        EXPECT_EQ(byLoader.Items(0)->Count(), byTemplate.Items(0)->Count());
    }
}

}  // namespace
