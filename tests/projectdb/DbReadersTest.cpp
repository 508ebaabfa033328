/*
 * Runs the readers made by CreateDBReader over small SQLite project databases and checks the lists
 * and items they put into a data module. A test builds a ReaderFixture, inserts rows with exec,
 * calls read, and then looks at the module, the warnings or the log. The mapping of columns to
 * fields is driven by tables of cases, in which a statement stands beside the text its item must
 * give. The fixture changes settings that live outside it (number format, column names, error
 * reporter, keyword list) and its destructor resets them, so two fixtures must not be alive at
 * once. The DbReadersTest cases run natively and over ODBC, the picture copying natively only.
 */
#include "projectdb/DbReaders.h"

#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "platform/Paths.h"
#include "platform/db/DbConnection.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/ProjectDbSchema.h"
#include "resources/Key99.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <span>

namespace {

// A cell as "-" (empty), its number, or its text.
QString CellText(const TFloatValue &cell)
{
    // Fifteen digits show a decimal as it was typed, 2.1 and not 2.1000000000000001. Kinds other
    // than empty and real give their text, so a cell that kept a text is told apart from an empty
    // one.
    switch (cell.FloatKind()) {
    case fkEmpty:
        return QStringLiteral("-");
    case fkReal:
        return QString::number(cell.Value(), 'g', 15);
    default:
        return cell.Text();
    }
}

// A project database of the test's own on the access path of the test, a
// reporter that logs to a file the test reads back, and a transfer keyword
// table of the test's own (so no keyword file is looked for).
class ReaderFixture {
public:
    explicit ReaderFixture(TDbAccess access, const TProjectDbOptions &options = {}) : m_access(access)
    {
        // Sets a known number format first, so the results do not depend on the machine or on a
        // test that ran before.
        SetLocalFormatSettings(TFormatSettings::Invariant());
        file = dir.filePath(QStringLiteral("Project.sqlite"));
        TProjectDbSchema::Create(file, options);
        // The column names must match the layout just created, since version 16 and version 17
        // databases name some columns differently.
        SetColumnNamesForVersion(options.Version);
        bhId = TProjectDbSchema::AddBorehole(file, QStringLiteral("BH-1"));
        otherBhId = TProjectDbSchema::AddBorehole(file, QStringLiteral("BH-2"));
        // Ends in a slash because tests append file names to it directly. The folder lies one
        // level below the temporary one, which leaves room beside it for files outside the
        // project.
        settings.FileFldr = QDir(dir.filePath(QStringLiteral("project"))).absolutePath() + u'/';
        QDir().mkpath(settings.FileFldr);
        TErrorObj &reporter =
            SetErrorObj(std::make_unique<TErrorObj>(QString(), dir.filePath(QStringLiteral("ImportError.log"))));
        // Sends messages to the file that log() reads back.
        reporter.SetMode(elmFile);
        SetLoaderKeyList(std::make_unique<TKeyList>());
    }
    // Undoes what the constructor set outside the fixture. Without the reset to 17, a fixture for
    // version 16 would leave its column names to the next test.
    ~ReaderFixture()
    {
        TakeLoaderKeyList();
        FreeErrorObj();
        SetColumnNamesForVersion(17);
        SetLocalFormatSettings(TFormatSettings::Invariant());
    }

    void exec(const QString &sql, const QVariantList &values = {}) { TProjectDbSchema::Exec(file, sql, values); }
    int typeId(const QString &typeTable, const QString &name)
    {
        return TProjectDbSchema::TypeId(file, typeTable, name);
    }

    TDbParams params() const
    {
        return TDbParams::FromLines(m_access == TDbAccess::Native ? TProjectDbSchema::NativeParamLines(file)
                                                                  : TProjectDbSchema::OdbcParamLines(file));
    }

    // Reads the borehole's rows of one table with the reader of the kind.
    void read(TQDData kind, const QString &table, TQDDataModule &module, int borehole = -1)
    {
        // A new connection for each read sees the rows that exec has stored up to then.
        TDbConnection conn(params());
        const QStringList tables = conn.Tables();
        std::unique_ptr<TDBReadBase> reader = CreateDBReader(kind, settings, conn);
        // The reader keeps a pointer to the local table list, so the list is declared before it
        // and outlives it.
        reader->TableList = &tables;
        // A negative borehole, the default, stands for the fixture's own borehole BH-1.
        reader->ReadData(table, borehole < 0 ? bhId : borehole, conn, module);
    }

    QString log() const
    {
        const QString path = dir.filePath(QStringLiteral("ImportError.log"));
        // A log that was not written reads as an empty text, so a test can search it without
        // checking first.
        return QFile::exists(path) ? QString::fromUtf8(ReadFileBytes(path)) : QString();
    }

    TestHome home;
    QTemporaryDir dir;
    QString file;
    int bhId = 0;
    int otherBhId = 0;
    // Handed to each reader that read() creates, so a test can change a setting between two reads;
    // warnings of the readers collect here too.
    TLoaderSettings settings;

private:
    TDbAccess m_access;
};

std::string AccessName(const ::testing::TestParamInfo<TDbAccess> &info)
{
    return info.param == TDbAccess::Native ? "Native" : "Odbc";
}

class DbReadersTest : public ::testing::TestWithParam<TDbAccess> {};

// ===========================================================================
// Track kinds: one list per type name
// ===========================================================================
struct TrackCase {
    TQDData kind;
    const char *table;
    const char *typeTable;
    const char *typeKey;
    bool interval;      // Depth1/Depth2 rather than Depth
    const char *group;  // the group of the lists
};

const TrackCase TrackCases[] = {
    {qdPoint, "Point", "PointType", "PointTypeId", false, "Point Data"},
    {qdInterval, "Interval", "IntervalType", "IntervalTypeId", true, "Interval Data"},
    {qdTmInterval, "TmInterval", "TmIntervalType", "TmIntervalTypeId", true, "Time Data"},
    {qdIntervalText, "IText", "ITextType", "ITextTypeId", true, "Interval Text"},
    {qdPointText, "PText", "PTextType", "PTextTypeId", false, "Point Text"},
};

double TopOf(const TBaseData *item)
{
    // Items with a top and a base derive from TLineData, the others here from TPointBaseData. An
    // item of neither family would make the second cast null, so this is for those two only.
    if (auto *line = dynamic_cast<const TLineData *>(item))
        return line->Top.Value();
    return dynamic_cast<const TPointBaseData *>(item)->Depth.Value();
}

// Rows of types "Sand" and "Clay", one row of another borehole and one whose
// type id has no type row: two lists in depth order, each named after its
// type, in the kind's group. (Names that differ only in letter case are
// refused: see below.)
TEST_P(DbReadersTest, TrackKindsListRowsPerTypeName)
{
    // Each kind gets a database and fixture of its own, so the list count at the end belongs to
    // that kind alone.
    for (const TrackCase &c : TrackCases) {
        SCOPED_TRACE(c.table);
        ReaderFixture fx(GetParam());
        const QString table = QString::fromLatin1(c.table);
        const QString typeTable = QString::fromLatin1(c.typeTable);
        const QString insert =
            c.interval
                ? QStringLiteral("INSERT INTO \"%1\" (\"BhId\", \"%2\", \"Depth1\", \"Depth2\") VALUES (?, ?, ?, ?)")
                : QStringLiteral("INSERT INTO \"%1\" (\"BhId\", \"%2\", \"Depth\") VALUES (?, ?, ?)");
        // The base, where the table has one, is the depth plus one, so a row needs only its top.
        const auto row = [&](int bh, int type, double depth) {
            QVariantList values{bh, type, depth};
            if (c.interval)
                values << depth + 1;
            fx.exec(insert.arg(table, QString::fromLatin1(c.typeKey)), values);
        };
        const int sand = fx.typeId(typeTable, QStringLiteral("Sand"));
        const int clay = fx.typeId(typeTable, QStringLiteral("Clay"));
        // The Clay rows go in as 4, 9, 2 with Sand at 7 before them, so neither the insert order
        // nor one common depth order gives the expected 2, 4, 9 in a list of their own. The other
        // borehole's Clay row at 1 would come first if it were read by mistake.
        row(fx.bhId, sand, 7);
        row(fx.bhId, clay, 4);
        row(fx.bhId, clay, 9);
        row(fx.bhId, clay, 2);
        row(fx.otherBhId, clay, 1);
        row(fx.bhId, 999, 3);  // no such type

        TQDDataModule module;
        fx.read(c.kind, table, module);

        // Two lists, not three: the row with type id 999 must not open a list.
        ASSERT_EQ(module.Count(), 2);
        const TBaseDataList *clays = module.FindDataList(QStringLiteral("Clay"), TQDDataSet{c.kind});
        const TBaseDataList *sands = module.FindDataList(QStringLiteral("Sand"), TQDDataSet{c.kind});
        ASSERT_TRUE(clays && sands);
        EXPECT_EQ(clays->GroupName, QLatin1String(c.group));
        EXPECT_EQ(sands->GroupName, QLatin1String(c.group));
        ASSERT_EQ(clays->Count(), 3);
        EXPECT_EQ(TopOf(clays->Items(0)), 2);
        EXPECT_EQ(TopOf(clays->Items(1)), 4);
        EXPECT_EQ(TopOf(clays->Items(2)), 9);
        ASSERT_EQ(sands->Count(), 1);
        EXPECT_EQ(TopOf(sands->Items(0)), 7);
    }
}

// A type without a name (empty or NULL) neither stalls the reading nor
// loses its rows: they form a list named after the kind.
TEST_P(DbReadersTest, RowsWithoutTypeNameFormAListNamedAfterTheKind)
{
    ReaderFixture fx(GetParam());
    // Id 50 has NULL for a name and id 51 the empty text; both must end up in the same list.
    fx.exec(QStringLiteral("INSERT INTO \"PointType\" (\"PointTypeId\", \"Name\") VALUES (50, NULL), (51, '')"));
    const int gamma = fx.typeId(QStringLiteral("PointType"), QStringLiteral("Gamma"));
    // The depths put Gamma at 2 between the unnamed rows at 1 and 3, so the unnamed list has to
    // collect rows that are not neighbours in depth.
    for (const auto &[type, depth] : {std::pair{50, 3.0}, std::pair{51, 1.0}, std::pair{gamma, 2.0}})
        fx.exec(QStringLiteral(
                    "INSERT INTO \"Point\" (\"BhId\", \"PointTypeId\", \"Depth\", \"Value\") VALUES (?, ?, ?, 1)"),
                {fx.bhId, type, depth});

    TQDDataModule module;
    fx.read(qdPoint, QStringLiteral("Point"), module);

    const TBaseDataList *unnamed = module.FindDataList(QStringLiteral("Point Data"), TQDDataSet{qdPoint});
    const TBaseDataList *gammas = module.FindDataList(QStringLiteral("Gamma"), TQDDataSet{qdPoint});
    ASSERT_TRUE(unnamed && gammas);
    EXPECT_EQ(unnamed->Count(), 2);
    EXPECT_EQ(gammas->Count(), 1);
}

// ===========================================================================
// Columns to item fields
// ===========================================================================
// Each kind's item fields as one text, empty cells as "-".
using TDescribe = std::function<QString(const TBaseData &)>;

// Item has to be named at the call, because it cannot be deduced from a lambda; once it is known,
// the lambda converts to the function pointer.
template <class Item>
TDescribe Describe(QString (*f)(const Item &))
{
    // The cast to a reference throws std::bad_cast when the reader made an item of another class,
    // so a wrong class fails the test.
    return [f](const TBaseData &item) { return f(dynamic_cast<const Item &>(item)); };
}

QString Joined(const QStringList &parts)
{
    // Empty texts leave nothing between the bars: a lithology without description and contact
    // reads "3|-|Type A||".
    return parts.join(u'|');
}

QString Dates(TDateTime date)
{
    // Zero stands for no date. The format stops at the minutes, so seconds are not compared.
    return date == 0 ? QStringLiteral("nodate")
                     : FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), date, TFormatSettings::Invariant());
}

// These describers are defined before the case tables, which hold references to them and are
// initialised after them in the order of this file.
const TDescribe PointFields = Describe<TPointData>([](const TPointData &d) {
    return Joined({CellText(d.Depth), CellText(d.Value)});
});
const TDescribe IntervalFields = Describe<TIntervalData>([](const TIntervalData &d) {
    return Joined({CellText(d.Top), CellText(d.Base), CellText(d.Value)});
});
const TDescribe TimeFields = Describe<TTmIntervalData>([](const TTmIntervalData &d) {
    return Joined({CellText(d.Top), CellText(d.Base), Dates(d.SampleDate), CellText(d.Value)});
});
const TDescribe IntervalTextFields = Describe<TIntervalTextData>([](const TIntervalTextData &d) {
    return Joined({CellText(d.Top), CellText(d.Base), d.Text});
});
const TDescribe PointTextFields = Describe<TPointTextData>([](const TPointTextData &d) {
    return Joined({CellText(d.Depth), d.Text});
});
const TDescribe LithologyFields = Describe<TLithologyData>([](const TLithologyData &d) {
    return Joined({CellText(d.Top), CellText(d.Base), d.Key, d.Description, d.Contact});
});
const TDescribe WaterLevelFields = Describe<TWaterLevelData>([](const TWaterLevelData &d) {
    return Joined({CellText(d.Top), CellText(d.Base), d.Key, Dates(d.SampleDate)});
});
// The inner diameter comes before the outer one. The case below stores 50 in Diameter1 and 75.5 in
// Diameter2 and expects them in that order, which pins down which column is which.
const TDescribe WellConstructionFields = Describe<TWellConstructionData>([](const TWellConstructionData &d) {
    return Joined({CellText(d.Top), CellText(d.Base), CellText(d.InnerDiam), CellText(d.OuterDiam), CellText(d.Offset),
                   d.Key, d.Description});
});
// The size and the vector kind have no column in the insert statements below, so the expected
// "0.5" and "vector" are values the reader supplies. The same holds for number 14 and colour 0 in
// the case where these are NULL.
const TDescribe SymbolFields = Describe<TSymbolData>([](const TSymbolData &d) {
    return Joined({CellText(d.Top), CellText(d.Base), CellText(d.Size),
                   d.Symbol.Bitmapped ? QStringLiteral("raster") : QStringLiteral("vector"),
                   QString::number(d.Symbol.Number()), QString::number(d.Symbol.Color())});
});
// Reads the same table Symbol as the describer before it, but as a kind with one depth and a text.
const TDescribe PtSymbolFields = Describe<TPtSymbolData>([](const TPtSymbolData &d) {
    return Joined({CellText(d.Depth), d.Text, QString::number(d.Symbol.Number()), QString::number(d.Symbol.Color())});
});
const TDescribe OrientationFields = Describe<TOrientationData>([](const TOrientationData &d) {
    return Joined({CellText(d.Depth), CellText(d.Azimuth), CellText(d.Dip)});
});
const TDescribe TadpoleFields = Describe<TTadpoleData>([](const TTadpoleData &d) {
    return Joined(
        {CellText(d.Depth), CellText(d.Azimuth), CellText(d.Dip), QString::number(d.Color), CellText(d.Value)});
});
const TDescribe FractureFields = Describe<TFractureData>([](const TFractureData &d) {
    return Joined({CellText(d.Depth), CellText(d.Azimuth), CellText(d.Dip), CellText(d.Aperture()), CellText(d.Radius),
                   QString::number(d.Color)});
});
// Header and footer are plain integers without an empty state: a NULL in either is expected as -1,
// so that a stored 0 stays different.
const TDescribe BitmapFields = Describe<TBitmapData>([](const TBitmapData &d) {
    return Joined({CellText(d.Top), CellText(d.Base), QString::number(d.HeaderPixels), QString::number(d.FooterPixels),
                   d.Filename});
});

// One row of a kind's table and what its item holds.
struct RowCase {
    const char *name;
    TQDData kind;
    const char *table;
    // The markers are replaced in the text by RowStatement, not bound, so a statement may use them
    // in any place or leave ?2 out.
    const char *insert;     // ?1 stands for the borehole id, ?2 for the id of type "Type A"
    const char *typeTable;  // where "Type A" is; none for kinds without a type table
    // A reference to one of the describers above, which must therefore live as long as the case
    // tables.
    const TDescribe &describe;
    const char *expected;
};

// One filled row per case, with values that differ within the row, so that two swapped columns
// change the text. The table serves a second test, which stores the same rows for another borehole
// and expects nothing to be read.
const RowCase FieldCases[] = {
    {"point", qdPoint, "Point", "INSERT INTO Point (BhId, PointTypeId, Depth, Value) VALUES (?1, ?2, 1.5, 2.25)",
     "PointType", PointFields, "1.5|2.25"},
    {"interval", qdInterval, "Interval",
     "INSERT INTO Interval (BhId, IntervalTypeId, Depth1, Depth2, Value) VALUES (?1, ?2, 1, 2.5, -3)", "IntervalType",
     IntervalFields, "1|2.5|-3"},
    {"time", qdTmInterval, "TmInterval",
     "INSERT INTO TmInterval (BhId, TmIntervalTypeId, Depth1, Depth2, SampleDate, Value) "
     "VALUES (?1, ?2, 1, 2, '2024-03-05 10:30:00', 7)",
     "TmIntervalType", TimeFields, "1|2|2024-03-05 10:30|7"},
    {"interval text", qdIntervalText, "IText",
     "INSERT INTO IText (BhId, ITextTypeId, Depth1, Depth2, Value) VALUES (?1, ?2, 3, 4, 'Firm <b>clay</b>')",
     "ITextType", IntervalTextFields, "3|4|Firm <b>clay</b>"},
    {"point text", qdPointText, "PText",
     "INSERT INTO PText (BhId, PTextTypeId, Depth, Value) VALUES (?1, ?2, 6, 'note')", "PTextType", PointTextFields,
     "6|note"},
    {"lithology", qdLithology, "Lithology",
     "INSERT INTO Lithology (BhId, LithTypeId, Depth1, Depth2, Comment, LineStyle, LineWidth, LineColor, LineAmp) "
     "VALUES (?1, ?2, 0, 1.5, 'Brown clay', 2, 1, 255, 0)",
     "LithType", LithologyFields, "0|1.5|Type A|Brown clay|2/1/255/0"},
    {"water level", qdWaterLevel, "Aquifer",
     "INSERT INTO Aquifer (BhId, AquiferTypeId, Depth1, Depth2, SampleDate) VALUES (?1, ?2, 4, 5, '2023-11-02 "
     "08:00:00')",
     "AquiferType", WaterLevelFields, "4|5|Type A|2023-11-02 08:00"},
    {"well construction", qdWellConstruction, "WellConstruction",
     "INSERT INTO WellConstruction (BhId, WellConstTypeId, Depth1, Depth2, Diameter1, Diameter2, Offset, Comment) "
     "VALUES (?1, ?2, 0, 10, 50, 75.5, 2, 'PVC casing')",
     "WellConstructionType", WellConstructionFields, "0|10|50|75.5|2|Type A|PVC casing"},
    {"symbol", qdSymbol, "Symbol", "INSERT INTO Symbol (BhId, Depth, Color, SymbolTypeId) VALUES (?1, 3.5, 255, 12)",
     nullptr, SymbolFields, "3.5|-|0.5|vector|12|255"},
    {"point symbol", qdPtSymbol, "Symbol",
     "INSERT INTO Symbol (BhId, Depth, Color, SymbolTypeId, Comment) VALUES (?1, 8, 65280, 3, 'seep')", nullptr,
     PtSymbolFields, "8|seep|3|65280"},
    {"orientation", qdOrientation, "Orientation",
     "INSERT INTO Orientation (BhId, Depth, Azimuth, Inclination) VALUES (?1, 2, 270, 35)", nullptr, OrientationFields,
     "2|270|35"},
    {"tadpole", qdTadpole, "Vector",
     "INSERT INTO Vector (BhId, Depth, Azimuth, Inclination, Color, Value) VALUES (?1, 2, 90, 10, 16711680, 4.5)",
     nullptr, TadpoleFields, "2|90|10|16711680|4.5"},
    {"fracture", qdFracture, "Fracture",
     "INSERT INTO Fracture (BhId, Depth, Azimuth, Inclination, Radius, Aperture, Color) "
     "VALUES (?1, 5, 45, 60, 0.3, 0.01, 255)",
     nullptr, FractureFields, "5|45|60|0.01|0.3|255"},
    {"bitmap", qdBitmap, "Bitmap",
     "INSERT INTO Bitmap (BhId, BitmapTypeId, Depth1, Depth2, Filename, Header, Footer) "
     "VALUES (?1, ?2, 1, 9, 'core.png', 10, 110)",
     "BitmapType", BitmapFields, "1|9|10|110|core.png"},
};

// NULL numbers and dates read as empty cells (or no date), never as 0, in
// every kind; NULL texts as empty texts. (A row's first depth keys it and
// is there: see the refusals below.)
const RowCase NullCases[] = {
    {"point", qdPoint, "Point", "INSERT INTO Point (BhId, PointTypeId, Depth) VALUES (?1, ?2, 3)", "PointType",
     PointFields, "3|-"},
    {"interval", qdInterval, "Interval", "INSERT INTO Interval (BhId, IntervalTypeId, Depth1) VALUES (?1, ?2, 3)",
     "IntervalType", IntervalFields, "3|-|-"},
    {"time", qdTmInterval, "TmInterval", "INSERT INTO TmInterval (BhId, TmIntervalTypeId, Depth1) VALUES (?1, ?2, 3)",
     "TmIntervalType", TimeFields, "3|-|nodate|-"},
    {"lithology", qdLithology, "Lithology", "INSERT INTO Lithology (BhId, LithTypeId, Depth1) VALUES (?1, ?2, 3)",
     "LithType", LithologyFields, "3|-|Type A||"},
    {"water level", qdWaterLevel, "Aquifer", "INSERT INTO Aquifer (BhId, AquiferTypeId, Depth1) VALUES (?1, ?2, 3)",
     "AquiferType", WaterLevelFields, "3|-|Type A|nodate"},
    {"well construction", qdWellConstruction, "WellConstruction",
     "INSERT INTO WellConstruction (BhId, WellConstTypeId, Depth1) VALUES (?1, ?2, 3)", "WellConstructionType",
     WellConstructionFields, "3|-|-|-|-|Type A|"},
    {"symbol", qdSymbol, "Symbol", "INSERT INTO Symbol (BhId, Depth) VALUES (?1, 3)", nullptr, SymbolFields,
     "3|-|0.5|vector|14|0"},
    {"tadpole", qdTadpole, "Vector", "INSERT INTO Vector (BhId, Depth) VALUES (?1, 3)", nullptr, TadpoleFields,
     "3|-|-|0|-"},
    {"fracture", qdFracture, "Fracture", "INSERT INTO Fracture (BhId, Depth) VALUES (?1, 3)", nullptr, FractureFields,
     "3|-|-|-|-|0"},
    {"bitmap", qdBitmap, "Bitmap", "INSERT INTO Bitmap (BhId, BitmapTypeId, Depth1) VALUES (?1, ?2, 3)", "BitmapType",
     BitmapFields, "3|-|-1|-1|"},
};

// The insert statement with the borehole and type ids in place.
QString RowStatement(const RowCase &c, int bhId, int typeId)
{
    // With borehole 1 and type 7, "VALUES (?1, ?2, 1.5, 2.25)" becomes "VALUES (1, 7, 1.5, 2.25)".
    // Only numbers are put in, so no quoting is needed.
    return QString::fromLatin1(c.insert)
        .replace(QLatin1String("?1"), QString::number(bhId))
        .replace(QLatin1String("?2"), QString::number(typeId));
}

// Reads the one row of each case and compares its item.
void ExpectRowsRead(TDbAccess access, const RowCase *cases, size_t count)
{
    for (const RowCase &c : std::span(cases, count)) {
        SCOPED_TRACE(c.name);
        ReaderFixture fx(access);
        // Cases without a type table pass 0, which goes nowhere because their statements have no
        // ?2.
        const int type = c.typeTable ? fx.typeId(QString::fromLatin1(c.typeTable), QStringLiteral("Type A")) : 0;
        fx.exec(RowStatement(c, fx.bhId, type));

        TQDDataModule module;
        fx.read(c.kind, QString::fromLatin1(c.table), module);

        // The counts are asserted before the first list and the first item are taken, so a reader
        // that adds nothing ends the test here instead of reaching past the end.
        ASSERT_EQ(module.Count(), 1);
        const TBaseDataList *list = module.Items(0);
        EXPECT_EQ(list->TableType(), c.kind);
        ASSERT_EQ(list->Count(), 1);
        EXPECT_EQ(c.describe(*list->Items(0)), QLatin1String(c.expected));
    }
}

TEST_P(DbReadersTest, ColumnsReadIntoItemFields)
{
    ExpectRowsRead(GetParam(), FieldCases, std::size(FieldCases));
}

TEST_P(DbReadersTest, NullColumnsReadAsEmpty)
{
    ExpectRowsRead(GetParam(), NullCases, std::size(NullCases));
}

// A row's first depth keys the row: a row without one, or with one that is
// no number by the one rule of depth texts, is refused, naming the table,
// the row and the column; a depth text in the invariant form reads as its
// number, on both paths.
struct TopCase {
    // Unlike a RowCase, the tested value is bound to the plain ? of the statement, because it may
    // be NULL, a text or bytes, which the stored cell must keep.
    const char *name;
    TQDData kind;
    const char *table;
    const char *typeTable;  // nullptr: none
    const char *insert;     // ?1 the borehole, ?2 the type, ?3 the top
    QVariant top;
    const char *read;  // the top read, or nullptr: refused
};

// Where a base is given it is a valid 6.3, so a refusal can only come from the top. Two texts are
// accepted: " 3.5 " with blanks around it and "1e1", which reads as 10; the comma decimal is
// refused and not read as 2 or 21.
const TopCase TopCases[] = {
    {"point NULL", qdPoint, "Point", "PointType", "INSERT INTO Point (BhId, PointTypeId, Depth) VALUES (?1, ?2, ?)",
     QVariant(), nullptr},
    {"interval empty text", qdInterval, "Interval", "IntervalType",
     "INSERT INTO Interval (BhId, IntervalTypeId, Depth1, Depth2) VALUES (?1, ?2, ?, 6.3)", QStringLiteral(""),
     nullptr},
    {"lithology NULL", qdLithology, "Lithology", "LithType",
     "INSERT INTO Lithology (BhId, LithTypeId, Depth1, Depth2) VALUES (?1, ?2, ?, 6.3)", QVariant(), nullptr},
    {"lithology bytes", qdLithology, "Lithology", "LithType",
     "INSERT INTO Lithology (BhId, LithTypeId, Depth1, Depth2) VALUES (?1, ?2, ?, 6.3)",
     QVariant(QByteArray("\x01\x02", 2)), nullptr},
    {"point comma decimal", qdPoint, "Point", "PointType",
     "INSERT INTO Point (BhId, PointTypeId, Depth) VALUES (?1, ?2, ?)", QStringLiteral("2,1"), nullptr},
    {"point with unit", qdPoint, "Point", "PointType",
     "INSERT INTO Point (BhId, PointTypeId, Depth) VALUES (?1, ?2, ?)", QStringLiteral("2,1 m"), nullptr},
    {"orientation NaN", qdOrientation, "Orientation", nullptr, "INSERT INTO Orientation (BhId, Depth) VALUES (?1, ?)",
     QStringLiteral("NaN"), nullptr},
    {"point blanks around", qdPoint, "Point", "PointType",
     "INSERT INTO Point (BhId, PointTypeId, Depth) VALUES (?1, ?2, ?)", QStringLiteral(" 3.5 "), "3.5"},
    {"point exponent", qdPoint, "Point", "PointType", "INSERT INTO Point (BhId, PointTypeId, Depth) VALUES (?1, ?2, ?)",
     QStringLiteral("1e1"), "10"},
};

TEST_P(DbReadersTest, ARowWithoutANumberForItsFirstDepthIsRefusedNamingIt)
{
    for (const TopCase &c : TopCases) {
        SCOPED_TRACE(c.name);
        ReaderFixture fx(GetParam());
        const int type = c.typeTable ? fx.typeId(QString::fromLatin1(c.typeTable), QStringLiteral("Type A")) : 0;
        // Once the two ids are in place, one ? is left in the statement and takes the top.
        fx.exec(QString::fromLatin1(c.insert)
                    .replace(QLatin1String("?1"), QString::number(fx.bhId))
                    .replace(QLatin1String("?2"), QString::number(type)),
                {c.top});
        TQDDataModule module;
        // The refusal must name the borehole by the module's name: the database calls it BH-1, so
        // finding GB-12 in the message shows where the name comes from.
        module.Name = QStringLiteral("GB-12");
        if (c.read) {
            fx.read(c.kind, QString::fromLatin1(c.table), module);
            ASSERT_EQ(module.Count(), 1);
            ASSERT_EQ(module.Items(0)->Count(), 1);
            const TBaseData *item = module.Items(0)->Items(0);
            // The case table mixes kinds with a top and kinds with a single depth, so the class of
            // the item decides which field is the first depth.
            const TFloatValue &top = dynamic_cast<const TLineData *>(item)
                                         ? dynamic_cast<const TLineData *>(item)->Top
                                         : dynamic_cast<const TPointBaseData *>(item)->Depth;
            EXPECT_EQ(CellText(top), QLatin1String(c.read));
            continue;
        }
        try {
            fx.read(c.kind, QString::fromLatin1(c.table), module);
            // Reached only when the read threw nothing, which is the failure this case looks for.
            ADD_FAILURE() << "read";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String("Borehole \"GB-12\" could not be read")))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("table \"%1\"").arg(QLatin1String(c.table))))
                << e.Message().toStdString();
            // The row is named by the key column of its table, such as PointId for Point.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("%1Id").arg(QLatin1String(c.table))))
                << e.Message().toStdString();
        }
    }
}

// Two types whose names differ only in letter case are kept apart, each in
// a list of its own name. Rows whose type id names no type are told of, not
// dropped in silence.
TEST_P(DbReadersTest, TypeNamesDifferingInCaseStayApartAndRowsWithoutTypeAreNamed)
{
    {
        // The inner block ends this fixture before the second one is made; otherwise its
        // destructor would reset the reporter and keyword list while the second still needs them.
        ReaderFixture fx(GetParam());
        const int lower = fx.typeId(QStringLiteral("PointType"), QStringLiteral("alpha"));
        const int upper = fx.typeId(QStringLiteral("PointType"), QStringLiteral("Alpha"));
        // One row for alpha and two for Alpha, so that merged or swapped lists give other counts.
        for (const auto &[type, depth] : {std::pair{lower, 1}, std::pair{upper, 2}, std::pair{upper, 3}})
            fx.exec(QStringLiteral("INSERT INTO Point (BhId, PointTypeId, Depth, Value) VALUES (%1, %2, %3, 2)")
                        .arg(fx.bhId)
                        .arg(type)
                        .arg(depth));
        TQDDataModule module;
        module.Name = QStringLiteral("ZZ-Order");
        fx.read(qdPoint, QStringLiteral("Point"), module);
        ASSERT_EQ(module.Count(), 2);
        QStringList lists;
        for (int i = 0; i < module.Count(); ++i)
            lists << module.Items(i)->TableName + u'=' + QString::number(module.Items(i)->Count());
        // Sorted so that the test does not depend on the order of the lists; capitals sort before
        // small letters, hence Alpha first.
        lists.sort();
        EXPECT_EQ(lists, (QStringList{QStringLiteral("Alpha=2"), QStringLiteral("alpha=1")}));
    }
    ReaderFixture fx(GetParam());
    const int type = fx.typeId(QStringLiteral("PointType"), QStringLiteral("alpha"));
    // arg() replaces every %1 at once, so the borehole id lands in both rows, while the second row
    // has 9999 written out as its type.
    fx.exec(
        QStringLiteral("INSERT INTO Point (BhId, PointTypeId, Depth, Value) VALUES (%1, %2, 1, 2), (%1, 9999, 2, 3)")
            .arg(fx.bhId)
            .arg(type));
    TQDDataModule module;
    module.Name = QStringLiteral("ZZ-Order");
    fx.read(qdPoint, QStringLiteral("Point"), module);
    ASSERT_EQ(module.Count(), 1);
    EXPECT_EQ(module.Items(0)->Count(), 1);
    // The dropped row is reported through the settings' warnings, and exactly once; the row with a
    // valid type adds none.
    ASSERT_EQ(fx.settings.Warnings.size(), 1);
    EXPECT_TRUE(fx.settings.Warnings[0].contains(QLatin1String("PointTypeId 9999")))
        << fx.settings.Warnings[0].toStdString();
}

// What the writers store for a value an item does not have reads back as
// none: the default line of a layer without a contact, and the top as the
// base of a water level at one depth.
const RowCase StoredForNoValueCases[] = {
    {"lithology without contact", qdLithology, "Lithology",
     "INSERT INTO Lithology (BhId, LithTypeId, Depth1, Depth2, Comment, LineStyle, LineWidth, LineColor, LineAmp) "
     "VALUES (?1, ?2, 0, 1.5, 'Brown clay', 0, 1, 0, 0)",
     "LithType", LithologyFields, "0|1.5|Type A|Brown clay|"},
    {"water level at one depth", qdWaterLevel, "Aquifer",
     "INSERT INTO Aquifer (BhId, AquiferTypeId, Depth1, Depth2, SampleDate) VALUES (?1, ?2, 4, 4, '2023-11-02 "
     "08:00:00')",
     "AquiferType", WaterLevelFields, "4|-|Type A|2023-11-02 08:00"},
};

TEST_P(DbReadersTest, WhatTheWritersStoreForNoValueReadsBackAsNone)
{
    // A line of 0/1/0/0 must read as an empty contact, while 2/1/255/0 in the field cases stays a
    // contact. Likewise a Depth2 of 4 equal to Depth1 gives an empty base, where 4 to 5 keeps its
    // base.
    ExpectRowsRead(GetParam(), StoredForNoValueCases, std::size(StoredForNoValueCases));
}

// Every transferred kind: a table without rows of the borehole (rows of
// another borehole only) adds no list, not even an empty one.
TEST_P(DbReadersTest, TableWithoutRowsOfTheBoreholeAddsNoList)
{
    // One fixture serves all kinds: the rows of every case are stored first, for the other
    // borehole, and only then is each table read for BH-1.
    ReaderFixture fx(GetParam());
    for (const RowCase &c : FieldCases) {
        const int type = c.typeTable ? fx.typeId(QString::fromLatin1(c.typeTable), QStringLiteral("Type A")) : 0;
        fx.exec(RowStatement(c, fx.otherBhId, type));
    }
    TQDDataModule module;
    for (const RowCase &c : FieldCases)
        fx.read(c.kind, QString::fromLatin1(c.table), module);
    // The module gathers the lists of all the reads, so a zero here covers every kind.
    EXPECT_EQ(module.Count(), 0);
}

// ===========================================================================
// Layer kinds
// ===========================================================================
struct StratCase {
    int version;
    const char *gValueColumn;
};

// Stratigraphy comes in the order of its types' G-values, whatever the
// depths, in one list named after the table; older databases name the
// column "G-Value".
TEST_P(DbReadersTest, StratigraphyFollowsTheGValueOrder)
{
    // Both layouts run the same steps; only the column name in the update differs.
    for (const StratCase &c : {StratCase{17, "GValue"}, StratCase{16, "G-Value"}}) {
        SCOPED_TRACE(c.version);
        TProjectDbOptions options;
        options.Version = c.version;
        ReaderFixture fx(GetParam(), options);
        // The column name is put into the text because a name cannot be bound, and the quotes are
        // essential: without them G-Value would be read as G minus Value.
        const QString setG =
            QStringLiteral("UPDATE \"StratType\" SET \"%1\" = ? WHERE \"Name\" = ?").arg(QLatin1String(c.gValueColumn));
        const int upper = fx.typeId(QStringLiteral("StratType"), QStringLiteral("Upper"));
        const int lower = fx.typeId(QStringLiteral("StratType"), QStringLiteral("Lower"));
        const int middle = fx.typeId(QStringLiteral("StratType"), QStringLiteral("Middle"));
        fx.exec(setG, {3, QStringLiteral("Upper")});
        fx.exec(setG, {1, QStringLiteral("Lower")});
        fx.exec(setG, {2, QStringLiteral("Middle")});
        // The depths run against the G-values: Upper has 3 at depth 0, Middle 2 at 10 and Lower 1
        // at 20. Sorting by depth would give Upper, Middle, Lower, the reverse of what is
        // expected, and the insert order differs from both.
        for (const auto &[type, top] : {std::pair{upper, 0.0}, std::pair{lower, 20.0}, std::pair{middle, 10.0}})
            fx.exec(QStringLiteral("INSERT INTO \"Stratigraphy\" (\"BhId\", \"StratTypeId\", \"Depth1\", \"Depth2\") "
                                   "VALUES (?, ?, ?, ?)"),
                    {fx.bhId, type, top, top + 10});

        TQDDataModule module;
        // Stratigraphy is read with the lithology kind; the table name is what sets it apart.
        fx.read(qdLithology, QStringLiteral("Stratigraphy"), module);

        ASSERT_EQ(module.Count(), 1);
        const auto *list = dynamic_cast<TLithologyList *>(module.Items(0));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->TableName, QStringLiteral("Stratigraphy"));
        ASSERT_EQ(list->Count(), 3);
        EXPECT_EQ(list->GetData(0)->Key, QStringLiteral("Lower"));
        EXPECT_EQ(list->GetData(1)->Key, QStringLiteral("Middle"));
        EXPECT_EQ(list->GetData(2)->Key, QStringLiteral("Upper"));
    }
}

// The contact line comes from the four line columns when the table has
// them; without them (or with any of them NULL) the contact is empty.
TEST_P(DbReadersTest, LithologyContactFromTheLineColumns)
{
    for (const bool lineColumns : {true, false}) {
        SCOPED_TRACE(lineColumns);
        TProjectDbOptions options;
        options.LithLineColumns = lineColumns;
        ReaderFixture fx(GetParam(), options);
        const int clay = fx.typeId(QStringLiteral("LithType"), QStringLiteral("Clay"));
        const QString insert = QStringLiteral(
            "INSERT INTO \"Lithology\" (\"BhId\", \"LithTypeId\", \"Depth1\", \"Depth2\") VALUES (?, ?, ?, ?)");
        // The two rows start at 0 and 1, so the update below can pick the first by its depth and
        // leave the second without line values.
        fx.exec(insert, {fx.bhId, clay, 0, 1});
        fx.exec(insert, {fx.bhId, clay, 1, 2});
        if (lineColumns)
            fx.exec(
                QStringLiteral("UPDATE \"Lithology\" SET \"LineStyle\" = 1, \"LineWidth\" = 3, \"LineColor\" = 128, "
                               "\"LineAmp\" = 0.5 WHERE \"Depth1\" = 0"));

        TQDDataModule module;
        fx.read(qdLithology, QStringLiteral("Lithology"), module);

        const auto *list = dynamic_cast<TLithologyList *>(module.Items(0));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->Count(), 2);
        // The contact joins style, width, colour and amplitude with slashes: 1, 3, 128 and 0.5
        // become "1/3/128/0.5".
        EXPECT_EQ(list->GetData(0)->Contact, lineColumns ? QStringLiteral("1/3/128/0.5") : QString());
        EXPECT_EQ(list->GetData(1)->Contact, QString());
    }
}

// A lithology name the keyword table lacks joins it with the pattern the
// database gives that type.
TEST_P(DbReadersTest, LayerNamesReachTheKeywordTable)
{
    ReaderFixture fx(GetParam());
    const int clay = fx.typeId(QStringLiteral("LithType"), QStringLiteral("Clay"));
    // The values are unlike one another so that a swapped pair would break the comparison with the
    // pattern record at the end.
    fx.exec(QStringLiteral(
                "UPDATE \"LithType\" SET \"PatternTypeId\" = 17, \"PatternSize\" = 2.5, \"Background\" = 255, "
                "\"Foreground\" = 0, \"PatternThick\" = 2 WHERE \"LithTypeId\" = ?"),
            {clay});
    fx.exec(QStringLiteral(
                "INSERT INTO \"Lithology\" (\"BhId\", \"LithTypeId\", \"Depth1\", \"Depth2\") VALUES (?, ?, 0, 1)"),
            {fx.bhId, clay});

    TQDDataModule module;
    fx.read(qdLithology, QStringLiteral("Lithology"), module);

    ASSERT_TRUE(LoaderKeyList());
    // The fixture starts with an empty keyword list, so an entry named Clay can only come from the
    // read.
    const int index = LoaderKeyList()->IndexOfName(QStringLiteral("Clay"));
    // Stops the test when the name is missing, before the index is used.
    ASSERT_GE(index, 0);
    EXPECT_TRUE(LoaderKeyList()->Items(index)->GetPatternRec() == MakePatternRec(17, 2.5, 255, 0, 2));
}

// ===========================================================================
// Fill bars
// ===========================================================================
// The stored pattern names the keyword: the default pattern the empty one,
// a pattern of the keyword table its first keyword, any other the comment.
TEST_P(DbReadersTest, FillKeywordFromThePattern)
{
    // Pairs a stored pattern with the keyword its item must carry.
    struct FillCase {
        const char *name;
        Pattern_Rec pattern;
        const char *expected;
    };
    const FillCase cases[] = {
        {"default pattern", Pattern_Rec{}, ""},
        {"known pattern", MakePatternRec(5, 2.0, 0xFFFF, 0xFF, 1), "Gravel"},
        {"unknown pattern", MakePatternRec(9, 1.0, 0, 0xFFFFFF, 3), "from comment"},
    };
    ReaderFixture fx(GetParam());
    auto gravel = std::make_unique<TKeyPattern>(QStringLiteral("Gravel"));
    gravel->SetPatternRec(MakePatternRec(5, 2.0, 0xFFFF, 0xFF, 1));
    // Added before the read, since the reader looks patterns up in this list; the record equals
    // that of the second case in all five values.
    LoaderKeyList()->AddKeyWord(std::move(gravel), true);
    double top = 0;
    for (const FillCase &c : cases) {
        // Every row has the same comment, so a keyword taken from the comment by mistake shows in
        // the first two cases.
        fx.exec(QStringLiteral(
                    "INSERT INTO \"Pattern\" (\"BhId\", \"Depth1\", \"Depth2\", \"Comment\", \"PatternTypeId\", "
                    "\"PatternSize\", \"Background\", \"Foreground\", \"PatternThick\") "
                    "VALUES (?, ?, ?, 'from comment', ?, ?, ?, ?, ?)"),
                {fx.bhId, top, top + 1, c.pattern.Number, c.pattern.Size, c.pattern.Background, c.pattern.Foreground,
                 c.pattern.Thickness});
        // Each bar starts where the one before ends, which keeps the items in the order of the
        // cases and lets the loop at the end compare by index.
        top += 1;
    }

    TQDDataModule module;
    fx.read(qdFill, QStringLiteral("Pattern"), module);

    ASSERT_EQ(module.Count(), 1);
    const auto *list = dynamic_cast<TFillDataList *>(module.Items(0));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->TableName, QStringLiteral("Pattern"));
    EXPECT_EQ(list->GroupName, QStringLiteral("Pattern"));
    ASSERT_EQ(list->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(list->GetData(i)->Key, QLatin1String(cases[i].expected));
    }
}

// ===========================================================================
// Pictures
// ===========================================================================
// With a BitmapType table the pictures fall into one list per type (without
// a group); without it all rows go into one list named after the table.
TEST_P(DbReadersTest, PicturesWithAndWithoutTypeTable)
{
    for (const bool typeTable : {true, false}) {
        SCOPED_TRACE(typeTable);
        TProjectDbOptions options;
        options.BitmapTypeTable = typeTable;
        ReaderFixture fx(GetParam(), options);
        if (typeTable) {
            const int core = fx.typeId(QStringLiteral("BitmapType"), QStringLiteral("Core"));
            const int scan = fx.typeId(QStringLiteral("BitmapType"), QStringLiteral("Scan"));
            // The Scan row goes in first and the Core rows with the deeper one ahead, so the
            // expected order of lists and depths cannot come from the insert order.
            for (const auto &[type, top] : {std::pair{scan, 5.0}, std::pair{core, 10.0}, std::pair{core, 0.0}})
                fx.exec(QStringLiteral("INSERT INTO \"Bitmap\" (\"BhId\", \"BitmapTypeId\", \"Depth1\", \"Depth2\", "
                                       "\"Filename\") VALUES (?, ?, ?, ?, 'a.png')"),
                        {fx.bhId, type, top, top + 5});
        } else {
            for (const double top : {10.0, 0.0, 5.0})
                fx.exec(QStringLiteral("INSERT INTO \"Bitmap\" (\"BhId\", \"Depth1\", \"Depth2\", \"Filename\") "
                                       "VALUES (?, ?, ?, 'a.png')"),
                        {fx.bhId, top, top + 5});
        }

        TQDDataModule module;
        fx.read(qdBitmap, QStringLiteral("Bitmap"), module);

        QStringList lists;
        for (const TBaseDataList *list : module) {
            QStringList tops;
            // The static cast relies on a list read as qdBitmap holding TBitmapData items.
            for (const TBaseData *item : *list)
                tops << CellText(static_cast<const TBitmapData *>(item)->Top);
            // Each list becomes name, group in brackets and tops, so "Core[]:0,10" also states
            // that the group is empty.
            lists << QStringLiteral("%1[%2]:%3").arg(list->TableName, list->GroupName, tops.join(u','));
        }
        const QStringList expected = typeTable ? QStringList{QStringLiteral("Core[]:0,10"), QStringLiteral("Scan[]:5")}
                                               : QStringList{QStringLiteral("Bitmap[]:0,5,10")};
        EXPECT_EQ(lists, expected);
    }
}

TProjectDbOptions WithoutPictureTypes()
{
    // Without the type table every picture falls into one list, so the copy tests can insert a row
    // with no type and find its item at a fixed place.
    TProjectDbOptions options;
    options.BitmapTypeTable = false;
    return options;
}

// Runs on the native path only. The database, project folder and log last for the whole test, so
// files copied by one readPicture are still there for the next.
class PictureCopyTest : public ::testing::Test {
protected:
    PictureCopyTest() : fx(TDbAccess::Native, WithoutPictureTypes())
    {
        // Lies beside the project folder, not in it, so files there count as outside the project.
        QDir().mkpath(fx.dir.filePath(QStringLiteral("elsewhere")));
        // Turned on for all tests here, as copying depends on this setting; the last test turns it
        // off again for its final part.
        fx.settings.CopyFile = true;
    }

    QString writeFile(const QString &path, const QByteArray &bytes)
    {
        // The path is handed back so that a test can create the file and keep its name in one
        // statement.
        SaveFileAtomic(path, bytes);
        return path;
    }
    // The file name the picture row reads with.
    QString readPicture(const QString &stored)
    {
        // Removes the row of an earlier call, so the first item of the first list is the one just
        // stored. Files in the project folder are left alone.
        fx.exec(QStringLiteral("DELETE FROM \"Bitmap\""));
        fx.exec(QStringLiteral(
                    "INSERT INTO \"Bitmap\" (\"BhId\", \"Depth1\", \"Depth2\", \"Filename\") VALUES (?, 0, 1, ?)"),
                {fx.bhId, stored});
        TQDDataModule module;
        fx.read(qdBitmap, QStringLiteral("Bitmap"), module);
        // Assumes that the read gave a list with an item, since nothing is checked before the
        // access.
        return static_cast<const TBitmapData *>(module.Items(0)->Items(0))->Filename;
    }
    QString elsewhere(const QString &name) { return fx.dir.filePath(QStringLiteral("elsewhere/") + name); }

    ReaderFixture fx;
};

// A picture outside the project folder is copied into it and the item
// names the copy; a picture already there keeps its name.
TEST_F(PictureCopyTest, PictureOutsideTheProjectFolderIsCopiedIn)
{
    const QString source = writeFile(elsewhere(QStringLiteral("core.png")), "picture");
    // The expected name is the full path of the copy, not the bare file name.
    EXPECT_EQ(readPicture(source), fx.settings.FileFldr + QStringLiteral("core.png"));
    EXPECT_EQ(ReadFileBytes(fx.settings.FileFldr + QStringLiteral("core.png")), "picture");
    // The stored form is kept in both cases: a bare name stays bare, and a full path inside the
    // project folder stays a full path.
    EXPECT_EQ(readPicture(QStringLiteral("core.png")), QStringLiteral("core.png"));
    EXPECT_EQ(readPicture(fx.settings.FileFldr + QStringLiteral("core.png")),
              fx.settings.FileFldr + QStringLiteral("core.png"));
}

// Another file of the same name in the project folder is never replaced:
// the copy takes a numbered name; the same picture is not copied twice.
TEST_F(PictureCopyTest, ExistingFileOfTheSameNameIsKept)
{
    // Takes the name core.png before the read, with other contents, so the copy has to use
    // core_1.png.
    const QString target = writeFile(fx.settings.FileFldr + QStringLiteral("core.png"), "older picture");
    const QString source = writeFile(elsewhere(QStringLiteral("core.png")), "new picture");

    EXPECT_EQ(readPicture(source), fx.settings.FileFldr + QStringLiteral("core_1.png"));
    EXPECT_EQ(ReadFileBytes(target), "older picture");
    EXPECT_EQ(ReadFileBytes(fx.settings.FileFldr + QStringLiteral("core_1.png")), "new picture");
    // A second read of the same source finds core_1.png in place and must give that name again;
    // the next line checks that no core_2.png appeared.
    EXPECT_EQ(readPicture(source), fx.settings.FileFldr + QStringLiteral("core_1.png"));
    EXPECT_FALSE(QFile::exists(fx.settings.FileFldr + QStringLiteral("core_2.png")));
}

// A missing picture, or a folder in its place, keeps the stored text and
// leaves a warning in the log; with copying off the stored text stays.
TEST_F(PictureCopyTest, PictureThatCannotBeCopiedKeepsItsName)
{
    const QString missing = elsewhere(QStringLiteral("missing.png"));
    EXPECT_EQ(readPicture(missing), missing);
    EXPECT_TRUE(fx.log().contains(missing));
    EXPECT_TRUE(fx.log().contains(QStringLiteral("was not found")));

    // A folder with a picture's name exists on disk but cannot be copied as a file.
    QDir().mkpath(elsewhere(QStringLiteral("folder.png")));
    EXPECT_EQ(readPicture(elsewhere(QStringLiteral("folder.png"))), elsewhere(QStringLiteral("folder.png")));
    EXPECT_FALSE(QFileInfo::exists(fx.settings.FileFldr + QStringLiteral("folder.png")));

    // The settings are passed to a new reader in each read, so the change takes effect at the next
    // readPicture.
    fx.settings.CopyFile = false;
    const QString source = writeFile(elsewhere(QStringLiteral("kept.png")), "picture");
    EXPECT_EQ(readPicture(source), source);
    EXPECT_FALSE(QFile::exists(fx.settings.FileFldr + QStringLiteral("kept.png")));
}

// ===========================================================================
// Kinds that are not transferred, table names, numbers
// ===========================================================================
// A table mapped to a kind without a reader is skipped with a notice.
TEST_P(DbReadersTest, KindThatIsNotTransferredIsSkippedWithANotice)
{
    ReaderFixture fx(GetParam());
    // The table has a row for the borehole, so an empty module below cannot be explained by an
    // empty table.
    fx.exec(QStringLiteral("INSERT INTO \"Orientation\" (\"BhId\", \"Depth\") VALUES (?, 1)"), {fx.bhId});
    TQDDataModule module;
    fx.read(qdPercentage, QStringLiteral("Orientation"), module);
    EXPECT_EQ(module.Count(), 0);
    EXPECT_TRUE(fx.log().contains(QStringLiteral("The table \"Orientation\" was skipped")));
    // The list of kinds is written out: a kind that gains a reader has to be taken out here.
    for (const TQDData kind :
         {qdBase, qdNote, qdText, qdPercentage, qdScales, qdHorzLine, qdInterbed, qdVerticalText}) {
        TDbConnection conn(fx.params());
        EXPECT_FALSE(CreateDBReader(kind, fx.settings, conn)->IsTransferred()) << int(kind);
    }
}

// A table name from the data dictionary must name a table of the database;
// a crafted one never reaches the statement.
TEST_P(DbReadersTest, TableNameMustBeATableOfTheDatabase)
{
    ReaderFixture fx(GetParam());
    fx.exec(QStringLiteral("INSERT INTO \"Orientation\" (\"BhId\", \"Depth\") VALUES (?, 1)"), {fx.bhId});
    TQDDataModule module;
    // The name holds a double quote that would end the quoted identifier and begin statements of
    // its own if it were put into the SQL text; it matches no table, so the read must throw.
    EXPECT_THROW(fx.read(qdOrientation, QStringLiteral("Orientation\" WHERE 1=1; DROP TABLE \"Point"), module),
                 EDbError);
    EXPECT_EQ(module.Count(), 0);
    // A count from Point shows that the table still exists after the refused read.
    EXPECT_TRUE(TProjectDbSchema::Scalar(fx.file, QStringLiteral("SELECT count(*) FROM \"Point\"")).isValid());

    // The module is still empty from the refused read, so the one list counted next comes from
    // this one.
    fx.read(qdOrientation, QStringLiteral("orientation"), module);  // any letter case
    EXPECT_EQ(module.Count(), 1);
}

// Numbers are read as numbers whatever the user's number format (a
// decimal comma with '.' grouping must not make 12.5 into 125); a text in a
// number column keeps its text.
TEST_P(DbReadersTest, NumbersDoNotDependOnTheUsersFormat)
{
    // The fixture has to come first, because its constructor sets the invariant format and would
    // undo the one chosen below; its destructor restores it.
    ReaderFixture fx(GetParam());
    TFormatSettings comma = TFormatSettings::Invariant();
    comma.DecimalSeparator = u',';
    comma.ThousandSeparator = u'.';
    SetLocalFormatSettings(comma);
    const int clay = fx.typeId(QStringLiteral("LithType"), QStringLiteral("Clay"));
    // The first depth is the number 12.5 and the base a text that no number format accepts, so the
    // refusal must name Depth2.
    fx.exec(
        QStringLiteral(
            "INSERT INTO \"Lithology\" (\"BhId\", \"LithTypeId\", \"Depth1\", \"Depth2\") VALUES (?, ?, 12.5, 'n/a')"),
        {fx.bhId, clay});

    TQDDataModule module;
    // A base that is no number is no depth: the read is refused, naming it,
    // on both paths (each reads what the cell holds).
    try {
        fx.read(qdLithology, QStringLiteral("Lithology"), module);
        // A read that returns would mean that the text was dropped or turned into a number.
        ADD_FAILURE() << "read";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("the depth \"n/a\" in the column \"Depth2\" of the "
                                                        "table \"Lithology\"")))
            << e.Message().toStdString();
    }
}

// Covers the DbReadersTest cases; those of PictureCopyTest take no parameter and run once.
INSTANTIATE_TEST_SUITE_P(AccessPaths, DbReadersTest, ::testing::Values(TDbAccess::Native, TDbAccess::Odbc), AccessName);

}  // namespace
