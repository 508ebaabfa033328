// Workbooks written from data editor pages and read back into data modules:
// sample boreholes round trip, several boreholes in one workbook, sheet names
// (trimming, bad characters, collisions), elevations, templates, workbooks of
// the layout written by another program, and what the import refuses.

#include "exchange/XLImportExport.h"

#include "data/FieldData.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "editor/DataEditorDoc.h"
#include "editor/DataPages.h"
#include "editor/StringGrid.h"
#include "exchange/ImportReaders.h"
#include "platform/Compat.h"
#include "platform/PathComponent.h"
#include "shell/LocalFormatScope.h"
#include "support/CommaLocale.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"
#include "support/UrlCatcher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <vector>

namespace {

using TRows = std::vector<std::vector<const char *>>;

// A data editor without a window: the grid pages of one borehole.
struct TEditor {
    // Declared before doc because doc's initialiser takes pages: members are built in the order of
    // declaration and destroyed in reverse, so the pages exist for as long as the document that
    // refers to them.
    TGridPages pages;
    TDataEditorDoc doc{pages, {}};
};

// A workbook written by another program, cell by cell: "#" before a text
// makes a number cell of it, "" leaves the cell out.
struct TSheetRows {
    // A borrowed pointer, like the cells in rows: the tables are meant to be built from string
    // literals, since nothing here keeps a copy of the characters.
    const char *name;
    TRows rows;
};
// Returns void because ASSERT_EQ needs that. A failed assertion leaves this function alone, so the
// calling test still runs on and then fails at its import.
void WriteWorkbook(const QString &path, const std::vector<TSheetRows> &sheets)
{
    const TCNumericLocale cNumbers;  // the numbers as that program writes them on any machine
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    for (const TSheetRows &sheet : sheets) {
        lxw_worksheet *ws = workbook_add_worksheet(book, sheet.name);
        // libxlsxwriter counts rows and columns from 0 while TXlWorksheet counts from 1, so
        // rows[1][0] here is read back as Cell(2, 1).
        for (size_t r = 0; r < sheet.rows.size(); ++r)
            for (size_t c = 0; c < sheet.rows[r].size(); ++c) {
                const QByteArray text = sheet.rows[r][c];
                // "#-45" loses its mark and becomes the number -45; a plain "B1" goes out as a
                // string. A text that itself begins with "#" cannot be written through this
                // helper.
                if (text.startsWith('#'))
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), text.mid(1).toDouble(), nullptr);
                else if (!text.isEmpty())
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), text.constData(), nullptr);
            }
    }
    // The file reaches the disk here, not in workbook_new, and the call also frees the book with
    // its sheets, so neither may be used afterwards.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// A grid page by hand: the first row holds the titles; every column numeric
// unless listed as text.
std::unique_ptr<TStringGrid> Grid(TQDData kind, const TRows &rows, std::vector<int> textColumns = {})
{
    auto grid = std::make_unique<TStringGrid>();
    grid->SetColCount(int(rows.front().size()));
    grid->SetRowCount(int(rows.size()));
    // AddSheet is passed no kind of its own; the tag carries it and decides the prefix of the
    // sheet name: qdPoint gives CRV_, qdInterval HST_ and qdLithology LTH_.
    grid->Tag = kind;
    // The column numbers in textColumns count from 0, as the grid does, so {2, 3, 4} means the
    // third to fifth titles.
    for (int c = 0; c < grid->ColCount(); ++c)
        grid->SetColTypes(c, std::find(textColumns.begin(), textColumns.end(), c) != textColumns.end() ? ctString
                                                                                                       : ctNumber);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
            grid->SetCell(c, r, QString::fromUtf8(rows[size_t(r)][size_t(c)]));
    return grid;
}

// Compares a cell by its text whatever type it is stored as; tests that care whether a cell is a
// number or a text compare sheet.Cell() with a TXlValue instead. Rows and columns count from 1.
QString Text(const TXlWorksheet &sheet, int row, int col)
{
    return XlCellText(sheet.Cell(row, col));
}

QStringList SheetNames(const TXlWorkbook &book)
{
    QStringList names;
    // Sheets are numbered from 1 up to and including Count(), in workbook order, so a comparison
    // with this list checks the order of the sheets too.
    for (int i = 1; i <= book.Count(); ++i)
        names << book.Sheet(i)->Name();
    return names;
}

// GoogleTest builds a new fixture for each test, so the temporary folder, the queued replies and
// the recorded messages all start afresh.
class XLImportExportTest : public ::testing::Test {
protected:
    XLImportExportTest()
    {
        // Number texts are parsed by the current format settings, which are shared state. Fixing
        // them here lets "12.5" mean twelve and a half on a machine with a decimal comma too.
        SetLocalFormatSettings(TFormatSettings::Invariant());
        // Done in the constructor body, when the project member is already built and its path is
        // known.
        DNA().ProjectFolder = project.path();
    }

    // Everything written lands in the temporary folder, which QTemporaryDir removes along with the
    // fixture.
    QString file(const QString &name) const { return dir.filePath(name); }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value: when a sample
    // fails to load, the test is marked failed but still receives an editor.
    std::unique_ptr<TEditor> open(const QString &sample)
    {
        auto editor = std::make_unique<TEditor>();
        EXPECT_TRUE(editor->doc.OpenDataFile(QDir(SampleProject::SamplesFolder()).filePath(sample), false));
        return editor;
    }
    // Every grid page of the editor into the exporter under the borehole's name.
    static void AddPages(TXLExport &exporter, TEditor &editor, const QString &bore)
    {
        for (int p = 0; p < editor.pages.PageCount(); ++p)
            exporter.AddSheet(editor.pages.PageGrid(p), editor.pages.PageCaption(p), bore,
                              editor.doc.BhValue(bfElevation));
    }
    // The editors are borrowed, not owned. Because the list is sorted before it is returned, the
    // setup rows follow the borehole names and not the order of the argument: MW-3 and GB-12 come
    // out as GB-12, MW-3.
    static TBoreList Bores(const std::vector<std::pair<QString, TEditor *>> &editors)
    {
        TBoreList bores;
        for (const auto &[name, editor] : editors) {
            auto bore = std::make_unique<TBore>();
            // Name and data are filled in before the move below, after which the local pointer is
            // empty and the list owns the borehole.
            bore->Name = name;
            bore->PopulateBore(editor->doc);
            bores.Add(std::move(bore));
        }
        bores.Sort();
        return bores;
    }
    // Writes the workbook (declining to open it) and reads it back.
    std::unique_ptr<TXLImport> writeAndRead(TXLExport &exporter, const QString &path)
    {
        // The answer has to be queued before Finish, which puts its question while it runs.
        ui().reply(mrNo);
        EXPECT_TRUE(exporter.Finish());
        auto importer = std::make_unique<TXLImport>(path);
        // Opening happens in the constructor, so a file that cannot be read shows up in Error
        // before ImportSheets is called.
        EXPECT_EQ(importer->Error, "");
        EXPECT_TRUE(importer->ImportSheets());
        return importer;
    }
    // The imported module shown on grid pages as the user would see it,
    // against the pages it was exported from.
    // A multi-borehole import sorts each sheet by its key columns, so rows of
    // overlapping intervals may come back in another order.
    static void ExpectSamePages(TEditor &original, std::unique_ptr<TQDDataModule> imported, bool anyRowOrder = false)
    {
        TEditor shown;
        shown.doc.SetQdData(std::move(imported));
        // Has to follow SetQdData: the pages compared below are filled from the module by this
        // call.
        shown.doc.LoadEditor();
        for (TBhField field : {bfStart, bfEnd, bfEasting, bfNorthing, bfElevation, bfCollar})
            EXPECT_EQ(shown.doc.BhValue(field), original.doc.BhValue(field)) << int(field);
        ASSERT_EQ(shown.pages.PageCount(), original.pages.PageCount());
        for (int p = 0; p < original.pages.PageCount(); ++p) {
            const QString caption = original.pages.PageCaption(p);
            // Pages are matched by caption and kind rather than by position, because the import
            // may produce them in another order. With the page counts equal, a missing page is
            // reported by name.
            const int q = shown.pages.FindPage(caption, original.pages.PageKind(p));
            ASSERT_GE(q, 0) << caption.toStdString();
            const TStringGrid &a = original.pages.PageGrid(p);
            const TStringGrid &b = shown.pages.PageGrid(q);
            // Both sizes are asserted before the cells are read, since the loops below run over
            // the bounds of grid a and use them on grid b as well.
            ASSERT_EQ(b.ColCount(), a.ColCount()) << caption.toStdString();
            ASSERT_EQ(b.RowCount(), a.RowCount()) << caption.toStdString();
            QStringList rowsA, rowsB;
            // Starts at row 0, so the titles are compared along with the data.
            for (int r = 0; r < a.RowCount(); ++r) {
                QStringList cellsA, cellsB;
                for (int c = 0; c < a.ColCount(); ++c) {
                    cellsA << a.Cell(c, r);
                    cellsB << b.Cell(c, r);
                }
                // Joining the cells makes one string of a row; a later sort then moves whole rows
                // and cannot mix cells of different rows.
                rowsA << cellsA.join(u'|');
                rowsB << cellsB.join(u'|');
            }
            // Both sides are sorted, so the order is ignored while a lost, doubled or altered row
            // still shows as a difference. The title row is sorted in among the others.
            if (anyRowOrder) {
                rowsA.sort();
                rowsB.sort();
            }
            EXPECT_EQ(rowsB, rowsA) << caption.toStdString();
        }
    }
    // For tests that need a setup sheet but do not look at its depths or coordinates. Add returns
    // the stored borehole, so the name is set on the one in the list.
    static TBoreList OneBore(const char *name)
    {
        TBoreList bores;
        bores.Add(std::make_unique<TBore>()).Name = QString::fromLatin1(name);
        return bores;
    }
    ScriptedUiServices &ui() { return home.ui; }

    ScriptedHome home;
    ShippedLibraries libraries;
    SampleProject project;
    QTemporaryDir dir;
};

// ---------------------------------------------------------------------------
// Round trips
// ---------------------------------------------------------------------------

class SampleRoundTrip : public XLImportExportTest, public ::testing::WithParamInterface<const char *> {};

// Runs once per sample file named in the instantiation below, each time in a fixture of its own.
TEST_P(SampleRoundTrip, ExportedAndImportedAgainGivesTheSameData)
{
    std::unique_ptr<TEditor> editor = open(QString::fromLatin1(GetParam()));
    const QString path = file(QStringLiteral("single.xlsx"));
    // The flags are, in order: titles without rows, a leading "Bore" column for several boreholes,
    // and depths kept as depths; false for the last turns them into elevations.
    TXLExport exporter(false, false, true, path);
    exporter.AddSETUP(Bores({{QStringLiteral("Sample"), editor.get()}}));
    AddPages(exporter, *editor, QStringLiteral("Sample"));
    std::unique_ptr<TXLImport> importer = writeAndRead(exporter, path);

    EXPECT_FALSE(importer->MultiBore());
    ASSERT_EQ(importer->Modules().size(), 1u);
    // Without a "Bore" column the workbook has no place for the name, so "Sample" does not come
    // back and the module gets the default.
    EXPECT_EQ(importer->Modules()[0]->Name, "untitled");
    EXPECT_EQ(importer->Warnings, QStringList());
    // TakeModules hands the modules over to the caller, so the checks through Modules() have to
    // come before it.
    ExpectSamePages(*editor, std::move(importer->TakeModules()[0]));
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleRoundTrip, ::testing::Values("MW-3.ldat8", "Kestrel-1.ldat8", "GB-12.ldat8"));

TEST_F(XLImportExportTest, TwoBoreholesInOneWorkbookComeBackEachWithItsOwnData)
{
    std::unique_ptr<TEditor> well = open(QStringLiteral("MW-3.ldat8"));
    std::unique_ptr<TEditor> hole = open(QStringLiteral("GB-12.ldat8"));
    const QString path = file(QStringLiteral("multi.xlsx"));
    TXLExport exporter(false, true, true, path);
    const TBoreList bores = Bores({{QStringLiteral("MW-3"), well.get()}, {QStringLiteral("GB-12"), hole.get()}});
    exporter.AddSETUP(bores);
    // The pages are added borehole by borehole, GB-12 first. That order decides the blocks checked
    // below: row 2 of the shared sheet belongs to GB-12 and its last used row to MW-3.
    AddPages(exporter, *hole, QStringLiteral("GB-12"));
    AddPages(exporter, *well, QStringLiteral("MW-3"));

    // Both have edit texts of one group: they share its sheet, one block each.
    const TXlWorksheet *texts = exporter.Workbook().SheetByName(QStringLiteral("EDT_Edit-Text"));
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(Text(*texts, 1, 1), "Bore");
    EXPECT_EQ(Text(*texts, 2, 1), "GB-12");
    EXPECT_EQ(Text(*texts, texts->UsedRows(), 1), "MW-3");

    std::unique_ptr<TXLImport> importer = writeAndRead(exporter, path);
    EXPECT_TRUE(importer->MultiBore());
    ASSERT_EQ(importer->Modules().size(), 2u);
    // The modules come back in order of borehole name, which is why index 0 is compared with hole
    // and index 1 with well.
    EXPECT_EQ(importer->Modules()[0]->Name, "GB-12");
    EXPECT_EQ(importer->Modules()[1]->Name, "MW-3");
    // Taken once into a local list, from which both modules are then moved; a second TakeModules
    // call is not needed.
    auto modules = importer->TakeModules();
    ExpectSamePages(*hole, std::move(modules[0]), true);
    ExpectSamePages(*well, std::move(modules[1]), true);
}

// ---------------------------------------------------------------------------
// The layout written
// ---------------------------------------------------------------------------

TEST_F(XLImportExportTest, SetupSheetComesFirstWithTitlesAndPlainDepths)
{
    std::unique_ptr<TEditor> well = open(QStringLiteral("MW-3.ldat8"));
    const QString path = file(QStringLiteral("setup.xlsx"));
    // The last flag is false, so the tables are exported as elevations. The check of the end depth
    // below depends on that: the setup sheet has to stay in depths even then.
    TXLExport exporter(false, true, false, path);
    exporter.AddSETUP(Bores({{QStringLiteral("MW-3"), well.get()}}));
    AddPages(exporter, *well, QStringLiteral("MW-3"));
    ui().reply(mrNo);
    ASSERT_TRUE(exporter.Finish());
    EXPECT_EQ(ui().messages().last(), "The workbook was written to " + path + ".\n\nDo you want to open it?");

    QString error;
    // Reads the file from disk instead of asking the exporter for its workbook, so the checks
    // cover what was really written.
    std::unique_ptr<TXlWorkbook> book = TXlWorkbook::Open(path, error);
    ASSERT_NE(book, nullptr) << error.toStdString();
    const TXlWorksheet &setup = *book->Sheet(1);
    EXPECT_EQ(setup.Name(), "SETUPGRD");
    const QStringList titles = {"Bore",     "Start Depth", "End Depth",       "Easting",
                                "Northing", "Elevation",   "Collar Elevation"};
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(Text(setup, 1, c), titles[c - 1]);
    // Row 2 is the first borehole below the titles, and column 3 is "End Depth" because "Bore"
    // takes column 1.
    EXPECT_EQ(setup.Cell(2, 3), TXlValue::FromNumber(well->doc.BhValue(bfEnd)));  // a depth, not an elevation
    EXPECT_FALSE(SheetNames(*book).contains("Sheet1"));
}

TEST_F(XLImportExportTest, ElevationExportTurnsDepthColumnsOnly)
{
    // With an elevation of 100, the top 12.5 becomes 100 - 12.5 = 87.5 and the base 22.5 becomes
    // 77.5, while the value 4 in the "Sand" column is left as it is. Grid row 1 lands in sheet row
    // 2.
    auto grid = Grid(qdInterval, {{"Top", "Base", "Sand"}, {"12.5", "", "3"}, {"20", "22.5", "4"}});
    TXLExport exporter(false, false, false, file(QStringLiteral("e.xlsx")));
    TBoreList bores;
    TBore &bore = bores.Add(std::make_unique<TBore>());
    bore.Name = QStringLiteral("B1");
    bore.TopDepth = 12.5;
    bore.Elevation = 100;
    exporter.AddSETUP(bores);
    exporter.AddSheet(*grid, QStringLiteral("Sand"), QStringLiteral("B1"), 100);
    const TXlWorksheet &sheet = *exporter.Workbook().SheetByName(QStringLiteral("HST_Sand"));
    EXPECT_EQ(sheet.Cell(2, 1), TXlValue::FromNumber(87.5));
    EXPECT_TRUE(sheet.Cell(2, 2).IsEmpty());  // no depth, no elevation
    EXPECT_EQ(sheet.Cell(3, 2), TXlValue::FromNumber(77.5));
    EXPECT_EQ(Text(sheet, 3, 3), "4");
    EXPECT_EQ(exporter.Workbook().Sheet(1)->Cell(2, 1), TXlValue::FromNumber(12.5));  // the setup keeps depths

    // A depth that is not a number cannot be subtracted from the elevation, so AddSheet throws
    // instead of passing the text through.
    auto bad = Grid(qdPoint, {{"Depth", "Gamma"}, {"n/a", "3"}});
    EXPECT_THROW(exporter.AddSheet(*bad, QStringLiteral("Gamma"), QStringLiteral("B1"), 100), EConvertError);
}

TEST_F(XLImportExportTest, CellsAreStoredAsIfTyped)
{
    // One entry gives the text of a grid cell, whether its column holds text, and the value
    // stored. In a number column a leading apostrophe forces text and is dropped, so "'007" keeps
    // its zeros as 007 and a lone apostrophe gives an empty cell. A date stays text, since only a
    // number is converted.
    struct Case {
        const char *text;
        bool textColumn;
        TXlValue expected;
    };
    const Case cases[] = {
        {"12.5", false, TXlValue::FromNumber(12.5)},
        {"12.5", true, TXlValue::FromText("12.5")},
        {"'007", false, TXlValue::FromText("007")},
        {"'", false, TXlValue{}},
        {"", false, TXlValue{}},
        {"Sand", false, TXlValue::FromText("Sand")},
        {"1/2/2020", false, TXlValue::FromText("1/2/2020")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TXLExport::TypedValue(QString::fromUtf8(c.text), c.textColumn), c.expected) << c.text;

    // Parsing follows the current format settings: under German ones the comma is the decimal
    // sign, and "12,5" is stored as the number 12.5.
    LocalFormatScope german(GermanFormatSettings());
    EXPECT_EQ(TXLExport::TypedValue(QStringLiteral("12,5"), false), TXlValue::FromNumber(12.5));
}

TEST_F(XLImportExportTest, SheetsGetTextColumnsTitlesAndOnlyRowsWithAFirstCell)
{
    // The third row has no top, and that alone decides that it is dropped, even though its base,
    // lithology and description are filled in. The top "0" of the first data row is a value, not a
    // blank.
    auto litho = Grid(qdLithology,
                      {{"Top", "Base", "Lithology", "Contact", "Description"},
                       {"0", "1", "Sand", "0/1/0/0", "12"},
                       {"", "2", "Clay", "", "lost"},
                       {"2", "3", "Clay", "", "'quoted"}},
                      {2, 3, 4});
    TXLExport exporter(false, true, true, file(QStringLiteral("t.xlsx")));
    // The blanks around the name are trimmed before the prefix goes on, giving "LTH_Log".
    exporter.AddSheet(*litho, QStringLiteral(" Log "), QStringLiteral("B1"), 0);
    const TXlWorksheet &sheet = *exporter.Workbook().SheetByName(QStringLiteral("LTH_Log"));
    EXPECT_TRUE(sheet.IsTextColumn(5));  // grid columns 4 and 5, after the "Bore" column
    EXPECT_TRUE(sheet.IsTextColumn(6));
    // Lithology is a string column of the grid as well, yet its sheet column is not marked as
    // text: the mark does not follow from the grid's column type alone.
    EXPECT_FALSE(sheet.IsTextColumn(4));
    EXPECT_EQ(Text(sheet, 1, 1), "Bore");
    EXPECT_EQ(Text(sheet, 1, 6), "Description");
    EXPECT_EQ(sheet.UsedRows(), 3);  // the row without a top is left out
    EXPECT_EQ(sheet.Cell(2, 2), TXlValue::FromNumber(0));
    EXPECT_EQ(sheet.Cell(2, 6), TXlValue::FromText("12"));       // a text column keeps "12" as text
    EXPECT_EQ(sheet.Cell(3, 6), TXlValue::FromText("'quoted"));  // a string column's own quote stays
}

TEST_F(XLImportExportTest, TemplatesHaveTitlesWithoutRows)
{
    std::unique_ptr<TEditor> well = open(QStringLiteral("MW-3.ldat8"));
    // The first flag asks for a template: the same pages are added as for a full export, but their
    // data rows are left out.
    TXLExport exporter(true, true, true, file(QStringLiteral("template.xlsx")));
    exporter.AddSETUP(Bores({{QStringLiteral("MW-3"), well.get()}}));
    AddPages(exporter, *well, QStringLiteral("MW-3"));
    const TXlWorkbook &book = exporter.Workbook();
    // One sheet per grid page and one more for the setup. Asserting this first also shows that no
    // page was dropped for having no rows.
    ASSERT_EQ(book.Count(), well->pages.PageCount() + 1);
    for (int i = 1; i <= book.Count(); ++i) {
        EXPECT_EQ(book.Sheet(i)->UsedRows(), 1) << book.Sheet(i)->Name().toStdString();
        EXPECT_EQ(Text(*book.Sheet(i), 1, 1), "Bore");
    }
}

// ---------------------------------------------------------------------------
// Sheet names
// ---------------------------------------------------------------------------

TEST_F(XLImportExportTest, TablesWhoseNamesAgreeAfterTrimmingGetSheetsOfTheirOwn)
{
    // With "CRV_" in front both names have 35 characters, and they differ in the last word alone.
    // Cut to 31, both end in "run" and would share one sheet.
    const QString first = QStringLiteral("Gamma ray counts of the run one");
    const QString second = QStringLiteral("Gamma ray counts of the run two");
    auto a = Grid(qdPoint, {{"Depth", "A"}, {"1", "10"}});
    auto b = Grid(qdPoint, {{"Depth", "B"}, {"1", "20"}});
    const QString path = file(QStringLiteral("names.xlsx"));
    TXLExport exporter(false, false, true, path);
    exporter.AddSETUP(OneBore("B1"));
    // One question is asked per table, so two replies are queued. Both are used up by the AddSheet
    // calls before writeAndRead queues its own.
    ui().reply(mrYes).reply(mrYes);
    exporter.AddSheet(*a, first, QStringLiteral("B1"), 0);
    exporter.AddSheet(*b, second, QStringLiteral("B1"), 0);
    EXPECT_EQ(ui().messages().first(), "\"CRV_" + first +
                                           "\" exceeds Excel's limit  for sheet names of 31 characters.\n\n"
                                           "Do you want to trim the name?");
    const QString cut = QStringLiteral("CRV_Gamma ray counts of the run");
    // The second sheet gives up two more characters to make room for its number: 29 characters and
    // "~2" are 31 again, just at the limit.
    EXPECT_EQ(SheetNames(exporter.Workbook()), (QStringList{"SETUPGRD", cut, cut.left(29) + "~2"}));

    std::unique_ptr<TXLImport> importer = writeAndRead(exporter, path);
    const TQDDataModule &module = *importer->Modules()[0];
    ASSERT_EQ(module.Count(), 2);
    // The table name is taken from the title of the value column, so A and B show that each sheet
    // kept its own data despite the similar names.
    EXPECT_EQ(module.Items(0)->TableName, "A");
    EXPECT_EQ(module.Items(1)->TableName, "B");
}

TEST_F(XLImportExportTest, DeclinedNameLeavesOnlyThatBoreholesTableOut)
{
    // The name has 30 characters and would fit by itself; with the four of "CRV_" it has 34 and
    // has to be trimmed.
    const QString table = QStringLiteral("A table name thirty chars long");
    auto one = Grid(qdPoint, {{"Depth", "Gamma"}, {"1", "10"}});
    auto two = Grid(qdPoint, {{"Depth", "Gamma"}, {"2", "20"}});
    TXLExport exporter(false, true, true, file(QStringLiteral("declined.xlsx")));
    // Yes for B1, no for B2. A refusal affects that one call, and the sheet already made for B1
    // stays.
    ui().reply(mrYes).reply(mrNo);
    exporter.AddSheet(*one, table, QStringLiteral("B1"), 0);
    exporter.AddSheet(*two, table, QStringLiteral("B2"), 0);
    EXPECT_EQ(ui().messages().size(), 2);  // asked once per borehole
    // The table is sheet 2 although AddSETUP was not called, because the first place is already
    // taken.
    const TXlWorksheet &sheet = *exporter.Workbook().Sheet(2);
    // One title row and the one row of B1; nothing of B2 was added.
    EXPECT_EQ(sheet.UsedRows(), 2);
    EXPECT_EQ(Text(sheet, 2, 1), "B1");
}

TEST_F(XLImportExportTest, CharactersASheetNameCannotHoldAreDroppedOnRequest)
{
    QString name = QStringLiteral("CRV_a/b:c");
    // The name is edited in place, with a question for each bad character from left to right:
    // first "/" and then ":", so two replies are needed.
    ui().reply(mrYes).reply(mrYes);
    EXPECT_TRUE(TXLExport::CheckSheetName(name));
    EXPECT_EQ(name, "CRV_abc");
    EXPECT_EQ(ui().messages().first(),
              "\"/\" cannot be used as an Excel sheet name.\n\nDo you want to trim the character?");

    name = QStringLiteral("CRV_[x]");
    // One refusal is enough: CheckSheetName returns false without asking about the closing
    // bracket.
    ui().reply(mrNo);
    EXPECT_FALSE(TXLExport::CheckSheetName(name));
}

TEST_F(XLImportExportTest, SheetNamesGiveKindAndTableName)
{
    struct Case {
        const char *sheet;
        TQDData kind;
        const char *table;
    };
    // The names this program writes keep their letters; those of the
    // previous version's upper-cased sheet names come back in title case.
    const Case cases[] = {
        {"CRV_Gamma_Ray", qdPoint, "Gamma Ray"},
        {"HSTGRD_SAND", qdInterval, "Sand"},
        {"HST_GRID_Sand", qdInterval, "Sand"},
        {"LTH", qdLithology, "Lithology"},
        {"LTH_", qdLithology, " "},
        {"setup", qdBase, "BH Info"},
        {"MCR_logs", qdPoint, "Logs"},
        {"MHS_x", qdInterval, "X"},
        {"H20_levels", qdWaterLevel, "levels"},
        {"vtx_note", qdVerticalText, "note"},
        {"EDT_E-TEXT", qdText, "E-TEXT"},
        {"CRV_GR", qdPoint, "GR"},
        {"LTH_Strata of McLeod", qdLithology, "Strata of McLeod"},
        {"CRV_Bkgrd counts", qdPoint, "Bkgrd counts"},
        {"HST_Fill_Grid_Sand", qdInterval, "Fill Grid Sand"},
    };
    for (const Case &c : cases) {
        QString name = QString::fromLatin1(c.sheet);
        // Starts as true so that the check below proves GetDataType clears it for a name it
        // recognises.
        bool skip = true;
        // The name goes in as the sheet's and comes back as the table's. The prefix matches in any
        // case ("vtx_note") and underscores become blanks. A grid marker is removed when it
        // directly follows the prefix, as in "HST_GRID_Sand", but kept further in, as in
        // "HST_Fill_Grid_Sand". Without an underscore "LTH" gets a default name, whereas "LTH_"
        // gives a single blank.
        EXPECT_EQ(TXLImport::GetDataType(name, skip), c.kind) << c.sheet;
        EXPECT_FALSE(skip);
        EXPECT_EQ(name, QString::fromLatin1(c.table)) << c.sheet;
    }
}

// ---------------------------------------------------------------------------
// Workbooks of the layout written by another program
// ---------------------------------------------------------------------------

TEST_F(XLImportExportTest, ForeignMultiBoreholeWorkbookIsSortedAndSplitByBorehole)
{
    const QString path = file(QStringLiteral("foreign.xlsx"));
    // The setup sheet is placed last and its rows are out of order, so the import must find it by
    // name and not by position. "b2" and "B2" are one borehole, as names are matched without
    // regard to case.
    WriteWorkbook(path, {{"CRV_Gamma_Ray",
                          {{"Bore", "Depth", "Gamma"},
                           {"b2", "#20", "#7"},
                           {"B1", "#2", "#5"},
                           {"B1", "#1", "#4"},
                           {"B2", "#10", "#6"}}},
                         {"Summary", {{"x"}}},
                         {"SETUPGRD",
                          {{"bore", "Start Depth", "End Depth", "Easting", "Northing", "Elevation"},
                           {"B2", "#5", "#-45", "#1", "#2", "#3"},
                           {"B1", "#0", "#0", "#4", "#5", "#6"}}}});
    // Answers the question about the "Summary" sheet: ignoring it leaves that sheet out and lets
    // the import go on.
    ui().reply(mrIgnore);
    TXLImport importer(path);
    ASSERT_TRUE(importer.ImportSheets());
    EXPECT_EQ(ui().messages(), QStringList{"Can't determine data type from worksheet name. [Summary]"});
    EXPECT_TRUE(importer.MultiBore());
    ASSERT_EQ(importer.Modules().size(), 2u);

    const TQDDataModule &b1 = *importer.Modules()[0];
    EXPECT_EQ(b1.Name, "B1");
    EXPECT_EQ(b1.Easting, 4);
    ASSERT_EQ(b1.Count(), 1);
    // The cast relies on the CRV_ prefix, which makes this a list of points.
    auto &gamma1 = static_cast<TPointDataList &>(*b1.Items(0));
    // The two names have different sources: the table name is the title of the value column, and
    // the group name comes from the sheet name after its prefix.
    EXPECT_EQ(gamma1.TableName, "Gamma");
    EXPECT_EQ(gamma1.GroupName, "Gamma Ray");
    ASSERT_EQ(gamma1.Count(), 2);
    EXPECT_EQ(gamma1.GetData(0)->Depth.Value(), 1);  // 0 and 0: no negation, sorted upwards
    EXPECT_EQ(gamma1.GetData(1)->Depth.Value(), 2);

    const TQDDataModule &b2 = *importer.Modules()[1];
    EXPECT_EQ(b2.TopDepth, -5);  // start below end: every depth negated
    EXPECT_EQ(b2.BaseDepth, 45);
    auto &gamma2 = static_cast<TPointDataList &>(*b2.Items(0));
    ASSERT_EQ(gamma2.Count(), 2);
    // The rows are in the order of the depths as written, 10 before 20; with the sign changed that
    // reads -10 before -20, so the list runs downwards here.
    EXPECT_EQ(gamma2.GetData(0)->Depth.Value(), -10);
    EXPECT_EQ(gamma2.GetData(1)->Depth.Value(), -20);

    QString error;
    std::unique_ptr<TXlWorkbook> onDisk = TXlWorkbook::Open(path, error);
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(Text(*onDisk->Sheet(1), 2, 1), "b2");  // the file itself is not sorted
}

TEST_F(XLImportExportTest, SheetsWhoseTitlesCannotCarryTheirKindAreReportedAndSkipped)
{
    const QString single = file(QStringLiteral("layout1.xlsx"));
    // The setup has no "Bore" column, which makes this a single borehole workbook. Three sheets
    // break the layout in different ways, and CRV_Fine comes after them to show that the import
    // carries on past a skipped sheet.
    WriteWorkbook(single, {{"SETUPGRD",
                            {{"Start Depth", "End Depth", "Easting", "Northing", "Elevation"},
                             {"#0", "#10", "#0", "#0", "#0"}}},
                           {"LTH_Log", {{"Top"}, {"#1"}}},
                           {"HST_Sand", {{"Top", "", "Sand"}, {"#1", "#2", "#3"}}},
                           {"CRV_Bored", {{"Bore", "Depth", "Gamma"}, {"B1", "#1", "#2"}}},
                           {"CRV_Fine", {{"Depth", "Gamma"}, {"#1", "#2"}}}});
    TXLImport importer(single);
    // Skipped sheets do not make the import fail: it returns true, and the caller learns of them
    // from Warnings.
    ASSERT_TRUE(importer.ImportSheets());
    const TQDDataModule &module = *importer.Modules()[0];
    ASSERT_EQ(module.Count(), 1);
    EXPECT_EQ(module.Items(0)->GroupName, "Fine");
    EXPECT_EQ(
        importer.Warnings,
        (QStringList{"Worksheet [LTH_Log] was skipped: its title row holds 1 of the 2 columns its rows need.",
                     "Worksheet [HST_Sand] was skipped: the title of column 2 is blank.",
                     "Worksheet [CRV_Bored] was skipped: it has a \"Bore\" column, but the setup sheet has none."}));

    // The opposite mismatch: the setup names its boreholes but the table does not, so its rows
    // cannot be assigned to one.
    const QString multi = file(QStringLiteral("layout2.xlsx"));
    WriteWorkbook(multi, {{"SETUPGRD",
                           {{"Bore", "Start Depth", "End Depth", "Easting", "Northing", "Elevation"},
                            {"B1", "#0", "#10", "#0", "#0", "#0"}}},
                          {"CRV_Plain", {{"Depth", "Gamma"}, {"#1", "#2"}}}});
    TXLImport second(multi);
    ASSERT_TRUE(second.ImportSheets());
    // The borehole still gets its module from the setup row; it just has no tables.
    EXPECT_EQ(second.Modules()[0]->Count(), 0);
    EXPECT_EQ(second.Warnings, QStringList{"Worksheet [CRV_Plain] was skipped: its first column is not \"Bore\"."});
}

TEST_F(XLImportExportTest, SetupSheetWithTitlesOnly)
{
    const QString single = file(QStringLiteral("s.xlsx"));
    // Without a "Bore" column the workbook stands for one borehole, so an empty module is made
    // even when the setup has no row of values.
    WriteWorkbook(single, {{"SETUPGRD", {{"Start Depth", "End Depth", "Easting", "Northing", "Elevation"}}}});
    TXLImport one(single);
    ASSERT_TRUE(one.ImportSheets());
    ASSERT_EQ(one.Modules().size(), 1u);
    EXPECT_EQ(one.Modules()[0]->Name, "untitled");
    EXPECT_EQ(one.Modules()[0]->Count(), 0);

    const QString multi = file(QStringLiteral("m.xlsx"));
    // With a "Bore" column each borehole comes from a setup row. No rows means no modules, and the
    // import still counts as successful.
    WriteWorkbook(multi, {{"SETUPGRD", {{"Bore", "Start Depth", "End Depth", "Easting", "Northing", "Elevation"}}}});
    TXLImport none(multi);
    ASSERT_TRUE(none.ImportSheets());
    EXPECT_TRUE(none.Modules().empty());
}

TEST_F(XLImportExportTest, WorkbooksTheImportRefuses)
{
    const QString missing = file(QStringLiteral("missing.xlsx"));
    TXLImport absent(missing);
    // Compares the beginning alone, because the reason after the dash depends on the system.
    EXPECT_TRUE(absent.Error.startsWith("Unable to open [" + missing + "] - ")) << absent.Error.toStdString();
    // A file that cannot be opened is reported through Error and a false result, unlike the faults
    // in the contents below, which throw.
    EXPECT_FALSE(absent.ImportSheets());

    struct Case {
        std::vector<TSheetRows> sheets;
        const char *message;
    };
    // The second case counts its titles up to the first blank one: two stand before the gap, so
    // the message says 2 even though two more follow. The expected count is 5 without and 6 with
    // the "Bore" column.
    const Case cases[] = {
        {{{"CRV_Gamma", {{"Depth", "Gamma"}}}}, "One Worksheet must be the Setup info. (SETUPGRD)"},
        {{{"SETUPGRD", {{"Start Depth", "End Depth", "", "Northing", "Elevation"}}}},
         "The Setup info had 2 columns, expected 5 or 6."},
    };
    for (const Case &c : cases) {
        const QString path = file(QStringLiteral("refused.xlsx"));
        WriteWorkbook(path, c.sheets);
        TXLImport importer(path);
        try {
            importer.ImportSheets();
            // Reached when nothing was thrown; without it, a workbook accepted by mistake would
            // pass the test.
            ADD_FAILURE() << c.message;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }

    const QString unknown = file(QStringLiteral("unknown.xlsx"));
    WriteWorkbook(unknown, {{"Summary", {{"x"}}}, {"SETUPGRD", {{"Start Depth"}}}});
    // Aborting at the unknown sheet ends the whole import with EAbort, where the ignore answer
    // would have left out just that sheet.
    ui().reply(mrAbort);
    TXLImport aborted(unknown);
    EXPECT_THROW(aborted.ImportSheets(), EAbort);
}

// ---------------------------------------------------------------------------
// Finishing
// ---------------------------------------------------------------------------

TEST_F(XLImportExportTest, FinishedWorkbookIsOpenedOnlyWhenAskedAndAWriteFailureIsShown)
{
    // Set up before Finish so that the request to open the file is caught and recorded here
    // instead of starting a program on the machine running the tests.
    UrlCatcher catcher({QStringLiteral("file")});
    const QString path = file(QStringLiteral("open.xlsx"));
    TXLExport shown(true, false, true, path);
    shown.AddSETUP(OneBore("B1"));
    ui().reply(mrYes);
    EXPECT_TRUE(shown.Finish());
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toLocalFile(), path);
    // No reply is queued for this call, since a finished exporter returns false without a second
    // question.
    EXPECT_FALSE(shown.Finish());  // once only

    // The folders on the way do not exist, so the file cannot be created. The reply below
    // acknowledges the message about it.
    const QString nowhere = file(QStringLiteral("no/such/folder/x.xlsx"));
    TXLExport failing(true, false, true, nowhere);
    ui().reply(mrOk);
    EXPECT_FALSE(failing.Finish());
    EXPECT_TRUE(ui().messages().last().startsWith("Unable to write [" + nowhere + "] - "));
    // Still the one address from the first export: a failed write opens nothing.
    EXPECT_EQ(catcher.urls.size(), 1);
}

// Two boreholes whose table holds more rows together than a sheet below its
// titles: the export names the table and its rows and writes nothing, where
// it dropped the rows past the sheet's end and said the workbook was written.
TEST_F(XLImportExportTest, RowsASheetCannotHoldAreRefusedBeforeWriting)
{
    // MaxRows is 1048576, so each borehole brings 524288 rows. Together they make 1048576, while
    // the title row leaves room for 1048575.
    const int rows = TXlWorksheet::MaxRows / 2;  // each; together one more than fits below the titles
    auto grid = std::make_unique<TStringGrid>();
    grid->SetColCount(2);
    // One row more than the data, for the titles in row 0.
    grid->SetRowCount(rows + 1);
    grid->Tag = qdPoint;
    grid->SetCell(0, 0, QStringLiteral("Depth"));
    grid->SetCell(1, 0, QStringLiteral("Value"));
    const QString one = QStringLiteral("1");
    // Only the depth is filled in: a row counts for the export by its first cell. The shared
    // string spares making a new text for each of the half million cells.
    for (int r = 1; r <= rows; ++r)
        grid->SetCell(0, r, one);
    const QString path = file(QStringLiteral("long.xlsx"));
    TXLExport exporter(false, true, true, path);
    exporter.AddSETUP(OneBore("B1"));
    exporter.AddSheet(*grid, QStringLiteral("Gamma"), QStringLiteral("B1"), 0);
    // The same grid again for a second borehole, so both blocks go to the sheet CRV_Gamma. Adding
    // them raises no error; the total is judged in Finish.
    exporter.AddSheet(*grid, QStringLiteral("Gamma"), QStringLiteral("B2"), 0);
    ui().reply(mrOk);
    EXPECT_FALSE(exporter.Finish());
    ASSERT_FALSE(ui().messages().isEmpty());
    EXPECT_EQ(ui().messages().last(),
              "Unable to write [" + path +
                  "] - The table \"CRV_Gamma\" has 1048576 rows; a worksheet holds at most "
                  "1048575 below its titles.\nNothing was written: export fewer boreholes or a shorter table.");
    // The refusal comes before the file is created, so not even an empty one is left behind.
    EXPECT_FALSE(QFile::exists(path));
}

// A text longer than a cell holds is never cut short on the way out: the
// export names the cells (the first few, the rest counted) and writes
// nothing; a text of exactly the limit is written whole.
TEST_F(XLImportExportTest, TextsLongerThanACellHoldsAreRefusedNamingTheirCells)
{
    const int limit = TXlWorksheet::MaxTextLength;
    struct Case {
        const char *what;
        // Entry i lands in sheet row i + 2, below the titles, and in column B: {10, limit + 1}
        // puts the long text into B3. Seven long texts fill B2 to B8, of which five are named and
        // the other two counted.
        std::vector<int> lengths;  // the descriptions of rows 2, 3...
        QStringList named;         // the lines of the refusal; empty: written
    } cases[] = {
        {"at the limit", {limit, 10}, {}},
        {"one past it",
         {10, limit + 1},
         {"The cell B3 of the sheet \"CRV_Notes\" holds a text of 32768 characters; a cell holds at most 32767."}},
        {"a description of 40,000 and one of 32,768",
         {40000, 5, limit + 1},
         {"The cell B2 of the sheet \"CRV_Notes\" holds a text of 40000 characters; a cell holds at most 32767.",
          "The cell B4 of the sheet \"CRV_Notes\" holds a text of 32768 characters; a cell holds at most 32767."}},
        {"more than are named",
         std::vector<int>(7, limit + 2),
         {"The cell B2 of the sheet \"CRV_Notes\" holds a text of 32769 characters; a cell holds at most 32767.",
          "The cell B3 of the sheet \"CRV_Notes\" holds a text of 32769 characters; a cell holds at most 32767.",
          "The cell B4 of the sheet \"CRV_Notes\" holds a text of 32769 characters; a cell holds at most 32767.",
          "The cell B5 of the sheet \"CRV_Notes\" holds a text of 32769 characters; a cell holds at most 32767.",
          "The cell B6 of the sheet \"CRV_Notes\" holds a text of 32769 characters; a cell holds at most 32767.",
          "2 more cells hold texts longer than a cell holds."}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto grid = std::make_unique<TStringGrid>();
        grid->SetColCount(2);
        grid->SetRowCount(int(c.lengths.size()) + 1);
        grid->Tag = qdPoint;
        grid->SetCell(0, 0, QStringLiteral("Depth"));
        grid->SetCell(1, 0, QStringLiteral("Description"));
        for (int r = 1; r <= int(c.lengths.size()); ++r) {
            grid->SetCell(0, r, QString::number(r));
            // The constructor repeats the character, giving a text of exactly the length asked
            // for.
            grid->SetCell(1, r, QString(c.lengths[size_t(r - 1)], u'x'));
        }
        // Each case writes to a file of its own; otherwise the workbook written by the first case
        // would make the later checks for a missing file fail.
        const QString path = file(QStringLiteral("texts%1.xlsx").arg(++n));
        TXLExport exporter(false, false, true, path);
        exporter.AddSETUP(OneBore("B1"));
        exporter.AddSheet(*grid, QStringLiteral("Notes"), QStringLiteral("B1"), 0);
        ui().reply(c.named.isEmpty() ? mrNo : mrOk);  // not opened; the refusal read
        const bool written = exporter.Finish();
        EXPECT_EQ(written, c.named.isEmpty());
        EXPECT_EQ(QFile::exists(path), c.named.isEmpty());
        ASSERT_FALSE(ui().messages().isEmpty());
        if (!c.named.isEmpty()) {
            // The named lines must appear in cell order, one per line, between the path and the
            // closing advice.
            EXPECT_EQ(ui().messages().last(), "Unable to write [" + path + "] - " + c.named.join(u'\n') +
                                                  "\nNothing was written: shorten the texts named.");
        }
    }
}

// Cells given outside a sheet's grid are not lost without a word: the
// workbook holding them is not written.
TEST_F(XLImportExportTest, AWorkbookThatLostCellsPastItsGridIsNotWritten)
{
    TXlWorkbook book;
    TXlWorksheet &sheet = book.AddSheet(QStringLiteral("Data"));
    // Rows and columns count from 1, so MaxRows itself is the last one that fits. The next two
    // calls lie one past an edge, a row and a column, and make up the count of 2.
    sheet.SetCell(TXlWorksheet::MaxRows, 1, TXlValue::FromNumber(1));
    sheet.SetCell(TXlWorksheet::MaxRows + 1, 1, TXlValue::FromNumber(2));
    sheet.SetCell(1, TXlWorksheet::MaxCols + 1, TXlValue::FromText(QStringLiteral("x")));
    sheet.SetCell(TXlWorksheet::MaxRows + 1, 1, TXlValue{});  // clearing a cell outside loses nothing
    EXPECT_EQ(sheet.DroppedCells(), 2);
    QString error;
    const QString path = file(QStringLiteral("lost.xlsx"));
    EXPECT_FALSE(book.SaveAs(path, error));
    EXPECT_EQ(error, "The worksheet 'Data' was given 2 cells beyond its 1048576 rows and 16384 columns; nothing was "
                     "written.");
    EXPECT_FALSE(QFile::exists(path));

    // The counterpart: the far corner, the last row and last column at once, is still inside the
    // grid and must not block saving. The path is free because the first save left no file.
    TXlWorkbook fits;
    fits.AddSheet(QStringLiteral("Data"))
        .SetCell(TXlWorksheet::MaxRows, TXlWorksheet::MaxCols, TXlValue::FromNumber(1));
    EXPECT_TRUE(fits.SaveAs(path, error)) << error.toStdString();
}

TEST(OnePathComponent, NamesFromFilesBecomeOneFileName)
{
    // Separators and the colon turn into underscores, and blanks and dots at the front are
    // dropped: "../../etc/passwd" becomes ".._.._etc_passwd" and then "_.._etc_passwd". The result
    // therefore cannot lead out of a folder. When nothing remains, as with "..", the name is
    // "untitled".
    const std::pair<const char *, const char *> cases[] = {
        {"BH-1", "BH-1"},    {"../../etc/passwd", "_.._etc_passwd"},
        {"a/b\\c", "a_b_c"}, {"  .hidden ", "hidden"},
        {"", "untitled"},    {"..", "untitled"},
        {"C:x", "C_x"},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(OnePathComponent(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
}

TEST(TBoreList, FindsIgnoringCaseAndSortsByUpperCasedName)
{
    TBoreList list;
    for (const char *name : {"b2", "A1", "B1"}) {
        auto bore = std::make_unique<TBore>();
        bore->Name = QString::fromLatin1(name);
        list.Add(std::move(bore));
    }
    // Looked up before the sort, so 1 is the position in the order added: b2, A1, B1. An unknown
    // name gives -1.
    EXPECT_EQ(list.IndexOfName(QStringLiteral("a1")), 1);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("C")), -1);
    list.Sort();
    // The names are compared as A1, B1 and B2, but stay stored as they were given, so the last is
    // still "b2".
    EXPECT_EQ(list[0].Name, "A1");
    EXPECT_EQ(list[1].Name, "B1");
    EXPECT_EQ(list[2].Name, "b2");
}

}  // namespace
