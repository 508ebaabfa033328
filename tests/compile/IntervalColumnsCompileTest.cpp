// Lithology, description, fill, percentage, symbol, text, line, well, water
// level and picture columns: each column's records and text lines decoded and
// compared with what the table must give; and every body kind compiled from a
// missing, an empty and an entirely empty-celled table.

#include "CompileTestSupport.h"

#include "../shell/LocalFormatScope.h"
#include "compile/CompileLithology.h"
#include "compile/CompileRecords.h"
#include "data/ClassDefs.h"
#include "design/ldBarColumns.h"
#include "design/ldBodyLines.h"
#include "design/ldBodyText.h"
#include "design/ldCurveColumns.h"
#include "design/ldFillColumns.h"
#include "design/ldItemClasses.h"
#include "design/ldLithColumns.h"
#include "design/ldPatternSymbolColumns.h"
#include "design/ldStructureColumns.h"
#include "log/LVHeader.h"
#include "log/QDBodyCross.h"
#include "log/QDBodyCurves.h"
#include "log/QDBodyDescription.h"
#include "log/QDBodyItems.h"
#include "log/QDBodyLithology.h"
#include "log/QDBodyMarkers.h"
#include "log/QDBodyScale.h"
#include "log/QDBodyTexts.h"
#include "log/QDBodyWell.h"
#include "resources/HandMadeGif.h"
#include "support/TestFiles.h"
#include "platform/Paths.h"
#include "resources/EnRasterTools.h"
#include "resources/hxHtmlUnit.h"
#include "shell/DateFilter.h"

#include <QFile>

using namespace compiletest;

namespace {

// Fixture for the column tests. Each test fills tables in the shared data module, adds design
// items that refer to those tables by name through EntName, compiles, and decodes the packed
// records of the resulting column at fixed byte offsets.
class IntervalColumnsTest : public CompileTest {
protected:
    // A keyed interval row (lithology, fill, interbed, water level) of the table.
    template <class Row>
    Row &AddKeyed(TBaseDataList &table, const char *top, const char *base, const char *key)
    {
        // The depths go in as cell text, not as numbers, so a test can pass "" for an empty cell
        // or "x" for an unreadable one and see how the compiler treats the row. The row is
        // returned by reference so that the caller can set further fields in the same statement.
        auto &row = AddRow<Row>(table);
        Set(row.Top, top);
        Set(row.Base, base);
        row.Key = QString::fromUtf8(key);
        return row;
    }
};

// --- lithology ---------------------------------------------------------------------------------

struct InterbedCase {
    // The name becomes part of the test's name, so it has to be unique in the table and made only
    // of letters, digits and underscores.
    const char *name;
    TLithEntry interbed;
    // The keys of the whole list after the insertion, first painted first. A later entry covers an
    // earlier one, so the place of "coal" in this list is what each case checks.
    std::vector<const char *> order;
};

// The cases need no data module or design, because InsertInterbed works on a plain vector of
// entries.
class InterbedTest : public ::testing::TestWithParam<InterbedCase> {};

TEST_P(InterbedTest, GoesWhereItIsPaintedOverEverythingItLiesOn)
{
    // Three touching hosts cover 0 to 30 without a gap, so each case can be read off the depths:
    // sand ends where clay begins at 10, and clay ends where silt begins at 20.
    std::vector<TLithEntry> entries{{0, 10, QStringLiteral("sand"), {}},
                                    {10, 20, QStringLiteral("clay"), {}},
                                    {20, 30, QStringLiteral("silt"), {}}};
    // The vector is changed in place. The hosts keep their order among themselves and only the
    // interbed is fitted in.
    InsertInterbed(entries, GetParam().interbed);
    std::vector<std::string> keys;
    for (const TLithEntry &e : entries)
        keys.push_back(e.Key.toStdString());
    EXPECT_EQ(keys, std::vector<std::string>(GetParam().order.begin(), GetParam().order.end()));
}

// The interbed follows the last host it overlaps. Coal at 8 to 12 touches sand and clay and so
// comes after clay; at 8 to 22 it reaches into silt and comes last. At 10 to 11 it only meets the
// base of sand, which is no overlap, so it belongs to clay. Above all hosts it comes first, below
// them last.
const InterbedCase kInterbedCases[] = {
    {"InsideItsHost", {4, 6, QStringLiteral("coal"), {}}, {"sand", "coal", "clay", "silt"}},
    {"AboveEveryInterval", {-5, -1, QStringLiteral("coal"), {}}, {"coal", "sand", "clay", "silt"}},
    {"BelowEveryInterval", {40, 45, QStringLiteral("coal"), {}}, {"sand", "clay", "silt", "coal"}},
    {"AcrossTheNextInterval", {8, 22, QStringLiteral("coal"), {}}, {"sand", "clay", "silt", "coal"}},
    {"IntoTheNextInterval", {8, 12, QStringLiteral("coal"), {}}, {"sand", "clay", "coal", "silt"}},
    {"AtAHostsBase", {10, 11, QStringLiteral("coal"), {}}, {"sand", "clay", "coal", "silt"}},
};

// Without this name generator the cases would be reported by their index instead of by the place
// they describe.
INSTANTIATE_TEST_SUITE_P(Places, InterbedTest, ::testing::ValuesIn(kInterbedCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The lithology and the interbed table share the name "Log", which is how the beds find their
// column. The rows are entered out of depth order and one has no base, so the test covers sorting,
// weaving and dropping together.
TEST_F(IntervalColumnsTest, LithologyPatternWeavesInTheInterbedsOfItsName)
{
    auto &lith = AddTable("Log", qdLithology);
    AddKeyed<TLithologyData>(lith, "10", "20", "clay").Contact = QStringLiteral("DASH/1/0/0");
    AddKeyed<TLithologyData>(lith, "0", "10", "sand").Contact = QStringLiteral("SOLID/2/255/0");
    AddKeyed<TLithologyData>(lith, "20", "", "silt");
    auto &beds = AddTable("Log", qdInterbed);
    AddKeyed<TInterbedData>(beds, "4", "6", "coal");
    auto &profile = AddTable("Grain", qdPoint);
    // The profile points are also out of order, and the one at depth 8 has an unreadable value.
    // Only the first pair spells out its type; the list takes its element type from it.
    for (const auto &[depth, value] : {std::pair{"15", "3"}, {"5", "2"}, {"8", "x"}}) {
        auto &row = AddRow<TPointData>(profile);
        Set(row.Depth, depth);
        Set(row.Value, value);
    }
    auto &item = AddItem<TldLithology>();
    item.EntName = QStringLiteral("Log");
    item.Profile = true;
    item.ProfileName = QStringLiteral("Grain");
    item.ProfileRightVal = 5;
    auto &column = CompileSingle<TQDLithologyPattern>();
    // Each record is 24 bytes with doubles at 0, 8 and 16. The coal at 4 to 6 stands right after
    // its host at 0 to 10 and before the clay. The silt has no base and gets no record, unlike in
    // the description column, which keeps such a row.
    EXPECT_EQ(Doubles(column.Data, 24, {0, 8, 16}), (Rows{{0, 10, 0}, {4, 6, 0}, {10, 20, 0}}));
    EXPECT_EQ(column.DText, (QStringList{QStringLiteral("sand"), QStringLiteral("coal"), QStringLiteral("clay")}));
    // One contact per record, in record order. The interbed has none and still takes an empty
    // entry; without it the clay's contact would slip onto the coal.
    EXPECT_EQ(column.Contacts, (QStringList{QStringLiteral("SOLID/2/255/0"), QString(), QStringLiteral("DASH/1/0/0")}));
    // The profile has its own stream of 16-byte records, depth then value, sorted by depth. The
    // point at 8 is left out rather than written as zero.
    EXPECT_EQ(Doubles(column.ProfileStream, 16, {0, 8}), (Rows{{5, 2}, {15, 3}}));
    EXPECT_EQ(column.DataTop, 0);
    EXPECT_EQ(column.DataBase, 20);
    EXPECT_TRUE(column.Profile);
    EXPECT_EQ(column.ProfileRightVal, 5);
}

// Four rows in mixed order show what a description needs: a top is required, a base is not. The
// row without a top vanishes, while the one at 25 without a base stays and carries Null in the
// base field.
TEST_F(IntervalColumnsTest, LithologyDescriptionWritesTwoEscapedLinesPerInterval)
{
    auto &lith = AddTable("Log", qdLithology);
    auto &lower = AddKeyed<TLithologyData>(lith, "10", "20", "clay");
    lower.Description = QStringLiteral("stiff <grey>\r\nwith gravel");
    lower.Contact = QStringLiteral("DOT/1/0/0");
    AddKeyed<TLithologyData>(lith, "25", "", "note").Description = QStringLiteral("water strike");
    AddKeyed<TLithologyData>(lith, "", "5", "lost");
    AddKeyed<TLithologyData>(lith, "0", "10", "sand").Description = QStringLiteral("<b>fine</b>");
    auto &item = AddItem<TldDescription>();
    item.EntName = QStringLiteral("Log");
    item.IntDecimals = 2;
    item.ThickPrefix = QStringLiteral("T=");
    auto &column = CompileSingle<TQDLithologyDescription>();
    EXPECT_EQ(Doubles(column.Data, 24, {0, 8, 16}), (Rows{{0, 10, 0}, {10, 20, 0}, {25, Null, 0}}));
    EXPECT_EQ(column.DText, (QStringList{QStringLiteral("sand"), QStringLiteral("<b>fine</b>"), QStringLiteral("clay"),
                                         OneLine(EscapeForeignTags(lower.Description)), QStringLiteral("note"),
                                         QStringLiteral("water strike")}));
    EXPECT_FALSE(column.DText[3].contains(u'\n'));
    EXPECT_EQ(column.Contacts, (QStringList{QString(), QStringLiteral("DOT/1/0/0"), QString()}));
    EXPECT_EQ(column.DataTop, 0);
    // The deepest record has no base, so its top at 25 sets the lower end of the range, not the
    // clay's base at 20.
    EXPECT_EQ(column.DataBase, 25);
    EXPECT_EQ(column.IntDecimals, 2);
    EXPECT_EQ(column.ThickPrefix, QStringLiteral("T="));
}

TEST_F(IntervalColumnsTest, DescriptionsThatCannotBePlacedAreNamedInAWarning)
{
    // 300 strata in one metre on a log that ends there: most texts have no room.
    DNA().EndDepth = 1;
    auto &lith = AddTable("Log", qdLithology);
    // Six decimals make neighbours meet exactly: the base of row 0 and the top of row 1 are both
    // written "0.003333", and the last base is "1.000000", the end of the log. Cells of different
    // rounding would leave gaps or overlaps.
    for (int k = 0; k < 300; ++k) {
        const QByteArray top = QByteArray::number(k / 300.0, 'f', 6);
        const QByteArray base = QByteArray::number((k + 1) / 300.0, 'f', 6);
        AddKeyed<TLithologyData>(lith, top.constData(), base.constData(), "sand").Description =
            QStringLiteral("medium dense");
    }
    AddItem<TldDescription>().EntName = QStringLiteral("Log");
    // The compiler is run directly because the test is about its warnings. It is built after
    // EndDepth and the rows are set, since the settings are taken from DNA() at that moment.
    TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QString(), nullptr);
    compiler.Process();
    const QStringList warnings = compiler.Warnings();
    // All unplaced texts of a column are gathered in one warning instead of one per interval. The
    // checks match fragments only, because how many of the 300 find room is not fixed here.
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("The descriptions of "))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral(" of 300 intervals"))) << warnings[0].toStdString();
    // The run of unplaced intervals ends at the last one.
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("-1"))) << warnings[0].toStdString();

    // A column whose texts all fit says nothing.
    DNA().EndDepth = 100;
    // The rows have to go before the second run, as the same table and design item are used again;
    // otherwise the crowded strata would still be there beside the roomy one.
    lith.Clear();
    AddKeyed<TLithologyData>(lith, "0", "50", "sand").Description = QStringLiteral("fine");
    TQDCompiler roomy(data, design, LogCompileSettingsOf(DNA()), QString(), nullptr);
    roomy.Process();
    EXPECT_TRUE(roomy.Warnings().isEmpty()) << roomy.Warnings().join(u'\n').toStdString();
}

TEST_F(IntervalColumnsTest, WhetherADescriptionHasRoomDoesNotDependOnTheRunsPdfResolution)
{
    // Thirty lines that end near the log's base: every output shows one
    // layout, so the warning is the same whatever resolution the PDF takes.
    auto &lith = AddTable("Log", qdLithology);
    QString lines;
    for (int k = 0; k < 30; ++k)
        lines += QStringLiteral("line %1<br>").arg(k);
    AddKeyed<TLithologyData>(lith, "0", "114", "sand").Description = lines;
    AddItem<TldDescription>().EntName = QStringLiteral("Log");
    // Each call takes fresh settings from DNA() and changes only the PDF resolution in that copy.
    // The end depth must therefore be set before the call, and one resolution cannot leak into the
    // next run.
    const auto warningsFor = [&](int pdfDpi) {
        TLogCompileSettings settings = LogCompileSettingsOf(DNA());
        settings.PdfDpi = pdfDpi;
        TQDCompiler compiler(data, design, settings, QString(), nullptr);
        compiler.Process();
        return compiler.Warnings();
    };
    // The end depths lie on both sides of the interval's base at 114, where a small difference in
    // measured text height could tip the result. The test does not say at which depth the text
    // fits, only that 72 and 600 dpi give exactly the warnings of 300 dpi.
    for (double end : {100.0, 110.0, 112.0, 113.0, 114.0, 116.0}) {
        DNA().EndDepth = end;
        const QStringList at300 = warningsFor(300);
        EXPECT_EQ(warningsFor(72), at300) << end;
        EXPECT_EQ(warningsFor(600), at300) << end;
    }
}

TEST_F(IntervalColumnsTest, IntervalTextsAndSymbolsThatCannotBePlacedApartAreNamedInAWarning)
{
    // A hundred notes and samples in one metre: the texts and symbols crowd one another.
    DNA().EndDepth = 1;
    auto &texts = AddTable("Notes", qdIntervalText);
    auto &marks = AddTable("Samples", qdPtSymbol);
    // Writes count touching notes and one sample at the top of each. With 100 and 0.01 the last
    // note runs from 0.99 to 1.00 and the last sample sits at 0.99; with 5 and 20 the notes fill 0
    // to 100 and the last sample is at 80.
    const auto fill = [&](int count, double spacing) {
        for (int k = 0; k < count; ++k) {
            auto &note = AddRow<TIntervalTextData>(texts);
            Set(note.Top, QByteArray::number(k * spacing, 'f', 6).constData());
            Set(note.Base, QByteArray::number((k + 1) * spacing, 'f', 6).constData());
            note.Text = QStringLiteral("loose sand");
            auto &mark = AddRow<TPtSymbolData>(marks);
            Set(mark.Depth, QByteArray::number(k * spacing, 'f', 6).constData());
            mark.Symbol.SetSymbol(QStringLiteral("B/3/255/65280/Y"), u'/');
        }
    };
    fill(100, 0.01);
    // The text column is added before the symbol column, and the warnings are expected in that
    // same order.
    AddItem<TldIntervalText>().EntName = QStringLiteral("Notes");
    AddItem<TldSymbolColumn>(liBody, {2000, 0, 2200, 0}).EntName = QStringLiteral("Samples");
    TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QString(), nullptr);
    compiler.Process();
    const QStringList warnings = compiler.Warnings();
    ASSERT_EQ(warnings.size(), 2) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("The texts of "))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral(" of 100 intervals ("))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("automatic offset"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].startsWith(QStringLiteral("The symbols of "))) << warnings[1].toStdString();
    EXPECT_TRUE(warnings[1].contains(QStringLiteral(" of 100 points ("))) << warnings[1].toStdString();
    // The run of crowded records ends at the last one.
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("-1.00 ("))) << warnings[0].toStdString();
    // The two runs end at different depths because a note is named by its base, 1.00, while a
    // sample has only its depth, 0.99.
    EXPECT_TRUE(warnings[1].contains(QStringLiteral("-0.99 ("))) << warnings[1].toStdString();

    // Texts and symbols an inch apart (20 m at the log's scale) say nothing.
    DNA().EndDepth = 100;
    texts.Clear();
    marks.Clear();
    fill(5, 20.0);
    TQDCompiler roomy(data, design, LogCompileSettingsOf(DNA()), QString(), nullptr);
    roomy.Process();
    EXPECT_TRUE(roomy.Warnings().isEmpty()) << roomy.Warnings().join(u'\n').toStdString();
}

// The log file keeps the texts as lines, so a break left inside a description would read back as
// an extra line. "clay" would then move from index 2 to 3 and every later record would show the
// wrong text.
TEST_F(IntervalColumnsTest, TextsWithLineBreaksKeepLaterRecordsInPlaceAfterSavingTheLog)
{
    auto &lith = AddTable("Log", qdLithology);
    AddKeyed<TLithologyData>(lith, "0", "10", "sand").Description = QStringLiteral("line one\r\nline two");
    AddKeyed<TLithologyData>(lith, "10", "20", "clay").Description = QStringLiteral("last");
    AddItem<TldDescription>().EntName = QStringLiteral("Log");
    const QString file = home.filePath(QStringLiteral("breaks.QDT8"));
    {
        // The compiler lives only in this block, so what is checked below comes from the saved
        // file and not from the log in memory.
        TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QString(), nullptr);
        compiler.Process();
        ASSERT_TRUE(compiler.SaveLog(file));
    }
    TQDBaseList loaded(true);
    ASSERT_TRUE(loaded.LoadFromFile(file, LogLibraryFilesWhenNeeded(DNA()), nullptr));
    auto &column = *dynamic_cast<TQDLithologyDescription *>(loaded.Items(0));
    // Two records with two lines each. This must be an ASSERT, since the lines below index the
    // list and a shorter one would be read past its end.
    ASSERT_EQ(column.DText.size(), 4);
    EXPECT_EQ(column.DText[2], QStringLiteral("clay"));
    EXPECT_EQ(column.DText[3], QStringLiteral("last"));
}

// --- fills, percentages, symbols ---------------------------------------------------------------------

TEST_F(IntervalColumnsTest, FillWritesUsableIntervalsInTableOrder)
{
    // Fills are not sorted: the row at 5 to 8 was entered first and stays first. The row with the
    // unreadable base is dropped, and the line break in a key becomes a space so that each record
    // keeps exactly one text line.
    auto &fill = AddTable("Fill", qdFill);
    AddKeyed<TFillData>(fill, "5", "8", "grout");
    AddKeyed<TFillData>(fill, "0", "5", "sand\npack");
    AddKeyed<TFillData>(fill, "8", "x", "lost");
    auto &item = AddItem<TldFillColumn>();
    item.EntName = QStringLiteral("Fill");
    item.ldBrush = {bsHorizontal, clOlive};
    item.Foreground = clPurple;
    auto &column = CompileSingle<TQDFillColumn>();
    EXPECT_EQ(Doubles(column.Data, 16, {0, 8}), (Rows{{5, 8}, {0, 5}}));
    EXPECT_EQ(column.DText, (QStringList{QStringLiteral("grout"), QStringLiteral("sand pack")}));
    EXPECT_EQ(column.BrushStyle(), bsHorizontal);
    EXPECT_EQ(column.BrushColor(), clOlive);
    EXPECT_EQ(column.Pen().Color, clPurple);
}

// The record length depends on the table: 16 bytes for top and base plus 8 for each column name,
// so 32 here with two names. Every record must therefore hold a value for each name, even when its
// row does not.
TEST_F(IntervalColumnsTest, PercentageWritesOneValuePerColumnNameAndZeroForUnusableCells)
{
    // The list type is named because the column names are added through AddCol, which needs the
    // percentage list itself.
    auto &table = AddTable<TPercentDataList>("Grain", qdPercentage);
    table.AddCol(QStringLiteral("sand"));
    table.AddCol(QStringLiteral("clay"));
    auto &row = AddRow<TPercentData>(table);
    row.Values = TRow(2);
    Set(row.Top, "0");
    Set(row.Base, "2");
    Set(row.Values[0], "60");
    Set(row.Values[1], "some");
    // This row has one cell for two columns. The missing cell is written as 0, just like the
    // unreadable "some" in the row above, and the record keeps its full length.
    auto &short_ = AddRow<TPercentData>(table);
    short_.Values = TRow(1);
    Set(short_.Top, "2");
    Set(short_.Base, "4");
    Set(short_.Values[0], "100");
    AddItem<TldPatternPercent>().EntName = QStringLiteral("Grain");
    auto &column = CompileSingle<TQDPercent>();
    EXPECT_EQ(column.Names, (QStringList{QStringLiteral("sand"), QStringLiteral("clay")}));
    EXPECT_EQ(Doubles(column.Data, 32, {0, 8, 16, 24}), (Rows{{0, 2, 60, 0}, {2, 4, 100, 0}}));
}

// The row has good depths, so it is the lack of column names alone that keeps it from being
// written.
TEST_F(IntervalColumnsTest, PercentageWithoutColumnNamesWritesNothing)
{
    auto &table = AddTable<TPercentDataList>("Grain", qdPercentage);
    auto &row = AddRow<TPercentData>(table);
    Set(row.Top, "0");
    Set(row.Base, "2");
    AddItem<TldPatternPercent>().EntName = QStringLiteral("Grain");
    EXPECT_TRUE(CompileSingle<TQDPercent>().Data.isEmpty());
}

// Point and interval symbols share one 48-byte record: depth at 0, base at 8, the packed symbol
// from 16, and the size at 40. A point fills neither base nor size, and both hold Null.
TEST_F(IntervalColumnsTest, PointSymbolsHaveNoBaseAndNoSize)
{
    auto &table = AddTable("Marks", qdPtSymbol);
    auto &row = AddRow<TPtSymbolData>(table);
    Set(row.Depth, "7.5");
    row.Symbol.SetSymbol(QStringLiteral("B/3/255/65280/Y"), u'/');
    AddItem<TldSymbolColumn>().EntName = QStringLiteral("Marks");
    auto &column = CompileSingle<TQDSymbolColumn>();
    EXPECT_EQ(Doubles(column.Data, 48, {0, 8, 40}), (Rows{{7.5, Null, Null}}));
    // The symbol is unpacked again from its place at byte 16 and compared in its text form, so the
    // test does not depend on how its fields are laid out inside the record.
    const TSymbolRec stored = TQDSymbolColumn::SymbolAt(TRecordView(column.Data, 48).Bytes(0) + 16);
    EXPECT_EQ(stored.AsString(u'/'), row.Symbol.AsString(u'/'));
}

TEST_F(IntervalColumnsTest, IntervalSymbolSizesAreInInches)
{
    // The column stores inches whatever unit the user works in. A size of 2 stays 2 when Inches is
    // set; otherwise it counts as centimetres and is stored as about 0.787.
    for (const bool inches : {true, false}) {
        DNA().Inches = inches;
        // The fixture lives through both rounds, so the tables and items of the first must be
        // removed or the second would compile them as well.
        data.ClearLists();
        design.Clear();
        auto &table = AddTable("Marks", qdSymbol);
        auto &sized = AddRow<TSymbolData>(table);
        Set(sized.Top, "1");
        Set(sized.Base, "3");
        Set(sized.Size, "2");
        auto &bare = AddRow<TSymbolData>(table);
        Set(bare.Top, "4");
        Set(bare.Base, "");
        Set(bare.Size, "");
        AddItem<TldSymbolColumn>().EntName = QStringLiteral("Marks");
        auto &column = CompileSingle<TQDSymbolColumn>();
        const double size = inches ? 2 : 2 * 0.3937007874015748;
        EXPECT_EQ(Doubles(column.Data, 48, {0, 8, 40}), (Rows{{1, 3, size}, {4, Null, Null}})) << inches;
        // The symbol without a base still extends the range by its top, 4, past the base of the
        // sized one at 3.
        EXPECT_EQ(column.DataBase, 4);
    }
}

// --- texts -------------------------------------------------------------------------------------------

TEST_F(IntervalColumnsTest, PointTextsAreEscapedAndPointValuesShownInTheUsersFormat)
{
    // The scope makes the decimal separator a comma while the column turns numbers into text,
    // which is why 2.5 is expected as "2,5".
    const LocalFormatScope german(GermanFormatSettings());
    auto &texts = AddTable("Notes", qdPointText);
    auto &note = AddRow<TPointTextData>(texts);
    Set(note.Depth, "3");
    note.Text = QStringLiteral("a <odd> note");
    auto &values = AddTable("GR", qdPoint);
    auto &point = AddRow<TPointData>(values);
    // The point's cells are given as numbers, so the German format can only affect the text that
    // comes out, not the reading of what goes in.
    point.Depth.SetValue(4, fkReal);
    point.Value.SetValue(2.5, fkReal);
    // The same kind of column takes either table: point texts give their escaped text, and a table
    // of point values gives each value written as text.
    AddItem<TldTextColumn>().EntName = QStringLiteral("Notes");
    AddItem<TldTextColumn>().EntName = QStringLiteral("GR");
    log = Compile();
    auto &first = *dynamic_cast<TQDTextColumn *>(log->Items(0));
    auto &second = *dynamic_cast<TQDTextColumn *>(log->Items(1));
    EXPECT_EQ(Doubles(first.Data, 8, {0}), (Rows{{3}}));
    EXPECT_EQ(first.DText, QStringList{EscapeForeignTags(note.Text)});
    EXPECT_EQ(second.DText, QStringList{QStringLiteral("2,5")});
}

// Interval texts keep the markup they know, and interval values are written in the user's number
// format. The third item names a table that does not exist; it still gets a column, so the log's
// items keep matching those of the design.
TEST_F(IntervalColumnsTest, IntervalTextFromTextsAndFromValues)
{
    const LocalFormatScope german(GermanFormatSettings());
    auto &texts = AddTable("Units", qdIntervalText);
    auto &unit = AddRow<TIntervalTextData>(texts);
    Set(unit.Top, "0");
    Set(unit.Base, "4");
    unit.Text = QStringLiteral("<i>Till</i>");
    auto &values = AddTable("Moist", qdInterval);
    auto &value = AddRow<TIntervalData>(values);
    value.Top.SetValue(1, fkReal);
    value.Base.SetValue(2, fkReal);
    value.Value.SetValue(2.5, fkReal);
    AddItem<TldIntervalText>().EntName = QStringLiteral("Units");
    AddItem<TldIntervalText>().EntName = QStringLiteral("Moist");
    AddItem<TldIntervalText>().EntName = QStringLiteral("Missing");
    log = Compile();
    auto &fromTexts = *dynamic_cast<TQDIntervaltext *>(log->Items(0));
    auto &fromValues = *dynamic_cast<TQDIntervaltext *>(log->Items(1));
    auto &missing = *dynamic_cast<TQDIntervaltext *>(log->Items(2));
    EXPECT_EQ(Doubles(fromTexts.Data, 16, {0, 8}), (Rows{{0, 4}}));
    EXPECT_EQ(fromTexts.DText, QStringList{QStringLiteral("<i>Till</i>")});
    EXPECT_EQ(fromValues.DText, QStringList{QStringLiteral("2,5")});
    // A column that met no depth keeps its reversed starting range, top far above base. Any real
    // depth would narrow it, so these values show that nothing was taken up.
    EXPECT_EQ(missing.DataTop, 1e27);
    EXPECT_EQ(missing.DataBase, -1e27);
}

TEST_F(IntervalColumnsTest, VerticalTextIsEscaped)
{
    auto &texts = AddTable("Zones", qdVerticalText);
    auto &zone = AddRow<TIntervalTextData>(texts);
    Set(zone.Top, "5");
    Set(zone.Base, "50");
    zone.Text = QStringLiteral("Zone <A>");
    // This row has a top but no base. A vertical text needs the interval's full length, so the row
    // gets neither a record nor a text line.
    auto &skipped = AddRow<TIntervalTextData>(texts);
    Set(skipped.Top, "60");
    auto &item = AddItem<TldVerticalText>();
    item.EntName = QStringLiteral("Zones");
    item.Background = clYellow;
    item.Down = false;
    auto &column = CompileSingle<TQDVerticalText>();
    EXPECT_EQ(Doubles(column.Data, 16, {0, 8}), (Rows{{5, 50}}));
    EXPECT_EQ(column.DText, QStringList{EscapeForeignTags(zone.Text)});
    EXPECT_EQ(column.FillType(), TQDFillType::ftStock);
    EXPECT_EQ(column.BrushColor(), clYellow);
    EXPECT_FALSE(column.Down);
}

// --- lines, wells, water levels ---------------------------------------------------------------------------

TEST_F(IntervalColumnsTest, HorizontalLineWithoutARightDepthIsLevel)
{
    // The three rows are a sloping line, one without a right depth and one without a left. The
    // left depth is required; a missing right one takes its value, so "20" and "" become 20 and
    // 20, a level line.
    auto &table = AddTable("Tops", qdHorzLine);
    const std::tuple<const char *, const char *, const char *> rows[] = {{"10", "12", "DASH/1/255/0"},
                                                                         {"20", "", "SOLID/2/0/0"},
                                                                         {"", "30", "lost"}};
    for (const auto &[left, right, line] : rows) {
        auto &row = AddRow<THorizLineData>(table);
        Set(row.Left(), left);
        Set(row.Right(), right);
        row.Line = QString::fromUtf8(line);
    }
    auto &item = AddItem<TldHorzLine>();
    item.EntName = QStringLiteral("Tops");
    item.ldPen.MakePen(psDot, clRed, 2, 1.2);
    item.AutoInterval = true;
    item.Interval = 25;
    auto &column = CompileSingle<TQDHorzLIne>();
    EXPECT_EQ(Doubles(column.Data, 16, {0, 8}), (Rows{{10, 12}, {20, 20}}));
    // The line styles stay paired with the records: the style of the dropped row is left out too.
    EXPECT_EQ(column.DText, (QStringList{QStringLiteral("DASH/1/255/0"), QStringLiteral("SOLID/2/0/0")}));
    EXPECT_EQ(column.DataTop, 10);
    EXPECT_EQ(column.DataBase, 20);
    EXPECT_DOUBLE_EQ(column.LineAmp, 1.2);
    EXPECT_EQ(column.Pen(), (TPen{clRed, 2, psDot}));
    EXPECT_TRUE(column.AutoInterval);
}

// The second row lacks its outer diameter and is dropped whole, although its other cells are good.
// The first lacks only the offset, which becomes 0. Each record is five doubles, 40 bytes.
TEST_F(IntervalColumnsTest, WellConstructionNeedsBothDiametersAndDefaultsTheOffset)
{
    auto &table = AddTable("Well", qdWellConstruction);
    const std::array<const char *, 5> rows[] = {{"0", "10", "2", "4", ""},
                                                {"10", "20", "2", "", "1"},
                                                {"20", "30", "2", "6", "0.5"}};
    for (const auto &cells : rows) {
        auto &row = AddRow<TWellConstructionData>(table);
        Set(row.Top, cells[0]);
        Set(row.Base, cells[1]);
        Set(row.InnerDiam, cells[2]);
        Set(row.OuterDiam, cells[3]);
        Set(row.Offset, cells[4]);
        row.Key = QStringLiteral("casing");
        row.Description = QStringLiteral("PVC <40>");
    }
    auto &item = AddItem<TldWellColumn>();
    item.EntName = QStringLiteral("Well");
    item.Leaders.MakePen(psDash, clGray, 2, 0);
    item.Split = 40;
    auto &column = CompileSingle<TQDWellColumn>();
    EXPECT_EQ(Doubles(column.Data, 40, {0, 8, 16, 24, 32}), (Rows{{0, 10, 2, 4, 0}, {20, 30, 2, 6, 0.5}}));
    const QString description = EscapeForeignTags(QStringLiteral("PVC <40>"));
    // Two lines for each record, the key and then the escaped description. Two of the three rows
    // were written, so there are four lines and not six.
    EXPECT_EQ(column.DText,
              (QStringList{QStringLiteral("casing"), description, QStringLiteral("casing"), description}));
    EXPECT_EQ(column.Pen(), (TPen{clGray, 2, psDash}));
    EXPECT_EQ(column.Split, 40);
}

// The first level is dated 45000.5, halfway through day 45000. With UseTime off only the day
// counts, so it passes the exact date 45000, and the level of day 45010 is filtered out.
TEST_F(IntervalColumnsTest, WaterLevelsPassTheDateFilterAndKeepTheColumnsRange)
{
    auto &table = AddTable("Water", qdWaterLevel);
    AddKeyed<TWaterLevelData>(table, "12", "", "upper").SampleDate = 45000.5;
    AddKeyed<TWaterLevelData>(table, "30", "40", "lower").SampleDate = 45010;
    auto &item = AddItem<TldAquifer>();
    item.EntName = QStringLiteral("Water");
    item.Fill = TQDFillType::ftNone;
    item.Foreground = clBlue;
    TTimeDateFilter filter(DNA());
    filter.FilterType = ftExact;
    filter.UseTime = false;
    filter.ExactDate = 45000;
    auto &column = CompileSingle<TqdAquifer>(&filter);
    EXPECT_EQ(Doubles(column.Data, 16, {0, 8}), (Rows{{12, Null}}));
    EXPECT_EQ(column.DText, QStringList{QStringLiteral("upper")});
    // An untouched column gives the values to compare with. The level at 12 was written and yet
    // the range is unchanged, so water levels do not extend the depths the column reports.
    const TqdAquifer fresh;
    EXPECT_EQ(column.DataTop, fresh.DataTop);
    EXPECT_EQ(column.DataBase, fresh.DataBase);
    EXPECT_EQ(column.FillType(), TQDFillType::ftNone);
    EXPECT_EQ(column.SymbolColor, clBlue);
}

// A table with the item's name and a usable row is present on purpose: the compiled line still
// takes just its pen, margin setting and rectangle from the design item.
TEST_F(IntervalColumnsTest, VerticalBodyLineTakesOnlyItsSettings)
{
    auto &item = AddItem<TldVertLine>(liBody, {1500, 0, 1500, 0});
    item.EntName = QStringLiteral("Tops");
    item.IgnoreMargins = true;
    item.ldPen.MakePen(psDashDot, clNavy, 3, 2.0);
    auto &tops = AddTable("Tops", qdHorzLine);
    Set(AddRow<THorizLineData>(tops).Left(), "5");
    auto &line = CompileSingle<TQDVertLine>();
    EXPECT_TRUE(line.IgnoreMargins);
    EXPECT_EQ(line.Pen(), (TPen{clNavy, 3, psDashDot}));
    EXPECT_EQ(line.BoundRect(), (TRect{1500, 0, 1500, 0}));
}

// --- pictures ------------------------------------------------------------------------------------------

class PictureColumnTest : public IntervalColumnsTest {
protected:
    // Gives the picture tests one small real image, 6 by 4 pixels, in a project folder of its own,
    // and a table whose file names are relative to that folder.
    void SetUp() override
    {
        IntervalColumnsTest::SetUp();
        DNA().ProjectFolder = home.path();
        QImage picture(6, 4, QImage::Format_RGB32);
        picture.fill(Qt::green);
        ASSERT_TRUE(picture.save(home.filePath(QStringLiteral("core.png"))));
        auto &table = AddTable("Cores", qdBitmap);
        // Of the four rows two can be used: the file "gone.png" does not exist and the third row
        // names none. The last row repeats the first file, which shows whether pictures are
        // counted per row or per file.
        const std::tuple<const char *, const char *, const char *> rows[] = {{"0", "5", "core.png"},
                                                                             {"5", "8", "gone.png"},
                                                                             {"8", "9", ""},
                                                                             {"10", "15", "core.png"}};
        for (const auto &[top, base, name] : rows) {
            auto &row = AddRow<TBitmapData>(table);
            Set(row.Top, top);
            Set(row.Base, base);
            row.Filename = QString::fromUtf8(name);
            row.HeaderPixels = 1;
            row.FooterPixels = 3;
        }
    }
};

// With Imbed off a record holds the header and footer pixels at 16 and 20 and the picture's number
// at 24. The position at 32 stays 0, as no picture bytes are kept, and the text lines carry one
// full path per record.
TEST_F(PictureColumnTest, LinkedPicturesAreFoundInTheProjectFolder)
{
    auto &item = AddItem<TldRasterColumn>();
    item.EntName = QStringLiteral("Cores");
    item.Imbed = false;
    auto &column = CompileSingle<TQDBitmapColumn>();
    const QString full = IncludeTrailingPathDelimiter(home.path()) + QStringLiteral("core.png");
    const TRecordView view(column.Data, 48);
    ASSERT_EQ(view.Count(), 2);
    EXPECT_EQ(Doubles(column.Data, 48, {0, 8}), (Rows{{0, 5}, {10, 15}}));
    EXPECT_EQ(view.Int32(0, 16), 1);
    EXPECT_EQ(view.Int32(0, 20), 3);
    EXPECT_EQ(view.Int32(1, 24), 1);
    EXPECT_EQ(view.Int64(1, 32), 0);
    EXPECT_EQ(column.DText, (QStringList{full, full}));
    // Compiling also changes the source data: the bare name in the row is replaced by the full
    // path that was found.
    auto *first = dynamic_cast<TBitmapData *>(data.FindDataList(QStringLiteral("Cores"), ldBMPCol)->Items(0));
    EXPECT_EQ(first->Filename, full);
    EXPECT_EQ(column.DataTop, 0);
    EXPECT_EQ(column.DataBase, 15);
}

// With Imbed on the pictures' bytes stand one after another in ImbeddedPicts, and each record
// gives the start at 32 and the length at 40. The second picture starts where the first ends, so
// its start equals the first one's size. A file used twice is stored twice, and no paths are
// written.
TEST_F(PictureColumnTest, EmbeddedPicturesAreKeptInTheColumn)
{
    auto &item = AddItem<TldRasterColumn>();
    item.EntName = QStringLiteral("Cores");
    item.Imbed = true;
    auto &column = CompileSingle<TQDBitmapColumn>();
    const TRecordView view(column.Data, 48);
    ASSERT_EQ(view.Count(), 2);
    const qint64 size = view.Int64(0, 40);
    EXPECT_GT(size, 0);
    EXPECT_EQ(view.Int32(0, 24), 0);
    EXPECT_EQ(view.Int64(0, 32), 0);
    EXPECT_EQ(view.Int32(1, 24), 1);
    EXPECT_EQ(view.Int64(1, 32), size);
    EXPECT_EQ(column.ImbeddedPicts.size(), 2 * size);
    EXPECT_TRUE(column.DText.isEmpty());
    EXPECT_EQ(column.Picture(1).size(), QSize(6, 4));
}

// Kept pictures are read by the program's picture loader, GIF included; one
// that cannot be loaded is reported and gets no record.
TEST_F(PictureColumnTest, GifPicturesAreKeptAndOnesThatCannotBeLoadedAreReported)
{
    // The second file is the same GIF cut to its first 20 bytes, so it exists and is found but
    // cannot be decoded. That sets it apart from a missing file.
    const std::pair<const char *, QByteArray> files[] = {{"scan.gif", SmallGif()}, {"cut.gif", SmallGif().left(20)}};
    auto &table = AddTable("Scans", qdBitmap);
    double top = 0;
    for (const auto &[name, bytes] : files) {
        ASSERT_TRUE(WriteTestFile(home.filePath(QString::fromUtf8(name)), bytes));
        auto &row = AddRow<TBitmapData>(table);
        Set(row.Top, QByteArray::number(top).constData());
        Set(row.Base, QByteArray::number(top + 5).constData());
        row.Filename = QString::fromUtf8(name);
        top += 5;
    }
    auto &item = AddItem<TldRasterColumn>();
    item.EntName = QStringLiteral("Scans");
    item.Imbed = true;
    // The answer has to be ready before the compile, which reports the broken picture to the user
    // while it runs.
    ui->reply(mrOk);
    auto &column = CompileSingle<TQDBitmapColumn>();
    ASSERT_EQ(TRecordView(column.Data, 48).Count(), 1);
    const QImage kept = column.Picture(0);
    ASSERT_EQ(kept.size(), QSize(3, 2));
    EXPECT_EQ(kept.pixel(1, 1), SmallGifPixel(1, 1));
    // Exactly one message, so the good picture is not reported, and the one that failed is named
    // by its file.
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].contains(QStringLiteral("cut.gif]."))) << ui->messages()[0].toStdString();
}

// --- every body kind without data ---------------------------------------------------------------------------

// The body kinds the compiler writes, each with an item naming the table "T".
void AddEveryBodyColumn(TldBaseList &design)
{
    // The list is kept by hand. A body kind that is not entered here is not covered by the tests
    // without data.
    for (DesignType kind : {ldLith,      ldLithDesc, ldScaleBar, ldCurve,        ldHistogram, ldFillCol,    ldTextCol,
                            ldPatPerc,   ldSymCol,   ldBodyLine, ldBMPCol,       ldWellCol,   ldHistValues, ldVertText,
                            ldCrossFill, ldHorzLine, ldTadpole,  ldIntervalText, ldAquifer,   ldFracture}) {
        std::unique_ptr<TldBase> item = CreateItemOfKind(kind, &design, nullptr, liBody);
        item->EntName = QStringLiteral("T");
        // A cross fill lies between two curves and names them in fields of its own, so both must
        // point to "T" as well.
        if (auto *cross = dynamic_cast<TldCrossFill *>(item.get()))
            cross->EntName_1 = cross->EntName_2 = QStringLiteral("T");
        // An automatic scale takes its limits from the data, which makes it the case where a curve
        // without data needs limits from elsewhere; the test below expects 0 and 100.
        if (auto *curve = dynamic_cast<TldCurve *>(item.get()))
            curve->ScaleStyle = ssAutomatic;
        // The list takes over the raw pointer, and release() keeps the unique_ptr from freeing the
        // item at the end of the round.
        design.Add(item.release());
    }
}

// The parameter comes in through WithParamInterface because the fixture already derives from the
// test class; TestWithParam would bring in that base a second time.
class NoDataTest : public IntervalColumnsTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoDataTest, EveryBodyColumnCompilesWithoutRecords)
{
    // 0: no tables; 1: every kind of table, empty; 2: every kind of table with a new, empty row.
    if (GetParam() > 0) {
        // All tables get the same name, "T", so an item can find its data only by the kind of
        // table. The three kinds skipped here get no table in any of the runs.
        for (TQDData kind : AllQDData) {
            if (kind == qdBase || kind == qdNote || kind == qdText)
                continue;
            TBaseDataList *table = data.AddNewList(QStringLiteral("T"), QString(), kind);
            if (GetParam() == 2)
                table->AddData(DataItemClasses[kind].NewItem());
        }
    }
    AddEveryBodyColumn(design);
    log = Compile();
    // Every item must give a column even when its table is missing, so that both lists stay in
    // step. This is an ASSERT because the loop below relies on a compiled log.
    ASSERT_EQ(log->Count(), design.Count());
    for (int i = 0; i < log->Count(); ++i) {
        auto *column = dynamic_cast<TQDBodyRect *>(log->Items(i));
        if (!column)
            continue;  // the vertical body line
        SCOPED_TRACE(column->ClassName().toStdString());
        EXPECT_TRUE(column->Data.isEmpty());
        EXPECT_TRUE(column->DText.isEmpty());
        // The starting range is still in place, which also shows that the empty cells of run 2
        // were not taken for depth 0.
        EXPECT_EQ(column->DataTop, 1e27);
        EXPECT_EQ(column->DataBase, -1e27);
        if (auto *curve = dynamic_cast<TQDCurve *>(column)) {
            EXPECT_EQ(curve->DataMin, 0);
            EXPECT_EQ(curve->DataMax, 100);
        }
    }
}

// The three values select the stages described in the test: no table, an empty table, and a table
// with one blank row.
INSTANTIATE_TEST_SUITE_P(Tables, NoDataTest, ::testing::Values(0, 1, 2));

}  // namespace
