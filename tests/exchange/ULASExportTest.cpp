/*
 * Checks the export of borehole data to LAS 2.0 text files, from single header lines to the bytes
 * on disk, with the helpers that judge null values, decimals, comments and the data's own step. An
 * export test builds a TQDDataModule in memory, lists the wanted curves and hands both to a
 * TLASExport, whose InitData lays out the depth grid before ExportLas fills it and writes the
 * file. Results are read either from the grid, where a gap is NoValue, or from the file, where it
 * is the null text. The fixture's exports share one path in a temporary folder, so a later one
 * replaces an earlier one.
 */
#include "exchange/ULASExport.h"

#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "platform/Paths.h"

#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <optional>
#include <string>

namespace {

// Marks a grid cell without data. The file never shows this constant by itself: it shows the null
// text given to InitData, so tests of cells compare with NoValue and tests of lines with
// "-999.25".
const double NoValue = LasNoValue;
// Stands for an empty cell in the row lists below, for a depth as well as for a value.
const std::optional<double> none;

// An empty optional is stored as empty text instead of a number, which keeps "no value" apart from
// a measured 0.
void setReal(TFloatValue &cell, std::optional<double> value)
{
    if (value)
        cell.SetValue(*value, fkReal);
    else
        cell.SetValue(QString());
}

// A point table of (depth, value) pairs; an empty optional is an empty cell.
void addPoints(TQDDataModule &module, const QString &name, const QString &group,
               std::initializer_list<std::pair<std::optional<double>, std::optional<double>>> rows)
{
    // The rows go into the table in the order given, without sorting, so a test can hand over
    // samples out of depth order on purpose.
    TBaseDataList *table = module.AddNewList(name, group, qdPoint);
    for (const auto &[depth, value] : rows) {
        auto item = std::make_unique<TPointData>();
        setReal(item->Depth, depth);
        setReal(item->Value, value);
        table->AddData(std::move(item));
    }
}

// The percentage test borrows this type for its top and base alone and leaves value at 0.
struct IntervalRow {
    double top, base, value;
};

// Intervals may overlap, and their order here matters: where two hold the same depth, the tests
// expect the one added first.
void addIntervals(TQDDataModule &module, const QString &name, std::initializer_list<IntervalRow> rows)
{
    TBaseDataList *table = module.AddNewList(name, QString(), qdInterval);
    for (const IntervalRow &row : rows) {
        auto item = std::make_unique<TIntervalData>();
        item->Top.SetValue(row.top, fkReal);
        item->Base.SetValue(row.base, fkReal);
        item->Value.SetValue(row.value, fkReal);
        table->AddData(std::move(item));
    }
}

// Puts a depth record in front of the given curves, so that a record's index in the list is also
// its column in the grid: the first curve passed in is column 1. The size of the list is therefore
// the column count InitData needs.
TDataRecList curves(std::initializer_list<TDataRec> recs)
{
    TDataRecList list;
    list.push_back(std::make_unique<TDataRec>(QStringLiteral("Depth"), QString(), qdBase));
    // The elements of an initializer list are const and cannot be moved from, so each record is
    // copied.
    for (const TDataRec &rec : recs)
        list.push_back(std::make_unique<TDataRec>(rec));
    return list;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and no
// out.las left from another one.
class LasExportTest : public ::testing::Test {
protected:
    QString path() const { return m_folder.filePath(QStringLiteral("out.las")); }

    // Runs a whole export on the grid and returns the writer for its cells.
    std::unique_ptr<TLASExport> run(const TQDDataModule &module, const TDataRecList &list, double start, double stop,
                                    double step, bool closest = false, const TMNEMRecList &info = {})
    {
        // The two numbers are the decimals of depths and of values: with 2 and 3 a row reads "
        // 5.00 1.500".
        auto writer = std::make_unique<TLASExport>(path(), 2, 3);
        // The grid has to exist before ExportLas fills it. The first flag is Positive Depth, the
        // second chooses CR LF line ends, which lines() relies on, and the last argument counts
        // the depth column too.
        writer->InitData(start, stop, step, QStringLiteral("-999.25"), true, true, QStringLiteral("M"),
                         int(list.size()));
        writer->ExportLas(module, list, info, closest);
        return writer;
    }

    // Copies one column out of the grid, column 0 being the depths. Because it is a copy, a test
    // may pass the writer of a temporary run() and still compare the cells afterwards.
    std::vector<double> column(const TLASExport &writer, int col) const
    {
        std::vector<double> cells;
        for (int row = 0; row < writer.OutRowCnt; ++row)
            cells.push_back(writer.Cell(col, row));
        return cells;
    }

    // A file that cannot be opened gives the same empty array as an empty file, so a test that
    // expects text fails cleanly when nothing was written.
    QByteArray bytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Splits at CR LF only. For a writer set to plain line feeds the whole file would come back as
    // one element, which is why those tests search bytes() instead.
    QStringList lines() const { return QString::fromLatin1(bytes()).split(QStringLiteral("\r\n")); }
    // The lines after "~ASCII Data Block", without the empty text after the last line end.
    QStringList dataLines() const
    {
        QStringList all = lines();
        // Without the heading indexOf gives -1 and the cut starts at 0, so the whole file is
        // returned and the comparison fails with the header in view.
        all = all.mid(all.indexOf(QStringLiteral("~ASCII Data Block")) + 1);
        if (!all.isEmpty() && all.back().isEmpty())
            all.pop_back();
        return all;
    }

    TestHome m_home;
    QTemporaryDir m_folder;
};

// ---------------------------------------------------------------------------
// Header lines
// ---------------------------------------------------------------------------

TEST(LasHeaderLineTest, DataInColumn13AndTheColonInColumn42)
{
    // Short names are padded to four characters and the data starts after 12, as in "VERS.
    // 2.0". "LONGMNEMONIC.OHMM" already takes 17, so its data follows one blank later while the
    // colon stays in column 42. Data running past that column is kept whole and pushes the colon
    // to the right. Blanks around a unit go, and "gr-1 api" loses its hyphen and blank as well as
    // its small letters.
    struct Case {
        const char *mnemonic, *units, *data, *description, *expected;
    } cases[] = {
        {"VERS", "", "2.0", "CWLS Log ASCII Standard (LAS) - Version 2.0",
         "VERS.       2.0                          :CWLS Log ASCII Standard (LAS) - Version 2.0"},
        {"STRT", " M ", "400.00", "Start Depth", "STRT.M      400.00                       :Start Depth"},
        {"x", "FT", "", "", "X   .FT                                  :"},
        {"gr-1 api", "GAPI", "", "Gamma", "GR1API.GAPI                              :Gamma"},
        {"LONGMNEMONIC", "OHMM", "0", "", "LONGMNEMONIC.OHMM 0                      :"},
        {"WELL", "", "A very long well name that runs past the colon column", "Well Name",
         "WELL.       A very long well name that runs past the colon column:Well Name"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LASHeaderLine(QString::fromUtf8(c.mnemonic), QString::fromUtf8(c.units), QString::fromUtf8(c.data),
                                QString::fromUtf8(c.description)),
                  QString::fromUtf8(c.expected))
            << c.mnemonic;
}

TEST(LasHeaderLineTest, RecordsTakeAnIdentifierInCapitalsAndTheSectionLetter)
{
    // The section is given as the word "well" and kept as the single letter W. "COMPANYNAME.u" is
    // 13 characters long, one too many for the data to start in its usual column, so a single
    // blank separates them.
    const TMNEMRec rec(QStringLiteral("Company name"), QStringLiteral("u"), QStringLiteral("Corvane"),
                       QStringLiteral("Operator"), QStringLiteral("well"));
    EXPECT_EQ(rec.Mnemonic, QStringLiteral("COMPANYNAME"));
    EXPECT_EQ(rec.Section, QChar(u'W'));
    // Unlike the mnemonic, the unit keeps its small letter.
    EXPECT_EQ(rec.Units, QStringLiteral("u"));
    EXPECT_EQ(rec.LASFormat(), QStringLiteral("COMPANYNAME.u Corvane                    :Operator"));
}

TEST_F(LasExportTest, SectionsBannerAndVersionLines)
{
    TQDDataModule module;
    addPoints(module, QStringLiteral("GR"), QString(), {{0.0, 1.0}, {10.0, 2.0}});
    TMNEMRecList info;
    // The last argument decides which block a record is written to: C for curves, W for the well,
    // P for parameters. The blocks follow in the file's own order, so the well record comes out
    // before the two curves listed ahead of it.
    info.push_back(std::make_unique<TMNEMRec>("Depth", "M", "", "Depth", "C"));
    info.push_back(std::make_unique<TMNEMRec>("GR", "GAPI", "", "Gamma", "C"));
    info.push_back(std::make_unique<TMNEMRec>("WELL", "", "Kestrel-1", "Well Name", "W"));
    info.push_back(std::make_unique<TMNEMRec>("BHT", "DEGC", "88", "Bottom hole temperature", "P"));
    // Built by hand and not with run(), because the date has to be set between construction and
    // export.
    TLASExport writer(path(), 2, 3);
    // The banner carries this date; fixing it keeps the expected text the same on whatever day the
    // test runs.
    writer.WrittenOn = QDate(2026, 12, 14);
    writer.InitData(0, 10, 5, QStringLiteral("-999.25"), true, true, QStringLiteral("M"), 2);
    writer.ExportLas(module, curves({{"GR", "", qdPoint}}), info, false);

    // One '#' and 77 dashes make 78 characters, the same width at which comments are wrapped in
    // the ~Other block.
    const QString rule = QLatin1Char('#') + QString(77, u'-');
    const QString dashes = QStringLiteral("#----------     ------------              ------------------------------");
    // The whole file is compared, so blanks count. No column width is set here, so the titles
    // stand at their natural width and the line of dashes below them shrinks to "#" and two
    // blanks. The row at 5 lies halfway between the samples 1 at 0 and 2 at 10 and gets 1.500. The
    // empty text at the end is what the split leaves after the last line end.
    const QStringList expected = {
        rule,
        "# LAS 2.0 file written by Quendal 8 on 2026-12-14",
        rule,
        "~Version Information",
        "VERS.       2.0                          :CWLS Log ASCII Standard (LAS) - Version 2.0",
        "WRAP.       NO                           :One line per depth step",
        rule,
        "~Well Information Block",
        "#MNEM.UNIT        DATA TYPE               Information",
        dashes,
        "WELL.       Kestrel-1                    :Well Name",
        rule,
        "~Curve Information Block",
        "#MNEM.UNIT         API Code               Curve Description",
        dashes,
        "DEPTH.M                                  :Depth",
        "GR  .GAPI                                :Gamma",
        rule,
        "~Parameter Information Block",
        "#MNEM.UNIT            Value               Description",
        dashes,
        "BHT .DEGC   88                           :Bottom hole temperature",
        rule,
        "#Depth GR",
        "#  ",
        "~ASCII Data Block",
        " 0.00 1.000",
        " 5.00 1.500",
        " 10.00 2.000",
        "",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(LasExportTest, WellSectionAlwaysCurveAndParameterSectionsOnlyWithRecords)
{
    // No tables, no header records, no comments and no curve besides the depth: what is still
    // written is the fixed part of the header.
    TQDDataModule module;
    run(module, curves({}), 0, 1, 1);
    const QStringList written = lines();
    EXPECT_TRUE(written.contains(QStringLiteral("~Well Information Block")));
    EXPECT_FALSE(written.contains(QStringLiteral("~Curve Information Block")));
    EXPECT_FALSE(written.contains(QStringLiteral("~Parameter Information Block")));
    EXPECT_FALSE(written.contains(QStringLiteral("~Other Information Block")));
}

// ---------------------------------------------------------------------------
// The depth grid
// ---------------------------------------------------------------------------

TEST_F(LasExportTest, GridRowsRunFromStartTowardsStopAndNeverPastIt)
{
    // The row count is the number of whole steps that fit, plus one: 0 to 100 by 30 gives 0, 30,
    // 60, 90. In doubles 0.3 / 0.1 comes out just below 3, so cutting the quotient off would lose
    // the fourth row; the count has to allow for rounding.
    struct Case {
        double start, stop, step;
        int rows;
        double first, second, last;
    } cases[] = {
        {0, 100, 10, 11, 0, 10, 100},    {0, 100, 30, 4, 0, 30, 90},  // 120 would lie past Stop
        {0, -100, 10, 11, 0, -10, -100},                              // a data file of negative depths
        {100, 0, 10, 11, 100, 90, 0},                                 // an upward grid
        {0, 100, -10, 11, 0, 10, 100},                                // the step's sign does not matter
        {0, 0.3, 0.1, 4, 0, 0.1, 0.3},   {400, 1800, 0.25, 5601, 400, 400.25, 1800},
    };
    for (const Case &c : cases) {
        TLASExport writer(path(), 2, 2);
        writer.InitData(c.start, c.stop, c.step, QStringLiteral("-999.25"), true, true, QStringLiteral("M"), 2);
        // The checks below index the first, second and last row, so a wrong count has to end the
        // test here.
        ASSERT_EQ(writer.OutRowCnt, c.rows) << c.start << " " << c.stop << " " << c.step;
        EXPECT_DOUBLE_EQ(writer.Cell(0, 0), c.first);
        EXPECT_DOUBLE_EQ(writer.Cell(0, 1), c.second);
        // Compared exactly, unlike the two above. Three steps of 0.1 multiplied out give
        // 0.30000000000000004, yet the last row must be 0.3 itself.
        EXPECT_EQ(writer.Cell(0, c.rows - 1), c.last);
        // InitData already fills the value columns with NoValue, so a cell no curve reaches needs
        // no further care during the export.
        EXPECT_EQ(writer.Cell(1, c.rows - 1), NoValue);
    }
}

TEST_F(LasExportTest, GridsThatCannotBeBuiltAreRefusedBeforeAllocating)
{
    // 0 to 10,000,000 by 1 is one row more than allowed. The quotient of 1e300 and 1e-300
    // overflows to infinity, so it has to be compared with the limit before it is turned into an
    // integer. NaN is unequal to everything, 0 included, and a plain test for a zero step would
    // let it pass.
    struct Case {
        double start, stop, step;
        int cols;
        const char *message;
    } cases[] = {
        {0, 10'000'000, 1, 2, "The depth range and step would give more than 10,000,000 rows."},
        {0, 1e300, 1e-300, 2, "The depth range and step would give more than 10,000,000 rows."},
        {0, 100, 0, 2, "Enter a valid starting and stopping depth and step interval."},
        {0, 100, NAN, 2, "Enter a valid starting and stopping depth and step interval."},
        {0, INFINITY, 1, 2, "Enter a valid starting and stopping depth and step interval."},
        {0, 100, 1, 0, "A LAS file needs at least the depth column."},
    };
    for (const Case &c : cases) {
        TLASExport writer(path(), 2, 2);
        try {
            writer.InitData(c.start, c.stop, c.step, QStringLiteral("-999.25"), true, true, QStringLiteral("M"),
                            c.cols);
            ADD_FAILURE() << "accepted " << c.stop << " " << c.step;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
        // After a refusal the output is still empty, so the limits are tested before memory is
        // taken for the rows.
        EXPECT_TRUE(writer.Output.empty());
    }
    // The counterpart of the first case above: one step less gives exactly 10,000,000 rows and is
    // accepted. A single column keeps the memory for them small.
    TLASExport writer(path(), 2, 2);
    writer.InitData(0, 9'999'999, 1, QStringLiteral("-999.25"), true, true, QStringLiteral("M"),
                    1);  // exactly the most rows allowed
    EXPECT_EQ(writer.OutRowCnt, 10'000'000);
}

// ---------------------------------------------------------------------------
// Resampling
// ---------------------------------------------------------------------------

TEST_F(LasExportTest, PointColumnsTakeTheNearestOrInterpolatedValueInsideTheSampledRangeOnly)
{
    TQDDataModule module;
    // The second row has a value but no depth and is passed over: its 99 turns up in neither
    // result. Each row also asks for a neighbour on both sides, so 2.5 stays empty although the
    // sample at 5 is near, and so does 20 below the last sample at 17.5.
    addPoints(module, QStringLiteral("GR"), QStringLiteral("Logs"),
              {{5.0, 10.0}, {none, 99.0}, {15.0, 30.0}, {17.5, 50.0}});
    // Rows 0, 2.5, ... 20: above the first sample, on it, between, on the last, below it.
    const std::vector<double> closest = {NoValue, NoValue, 10, 10, 30, 30, 30, 50, NoValue};
    // Between 10 at depth 5 and 30 at depth 15 the row at 7.5 is a quarter of the way down and
    // gets 10 + 20 / 4 = 15.
    const std::vector<double> interpolated = {NoValue, NoValue, 10, 15, 20, 25, 30, 50, NoValue};
    EXPECT_EQ(column(*run(module, curves({{"GR", "Logs", qdPoint}}), 0, 20, 2.5, true), 1), closest);
    EXPECT_EQ(column(*run(module, curves({{"gr", "LOGS", qdPoint}}), 0, 20, 2.5, false), 1), interpolated)
        << "names match ignoring case";
    EXPECT_EQ(column(*run(module, curves({{"GR", "Other", qdPoint}}), 0, 20, 2.5, false), 1),
              std::vector<double>(9, NoValue))
        << "the group must match too";
}

TEST_F(LasExportTest, NearestTieGoesToTheSampleFurtherAlongTheGrid)
{
    // From 10 to 10.5 by 1 the grid has the single row 10, exactly halfway between the samples.
    // The nearest value is then that of 15, which is 3, and the interpolated one the mean, 2.
    TQDDataModule module;
    addPoints(module, QStringLiteral("GR"), QString(), {{5.0, 1.0}, {15.0, 3.0}});
    EXPECT_EQ(column(*run(module, curves({{"GR", "", qdPoint}}), 10, 10.5, 1, true), 1), std::vector<double>{3});
    EXPECT_EQ(column(*run(module, curves({{"GR", "", qdPoint}}), 10, 10.5, 1, false), 1), std::vector<double>{2});
}

TEST_F(LasExportTest, UpwardGridsAndNegativeDepthsSampleTheSameCurve)
{
    TQDDataModule down, negative;
    // The same curve is stored twice, with depths growing downwards and as negative numbers. Its
    // slope changes at 10, so a row taken from the wrong pair of samples shows up in the result.
    addPoints(down, QStringLiteral("GR"), QString(), {{0.0, 0.0}, {10.0, 10.0}, {20.0, 40.0}});
    addPoints(negative, QStringLiteral("GR"), QString(), {{0.0, 0.0}, {-10.0, 10.0}, {-20.0, 40.0}});
    const TDataRecList list = curves({{"GR", "", qdPoint}});
    // Start lies below Stop, so the rows run 20, 15, 10, 5, 0 and the values come out deepest
    // first; at 15 it is the mean of 40 and 10.
    EXPECT_EQ(column(*run(down, list, 20, 0, 5), 1), (std::vector<double>{40, 25, 10, 5, 0}));
    EXPECT_EQ(column(*run(negative, list, 0, -20, 5), 1), (std::vector<double>{0, 5, 10, 25, 40}));
    // Samples out of order in the table are taken in depth order.
    TQDDataModule shuffled;
    addPoints(shuffled, QStringLiteral("GR"), QString(), {{20.0, 40.0}, {0.0, 0.0}, {10.0, 10.0}});
    EXPECT_EQ(column(*run(shuffled, list, 0, 20, 5), 1), (std::vector<double>{0, 5, 10, 25, 40}));
}

TEST_F(LasExportTest, ASampleWithoutAValueIsAGapNoRowIsFilledAcross)
{
    TQDDataModule module;
    // An empty value differs from an empty depth: the sample stays in the curve and breaks it.
    // Were it dropped, 0 and 20 would become neighbours and the row at 5 would be interpolated to
    // 5.
    addPoints(module, QStringLiteral("GR"), QString(), {{0.0, 4.0}, {10.0, none}, {20.0, 8.0}});
    for (bool closest : {true, false}) {
        SCOPED_TRACE(closest ? "closest" : "interpolated");
        EXPECT_EQ(column(*run(module, curves({{"GR", "", qdPoint}}), 0, 20, 5, closest), 1),
                  (std::vector<double>{4, NoValue, NoValue, NoValue, 8}));
    }
}

TEST_F(LasExportTest, RowsInAGapWiderThanTheTablesOwnSpacingGetNoValue)
{
    // Sampled every metre from 0 to 4 and from 10 to 14: nothing was measured between.
    TQDDataModule module;
    TBaseDataList *table = module.AddNewList(QStringLiteral("GR"), QString(), qdPoint);
    // Each value is ten times its depth, so the expected numbers can be read off the depth of the
    // row.
    for (double depth : {0, 1, 2, 3, 4, 10, 11, 12, 13, 14}) {
        auto item = std::make_unique<TPointData>();
        item->Depth.SetValue(depth, fkReal);
        item->Value.SetValue(depth * 10, fkReal);
        table->AddData(std::move(item));
    }
    const TDataRecList list = curves({{"GR", "", qdPoint}});
    for (bool closest : {true, false}) {
        SCOPED_TRACE(closest ? "closest" : "interpolated");
        // 0 to 14 by 0.5 gives 29 rows, and the depth of a row is half its index: rows[7] is 3.5
        // and rows[20] is 10.
        const std::vector<double> rows = column(*run(module, list, 0, 14, 0.5, closest), 1);
        ASSERT_EQ(rows.size(), 29u);
        EXPECT_EQ(rows[6], 30) << "on a sample";
        EXPECT_EQ(rows[7], closest ? 40 : 35) << "between two samples one spacing apart";
        EXPECT_EQ(rows[8], 40);
        // These rows are the depths 4.5 to 9.5, strictly inside the gap. The samples on its edges,
        // rows 8 and 20, keep their values, and even the nearest-value choice does not reach into
        // it from 4 or 10.
        for (size_t row = 9; row <= 19; ++row)
            EXPECT_EQ(rows[row], NoValue) << "depth " << row * 0.5;
        EXPECT_EQ(rows[20], 100);
        EXPECT_EQ(rows[21], closest ? 110 : 105);
    }
    // Steps that vary around the usual spacing are no gap.
    TQDDataModule uneven;
    // The steps are 1, 1.2, 0.8 and 1.3, so a rule that called any step above the usual one a gap
    // would blank rows that were in fact measured on both sides.
    addPoints(uneven, QStringLiteral("GR"), QString(),
              {{0.0, 0.0}, {1.0, 10.0}, {2.2, 22.0}, {3.0, 30.0}, {4.3, 43.0}});
    const std::vector<double> rows = column(*run(uneven, list, 0, 4.3, 1.3, false), 1);
    const std::vector<double> expected = {0, 13, 26, 39};
    ASSERT_EQ(rows.size(), expected.size());
    // The values are interpolated from depths such as 1.3 that doubles hold only roughly, so they
    // are compared with a tolerance.
    for (size_t row = 0; row < rows.size(); ++row)
        EXPECT_NEAR(rows[row], expected[row], 1e-9) << "depth " << row * 1.3;
}

TEST_F(LasExportTest, IntervalAndPercentageColumnsTakeTheFirstIntervalHoldingTheRow)
{
    TQDDataModule module;
    // At 10 the first two intervals meet and the third overlaps them; the first added wins, giving
    // 1. At 25 only the third is left and its base still counts as inside, giving 3, while 30 lies
    // in none.
    addIntervals(module, QStringLiteral("Porosity"), {{0, 10, 1}, {10, 20, 2}, {5, 25, 3}});
    auto *percent =
        static_cast<TPercentDataList *>(module.AddNewList(QStringLiteral("Grain"), QString(), qdPercentage));
    // The fields are stored in this order and the curves below ask for Clay before Sand, so a
    // column has to be found by its field name and not by its place.
    for (const char *field : {"Sand", "Silt", "Clay"})
        percent->AddCol(QString::fromLatin1(field));
    for (const IntervalRow &row : {IntervalRow{0, 0.3, 0}, IntervalRow{0.3, 20, 0}}) {
        // The item is made with as many values as the table has fields, since the loop below fills
        // them by the same index.
        auto item = std::make_unique<TPercentData>(3);
        item->Top.SetValue(row.top, fkReal);
        item->Base.SetValue(row.base, fkReal);
        // The interval from 0 gets 10, 20, 30 for Sand, Silt and Clay, the one from 0.3 gets 40,
        // 50, 60, so a cell shows both its interval and its field.
        for (int i = 0; i < 3; ++i)
            item->Values[i].SetValue(row.top * 100 + 10 * (i + 1), fkReal);
        percent->AddData(std::move(item));
    }
    const auto writer =
        run(module,
            curves({{"Clay", "Grain", qdPercentage}, {"Porosity", "", qdInterval}, {"Sand", "Grain", qdPercentage}}), 0,
            30, 5);
    EXPECT_EQ(column(*writer, 1), (std::vector<double>{30, 60, 60, 60, 60, NoValue, NoValue}));
    EXPECT_EQ(column(*writer, 2), (std::vector<double>{1, 1, 1, 2, 2, 3, NoValue}));
    EXPECT_EQ(column(*writer, 3), (std::vector<double>{10, 40, 40, 40, 40, NoValue, NoValue}));
    // A row at 0.3 on a grid of tenths is held by the interval ending there.
    const auto tenths = run(module, curves({{"Sand", "Grain", qdPercentage}}), 0, 0.4, 0.1);
    EXPECT_EQ(column(*tenths, 1), (std::vector<double>{10, 10, 10, 10, 40}));
}

TEST_F(LasExportTest, TadpoleAndFractureColumnsByTheNameAfterTheTable)
{
    TQDDataModule module;
    auto *tadpoles = module.AddNewList(QStringLiteral("Tad"), QString(), qdTadpole);
    auto *fractures = module.AddNewList(QStringLiteral("Frac"), QString(), qdFracture);
    // Each property starts from its own number and grows with the depth, the colour excepted, so a
    // mix-up of columns or rows changes the result.
    for (double depth : {0.0, 10.0}) {
        auto tadpole = std::make_unique<TTadpoleData>();
        tadpole->Depth.SetValue(depth, fkReal);
        tadpole->Azimuth.SetValue(100 + depth, fkReal);
        tadpole->Dip.SetValue(20 + depth, fkReal);
        tadpole->Value.SetValue(1 + depth, fkReal);
        tadpole->Color = 255;
        tadpoles->AddData(std::move(tadpole));
        auto fracture = std::make_unique<TFractureData>();
        fracture->Depth.SetValue(depth, fkReal);
        fracture->Radius.SetValue(3 + depth, fkReal);
        fracture->Aperture().SetValue(0.5 + depth, fkReal);
        fractures->AddData(std::move(fracture));
    }
    // For these tables the record's name is the table, an underscore and the value wanted, and its
    // group is the table with the underscore. "tad_color" shows that case is ignored here too; the
    // colour comes out as the plain number 255.
    const auto writer = run(module,
                            curves({{"Tad_Azimuth", "Tad_", qdTadpole},
                                    {"Tad_Dip", "Tad_", qdTadpole},
                                    {"tad_color", "Tad_", qdTadpole},
                                    {"Tad_Value", "Tad_", qdTadpole},
                                    {"Frac_Radius", "Frac_", qdFracture},
                                    {"Frac_Aperture", "Frac_", qdFracture}}),
                            0, 10, 10);
    const std::vector<std::vector<double>> expected = {{100, 110}, {20, 30}, {255, 255}, {1, 11}, {3, 13}, {0.5, 10.5}};
    for (int col = 1; col <= 6; ++col)
        EXPECT_EQ(column(*writer, col), expected[size_t(col - 1)]) << "column " << col;

    // The message names only the part after the table, "Strike". A misspelt value is an error, not
    // a column of nulls.
    try {
        run(module, curves({{"Tad_Strike", "Tad_", qdTadpole}}), 0, 10, 10);
        ADD_FAILURE() << "an unknown value name was accepted";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid curve \"Strike\"."));
    }
}

TEST_F(LasExportTest, OrientationPairHoldsTheLastStationAtOrAboveEachRow)
{
    TQDDataModule module;
    auto *survey = module.AddNewList(QStringLiteral("Survey"), QString(), qdOrientation);
    // The azimuth is the depth plus 1 and the dip a tenth of the depth, so a cell tells which
    // station it came from.
    for (double depth : {0.0, 30.0, 60.0, 90.0}) {
        auto station = std::make_unique<TOrientationData>();
        station->Depth.SetValue(depth, fkReal);
        station->Azimuth.SetValue(depth + 1, fkReal);
        station->Dip.SetValue(depth / 10, fkReal);
        survey->AddData(std::move(station));
    }
    // A grid starting below several stations takes the right one at once.
    const auto writer =
        run(module, curves({{"Azimuth", "Survey", qdOrientation}, {"Dip", "Survey", qdOrientation}}), 65, 100, 10);
    // The rows are 65, 75, 85 and 95. The first three lie below the station at 60 and hold its 61;
    // the last has passed 90 and holds 91. Nothing is interpolated between stations, unlike point
    // curves.
    EXPECT_EQ(column(*writer, 1), (std::vector<double>{61, 61, 61, 91}));
    EXPECT_EQ(column(*writer, 2), (std::vector<double>{6, 6, 6, 9}));

    // A survey table without stations has nothing to hold, and the export goes through with nulls
    // instead of failing.
    TQDDataModule empty;
    empty.AddNewList(QStringLiteral("Survey"), QString(), qdOrientation);
    const auto nothing =
        run(empty, curves({{"Azimuth", "Survey", qdOrientation}, {"Dip", "Survey", qdOrientation}}), 0, 10, 10);
    EXPECT_EQ(column(*nothing, 1), (std::vector<double>{NoValue, NoValue}));
}

// ---------------------------------------------------------------------------
// The data block
// ---------------------------------------------------------------------------

TEST_F(LasExportTest, FixedWidthsRightAlignValuesTitlesAndNulls)
{
    TQDDataModule module;
    addPoints(module, QStringLiteral("GR"), QString(), {{400.0, 12.5}, {401.0, -3.25}});
    // The module has no table called ILD; its column is still written, filled with the null text.
    TDataRecList list = curves({{"GR", "", qdPoint}, {"ILD", "", qdPoint}});
    // A width includes the blank in front of the column: at 10 the depth " -400.0000" fills it
    // exactly, and at 8 the value is padded to "   12.50". The titles and dashes follow the same
    // widths, with the '#' taking the first character.
    list[0]->ColWidth = 10;
    list[1]->ColWidth = 8;
    list[2]->ColWidth = 10;
    TLASExport writer(path(), 4, 2);
    // Positive Depth is off here, which is why 400 is written as -400.
    writer.InitData(400, 401, 1, QStringLiteral("-999.25"), false, true, QStringLiteral("M"), 3);
    writer.ExportLas(module, list, {}, true);
    const QStringList all = lines();
    EXPECT_TRUE(all.contains(QStringLiteral("#    Depth      GR       ILD")));
    EXPECT_TRUE(all.contains(QStringLiteral("# -------- ------- ---------")));
    EXPECT_EQ(dataLines(), QStringList({" -400.0000   12.50   -999.25", " -401.0000   -3.25   -999.25"}));
}

TEST_F(LasExportTest, NumbersAreRoundedExactlyAndReadBackAsWritten)
{
    struct Case {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {2.675, 2, "2.67"},  // 2.67499999999999982236431605997495353221893310546875
        {0.125, 2, "0.12"},  // an exact half goes to the even neighbour
        {0.1 + 0.2, 4, "0.3000"},
        {1e-5, 4, "0.0000"},
        {-0.0004, 3, "-0.000"},
        {123456789.123456789, 9, "123456789.123456791"},
        {1e20, 0, "100000000000000000000"},
        {0.1, 17, "0.10000000000000001"},
    };
    for (const Case &c : cases) {
        TQDDataModule module;
        addPoints(module, QStringLiteral("V"), QString(), {{0.0, c.value}});
        TLASExport writer(path(), 1, c.decimals);
        // The grid of 0 to 0.5 by 1 has a single row, and plain line feeds let the row be cut out
        // of the raw bytes.
        writer.InitData(0, 0.5, 1, QStringLiteral("-999.25"), true, false, QStringLiteral("M"), 2);
        writer.ExportLas(module, curves({{"V", "", qdPoint}}), {}, true);
        const QByteArray text = bytes();
        // The heading with its line feed is 18 characters long, so this is where the data begins.
        const QByteArray row = text.mid(text.indexOf("~ASCII Data Block\n") + 18);
        EXPECT_EQ(row, QByteArray(" 0.0 ") + c.text + "\n") << c.text;
        // Seventeen significant digits are enough to bring any double back unchanged. With fewer
        // decimals the number written is a rounded one, so the way back is checked for this case
        // alone.
        if (c.decimals == 17) {
            double back = 0;
            const std::string written = QByteArray(c.text).toStdString();
            std::from_chars(written.data(), written.data() + written.size(), back);
            EXPECT_EQ(back, c.value);
        }
    }
}

// Values of every size through every number of decimals, against the C library's "%.*f".
TEST_F(LasExportTest, NumbersMatchTheCLibrarysFixedFormat)
{
    // The seed is fixed, so a failure comes back with the same values on the next run.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-8, 12);
    TQDDataModule module;
    TBaseDataList *table = module.AddNewList(QStringLiteral("V"), QString(), qdPoint);
    std::vector<double> values;
    for (int row = 0; row < 3000; ++row) {
        double value = mantissa(random) * std::pow(10.0, exponent(random));
        // Every seventh value is moved half a unit of the third decimal away from a number with
        // three decimals. With 3 decimals written, the rounding then hangs on the last bits of the
        // double, where a shortcut by scaling and rounding would slip.
        if (row % 7 == 0)
            value = std::round(value * 1000) / 1000 + (row % 2 ? 0.0005 : -0.0005);  // near ties
        values.push_back(value);
        auto item = std::make_unique<TPointData>();
        item->Depth.SetValue(row, fkReal);
        item->Value.SetValue(value, fkReal);
        table->AddData(std::move(item));
    }
    // Natural widths, and columns wide enough for most values but not all.
    for (const int width : {0, 14})
        for (int decimals : {0, 1, 3, 4, 6, 9, 12}) {
            SCOPED_TRACE(width);
            // With no decimals and a step of 1 the depth is written as the plain row number, which
            // std::to_string can reproduce.
            TLASExport writer(path(), 0, decimals);
            writer.InitData(0, 2999, 1, QStringLiteral("-999.25"), true, true, QStringLiteral("M"), 2);
            TDataRecList list = curves({{"V", "", qdPoint}});
            // The width of a column counts the blank in front of it, so 14 characters for the
            // number need 15.
            if (width > 0)
                for (const auto &rec : list)
                    rec->ColWidth = width + 1;
            // Each row lies exactly on a sample and the nearest value is taken, so no
            // interpolation stands between the value stored and the value written.
            writer.ExportLas(module, list, {}, true);
            const QStringList rows = dataLines();
            ASSERT_EQ(rows.size(), 3000);
            // A text longer than the column is not cut: the padding falls to none and the row
            // grows, with the one blank in front still separating the numbers.
            const auto padded = [width](const std::string &text) {
                return " " + std::string(size_t(std::max(0, width - int(text.size()))), ' ') + text;
            };
            for (int row = 0; row < 3000; ++row) {
                // to_chars rounds as printf does, but never writes the locale's decimal comma.
                char number[512];
                const auto written = std::to_chars(number, number + sizeof number, values[size_t(row)],
                                                   std::chars_format::fixed, decimals);
                const std::string expected = padded(std::to_string(row)) + padded(std::string(number, written.ptr));
                if (rows[row] != QString::fromStdString(expected)) {
                    ADD_FAILURE() << rows[row].toStdString() << " instead of" << expected;
                    // One wrong row is enough to tell; going on could report thousands more for
                    // the same cause.
                    break;
                }
            }
        }
}

TEST_F(LasExportTest, LineEndsFollowTheChosenFormatThroughout)
{
    TQDDataModule module;
    module.Comments = QStringLiteral("First line<br>Second line");
    addPoints(module, QStringLiteral("GR"), QString(), {{0.0, 1.0}});
    TLASExport writer(path(), 1, 1);
    // Plain line feeds are chosen, so a carriage return anywhere, the header and the comments
    // included, means some part of the writer used its own line end.
    writer.InitData(0, 2, 1, QStringLiteral("-999.25"), true, false, QStringLiteral("M"), 2);
    writer.ExportLas(module, curves({{"GR", "", qdPoint}}), {}, false);
    const QByteArray text = bytes();
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_TRUE(text.contains("~Other Information Block\nFirst line\nSecond line\n#---"));
    // The only sample lies at 0, so the other rows hold the null text. It appears as given,
    // -999.25, although values are written with one decimal here.
    EXPECT_TRUE(text.endsWith("~ASCII Data Block\n 0.0 1.0\n 1.0 -999.25\n 2.0 -999.25\n"));
}

TEST_F(LasExportTest, HeaderTextIsWrittenInWindows1252)
{
    TQDDataModule module;
    TMNEMRecList info;
    info.push_back(std::make_unique<TMNEMRec>("LOC", "", QStringLiteral("52°N"), "Location", "W"));
    TLASExport writer(path(), 1, 1);
    writer.InitData(0, 1, 1, QStringLiteral("-999.25"), true, true, QStringLiteral("M"), 1);
    writer.ExportLas(module, curves({}), info, false);
    // The degree sign is the single byte B0 in Windows-1252. In UTF-8 a C2 would stand before it,
    // and this sequence would not be found.
    EXPECT_TRUE(bytes().contains("52\xB0N"));
}

TEST_F(LasExportTest, AFailedExportLeavesThePreviousFile)
{
    {
        // The block closes the file before the export starts, so its content is on disk and no
        // open handle is in the way.
        QFile previous(path());
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous");
    }
    TQDDataModule module;
    module.AddNewList(QStringLiteral("Tad"), QString(), qdTadpole);
    TLASExport writer(path(), 1, 1);
    writer.InitData(0, 1, 1, QStringLiteral("-999.25"), true, true, QStringLiteral("M"), 2);
    // The table exists but has no value called Strike, so the export fails while it fills the
    // grid, and the file already there must come through unchanged.
    EXPECT_THROW(writer.ExportLas(module, curves({{"Tad_Strike", "Tad_", qdTadpole}}), {}, false), Exception);
    EXPECT_EQ(bytes(), QByteArray("previous"));

    // Here the folder itself is absent. The error must come as an Exception with the writer's own
    // text, of which only the beginning is compared.
    TLASExport nowhere(m_folder.filePath(QStringLiteral("missing/out.las")), 1, 1);
    nowhere.InitData(0, 1, 1, QStringLiteral("-999.25"), true, true, QStringLiteral("M"), 1);
    try {
        nowhere.ExportLas(module, curves({}), {}, false);
        ADD_FAILURE() << "a file in a missing folder was written";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create the LAS file "))) << e.Message().toStdString();
    }
}

TEST_F(LasExportTest, AFailingWriteIsReportedAndLeavesThePreviousFile)
{
    ASSERT_TRUE(WriteTestFile(path(), "previous"));
    TQDDataModule module;
    // Each round makes one step of writing fail as if the disk were full, up to the last rename
    // that would put the new file in place of the old.
    for (WriteStep failing : {WriteStep::Write, WriteStep::Sync, WriteStep::Rename}) {
        TLASExport writer(path(), 1, 1);
        writer.InitData(0, 1, 1, QStringLiteral("-999.25"), true, true, QStringLiteral("M"), 1);
        // The hook gives an error number for the chosen step and 0, meaning no fault, for the
        // others. It is set outside the writer and outlives it, so it has to be removed again.
        SetWriteFaultHook([failing](WriteStep step) { return step == failing ? ENOSPC : 0; });
        QString message;
        try {
            writer.ExportLas(module, curves({}), {}, false);
        } catch (const std::exception &e) {
            message = QString::fromUtf8(e.what());
        }
        // Removed before anything is checked; left in place it would make later writes in the same
        // program fail too.
        SetWriteFaultHook({});
        // If nothing was thrown the message is still empty and this comparison fails, so no
        // separate check for a missing exception is needed.
        EXPECT_EQ(message, QStringLiteral("Cannot write the LAS file %1: %2")
                               .arg(path(), QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << int(failing);
        EXPECT_EQ(bytes(), QByteArray("previous"));
        // The old file must be the only one listed: a failed export may not leave a half-written
        // second file beside it.
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.las")});
    }
}

// Depths are written with their sign: only a data file counting its depths
// as negative numbers turns them, and Positive Depth off turns them all.
TEST_F(LasExportTest, DepthsAreWrittenWithTheirSign)
{
    struct Case {
        double start, stop;
        bool positive;
        QStringList depths;
    } cases[] = {
        {-0.5, 1.0, true, {"-0.50", "0.00", "0.50", "1.00"}},  // a hole starting above ground
        {-0.5, 1.0, false, {"0.50", "0.00", "-0.50", "-1.00"}},
        {1.0, -0.5, true, {"1.00", "0.50", "0.00", "-0.50"}},  // the same upwards
        {0, -1.0, true, {"0.00", "0.50", "1.00"}},             // depths kept as negative numbers
        {0, -1.0, false, {"0.00", "-0.50", "-1.00"}},
        {0.5, -1.0, true, {"0.50", "0.00", "-0.50", "-1.00"}},  // across 0: as they are
    };
    // The module has no tables, so only the ends of the grid and the Positive Depth choice are
    // left to decide the sign.
    TQDDataModule module;
    for (const Case &c : cases) {
        TLASExport writer(path(), 2, 2);
        writer.InitData(c.start, c.stop, 0.5, QStringLiteral("-999.25"), c.positive, true, QStringLiteral("M"), 1);
        writer.ExportLas(module, curves({}), {}, false);
        QStringList depths;
        // Turning the sign of 0 must still give "0.00" and not "-0.00", which the expected texts
        // of the turned grids check.
        for (const QString &line : dataLines())
            depths << line.trimmed();
        EXPECT_EQ(depths, c.depths) << c.start << " to " << c.stop << (c.positive ? " positive" : " negative");
    }
}

// A data file of one point table "GR" sampled every 0.5 from top to base,
// each sample's value its own depth, so a row shows where it came from.
std::unique_ptr<TQDDataModule> holding(double top, double base)
{
    auto module = std::make_unique<TQDDataModule>();
    TBaseDataList *table = module->AddNewList(QStringLiteral("GR"), QString(), qdPoint);
    // The small allowance keeps the sample at base itself; holding(-3, 10) makes 27 samples.
    for (double depth = top; depth <= base + 1e-9; depth += 0.5) {
        auto item = std::make_unique<TPointData>();
        item->Depth.SetValue(depth, fkReal);
        item->Value.SetValue(depth, fkReal);
        table->AddData(std::move(item));
    }
    return module;
}

// Every row keeps its own value whatever side of 0 the grid's ends lie on:
// the data decides whether depths are counted as negative numbers, and a
// grid across 0 is never turned, so no value is written at its mirror depth.
TEST_F(LasExportTest, NoGridIsWrittenMirrored)
{
    struct Data {
        const char *what;
        std::unique_ptr<TQDDataModule> module;
        bool countedNegative;
    };
    Data data[] = {{"a hole counted downwards", holding(-3, 10), false},
                   {"a hole above and below ground", holding(-3, 2), false},
                   {"a hole counted as negative numbers", holding(-10, 0), true}};
    // Both loops run over these ends, so each pair is tried downwards and upwards, on either side
    // of 0, touching it and across it.
    const double ends[] = {-3, -2, -1.5, -1, -0.5, 0, 0.5, 1, 2};
    for (const Data &d : data)
        for (double start : ends)
            for (double stop : ends) {
                if (start == stop)
                    continue;
                const bool across = std::min(start, stop) < 0 && std::max(start, stop) > 0;
                // Depths are turned only where the data counts them as negative numbers and the
                // grid lies wholly at or above neither side but at 0 or less: for the third hole,
                // -1 to 0 is written as 1.00, 0.50, 0.00. From -1 to 1 the sign stays as it is.
                const double sign = d.countedNegative && !across && std::max(start, stop) <= 0 ? -1 : 1;
                const auto writer = run(*d.module, curves({{"GR", "", qdPoint}}), start, stop, 0.5);
                const QStringList rows = dataLines();
                ASSERT_EQ(rows.size(), writer->OutRowCnt);
                for (int row = 0; row < rows.size(); ++row) {
                    const QStringList fields = rows[row].split(u' ', Qt::SkipEmptyParts);
                    ASSERT_EQ(fields.size(), 2) << rows[row].toStdString();
                    const double depth = fields[0].toDouble();
                    EXPECT_DOUBLE_EQ(depth, sign * writer->Cell(0, row) + 0.0)
                        << d.what << ", " << start << " to " << stop << " row " << row;
                    // A row outside the samples holds the null text, which says nothing about its
                    // depth. Elsewhere the value is the depth it was measured at, so it must equal
                    // the written depth once the turning is undone.
                    if (fields[1] != u"-999.25") {
                        EXPECT_DOUBLE_EQ(fields[1].toDouble(), sign * depth + 0.0)
                            << d.what << ", " << start << " to " << stop << ": a value written at its mirror depth";
                    }
                }
                EXPECT_EQ(rows.front().split(u' ', Qt::SkipEmptyParts).front().toDouble(), sign * start + 0.0)
                    << d.what << ", " << start << " to " << stop << ": the first row is the start";
            }
}

// A grid across 0 is written the way round the choice of Positive Depth and
// the note of the finish say: the rows below ground stand on the side of 0
// the note names (below ground as positive numbers where no note is given),
// every row keeps its own value, and the depths differ in size from the data's
// only in sign.
TEST_F(LasExportTest, AGridAcrossZeroIsWrittenAsItsNoteSays)
{
    // The factor downwards turns a depth of either hole into one that is positive below ground: -2
    // in the second hole becomes 2.
    struct Data {
        const char *what;
        std::unique_ptr<TQDDataModule> module;
        double downwards;  // the sign that makes a depth of the data one counted downwards
    } data[] = {{"a hole counted downwards", holding(-3, 10), 1},
                {"a hole counted as negative numbers", holding(-10, 0), -1}};
    const std::pair<double, double> grids[] = {{-1, 2}, {2, -1}, {-2.5, 0.5}, {0.5, -3}};
    for (const Data &d : data)
        for (const bool positive : {true, false})
            for (const auto &[start, stop] : grids) {
                SCOPED_TRACE(QStringLiteral("%1, %2 to %3, %4")
                                 .arg(QLatin1String(d.what))
                                 .arg(start)
                                 .arg(stop)
                                 .arg(positive ? "positive" : "negative")
                                 .toStdString());
                TLASExport writer(path(), 2, 2);
                writer.InitData(start, stop, 0.5, QStringLiteral("-999.25"), positive, true, QStringLiteral("M"), 2);
                writer.ExportLas(*d.module, curves({{"GR", "", qdPoint}}), {}, false);
                // The same function that words the note for the user is asked about the same grid,
                // so a change to either the note or the writer alone breaks the test.
                const QString note = LasCrossingNote(start, stop, d.downwards < 0, positive);
                const bool belowNegative = note.contains(QStringLiteral("below ground were written as negative")) ||
                                           note.contains(QStringLiteral("those below ground as negative"));
                // The note is empty in one situation only: Positive Depth is on and the data
                // counts downwards, so depths are written as they stand.
                EXPECT_EQ(note.isEmpty(), positive && d.downwards > 0);
                EXPECT_FALSE(note.contains(QStringLiteral("above ground as negative"))) << note.toStdString();
                const QStringList rows = dataLines();
                ASSERT_EQ(rows.size(), writer.OutRowCnt);
                for (int row = 0; row < rows.size(); ++row) {
                    const QStringList fields = rows[row].split(u' ', Qt::SkipEmptyParts);
                    ASSERT_EQ(fields.size(), 2);
                    const double written = fields[0].toDouble();
                    const double depth = writer.Cell(0, row);
                    EXPECT_DOUBLE_EQ(std::fabs(written), std::fabs(depth));
                    if (fields[1] != u"-999.25") {
                        EXPECT_DOUBLE_EQ(fields[1].toDouble(), depth) << "the row keeps its own value";
                    }
                    // Only rows below ground are compared with the note. In the second hole -2
                    // qualifies, as -1 times -2 is above 0, while 0 itself has no side and is
                    // skipped.
                    if (d.downwards * depth > 0) {
                        EXPECT_EQ(written < 0, belowNegative) << "row " << row << ": " << note.toStdString();
                    }
                }
            }
}

// However fine the step, from 1 to 0.000001, the depths are written with as
// many decimals as it needs: neighbours differ and each reads back as the
// grid's depth; the decimals chosen are kept where they are enough.
TEST_F(LasExportTest, DepthsHaveTheDecimalsTheirStepNeeds)
{
    // The writer is asked for 4 decimals, so the steps down to 0.0001 are content with them and
    // the finer ones must raise the number, up to 6 for 0.000001.
    const double steps[] = {1,     0.5,    0.25,   0.1,     0.05,    0.01,     0.005,
                            0.001, 0.0005, 0.0001, 0.00005, 0.00001, 0.000005, 0.000001};
    for (const double start : {0.0, 100.0, 2.5})
        for (const double step : steps) {
            SCOPED_TRACE(QStringLiteral("from %1 in steps of %2").arg(start).arg(step).toStdString());
            TLASExport writer(path(), 4, 2);
            // Twenty steps make 21 rows. The sum is rounded in doubles, so the last row is easily
            // lost for fine steps if the count does not allow for it.
            writer.InitData(start, start + 20 * step, step, QStringLiteral("-999.25"), true, true, QStringLiteral("M"),
                            1);
            writer.ExportLas(TQDDataModule(), curves({}), {}, false);
            // With a start of 0 and no decimals asked for, the function gives what the step alone
            // needs; the 4 chosen are the lower bound.
            EXPECT_EQ(writer.DepthDecs, std::max(4, LasDepthDecimals(0, step, 0)));
            const QStringList rows = dataLines();
            ASSERT_EQ(rows.size(), 21);
            for (int row = 0; row < rows.size(); ++row) {
                const double read = rows[row].trimmed().toDouble();
                // The tolerance shrinks with the step, so a depth rounded to a neighbouring row
                // cannot pass even at the finest step.
                EXPECT_NEAR(read, start + row * step, step * 1e-6) << rows[row].toStdString();
                if (row > 0) {
                    EXPECT_NE(rows[row], rows[row - 1]);
                }
            }
        }
    // The third argument is the least number of decimals, and start and step can raise it: 0.00005
    // needs 5, a start of 0.123 needs 3 even with a step of 1. One third has no end in decimals
    // and stops at 9, and 0.5 would do with 1 but keeps the 6 asked for.
    EXPECT_EQ(LasDepthDecimals(0, 0.00005, 4), 5);
    EXPECT_EQ(LasDepthDecimals(0.123, 1, 2), 3);
    EXPECT_EQ(LasDepthDecimals(0, 1.0 / 3, 2), 9);
    EXPECT_EQ(LasDepthDecimals(0, 0.5, 6), 6);
}

TEST_F(LasExportTest, ANullValueThatIsNotOneNumberAndAnUnknownDepthUnitAreRefused)
{
    TLASExport writer(path(), 2, 2);
    // "nan" and "inf" are numbers to many parsers and are refused here all the same, as are a
    // decimal comma and a blank after the number.
    for (const char *bad : {"", " ", "-999 25", "none", "nan", "inf", "1,5", "-999.25 "}) {
        EXPECT_FALSE(IsLasNullValue(QString::fromLatin1(bad))) << '"' << bad << '"';
        EXPECT_THROW(writer.InitData(0, 1, 0.5, QString::fromLatin1(bad), true, true, QStringLiteral("M"), 1),
                     Exception)
            << '"' << bad << '"';
    }
    // The same writer is used again after the refusals, so a rejected InitData must leave it fit
    // for another call.
    for (const char *good : {"-999.25", "0", "-9999", "1e30"}) {
        EXPECT_TRUE(IsLasNullValue(QString::fromLatin1(good))) << good;
        EXPECT_NO_THROW(writer.InitData(0, 1, 0.5, QString::fromLatin1(good), true, true, QStringLiteral("M"), 1));
    }
    EXPECT_THROW(writer.InitData(0, 1, 0.5, QStringLiteral("-999.25"), true, true, QString(), 1), Exception);
    // InitData prepares the grid in memory alone; the file first appears with ExportLas, which is
    // not called here.
    EXPECT_FALSE(QFile::exists(path()));
}

// A survey kept as curves beside its orientation table is found among the
// columns whatever the curves are named; one entered as a table alone is not.
TEST(LasSurveyTest, ASurveyIsAmongTheColumnsWhenACurveHoldsEveryStationsAzimuth)
{
    TQDDataModule module;
    // AZIM repeats the survey's azimuth at each station. GR has the same depths with other values,
    // and PART has the right values but lacks the station at 251.
    addPoints(module, QStringLiteral("AZIM"), QString(), {{250.0, 120.0}, {251.0, 121.5}, {252.0, 123.0}});
    addPoints(module, QStringLiteral("GR"), QString(), {{250.0, 71.5}, {251.0, 73.0}, {252.0, 74.5}});
    addPoints(module, QStringLiteral("PART"), QString(), {{250.0, 120.0}, {252.0, 123.0}});
    auto *survey = module.AddNewList(QStringLiteral("Orientation"), QString(), qdOrientation);
    for (const auto &[depth, azimuth] : {std::pair{250.0, 120.0}, {251.0, 121.5}, {252.0, 123.0}}) {
        auto station = std::make_unique<TOrientationData>();
        station->Depth.SetValue(depth, fkReal);
        station->Azimuth.SetValue(azimuth, fkReal);
        station->Dip.SetValue(-89.7, fkReal);
        survey->AddData(std::move(station));
    }
    const QString table = QStringLiteral("Orientation");
    // GR comes first and does not match, so the search has to go on to the next column.
    EXPECT_TRUE(SurveyAmongColumns(module, curves({{"GR", "", qdPoint}, {"AZIM", "", qdPoint}}), table));
    EXPECT_FALSE(SurveyAmongColumns(module, curves({{"GR", "", qdPoint}}), table));
    EXPECT_FALSE(SurveyAmongColumns(module, curves({{"PART", "", qdPoint}}), table)) << "a station is missing";
    // A table name the module does not have is answered with false, not with an error.
    EXPECT_FALSE(SurveyAmongColumns(module, curves({{"AZIM", "", qdPoint}}), QStringLiteral("None")));
}

TEST_F(LasExportTest, TheLastDepthIsTheLastRowShortOfStop)
{
    // The last row is counted from Start: 100 to 0 by 30 passes 70 and 40 and ends at 10, and 34
    // steps of 0.45 reach 15.3, the 35th going past 15.5.
    struct Case {
        double start, stop, step, last;
    } cases[] = {
        {0, 15.5, 1, 15},   {0, 100, 30, 90},      {100, 0, 30, 10},        {0, -100, 30, -90},
        {0, 0.3, 0.1, 0.3}, {0, 15.5, 0.45, 15.3}, {400, 1800, 0.25, 1800}, {0, 100, -10, 100},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(LasLastDepth(c.start, c.stop, c.step), c.last, 1e-9) << c.start << " " << c.stop << " " << c.step;
        TLASExport writer(path(), 2, 2);
        writer.InitData(c.start, c.stop, c.step, QStringLiteral("-999.25"), true, true, QStringLiteral("M"), 1);
        // Compared exactly, so the depth foretold without building a grid and the last cell of the
        // real one may not differ even in the last bit.
        EXPECT_EQ(writer.Cell(0, writer.OutRowCnt - 1), LasLastDepth(c.start, c.stop, c.step));
    }
}

// ---------------------------------------------------------------------------
// ~Other
// ---------------------------------------------------------------------------

TEST(LasOtherLinesTest, CommentsAreWrappedAtTheLastBlankBefore78Characters)
{
    // The first line breaks after "interval," at 77 characters, since "logged" would no longer
    // fit.
    const QString words = QStringLiteral("Grey shale with thin sand beds and a coal seam near the base of the "
                                         "interval, logged in February.");
    struct Case {
        QString comments;
        // Comments as short as "abcd" give no lines at all, also when blanks and breaks surround
        // them. Breaks are recognised in either case and entities such as &amp; are decoded.
        // Eighty x without a blank are cut hard after 78, and the two left over begin the next
        // line.
        QString expected;
    } cases[] = {
        {QStringLiteral("abcd"), QString()},
        {QStringLiteral("  <br>ab<BR>  "), QString()},
        {QStringLiteral("Line A<br>Line B"), QStringLiteral("Line A\nLine B\n")},
        {QStringLiteral("Sand &amp; gravel"), QStringLiteral("Sand & gravel\n")},
        {words, QStringLiteral("Grey shale with thin sand beds and a coal seam near the base of the interval,\n"
                               "logged in February.\n")},
        {QString(80, u'x') + QStringLiteral(" end"), QString(78, u'x') + QStringLiteral("\nxx end\n")},
        {QStringLiteral("Short<br>") + words,
         QStringLiteral("Short\nGrey shale with thin sand beds and a coal seam near the base of the interval,\n"
                        "logged in February.\n")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LasOtherLines(c.comments, QStringLiteral("\n")), c.expected) << c.comments.toStdString();
}

}  // namespace

// ---------------------------------------------------------------------------
// What the data says of its own grid
// ---------------------------------------------------------------------------

TEST(LasDataGridTest, SampleSpacingIsTheUsualStepBetweenNeighbours)
{
    // In the first case the step of 4 stands once against six of 0.25 and does not count. Repeated
    // depths would add steps of 0 and are merged first. Fewer than two depths give 0, which means
    // that no spacing is known.
    struct Case {
        std::vector<double> depths;
        double spacing;
    } cases[] = {
        {{0, 0.25, 0.5, 0.75, 1, 5, 5.25, 5.5}, 0.25},  // a gap does not widen it
        {{3, 1, 2, 0}, 1},                              // any order
        {{0, 0, 1, 1, 2}, 1},                           // repeated depths are one
        {{5, 15, 17.5}, 10},                            // of two steps, the wider
        {{7}, 0},
        {{}, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(SampleSpacing(c.depths), c.spacing) << c.depths.size();
}

TEST(LasDataGridTest, TheDataStepIsTheFinestSpacingOfTheExportableTables)
{
    TQDDataModule module;
    EXPECT_EQ(DataDepthStep(module), 0) << "no table tells";
    // AddData takes over the station, so it is built and filled in a lambda called on the spot.
    module.AddNewList(QStringLiteral("Survey"), QString(), qdOrientation)->AddData([] {
        auto station = std::make_unique<TOrientationData>();
        station->Depth.SetValue(0, fkReal);
        return station;
    }());
    EXPECT_EQ(DataDepthStep(module), 0) << "a survey has no step to give";
    // The tables are added from coarse to fine, because the finest spacing wins: a finer one added
    // earlier would hide the effect of those after it. Here the tops lie 1.3 and 1 apart, so 0.45
    // can only come from the thickness.
    addIntervals(module, QStringLiteral("SPT N"), {{1.2, 1.65, 4}, {2.5, 2.95, 6}, {3.5, 3.95, 8}});
    EXPECT_EQ(DataDepthStep(module), 0.45) << "an interval table by its usual thickness";
    addPoints(module, QStringLiteral("GR"), QString(), {{400.0, 1.0}, {400.1, 1.0}, {400.2, 1.0}, {400.3, 1.0}});
    // 400.1 - 400.0 is not exactly 0.1 in doubles, and this comparison is exact, so it holds only
    // because the step is rounded.
    EXPECT_EQ(DataDepthStep(module), 0.1) << "to nine decimals";
    auto *tadpoles = module.AddNewList(QStringLiteral("Dipmeter"), QString(), qdTadpole);
    // Tadpoles count as well as points, and two depths are enough to give a step.
    for (double depth : {404.0, 404.05}) {
        auto tadpole = std::make_unique<TTadpoleData>();
        tadpole->Depth.SetValue(depth, fkReal);
        tadpoles->AddData(std::move(tadpole));
    }
    EXPECT_EQ(DataDepthStep(module), 0.05);
}

TEST(LasDataGridTest, TheWellNameIsTheBoreholesNameWithoutFolderAndDataFileExtension)
{
    // Both kinds of slash end a folder on whatever platform the test runs, and the extension is
    // matched in either case. Only data file extensions are taken off: cutting at the last dot
    // would turn "BH 1.5" into "BH 1".
    struct Case {
        const char *name, *well;
    } cases[] = {
        {"/home/geo/Logs/Kestrel-1.ldat8", "Kestrel-1"},
        {"C:\\Logs\\GB-12.LDAT8", "GB-12"},
        {"/home/geo/MW-3 template.ldat8x", "MW-3 template"},
        {"BH 1.5", "BH 1.5"},  // a project database's borehole keeps its name whole
        {"", ""},
    };
    for (const Case &c : cases) {
        TQDDataModule module;
        module.Name = QString::fromUtf8(c.name);
        EXPECT_EQ(BoreholeWellName(module), QString::fromUtf8(c.well)) << c.name;
    }
}
