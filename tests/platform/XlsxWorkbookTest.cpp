/*
 * Checks reading, editing and writing of spreadsheet workbooks against small files built on the
 * spot. The fixture owns a temporary folder. The string helpers assemble XML parts, WriteZip packs
 * them into an .xlsx, and the byte helpers lay out an .xls, after which OpenOk or OpenError runs
 * the reader and the test compares cells or the exact error text. Cells are compared through
 * Describe, which turns kind and value into one string. Tests of writing go the other way: they
 * fill a workbook in memory, save it, read it back and compare the two. Rows, columns and sheets
 * count from 1 in the workbook classes, but from 0 in the writer library and in the .xls records.
 */
#include "platform/Compat.h"
#include "platform/XlsxDates.h"
#include "platform/XlsxSheetStore.h"
#include "platform/XlsxText.h"
#include "platform/XlsxWorkbook.h"

#include "support/CommaLocale.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <limits>

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>
#include <zip.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

TXlValue Num(double v)
{
    return TXlValue::FromNumber(v);
}
TXlValue Txt(const char *s)
{
    return TXlValue::FromText(QString::fromUtf8(s));
}
TXlValue Bool(bool b)
{
    return TXlValue::FromBoolean(b);
}
TXlValue Err(const char *code)
{
    return TXlValue::FromError(QString::fromUtf8(code));
}
// A default-constructed value is the empty cell. It serves both as the expected result and as the
// value that clears a cell through SetCell.
const TXlValue Empty;

// A file that cannot be opened gives a marker text rather than no bytes, so a missing file cannot
// pass for an empty one in a comparison.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The kind is part of the string, so the text 12.5 and the number 12.5 differ. Numbers and
// booleans print with six decimals: 0.0025 becomes "number(0.002500)". Under a comma locale both
// sides of a comparison pass through the same call and so change alike.
std::string Describe(const TXlValue &v)
{
    // The names are looked up by the value of Kind, so their order must follow the order of the
    // enumeration: empty, number, text, boolean, error. A kind added or moved there needs the same
    // change here.
    static const char *kinds[] = {"empty", "number", "text", "boolean", "error"};
    return std::string(kinds[v.Kind]) + "(" +
           (v.Kind == TXlValue::xvText || v.Kind == TXlValue::xvError ? v.Text.toStdString()
                                                                      : std::to_string(v.Number)) +
           ")";
}

// Comparing descriptions makes a failure print kind and value of both cells. Being a macro, it
// reports the line of the calling test, but row and col occur twice in the expansion, so pass
// arguments without side effects.
#define EXPECT_CELL(sheet, row, col, expected)                                                                         \
    EXPECT_EQ(Describe((sheet).Cell(row, col)), Describe(expected)) << "cell " << (row) << "," << (col)

// The test framework makes a new fixture object for each test, so each one starts with an empty
// folder of its own and file names may repeat between tests.
class XlsxWorkbookTest : public ::testing::Test {
protected:
    // Only composes the name inside the test's folder; nothing is created, which is why a path
    // that was never written can serve as the missing file.
    QString Path(const char *name) const { return m_folder.filePath(QString::fromUtf8(name)); }

    // A zip of the given parts, packed as any zip tool packs them.
    QString WriteZip(const char *name, const Parts &parts) const
    {
        const QString path = Path(name);
        int error = 0;
        // Truncating makes a second call with the same name start from an empty archive instead of
        // adding to the former one. LongCellTextsAreReadWhole relies on this when it writes
        // long.xlsx once for each length.
        zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(zip, nullptr);
        for (const auto &[partName, content] : parts) {
            // The last argument 0 leaves the bytes owned by the caller, and the library reads them
            // only while closing. The parts must therefore stay alive and unchanged until
            // zip_close; the reference held by this call sees to that.
            zip_source_t *source = zip_source_buffer(zip, content.data(), content.size(), 0);
            // On success the archive takes over the source, so it is not freed here. The overwrite
            // flag lets a later part replace an earlier one of the same name.
            EXPECT_GE(zip_file_add(zip, partName.c_str(), source, ZIP_FL_OVERWRITE), 0);
        }
        // Packing and writing take place in this call, so a failure to write shows up here and not
        // when the parts are added.
        EXPECT_EQ(zip_close(zip), 0);
        return path;
    }

    // Writes raw bytes for files that are no proper zip or that were altered after packing. An
    // existing file of that name is replaced, and the local QFile closes on return, so the path
    // can be opened at once.
    QString WriteBytes(const char *name, const QByteArray &bytes) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // A failed open is recorded without ending the test and gives null, so callers have to assert
    // the result before they use it.
    std::unique_ptr<TXlWorkbook> OpenOk(const QString &path, const TXlReadOptions &options = {}) const
    {
        QString error;
        auto workbook = TXlWorkbook::Open(path, error, options);
        EXPECT_TRUE(workbook) << error.toStdString();
        // A successful open must also leave the error text empty, since a caller might look at the
        // text alone.
        EXPECT_TRUE(!workbook || error.isEmpty());
        return workbook;
    }

    // The counterpart of OpenOk: the open has to fail, and the message comes back for comparison.
    // If the file opens after all, the failure is recorded and the text returned is whatever the
    // reader left.
    QString OpenError(const QString &path, const TXlReadOptions &options = {}) const
    {
        QString error;
        auto workbook = TXlWorkbook::Open(path, error, options);
        EXPECT_FALSE(workbook);
        return error;
    }

    // Deletes the folder and its contents when the fixture is destroyed, so tests need no clean-up
    // of their own.
    QTemporaryDir m_folder;
};

// The parts every hand-built workbook shares; sheets and extras come on top.
Parts MinimalPackage(const std::string &workbookXml, const std::string &workbookRels)
{
    // The order of the parts matters: the workbook's relationships come fourth, and
    // ManyColumnRangesMarkEachColumnOnce replaces them as parts[3]. The content types part lists
    // nothing, but it has to be there: a package without it is refused as no workbook.
    return {
        {"[Content_Types].xml",
         R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
         R"(</Relationships>)"},
        {"xl/workbook.xml", workbookXml},
        {"xl/_rels/workbook.xml.rels", workbookRels},
    };
}

// The reader tells sheets with cells from other sheets by this relationship type; a chart sheet
// carries another type and is left out of the count.
const char *kWorksheetRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";

// The values go into the attributes unescaped, so they must not contain quotes, ampersands or
// angle brackets. A target such as "worksheets/sheet1.xml" is relative to the folder xl, while one
// starting with a slash counts from the root of the package.
std::string Rel(const char *id, const char *type, const char *target)
{
    return std::string(R"(<Relationship Id=")") + id + R"(" Type=")" + type + R"(" Target=")" + target + R"("/>)";
}

std::string Rels(const std::string &items)
{
    return R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" + items +
           "</Relationships>";
}

// The optional pr goes in front of the sheet list; the tests use that place for workbookPr, which
// switches the workbook to the 1904 date system. The r prefix is declared here because the sheet
// entries refer to their parts by r:id.
std::string Workbook(const std::string &sheets, const std::string &pr = {})
{
    return R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
           pr + "<sheets>" + sheets + "</sheets></workbook>";
}

// Column definitions go into before, because the format places cols ahead of sheetData.
std::string Sheet(const std::string &sheetData, const std::string &before = {})
{
    return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + before + "<sheetData>" +
           sheetData + "</sheetData></worksheet>";
}

// One sheet "Data" at xl/worksheets/sheet1.xml with the given cells.
Parts OneSheetPackage(const std::string &sheetXml, const std::string &pr = {})
{
    // The id rId1 ties three things together: the sheet entry, the relationship and, through its
    // target, the part added below. Change one and the sheet is no longer found.
    Parts parts = MinimalPackage(Workbook(R"(<sheet name="Data" sheetId="1" r:id="rId1"/>)", pr),
                                 Rels(Rel("rId1", kWorksheetRel, "worksheets/sheet1.xml")));
    parts.emplace_back("xl/worksheets/sheet1.xml", sheetXml);
    return parts;
}

// ---- the workbook in memory ---------------------------------------------------

TEST_F(XlsxWorkbookTest, CellsRangesAndTheUsedRangeFromA1)
{
    TXlWorkbook book;
    TXlWorksheet &sheet = book.AddSheet(QStringLiteral("S"));
    EXPECT_EQ(sheet.UsedRows(), 0);
    EXPECT_EQ(sheet.UsedCols(), 0);
    EXPECT_TRUE(sheet.UsedRange().IsEmpty());

    sheet.SetCell(3, 2, Num(1.5));
    sheet.SetCell(2, 4, Txt("x"));
    sheet.SetCell(2, 1, Bool(true));
    sheet.SetCell(3, 1, Err("#N/A"));
    sheet.SetCell(0, 1, Num(9));                          // outside the grid: ignored
    sheet.SetCell(1, TXlWorksheet::MaxCols + 1, Num(9));  // ditto
    sheet.SetCell(2, 3, Txt(""));                         // empty text keeps no cell
    // The used size is set by the highest row and column that hold a value: row 3 from the first
    // cell and column 4 from the text "x". Had the two cells outside the grid or the empty text
    // been kept, these counts could not hold.
    EXPECT_EQ(sheet.UsedRows(), 3);
    EXPECT_EQ(sheet.UsedCols(), 4);

    const TXlArray used = sheet.UsedRange();
    ASSERT_EQ(used.Rows(), 3);
    ASSERT_EQ(used.Cols(), 4);
    // The used range starts at A1 even though the first filled cell lies in row 2, so row 1 of the
    // block is there and reads empty. Indices into the block therefore equal sheet coordinates.
    EXPECT_EQ(Describe(used.At(1, 1)), Describe(Empty));
    EXPECT_EQ(Describe(used.At(2, 1)), Describe(Bool(true)));
    EXPECT_EQ(Describe(used.At(2, 4)), Describe(Txt("x")));
    EXPECT_EQ(Describe(used.At(3, 1)), Describe(Err("#N/A")));
    EXPECT_EQ(Describe(used.At(3, 2)), Describe(Num(1.5)));

    // A block reaching past the used range reads empty there.
    const TXlArray block = sheet.Range(3, 2, 5, 3);
    // Both corners belong to the block: rows 3 to 5 make 3 and columns 2 to 3 make 2. Position (3,
    // 2) in the block is sheet cell (5, 3), beyond the last used row.
    ASSERT_EQ(block.Rows(), 3);
    ASSERT_EQ(block.Cols(), 2);
    EXPECT_EQ(Describe(block.At(1, 1)), Describe(Num(1.5)));
    EXPECT_EQ(Describe(block.At(3, 2)), Describe(Empty));

    // SetRange fills from its top-left cell; overwriting replaces.
    TXlArray values(2, 2);
    // Only two of the four values are set. Placed at row 3, column 2, position (1, 1) lands on (3,
    // 2) and replaces 1.5, while (2, 2) lands on (4, 3) and extends the sheet to row 4.
    values.At(1, 1) = Txt("a");
    values.At(2, 2) = Num(7);
    sheet.SetRange(3, 2, values);
    EXPECT_CELL(sheet, 3, 2, Txt("a"));
    EXPECT_CELL(sheet, 4, 3, Num(7));
    EXPECT_EQ(sheet.UsedRows(), 4);

    // Clearing the last cells shrinks the used range again.
    sheet.SetCell(4, 3, Empty);
    sheet.SetCell(2, 4, Empty);
    EXPECT_EQ(sheet.UsedRows(), 3);
    EXPECT_EQ(sheet.UsedCols(), 2);
}

TEST_F(XlsxWorkbookTest, AFarCornerCellCostsNoGridOfEmptyCells)
{
    TXlWorkbook book;
    TXlWorksheet &sheet = book.AddSheet(QStringLiteral("S"));
    sheet.SetCell(1, 1, Num(1));
    // Two cells in opposite corners span the whole grid. A table with an entry for each position
    // would need 16,384 columns times more than a million rows, so storage has to follow the cells
    // present, not the used size.
    sheet.SetCell(TXlWorksheet::MaxRows, TXlWorksheet::MaxCols, Txt("corner"));
    EXPECT_EQ(sheet.UsedRows(), TXlWorksheet::MaxRows);
    EXPECT_EQ(sheet.UsedCols(), TXlWorksheet::MaxCols);
    EXPECT_CELL(sheet, TXlWorksheet::MaxRows, TXlWorksheet::MaxCols, Txt("corner"));
    // The whole used range is refused as one block; its cells are listed.
    EXPECT_THROW(sheet.UsedRange(), Exception);
    // Walking the kept cells is the way through so sparse a sheet: the visitor is called twice, in
    // row order, and not for the empty positions between.
    std::vector<std::pair<int, int>> cells;
    sheet.ForEachCell([&cells](int row, int col, const TXlValue &) { cells.emplace_back(row, col); });
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{1, 1}, {TXlWorksheet::MaxRows, TXlWorksheet::MaxCols}}));
    // A small block stays allowed in a huge sheet, even one whose last row lies beyond the grid.
    // Two columns were asked for and two come back.
    EXPECT_EQ(sheet
                  .Range(TXlWorksheet::MaxRows, TXlWorksheet::MaxCols - 1, TXlWorksheet::MaxRows + 5,
                         TXlWorksheet::MaxCols)
                  .Cols(),
              2);
}

TEST_F(XlsxWorkbookTest, CellsWrittenOutOfColumnOrderReadInOrder)
{
    TXlWorkbook book;
    TXlWorksheet &sheet = book.AddSheet(QStringLiteral("S"));
    // Column 5 comes first, so the later cells have to be placed in front of it, and column 3
    // comes twice, so its second write must replace the first instead of adding another cell.
    for (const int col : {5, 1, 3, 2, 4, 3})
        sheet.SetCell(1, col, Num(col * 10));
    const TXlArray row = sheet.Range(1, 1, 1, 5);
    for (int col = 1; col <= 5; ++col)
        EXPECT_EQ(Describe(row.At(1, col)), Describe(Num(col * 10)));
}

TEST_F(XlsxWorkbookTest, SortBelowHeaderOrdersAsTheSpreadsheet)
{
    struct Case {
        const char *what;
        bool descending;
        std::vector<TXlValue> keys;      // rows 2.., column 1
        // A tag is the original position of its key, counted from 1, so the expected order reads
        // as a list of where each row came from.
        std::vector<int> expectedOrder;  // the column-2 tags after sorting
    };
    // The first case by hand: -2 is tag 5, 10 is tag 2, "Alpha" and "alpha" are equal and keep
    // their order as 4 and 6, "beta" is 1, and the empty key 3 goes last. Descending reverses the
    // filled keys, but the empty one still ends the list.
    const std::vector<Case> cases = {
        {"numbers, then texts ignoring case, empty last",
         false,
         {Txt("beta"), Num(10), Empty, Txt("Alpha"), Num(-2), Txt("alpha")},
         {5, 2, 4, 6, 1, 3}},
        {"descending keeps empty last", true, {Txt("beta"), Num(10), Empty, Txt("Alpha"), Num(-2)}, {1, 4, 2, 5, 3}},
        {"logical values after texts, errors after them",
         false,
         {Err("#N/A"), Bool(true), Txt("z"), Bool(false), Num(1)},
         {5, 3, 4, 2, 1}},
        {"equal keys keep their order", false, {Txt("B"), Txt("a"), Txt("b"), Txt("A")}, {2, 4, 1, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TXlWorkbook book;
        TXlWorksheet &sheet = book.AddSheet(QStringLiteral("S"));
        sheet.SetCell(1, 1, Txt("Key"));
        sheet.SetCell(1, 2, Txt("Tag"));
        for (size_t i = 0; i < c.keys.size(); ++i) {
            sheet.SetCell(int(i) + 2, 1, c.keys[i]);
            // The tag travels with its row, so reading column 2 afterwards proves that whole rows
            // moved and not just the keys. It also fills the row whose key is empty, which keeps
            // that row within UsedRows for the loop below.
            sheet.SetCell(int(i) + 2, 2, Num(double(i + 1)));
        }
        sheet.SortBelowHeader({{1, c.descending}});
        EXPECT_CELL(sheet, 1, 1, Txt("Key"));
        std::vector<int> order;
        for (int row = 2; row <= sheet.UsedRows(); ++row)
            order.push_back(int(sheet.Cell(row, 2).Number));
        EXPECT_EQ(order, c.expectedOrder);
    }
}

TEST_F(XlsxWorkbookTest, SortBelowHeaderUsesTheFurtherKeysOnTies)
{
    // One borehole's rows gather together, depths descending within it.
    TXlWorkbook book;
    TXlWorksheet &sheet = book.AddSheet(QStringLiteral("S"));
    const std::vector<std::pair<const char *, double>> rows = {
        {"BH2", 1}, {"bh1", 5}, {"BH1", 7}, {"BH2", 3}, {"BH1", 6}};
    sheet.SetCell(1, 1, Txt("Bore"));
    for (size_t i = 0; i < rows.size(); ++i) {
        sheet.SetCell(int(i) + 2, 1, Txt(rows[i].first));
        sheet.SetCell(int(i) + 2, 2, Num(rows[i].second));
    }
    // Each pair is a column and whether it sorts descending, most important first. "BH1" and "bh1"
    // tie because case is ignored, so the second key decides between them: 7, 6, 5 for that bore,
    // then 3, 1 for the other.
    sheet.SortBelowHeader({{1, false}, {2, true}});
    std::vector<double> depths;
    for (int row = 2; row <= 6; ++row)
        depths.push_back(sheet.Cell(row, 2).Number);
    EXPECT_EQ(depths, (std::vector<double>{7, 6, 5, 3, 1}));
}

TEST_F(XlsxWorkbookTest, MoveSheetPlacesItBeforeTheOther)
{
    struct Case {
        int index, before;
        const char *expected;
    };
    // The second number names the sheet to stand before, counted prior to the move: taking sheet 1
    // out and placing it before sheet 3 gives B, A, C. A sheet moved before itself, or an index of
    // 0 or 4 among three sheets, leaves the order alone.
    for (const Case &c :
         {Case{3, 1, "CAB"}, Case{1, 3, "BAC"}, Case{2, 2, "ABC"}, Case{1, 4, "ABC"}, Case{0, 1, "ABC"}}) {
        TXlWorkbook book;
        for (const char *name : {"A", "B", "C"})
            book.AddSheet(QString::fromLatin1(name));
        book.MoveSheet(c.index, c.before);
        QString order;
        for (int i = 1; i <= book.Count(); ++i)
            order += book.Sheet(i)->Name();
        EXPECT_EQ(order.toStdString(), c.expected) << c.index << " before " << c.before;
    }
    TXlWorkbook book;
    book.AddSheet(QStringLiteral("Setupgrd"));
    // Lookup by name ignores case and yields the very sheet object the index gives; an unknown
    // name yields null, so callers have to check.
    EXPECT_EQ(book.SheetByName(QStringLiteral("SETUPGRD")), book.Sheet(1));
    EXPECT_EQ(book.SheetByName(QStringLiteral("missing")), nullptr);
}

// ---- dates and texts ------------------------------------------------------------

TEST(XlsxDates, DateFormatsAreRecognisedOutsideQuotesAndBrackets)
{
    // An empty code leaves the decision to the built-in number, but a code that is present wins:
    // 14 with "0.00" is no date. The letters d and m count only where they act as format letters,
    // so the d in a quoted "days", in [Red] or after a backslash does not, nor the m after an
    // underscore, which only reserves space.
    const std::vector<std::tuple<int, const char *, bool>> cases = {
        {14, "", true},
        {22, "", true},
        {45, "", true},
        {13, "", false},
        {0, "", false},
        {49, "", false},
        {164, "dd/mm/yyyy", true},
        {164, "h:mm", true},
        {164, "0.00", false},
        {164, "\"days\" 0", false},
        {164, "[Red]0.0", false},
        {164, "#,##0\\d", false},
        {164, "General", false},
        {14, "0.00", false},
        {164, "[$-409]mmm yy", true},
        {164, "0_m", false},
    };
    for (const auto &[id, code, isDate] : cases)
        EXPECT_EQ(XlIsDateFormat(id, QString::fromUtf8(code)), isDate) << id << " " << code;
}

TEST(XlsxDates, SerialsBecomeDateTextsInBothSystems)
{
    TXlReadOptions options;
    options.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    options.TimeFormat = QStringLiteral("HH:mm:ss");
    // The fraction is the time of day: .75 of 24 hours is 18:00, and a serial below 1 gives a time
    // without a date. In the 1904 system day 0 is the first of January 1904, and 1461 days, one
    // leap year and three others, lead to 1908. Negative serials, and 2958466, the day after the
    // last of year 9999, give an empty text.
    const std::vector<std::tuple<double, bool, const char *>> cases = {
        {1, false, "1900-01-01"},
        {59, false, "1900-02-28"},
        {60, false, "1900-02-29"},  // the spreadsheet's leap day that never was
        {61, false, "1900-03-01"},
        {45000, false, "2023-03-15"},
        {45000.75, false, "2023-03-15 18:00:00"},
        {0.5, false, "12:00:00"},
        {45000.9999999, false, "2023-03-16"},  // rounds to the next midnight
        {0, true, "1904-01-01"},
        {1461, true, "1908-01-01"},
        {-1, false, ""},
        {2958466, false, ""},
    };
    for (const auto &[serial, date1904, expected] : cases)
        EXPECT_EQ(XlDateSerialText(serial, date1904, options).toStdString(), expected) << serial << " " << date1904;
}

// Elapsed time ("[h]:mm:ss") runs past a day: it is a duration, shown as
// the format shows it, not a date in January 1900.
TEST(XlsxDates, DurationFormatsShowElapsedTime)
{
    // 255 hours, 10 minutes and 10 seconds are 918,610 seconds, or about 10.63 days, the unit in
    // which a sheet stores times.
    const double hms255 = (255 * 3600 + 10 * 60 + 10) / 86400.0;
    // The bracketed unit takes up everything above it: in minutes, 255 hours and 10 minutes are
    // 255 * 60 + 10 = 15310. A negative duration under a format with one section gets a minus sign
    // in front, and color marks do not appear in the text.
    const std::vector<std::tuple<const char *, double, const char *>> cases = {
        {"[h]:mm:ss", hms255, "255:10:10"},
        {"[H]:MM:SS", hms255, "255:10:10"},
        {"[hh]:mm", 0.5, "12:00"},
        {"[h]:mm", (1 * 3600 + 30 * 60 + 40) / 86400.0, "1:30"},  // minutes shown: seconds cut
        {"[h]:mm:ss", (59.6) / 86400.0, "0:01:00"},               // seconds shown: rounded
        {"[mm]:ss", hms255, "15310:10"},
        {"[s]", 1.0, "86400"},
        {"[h]:mm:ss.00", 1.234 / 86400.0, "0:00:01.23"},
        {"[h]:mm:ss.00", 1.236 / 86400.0, "0:00:01.24"},
        {"[h]\"h\" mm\"min\"", 1.25, "30h 00min"},
        {"[Red][h]:mm:ss;[Blue]-[h]:mm:ss", 1.0, "24:00:00"},
        {"[h]:mm:ss", -hms255, "-255:10:10"},
        {"[h]:mm:ss", 0, "0:00:00"},
    };
    for (const auto &[code, days, expected] : cases) {
        EXPECT_TRUE(XlIsDurationFormat(QString::fromUtf8(code))) << code;
        EXPECT_EQ(XlDurationText(days, QString::fromUtf8(code)).toStdString(), expected) << code << " " << days;
    }
    // A bracket makes a duration only when it holds a time unit and stands outside quotes: a
    // color, a locale mark or a quoted "[h]" does not.
    for (const char *code : {"h:mm:ss", "dd/mm/yyyy hh:mm", "\"[h]\" 0", "0.00", "", "[Red]0.0", "[$-409]h:mm AM/PM"})
        EXPECT_FALSE(XlIsDurationFormat(QString::fromUtf8(code))) << code;
}

TEST(XlsxText, EscapesRoundTripAndLiteralEscapeShapesSurvive)
{
    // A text that already looks like an escape gets its first underscore escaped, so "_x0041_" is
    // not read back as the letter A. "_x00G1_" stays as it is because G is no hexadecimal digit.
    // The explicit lengths matter for the string with the NUL, which would otherwise end before
    // it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {std::string("a\x01"
                     "b",
                     3),
         "a_x0001_b"},
        {"tab\tand\nline", "tab\tand\nline"},
        {"cr\r", "cr_x000D_"},
        {"_x0041_", "_x005F_x0041_"},
        {"_x00G1_", "_x00G1_"},
        {std::string("nul\0", 4), "nul_x0000_"},
    };
    for (const auto &[text, written] : cases) {
        EXPECT_EQ(XlEncodeCellText(text), written);
        // Decoding is checked on the written form, so each pair holds in both directions.
        EXPECT_EQ(XlDecodeCellText(written), text);
    }
    // Two escapes that form a surrogate pair have to be joined into one character before
    // conversion to UTF-8. A half without its partner has no UTF-8 form and becomes the
    // replacement character.
    EXPECT_EQ(XlDecodeCellText("_xD83D__xDE00_"), "\xF0\x9F\x98\x80");  // a surrogate pair
    EXPECT_EQ(XlDecodeCellText("_xD83D_"), "\xEF\xBF\xBD");             // a lone one
    // The limit counts characters as written: each escape takes seven.
    EXPECT_EQ(XlClipCellText(std::string(40000, 'a')).size(), size_t(TXlWorksheet::MaxTextLength));
    EXPECT_EQ(XlClipCellText(std::string(5000, '\x01')).size(), size_t(TXlWorksheet::MaxTextLength / 7));
    EXPECT_EQ(XlClipCellText(std::string(20000, '\xC3')).size(), size_t(20000));  // broken, yet short
    std::string umlauts;
    // Each of these letters takes two bytes in UTF-8. The clipped size of twice the limit shows
    // that characters are counted, not bytes, and that no letter is cut in the middle.
    for (int i = 0; i < 40000; ++i)
        umlauts += "\xC3\xA4";
    EXPECT_EQ(XlClipCellText(umlauts).size(), size_t(2 * TXlWorksheet::MaxTextLength));
}

// ---- reading ----------------------------------------------------------------------

// A workbook as the spreadsheet writes it: shared strings, styles, formulas.
TEST_F(XlsxWorkbookTest, ReadsWhatTheWriterLibraryWrites)
{
    const QString path = Path("written.xlsx");
    // Held only while the library writes, and ended by Restore ahead of the reading, so the reader
    // runs under the locale the test program has.
    TCNumericLocale cNumbers;  // the file as a spreadsheet program writes it
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_format *dateFormat = workbook_add_format(wb);
    format_set_num_format_index(dateFormat, 14);
    lxw_format *dateTimeFormat = workbook_add_format(wb);
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm");
    lxw_format *decimals = workbook_add_format(wb);
    format_set_num_format(decimals, "0.00");
    lxw_worksheet *first = workbook_add_worksheet(wb, "DATA");
    // The library counts rows and columns from 0, so its (1, 2) is cell (2, 3) in the checks
    // below.
    worksheet_write_string(first, 0, 0, "Depth", nullptr);
    worksheet_write_string(first, 0, 1, "Köy ✓", nullptr);
    worksheet_write_number(first, 1, 0, 12.5, decimals);
    worksheet_write_boolean(first, 1, 1, 1, nullptr);
    worksheet_write_formula_num(first, 1, 2, "=A2*2", nullptr, 25);
    worksheet_write_formula_str(first, 1, 3, "=\"a\"&\"b\"", nullptr, "ab");
    worksheet_write_formula(first, 1, 4, "=A2", nullptr);    // no cached value written: reads as its 0
    worksheet_write_number(first, 4, 0, 45000, dateFormat);  // rows 3 and 4 stay empty
    worksheet_write_number(first, 4, 1, 45000.25, dateTimeFormat);
    // Rows 5 to 6 and columns 0 to 2 here are rows 6 to 7 and columns 1 to 3 for the reader.
    worksheet_merge_range(first, 5, 0, 6, 2, "merged", nullptr);
    workbook_add_worksheet(wb, "Notes");
    // Closing is what writes the file, and it frees the workbook with its formats and sheets, so
    // none of these pointers may be used afterwards.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    cNumbers.Restore();

    TXlReadOptions options;
    options.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    options.TimeFormat = QStringLiteral("HH:mm");
    const auto book = OpenOk(path, options);
    ASSERT_TRUE(book);
    ASSERT_EQ(book->Count(), 2);
    EXPECT_EQ(book->Sheet(1)->Name(), QStringLiteral("DATA"));
    EXPECT_EQ(book->Sheet(2)->Name(), QStringLiteral("Notes"));
    const TXlWorksheet &sheet = *book->Sheet(1);
    EXPECT_CELL(sheet, 1, 1, Txt("Depth"));
    EXPECT_CELL(sheet, 1, 2, Txt("Köy ✓"));
    // The two-decimal format changes nothing about the value: only date, time and duration formats
    // turn a number into text.
    EXPECT_CELL(sheet, 2, 1, Num(12.5));
    EXPECT_CELL(sheet, 2, 2, Bool(true));
    // Formulas give the result saved in the file and are not computed here: 25 is the value passed
    // along with "=A2*2", and the text formula gives its saved "ab".
    EXPECT_CELL(sheet, 2, 3, Num(25));
    EXPECT_CELL(sheet, 2, 4, Txt("ab"));
    EXPECT_CELL(sheet, 2, 5, Num(0));
    EXPECT_CELL(sheet, 3, 1, Empty);
    EXPECT_CELL(sheet, 5, 1, Txt("15.03.2023"));
    EXPECT_CELL(sheet, 5, 2, Txt("15.03.2023 06:00"));
    // Only the top-left cell of a merged block holds its value.
    EXPECT_CELL(sheet, 6, 1, Txt("merged"));
    EXPECT_CELL(sheet, 6, 2, Empty);
    EXPECT_CELL(sheet, 7, 1, Empty);
    // Row 7 belongs to the merged block but holds no value, so the used range ends at row 6.
    // Column 5 counts because of the formula without a cached value.
    EXPECT_EQ(sheet.UsedRows(), 6);
    EXPECT_EQ(sheet.UsedCols(), 5);
    EXPECT_EQ(book->Sheet(2)->UsedRows(), 0);
}

TEST_F(XlsxWorkbookTest, DurationsReadAsDurationsAndDatesAsDates)
{
    const QString path = Path("durations.xlsx");
    TCNumericLocale cNumbers;  // the file as a spreadsheet program writes it
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_format *elapsed = workbook_add_format(wb);
    format_set_num_format(elapsed, "[h]:mm:ss");
    lxw_format *builtInElapsed = workbook_add_format(wb);
    format_set_num_format_index(builtInElapsed, 46);
    lxw_format *minutes = workbook_add_format(wb);
    format_set_num_format(minutes, "[mm]:ss");
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format_index(date, 14);
    lxw_format *time = workbook_add_format(wb);
    format_set_num_format(time, "hh:mm");
    lxw_worksheet *sheet = workbook_add_worksheet(wb, "Pumping");
    // The same duration goes through a format of the workbook's own and a built-in one, 46, so
    // both ways of naming a format have to lead to the same text.
    const double hms255 = (255 * 3600 + 10 * 60 + 10) / 86400.0;
    worksheet_write_number(sheet, 0, 0, hms255, elapsed);
    worksheet_write_number(sheet, 0, 1, hms255, builtInElapsed);
    // A quarter of a day is 360 minutes, so "[mm]:ss" must show 360:00 and not wrap at 60. The
    // 0.75 below has no bracketed unit, so it is a time of day and follows the TimeFormat of the
    // options.
    worksheet_write_number(sheet, 0, 2, 0.25, minutes);
    worksheet_write_number(sheet, 0, 3, 45000, date);
    worksheet_write_number(sheet, 0, 4, 0.75, time);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    cNumbers.Restore();

    TXlReadOptions options;
    options.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    options.TimeFormat = QStringLiteral("HH:mm");
    const auto book = OpenOk(path, options);
    ASSERT_TRUE(book);
    const TXlWorksheet &read = *book->Sheet(1);
    EXPECT_CELL(read, 1, 1, Txt("255:10:10"));
    EXPECT_CELL(read, 1, 2, Txt("255:10:10"));
    EXPECT_CELL(read, 1, 3, Txt("360:00"));
    EXPECT_CELL(read, 1, 4, Txt("2023-03-15"));
    EXPECT_CELL(read, 1, 5, Txt("18:00"));
}

// Numbers are read as the file writes them whatever the machine's locale
// (under a decimal comma the largest number once read as 1), and a time of
// day is a time in either date system, not a day of 1904.
TEST_F(XlsxWorkbookTest, NumbersAndTimesReadAlikeUnderACommaDecimalLocale)
{
    // The locale stays in force until the test ends, so both the building of the files and the
    // reading happen under it.
    const TCommaDecimalLocale comma;
    ASSERT_TRUE(comma.Active()) << "the locale de_DE.UTF-8 is missing: run scripts/deps";
    for (const bool date1904 : {false, true}) {
        SCOPED_TRACE(date1904 ? "1904 system" : "1900 system");
        // Built from MinimalPackage because the cells need a styles part, and the reader finds
        // that part through a relationship which OneSheetPackage does not add.
        Parts parts =
            MinimalPackage(Workbook(R"(<sheet name="Data" sheetId="1" r:id="rId1"/>)",
                                    date1904 ? R"(<workbookPr date1904="1"/>)" : ""),
                           Rels(Rel("rId1", kWorksheetRel, "worksheets/sheet1.xml") +
                                Rel("rId3",
                                    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles",
                                    "styles.xml")));
        // A cell's s attribute is an index into cellXfs: 1 is the custom "h:mm" and 2 the built-in
        // time format 20. Without an s attribute the cell has the plain format.
        parts.emplace_back(
            "xl/styles.xml",
            R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
            R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="h:mm"/></numFmts>)"
            R"(<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="20"/></cellXfs></styleSheet>)");
        // The first number is rounded up to 15 digits and so lies just above the largest double;
        // it must be held at that maximum. In the same way -1.5e+400 is held at the negative
        // maximum, and 1e-400 is too small for a double and becomes 0.
        parts.emplace_back("xl/worksheets/sheet1.xml",
                           Sheet(R"(<row r="1"><c r="A1"><v>1.79769313486232E+308</v></c><c r="B1"><v>2.5E-3</v></c>)"
                                 R"(<c r="C1"><v>-1.5e+400</v></c><c r="D1"><v>1e-400</v></c>)"
                                 R"(<c r="E1" s="1"><v>0.75</v></c><c r="F1" s="2"><v>1461.25</v></c></row>)"));
        TXlReadOptions options;
        options.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
        options.TimeFormat = QStringLiteral("HH:mm");
        const auto book = OpenOk(WriteZip(date1904 ? "comma1904.xlsx" : "comma1900.xlsx", parts), options);
        ASSERT_TRUE(book);
        const TXlWorksheet &sheet = *book->Sheet(1);
        EXPECT_CELL(sheet, 1, 1, Num(std::numeric_limits<double>::max()));
        EXPECT_CELL(sheet, 1, 2, Num(0.0025));
        EXPECT_CELL(sheet, 1, 3, Num(-std::numeric_limits<double>::max()));
        EXPECT_CELL(sheet, 1, 4, Num(0));
        EXPECT_CELL(sheet, 1, 5, Txt("18:00"));
        // 1461.25 has whole days, but its format shows only a time, so the days are dropped and a
        // quarter of a day remains: 06:00 in both date systems.
        EXPECT_CELL(sheet, 1, 6, Txt("06:00"));
    }
}

// Excel 97-2003 workbooks, written by a spreadsheet program from our own
// .xlsx fixtures (tests/fixtures/tables/convert-workbooks-to-xls.sh), read
// as their .xlsx sources do: numbers, texts, dates and times, in either date
// system, and the values saved with formulas.
// A little-endian integer of `bytes` bytes.
QByteArray Le(uint64_t value, int bytes)
{
    // Takes the lowest byte first by shifting, so the result does not depend on the byte order of
    // the machine: Le(0x0600, 2) gives the bytes 00 06. Bits above the asked width are dropped.
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// Copies the bits into an integer of equal size, which is the defined way to view them, and lets
// Le put the bytes in order.
QByteArray LeDouble(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Le(bits, 8);
}

// The length field has 16 bits and counts the data without the four bytes of type and length, so
// the data must stay below 65,536 bytes.
QByteArray BiffRecord(uint16_t type, const QByteArray &data)
{
    return Le(type, 2) + Le(uint64_t(data.size()), 2) + data;
}

// A workbook stream of one worksheet "Times": the globals name the format
// "[h]:mm" (164); cell format 1 shows it, 2 the built-in "[h]:mm:ss" (46),
// 3 General; the sheet's records come from `cells`.
QByteArray BiffWorkbook(const QByteArray &cells, int rows, int cols)
{
    const QByteArray bof = Le(0x0600, 2) + Le(0x0005, 2) + Le(0, 4) + Le(0, 8);
    QByteArray globals = BiffRecord(0x0809, bof) + BiffRecord(0x0042, Le(1200, 2)) + BiffRecord(0x0022, Le(0, 2));
    globals += BiffRecord(0x041E, Le(164, 2) + Le(6, 2) + '\0' + QByteArray("[h]:mm"));
    // The order of this list gives the cell formats their numbers, starting at 0. The cells built
    // by the test refer to these positions, so an entry inserted in front would shift their
    // formats.
    for (const int format : {0, 164, 46, 0})
        globals += BiffRecord(0x00E0, Le(0, 2) + Le(uint64_t(format), 2) + Le(0x0001, 2) + QByteArray(14, '\0'));
    const QByteArray name = QByteArray("Times");
    const QByteArray eof = BiffRecord(0x000A, {});
    // The size of a record that is not built yet: 4 bytes of type and length, 6 for the offset and
    // the field after it, 2 for the length of the name and its flag byte, then the 5 letters of
    // "Times", 17 in total.
    const int boundSheetSize = 4 + 6 + 2 + int(name.size());
    // The record has to state where the sheet starts, and its own size is part of that distance:
    // the globals so far, this record and the end record. The figure holds only if exactly these
    // two follow and the sheet comes directly after them.
    const uint32_t sheetAt = uint32_t(globals.size() + boundSheetSize + eof.size());
    globals += BiffRecord(0x0085, Le(sheetAt, 4) + Le(0, 2) + char(name.size()) + '\0' + name) + eof;
    QByteArray sheet = BiffRecord(0x0809, Le(0x0600, 2) + Le(0x0010, 2) + Le(0, 4) + Le(0, 8));
    sheet += BiffRecord(0x0200, Le(0, 4) + Le(uint64_t(rows), 4) + Le(0, 2) + Le(uint64_t(cols), 2) + Le(0, 2));
    sheet += cells + eof;
    QByteArray stream = globals + sheet;
    // CompoundFile writes no mini stream, and its header sets the limit for one at 4096 bytes, so
    // a shorter stream would be looked for in the wrong place. The zeros come after the sheet's
    // end record.
    stream.append(QByteArray(std::max<qsizetype>(0, 4096 - stream.size()), '\0'));  // past the mini-stream cutoff
    return stream;
}

// A compound file holding one stream "Workbook", in 512-byte sectors: the
// allocation table, the directory, then the stream.
QByteArray CompoundFile(QByteArray stream)
{
    // Sectors are numbered from 0 after the 512-byte header: the table is sector 0, the directory
    // sector 1, and the stream starts at sector 2. The table, the directory entry and the order of
    // the final concatenation all depend on this layout.
    constexpr uint32_t endOfChain = 0xFFFFFFFE, free = 0xFFFFFFFF, tableSector = 0xFFFFFFFD;
    const qsizetype size = stream.size();
    // The outer remainder avoids a full extra sector when the size already fits: 4096 needs 0 more
    // bytes and makes 8 sectors. The true size was taken before, because the directory has to
    // state it without the padding.
    stream.append(QByteArray((512 - size % 512) % 512, '\0'));
    const int sectors = int(stream.size() / 512);
    QByteArray header = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(16, '\0');
    header += Le(0x003E, 2) + Le(0x0003, 2) + Le(0xFFFE, 2) + Le(9, 2) + Le(6, 2) + QByteArray(6, '\0');
    header += Le(0, 4) + Le(1, 4) + Le(1, 4) + Le(0, 4) + Le(4096, 4) + Le(endOfChain, 4) + Le(0, 4);
    header += Le(endOfChain, 4) + Le(0, 4) + Le(0, 4);
    // Fills up the header's list of table sectors. Only sector 0 is named there, so the file has
    // one table sector.
    while (header.size() < 512)
        header += Le(free, 4);
    // The first two entries describe the table itself and the one-sector directory. Each stream
    // sector then names the next one: with 8 sectors, entries 2 to 8 hold 3 to 9, and entry 9 ends
    // the chain.
    QByteArray table = Le(tableSector, 4) + Le(endOfChain, 4);
    for (int k = 0; k < sectors; ++k)
        table += Le(k + 1 < sectors ? uint64_t(3 + k) : endOfChain, 4);
    // One table sector has 128 entries, two of them already taken, so this layout carries a stream
    // of at most 126 sectors, or 64,512 bytes. A longer one would need more table sectors and
    // other start numbers.
    while (table.size() < 512)
        table += Le(free, 4);
    // Each entry must come to exactly 128 bytes so that four of them fill the directory sector: 64
    // for the name, 4 for its length, type and color, 12 for the three links, 36 of zeros and 12
    // for start and size.
    auto entry = [](const QString &name, int type, uint32_t child, uint32_t start, uint32_t bytes) {
        QByteArray e;
        for (const QChar c : name)
            e += Le(c.unicode(), 2);
        e.append(QByteArray(64 - e.size(), '\0'));
        // The length counts bytes and includes the closing zero character: the 8 letters of
        // "Workbook" give 18. An unused entry has no name and states 0.
        e += Le(name.isEmpty() ? 0 : uint64_t(2 * name.size() + 2), 2) + char(type) + char(1);
        e += Le(0xFFFFFFFF, 4) + Le(0xFFFFFFFF, 4) + Le(child, 4) + QByteArray(16 + 4 + 16, '\0');
        e += Le(start, 4) + Le(bytes, 4) + Le(0, 4);
        return e;
    };
    // The root points to entry 1 as its child, and that entry names sector 2 as the start of the
    // stream along with its unpadded size. Two unused entries complete the sector.
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, endOfChain, 0) +
                           entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, uint32_t(size)) +
                           entry(QString(), 0, 0xFFFFFFFF, 0, 0) + entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    return header + table + directory + stream;
}

// A cell formatted as elapsed time keeps its whole days in .xls as in
// .xlsx: a number, an RK value, a run of RK values and a formula's saved
// value, in a format of the workbook's own and in the built-in one.
TEST_F(XlsxWorkbookTest, ElapsedTimesInExcelNinetySevenWorkbooksKeepTheirDays)
{
    // The lowest two of these 32 bits are flags in an RK value, so they must be zero for a stored
    // double. That holds for 51 / 24 = 2.125 and for 1.0, whose remaining bits are zero as well.
    const auto rk = [](double value) {  // the high 30 bits of a double, exact for these
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return uint32_t(bits >> 32);
    };
    const auto cell = [](uint16_t row, uint16_t col, uint16_t xf) { return Le(row, 2) + Le(col, 2) + Le(xf, 2); };
    QByteArray cells;
    // 36.5 / 24 has no exact form in 30 bits, so it is stored as a full double and not as an RK
    // value. Row and column count from 0 in these records.
    cells += BiffRecord(0x0203, cell(0, 0, 1) + LeDouble(36.5 / 24));   // 36:30 as "[h]:mm"
    cells += BiffRecord(0x027E, cell(1, 0, 2) + Le(rk(51.0 / 24), 4));  // 51:00:00
    // A run names its row and first column, then gives a format and a value for each cell, then
    // the last column. (7 << 2) | 2 stores 7 as an integer: the flag in the low bits tells it from
    // a shortened double.
    cells += BiffRecord(0x00BD, Le(2, 2) + Le(0, 2) + Le(1, 2) + Le(rk(1.0), 4) + Le(3, 2) + Le((7 << 2) | 2, 4) +
                                    Le(1, 2));                   // 24:00, then 7 in General
    cells += BiffRecord(0x0203, cell(3, 0, 0) + LeDouble(0.5));  // a plain number stays one
    // 30.25 days are 726 hours. The saved result precedes the formula's own fields; the formula
    // itself is left empty, so only the saved value can supply the cell.
    cells += BiffRecord(0x0006, cell(4, 0, 2) + LeDouble(30.25) + Le(0, 2) + Le(0, 4) + Le(0, 2));  // 726:00:00
    const QString path = WriteBytes("elapsed.xls", CompoundFile(BiffWorkbook(cells, 5, 2)));
    const auto book = OpenOk(path);
    ASSERT_TRUE(book);
    const TXlWorksheet &sheet = *book->Sheet(1);
    EXPECT_CELL(sheet, 1, 1, Txt("36:30"));
    EXPECT_CELL(sheet, 2, 1, Txt("51:00:00"));
    EXPECT_CELL(sheet, 3, 1, Txt("24:00"));
    EXPECT_CELL(sheet, 3, 2, Num(7));
    EXPECT_CELL(sheet, 4, 1, Num(0.5));
    EXPECT_CELL(sheet, 5, 1, Txt("726:00:00"));
}

TEST_F(XlsxWorkbookTest, ExcelNinetySevenWorkbooksReadAsTheirSources)
{
    TXlReadOptions options;
    options.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    options.TimeFormat = QStringLiteral("HH:mm");
    for (const char *name : {"workbook-1900", "workbook-1904"}) {
        SCOPED_TRACE(name);
        // Both files of a pair share a base name, so the .xls and the .xlsx it was converted from
        // are opened side by side with the same options.
        const QString source = TestPaths::Fixtures() + QStringLiteral("/tables/") + QLatin1String(name);
        const auto xls = OpenOk(source + QStringLiteral(".xls"), options);
        const auto xlsx = OpenOk(source + QStringLiteral(".xlsx"), options);
        ASSERT_TRUE(xls && xlsx);
        ASSERT_EQ(xls->Count(), 2);
        EXPECT_EQ(xls->Sheet(1)->Name(), QStringLiteral("Logs"));
        EXPECT_EQ(xls->Sheet(2)->Name(), QStringLiteral("Notes"));
        const TXlWorksheet &logs = *xls->Sheet(1);
        // These fixed values guard against both readers going wrong in the same way, which the
        // cell-by-cell comparison further down would not show.
        EXPECT_CELL(logs, 2, 1, Num(1.5));
        EXPECT_CELL(logs, 2, 2, Txt("Sand"));
        EXPECT_CELL(logs, 2, 3, Txt("2021-03-15"));
        EXPECT_CELL(logs, 2, 4, Txt("18:00"));
        EXPECT_CELL(logs, 4, 1, Num(-3));
        EXPECT_CELL(logs, 4, 2, Txt("Grès fin"));
        EXPECT_CELL(logs, 4, 3, Txt("2021-03-17 06:00"));
        EXPECT_CELL(logs, 4, 4, Txt("07:30"));
        EXPECT_CELL(logs, 2, 5, Num(3));
        EXPECT_CELL(logs, 4, 5, Txt("Grès fin!"));
        // Digits stored as text must stay text; reading them as a number would lose what the
        // author of the sheet entered.
        EXPECT_CELL(*xls->Sheet(2), 2, 2, Txt("12.5"));
        for (int index = 1; index <= 2; ++index) {
            const TXlWorksheet &want = *xlsx->Sheet(index);
            // The sizes are compared on their own because ForEachCell visits only the cells that
            // the .xlsx workbook holds.
            EXPECT_EQ(xls->Sheet(index)->UsedRows(), want.UsedRows());
            EXPECT_EQ(xls->Sheet(index)->UsedCols(), want.UsedCols());
            want.ForEachCell(
                [&](int row, int col, const TXlValue &value) { EXPECT_CELL(*xls->Sheet(index), row, col, value); });
        }
    }
}

TEST_F(XlsxWorkbookTest, ReadsHandWrittenPartsOfOtherWriters)
{
    // Inline strings, rich-text runs with a phonetic guide, an error, cells
    // and rows without references, a namespace prefix, escapes, the 1904
    // system, an absolute relationship target and a text-formatted column.
    Parts parts = MinimalPackage(
        Workbook(R"(<sheet name="Chart" sheetId="1" r:id="rId9"/><sheet name="Logs" sheetId="2" r:id="rId1"/>)",
                 R"(<workbookPr date1904="1"/>)"),
        Rels(Rel("rId1", kWorksheetRel, "/xl/worksheets/logs.xml") +
             Rel("rId9", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet",
                 "chartsheets/sheet1.xml") +
             Rel("rId2", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings",
                 "sharedStrings.xml") +
             Rel("rId3", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles", "styles.xml")));
    // Runs of one entry are joined and the phonetic guide is dropped, so entry 1 reads "bold
    // part". Escapes are decoded once: in entry 2 the escaped underscore becomes a plain one, and
    // the "x0041_" after it must not be decoded again.
    parts.emplace_back(
        "xl/sharedStrings.xml",
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><t>plain</t></si>)"
        R"(<si><r><rPr><b/></rPr><t>bold</t></r><r><t xml:space="preserve"> part</t></r><rPh><t>ignored</t></rPh></si>)"
        R"(<si><t>a_x000D_b_x005F_x0041_</t></si></sst>)");
    // Style 1 is a date format whose hyphens are escaped by backslashes; style 2 uses the built-in
    // text format 49, which is what marks columns 3 and 4 as text columns.
    parts.emplace_back(
        "xl/styles.xml",
        R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/></numFmts>)"
        R"(<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="49"/></cellXfs></styleSheet>)");
    // A cell without a reference follows the one before it, and a row without a number follows the
    // previous row, so the second row is row 2 and its cells fill columns 1 to 4. Row 5 then jumps
    // ahead by its explicit number.
    parts.emplace_back(
        "xl/worksheets/logs.xml",
        R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<x:dimension ref="A1:XFD1048576"/><x:cols><x:col min="3" max="4" style="2"/></x:cols><x:sheetData>)"
        R"(<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c t="s"><x:v>1</x:v></x:c><x:c t="s"><x:v>2</x:v></x:c></x:row>)"
        R"(<x:row><x:c t="inlineStr"><x:is><x:r><x:t>in</x:t></x:r><x:r><x:t>line</x:t></x:r></x:is></x:c>)"
        R"(<x:c t="e"><x:v>#DIV/0!</x:v></x:c><x:c s="1"><x:v>0</x:v></x:c><x:c s="1"><x:v>1461.5</x:v></x:c></x:row>)"
        R"(<x:row r="5"><x:c r="B5"><x:v> 1e3 </x:v></x:c><x:c r="D5" t="b"><x:v>0</x:v></x:c></x:row>)"
        R"(</x:sheetData></x:worksheet>)");
    TXlReadOptions options;
    options.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    options.TimeFormat = QStringLiteral("HH:mm");
    // The package has no chart sheet part, so the reader has to skip that sheet by its
    // relationship type without opening the target. "Logs" is found by its id, not by its place in
    // the relationships.
    const auto book = OpenOk(WriteZip("other.xlsx", parts), options);
    ASSERT_TRUE(book);
    ASSERT_EQ(book->Count(), 1);  // the chart sheet holds no cells
    const TXlWorksheet &sheet = *book->Sheet(1);
    EXPECT_EQ(sheet.Name(), QStringLiteral("Logs"));
    EXPECT_CELL(sheet, 1, 1, Txt("plain"));
    EXPECT_CELL(sheet, 1, 2, Txt("bold part"));
    EXPECT_CELL(sheet, 1, 3, Txt("a\rb_x0041_"));
    EXPECT_CELL(sheet, 2, 1, Txt("inline"));
    EXPECT_CELL(sheet, 2, 2, Err("#DIV/0!"));
    // Date1904 makes serial 0 a valid day. The same cells under the 1900 system would give other
    // texts, so this also proves that the workbook setting reaches the cells.
    EXPECT_CELL(sheet, 2, 3, Txt("1904-01-01"));
    EXPECT_CELL(sheet, 2, 4, Txt("1908-01-01 12:00"));
    // The value is written with blanks around it and in exponent form; both have to be accepted.
    EXPECT_CELL(sheet, 5, 2, Num(1000));
    EXPECT_CELL(sheet, 5, 4, Bool(false));
    // The declared dimension sizes nothing: the used range is what is there.
    EXPECT_EQ(sheet.UsedRows(), 5);
    EXPECT_EQ(sheet.UsedCols(), 4);
    EXPECT_EQ(sheet.TextColumns(), (std::vector<int>{3, 4}));
}

// A cell of a file may hold more characters than a workbook program lets it
// hold: shared, inline and plain texts of any length are read whole, escapes
// decoded, never cut.
TEST_F(XlsxWorkbookTest, LongCellTextsAreReadWhole)
{
    // The first two lengths lie at and just past the most a spreadsheet program lets a cell hold,
    // the others far beyond it.
    for (const int length : {32767, 32768, 40000, 200000}) {
        SCOPED_TRACE(length);
        std::string text;
        for (int i = 0; i < length; ++i)
            text += char('a' + i % 26);
        // One character less plus an escaped tab: once decoded, the text has the full length
        // again, and its last character shows whether the end was cut or left undecoded.
        const std::string escaped = text.substr(0, size_t(length) - 1) + "_x0009_";
        Parts parts =
            MinimalPackage(Workbook(R"(<sheet name="Data" sheetId="1" r:id="rId1"/>)"),
                           Rels(Rel("rId1", kWorksheetRel, "worksheets/sheet1.xml") +
                                Rel("rId2",
                                    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings",
                                    "sharedStrings.xml")));
        // The second entry consists of two runs, so joining them gives a text one character longer
        // than the first.
        parts.emplace_back("xl/sharedStrings.xml",
                           R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>)" + text +
                               R"(</t></si><si><r><t>)" + text + R"(</t></r><r><t>+</t></r></si></sst>)");
        parts.emplace_back("xl/worksheets/sheet1.xml",
                           Sheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
                                 R"(<c r="C1" t="inlineStr"><is><t>)" +
                                 escaped + R"(</t></is></c><c r="D1" t="str"><v>)" + text + R"(</v></c></row>)"));
        const auto book = OpenOk(WriteZip("long.xlsx", parts));
        ASSERT_TRUE(book);
        const TXlWorksheet &sheet = *book->Sheet(1);
        const QString whole = QString::fromStdString(text);
        EXPECT_EQ(sheet.Cell(1, 1).Text, whole);
        EXPECT_EQ(sheet.Cell(1, 2).Text, whole + u'+');
        EXPECT_EQ(sheet.Cell(1, 3).Text, whole.left(length - 1) + u'\t');
        EXPECT_EQ(sheet.Cell(1, 4).Text, whole);
    }
}

TEST_F(XlsxWorkbookTest, RefusesWhatIsNoWorkbook)
{
    // The starting point for the refused files below: each differs from a readable package in one
    // respect, so its error can be traced to that difference.
    const Parts valid = OneSheetPackage(Sheet(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"));
    // Copies the package without the named part and leaves the original as it was, so the variants
    // do not affect each other.
    auto without = [&valid](const char *part) {
        Parts parts;
        for (const auto &p : valid)
            if (p.first != part)
                parts.push_back(p);
        return parts;
    };
    QByteArray zipBytes;
    {
        QFile file(WriteZip("valid.xlsx", valid));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        zipBytes = file.readAll();
    }
    // Only the signature of a compound file followed by zeros, 512 bytes in total: enough to be
    // recognized as the old format, but with nothing in it to read.
    const QString xls = WriteBytes("old.xls", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
    const QString xlsNamed =
        WriteBytes("renamed.xlsx", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
    const QString text = WriteBytes("notes.xlsx", "Depth;Value\n1;2\n");
    const QString empty = WriteBytes("empty.xlsx", "");
    // The directory of a zip stands at its end, so the first half of the file has lost it and no
    // longer counts as a zip at all.
    const QString truncated = WriteBytes("truncated.xlsx", zipBytes.left(zipBytes.size() / 2));
    const QString noWorkbook = WriteZip("noworkbook.xlsx", without("xl/workbook.xml"));
    const QString noTypes = WriteZip("notypes.xlsx", without("[Content_Types].xml"));
    const QString noSheet = WriteZip("nosheet.xlsx", without("xl/worksheets/sheet1.xml"));
    const QString noRels = WriteZip("norels.xlsx", without("xl/_rels/workbook.xml.rels"));
    const QString badXml = WriteZip("badxml.xlsx", OneSheetPackage("<worksheet><sheetData><row>"));
    // One past the last row of the grid, 1,048,576. The XFE in the next file is column 16385, one
    // past the last column, XFD.
    const QString farRow = WriteZip("farrow.xlsx", OneSheetPackage(Sheet(R"(<row r="1048577"><c><v>1</v></c></row>)")));
    const QString farCol =
        WriteZip("farcol.xlsx", OneSheetPackage(Sheet(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")));
    const QString noSheets = WriteZip("nosheets.xlsx", MinimalPackage(Workbook(""), Rels("")));

    const auto expectStarts = [](const QString &error, const QString &start) {
        EXPECT_TRUE(error.startsWith(start)) << error.toStdString();
    };
    // A compound file that holds no workbook, whatever its name.
    EXPECT_TRUE(
        OpenError(xls).startsWith(QStringLiteral("The Excel 97-2003 workbook (.xls) '%1' cannot be read: ").arg(xls)))
        << OpenError(xls).toStdString();
    // The content decides, not the extension: a compound file named .xlsx still gets the message
    // about the older format.
    EXPECT_TRUE(OpenError(xlsNamed).contains(QLatin1String("Excel 97-2003")));
    const QString textNamedXls = WriteBytes("notes.xls", "Depth;Value\n1;2\n");
    EXPECT_EQ(OpenError(textNamedXls),
              QStringLiteral("The file '%1' is not an Excel workbook (.xls or .xlsx).").arg(textNamedXls));
    // A file that is no zip, or that lacks the workbook or the content types part, is called no
    // workbook. Once those are present, any other defect counts as damage and gets the second kind
    // of message, which names the cause.
    for (const QString &junk : {text, empty, truncated, noWorkbook, noTypes})
        EXPECT_EQ(OpenError(junk), QStringLiteral("The file '%1' is not an Excel workbook (.xlsx).").arg(junk));
    const QString damaged = QStringLiteral("The workbook '%1' is damaged: ");
    expectStarts(OpenError(noSheet),
                 damaged.arg(noSheet) + QLatin1String("the part 'xl/worksheets/sheet1.xml' is missing"));
    expectStarts(OpenError(noRels), damaged.arg(noRels));
    expectStarts(OpenError(badXml), damaged.arg(badXml));
    expectStarts(OpenError(farRow), damaged.arg(farRow) + QLatin1String("the worksheet 'Data' has a row outside"));
    expectStarts(OpenError(farCol), damaged.arg(farCol) + QLatin1String("the worksheet 'Data' has a cell outside"));
    expectStarts(OpenError(noSheets), damaged.arg(noSheets) + QLatin1String("it holds no worksheet"));
    expectStarts(OpenError(Path("missing.xlsx")),
                 QStringLiteral("The file '%1' cannot be opened").arg(Path("missing.xlsx")));
}

TEST_F(XlsxWorkbookTest, RefusesWorkbooksUnpackingPastTheCap)
{
    // 2 MB of one repeated row packs into a few kilobytes.
    std::string rows;
    // 2u << 20 is 2,097,152 bytes, which at about 50 bytes a row makes some 40,000 rows.
    for (int r = 1; rows.size() < (2u << 20); ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c><v>1</v></c><c><v>2</v></c></row>";
    const QString path = WriteZip("bomb.xlsx", OneSheetPackage(Sheet(rows)));
    EXPECT_LT(QFileInfo(path).size(), 400 * 1024);
    TXlReadOptions options;
    // One MB lies below what the sheet unpacks to, and 4 MB above it. The same file is refused
    // under the first cap and read under the second, so the cap alone decides.
    options.MaxUnpackedBytes = 1 << 20;
    EXPECT_EQ(OpenError(path, options),
              QStringLiteral("The workbook '%1' is not read: its parts unpack to more than 1 MB, "
                             "more than a workbook of data holds.")
                  .arg(path));
    options.MaxUnpackedBytes = 4 << 20;
    const auto book = OpenOk(path, options);
    ASSERT_TRUE(book);
    EXPECT_GT(book->Sheet(1)->UsedRows(), 20000);
}

// The zip's local header and central directory state the part's unpacked
// size in four bytes each; both are made to state `size`.
void StateUnpackedSize(QByteArray &zipBytes, const std::string &part, uint32_t size)
{
    // Looks at each place where the signature occurs, skips records of other parts by comparing
    // the name, and writes the size lowest byte first. The search resumes 4 bytes on, behind the
    // signature just seen.
    const auto patch = [&](const char *signature, qsizetype nameOffset, qsizetype sizeOffset) {
        int patched = 0;
        for (qsizetype at = zipBytes.indexOf(signature); at >= 0; at = zipBytes.indexOf(signature, at + 4)) {
            if (zipBytes.mid(at + nameOffset, qsizetype(part.size())) != QByteArray::fromStdString(part))
                continue;
            for (int i = 0; i < 4; ++i)
                zipBytes[at + sizeOffset + i] = char((size >> (8 * i)) & 0xFF);
            ++patched;
        }
        // Exactly one match for each signature: none would leave the file unchanged and the test
        // without meaning, and a second would mean that other bytes had been altered.
        EXPECT_EQ(patched, 1) << signature;
    };
    // The offsets count from the signature. In the local header the size is at 22 and the name at
    // 30; in the central directory they are at 24 and 46.
    patch("PK\x03\x04", 30, 22);
    patch("PK\x01\x02", 46, 24);
}

TEST_F(XlsxWorkbookTest, APartUnpackingToAnotherSizeThanStatedIsRefused)
{
    std::string rows;
    for (int r = 1; rows.size() < 64 * 1024; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r) + "</v></c></row>";
    QByteArray zipBytes;
    {
        QFile file(WriteZip("honest.xlsx", OneSheetPackage(Sheet(rows))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        zipBytes = file.readAll();
    }
    // The untouched file must read first, so that the refusals below can only come from the
    // altered size.
    ASSERT_TRUE(OpenOk(Path("honest.xlsx")));
    // A header stating 1 KB does not let the sheet unpack past it, nor does
    // one stating more than the sheet holds pass unnoticed.
    for (const uint32_t stated : {1024u, uint32_t(Sheet(rows).size() + 100)}) {
        // Each round alters a fresh copy, so the second stated size is not patched over the first.
        QByteArray lying = zipBytes;
        StateUnpackedSize(lying, "xl/worksheets/sheet1.xml", stated);
        const QString path = WriteBytes("lying.xlsx", lying);
        EXPECT_EQ(OpenError(path), QStringLiteral("The workbook '%1' is damaged: the part 'xl/worksheets/sheet1.xml' "
                                                  "unpacks to another size than the file states.")
                                       .arg(path))
            << stated;
    }
}

TEST_F(XlsxWorkbookTest, SharedTextsAndCellsPastTheirCapsAreRefused)
{
    std::string sharedStrings = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    for (int i = 0; i < 100; ++i)
        sharedStrings += "<si><t>text " + std::to_string(i) + "</t></si>";
    sharedStrings += "</sst>";
    // Two sheets of 30 cells each.
    std::string rows;
    // The texts refer to shared entries 1 to 10, so row 10 has to read "text 10". Without
    // references the three cells of a row fall into columns 1 to 3.
    for (int r = 1; r <= 10; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c t=\"s\"><v>" + std::to_string(r) +
                "</v></c><c><v>1</v></c><c t=\"inlineStr\"><is><t>x</t></is></c></row>";
    Parts parts = MinimalPackage(
        Workbook(R"(<sheet name="One" sheetId="1" r:id="rId1"/><sheet name="Two" sheetId="2" r:id="rId2"/>)"),
        Rels(Rel("rId1", kWorksheetRel, "worksheets/sheet1.xml") + Rel("rId2", kWorksheetRel, "worksheets/sheet2.xml") +
             Rel("rId3", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings",
                 "sharedStrings.xml")));
    parts.emplace_back("xl/sharedStrings.xml", sharedStrings);
    parts.emplace_back("xl/worksheets/sheet1.xml", Sheet(rows));
    parts.emplace_back("xl/worksheets/sheet2.xml", Sheet(rows));
    const QString path = WriteZip("many.xlsx", parts);

    struct Case {
        int64_t maxSharedStrings;
        int64_t maxCells;
        QString error;  // empty: the workbook reads
    };
    const QString start = QStringLiteral("The workbook '%1' is not read: it holds more than ").arg(path);
    // The caps are inclusive: 100 texts under a cap of 100 and 60 cells under a cap of 60 still
    // read. The case with 30 fits the first sheet exactly and must fail on the second, so cells
    // are counted over the whole workbook.
    const std::vector<Case> cases = {
        {100, 60, {}},
        {99, 60, start + QStringLiteral("99 shared texts, more than the memory of this computer holds.")},
        {100, 59, start + QStringLiteral("59 cells, more than the memory of this computer holds.")},
        {100, 30, start + QStringLiteral("30 cells, more than the memory of this computer holds.")},
    };
    for (const Case &c : cases) {
        TXlReadOptions options;
        options.MaxSharedStrings = c.maxSharedStrings;
        options.MaxCells = c.maxCells;
        if (!c.error.isEmpty()) {
            EXPECT_EQ(OpenError(path, options), c.error);
            continue;
        }
        const auto book = OpenOk(path, options);
        ASSERT_TRUE(book);
        EXPECT_CELL(*book->Sheet(2), 10, 1, Txt("text 10"));
        EXPECT_CELL(*book->Sheet(2), 10, 3, Txt("x"));
    }
}

TEST_F(XlsxWorkbookTest, ManyColumnRangesMarkEachColumnOnce)
{
    // 20,000 text-formatted ranges over the whole width, and a few narrow ones.
    std::string cols = "<cols>";
    // Marking each range in full would take 20,000 * 16,384, about 328 million steps, for a file
    // this small. Columns already marked must therefore not be marked again.
    for (int i = 0; i < 20000; ++i)
        cols += R"(<col min="1" max="16384" style="1"/>)";
    // A narrow range in the plain format over columns 3 and 4. The count below still expects the
    // full width, so a later plain range does not take the text mark away.
    cols += R"(<col min="3" max="4" style="0"/></cols>)";
    Parts parts = OneSheetPackage(Sheet(R"(<row r="1"><c r="A1"><v>1</v></c></row>)", cols));
    parts.emplace_back("xl/styles.xml",
                       R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                       R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="49"/></cellXfs></styleSheet>)");
    // Replaces the workbook's relationships, the fourth part of MinimalPackage, because the styles
    // part is found only through an entry there.
    parts[3].second =
        Rels(Rel("rId1", kWorksheetRel, "worksheets/sheet1.xml") +
             Rel("rId2", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles", "styles.xml"));
    const QString path = WriteZip("cols.xlsx", parts);
    // The counter is shared by all sheets of the program and keeps running, so only the difference
    // across this one open says anything.
    const int64_t marksBefore = TXlSheetStore::TextColumnMarks;
    const auto book = OpenOk(path);
    ASSERT_TRUE(book);
    EXPECT_LE(TXlSheetStore::TextColumnMarks - marksBefore, TXlWorksheet::MaxCols);
    const std::vector<int> textColumns = book->Sheet(1)->TextColumns();
    ASSERT_EQ(textColumns.size(), size_t(TXlWorksheet::MaxCols));
    EXPECT_EQ(textColumns.back(), TXlWorksheet::MaxCols);
}

// ---- writing ------------------------------------------------------------------

void ExpectSameWorkbook(const TXlWorkbook &a, const TXlWorkbook &b)
{
    // An assertion in a helper ends only the helper, not the calling test. Here it keeps the loops
    // from asking for sheets that one of the workbooks does not have, and the size checks below do
    // the same for rows and columns.
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 1; i <= a.Count(); ++i) {
        const TXlWorksheet &x = *a.Sheet(i);
        const TXlWorksheet &y = *b.Sheet(i);
        SCOPED_TRACE(x.Name().toStdString());
        EXPECT_EQ(x.Name(), y.Name());
        EXPECT_EQ(x.TextColumns(), y.TextColumns());
        ASSERT_EQ(x.UsedRows(), y.UsedRows());
        ASSERT_EQ(x.UsedCols(), y.UsedCols());
        for (int r = 1; r <= x.UsedRows(); ++r)
            for (int c = 1; c <= x.UsedCols(); ++c)
                EXPECT_EQ(Describe(x.Cell(r, c)), Describe(y.Cell(r, c))) << r << "," << c;
    }
}

// The reader keeps whatever the writer writes that memory holds: its bound
// on cells is no count of its own below the writer's sheets (the workbook of
// two sheets of 1,000,001 rows of 10 columns reads), and a workbook past it
// is refused naming the bound and why.
TEST_F(XlsxWorkbookTest, WhatTheWriterWritesIsReadUpToWhatMemoryHolds)
{
    EXPECT_EQ(TXlReadOptions().MaxCells, XlCellsMemoryHolds());
    EXPECT_EQ(TXlReadOptions().MaxSharedStrings, XlCellsMemoryHolds());
    // Two sheets of 1,000,001 rows by 10 columns are 20,000,020 cells, more than the 1 << 24 =
    // 16,777,216 in the next check. Both figures depend on the memory of the machine running the
    // test.
    EXPECT_GE(XlCellsMemoryHolds(), int64_t(2) * 1'000'001 * 10);
    EXPECT_GT(XlCellsMemoryHolds(), int64_t(1) << 24) << "the bound that refused the writer's workbooks";

    // The same logic at a small scale: sheets of the writer's, texts and
    // numbers, read with the bound at their cells and one below.
    TXlWorkbook written;
    const int rows = 101;
    const int cols = 10;
    for (const char *name : {"One", "Two"}) {
        TXlWorksheet &sheet = written.AddSheet(QString::fromLatin1(name));
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                sheet.SetCell(r, c,
                              c == 1 ? TXlValue::FromText(QStringLiteral("text %1").arg(r))
                                     : TXlValue::FromNumber(r * 0.5 + c));
    }
    const QString path = Path("written.xlsx");
    QString error;
    ASSERT_TRUE(written.SaveAs(path, error)) << error.toStdString();
    // 2 * 101 * 10 gives 2020 cells. With the bound at 2020 the workbook reads, and at 2019 it is
    // refused.
    const int64_t cells = int64_t(2) * rows * cols;
    TXlReadOptions options;
    options.MaxCells = cells;
    const auto book = OpenOk(path, options);
    ASSERT_TRUE(book);
    ExpectSameWorkbook(written, *book);
    options.MaxCells = cells - 1;
    EXPECT_EQ(OpenError(path, options),
              QStringLiteral("The workbook '%1' is not read: it holds more than %2 cells, more than the memory of "
                             "this computer holds.")
                  .arg(path)
                  .arg(cells - 1));
}

TEST_F(XlsxWorkbookTest, SavedWorkbooksReadBackTheSame)
{
    TXlWorkbook book;
    TXlWorksheet &setup = book.AddSheet(QStringLiteral("SETUPGRD"));
    setup.SetCell(1, 1, Txt("Start Depth"));
    setup.SetCell(2, 1, Num(0));
    setup.SetCell(2, 2, Num(-45.25));
    setup.SetCell(2, 3, Num(1.0e-300));
    setup.SetCell(2, 4, Num(123456789.125));
    TXlWorksheet &lith = book.AddSheet(QStringLiteral("LTH_Lithology ÄÖ"));
    // Text columns are a property of the sheet, apart from its cells; ExpectSameWorkbook compares
    // them too. "007" keeps its zeros only as text.
    lith.SetTextColumn(4);
    lith.SetTextColumn(5);
    lith.SetCell(1, 1, Txt("Top"));
    lith.SetCell(2, 1, Num(1.5));
    lith.SetCell(2, 2, Bool(false));
    lith.SetCell(2, 4, Txt("007"));
    lith.SetCell(2, 5, Txt("  spaced  "));
    // A control character, a carriage return, a tab and a text in the shape of an escape, all in
    // one cell: they survive only if the writer's encoding and the reader's decoding match
    // exactly.
    lith.SetCell(3, 1, Txt("ctl\x01\r\nchars_x0041_\t"));
    lith.SetCell(3, 2, Txt("<&>\"'"));
    // Lies far from the other cells, so the comparison also covers the wide empty area between
    // them, up to row 200 and column 30.
    lith.SetCell(200, 30, Txt("far"));
    book.AddSheet(QStringLiteral("Empty"));
    // Moves "Empty" from last to first, so the saved file has to follow the order of the sheets
    // and not the order in which they were added.
    book.MoveSheet(3, 1);

    const QString path = Path("saved.xlsx");
    QString error;
    ASSERT_TRUE(book.SaveAs(path, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    const auto read = OpenOk(path);
    ASSERT_TRUE(read);
    ExpectSameWorkbook(book, *read);
    EXPECT_EQ(read->Sheet(1)->Name(), QStringLiteral("Empty"));
}

TEST_F(XlsxWorkbookTest, TextColumnsHoldTheirCellsAsText)
{
    TXlWorkbook book;
    TXlWorksheet &sheet = book.AddSheet(QStringLiteral("S"));
    sheet.SetTextColumn(2);
    sheet.SetCell(1, 1, Num(0.1));
    // The same number goes into a plain and a text column. Read back, the first is still a number
    // and the second the text "0.1"; a boolean in a text column becomes "TRUE".
    sheet.SetCell(1, 2, Num(0.1));
    sheet.SetCell(2, 2, Bool(true));
    sheet.SetCell(3, 2, Err("#REF!"));
    sheet.SetCell(4, 1, Err("#REF!"));  // errors are written as their texts
    QString error;
    ASSERT_TRUE(book.SaveAs(Path("text.xlsx"), error)) << error.toStdString();
    const auto read = OpenOk(Path("text.xlsx"));
    ASSERT_TRUE(read);
    const TXlWorksheet &back = *read->Sheet(1);
    EXPECT_CELL(back, 1, 1, Num(0.1));
    EXPECT_CELL(back, 1, 2, Txt("0.1"));
    EXPECT_CELL(back, 2, 2, Txt("TRUE"));
    EXPECT_CELL(back, 3, 2, Txt("#REF!"));
    EXPECT_CELL(back, 4, 1, Txt("#REF!"));
    EXPECT_EQ(back.TextColumns(), std::vector<int>{2});
}

// A text or an error without any characters is saved as an empty cell, in a
// text column and elsewhere, and the save is not taken for a cut one.
TEST_F(XlsxWorkbookTest, CellsWithoutTextSaveAsEmptyCells)
{
    TXlWorkbook book;
    TXlWorksheet &sheet = book.AddSheet(QStringLiteral("S"));
    sheet.SetTextColumn(2);
    // Row 1 gets the error without characters and row 2 the empty text, each in the plain column 1
    // and the text column 2, which gives the four combinations.
    const TXlValue values[] = {Err(""), Txt("")};
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 2; ++col)
            sheet.SetCell(row, col, values[row - 1]);
    // An ordinary value after the blank ones shows that the sheet was written on to its end.
    sheet.SetCell(3, 1, Num(4.5));
    QString error;
    ASSERT_TRUE(book.SaveAs(Path("blank.xlsx"), error)) << error.toStdString();
    const auto read = OpenOk(Path("blank.xlsx"));
    ASSERT_TRUE(read);
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 2; ++col)
            EXPECT_EQ(read->Sheet(1)->Cell(row, col).Kind, TXlValue::xvEmpty) << row << "," << col;
    EXPECT_CELL(*read->Sheet(1), 3, 1, Num(4.5));
}

// Saves in a child process whose files may not grow beyond limit bytes;
// gives "saved" or the error.
QByteArray SaveUnderFileSizeLimit(const TXlWorkbook &book, const QString &path, rlim_t limit)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    // The child must leave through _exit: returning would carry on the test run a second time, and
    // a normal exit would run the clean-up that belongs to the parent.
    if (child == 0) {
        ::close(channel[0]);
        // By default this signal ends a process that writes past the limit. Ignored, the write
        // fails with EFBIG instead, and SaveAs gets to report it as an error.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small {
            limit, limit
        };
        ::setrlimit(RLIMIT_FSIZE, &small);
        QString error;
        const QByteArray answer = book.SaveAs(path, error) ? QByteArray("saved") : error.toUtf8();
        (void)!::write(channel[1], answer.constData(), size_t(answer.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray answer;
    char buffer[512];
    // Reads until the pipe has no writer left, which works only because the parent closed its own
    // writing end first. When fork failed, nothing is read and the answer stays empty, which
    // matches neither "saved" nor an error text.
    for (ssize_t n; child > 0 && (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    ::close(channel[0]);
    // Collects the ended child, so that it does not linger in the process table.
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return answer;
}

// The library keeps a sheet's rows in a temporary file of its own until the
// end; a limit that cuts that file, while the packed archive still fits,
// must not give a workbook with a cut sheet in place of the old one.
TEST_F(XlsxWorkbookTest, ASheetCutInTheLibrarysTemporaryFileIsAFailedSave)
{
    TXlWorkbook book;
    TXlWorksheet &sheet = book.AddSheet(QStringLiteral("Data"));
    // Repeated text packs very well: the rows exceed the limit while unpacked, but the finished
    // archive stays far below it.
    for (int r = 1; r <= 5000; ++r) {
        sheet.SetCell(r, 1, Num(r * 0.5));
        sheet.SetCell(r, 2, Txt("clay, stiff, brown, with some fine sand"));
    }
    const QString path = Path("cut.xlsx");
    // Puts a file with known content at the target, so that the check below can tell whether the
    // failed save touched it.
    ASSERT_TRUE(QFile::copy(WriteBytes("old.bin", "old workbook"), path));

    const QString answer = QString::fromUtf8(SaveUnderFileSizeLimit(book, path, 256 * 1024));
    EXPECT_TRUE(answer.startsWith(QStringLiteral("Cannot save \"%1\": the written workbook is incomplete").arg(path)))
        << answer.toStdString();
    EXPECT_EQ(ReadAll(path), QByteArray("old workbook"));
    // Lists hidden files too, so a temporary file left beside the target under a name containing
    // "cut" would show up.
    EXPECT_EQ(QDir(m_folder.path()).entryList({QStringLiteral("*cut*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("cut.xlsx")});
}

// Saving goes through the checked writer: a full disk reads as any failed
// save, the old workbook stays, nothing is left beside it; a link at the name
// is replaced, never followed.
TEST_F(XlsxWorkbookTest, SaveAsKeepsTheRulesOfEverySave)
{
    TXlWorkbook book;
    TXlWorksheet &sheet = book.AddSheet(QStringLiteral("Data"));
    for (int r = 1; r <= 50; ++r)
        sheet.SetCell(r, 1, Txt("a text of some length to fill the sheet"));
    const QString path = Path("full.xlsx");
    ASSERT_TRUE(QFile::copy(WriteBytes("old.bin", "old workbook"), path));

    // A file-size limit makes the disk refuse the archive part-way, as a full disk would.
    const QByteArray answer = SaveUnderFileSizeLimit(book, path, 4096);
    // The limit of 4096 bytes is hit by the archive itself this time, so the message carries the
    // system's own text for the error.
    EXPECT_EQ(QString::fromUtf8(answer),
              QStringLiteral("Cannot save \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_EQ(ReadAll(path), QByteArray("old workbook"));
    EXPECT_EQ(QDir(m_folder.path()).entryList({QStringLiteral("*full*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("full.xlsx")});

    // The link points to a file with known content. After the save, the name must hold a regular
    // file with the workbook, and the file it pointed to must be unchanged.
    const QString elsewhere = WriteBytes("elsewhere.bin", "untouched");
    const QString link = Path("link.xlsx");
    ASSERT_TRUE(QFile::link(elsewhere, link));
    QString error;
    ASSERT_TRUE(book.SaveAs(link, error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(elsewhere), QByteArray("untouched"));
    ASSERT_TRUE(OpenOk(link));
}

TEST_F(XlsxWorkbookTest, SaveAsRefusesWhatNoFileCanHold)
{
    struct Case {
        std::vector<const char *> names;
        const char *path;
        const char *errorPart;
    };
    // Names that differ only in case count as the same, because lookup ignores case. The long name
    // has 32 characters, one more than allowed; the name of 31 digits checked at the end is still
    // valid.
    const std::vector<Case> cases = {
        {{}, "none.xlsx", "it has no worksheet"},
        {{"Data", "DATA"}, "twice.xlsx", "two sheets are named 'DATA'"},
        {{"a/b"}, "slash.xlsx", "'a/b' cannot be a sheet name"},
        {{"'quoted'"}, "quote.xlsx", "cannot be a sheet name"},
        {{""}, "blank.xlsx", "'' cannot be a sheet name"},
        {{"12345678901234567890123456789012"}, "long.xlsx", "cannot be a sheet name"},
        {{"Data"}, "no/such/folder/x.xlsx", "Cannot save"},
    };
    for (const Case &c : cases) {
        TXlWorkbook book;
        for (const char *name : c.names)
            book.AddSheet(QString::fromUtf8(name));
        QString error;
        EXPECT_FALSE(book.SaveAs(Path(c.path), error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << error.toStdString();
        // A refused save must not leave a file at the target, not even an empty or partial one.
        EXPECT_FALSE(QFile::exists(Path(c.path))) << c.path;
    }
    EXPECT_TRUE(TXlWorkbook::IsValidSheetName(QStringLiteral("CRV_Gamma Ray")));
    EXPECT_TRUE(TXlWorkbook::IsValidSheetName(QStringLiteral("1234567890123456789012345678901")));
}

}  // namespace
