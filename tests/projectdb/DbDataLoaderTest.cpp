// The borehole transfer driver against project databases made by the schema
// builder, on both access paths (native SQLite and the SQLite ODBC driver):
// module -> database -> module round trips per data kind, the policies for an
// existing borehole, the comments and optional-field rules, the column names
// of the database versions, and failing transfers that must leave the
// database as it was.

#include "projectdb/ProjectFolderFixture.h"
#include "projectdb/TransferKeywords.h"

#include "data/BoreholeUnits.h"
#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "platform/db/DbConnection.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/HxDD.h"
#include "projectdb/TransferOptions.h"
#include "shell/ZardozFrm.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

namespace {

// The options of the next write, as a test sets them.
struct TOptionAnswers {
    TLocReplaceOpts ReplaceOpts = lroUpdate;
    TOptFieldMap FieldMap = ofmMap;
    // This number and the colour below are what a newly added borehole is expected to carry. An
    // existing one keeps its own, which the update test proves by storing different values.
    int SymbolNumber = 7;
    TColor SymbolColor = 0x00FF00;
    bool Transfer = true;
    QStringList *Offered = nullptr;  // receives the fields offered
};

// Behaves like the plain options but notes which fields the program offered for mapping, something
// no stored result would show.
class RecordingOptions : public TPlainTransferOptions {
public:
    explicit RecordingOptions(QStringList *offered) : m_offered(offered) {}
    bool Execute(TQDDataModule &TheList, TDBBaseData &aDB, const QStringList &Fields) override
    {
        // Copied before the base class runs, so the list is recorded as it was offered. A null
        // pointer means that the test does not ask for it.
        if (m_offered)
            *m_offered = Fields;
        return TPlainTransferOptions::Execute(TheList, aDB, Fields);
    }

private:
    QStringList *m_offered;
};

QString Num(const TFloatValue &value)
{
    // Ten significant digits hide the last-digit noise a value can pick up on its way through a
    // database, while 12.25 still prints as "12.25".
    return QString::number(value.Value(), 'g', 10);
}

// What of an item the database keeps, as one text.
QString Signature(const TBaseData &item)
{
    // A chain of separate ifs, not else-ifs, since one item can match several classes and adds a
    // part for each. The second row of the Recovery case, for example, gives "2|3.5|81": top, base
    // and value. A new data class with stored values of its own needs a branch here, or its losses
    // go unseen.
    QStringList parts;
    if (const auto *point = dynamic_cast<const TPointBaseData *>(&item))
        parts << Num(point->Depth);
    if (const auto *line = dynamic_cast<const TLineData *>(&item))
        parts << Num(line->Top) << Num(line->Base);
    // An orientation has no value of its own; tadpoles and fractures keep theirs.
    const bool plainOrientation =
        dynamic_cast<const TOrientationData *>(&item) && !dynamic_cast<const TTadpoleData *>(&item);
    if (const auto *value = dynamic_cast<const TPointData *>(&item); value && !plainOrientation)
        parts << Num(value->Value);
    if (const auto *orientation = dynamic_cast<const TOrientationData *>(&item))
        parts << Num(orientation->Azimuth) << Num(orientation->Dip);
    if (const auto *tadpole = dynamic_cast<const TTadpoleData *>(&item))
        parts << QString::number(tadpole->Color);
    if (const auto *fracture = dynamic_cast<const TFractureData *>(&item))
        parts << Num(fracture->Radius);
    if (const auto *text = dynamic_cast<const TPointTextData *>(&item))
        parts << text->Text;
    if (const auto *symbol = dynamic_cast<const TPtSymbolData *>(&item))
        parts << symbol->Symbol.AsString(u',');
    if (const auto *interval = dynamic_cast<const TIntervalData *>(&item))
        parts << Num(interval->Value);
    // Four decimals of a day are about nine seconds, fine enough to notice a lost time of day and
    // coarse enough for rounding in the stored date.
    if (const auto *timed = dynamic_cast<const TTmIntervalData *>(&item))
        parts << QString::number(double(timed->SampleDate), 'f', 4);
    if (const auto *text = dynamic_cast<const TIntervalTextData *>(&item))
        parts << text->Text;
    if (const auto *fill = dynamic_cast<const TFillData *>(&item))
        parts << fill->Key;
    if (const auto *water = dynamic_cast<const TWaterLevelData *>(&item))
        parts << QString::number(double(water->SampleDate), 'f', 4);
    if (const auto *description = dynamic_cast<const TDescriptionData *>(&item))
        parts << description->Description;
    if (const auto *well = dynamic_cast<const TWellConstructionData *>(&item))
        parts << Num(well->InnerDiam) << Num(well->OuterDiam) << Num(well->Offset);
    if (const auto *symbol = dynamic_cast<const TSymbolData *>(&item))
        parts << symbol->Symbol.AsString(u',');
    if (const auto *picture = dynamic_cast<const TBitmapData *>(&item))
        parts << picture->Filename;
    return parts.join(u'|');
}

// The signatures of every item of every list of a kind, sorted.
QStringList Signatures(const TQDDataModule &module, TQDData kind)
{
    // Sorting makes the comparison independent of the order in which lists and rows come back.
    // Duplicates are kept, so a row stored twice is still noticed.
    QStringList result;
    for (TBaseDataList *list : module.FindDataLists({kind}))
        for (int i = 0; i < list->Count(); ++i)
            result << Signature(*list->Items(i));
    result.sort();
    return result;
}

void SetDepths(TLineData &item, double top, double base)
{
    item.Top.SetValue(top, fkReal);
    item.Base.SetValue(base, fkReal);
}

// Two rows of one list of each transferred kind.
struct KindCase {
    // MakeItem is called with row 0 and 1 and has to return different content for them, so that a
    // lost or doubled row changes the signatures. GroupName is empty except for lithology, where
    // it names the table.
    TQDData Kind;
    const char *TableName;
    const char *GroupName;
    std::function<std::unique_ptr<TBaseData>(int row)> MakeItem;
};

std::vector<KindCase> KindCases()
{
    // The values follow from the row number: a Moisture point is at 1.5 with 12.25 for row 0 and
    // at 2.5 with 24.5 for row 1. The keys used by the layer kinds, Sand, Clay, Static, Casing,
    // Screen and Gravel, must be among the keywords that SetUp registers; a new key here needs an
    // entry there.
    return {
        {qdPoint, "Moisture", "",
         [](int row) {
             auto item = std::make_unique<TPointData>();
             item->Depth.SetValue(1.5 + row, fkReal);
             item->Value.SetValue(12.25 * (row + 1), fkReal);
             return std::unique_ptr<TBaseData>(std::move(item));
         }},
        {qdInterval, "Recovery", "",
         [](int row) {
             auto item = std::make_unique<TIntervalData>();
             SetDepths(*item, row * 2.0, row * 2.0 + 1.5);
             item->Value.SetValue(80 + row, fkReal);
             return std::unique_ptr<TBaseData>(std::move(item));
         }},
        {qdTmInterval, "Benzene", "",
         [](int row) {
             auto item = std::make_unique<TTmIntervalData>();
             SetDepths(*item, row * 2.0, row * 2.0 + 1.0);
             item->Value.SetValue(0.5 + row, fkReal);
             item->SampleDate = TDateTime(45000 + row);
             return std::unique_ptr<TBaseData>(std::move(item));
         }},
        {qdLithology, "Lithology", "Lithology",
         [](int row) {
             auto item = std::make_unique<TLithologyData>();
             SetDepths(*item, row * 3.0, row * 3.0 + 3.0);
             item->Key = row == 0 ? QStringLiteral("Sand") : QStringLiteral("Clay");
             item->Description = QStringLiteral("Layer %1").arg(row + 1);
             return std::unique_ptr<TBaseData>(std::move(item));
         }},
        {qdWaterLevel, "Water Levels", "",
         [](int row) {
             auto item = std::make_unique<TWaterLevelData>();
             SetDepths(*item, 4.0 + row, 6.0 + row);
             item->Key = QStringLiteral("Static");
             item->SampleDate = TDateTime(44000 + row);
             return std::unique_ptr<TBaseData>(std::move(item));
         }},
        {qdWellConstruction, "Construction", "",
         [](int row) {
             auto item = std::make_unique<TWellConstructionData>();
             SetDepths(*item, row * 5.0, row * 5.0 + 5.0);
             item->Key = row == 0 ? QStringLiteral("Casing") : QStringLiteral("Screen");
             item->InnerDiam.SetValue(2, fkReal);
             item->OuterDiam.SetValue(6, fkReal);
             item->Offset.SetValue(0.5, fkReal);
             item->Description = QStringLiteral("PVC");
             return std::unique_ptr<TBaseData>(std::move(item));
         }},
        {qdIntervalText, "Notes", "",
         [](int row) {
             auto item = std::make_unique<TIntervalTextData>();
             SetDepths(*item, row * 1.0, row * 1.0 + 0.5);
             item->Text = QStringLiteral("note %1").arg(row);
             return std::unique_ptr<TBaseData>(std::move(item));
         }},
        {qdPtSymbol, "Samples", "",
         [](int row) {
             auto item = std::make_unique<TPtSymbolData>();
             item->Depth.SetValue(2.5 + row, fkReal);
             item->Symbol.SetSymbol(QStringLiteral("%1,255").arg(3 + row), u',');
             item->Text = QStringLiteral("S-%1").arg(row + 1);
             return std::unique_ptr<TBaseData>(std::move(item));
         }},
        {qdOrientation, "Survey", "",
         [](int row) {
             auto item = std::make_unique<TOrientationData>();
             item->Depth.SetValue(10.0 * (row + 1), fkReal);
             item->Azimuth.SetValue(45 + row, fkReal);
             item->Dip.SetValue(80 - row, fkReal);
             return std::unique_ptr<TBaseData>(std::move(item));
         }},
        {qdTadpole, "Dips", "",
         [](int row) {
             auto item = std::make_unique<TTadpoleData>();
             item->Depth.SetValue(3.0 + row, fkReal);
             item->Azimuth.SetValue(120 + row, fkReal);
             item->Dip.SetValue(30 + row, fkReal);
             item->Value.SetValue(1.5, fkReal);
             item->Color = 0x0000FF;
             return std::unique_ptr<TBaseData>(std::move(item));
         }},
        {qdFracture, "Joints", "",
         [](int row) {
             auto item = std::make_unique<TFractureData>();
             item->Depth.SetValue(7.0 + row, fkReal);
             item->Azimuth.SetValue(200 + row, fkReal);
             item->Dip.SetValue(60, fkReal);
             item->Aperture().SetValue(0.25, fkReal);
             item->Radius.SetValue(2, fkReal);
             item->Color = 0xFF0000;
             return std::unique_ptr<TBaseData>(std::move(item));
         }},
        {qdFill, "Fill", "",
         [](int row) {
             auto item = std::make_unique<TFillData>();
             SetDepths(*item, row * 4.0, row * 4.0 + 2.0);
             item->Key = QStringLiteral("Gravel");
             return std::unique_ptr<TBaseData>(std::move(item));
         }},
        {qdPointText, "Remarks", "",
         [](int row) {
             auto item = std::make_unique<TPointTextData>();
             item->Depth.SetValue(0.5 + row, fkReal);
             item->Text = QStringLiteral("remark %1").arg(row);
             return std::unique_ptr<TBaseData>(std::move(item));
         }},
    };
}

// Runs with the access path as its parameter, so a test body is executed once on the native driver
// and once through ODBC. Write and Read go through the loader under test, while Scalar, Count and
// Content look into the file by another way, so that a mistake made alike in writing and reading
// still shows.
class DbDataLoaderTest : public ::testing::TestWithParam<TProjectAccess> {
protected:
    void SetUp() override
    {
        project = std::make_unique<TestProjectFolder>(GetParam(), dbOptions);
        // The layer kinds find their patterns by keyword, one pattern each.
        TKeywordPatterns keywords;
        // The six keywords get the pattern numbers 10 to 15, so no two of them can be mistaken for
        // each other on the way back.
        int number = 10;
        for (const char *name : {"Sand", "Clay", "Static", "Casing", "Screen", "Gravel"}) {
            Pattern_Rec pattern;
            pattern.SetToDefault();
            pattern.Number = number++;
            keywords.emplace_back(QString::fromLatin1(name), pattern);
        }
        UseKeywordFile(home.filePath(QStringLiteral("Transfer.qdkey")), keywords);
        // The factory reads answers at the moment a write asks for its options, not now. A test
        // can therefore change the policy or the field map between two writes without installing
        // anything again.
        SetTransferOptionsFactory([this] {
            auto options = std::make_unique<RecordingOptions>(answers.Offered);
            options->ReplaceOpts = answers.ReplaceOpts;
            options->FieldMap = answers.FieldMap;
            options->SymbolNumber = answers.SymbolNumber;
            options->SymbolColor = answers.SymbolColor;
            options->Transfer = answers.Transfer;
            return std::unique_ptr<TTransferOptions>(std::move(options));
        });
    }
    void TearDown() override
    {
        // The factory holds a pointer to this fixture, so it has to go before the fixture does.
        SetTransferOptionsFactory(nullptr);
        // The cancel flag is global to the program; left set, it would reach into the next test.
        ZardozCancelled() = false;
    }

    // Replaces the project with one of other schema options.
    void Rebuild(const TProjectDbOptions &options, const QString &folderName = {})
    {
        // The options are kept for the record and a new, empty project takes the place of the old
        // one. Boreholes, columns and the log of the former project are gone, so a test has to set
        // them up after this call.
        dbOptions = options;
        project = std::make_unique<TestProjectFolder>(GetParam(), options, folderName);
    }

    static std::unique_ptr<TQDDataModule> Module(const QString &name)
    {
        // Gives a module with header values and no data lists. Elevation 100 and collar 101.5 lie
        // 1.5 apart, which the collar test relies on; the uneven coordinates show whether
        // fractions survive.
        auto module = std::make_unique<TQDDataModule>();
        module->Name = name;
        module->Easting = 1000.5;
        module->Northing = 2000.25;
        module->Elevation = 100;
        module->Collar = 101.5;
        module->TopDepth = 0;
        module->BaseDepth = 30;
        return module;
    }
    static void AddEntry(TQDDataModule &module, const QString &name, const QString &text)
    {
        // Order is one more than what the list already holds, so the first entry gets 1, the same
        // numbering a read produces.
        TBaseDataList *list = module.AddNewList(QString(), QString(), qdText);
        list->AddData(std::make_unique<TEditData>(QStringLiteral("Optional Fields"), name, text, list->Count() + 1));
    }
    static void AddPoints(TQDDataModule &module, const QString &table, int count)
    {
        // The points lie half a unit apart with their index as value: a count of 3 gives 0 at
        // depth 0, 1 at 0.5 and 2 at 1.
        TBaseDataList *list = module.AddNewList(table, QString(), qdPoint);
        for (int i = 0; i < count; ++i) {
            auto item = std::make_unique<TPointData>();
            item->Depth.SetValue(i * 0.5, fkReal);
            item->Value.SetValue(i, fkReal);
            list->AddData(std::move(item));
        }
    }

    // Writes the module as name. The test scripts the boxes it expects (each
    // warning, then No to "Do you wish to review the log file?"); every one
    // of them must have been asked.
    bool Write(TQDDataModule &module, const QString &name, QString *storedAs = nullptr)
    {
        // The loader may change BhName to the name it stored the borehole under, so the settings
        // are built anew for each call and the name is handed out through storedAs.
        TLoaderSettings settings;
        settings.FileFldr = project->Folder();
        settings.BhName = name;
        TDBLoader loader;
        const bool written = loader.DB_Write(settings, module);
        if (storedAs)
            *storedAs = settings.BhName;
        // A reply left over means that a box the test expected was not shown. The questions that
        // were asked are printed to help find out which.
        EXPECT_EQ(home.ui.pendingReplies(), 0) << home.ui.asked().join(u'\n').toStdString();
        return written;
    }
    std::unique_ptr<TQDDataModule> Read(const QString &name)
    {
        // Returns the module the loader created, or null along with a failed expectation when the
        // loader reports nothing read. Exceptions from the loader pass through to the test.
        TLoaderSettings settings;
        settings.FileFldr = project->Folder();
        settings.BhName = name;
        TDBLoader loader;
        std::unique_ptr<TQDDataModule> module;
        EXPECT_TRUE(loader.DB_Read(settings, module));
        return module;
    }

    QVariant Scalar(const QString &sql, const QVariantList &values = {})
    {
        return TProjectDbSchema::Scalar(project->DbFile(), sql, values);
    }
    int Count(const QString &table) { return Scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt(); }
    int BhIdOf(const QString &name)
    {
        // Returns 0 for a name that is not there, which is why tests check for a key greater than
        // 0.
        const QVariant id = Scalar(QStringLiteral("SELECT BhId FROM Location WHERE Name = ?"), {name});
        return id.isValid() ? id.toInt() : 0;
    }
    QString LogText()
    {
        // The log lies in the project folder. Without one the result is empty, so a check that a
        // text is absent also passes when nothing was logged.
        QFile log(project->FilePath(QStringLiteral("ImportError.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    // Every row of every table, as text: the database's whole content.
    QStringList Content()
    {
        // Compared before and after a transfer that must change nothing. The number of columns is
        // added per table, so a column left behind in an empty table is noticed too. NULL and
        // empty text look the same here; StoredCells tells them apart.
        QStringList rows;
        const auto tables =
            TProjectDbSchema::Rows(project->DbFile(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                                     "'table' ORDER BY name"));
        for (const QVariantList &table : tables) {
            const QString name = table.value(0).toString();
            for (const QVariantList &row :
                 TProjectDbSchema::Rows(project->DbFile(), QStringLiteral("SELECT * FROM \"%1\"").arg(name))) {
                QStringList cells{name};
                for (const QVariant &cell : row)
                    cells << cell.toString();
                rows << cells.join(u'|');
            }
            rows << QStringLiteral("columns of %1: %2")
                        .arg(name)
                        .arg(TProjectDbSchema::Rows(project->DbFile(),
                                                    QStringLiteral("PRAGMA table_info(\"%1\")").arg(name))
                                 .size());
        }
        return rows;
    }

    // Declared before the project and so destroyed after it; the scripted replies and the keyword
    // file's folder last as long as the database they serve.
    ScriptedHome home;
    TProjectDbOptions dbOptions;
    std::unique_ptr<TestProjectFolder> project;
    TOptionAnswers answers;
};

// ---------------------------------------------------------------------------
// Round trips
// ---------------------------------------------------------------------------

TEST_P(DbDataLoaderTest, EveryTransferredKindSurvivesARoundTrip)
{
    // The thirteen kinds go into the same database one after another, each under a borehole named
    // after its table, as in "BH-Moisture". A read that mixed up boreholes would therefore bring
    // in foreign rows.
    for (const KindCase &kase : KindCases()) {
        SCOPED_TRACE(DataTypeName(kase.Kind).toStdString());
        const QString name = QStringLiteral("BH-") + QString::fromLatin1(kase.TableName);
        auto module = Module(name);
        TBaseDataList *list =
            module->AddNewList(QString::fromLatin1(kase.TableName), QString::fromLatin1(kase.GroupName), kase.Kind);
        for (int row = 0; row < 2; ++row)
            list->AddData(kase.MakeItem(row));
        ASSERT_TRUE(Write(*module, name));

        auto read = Read(name);
        ASSERT_TRUE(read);
        // Both sides are computed by the same function, so the module that was written serves as
        // the expectation and no list of texts has to be kept up to date.
        EXPECT_EQ(Signatures(*read, kase.Kind), Signatures(*module, kase.Kind)) << LogText().toStdString();
    }
}

TEST_P(DbDataLoaderTest, HeaderValuesSurviveARoundTripAndANonZeroTopReadsAsZero)
{
    auto module = Module(QStringLiteral("MW-1"));
    // With the top at 5 and the base at 42.5 the stored depth must be 42.5, the base itself, and
    // not the length 37.5.
    module->TopDepth = 5;
    module->BaseDepth = 42.5;
    ASSERT_TRUE(Write(*module, QStringLiteral("MW-1")));
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT TotalDepth FROM Location")).toDouble(), 42.5);

    auto read = Read(QStringLiteral("MW-1"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Name, QStringLiteral("MW-1"));
    EXPECT_DOUBLE_EQ(read->Easting, 1000.5);
    EXPECT_DOUBLE_EQ(read->Northing, 2000.25);
    EXPECT_DOUBLE_EQ(read->Elevation, 100);
    EXPECT_DOUBLE_EQ(read->Collar, 101.5);
    // The database has no column for the top: the base survives, the top is 0.
    EXPECT_DOUBLE_EQ(read->TopDepth, 0);
    EXPECT_DOUBLE_EQ(read->BaseDepth, 42.5);
    EXPECT_GT(double(read->LastModified), 0);
}

TEST_P(DbDataLoaderTest, CollarIsStoredAsAnOffsetWhereTheLocationTableHasOne)
{
    TProjectDbOptions options;
    // Without a CollarElevation column the difference to the ground is stored: 101.5 less 100
    // gives 1.5, and the read adds the elevation back to reach 101.5.
    options.CollarElevation = false;
    Rebuild(options);
    auto module = Module(QStringLiteral("MW-2"));
    ASSERT_TRUE(Write(*module, QStringLiteral("MW-2")));
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT CollarOffset FROM Location")).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(Read(QStringLiteral("MW-2"))->Collar, 101.5);
}

// ---------------------------------------------------------------------------
// Comments
// ---------------------------------------------------------------------------

TEST_P(DbDataLoaderTest, CommentsReadFromTheDatabaseGetLineBreakMarks)
{
    // A line end gets the mark in front of it, and a last line without an end gets both. Text that
    // already ends with a line break does not get a second one. The single letter "a" is the
    // exception and stays as it is.
    const struct {
        const char *stored;
        const char *module;
    } cases[] = {
        {"abc", "abc<br>\r\n"},
        {"a", "a"},
        {"first\r\nsecond\r\n", "first<br>\r\nsecond<br>\r\n"},
        {"first\r\nsecond", "first<br>\r\nsecond<br>\r\n"},
    };
    for (const auto &kase : cases) {
        SCOPED_TRACE(kase.stored);
        // The first five characters serve as the name, so the last two cases are both called
        // "first". Emptying the table beforehand keeps them apart and lets the UPDATE do without a
        // condition.
        const QString name = QString::fromLatin1(kase.stored).left(5);
        TProjectDbSchema::Exec(project->DbFile(), QStringLiteral("DELETE FROM Location"));
        TProjectDbSchema::AddBorehole(project->DbFile(), name);
        TProjectDbSchema::Exec(project->DbFile(), QStringLiteral("UPDATE Location SET Comments = ?"),
                               {QString::fromLatin1(kase.stored)});
        EXPECT_EQ(Read(name)->Comments, QString::fromLatin1(kase.module));
    }
}

TEST_P(DbDataLoaderTest, CommentsAreWrittenAsPlainText)
{
    auto module = Module(QStringLiteral("MW-3"));
    // Line-break marks in either case are taken out, the entities become their characters, with
    // &#233; turning into an e with an acute accent, and the line end after the last text is
    // dropped.
    module->Comments = QStringLiteral("Sand &amp; gravel<BR>\r\nwet &#233;<br>\r\n");
    ASSERT_TRUE(Write(*module, QStringLiteral("MW-3")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Comments FROM Location")).toString(),
              QStringLiteral("Sand & gravel\r\nwet \u00e9"));
}

// ---------------------------------------------------------------------------
// Optional fields
// ---------------------------------------------------------------------------

TEST_P(DbDataLoaderTest, OptionalFieldsAreReadFromUserColumnsAndNonZeroCoordinates)
{
    const int id = TProjectDbSchema::AddBorehole(project->DbFile(), QStringLiteral("OF-1"));
    // The latitude is set to 0 and must give no entry, while the longitude of 7.25 appears under
    // its display name and the user's Driller column under its own.
    TProjectDbSchema::Exec(project->DbFile(),
                           QStringLiteral("UPDATE Location SET dd_lon = 7.25, dd_lat = 0, Driller = 'Acme' WHERE "
                                          "BhId = ?"),
                           {id});
    auto module = Read(QStringLiteral("OF-1"));
    ASSERT_TRUE(module);
    auto lists = module->FindDataLists({qdText});
    ASSERT_EQ(lists.size(), 1u);
    auto *fields = static_cast<TEditList *>(lists[0]);
    EXPECT_EQ(fields->FindText(QStringLiteral("Longitude")), QStringLiteral("7.25"));
    EXPECT_EQ(fields->FindText(QStringLiteral("Driller")), QStringLiteral("Acme"));
    QStringList names;
    for (int i = 0; i < fields->Count(); ++i) {
        names << fields->GetData(i)->FieldName;
        EXPECT_EQ(fields->GetData(i)->Group, QStringLiteral("Optional Fields"));
        // Numbering starts at 1 and has no gap where the latitude was passed over.
        EXPECT_EQ(fields->GetData(i)->Order, i + 1);
    }
    EXPECT_FALSE(names.contains(QStringLiteral("Latitude")));
}

TEST_P(DbDataLoaderTest, ALocationRowOfSuiteColumnsOnlyGivesNoOptionalFieldList)
{
    // The values go into columns of the program itself, which are header data and not optional
    // fields. The result is no list at all, not an empty one.
    TProjectDbSchema::AddBorehole(project->DbFile(), QStringLiteral("OF-2"), 1, 2, 3, 4);
    auto module = Read(QStringLiteral("OF-2"));
    ASSERT_TRUE(module);
    EXPECT_TRUE(module->FindDataLists({qdText}).empty());
}

TEST_P(DbDataLoaderTest, MappedEntriesFillTheirColumnsAndProblemsAreWarnedAbout)
{
    // Two of the six entries can be stored as they are. Client is too long, Nowhere has no column
    // and Name is a protected field, which makes the three warnings. Empty has no text and is
    // passed over in silence.
    QStringList offered;
    answers.Offered = &offered;
    auto module = Module(QStringLiteral("OF-3"));
    AddEntry(*module, QStringLiteral("Longitude"), QStringLiteral("-71.5"));
    AddEntry(*module, QStringLiteral("Driller"), QStringLiteral("Acme Drilling"));
    AddEntry(*module, QStringLiteral("Client"), QStringLiteral("A client name longer than twenty"));
    AddEntry(*module, QStringLiteral("Nowhere"), QStringLiteral("lost"));
    AddEntry(*module, QStringLiteral("Empty"), QString());
    AddEntry(*module, QStringLiteral("Name"), QStringLiteral("Renamed"));
    home.ui.reply(mrOk).reply(mrOk).reply(mrOk);  // truncation, missing field, protected field
    home.ui.reply(mrNo);                          // no review of the log

    ASSERT_TRUE(Write(*module, QStringLiteral("OF-3")));

    // The fields are offered under the names a user sees, so the longitude column appears as
    // "Longitude" and not as dd_lon. Columns that the header fills, such as Easting, are not on
    // offer.
    EXPECT_TRUE(offered.contains(QStringLiteral("Longitude")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Driller")));
    EXPECT_FALSE(offered.contains(QStringLiteral("dd_lon")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Easting")));
    const auto row =
        TProjectDbSchema::Rows(project->DbFile(), QStringLiteral("SELECT Name, dd_lon, Driller, Client FROM Location"));
    ASSERT_EQ(row.size(), 1);
    // The row keeps the borehole's name: the entry called Name must not rename it.
    EXPECT_EQ(row[0][0].toString(), QStringLiteral("OF-3"));
    EXPECT_DOUBLE_EQ(row[0][1].toDouble(), -71.5);
    EXPECT_EQ(row[0][2].toString(), QStringLiteral("Acme Drilling"));
    // The first 20 characters of the entry, which is the width of the column.
    EXPECT_EQ(row[0][3].toString(), QStringLiteral("A client name longer"));
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Value for \"Client\" was truncated to 20 characters.")));
    EXPECT_TRUE(log.contains(QStringLiteral("The field \"Nowhere\" was not found in the Gantrelia Location table.")));
    EXPECT_FALSE(log.contains(QStringLiteral("\"Empty\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("\"Name\" is not an optional field")));
}

// Columns whose values are no text (a GIS program's geometry, a picture, a
// type the program does not know) give no entry and keep their bytes through
// a read and the default write-back of the borehole.
TEST_P(DbDataLoaderTest, ColumnsThatAreNoTextKeepTheirBytesThroughAReadAndAWriteBack)
{
    // A point (1, 2) as a GIS program stores it, with bytes no text has.
    const QByteArray point = QByteArray::fromHex("0101000000000000000000f03f0000000000000040ff00");
    // The same bytes are tried under three declarations, among them none at all, so that the
    // decision cannot rest on the declared type alone. The third row is the opposite case: bytes
    // that would read as text but stand in a BLOB column.
    const struct {
        const char *declared;
        QVariant stored;
    } cases[] = {
        {"BLOB", point},
        {"GEOMETRY", point},
        {"BLOB", QByteArray("plain bytes")},
        {"", point},
    };
    int n = 0;
    for (const auto &c : cases) {
        // The columns are added to the same table and stay there, so a later borehole also has the
        // earlier Geom columns, empty ones. The running number keeps the names apart.
        const QString column = QStringLiteral("Geom%1").arg(++n);
        const QString name = QStringLiteral("GIS-%1").arg(n);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(column, QLatin1String(c.declared)).toStdString());
        TProjectDbSchema::Exec(project->DbFile(), QStringLiteral("ALTER TABLE Location ADD COLUMN \"%1\" %2")
                                                      .arg(column, QLatin1String(c.declared)));
        const int id = TProjectDbSchema::AddBorehole(project->DbFile(), name);
        TProjectDbSchema::Exec(
            project->DbFile(),
            QStringLiteral("UPDATE Location SET \"%1\" = ?, Driller = 'Acme' WHERE BhId = ?").arg(column),
            {c.stored, id});
        auto module = Read(name);
        ASSERT_TRUE(module);
        auto lists = module->FindDataLists({qdText});
        ASSERT_EQ(lists.size(), 1u);
        auto *fields = static_cast<TEditList *>(lists[0]);
        EXPECT_EQ(fields->FindText(QStringLiteral("Driller")), QStringLiteral("Acme"));
        // Checks the prefix, not just this turn's column, so the ones added in earlier turns are
        // covered as well.
        for (int i = 0; i < fields->Count(); ++i)
            EXPECT_FALSE(fields->GetData(i)->FieldName.startsWith(QStringLiteral("Geom")));
        // The entry a user might add by the column's name is not written either.
        AddEntry(*module, column, QStringLiteral("POINT (1 2)"));
        home.ui.reply(mrOk).reply(mrNo);  // the field kept; no review of the log
        ASSERT_TRUE(Write(*module, name));
        // SQLite's hex() prints capitals, hence toUpper on the expected side. Comparing hex also
        // shows the trailing zero byte, which plain text could lose.
        EXPECT_EQ(
            Scalar(QStringLiteral("SELECT hex(\"%1\") FROM Location WHERE BhId = ?").arg(column), {id}).toString(),
            QString::fromLatin1(c.stored.toByteArray().toHex().toUpper()));
        EXPECT_TRUE(LogText().contains(QStringLiteral("The field \"%1\" of the Gantrelia Location table holds values "
                                                      "this program cannot carry as text")
                                           .arg(column)))
            << LogText().toStdString();
    }
}

// A user's column keeps its name whatever letters it holds: read as an entry
// of that name, and written back into the same column.
TEST_P(DbDataLoaderTest, ColumnNamesWithQuotesAndBracesReadAndWriteBackUnderTheirOwnName)
{
    // Each name holds something that a layer between the program and the file might treat
    // specially: a double quote, braces, a separator, repeated blanks or an apostrophe.
    const QStringList columns = {QStringLiteral("Quote\"d"),    QStringLiteral("Brace{d}"),
                                 QStringLiteral("Semi;colon"),  QStringLiteral("Two  blanks"),
                                 QStringLiteral("Apos'trophe"), QStringLiteral("Lith_1")};
    for (const QString &column : columns) {
        // replace() changes the string it is called on, so a copy is taken and the loop's own name
        // stays as the user wrote it. Quote"d becomes Quote""d inside the SQL quotes.
        QString quoted = column;
        TProjectDbSchema::Exec(project->DbFile(), QStringLiteral("ALTER TABLE Location ADD COLUMN \"%1\" VARCHAR(40)")
                                                      .arg(quoted.replace(u'"', QStringLiteral("\"\""))));
    }
    const int id = TProjectDbSchema::AddBorehole(project->DbFile(), QStringLiteral("Q-1"));
    for (const QString &column : columns) {
        QString quoted = column;
        TProjectDbSchema::Exec(project->DbFile(),
                               QStringLiteral("UPDATE Location SET \"%1\" = ? WHERE BhId = ?")
                                   .arg(quoted.replace(u'"', QStringLiteral("\"\""))),
                               {QStringLiteral("was ") + column, id});
    }
    auto module = Read(QStringLiteral("Q-1"));
    ASSERT_TRUE(module);
    auto lists = module->FindDataLists({qdText});
    ASSERT_EQ(lists.size(), 1u);
    auto *fields = static_cast<TEditList *>(lists[0]);
    for (const QString &column : columns) {
        SCOPED_TRACE(column.toStdString());
        EXPECT_EQ(fields->FindText(column), QStringLiteral("was ") + column);
    }
    // The new text is built from the name the entry came back with. A column whose name had been
    // altered on reading would fail the last check even if it was written.
    for (int i = 0; i < fields->Count(); ++i)
        fields->GetData(i)->Text = QStringLiteral("now ") + fields->GetData(i)->FieldName;
    ASSERT_TRUE(Write(*module, QStringLiteral("Q-1")));
    EXPECT_FALSE(LogText().contains(QStringLiteral("Missing field"))) << LogText().toStdString();
    for (const QString &column : columns) {
        SCOPED_TRACE(column.toStdString());
        QString quoted = column;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT \"%1\" FROM Location WHERE BhId = ?")
                             .arg(quoted.replace(u'"', QStringLiteral("\"\""))),
                         {id})
                      .toString(),
                  QStringLiteral("now ") + column);
    }
}

// A database file in the project folder that is no project database, or a
// damaged one, says what it is and what to do, in the list of boreholes and
// in a read, never in the engine's own words.
TEST_P(DbDataLoaderTest, FilesThatAreNoProjectDatabasesSayWhatTheyAre)
{
    // Each case replaces or damages the project's database file. The two routes reach it
    // differently, by listing the boreholes and by reading one, and must give the same
    // explanation.
    const struct {
        const char *name;
        std::function<void(const QString &dbFile)> make;
        const char *expected;
    } cases[] = {
        {"another program's database",
         [](const QString &file) {
             QFile::remove(file);
             TProjectDbSchema::ExecAll(file, {QStringLiteral("CREATE TABLE Customers (Id INTEGER, Name TEXT)")});
         },
         "is not a project database: it has no Location table. Open the folder of a Gantrelia project"},
        {"a database without tables",
         [](const QString &file) {
             QFile::remove(file);
             // Creating a table and dropping it leaves a valid SQLite file with an empty catalog.
             // Merely removing the file would test the folder without a database instead.
             TProjectDbSchema::ExecAll(file, {QStringLiteral("CREATE TABLE t (a)"), QStringLiteral("DROP TABLE t")});
         },
         "holds no tables: it is no project database. Open the folder of a Gantrelia project"},
        {"a damaged database",
         [](const QString &file) {
             // The catalog stays readable; the pages of the tables are gone.
             QFile db(file);
             ASSERT_TRUE(db.open(QIODevice::ReadWrite));
             const qint64 size = db.size();
             // There must be enough behind the first page for the damage to reach the tables.
             ASSERT_GT(size, 8 * 4096);
             // The first 4096 bytes are left alone, so the file opens and its catalog can be
             // listed; the failure then comes when a table is read.
             db.seek(4096);
             db.write(QByteArray(int(size - 4096), '\x5a'));
         },
         "is damaged: parts of it cannot be read. Restore it from a backup"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a good project again, since the case before has ruined its file.
        Rebuild(dbOptions);
        TProjectDbSchema::AddBorehole(project->DbFile(), QStringLiteral("BH-1"));
        c.make(project->DbFile());
        for (const char *route : {"list", "read"}) {
            SCOPED_TRACE(route);
            try {
                // Compared as a string: two char pointers would be compared by address.
                if (route == std::string("list")) {
                    DB_BoreholeNames(project->Folder());
                } else {
                    TLoaderSettings settings;
                    settings.FileFldr = project->Folder();
                    settings.BhName = QStringLiteral("BH-1");
                    TDBLoader loader;
                    std::unique_ptr<TQDDataModule> module;
                    loader.DB_Read(settings, module);
                }
                ADD_FAILURE() << "no failure";
            } catch (const Exception &e) {
                EXPECT_TRUE(e.Message().contains(QLatin1String(c.expected))) << e.Message().toStdString();
                // The engine's own phrases must not shine through, since they tell a user nothing
                // about what to do.
                for (const char *engineWords : {"no such table", "Unable to execute", "disk image is malformed"})
                    EXPECT_FALSE(e.Message().contains(QLatin1String(engineWords))) << e.Message().toStdString();
            }
        }
    }
}

// A disk that fills during a write ends it with the database as it was: not
// grown beside its journal, waiting for the next open to be put back.
TEST_P(DbDataLoaderTest, AFullDiskEndsTheWriteWithTheDatabaseAsItWas)
{
    TProjectDbSchema::AddBorehole(project->DbFile(), QStringLiteral("Kept-1"));
    const QStringList before = Content();
    const qint64 sizeBefore = QFileInfo(project->DbFile()).size();
    auto module = Module(QStringLiteral("Big-1"));
    // So many points that their rows need far more than the 64 KB the limit below leaves free.
    AddPoints(*module, QStringLiteral("Moisture"), 40000);
    home.ui.reply(mrOk).reply(mrNo);  // the failure; no review of the log
    // The file-size limit makes the kernel refuse the write part-way, as a
    // full disk would.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write call fails with an error instead, and that is what the database engine has
    // to deal with.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // The soft limit alone is lowered. The hard limit stays, so the old value can be put back
    // without special rights.
    small.rlim_cur = rlim_t(sizeBefore + 64 * 1024);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = Write(*module, QStringLiteral("Big-1"));
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and handler are restored before the first check, so that neither the checks nor later
    // tests run under them.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    // A journal left beside the file would mean that the rollback still had to be done by whoever
    // opens the database next.
    EXPECT_FALSE(QFileInfo::exists(project->DbFile() + QStringLiteral("-journal")));
    EXPECT_EQ(QFileInfo(project->DbFile()).size(), sizeBefore);
    EXPECT_EQ(Content(), before);
    EXPECT_TRUE(
        LogText().contains(QStringLiteral("Borehole \"Big-1\" was not saved; the database was left as it was.")))
        << LogText().toStdString();
}

// A project folder opens on both paths whatever letters its name holds.
TEST_P(DbDataLoaderTest, ProjectFoldersOfAnyNameOpen)
{
    // Among these are characters with a meaning elsewhere: semicolons and braces in an ODBC
    // connection string, a percent sign in a Qt format string, and a backslash that is a separator
    // on Windows but an ordinary character on Linux. Blanks at either end could be lost to
    // trimming.
    for (const char *name :
         {"中文 项目", "Wells 😀", "a;b", "c{d}e", "x}y", "50% {done};", " outer blanks ", "back\\slash"}) {
        const QString folderName = QString::fromUtf8(name);
        SCOPED_TRACE(name);
        Rebuild(dbOptions, folderName);
        TProjectDbSchema::AddBorehole(project->DbFile(), QStringLiteral("BH-1"));
        EXPECT_EQ(DB_BoreholeNames(project->Folder()), QStringList{QStringLiteral("BH-1")});
        auto module = Read(QStringLiteral("BH-1"));
        ASSERT_TRUE(module);
        EXPECT_EQ(module->Name, QStringLiteral("BH-1"));
    }
}

TEST_P(DbDataLoaderTest, EntriesAddedToCommentsLineUpBehindDotLeaders)
{
    answers.FieldMap = ofmComment;
    auto module = Module(QStringLiteral("OF-4"));
    module->Comments = QStringLiteral("Remark");
    AddEntry(*module, QStringLiteral("Driller"), QStringLiteral("Acme"));
    ASSERT_TRUE(Write(*module, QStringLiteral("OF-4")));
    // The name, a blank and the dots fill 19 characters together: "Driller" takes 7, the blank 1
    // and the dots 11. That way the colons of several entries stand in one column.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Comments FROM Location")).toString(),
              QStringLiteral("Remark\r\nDriller ........... : Acme"));
    // The Driller column exists but stays empty, because the chosen route sends entries to the
    // comments.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT Driller FROM Location")).isNull());
}

// Entries written into the comments come back as the entries they were,
// so the log's header fields find them; the comments keep their own lines,
// and writing the borehole again adds no second copy of the entries.
TEST_P(DbDataLoaderTest, EntriesWrittenToTheCommentsComeBackAsEntries)
{
    answers.FieldMap = ofmComment;
    // Covers texts that could confuse the way back: runs of blanks, no text at all, and further
    // colons inside the text. "Seventeen letters" has 17 characters, which with a blank leaves
    // room for exactly one dot.
    const std::vector<std::pair<QString, QString>> entries = {
        {"Project", "Harrowgate Road Bridge Replacement"},
        {"Contractor", "Quarrel & Sons Site Investigation"},
        {"Coordinates", "E 433 105   N 5 871 260"},
        {"Logged By", ""},
        {"Seventeen letters", "a name with the shortest leader"},
        {"Ratio", "1 : 2 : 3"},
    };
    // A name too long for a dot leader cannot be told from a line of text.
    const QString tooLong = QStringLiteral("Eighteen letters..");
    auto module = Module(QStringLiteral("GB-12"));
    // The second line looks like an entry, but its name and dots reach 13 characters, not 19, so
    // it has to stay a line of the comments.
    module->Comments = QStringLiteral("Stiff clay over sand.<br>\r\nNote ........ : not an entry<br>\r\n");
    for (const auto &[name, text] : entries)
        AddEntry(*module, name, text);
    AddEntry(*module, tooLong, QStringLiteral("kept as text"));
    // The second pass writes what the first one read. Should the entries come back both as entries
    // and as comment lines, this is where they would double.
    for (int write = 1; write <= 2; ++write) {
        SCOPED_TRACE(write == 1 ? "written once" : "read and written again");
        ASSERT_TRUE(Write(*module, QStringLiteral("GB-12")));
        module = Read(QStringLiteral("GB-12"));
        ASSERT_TRUE(module);
        const auto lists = module->FindDataLists(TQDDataSet{qdText});
        ASSERT_FALSE(lists.empty());
        const auto *read = static_cast<const TEditList *>(lists.front());
        std::vector<std::pair<QString, QString>> back;
        for (int i = 0; i < read->Count(); ++i)
            back.emplace_back(read->GetData(i)->FieldName, read->GetData(i)->Text);
        EXPECT_EQ(back, entries);
        // The name of 18 characters leaves no room for a dot in the 19, so its line cannot be
        // recognised and stays in the comments, along with the two lines that were there before.
        EXPECT_EQ(module->Comments,
                  QStringLiteral("Stiff clay over sand.<br>\r\nNote ........ : not an entry<br>\r\n") +
                      tooLong.left(19) + QStringLiteral(" : kept as text<br>\r\n"));
        // The long name comes back in the comments only: written again it
        // would be a second line.
        module->Comments.remove(tooLong.left(19) + QStringLiteral(" : kept as text<br>\r\n"));
        AddEntry(*module, tooLong, QStringLiteral("kept as text"));
    }
}

// The depth unit is an entry of the module: it goes out with the entries
// (a line of the comments, or a column of its name) and comes back as the
// unit, with the comments as they were.
TEST_P(DbDataLoaderTest, TheDepthUnitSurvivesARoundTripOnEveryRouteOfTheEntries)
{
    // The mapped cases need a column with the entry's name to go to; the schema is extended once,
    // before the first write.
    TProjectDbSchema::Exec(project->DbFile(), QStringLiteral("ALTER TABLE Location ADD COLUMN \"Depth Unit\" TEXT"));
    const struct {
        TOptFieldMap route;
        TUnits unit;
        const char *comments;
    } cases[] = {
        {ofmComment, tuFeet, ""},
        {ofmComment, tuMeters, ""},
        {ofmComment, tuFeet, "Remark<br>\r\n"},
        {ofmComment, tuUnknown, "Dry<br>\r\n"},
        {ofmMap, tuFeet, "Remark<br>\r\n"},
        {ofmMap, tuMeters, ""},
    };
    int n = 0;
    for (const auto &kase : cases) {
        const QString name = QStringLiteral("DU-%1").arg(++n);
        SCOPED_TRACE(name.toStdString());
        answers.FieldMap = kase.route;
        auto module = Module(name);
        module->Comments = QString::fromLatin1(kase.comments);
        // The unit is stored in the module as an entry, so it travels by the route the case has
        // set.
        SetModuleDepthUnit(*module, kase.unit);
        ASSERT_TRUE(Write(*module, name));
        auto read = Read(name);
        ASSERT_TRUE(read);
        EXPECT_EQ(ModuleDepthUnit(*read), kase.unit);
        EXPECT_EQ(read->Comments, QString::fromLatin1(kase.comments));
    }
}

TEST_P(DbDataLoaderTest, AStoredDepthUnitThatNamesNoUnitStaysUnknownAndIsSaid)
{
    // Case and dot leader do not matter, as "depth unit: M" shows. A line that is an entry but
    // names no known unit, or none at all, brings a warning. The last text merely mentions a depth
    // unit within a sentence and is no entry, so it brings none.
    const struct {
        const char *comments;
        TUnits unit;
        bool warned;
    } cases[] = {
        {"Depth Unit ........ : ft", tuFeet, false},
        {"depth unit: M", tuMeters, false},
        {"Remark\r\nDepth Unit ........ : yards", tuUnknown, true},
        {"Depth Unit ........ : ", tuUnknown, true},
        {"The depth unit of the old log was ft", tuUnknown, false},
    };
    int n = 0;
    for (const auto &kase : cases) {
        const QString name = QStringLiteral("DW-%1").arg(++n);
        SCOPED_TRACE(kase.comments);
        const int id = TProjectDbSchema::AddBorehole(project->DbFile(), name);
        TProjectDbSchema::Exec(project->DbFile(), QStringLiteral("UPDATE Location SET Comments = ? WHERE BhId = ?"),
                               {QString::fromLatin1(kase.comments), id});
        TLoaderSettings settings;
        settings.FileFldr = project->Folder();
        settings.BhName = name;
        TDBLoader loader;
        std::unique_ptr<TQDDataModule> module;
        // Calls the loader directly instead of through Read, because the warnings are returned in
        // the settings, which Read does not hand out.
        ASSERT_TRUE(loader.DB_Read(settings, module));
        EXPECT_EQ(ModuleDepthUnit(*module), kase.unit);
        EXPECT_EQ(settings.Warnings.join(u'\n').contains(QStringLiteral("depth unit")), kase.warned)
            << settings.Warnings.join(u'\n').toStdString();
        // A text that gave no unit stays in the comments.
        EXPECT_EQ(module->Comments.contains(QStringLiteral("Depth Unit"), Qt::CaseInsensitive), kase.unit == tuUnknown);
    }
}

// ---------------------------------------------------------------------------
// An existing borehole
// ---------------------------------------------------------------------------

TEST_P(DbDataLoaderTest, ANewRowGetsTheDefaultSymbolAndTrueInEveryBooleanColumn)
{
    // The symbol 7 and the colour come from the default answers. ShowOnMap and Plotted are not set
    // by the test at all, yet a new row must have both true.
    auto module = Module(QStringLiteral("NB-1"));
    ASSERT_TRUE(Write(*module, QStringLiteral("NB-1")));
    const auto row =
        TProjectDbSchema::Rows(project->DbFile(),
                               QStringLiteral("SELECT SymbolTypeId, Color, ShowOnMap, Plotted FROM Location"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0].toInt(), 7);
    EXPECT_EQ(row[0][1].toInt(), 0x00FF00);
    EXPECT_TRUE(row[0][2].toBool());
    EXPECT_TRUE(row[0][3].toBool());
    EXPECT_TRUE(LogText().contains(
        QStringLiteral("Borehole \"NB-1\" does not exist in the database, a new borehole is being added.")));
}

TEST_P(DbDataLoaderTest, CreateNewStoresTheFirstFreeName)
{
    answers.ReplaceOpts = lroCreate;
    TProjectDbSchema::AddBorehole(project->DbFile(), QStringLiteral("B1"));
    // With "B1" and "B1_01" taken the next name is "B1_02". The loader passes it back through the
    // settings, as the caller would not know otherwise where the data went.
    TProjectDbSchema::AddBorehole(project->DbFile(), QStringLiteral("B1_01"));
    auto module = Module(QStringLiteral("B1"));
    QString storedAs;
    ASSERT_TRUE(Write(*module, QStringLiteral("B1"), &storedAs));
    EXPECT_EQ(storedAs, QStringLiteral("B1_02"));
    EXPECT_GT(BhIdOf(QStringLiteral("B1_02")), 0);
    EXPECT_EQ(Count(QStringLiteral("Location")), 3);
    EXPECT_TRUE(LogText().contains(
        QStringLiteral("Borehole \"B1\" exists in the database, a new borehole is being added \"B1_02\".")));
}

TEST_P(DbDataLoaderTest, SkipWritesNothing)
{
    answers.ReplaceOpts = lroSkip;
    TProjectDbSchema::AddBorehole(project->DbFile(), QStringLiteral("SK-1"), 1, 1, 1, 10);
    const QStringList before = Content();
    auto module = Module(QStringLiteral("SK-1"));
    AddPoints(*module, QStringLiteral("Moisture"), 3);
    // A skipped borehole counts as not written, so the result is false, but it is no error: no box
    // was scripted and none may appear.
    EXPECT_FALSE(Write(*module, QStringLiteral("SK-1")));
    EXPECT_EQ(Content(), before);
    EXPECT_TRUE(
        LogText().contains(QStringLiteral("Borehole \"SK-1\" exists in the database, saving data was skipped.")));
}

// Replace keeps the borehole's key: the Location row is updated in place
// and the rows of the tables the program writes are written again.
TEST_P(DbDataLoaderTest, ReplaceRewritesTheBoreholeUnderItsOwnKey)
{
    answers.ReplaceOpts = lroReplace;
    auto first = Module(QStringLiteral("RP-1"));
    // The old borehole has 5 and 3 points on two tracks and the new one 2 on one of them.
    // Leftovers from either track would give a count other than 2.
    AddPoints(*first, QStringLiteral("Moisture"), 5);
    AddPoints(*first, QStringLiteral("Porosity"), 3);
    ASSERT_TRUE(Write(*first, QStringLiteral("RP-1")));
    const int oldId = BhIdOf(QStringLiteral("RP-1"));

    auto second = Module(QStringLiteral("RP-1"));
    second->Easting = 5;
    AddPoints(*second, QStringLiteral("Moisture"), 2);
    QString storedAs;
    // The second write goes out under the same name. Had it added a row and deleted the old one,
    // the borehole's key would differ from oldId.
    ASSERT_TRUE(Write(*second, QStringLiteral("RP-1"), &storedAs));

    EXPECT_EQ(storedAs, QStringLiteral("RP-1"));
    EXPECT_EQ(Count(QStringLiteral("Location")), 1);
    EXPECT_EQ(BhIdOf(QStringLiteral("RP-1")), oldId);
    // The Porosity track of the old borehole goes too: the whole borehole is replaced.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Point WHERE BhId = ?"), {oldId}).toInt(), 2);
    EXPECT_EQ(Count(QStringLiteral("Point")), 2);
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT Easting FROM Location")).toDouble(), 5);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Borehole \"RP-1\" exists in the database, it is being replaced.")));
    EXPECT_TRUE(LogText().contains(QStringLiteral("\"Point\""))) << LogText().toStdString();
}

// The user's columns in the program's tables keep their values on every row
// whose key stays, under Update and under Replace; a row the user removed
// takes only its own values along, and the run says how many.
TEST_P(DbDataLoaderTest, UserColumnsInTheProgramsTablesKeepTheirValues)
{
    for (const TLocReplaceOpts policy : {lroUpdate, lroReplace}) {
        SCOPED_TRACE(int(policy));
        // A new project for each policy, since the columns added further down can be added once
        // per table.
        Rebuild(dbOptions);
        answers.ReplaceOpts = policy;
        // The value is ten times the depth, so a point is known by its depth alone, and QC can
        // later be derived from the same number.
        const auto points = [](std::initializer_list<double> depths) {
            auto module = Module(QStringLiteral("KS-1"));
            TBaseDataList *list = module->AddNewList(QStringLiteral("Moisture"), QString(), qdPoint);
            for (const double depth : depths) {
                auto item = std::make_unique<TPointData>();
                item->Depth.SetValue(depth, fkReal);
                item->Value.SetValue(depth * 10, fkReal);
                list->AddData(std::move(item));
            }
            return module;
        };
        ASSERT_TRUE(Write(*points({0, 0.5, 1, 1.5}), QStringLiteral("KS-1")));
        // The user's columns are added after the first write, so that rows exist to be filled. QC
        // becomes 0, 5, 10 and 15 for the four depths.
        TProjectDbSchema::ExecAll(project->DbFile(),
                                  {QStringLiteral("ALTER TABLE Point ADD COLUMN QC INTEGER"),
                                   QStringLiteral("ALTER TABLE Point ADD COLUMN Photo BLOB"),
                                   QStringLiteral(
                                       "UPDATE Point SET QC = CAST(Depth * 10 AS INTEGER), Photo = X'FFD8FF00'")});

        // Against the first write, depth 1 is gone and depth 2 is new, while 0, 0.5 and 1.5 stay
        // and have to keep QC and Photo. The new row has nothing in them.
        ASSERT_TRUE(Write(*points({0, 0.5, 1.5, 2}), QStringLiteral("KS-1")));
        const QStringList expected = {QStringLiteral("0|0|FFD8FF00"), QStringLiteral("0.5|5|FFD8FF00"),
                                      QStringLiteral("1.5|15|FFD8FF00"), QStringLiteral("2|NULL|NULL")};
        QStringList stored;
        // hex() turns NULL into an empty string, so whether the photo is NULL has to be asked
        // separately.
        for (const QVariantList &row :
             TProjectDbSchema::Rows(project->DbFile(),
                                    QStringLiteral(
                                        "SELECT Depth, QC, hex(Photo), Photo IS NULL FROM Point ORDER BY Depth")))
            stored << QStringLiteral("%1|%2|%3")
                          .arg(row[0].toString(), row[1].isNull() ? QStringLiteral("NULL") : row[1].toString(),
                               row[3].toBool() ? QStringLiteral("NULL") : row[2].toString());
        EXPECT_EQ(stored, expected);
        // The removed row is the one at depth 1; its QC and Photo are lost with it, so the log
        // names both columns.
        EXPECT_TRUE(LogText().contains(QStringLiteral("Borehole \"KS-1\": 1 row of the table \"Point\" was removed, "
                                                      "and with them their values in the columns \"QC\", \"Photo\"")))
            << LogText().toStdString();
    }
}

// A user's own tables beside the suite's: lab results keyed by the borehole
// (one with a spelling of its own, one whose name needs quoting), a view
// over them, and a table of the project that is not about boreholes.
void AddUserTables(const QString &dbFile)
{
    // LabTest spells the key as the suite does, the second table writes bhid and has braces in its
    // name, and Contractor has no borehole key at all. The view depends on LabTest and would show
    // if rows came loose.
    TProjectDbSchema::ExecAll(
        dbFile,
        {QStringLiteral("CREATE TABLE LabTest (LabTestId INTEGER PRIMARY KEY, BhId INTEGER, Result TEXT)"),
         QStringLiteral("CREATE TABLE \"Site {Visits}\" (VisitId INTEGER PRIMARY KEY, bhid INTEGER, Note TEXT)"),
         QStringLiteral("CREATE TABLE Contractor (ContractorId INTEGER PRIMARY KEY, Name TEXT)"),
         QStringLiteral("CREATE VIEW LabSummary AS SELECT BhId, COUNT(*) AS Tests FROM LabTest GROUP BY BhId"),
         QStringLiteral("INSERT INTO Contractor (Name) VALUES ('Acme')")});
}

void AddUserRows(const QString &dbFile, int bhId, const QString &mark)
{
    // Adds one row per keyed table. The mark tells later whose row it was.
    TProjectDbSchema::Exec(dbFile, QStringLiteral("INSERT INTO LabTest (BhId, Result) VALUES (?, ?)"), {bhId, mark});
    TProjectDbSchema::Exec(dbFile, QStringLiteral("INSERT INTO \"Site {Visits}\" (bhid, Note) VALUES (?, ?)"),
                           {bhId, mark});
}

// The user's own tables are never touched by a replace, and their rows stay
// attached to the borehole: plain key columns, a foreign key (enforced) and
// a view over them.
TEST_P(DbDataLoaderTest, ReplaceKeepsTheUsersOwnRowsAttached)
{
    answers.ReplaceOpts = lroReplace;
    AddUserTables(project->DbFile());
    // The referring column is called Borehole, so it can be recognised as a link by its foreign
    // key and not by its name.
    TProjectDbSchema::Exec(project->DbFile(),
                           QStringLiteral("CREATE TABLE Sample (SampleId INTEGER PRIMARY KEY, "
                                          "Borehole INTEGER REFERENCES Location(BhId), Label TEXT)"));
    auto first = Module(QStringLiteral("RP-2"));
    AddPoints(*first, QStringLiteral("Moisture"), 3);
    ASSERT_TRUE(Write(*first, QStringLiteral("RP-2")));
    const int oldId = BhIdOf(QStringLiteral("RP-2"));
    // A second borehole with rows of its own shows whether the replace reaches beyond the one it
    // was asked for.
    const int otherId = TProjectDbSchema::AddBorehole(project->DbFile(), QStringLiteral("Other"));
    AddUserRows(project->DbFile(), oldId, QStringLiteral("old"));
    AddUserRows(project->DbFile(), otherId, QStringLiteral("other"));
    TProjectDbSchema::Exec(project->DbFile(), QStringLiteral("INSERT INTO Sample (Borehole, Label) VALUES (?, 'S1')"),
                           {oldId});

    auto second = Module(QStringLiteral("RP-2"));
    AddPoints(*second, QStringLiteral("Moisture"), 2);
    ASSERT_TRUE(Write(*second, QStringLiteral("RP-2")));

    EXPECT_EQ(BhIdOf(QStringLiteral("RP-2")), oldId);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Result FROM LabTest WHERE BhId = ?"), {oldId}).toString(),
              QStringLiteral("old"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Note FROM \"Site {Visits}\" WHERE bhid = ?"), {oldId}).toString(),
              QStringLiteral("old"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM LabTest WHERE BhId = ?"), {otherId}).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Tests FROM LabSummary WHERE BhId = ?"), {oldId}).toInt(), 1);
    // Joined from the sample's side: a borehole stored under a new key would leave the sample
    // pointing at nothing, and the count would be 0.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Sample s JOIN Location l ON l.BhId = s.Borehole "
                                    "WHERE l.Name = 'RP-2'"))
                  .toInt(),
              1);
    EXPECT_EQ(Count(QStringLiteral("Contractor")), 1);
    EXPECT_EQ(Count(QStringLiteral("Point")), 2);
}

TEST_P(DbDataLoaderTest, AReplaceTheDatabaseRefusesKeepsTheOldBoreholeAndSaysWhy)
{
    answers.ReplaceOpts = lroReplace;
    AddUserTables(project->DbFile());
    auto first = Module(QStringLiteral("RP-3"));
    AddPoints(*first, QStringLiteral("Moisture"), 3);
    AddEntry(*first, QStringLiteral("Driller"), QStringLiteral("Acme"));
    ASSERT_TRUE(Write(*first, QStringLiteral("RP-3")));
    AddUserRows(project->DbFile(), BhIdOf(QStringLiteral("RP-3")), QStringLiteral("old"));
    // The new data has one point fewer than the old, so a row has to be deleted, and the trigger
    // makes SQLite refuse that in the middle of the transfer.
    TProjectDbSchema::Exec(project->DbFile(), QStringLiteral("CREATE TRIGGER KeepPoints BEFORE DELETE ON Point "
                                                             "BEGIN SELECT RAISE(ABORT, 'points are locked'); END"));
    // Taken after the trigger and the user's rows are in place, so the comparison covers the
    // database as the replace will find it.
    const QStringList before = Content();

    auto second = Module(QStringLiteral("RP-3"));
    // A changed header value, which would stay visible if the Location row were updated and not
    // rolled back.
    second->Easting = -1;
    AddPoints(*second, QStringLiteral("Moisture"), 2);
    home.ui.reply(mrOk).reply(mrNo);  // the error box; no review of the log
    EXPECT_FALSE(Write(*second, QStringLiteral("RP-3")));

    EXPECT_EQ(Content(), before);
    const QStringList shown = home.ui.messages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Borehole \"RP-3\" could not be replaced")))
        << shown.first().toStdString();
    // The user has to learn three things from one box: which table refused, the reason in the
    // database's words, and that the old data is still there.
    EXPECT_TRUE(shown.first().contains(QStringLiteral("\"Point\"")));
    EXPECT_TRUE(shown.first().contains(QStringLiteral("points are locked")));
    EXPECT_TRUE(shown.first().contains(QStringLiteral("The old borehole was kept.")));
    EXPECT_TRUE(LogText().contains(QStringLiteral("could not be replaced"))) << LogText().toStdString();
}

TEST_P(DbDataLoaderTest, UpdateEditsTheRowAndReplacesSharedRowsInsteadOfDoublingThem)
{
    auto module = Module(QStringLiteral("UP-1"));
    TBaseDataList *symbols = module->AddNewList(QStringLiteral("Samples"), QString(), qdPtSymbol);
    for (const KindCase &kase : KindCases())
        if (kase.Kind == qdPtSymbol)
            for (int row = 0; row < 2; ++row)
                symbols->AddData(kase.MakeItem(row));
    ASSERT_TRUE(Write(*module, QStringLiteral("UP-1")));
    const int id = BhIdOf(QStringLiteral("UP-1"));
    // Sets values that differ from the answers of the options, as if a user had changed them on
    // the map. An update must leave them alone and change what the module carries, here the
    // northing.
    TProjectDbSchema::Exec(project->DbFile(),
                           QStringLiteral("UPDATE Location SET SymbolTypeId = 42, Color = 5, Plotted = 0"));
    const int symbolRows = Count(QStringLiteral("Symbol"));
    ASSERT_GT(symbolRows, 0);

    module->Northing = 77;
    ASSERT_TRUE(Write(*module, QStringLiteral("UP-1")));

    EXPECT_EQ(BhIdOf(QStringLiteral("UP-1")), id);
    // Symbols are shared rows that the borehole refers to, so a second write of the same module
    // must not add them again.
    EXPECT_EQ(Count(QStringLiteral("Symbol")), symbolRows);
    const auto row =
        TProjectDbSchema::Rows(project->DbFile(),
                               QStringLiteral("SELECT Northing, SymbolTypeId, Color, Plotted FROM Location"));
    EXPECT_DOUBLE_EQ(row[0][0].toDouble(), 77);
    EXPECT_EQ(row[0][1].toInt(), 42);
    EXPECT_EQ(row[0][2].toInt(), 5);
    EXPECT_FALSE(row[0][3].toBool());
}

// ---------------------------------------------------------------------------
// Lists without a table, refused targets, database versions
// ---------------------------------------------------------------------------

TEST_P(DbDataLoaderTest, ALithologyListNamingAnotherTableIsRefused)
{
    // Puts three rows into the Point table first, so that rows wrongly written there or removed
    // would change the count.
    auto keep = Module(QStringLiteral("LT-0"));
    AddPoints(*keep, QStringLiteral("Moisture"), 3);
    ASSERT_TRUE(Write(*keep, QStringLiteral("LT-0")));
    const int points = Count(QStringLiteral("Point"));

    auto module = Module(QStringLiteral("LT-1"));
    // The group names an existing table, but one for points. Matching by name alone would accept
    // it.
    TBaseDataList *lith = module->AddNewList(QStringLiteral("Lith"), QStringLiteral("Point"), qdLithology);
    for (const KindCase &kase : KindCases())
        if (kase.Kind == qdLithology)
            lith->AddData(kase.MakeItem(0));
    home.ui.reply(mrOk).reply(mrNo);  // the refusal; no review of the log
    // The list is refused but the borehole itself is stored, so the write as a whole still counts
    // as done.
    ASSERT_TRUE(Write(*module, QStringLiteral("LT-1")));
    EXPECT_EQ(Count(QStringLiteral("Point")), points);
    EXPECT_EQ(Count(QStringLiteral("Lithology")), 0);
    EXPECT_TRUE(LogText().contains(QStringLiteral("The table \"Point\" is not a lithology table")));
}

TEST_P(DbDataLoaderTest, AListWithoutATableIsWarnedAboutByKindExceptEditTexts)
{
    // One list of a kind that has no table and holds an item, one empty note list, and one
    // ordinary list that must go through in spite of the other two.
    auto module = Module(QStringLiteral("NM-1"));
    TBaseDataList *marks = module->AddNewList(QStringLiteral("Marks"), QString(), qdPercentage);
    marks->AddData(DataItemClasses[qdPercentage].NewItem());
    module->AddNewList(QString(), QString(), qdNote);
    AddPoints(*module, QStringLiteral("Moisture"), 2);
    home.ui.reply(mrOk).reply(mrNo);  // the one warning; no review of the log

    ASSERT_TRUE(Write(*module, QStringLiteral("NM-1")));

    const QStringList shown = home.ui.messages();
    // Two messages are the one warning and the question about the log, which means the note list
    // was passed over without a box.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("The table \"Marks\" (type: Percentage) has no mapping to a Gantrelia table, "
                                       "no data was transferred for it."));
    EXPECT_EQ(Count(QStringLiteral("Point")), 2);
}

// Interval-symbol sheets go to the interval-symbol table and read back with
// their tops, bases, sizes and symbols; a database without that table keeps
// them in its point-symbol table by their tops, and the log says what is lost.
TEST_P(DbDataLoaderTest, IntervalSymbolSheetsRoundTrip)
{
    // Compares more than Signature does: the size is included as well, since this test is about
    // keeping it.
    const auto symbols = [](const TQDDataModule &module) {
        QStringList rows;
        for (TBaseDataList *list : module.FindDataLists({qdSymbol}))
            for (int i = 0; i < list->Count(); ++i) {
                const auto &item = static_cast<const TSymbolData &>(*list->Items(i));
                rows << Num(item.Top) + u'|' + Num(item.Base) + u'|' + Num(item.Size) + u'|' +
                            item.Symbol.AsString(u',');
            }
        return rows;
    };
    auto module = Module(QStringLiteral("IS-1"));
    TBaseDataList *marks = module->AddNewList(QStringLiteral("Marks"), QString(), qdSymbol);
    const double rows[][3] = {{1.0, 2.5, 0.75}, {4.0, 6.0, 1.5}};
    int number = 12;
    for (const auto &row : rows) {
        auto mark = std::make_unique<TSymbolData>();
        SetDepths(*mark, row[0], row[1]);
        mark->Size.SetValue(row[2], fkReal);
        // The marks get the numbers 12 and 13, so swapped symbols would be seen.
        mark->Symbol.SetSymbol(QStringLiteral("%1,255").arg(number++), u',');
        marks->AddData(std::move(mark));
    }
    ASSERT_TRUE(Write(*module, QStringLiteral("IS-1")));
    EXPECT_EQ(Count(QStringLiteral("IntervalSymbol")), 2);
    EXPECT_EQ(Count(QStringLiteral("Symbol")), 0);
    EXPECT_FALSE(LogText().contains(QStringLiteral("No Mapping"))) << LogText().toStdString();
    auto read = Read(QStringLiteral("IS-1"));
    ASSERT_TRUE(read);
    // The lists are compared unsorted, so the order of the rows has to survive too.
    EXPECT_EQ(symbols(*read), symbols(*module));

    // The same module goes to a database without the interval table. Both marks end up in the
    // Symbol table, and because a point has one depth, their bases cannot be kept, which the
    // warning has to say.
    TProjectDbOptions older;
    older.IntervalSymbolTable = false;
    Rebuild(older);
    home.ui.reply(mrOk).reply(mrNo);  // the data loss; no review of the log
    ASSERT_TRUE(Write(*module, QStringLiteral("IS-1")));
    EXPECT_EQ(Count(QStringLiteral("Symbol")), 2);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Data loss"))) << LogText().toStdString();
}

TEST_P(DbDataLoaderTest, TheDatabaseVersionNamesTheGValueAndDateColumns)
{
    // Version 16 uses the column names "G-Value" and "Date", version 17 "GValue" and "SampleDate".
    // The last row has no project information to read a version from and must be treated like the
    // older one.
    const struct {
        int version;
        bool projectInfo;
        const char *gValue;
        const char *date;
    } cases[] = {{16, true, "G-Value", "Date"}, {17, true, "GValue", "SampleDate"}, {16, false, "G-Value", "Date"}};
    for (const auto &kase : cases) {
        SCOPED_TRACE(kase.version);
        TProjectDbOptions options;
        options.Version = kase.version;
        options.ProjectInfo = kase.projectInfo;
        Rebuild(options);
        auto module = Module(QStringLiteral("V-1"));
        TBaseDataList *list = module->AddNewList(QStringLiteral("Benzene"), QString(), qdTmInterval);
        for (const KindCase &kase2 : KindCases())
            if (kase2.Kind == qdTmInterval)
                list->AddData(kase2.MakeItem(0));
        ASSERT_TRUE(Write(*module, QStringLiteral("V-1")));
        // These functions take no database as argument, so they are asked directly after the write
        // that settled the names.
        EXPECT_EQ(GValueColumn(), QString::fromLatin1(kase.gValue));
        EXPECT_EQ(SampleDateColumn(), QString::fromLatin1(kase.date));
        auto read = Read(QStringLiteral("V-1"));
        ASSERT_TRUE(read);
        EXPECT_EQ(Signatures(*read, qdTmInterval), Signatures(*module, qdTmInterval));
    }
}

TEST_P(DbDataLoaderTest, ABoreholeMissingFromTheDatabaseIsNotFound)
{
    TLoaderSettings settings;
    settings.FileFldr = project->Folder();
    settings.BhName = QStringLiteral("Nope");
    TDBLoader loader;
    std::unique_ptr<TQDDataModule> module;
    try {
        loader.DB_Read(settings, module);
        // FAIL leaves the test at once, unlike ADD_FAILURE; there would be nothing further to
        // check.
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Borehole \"Nope\" was not found in the Gantrelia project at \"%1\".")
                                   .arg(project->Folder()));
    }
    // The module pointer is still empty after the exception, so a caller cannot mistake a
    // half-read borehole for a result.
    EXPECT_FALSE(module);
}

// ---------------------------------------------------------------------------
// Failing transfers: nothing half-written, nothing lost
// ---------------------------------------------------------------------------

TEST_P(DbDataLoaderTest, AFailingTransferLeavesTheDatabaseAsItWas)
{
    struct FailureCase {
        const char *name;
        TLocReplaceOpts policy;
        std::function<void(TQDDataModule &)> breakIt;
        bool errorShown;  // a cancel is no error: it is only logged
        const char *logged;
    };
    // Two causes, crossed with the policies. An entry that is no number fails while values are
    // being written, and a cancel is already pending when the write begins. The replace and create
    // rows matter because they have more to undo: deleted rows in one, a new name in the other.
    const FailureCase cases[] = {
        {"an entry its column cannot convert", lroUpdate,
         [](TQDDataModule &module) { AddEntry(module, QStringLiteral("Longitude"), QStringLiteral("west")); }, true,
         "'west' is not a valid floating point value"},
        {"the same while replacing", lroReplace,
         [](TQDDataModule &module) { AddEntry(module, QStringLiteral("Longitude"), QStringLiteral("west")); }, true,
         "'west' is not a valid floating point value"},
        {"a cancel in the status window", lroUpdate, [](TQDDataModule &) { ZardozCancelled() = true; }, false,
         "was cancelled; nothing was saved"},
        {"a cancel while creating a new name", lroCreate, [](TQDDataModule &) { ZardozCancelled() = true; }, false,
         "was cancelled; nothing was saved"},
    };
    // The borehole that has to survive, with points and an entry. It exists for the later writes,
    // so the policies for an existing borehole apply.
    auto original = Module(QStringLiteral("FT-1"));
    AddPoints(*original, QStringLiteral("Moisture"), 4);
    AddEntry(*original, QStringLiteral("Driller"), QStringLiteral("Acme"));
    ASSERT_TRUE(Write(*original, QStringLiteral("FT-1")));

    for (const FailureCase &kase : cases) {
        SCOPED_TRACE(kase.name);
        answers.ReplaceOpts = kase.policy;
        // Taken anew in each turn. As the cases follow one another in the same database, damage
        // done by one is not hidden from its own check.
        const QStringList before = Content();
        auto module = Module(QStringLiteral("FT-1"));
        // Together with two points in place of four and a new Porosity track, this makes the new
        // data differ from the old in the header and in the rows.
        module->Easting = -1;
        AddPoints(*module, QStringLiteral("Moisture"), 2);
        AddPoints(*module, QStringLiteral("Porosity"), 2);
        kase.breakIt(*module);
        if (kase.errorShown)
            home.ui.reply(mrOk).reply(mrNo);  // the error box; no review of the log
        QString storedAs;
        EXPECT_FALSE(Write(*module, QStringLiteral("FT-1"), &storedAs));
        // Even where a new name was to be created, a failed write must hand back the name it was
        // given and not one that does not exist.
        EXPECT_EQ(storedAs, QStringLiteral("FT-1"));
        EXPECT_EQ(Content(), before);
        EXPECT_TRUE(LogText().contains(QString::fromLatin1(kase.logged))) << LogText().toStdString();
        // A flag still set would cancel the next case before its own fault was reached.
        ZardozCancelled() = false;
    }
}

// ---------------------------------------------------------------------------
// The variants on the caller's connection
// ---------------------------------------------------------------------------

TEST_P(DbDataLoaderTest, TheVariantsWorkOnTheCallersConnectionByModuleNameAndId)
{
    // The connection belongs to the test and is declared before the loaders, so it outlives them;
    // settings.Conn is a plain pointer to it.
    TDbConnection conn(TDbParams::FromLines(GetParam() == TProjectAccess::Native
                                                ? TProjectDbSchema::NativeParamLines(project->DbFile())
                                                : TProjectDbSchema::OdbcParamLines(project->DbFile())));
    TLoaderSettings settings;
    settings.FileFldr = project->Folder();
    settings.Conn = &conn;
    auto module = Module(QStringLiteral("HX-1"));
    AddPoints(*module, QStringLiteral("Moisture"), 3);
    {
        // The block ends the first loader before the rows are counted through a different
        // connection.
        TDBLoader loader;
        ASSERT_TRUE(loader.DB_WriteHx(settings, *module));
    }
    // BhName was left empty above. This variant takes the name from the module and enters it in
    // the settings.
    EXPECT_EQ(settings.BhName, QStringLiteral("HX-1"));
    EXPECT_EQ(Count(QStringLiteral("Point")), 3);

    // Reading goes by key here, not by name, so the key has to be looked up first.
    settings.BhId = BhIdOf(QStringLiteral("HX-1"));
    TDBLoader loader;
    std::unique_ptr<TQDDataModule> read;
    ASSERT_TRUE(loader.DB_ReadHX(settings, read));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Name, QStringLiteral("HX-1"));
    EXPECT_EQ(Signatures(*read, qdPoint), Signatures(*module, qdPoint));

    // No borehole has this key. As with an unknown name, the answer is an exception and not a
    // false result.
    settings.BhId = 9999;
    EXPECT_THROW(loader.DB_ReadHX(settings, read), Exception);
}

// ---------------------------------------------------------------------------
// No database
// ---------------------------------------------------------------------------

TEST_P(DbDataLoaderTest, AFolderWithoutADatabaseReadsNothingAndWarnsOnWrite)
{
    QTemporaryDir empty;
    TLoaderSettings settings;
    settings.FileFldr = empty.path() + u'/';
    settings.BhName = QStringLiteral("X");
    TDBLoader loader;
    std::unique_ptr<TQDDataModule> module;
    // A folder without a database gives false and no exception. That differs from a borehole
    // missing in an existing database, which throws.
    EXPECT_FALSE(loader.DB_Read(settings, module));
    EXPECT_FALSE(module);

    // One reply and none for the log question: the write ends before there is a log to look at.
    home.ui.reply(mrOk);
    auto data = Module(QStringLiteral("X"));
    EXPECT_FALSE(loader.DB_Write(settings, *data));
    ASSERT_FALSE(home.ui.messages().isEmpty());
    EXPECT_TRUE(home.ui.messages().last().startsWith(QStringLiteral("You are not in a Gantrelia project folder.")));
}

// ---------------------------------------------------------------------------
// A read-only project folder. Permissions do not hold for root, so the write
// runs in a child (this test program again, the "child" test below, which
// does nothing unless its environment names a folder) that gives up root for
// the unprivileged user before it starts.
// ---------------------------------------------------------------------------

constexpr uid_t kUnprivilegedId = 65534;
// Distinct from 0 and 1, which googletest itself returns for passed and failed tests, so the
// parent can tell these two situations from a real result.
constexpr int kChildCannotDropRoot = 2;
constexpr int kChildCannotReachFolder = 3;

// Root becomes the unprivileged user for good; any other user stays as it is.
bool DropRoot()
{
    // An ordinary user is already bound by the folder's permissions, so nothing has to be done.
    if (geteuid() != 0)
        return true;
    // The order matters: supplementary groups and group id come first, because a process that has
    // given up root as its user may no longer change them. Setting the real, effective and saved
    // ids together leaves no way back. The && stops at the first call that fails.
    return setgroups(0, nullptr) == 0 && setresgid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) == 0 &&
           setresuid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) == 0;
}

TEST(ReadOnlyProjectFolderChild, WriteOneBorehole)
{
    // Empty in a normal run of the test program, where this test then skips itself.
    const QString folder = QString::fromUtf8(qgetenv("QUENDAL_READONLY_CHILD_FOLDER"));
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of DbDataLoaderReadOnlyFolder";
    if (!DropRoot())
        std::exit(kChildCannotDropRoot);
    // Asked after root was given up, because root can enter folders that are closed to the
    // unprivileged user.
    if (!QFileInfo(folder).isDir())
        std::exit(kChildCannotReachFolder);
    // Created after the change of user, so the temporary home belongs to the user who is going to
    // write in it.
    ScriptedHome home;
    home.ui.reply(mrOk);
    TQDDataModule module;
    module.Name = QStringLiteral("RO-1");
    TLoaderSettings settings;
    settings.FileFldr = folder;
    settings.BhName = module.Name;
    TDBLoader loader;
    const bool written = loader.DB_Write(settings, module);
    // The parent reads these lines from standard output. simplified() turns line breaks into
    // blanks, so one message stays on one line.
    std::printf("written=%d\n", int(written));
    for (const QString &message : home.ui.messages())
        std::printf("message=%s\n", message.simplified().toUtf8().constData());
}

// The write says the folder is read-only, not that its error log cannot be
// opened, leaves no log behind and changes nothing.
TEST(DbDataLoaderReadOnlyFolder, WriteSaysTheFolderIsReadOnly)
{
    TestHome home;
    TestProjectFolder project(TProjectAccess::Native);
    const QString folder = project.Folder();
    // Read and enter for everyone, write for no one. The child can open the database but cannot
    // create a journal or a log beside it.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // The file stays writable for its owner, so where the tests run as an ordinary user it is the
    // folder alone that stands in the way.
    ASSERT_TRUE(QFile::setPermissions(project.DbFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUENDAL_READONLY_CHILD_FOLDER"), folder);
    // The child's own temporary files (its home) go where any user may write.
    env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    child.setProcessEnvironment(env);
    // Starts this same test program again, with a filter that lets through the child test and
    // nothing else.
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--gtest_filter=ReadOnlyProjectFolderChild.WriteOneBorehole")});
    child.start();
    ASSERT_TRUE(child.waitForFinished(60000));
    // Gives the owner write access again so that the temporary folder can be emptied and removed.
    // It comes before the checks on the exit code because those can leave the test early.
    QFile::setPermissions(folder, readOnly | QFileDevice::WriteOwner);
    if (child.exitCode() == kChildCannotDropRoot)
        GTEST_SKIP() << "root could not become the unprivileged user here";
    if (child.exitCode() == kChildCannotReachFolder)
        GTEST_SKIP() << "the unprivileged user cannot reach the temporary folder " << folder.toStdString();
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    // The child checks nothing itself; an exit code of 0 says that it got to its end, and the
    // verdict rests on what it printed.
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("written=0"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("message=Borehole \"RO-1\" could not be saved because the project "
                                               "folder \"%1\" is read-only; nothing was changed")
                                    .arg(folder)))
        << output.toStdString();
    // An unopenable log is a consequence of the read-only folder, and reporting that instead would
    // hide the actual reason.
    EXPECT_FALSE(output.contains(QStringLiteral("error log"), Qt::CaseInsensitive)) << output.toStdString();
    EXPECT_FALSE(QFile::exists(project.FilePath(QStringLiteral("ImportError.log"))));
    EXPECT_EQ(TProjectDbSchema::Scalar(project.DbFile(), QStringLiteral("SELECT COUNT(*) FROM Location")).toInt(), 0);
}

TEST_P(DbDataLoaderTest, BoreholeNamesComeInNameOrder)
{
    // Added out of order, so the sorted result cannot come from the order of insertion.
    for (const char *name : {"C-3", "A-1", "B-2"})
        TProjectDbSchema::AddBorehole(project->DbFile(), QString::fromLatin1(name));
    EXPECT_EQ(DB_BoreholeNames(project->Folder()),
              (QStringList{QStringLiteral("A-1"), QStringLiteral("B-2"), QStringLiteral("C-3")}));
    // Listing a folder without a database gives an empty list and no exception.
    QTemporaryDir empty;
    EXPECT_TRUE(DB_BoreholeNames(empty.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(AccessPaths, DbDataLoaderTest, ::testing::Values(TProjectAccess::Native, TProjectAccess::Odbc),
                         [](const ::testing::TestParamInfo<TProjectAccess> &info) {
                             return info.param == TProjectAccess::Native ? "Native" : "Odbc";
                         });

}  // namespace

// ---------------------------------------------------------------------------
// A read and a write-back change no cell the user did not change
// ---------------------------------------------------------------------------

// Every cell of every table as sqlite3 shows it: storage class and value.
QStringList StoredCells(const QString &db)
{
    // More exact than Content: typeof and quote keep apart what looks alike as text. The number 5
    // gives "integer:5", the text 5 gives "text:'5'" and a missing value "null:NULL". Blobs come
    // out as hex.
    QStringList cells;
    for (const QVariantList &table :
         TProjectDbSchema::Rows(db,
                                QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        QStringList parts;
        // Builds one expression per column. The name is used twice, and arg() fills both marks
        // from the single argument.
        for (const QVariantList &column :
             TProjectDbSchema::Rows(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table[0]}))
            parts << QStringLiteral("typeof(\"%1\") || ':' || quote(\"%1\")").arg(column[0].toString());
        // Ordered by rowid, so a row that was deleted and inserted again under another key shows
        // up as a difference even if its other values are the same.
        for (const QVariantList &row : TProjectDbSchema::Rows(
                 db, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(parts.join(u','), table[0].toString())))
            for (const QVariant &cell : row)
                cells << table[0].toString() + u'|' + cell.toString();
    }
    return cells;
}

// Comments holding lines in the entry form, as the sample project's do, come
// back byte for byte under every field-map option and policy, and no entry
// shown from them is moved into a column, cut, or reported missing.
TEST_P(DbDataLoaderTest, CommentsInTheEntryFormComeBackByteForByte)
{
    // Has features that a tidying step would destroy: an entity left as it is, two blanks at the
    // end of a line, and no line break after the last one. The names and dots fill 19 characters,
    // so three of the lines are read as entries. The Client text has 23 characters and would be
    // cut if it were moved into the column of 20.
    const QString comments = QStringLiteral("Site .............. : North abutment\r\n"
                                            "Client ............ : Fenmoor County Highways\r\n"
                                            "Drilled by cable percussion &amp; rotary  \r\n"
                                            "Weather ........... : dry");
    const int bhId = TProjectDbSchema::AddBorehole(project->DbFile(), QStringLiteral("MW-3"));
    TProjectDbSchema::Exec(project->DbFile(), QStringLiteral("UPDATE Location SET Comments = ? WHERE BhId = ?"),
                           {comments, bhId});
    // Taken once for the six cycles of two policies and three field maps. They run on the same
    // row, so a small change in one cycle would still be seen in the later ones.
    const QStringList before = StoredCells(project->DbFile());
    for (const TLocReplaceOpts policy : {lroUpdate, lroReplace})
        for (const TOptFieldMap map : {ofmMap, ofmComment, ofmIgnore}) {
            SCOPED_TRACE(testing::Message() << "policy " << int(policy) << " map " << int(map));
            answers.ReplaceOpts = policy;
            answers.FieldMap = map;
            auto module = Read(QStringLiteral("MW-3"));
            ASSERT_TRUE(module);
            ASSERT_TRUE(Write(*module, QStringLiteral("MW-3")));
            EXPECT_EQ(StoredCells(project->DbFile()), before);
            // Unchanged cells are not enough: the user must not be warned about entries that were
            // merely shown from the comments.
            EXPECT_FALSE(LogText().contains(QLatin1String("Missing field"))) << LogText().toStdString();
            EXPECT_FALSE(LogText().contains(QLatin1String("Data Truncation"))) << LogText().toStdString();
        }
}

// NULL header values, bases and line columns stay NULL through a read and a
// write-back: an unknown ground level is no 0 m.
TEST_P(DbDataLoaderTest, NullCellsStayNullThroughAWriteBack)
{
    const QString db = project->DbFile();
    const int bhId = TProjectDbSchema::AddBorehole(db, QStringLiteral("MW-3"));
    // Clears the header values whose 0 would be a plausible reading, then adds a type for each of
    // the two data rows.
    TProjectDbSchema::ExecAll(
        db, {QStringLiteral("UPDATE Location SET Easting = NULL, Elevation = NULL, CollarElevation = NULL"),
             QStringLiteral("INSERT INTO IntervalType (IntervalTypeId, Name) VALUES (1, 'Recovery')"),
             QStringLiteral("INSERT INTO LithType (LithTypeId, Name) VALUES (1, 'Sand')")});
    // A measurement with a top and no base. Written back as 0, the base would lie above its own
    // top of 2.5.
    TProjectDbSchema::Exec(db,
                           QStringLiteral("INSERT INTO Interval (BhId, IntervalTypeId, Depth1, Depth2, Value) "
                                          "VALUES (?, 1, 2.5, NULL, 40)"),
                           {bhId});
    // Leaves out the columns for line style and the like, so they start as NULL. The comment has
    // outer blanks and an entity, which the round trip must neither trim nor decode in the stored
    // cell.
    TProjectDbSchema::Exec(db,
                           QStringLiteral("INSERT INTO Lithology (BhId, LithTypeId, Depth1, Depth2, Comment) "
                                          "VALUES (?, 1, 0, 1.5, ' a &amp; b ')"),
                           {bhId});
    const QStringList before = StoredCells(db);
    for (const TLocReplaceOpts policy : {lroUpdate, lroReplace}) {
        // The replace cycle follows the update cycle on the same rows and has to meet the same
        // stored cells.
        answers.ReplaceOpts = policy;
        auto module = Read(QStringLiteral("MW-3"));
        ASSERT_TRUE(module);
        ASSERT_TRUE(Write(*module, QStringLiteral("MW-3")));
        EXPECT_EQ(StoredCells(db), before) << LogText().toStdString();
    }
}

// A row keeps its own database row: a top the program cannot read is
// refused naming table, borehole and row, and nothing is written; a row
// whose type names nothing is named on read and left by Replace; point types
// differing only in case stay apart, and a cycle adds nothing.
TEST_P(DbDataLoaderTest, UnreadableTopsAreRefusedAndRowsKeepTheirTypes)
{
    const QString db = project->DbFile();
    const int bhId = TProjectDbSchema::AddBorehole(db, QStringLiteral("GB-12"));
    TProjectDbSchema::Exec(db, QStringLiteral("INSERT INTO LithType (LithTypeId, Name) VALUES (1, 'Topsoil'), "
                                              "(2, 'Peat')"));
    // The second layer has a base but no top. As the second row of a new table it gets the key 2,
    // which the message has to name.
    TProjectDbSchema::Exec(db,
                           QStringLiteral("INSERT INTO Lithology (BhId, LithTypeId, Depth1, Depth2) VALUES "
                                          "(?, 1, 0, 0.3), (?, 2, NULL, 6.3)"),
                           {bhId, bhId});
    TLoaderSettings settings;
    settings.FileFldr = project->Folder();
    settings.BhName = QStringLiteral("GB-12");
    std::unique_ptr<TQDDataModule> module;
    TDBLoader loader;
    try {
        loader.DB_Read(settings, module);
        ADD_FAILURE() << "read";
    } catch (const Exception &e) {
        // Borehole, table and row key together let the user find the cell that has to be
        // corrected.
        EXPECT_TRUE(e.Message().contains(QLatin1String("Borehole \"GB-12\""))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QLatin1String("table \"Lithology\""))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QLatin1String("LithologyId 2"))) << e.Message().toStdString();
    }

    const int zz = TProjectDbSchema::AddBorehole(db, QStringLiteral("ZZ-Order"));
    TProjectDbSchema::Exec(db, QStringLiteral("INSERT INTO PointType (PointTypeId, Name) VALUES (1, 'alpha')"));
    // The second point refers to the type 9999, for which PointType has no row. Having no name, it
    // cannot be part of a named track, yet a replace must not delete it.
    TProjectDbSchema::Exec(db,
                           QStringLiteral("INSERT INTO Point (BhId, PointTypeId, Depth, Value) VALUES "
                                          "(?, 1, 1, 10), (?, 9999, 2, 20)"),
                           {zz, zz});
    // Replace is the stricter policy for this check, because it removes stored rows that the
    // module does not account for.
    answers.ReplaceOpts = lroReplace;
    const QStringList before = StoredCells(db);
    auto read = Read(QStringLiteral("ZZ-Order"));
    ASSERT_TRUE(read);
    ASSERT_TRUE(Write(*read, QStringLiteral("ZZ-Order")));
    EXPECT_EQ(StoredCells(db), before) << LogText().toStdString();

    // "alpha" and "Alpha" now each have a point at depth 1, with the values 10 and 11. Matching
    // the names without regard to case would merge the two tracks or swap their rows.
    TProjectDbSchema::Exec(db, QStringLiteral("INSERT INTO PointType (PointTypeId, Name) VALUES (2, 'Alpha')"));
    TProjectDbSchema::Exec(db,
                           QStringLiteral("INSERT INTO Point (BhId, PointTypeId, Depth, Value) VALUES (?, 2, 1, 11)"),
                           {zz});
    const QStringList withTwins = StoredCells(db);
    // Update, replace and update again on the same data, so that a policy which only misbehaves on
    // the result of the other one is caught as well.
    for (const TLocReplaceOpts policy : {lroUpdate, lroReplace, lroUpdate}) {
        answers.ReplaceOpts = policy;
        auto cycle = Read(QStringLiteral("ZZ-Order"));
        ASSERT_TRUE(cycle);
        ASSERT_TRUE(Write(*cycle, QStringLiteral("ZZ-Order")));
        EXPECT_EQ(StoredCells(db), withTwins) << LogText().toStdString();
    }
}

// What each cell holds decides how it is read, on both paths: a value of
// another kind than its column declares reads as itself, not as the
// declared type makes of it.
TEST_P(DbDataLoaderTest, LocationCellsReadAsTheyAreStoredOnEveryPath)
{
    struct Case {
        const char *column;
        const char *declared;
        QVariant stored;
        // The text expected in the entry the column becomes.
        const char *entry;
    };
    // SQLite lets a cell hold another kind of value than its column declares. The largest 64-bit
    // integer would lose its last digits if it went through a double, 2.5 and "12abc" would be cut
    // to 2 and 12 by an integer conversion, and the date with 30 February cannot be parsed at all.
    const Case cases[] = {
        {"BigCount", "INTEGER", QVariant(std::numeric_limits<qint64>::max()), "9223372036854775807"},
        {"HalfCount", "INTEGER", QVariant(2.5), "2.5"},
        {"MixedCount", "INTEGER", QVariant(QStringLiteral("12abc")), "12abc"},
        {"WordCount", "INTEGER", QVariant(QStringLiteral("abc")), "abc"},
        {"Level", "REAL", QVariant(QStringLiteral("n/a")), "n/a"},
        {"Logged", "DATETIME", QVariant(QStringLiteral("2024-02-30 25:61")), "2024-02-30 25:61"},
        {"Cased", "BOOLEAN", QVariant(QStringLiteral("yes")), "yes"},
    };
    const QString db = project->DbFile();
    const int bhId = TProjectDbSchema::AddBorehole(db, QStringLiteral("MW-3"));
    // The columns are all added to one borehole's row before the single read, so that values of
    // many kinds pass through the same row fetch.
    for (const Case &c : cases) {
        TProjectDbSchema::Exec(db, QStringLiteral("ALTER TABLE Location ADD COLUMN \"%1\" %2")
                                       .arg(QLatin1String(c.column), QLatin1String(c.declared)));
        TProjectDbSchema::Exec(
            db, QStringLiteral("UPDATE Location SET \"%1\" = ? WHERE BhId = ?").arg(QLatin1String(c.column)),
            {c.stored, bhId});
    }
    auto module = Read(QStringLiteral("MW-3"));
    ASSERT_TRUE(module);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        QString text;
        // Kept apart from the text, so a missing entry is reported as missing and not just as an
        // empty value.
        bool found = false;
        for (TBaseDataList *list : module->FindDataLists({qdText}))
            for (int i = 0; i < list->Count(); ++i) {
                const auto &entry = static_cast<const TEditData &>(*list->Items(i));
                if (entry.FieldName == QLatin1String(c.column)) {
                    found = true;
                    text = entry.Text;
                }
            }
        EXPECT_TRUE(found);
        EXPECT_EQ(text, QLatin1String(c.entry));
    }
}
