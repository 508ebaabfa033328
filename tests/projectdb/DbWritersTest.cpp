#include "projectdb/DbWriters.h"

#include "../support/TestHome.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "platform/db/DbConnection.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/ProjectDbSchema.h"
#include "resources/Key99.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

namespace {

enum class Access { Native, Odbc };

void SetReal(TFloatValue &value, double number)
{
    value.SetValue(number, fkReal);
}
void SetEmpty(TFloatValue &value)
{
    value.SetValue(0, fkEmpty);
}

template <class Item>
Item &AddItem(TBaseDataList &list)
{
    auto item = std::make_unique<Item>();
    Item &added = *item;
    list.AddData(std::move(item));
    return added;
}

// A project folder with a new project database, a reporter that logs to a
// file, and a connection over the access path of the test.
class DbWritersTest : public ::testing::TestWithParam<Access> {
protected:
    void SetUp() override { open({}); }
    void TearDown() override
    {
        conn.reset();
        FreeErrorObj();
        TakeLoaderKeyList();
        DeleteSharedRows() = false;
        ResetClearedTables();
    }

    void open(const TProjectDbOptions &options)
    {
        conn.reset();
        db = project.filePath(QStringLiteral("Project.sqlite"));
        TProjectDbSchema::Create(db, options);
        bhId = TProjectDbSchema::AddBorehole(db, QStringLiteral("BH-1"));
        otherBhId = TProjectDbSchema::AddBorehole(db, QStringLiteral("BH-2"));
        TErrorObj &reporter =
            SetErrorObj(std::make_unique<TErrorObj>(QString(), project.filePath(QStringLiteral("ImportError.log"))));
        reporter.SetMode(elmFile);
        SetLocalFormatSettings(TFormatSettings::Invariant());
        SetColumnNamesForVersion(options.Version);
        SetLoaderKeyList(std::make_unique<TKeyList>());
        DeleteSharedRows() = false;
        ResetClearedTables();
        const QStringList lines = GetParam() == Access::Native ? TProjectDbSchema::NativeParamLines(db)
                                                               : TProjectDbSchema::OdbcParamLines(db);
        conn = std::make_unique<TDbConnection>(TDbParams::FromLines(lines));
    }

    TBaseDataList &list(TQDData kind, const QString &name) { return *module.AddNewList(name, QString(), kind); }

    void write(TQDData kind, const QString &table, TBaseDataList &data, const TCheckIncludeField &include = {})
    {
        std::unique_ptr<TDBWriteBase> writer = CreateDBWriter(kind, settings, *conn);
        ASSERT_TRUE(writer->IsTransferred());
        tables = conn->Tables();
        writer->TableList = &tables;
        writer->DbFolder = project.path();
        writer->OnCheckIncludeField = include;
        writer->WriteData(table, bhId, data);
        // As a transfer ends each write: the old rows not taken over go.
        FinishRewrittenRows(*conn, QStringLiteral("BH-1"));
    }

    // Rows as "a|b|c" texts, NULL as "NULL".
    QStringList rows(const QString &sql) const
    {
        QStringList texts;
        for (const QVariantList &row : TProjectDbSchema::Rows(db, sql)) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << (cell.isNull() ? QStringLiteral("NULL") : cell.toString());
            texts << cells.join(u'|');
        }
        return texts;
    }

    QString log() const
    {
        QFile file(project.filePath(QStringLiteral("ImportError.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    int typeId(const QString &table, const QString &name) { return TProjectDbSchema::TypeId(db, table, name); }

    TestHome home;
    QTemporaryDir project;
    QString db;
    int bhId = 0;
    int otherBhId = 0;
    TLoaderSettings settings;
    std::unique_ptr<TDbConnection> conn;
    QStringList tables;
    TQDDataModule module;
};

// A point list replaces exactly its own type's rows of the borehole, and a
// value that is no number is stored as NULL.
TEST_P(DbWritersTest, PointListReplacesOnlyItsTrack)
{
    const int moisture = typeId(QStringLiteral("PointType"), QStringLiteral("Moisture"));
    const int density = typeId(QStringLiteral("PointType"), QStringLiteral("Density"));
    TProjectDbSchema::ExecAll(
        db, {QStringLiteral("INSERT INTO Point (BhId, PointTypeId, Depth, Value) VALUES (%1, %2, 1, 11)")
                 .arg(bhId)
                 .arg(moisture),
             QStringLiteral("INSERT INTO Point (BhId, PointTypeId, Depth, Value) VALUES (%1, %2, 1, 99)")
                 .arg(bhId)
                 .arg(density),
             QStringLiteral("INSERT INTO Point (BhId, PointTypeId, Depth, Value) VALUES (%1, %2, 1, 77)")
                 .arg(otherBhId)
                 .arg(moisture)});

    TBaseDataList &points = list(qdPoint, QStringLiteral("Moisture"));
    auto &first = AddItem<TPointData>(points);
    SetReal(first.Depth, 2.5);
    SetReal(first.Value, 20);
    auto &noValue = AddItem<TPointData>(points);
    SetReal(noValue.Depth, 4);
    noValue.Value.SetValue(QStringLiteral("n/a"));
    write(qdPoint, QStringLiteral("Point"), points);

    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT BhId, PointTypeId, Depth, Value FROM Point ORDER BY BhId, PointTypeId, Depth")),
              (QStringList{QStringLiteral("%1|%2|2.5|20").arg(bhId).arg(moisture),
                           QStringLiteral("%1|%2|4|NULL").arg(bhId).arg(moisture),
                           QStringLiteral("%1|%2|1|99").arg(bhId).arg(density),
                           QStringLiteral("%1|%2|1|77").arg(otherBhId).arg(moisture)}));
    EXPECT_TRUE(log().contains(QStringLiteral("The track \"Moisture\" saved to")));
}

// One row that cannot be written fails the whole write: inside the
// transfer's transaction nothing of the borehole changes (the old rows the
// writer deleted come back), and the message names the borehole, the table,
// the row and the engine's reason.
TEST_P(DbWritersTest, FailingRowFailsTheWholeWrite)
{
    settings.BhName = QStringLiteral("BH-1");
    const int moisture = typeId(QStringLiteral("PointType"), QStringLiteral("Moisture"));
    TProjectDbSchema::ExecAll(db, {QStringLiteral(
                                       "INSERT INTO Point (BhId, PointTypeId, Depth, Value) VALUES (%1, %2, 1, 11)")
                                       .arg(bhId)
                                       .arg(moisture),
                                   QStringLiteral("CREATE TRIGGER NoDeep BEFORE INSERT ON Point WHEN NEW.Depth > 100 "
                                                  "BEGIN SELECT RAISE(ABORT, 'too deep'); END")});
    struct Case {
        const char *name;
        double secondDepth;  // NaN: the row has no depth
        const char *expected;
    };
    for (const Case &c : {Case{"engine refuses", 500, "row 2 (depth 500) of the table \"Point\" could not be written"},
                          Case{"no depth", std::nan(""),
                               "row 2 of the table \"Point\" could not be written "
                               "(Depth must have a value)"}}) {
        SCOPED_TRACE(c.name);
        ResetClearedTables();
        TBaseDataList &points = list(qdPoint, QStringLiteral("Moisture"));
        points.Clear();
        SetReal(AddItem<TPointData>(points).Depth, 2);
        auto &second = AddItem<TPointData>(points);
        if (std::isnan(c.secondDepth))
            SetEmpty(second.Depth);
        else
            SetReal(second.Depth, c.secondDepth);
        SetReal(AddItem<TPointData>(points).Depth, 3);
        try {
            TDbTransaction transaction(*conn);
            write(qdPoint, QStringLiteral("Point"), points);
            transaction.Commit();
            ADD_FAILURE() << "the write succeeded";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Borehole \"BH-1\" was not saved")))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.expected))) << e.Message().toStdString();
            if (!std::isnan(c.secondDepth)) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("too deep"))) << e.Message().toStdString();
            }
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT Depth, Value FROM Point")), QStringList{QStringLiteral("1|11")});
    }
}

TEST_P(DbWritersTest, NewTrackNameAddsItsTypeRow)
{
    TBaseDataList &points = list(qdPoint, QStringLiteral("Gamma"));
    SetReal(AddItem<TPointData>(points).Depth, 1);
    write(qdPoint, QStringLiteral("Point"), points);

    const QStringList types = rows(QStringLiteral("SELECT PointTypeId FROM PointType WHERE Name = 'Gamma'"));
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT PointTypeId, Depth FROM Point")),
              QStringList{types[0] + QStringLiteral("|1")});
}

// A track the transfer options leave out is reported and nothing of its
// table is touched.
TEST_P(DbWritersTest, ExcludedTrackIsSkipped)
{
    const int gamma = typeId(QStringLiteral("PointType"), QStringLiteral("Gamma"));
    TProjectDbSchema::Exec(db, QStringLiteral("INSERT INTO Point (BhId, PointTypeId, Depth) VALUES (?, ?, 1)"),
                           {bhId, gamma});
    TBaseDataList &points = list(qdPoint, QStringLiteral("Gamma"));
    SetReal(AddItem<TPointData>(points).Depth, 5);
    write(qdPoint, QStringLiteral("Point"), points, [](TQDData, const QString &, QString &) { return false; });

    EXPECT_EQ(rows(QStringLiteral("SELECT Depth FROM Point")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(log().contains(QStringLiteral("Track Skipped")));
    EXPECT_TRUE(log().contains(QStringLiteral("track \"Gamma\" was skipped as requested.")));
}

// The database name the options give is the type the rows are stored under.
TEST_P(DbWritersTest, TrackStoredUnderTheDatabaseName)
{
    TBaseDataList &points = list(qdPoint, QStringLiteral("GR"));
    SetReal(AddItem<TPointData>(points).Depth, 5);
    write(qdPoint, QStringLiteral("Point"), points, [](TQDData kind, const QString &name, QString &hx) {
        hx = kind == qdPoint && name == QLatin1String("GR") ? QStringLiteral("Gamma Ray") : name;
        return true;
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT t.Name FROM Point p JOIN PointType t ON t.PointTypeId = p.PointTypeId")),
              QStringList{QStringLiteral("Gamma Ray")});
}

// A track whose type row cannot be had is skipped with a warning: the rows of
// the borehole's other tracks stay.
TEST_P(DbWritersTest, TrackWithoutTypeIsSkipped)
{
    const int density = typeId(QStringLiteral("PointType"), QStringLiteral("Density"));
    TProjectDbSchema::ExecAll(
        db, {QStringLiteral("INSERT INTO Point (BhId, PointTypeId, Depth) VALUES (%1, %2, 1)").arg(bhId).arg(density),
             QStringLiteral("CREATE TRIGGER NoNewTypes BEFORE INSERT ON PointType BEGIN SELECT RAISE(IGNORE); END")});
    TBaseDataList &points = list(qdPoint, QStringLiteral("Unknown"));
    SetReal(AddItem<TPointData>(points).Depth, 5);
    write(qdPoint, QStringLiteral("Point"), points);

    EXPECT_EQ(rows(QStringLiteral("SELECT PointTypeId, Depth FROM Point")),
              QStringList{QStringLiteral("%1|1").arg(density)});
    EXPECT_TRUE(log().contains(QStringLiteral("Track Skipped")));
}

// The interval tracks: a missing base gives a row without thickness.
TEST_P(DbWritersTest, IntervalTracksWriteTheirColumns)
{
    TBaseDataList &intervals = list(qdInterval, QStringLiteral("RQD"));
    auto &interval = AddItem<TIntervalData>(intervals);
    SetReal(interval.Top, 3);
    SetEmpty(interval.Base);
    SetReal(interval.Value, 80);
    write(qdInterval, QStringLiteral("Interval"), intervals);

    TBaseDataList &timed = list(qdTmInterval, QStringLiteral("Flow"));
    auto &sample = AddItem<TTmIntervalData>(timed);
    SetReal(sample.Top, 1);
    SetReal(sample.Base, 2);
    SetReal(sample.Value, 0.5);
    sample.SampleDate = EncodeDate(2024, 3, 5);
    auto &undated = AddItem<TTmIntervalData>(timed);
    SetReal(undated.Top, 2);
    SetReal(undated.Base, 3);
    SetReal(undated.Value, 0.7);
    write(qdTmInterval, QStringLiteral("TmInterval"), timed);

    TBaseDataList &texts = list(qdIntervalText, QStringLiteral("Notes"));
    auto &text = AddItem<TIntervalTextData>(texts);
    SetReal(text.Top, 5);
    SetReal(text.Base, 6);
    text.Text = QStringLiteral("fractured");
    write(qdIntervalText, QStringLiteral("IText"), texts);

    TBaseDataList &pointTexts = list(qdPointText, QStringLiteral("Remarks"));
    auto &pointText = AddItem<TPointTextData>(pointTexts);
    SetReal(pointText.Depth, 7);
    pointText.Text = QStringLiteral("water strike");
    write(qdPointText, QStringLiteral("PText"), pointTexts);

    EXPECT_EQ(rows(QStringLiteral("SELECT Depth1, Depth2, Value FROM Interval")),
              QStringList{QStringLiteral("3|3|80")});
    const QStringList timedRows =
        rows(QStringLiteral("SELECT Depth1, Depth2, SampleDate, Value FROM TmInterval ORDER BY Depth1"));
    ASSERT_EQ(timedRows.size(), 2);
    EXPECT_TRUE(timedRows[0].startsWith(QStringLiteral("1|2|2024-03-05"))) << timedRows[0].toStdString();
    EXPECT_EQ(timedRows[1], QStringLiteral("2|3|NULL|0.7"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Depth1, Depth2, Value FROM IText")),
              QStringList{QStringLiteral("5|6|fractured")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Depth, Value FROM PText")), QStringList{QStringLiteral("7|water strike")});
}

// The layer depth rule: an empty top is NULL for stratigraphy and 0 for
// lithology; the description and contact line are stored cleaned.
struct LayerCase {
    const char *table;
    const char *typeTable;
    const char *typeColumn;
    const char *emptyTop;
};

TEST_P(DbWritersTest, LayerDepthsDescriptionsAndLines)
{
    for (const LayerCase &c : {LayerCase{"Lithology", "LithType", "LithTypeId", "0"},
                               LayerCase{"Stratigraphy", "StratType", "StratTypeId", "NULL"}}) {
        SCOPED_TRACE(c.table);
        ResetClearedTables();
        const QString table = QString::fromLatin1(c.table);
        TBaseDataList &layers = list(qdLithology, table);
        auto &layer = AddItem<TLithologyData>(layers);
        SetEmpty(layer.Top);
        SetReal(layer.Base, 2);
        layer.Key = QStringLiteral("Clay");
        layer.Description = QStringLiteral("  stiff &amp; grey<BR>with sand&#33;  ");
        layer.Contact = QStringLiteral("1/3/255/0.5");
        auto &noKey = AddItem<TLithologyData>(layers);
        SetReal(noKey.Top, 2);
        SetReal(noKey.Base, 4);
        write(qdLithology, table.toLower(), layers);

        EXPECT_EQ(rows(QStringLiteral("SELECT l.Depth1, l.Depth2, t.Name, l.Comment, l.LineStyle, l.LineWidth, "
                                      "l.LineColor, l.LineAmp FROM %1 l JOIN %2 t ON t.%3 = l.%3 ORDER BY l.Depth2")
                           .arg(table, QLatin1String(c.typeTable), QLatin1String(c.typeColumn))),
                  (QStringList{
                      QStringLiteral("%1|2|Clay|stiff & grey\r\nwith sand!|1|3|255|0.5").arg(QLatin1String(c.emptyTop)),
                      QStringLiteral("2|4|Undefined|NULL|0|1|0|0")}));
    }
}

// The columns are added on their own, or within the transaction a transfer
// holds open.
TEST_P(DbWritersTest, LithologyLineColumnsAreAddedWhenMissing)
{
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        TProjectDbOptions options;
        options.LithLineColumns = false;
        open(options);
        TBaseDataList &layers = list(qdLithology, QStringLiteral("Lithology"));
        layers.Clear();
        auto &layer = AddItem<TLithologyData>(layers);
        SetReal(layer.Top, 0);
        SetReal(layer.Base, 1);
        layer.Key = QStringLiteral("Sand");
        layer.Contact = QStringLiteral("2/1/65280/0");
        if (inTransaction) {
            TDbTransaction transaction(*conn);
            write(qdLithology, QStringLiteral("Lithology"), layers);
            transaction.Commit();
        } else {
            write(qdLithology, QStringLiteral("Lithology"), layers);
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT Depth2, LineStyle, LineColor FROM Lithology")),
                  QStringList{QStringLiteral("1|2|65280")});
    }
}

// Only the two layer tables take a lithology list: a group named like another
// table never clears that table.
TEST_P(DbWritersTest, LithologyListNamedLikeAnotherTableIsRefused)
{
    TProjectDbSchema::Exec(db, QStringLiteral("INSERT INTO Point (BhId, Depth) VALUES (?, 1)"), {bhId});
    TBaseDataList &layers = list(qdLithology, QStringLiteral("Point"));
    SetReal(AddItem<TLithologyData>(layers).Top, 0);
    EXPECT_THROW(write(qdLithology, QStringLiteral("Point"), layers), Exception);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Point")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Stratigraphy")), QStringList{QStringLiteral("0")});
}

// A lithology row the engine refuses ends the write with the reason and the
// row's depth; the rows before it are not kept once the transaction is
// rolled back.
TEST_P(DbWritersTest, FailedLithologyRowEndsTheWrite)
{
    settings.BhName = QStringLiteral("BH-1");
    TProjectDbSchema::Exec(db, QStringLiteral("CREATE TRIGGER NoDeep BEFORE INSERT ON Lithology WHEN NEW.Depth1 > 100 "
                                              "BEGIN SELECT RAISE(ABORT, 'too deep'); END"));
    TBaseDataList &layers = list(qdLithology, QStringLiteral("Lithology"));
    for (double top : {1.0, 500.0}) {
        auto &layer = AddItem<TLithologyData>(layers);
        SetReal(layer.Top, top);
        SetReal(layer.Base, top + 1);
        layer.Key = QStringLiteral("Sand");
    }
    try {
        TDbTransaction transaction(*conn);
        write(qdLithology, QStringLiteral("Lithology"), layers);
        transaction.Commit();
        ADD_FAILURE() << "the write succeeded";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("row 2 (depth 500) of the table \"Lithology\"")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("too deep"))) << e.Message().toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Lithology")), QStringList{QStringLiteral("0")});
}

// Lists written to one table in one transfer keep each other's rows; a new
// transfer of the borehole replaces them.
TEST_P(DbWritersTest, TwoListsIntoOneTableKeepBoth)
{
    TProjectDbSchema::Exec(db, QStringLiteral("INSERT INTO Orientation (BhId, Depth) VALUES (?, 99)"), {bhId});
    const auto orientationList = [&](const QString &name, double depth) -> TBaseDataList & {
        TBaseDataList &data = list(qdOrientation, name);
        auto &item = AddItem<TOrientationData>(data);
        SetReal(item.Depth, depth);
        SetReal(item.Azimuth, 120);
        SetReal(item.Dip, 45);
        return data;
    };
    write(qdOrientation, QStringLiteral("Orientation"), orientationList(QStringLiteral("Survey A"), 1));
    write(qdOrientation, QStringLiteral("Orientation"), orientationList(QStringLiteral("Survey B"), 2));
    EXPECT_EQ(rows(QStringLiteral("SELECT Depth, Azimuth, Inclination FROM Orientation ORDER BY Depth")),
              (QStringList{QStringLiteral("1|120|45"), QStringLiteral("2|120|45")}));

    ResetClearedTables();
    write(qdOrientation, QStringLiteral("Orientation"), orientationList(QStringLiteral("Survey C"), 3));
    EXPECT_EQ(rows(QStringLiteral("SELECT Depth FROM Orientation")), QStringList{QStringLiteral("3")});
}

TEST_P(DbWritersTest, TadpolesFracturesWaterLevelsAndWells)
{
    TBaseDataList &tadpoles = list(qdTadpole, QStringLiteral("Dips"));
    auto &tadpole = AddItem<TTadpoleData>(tadpoles);
    SetReal(tadpole.Depth, 1);
    SetReal(tadpole.Azimuth, 10);
    SetReal(tadpole.Dip, 20);
    tadpole.Color = 255;
    SetEmpty(tadpole.Value);
    write(qdTadpole, QStringLiteral("Vector"), tadpoles);

    TBaseDataList &fractures = list(qdFracture, QStringLiteral("Joints"));
    auto &fracture = AddItem<TFractureData>(fractures);
    SetReal(fracture.Depth, 2);
    SetReal(fracture.Azimuth, 30);
    SetReal(fracture.Dip, 40);
    SetReal(fracture.Radius, 0.5);
    SetReal(fracture.Aperture(), 0.01);
    fracture.Color = 7;
    write(qdFracture, QStringLiteral("Fracture"), fractures);

    TBaseDataList &water = list(qdWaterLevel, QStringLiteral("Water"));
    auto &level = AddItem<TWaterLevelData>(water);
    SetReal(level.Top, 4);
    SetEmpty(level.Base);
    level.Key = QStringLiteral("Perched");
    write(qdWaterLevel, QStringLiteral("Aquifer"), water);

    TBaseDataList &wells = list(qdWellConstruction, QStringLiteral("Well"));
    auto &casing = AddItem<TWellConstructionData>(wells);
    SetReal(casing.Top, 0);
    SetReal(casing.Base, 10);
    casing.Key = QStringLiteral("Casing");
    SetReal(casing.InnerDiam, 0.1);
    SetReal(casing.OuterDiam, 0.15);
    SetEmpty(casing.Offset);
    casing.Description = QStringLiteral("PVC<br>slotted ");
    write(qdWellConstruction, QStringLiteral("WellConstruction"), wells);

    EXPECT_EQ(rows(QStringLiteral("SELECT Depth, Azimuth, Inclination, Color, Value FROM Vector")),
              QStringList{QStringLiteral("1|10|20|255|NULL")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Depth, Azimuth, Inclination, Radius, Aperture, Color FROM Fracture")),
              QStringList{QStringLiteral("2|30|40|0.5|0.01|7")});
    EXPECT_EQ(rows(QStringLiteral("SELECT a.Depth1, a.Depth2, t.Name, a.SampleDate FROM Aquifer a "
                                  "JOIN AquiferType t ON t.AquiferTypeId = a.AquiferTypeId")),
              QStringList{QStringLiteral("4|4|Perched|NULL")});
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT w.Depth2, t.Name, w.Diameter1, w.Diameter2, w.Offset, w.Comment FROM "
                  "WellConstruction w JOIN WellConstructionType t ON t.WellConstTypeId = w.WellConstTypeId")),
              QStringList{QStringLiteral("10|Casing|0.1|0.15|NULL|PVC\r\nslotted")});
}

// Databases before version 17 keep sample dates in the column "Date".
TEST_P(DbWritersTest, OlderDatabasesUseTheirDateColumn)
{
    TProjectDbOptions options;
    options.Version = 16;
    open(options);
    TBaseDataList &water = list(qdWaterLevel, QStringLiteral("Water"));
    auto &level = AddItem<TWaterLevelData>(water);
    SetReal(level.Top, 4);
    SetReal(level.Base, 5);
    level.Key = QStringLiteral("Perched");
    level.SampleDate = EncodeDate(2023, 11, 2);
    write(qdWaterLevel, QStringLiteral("Aquifer"), water);
    const QStringList dates = rows(QStringLiteral("SELECT \"Date\" FROM Aquifer"));
    ASSERT_EQ(dates.size(), 1);
    EXPECT_TRUE(dates[0].startsWith(QStringLiteral("2023-11-02"))) << dates[0].toStdString();
}

// Symbols lose base and size (reported once per list); a raster symbol is
// stored as symbol 1 in colour 0. Symbols and point symbols share their
// table: the borehole's old rows go, the two lists keep each other's.
TEST_P(DbWritersTest, SymbolsReportDataLossOnce)
{
    TProjectDbSchema::Exec(db, QStringLiteral("INSERT INTO Symbol (BhId, Depth) VALUES (?, 99)"), {bhId});
    DeleteSharedRows() = true;
    TBaseDataList &symbols = list(qdSymbol, QStringLiteral("Symbols"));
    auto &vector = AddItem<TSymbolData>(symbols);
    SetReal(vector.Top, 1);
    SetReal(vector.Base, 2);
    vector.Symbol.SetSymbol(QStringLiteral("12,255"), u',');
    auto &raster = AddItem<TSymbolData>(symbols);
    SetReal(raster.Top, 3);
    raster.Symbol.SetSymbol(QStringLiteral("B,4,255,0,1"), u',');
    write(qdSymbol, QStringLiteral("Symbol"), symbols);

    TBaseDataList &pointSymbols = list(qdPtSymbol, QStringLiteral("Marks"));
    auto &mark = AddItem<TPtSymbolData>(pointSymbols);
    SetReal(mark.Depth, 5);
    mark.Symbol.SetSymbol(QStringLiteral("7,128"), u',');
    mark.Text = QStringLiteral("seep");
    write(qdPtSymbol, QStringLiteral("Symbol"), pointSymbols);

    EXPECT_EQ(rows(QStringLiteral("SELECT Depth, Color, SymbolTypeId, Comment FROM Symbol ORDER BY Depth")),
              (QStringList{QStringLiteral("1|255|12|NULL"), QStringLiteral("3|0|1|NULL"),
                           QStringLiteral("5|128|7|seep")}));
    EXPECT_EQ(log().count(QStringLiteral("Data loss")), 1);
}

// Shared tables are cleared only while DeleteSharedRows is set.
TEST_P(DbWritersTest, SharedRowsDeletedOnlyWhenAsked)
{
    TProjectDbSchema::Exec(db, QStringLiteral("INSERT INTO Pattern (BhId, Depth1, Depth2) VALUES (?, 50, 60)"), {bhId});
    const auto fillList = [&]() -> TBaseDataList & {
        TBaseDataList &fills = list(qdFill, QStringLiteral("Fill"));
        if (fills.Count() == 0) {
            auto &fill = AddItem<TFillData>(fills);
            SetReal(fill.Top, 0);
            SetReal(fill.Base, 1);
            fill.Key = QStringLiteral("Gravel");
        }
        return fills;
    };
    write(qdFill, QStringLiteral("Pattern"), fillList());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Pattern")), QStringList{QStringLiteral("2")});

    ResetClearedTables();
    DeleteSharedRows() = true;
    write(qdFill, QStringLiteral("Pattern"), fillList());
    EXPECT_EQ(rows(QStringLiteral("SELECT Depth1, Depth2 FROM Pattern")), QStringList{QStringLiteral("0|1")});
}

// A fill keyword goes out as its pattern: the keyword table's, or the default
// pattern for a keyword it does not know.
TEST_P(DbWritersTest, FillPatternsFromTheKeywordTable)
{
    LoaderKeyList()->AddKeyWord(QStringLiteral("Gravel"), 17, 2, 0x00FFFF, 0x0000FF, 100, false, 2, 1.0, true);
    Pattern_Rec gravel;
    ASSERT_TRUE(KeywordToPattern(QStringLiteral("Gravel"), gravel));

    TBaseDataList &fills = list(qdFill, QStringLiteral("Fill"));
    for (const char *key : {"Gravel", "Peat"}) {
        auto &fill = AddItem<TFillData>(fills);
        SetReal(fill.Top, fills.Count());
        SetReal(fill.Base, fills.Count() + 1);
        fill.Key = QString::fromLatin1(key);
    }
    write(qdFill, QStringLiteral("Pattern"), fills);

    EXPECT_EQ(rows(QStringLiteral("SELECT Comment, Background, Foreground, PatternSize, PatternThick, PatternTypeId "
                                  "FROM Pattern ORDER BY Depth1")),
              (QStringList{QStringLiteral("Gravel|%1|%2|%3|%4|%5")
                               .arg(gravel.Background)
                               .arg(gravel.Foreground)
                               .arg(gravel.Size)
                               .arg(gravel.Thickness)
                               .arg(gravel.Number),
                           QStringLiteral("Peat|16777215|0|3|1|1")}));
}

INSTANTIATE_TEST_SUITE_P(AccessPaths, DbWritersTest, ::testing::Values(Access::Native, Access::Odbc),
                         [](const auto &info) { return info.param == Access::Native ? "Native" : "Odbc"; });

// ---------------------------------------------------------------------------
// Pictures (the file handling does not depend on the access path)
// ---------------------------------------------------------------------------
class DbWriteBitmapTest : public DbWritersTest {
protected:
    QString makePicture(const QString &path, int height, QRgb colour = 0xFF0000FF)
    {
        QDir().mkpath(QFileInfo(path).path());
        QImage image(20, height, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    TBaseDataList &pictureList(const QString &file)
    {
        TBaseDataList &pictures = list(qdBitmap, QStringLiteral("Core photos"));
        auto &picture = AddItem<TBitmapData>(pictures);
        SetReal(picture.Top, 5);
        SetReal(picture.Base, 15);
        picture.HeaderPixels = 10;
        picture.FooterPixels = 0;
        picture.Filename = file;
        return pictures;
    }
    QTemporaryDir elsewhere;
};

TEST_P(DbWriteBitmapTest, PictureOutsideTheProjectIsCopiedIn)
{
    const QString source = makePicture(elsewhere.filePath(QStringLiteral("core.png")), 110);
    write(qdBitmap, QStringLiteral("Bitmap"), pictureList(source));

    EXPECT_TRUE(QFileInfo::exists(project.filePath(QStringLiteral("core.png"))));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT b.Depth1, b.Depth2, t.Name, b.Filename, b.Header, b.Footer, b.BitmapHeight, "
                  "b.BitmapWidth, b.DataOk FROM Bitmap b JOIN BitmapType t ON t.BitmapTypeId = b.BitmapTypeId")),
              QStringList{QStringLiteral("5|15|Core photos|core.png|10|110|110|20|1")});
}

// A different picture of the same name in the project folder is never
// replaced: the copy gets a free name and the row names the copy.
TEST_P(DbWriteBitmapTest, PictureNeverReplacesAnotherFile)
{
    makePicture(project.filePath(QStringLiteral("core.png")), 50, 0xFF00FF00);
    const QByteArray before = [&] {
        QFile file(project.filePath(QStringLiteral("core.png")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QString source = makePicture(elsewhere.filePath(QStringLiteral("core.png")), 110);
    write(qdBitmap, QStringLiteral("Bitmap"), pictureList(source));

    QFile kept(project.filePath(QStringLiteral("core.png")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT Filename, BitmapHeight FROM Bitmap")),
              QStringList{QStringLiteral("core_1.png|110")});
}

TEST_P(DbWriteBitmapTest, MissingPictureIsNotStored)
{
    write(qdBitmap, QStringLiteral("Bitmap"), pictureList(elsewhere.filePath(QStringLiteral("gone.png"))));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Bitmap")), QStringList{QStringLiteral("0")});
    EXPECT_FALSE(QFileInfo::exists(project.filePath(QStringLiteral("gone.png"))));
    EXPECT_TRUE(log().contains(QStringLiteral("was not found")));
}

TEST_P(DbWriteBitmapTest, WithoutTypeTableNoTypeIdIsStored)
{
    TProjectDbOptions options;
    options.BitmapTypeTable = false;
    open(options);
    makePicture(project.filePath(QStringLiteral("core.png")), 110);
    write(qdBitmap, QStringLiteral("Bitmap"), pictureList(QStringLiteral("core.png")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Filename, Depth1Adj, Depth2Adj FROM Bitmap")),
              QStringList{QStringLiteral("core.png|4|15")});
}

INSTANTIATE_TEST_SUITE_P(AccessPaths, DbWriteBitmapTest, ::testing::Values(Access::Native),
                         [](const auto &) { return "Native"; });

// Kinds that are not transferred have the base writer.
TEST(DbWriterClasses, UntransferredKindsHaveTheBaseWriter)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("P.sqlite"));
    TProjectDbSchema::Create(file);
    TDbConnection conn(TDbParams::FromLines(TProjectDbSchema::NativeParamLines(file)));
    TLoaderSettings settings;
    const TQDDataSet untransferred{qdBase,   qdNote,     qdText,     qdPercentage,
                                   qdScales, qdHorzLine, qdInterbed, qdVerticalText};
    for (TQDData kind : AllQDData)
        EXPECT_EQ(CreateDBWriter(kind, settings, conn)->IsTransferred(), !untransferred.Contains(kind)) << int(kind);
}

}  // namespace
