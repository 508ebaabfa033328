// A project database as users keep them: columns of their own added to the
// program's tables and to tables of their own, holding values of every
// storage class whatever the column declares, and depth columns declared as
// text. A read of a borehole and its write-back, under Update and under
// Replace, on both SQLite paths, leave every cell the program does not write
// as it was, byte for byte, and the depths come in number order.

#include "projectdb/ProjectFolderFixture.h"
#include "projectdb/TransferKeywords.h"

#include "data/DataLists.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/TransferOptions.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <QFile>
#include <QLocale>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One column a user added, and the value of each row in it.
struct TUserColumn {
    // Goes into the SQL as it stands. SQLite derives the column's affinity from it and may convert
    // a value as it is stored.
    QString Declared;
    // Indexed by the row's place in the generated project, not by the order of insertion: entry i
    // belongs to layer i, point i or sample i.
    std::vector<QVariant> Values;
};

// Holds at least one column, and its columns are equally long. Build counts the samples by the
// first column, and UserCells needs one to form its SELECT.
struct TUserTable {
    std::vector<TUserColumn> Columns;
};

// What names a row of the points' table: its id column, SQLite's row id,
// or (a table without row ids) nothing but its own values.
enum class TRowKey { Id, RowId, Values };

struct TGeneratedProject {
    QString DepthType;  // the declared type of the depth columns
    std::vector<double> Tops;
    // Runs parallel to Tops. A boundary shared by two layers has one flag, so the base of the
    // upper layer and the top of the lower one are bound alike.
    std::vector<bool> TopsAsText;
    std::vector<double> PointDepths;
    std::vector<bool> PointDepthsAsText;
    std::vector<double> PointValues;
    TRowKey PointKey = TRowKey::Id;
    // Fills drawn side by side: each top holds a sand and a clay fill, which
    // the log keeps in a list of each keyword.
    std::vector<double> FillTops;
    // Fills has two rows for each top: row 2 * i is the sand of top i and row 2 * i + 1 its clay.
    TUserTable Location, Lithology, Point, Fills, Samples;
};

const std::vector<std::string> kDeclaredTypes = {"INTEGER", "REAL", "TEXT", "BLOB", "NUMERIC", "", "VARCHAR(30)"};
// The index counts: Build computes the fill's row from it, and SplitFillsByKeyword takes entry 1
// as the keyword to move out. The names must also match those SetUp puts in the keyword file.
const QString kFillKeywords[] = {QStringLiteral("Sand"), QStringLiteral("Clay")};
// The type decides what a bound depth becomes. TEXT and VARCHAR turn the number 2.1 into the text
// '2.1', while FLOAT and NUMERIC turn the text '2.1' into a number.
const std::vector<std::string> kDepthTypes = {"FLOAT", "TEXT", "VARCHAR(20)", "NUMERIC", ""};
// Holds both kinds of SQL quote, a comma, and characters that take two and three bytes in UTF-8,
// so slips in quoting or encoding alter a cell.
const char16_t kTextCharacters[] = u"aZ 9.,'\"Xé中-";

// For example, the pair (1, 7) gives 1/7, which a copy through 15 digits would not bring back as
// the same double.
rc::Gen<double> GenReal()
{
    // Fractions with digits to the last bit, and no negative zero (which no
    // engine tells from zero).
    return rc::gen::map(rc::gen::pair(rc::gen::inRange(-100000, 100000), rc::gen::element(1, 3, 7, 1000)),
                        [](const std::pair<int, int> &p) { return p.first == 0 ? 0.0 : double(p.first) / p.second; });
}

rc::Gen<QString> GenText()
{
    // The array counts its terminating null, and inRange leaves out its upper bound. With 12
    // characters the array has 13 elements and the picks run from 0 to 11, so the null is never
    // picked.
    return rc::gen::map(rc::gen::container<std::vector<int>>(rc::gen::inRange(0, int(std::size(kTextCharacters)) - 1)),
                        [](const std::vector<int> &picks) {
                            QString text;
                            for (const int pick : picks)
                                text += QChar(kTextCharacters[pick]);
                            return text;
                        });
}

// A value of any storage class: integer, real, text, bytes, NULL, and a
// number written as text.
rc::Gen<QVariant> GenValue()
{
    // The storage class is drawn without regard to the column's declared type, so text may land in
    // an INTEGER column and bytes in a REAL one.
    return rc::gen::oneOf(rc::gen::map(rc::gen::arbitrary<qint64>(), [](qint64 v) { return QVariant(v); }),
                          rc::gen::map(GenReal(), [](double v) { return QVariant(v); }),
                          rc::gen::map(GenText(), [](const QString &v) { return QVariant(v); }),
                          rc::gen::map(rc::gen::container<std::vector<unsigned char>>(
                                           rc::gen::arbitrary<unsigned char>()),
                                       [](const std::vector<unsigned char> &bytes) {
                                           // This constructor copies the bytes, as the vector they
                                           // come from does not outlive the mapping.
                                           return QVariant(QByteArray(reinterpret_cast<const char *>(bytes.data()),
                                                                      qsizetype(bytes.size())));
                                       }),
                          rc::gen::just(QVariant()), rc::gen::map(GenReal(), [](double v) {
                              // A number in text tests affinity: "2.5" stays text in a TEXT column
                              // but is stored as the real 2.5 in a REAL one.
                              return QVariant(QString::number(v, 'g', QLocale::FloatingPointShortest));
                          }));
}

// Draws with the * operator, which works only while RapidCheck is running a property. The same
// holds for GenDepths and GenProject, so they have to be called from within the lambda in
// CheckProperty.
TUserTable GenUserTable(int rows)
{
    TUserTable table;
    // One to three columns, as the upper bound is left out. None at all would break the users of
    // TUserTable that count on a first column.
    const int columns = *rc::gen::inRange(1, 4);
    for (int c = 0; c < columns; ++c) {
        TUserColumn column;
        column.Declared = QString::fromStdString(*rc::gen::elementOf(kDeclaredTypes));
        // The fixed size gives the column exactly one value per row, so Build can index it by row
        // without a check.
        column.Values = *rc::gen::container<std::vector<QVariant>>(std::size_t(rows), GenValue());
        table.Columns.push_back(std::move(column));
    }
    return table;
}

// Distinct depths in number order whose texts order otherwise (2.1 after
// 13.2 as text).
std::vector<double> GenDepths(int count)
{
    std::vector<double> depths;
    // Counts in whole tenths and divides only at the end, so each depth is the double nearest its
    // decimal and no error adds up. Starting at 21 and stepping by 111 gives 2.1 and 13.2.
    int tenths = *rc::gen::inRange(0, 30);
    for (int i = 0; i < count; ++i) {
        depths.push_back(tenths / 10.0);
        // A step of at least one tenth keeps the depths distinct. The Point table without row ids
        // needs that, since Depth is part of its primary key.
        tenths += *rc::gen::inRange(1, 150);
    }
    return depths;
}

TGeneratedProject GenProject()
{
    TGeneratedProject p;
    p.DepthType = QString::fromStdString(*rc::gen::elementOf(kDepthTypes));
    const int layers = *rc::gen::inRange(1, 9);
    const int points = *rc::gen::inRange(1, 20);
    p.Tops = GenDepths(layers + 1);  // the last is the base of the last layer
    p.TopsAsText = *rc::gen::container<std::vector<bool>>(std::size_t(layers + 1), rc::gen::arbitrary<bool>());
    p.PointDepths = GenDepths(points);
    p.PointDepthsAsText = *rc::gen::container<std::vector<bool>>(std::size_t(points), rc::gen::arbitrary<bool>());
    p.PointValues = *rc::gen::container<std::vector<double>>(std::size_t(points), GenReal());
    p.PointKey = *rc::gen::element(TRowKey::Id, TRowKey::RowId, TRowKey::Values);
    p.Location = GenUserTable(1);
    p.Lithology = GenUserTable(layers);
    p.Point = GenUserTable(points);
    p.FillTops = GenDepths(*rc::gen::inRange(1, 6) + 1);  // the last is the base of the last pair
    // FillTops has one entry more than there are tops: three tops make four entries and so 2 * (4
    // - 1) = 6 rows.
    p.Fills = GenUserTable(2 * (int(p.FillTops.size()) - 1));
    p.Samples = GenUserTable(*rc::gen::inRange(1, 5));
    return p;
}

QVariant DepthValue(double depth, bool asText)
{
    // The shortest text that reads back as the same double, so CheckProperty can compare depths
    // with == whichever way they were bound.
    return asText ? QVariant(QString::number(depth, 'g', QLocale::FloatingPointShortest)) : QVariant(depth);
}

QString UserColumnName(int i)
{
    // The names are User1, User2 and so on in every table. Creating, filling and reading the
    // columns all rely on this one rule.
    return QStringLiteral("User%1").arg(i + 1);
}

QString UserColumnDefinitions(const TUserTable &table)
{
    // Each definition starts with a comma, so the result can follow a table's last fixed column.
    // Types TEXT and REAL give: , "User1" TEXT, "User2" REAL.
    QString text;
    for (std::size_t i = 0; i < table.Columns.size(); ++i)
        text += QStringLiteral(", \"%1\" %2").arg(UserColumnName(int(i)), table.Columns[i].Declared);
    return text;
}

// The parameter is the access path, which Build hands to the project folder. One test runs many
// generated cases, so Build, Read and Write are called repeatedly on the same fixture, and Build
// starts each case afresh.
class UserColumnsProperty : public ::testing::TestWithParam<TProjectAccess> {
protected:
    void SetUp() override
    {
        TKeywordPatterns keywords;
        int number = 10;
        for (const char *name : {"Sand", "Clay"}) {
            Pattern_Rec pattern;
            pattern.SetToDefault();
            pattern.Number = number++;
            keywords.emplace_back(QString::fromLatin1(name), pattern);
        }
        UseKeywordFile(home.filePath(QStringLiteral("Transfer.qdkey")), keywords);
        // The factory is installed once but reads replaceOpts at each call, so the policy that
        // Write sets just before takes effect.
        SetTransferOptionsFactory([this] {
            auto options = std::make_unique<TPlainTransferOptions>();
            options->ReplaceOpts = replaceOpts;
            return std::unique_ptr<TTransferOptions>(std::move(options));
        });
    }
    // The factory holds a pointer to this fixture and must not stay installed after it is gone.
    void TearDown() override { SetTransferOptionsFactory(nullptr); }

    // The program's two tables rebuilt with the generated depth type and the
    // user's columns, the borehole's rows in them, and a table of the user's.
    void Build(const TGeneratedProject &p)
    {
        // Each case, including those RapidCheck tries while shrinking a failure, gets a project of
        // its own, so no rows carry over from the case before.
        project = std::make_unique<TestProjectFolder>(GetParam());
        const QString db = project->DbFile();
        bhId = TProjectDbSchema::AddBorehole(db, QStringLiteral("MW-3"));
        for (std::size_t i = 0; i < p.Location.Columns.size(); ++i) {
            const TUserColumn &column = p.Location.Columns[i];
            // A column's name and type cannot be bound as parameters, so they are written into the
            // statement. The value is bound below, which keeps its storage class out of the SQL
            // text.
            TProjectDbSchema::Exec(db, QStringLiteral("ALTER TABLE Location ADD COLUMN \"%1\" %2")
                                           .arg(UserColumnName(int(i)), column.Declared));
            // The borehole's row already exists, so its new columns are filled by an update.
            // Location was generated with a single row, hence Values[0].
            TProjectDbSchema::Exec(
                db, QStringLiteral("UPDATE Location SET \"%1\" = ? WHERE BhId = ?").arg(UserColumnName(int(i))),
                {column.Values[0], bhId});
        }
        // The statements depend on their order, as the old tables must go before new ones take
        // their names. The type rows inserted last give the ids that the layers (1 or 2) and the
        // points (1) refer to. Point takes one of three shapes: with PointId, with SQLite's
        // implicit row id alone, or WITHOUT ROWID and keyed by borehole, type and depth.
        TProjectDbSchema::ExecAll(
            db, {QStringLiteral("DROP TABLE Lithology"), QStringLiteral("DROP TABLE Point"),
                 QStringLiteral("CREATE TABLE Lithology (LithologyId INTEGER PRIMARY KEY AUTOINCREMENT, BhId INTEGER, "
                                "Depth1 %1, Depth2 %1, LithTypeId INTEGER, Comment TEXT, LineStyle INTEGER, "
                                "LineWidth INTEGER, LineColor INTEGER, LineAmp FLOAT%2)")
                     .arg(p.DepthType, UserColumnDefinitions(p.Lithology)),
                 QStringLiteral("CREATE TABLE Point (%1BhId INTEGER, PointTypeId INTEGER, Depth %2, Value FLOAT%3%4")
                     .arg(p.PointKey == TRowKey::Id ? QStringLiteral("PointId INTEGER PRIMARY KEY AUTOINCREMENT, ")
                                                    : QString(),
                          p.DepthType, UserColumnDefinitions(p.Point),
                          p.PointKey == TRowKey::Values
                              ? QStringLiteral(", PRIMARY KEY (BhId, PointTypeId, Depth)) WITHOUT ROWID")
                              : QStringLiteral(")")),
                 QStringLiteral("CREATE TABLE LabSample (LabSampleId INTEGER PRIMARY KEY, BhId INTEGER%1)")
                     .arg(UserColumnDefinitions(p.Samples)),
                 QStringLiteral("INSERT INTO LithType (LithTypeId, Name) VALUES (1, 'Sand'), (2, 'Clay')"),
                 QStringLiteral("INSERT INTO PointType (PointTypeId, Name) VALUES (1, 'Moisture')")});
        // Rows are inserted in reverse depth order, so the ids do not give
        // the depths' order either.
        const int layers = int(p.Tops.size()) - 1;
        // With three layers, the deepest gets LithologyId 1 and the topmost 3. The user's values
        // still go by i, so each stays with its layer.
        for (int i = layers - 1; i >= 0; --i) {
            // The values stand in the order of the column names passed to InsertRow, with the
            // user's following. The last one, 1 + i % 2, alternates between Sand and Clay.
            QVariantList values{bhId, DepthValue(p.Tops[i], p.TopsAsText[i]),
                                DepthValue(p.Tops[i + 1], p.TopsAsText[i + 1]), 1 + i % 2};
            for (const TUserColumn &column : p.Lithology.Columns)
                values << column.Values[std::size_t(i)];
            InsertRow(QStringLiteral("Lithology"),
                      {QStringLiteral("BhId"), QStringLiteral("Depth1"), QStringLiteral("Depth2"),
                       QStringLiteral("LithTypeId")},
                      p.Lithology, values);
        }
        for (int i = int(p.PointDepths.size()) - 1; i >= 0; --i) {
            QVariantList values{bhId, 1, DepthValue(p.PointDepths[i], p.PointDepthsAsText[i]), p.PointValues[i]};
            for (const TUserColumn &column : p.Point.Columns)
                values << column.Values[std::size_t(i)];
            InsertRow(QStringLiteral("Point"),
                      {QStringLiteral("BhId"), QStringLiteral("PointTypeId"), QStringLiteral("Depth"),
                       QStringLiteral("Value")},
                      p.Point, values);
        }
        // Pattern is altered rather than rebuilt, so its depth columns keep the type they had, and
        // the fill depths below are bound as plain numbers.
        for (std::size_t i = 0; i < p.Fills.Columns.size(); ++i)
            TProjectDbSchema::Exec(db, QStringLiteral("ALTER TABLE Pattern ADD COLUMN \"%1\" %2")
                                           .arg(UserColumnName(int(i)), p.Fills.Columns[i].Declared));
        // The pairs in the order clay, sand, so the first row of a top is
        // never the sand list's.
        for (std::size_t i = 0; i + 1 < p.FillTops.size(); ++i)
            for (const int fill : {1, 0}) {
                // Finds the values of this fill whatever the order of insertion: the clay of top 1
                // is row 2 * 1 + 1 = 3.
                const std::size_t row = 2 * i + std::size_t(fill);
                QVariantList values{bhId, p.FillTops[i], p.FillTops[i + 1], kFillKeywords[fill]};
                for (const TUserColumn &column : p.Fills.Columns)
                    values << column.Values[row];
                InsertRow(QStringLiteral("Pattern"),
                          {QStringLiteral("BhId"), QStringLiteral("Depth1"), QStringLiteral("Depth2"),
                           QStringLiteral("Comment")},
                          p.Fills, values);
            }
        const std::size_t samples = p.Samples.Columns[0].Values.size();
        for (std::size_t i = 0; i < samples; ++i) {
            // LabSampleId is left out. As an INTEGER PRIMARY KEY it is numbered by SQLite, and
            // UserCells later orders the rows by it.
            QVariantList values{bhId};
            for (const TUserColumn &column : p.Samples.Columns)
                values << column.Values[i];
            InsertRow(QStringLiteral("LabSample"), {QStringLiteral("BhId")}, p.Samples, values);
        }
    }

    // The values must hold those of the named columns first and then the user's, in column order,
    // because the user's column names are appended here. Four fixed and two user columns need six
    // values. SQLite refuses the statement if the counts differ.
    void InsertRow(const QString &table, QStringList columns, const TUserTable &user, const QVariantList &values)
    {
        for (std::size_t i = 0; i < user.Columns.size(); ++i)
            columns << u'"' + UserColumnName(int(i)) + u'"';
        QStringList marks(values.size(), QStringLiteral("?"));
        TProjectDbSchema::Exec(project->DbFile(),
                               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                               values);
    }

    // Every cell of the user's columns, as SQLite keeps it: its storage
    // class and its exact value (quote() gives a real to its last bit).
    QStringList UserCells(const QString &table, const QString &idColumn, const TUserTable &user) const
    {
        QStringList cells;
        // The class goes in front of the value so that a conversion shows: the text 12 gives
        // text:'12', the integer gives integer:12, and a NULL gives null:NULL.
        for (std::size_t i = 0; i < user.Columns.size(); ++i)
            cells << QStringLiteral("typeof(\"%1\") || ':' || quote(\"%1\")").arg(UserColumnName(int(i)));
        QStringList rows;
        // Ordering by the id makes two readings comparable entry by entry. The id is also part of
        // the row's text, so a row that was deleted and inserted again under a new id counts as a
        // difference.
        for (const QVariantList &row :
             TProjectDbSchema::Rows(project->DbFile(), QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                                                           .arg(idColumn, cells.join(QStringLiteral(", ")), table))) {
            QStringList texts;
            for (const QVariant &cell : row)
                texts << cell.toString();
            // The table's name in front tells in a failure message where a differing row belongs.
            rows << table + u'|' + texts.join(u'|');
        }
        return rows;
    }
    static QString PointOrder(TRowKey key)
    {
        switch (key) {
        case TRowKey::Id:
            return QStringLiteral("PointId");
        case TRowKey::RowId:
            return QStringLiteral("_rowid_");
        case TRowKey::Values:
            break;
        }
        // Without any id the depth has to identify the row. The cast orders depths kept as text by
        // number, and it shows the depth's value but not its storage class.
        return QStringLiteral("CAST(Depth AS REAL)");
    }
    QStringList AllUserCells(const TGeneratedProject &p) const
    {
        return UserCells(QStringLiteral("Location"), QStringLiteral("BhId"), p.Location) +
               UserCells(QStringLiteral("Lithology"), QStringLiteral("LithologyId"), p.Lithology) +
               UserCells(QStringLiteral("Point"), PointOrder(p.PointKey), p.Point) +
               UserCells(QStringLiteral("Pattern"), QStringLiteral("PatternId"), p.Fills) +
               UserCells(QStringLiteral("LabSample"), QStringLiteral("LabSampleId"), p.Samples);
    }

    std::unique_ptr<TQDDataModule> Read()
    {
        TLoaderSettings settings;
        settings.FileFldr = project->Folder();
        settings.BhName = QStringLiteral("MW-3");
        TDBLoader loader;
        std::unique_ptr<TQDDataModule> module;
        // A failed read gives null, which CheckProperty asserts against before it uses the module.
        if (!loader.DB_Read(settings, module))
            return nullptr;
        return module;
    }
    bool Write(TQDDataModule &module, TLocReplaceOpts policy)
    {
        // Has to be set before the loader runs, as the options factory from SetUp reads it when
        // called. The loader here is a new one, so the write-back works from the module and not
        // from the loader that read it.
        replaceOpts = policy;
        TLoaderSettings settings;
        settings.FileFldr = project->Folder();
        settings.BhName = QStringLiteral("MW-3");
        TDBLoader loader;
        return loader.DB_Write(settings, module);
    }
    QString LogText() const
    {
        // Needs a project, so the caller checks for one first. A log that cannot be opened, such
        // as one never written, gives an empty text.
        QFile log(project->FilePath(QStringLiteral("ImportError.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // The fills read as one list, moved into a list of each keyword.
    static void SplitFillsByKeyword(TQDDataModule &module)
    {
        const std::vector<TBaseDataList *> read = module.FindDataLists({qdFill});
        // The split takes one list as its starting point, so a read that gives none or several
        // fails the property here.
        RC_ASSERT(read.size() == 1u);
        // The new list takes over the table and group names, so two lists now stand for rows of
        // one table and the write-back has to match each item to its own row.
        TBaseDataList *clay = module.AddNewList(read[0]->TableName, read[0]->GroupName, qdFill);
        // Runs from the end so that taking an item out does not shift those still to be looked at.
        for (int i = read[0]->Count() - 1; i >= 0; --i)
            if (static_cast<const TFillData *>(read[0]->GetData(i))->Key == kFillKeywords[1])
                clay->AddData(read[0]->Extract(i));
    }

    // The tops of every list of a kind, in the order the read gave them.
    static std::vector<double> ReadDepths(const TQDDataModule &module, TQDData kind)
    {
        // The depths are deliberately left unsorted, since the order of the read is what the
        // caller checks. An item of neither class adds nothing, and the comparison then fails on
        // the length.
        std::vector<double> depths;
        for (TBaseDataList *list : module.FindDataLists({kind}))
            for (int i = 0; i < list->Count(); ++i) {
                const TBaseData *item = list->GetData(i);
                if (const auto *line = dynamic_cast<const TLineData *>(item))
                    depths.push_back(line->Top.Value());
                else if (const auto *point = dynamic_cast<const TPointBaseData *>(item))
                    depths.push_back(point->Depth.Value());
            }
        return depths;
    }

    // Calling checkTestable directly lets the property use this fixture and its parameter, and
    // lets a failure message carry the import log.
    void CheckProperty()
    {
        rc::detail::TestParams params = rc::detail::configuration().testParams;
        // Each case builds a database and reads and writes it twice, so the number of cases is
        // capped. A lower number from RapidCheck's configuration still holds.
        params.maxSuccess = std::min(params.maxSuccess, 30);
        // The size bounds how long the generated texts and byte strings grow.
        params.maxSize = std::min(params.maxSize, 30);
        rc::detail::TestMetadata metadata;
        metadata.id = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const rc::detail::TestResult result = rc::detail::checkTestable(
            [this] {
                const TGeneratedProject p = GenProject();
                Build(p);
                // Taken from the database and not from the generated values, because affinity may
                // already have changed them on insertion: the text '12' in an INTEGER column is
                // kept as the integer 12.
                const QStringList before = AllUserCells(p);
                std::vector<double> tops = p.Tops;
                // The last entry is only a base. Tops of 0, 2.1 and 13.2 make two layers, and the
                // read should give 0 and 2.1.
                tops.pop_back();
                // Both policies run on the same database, so Replace starts from what Update
                // wrote, and its read checks that result too. Both are compared with the cells
                // from before the first write.
                for (const TLocReplaceOpts policy : {lroUpdate, lroReplace}) {
                    std::unique_ptr<TQDDataModule> module = Read();
                    RC_ASSERT(module != nullptr);
                    RC_ASSERT(ReadDepths(*module, qdLithology) == tops);
                    RC_ASSERT(ReadDepths(*module, qdPoint) == p.PointDepths);
                    // Repeated in each round, as every read starts again from a single list of
                    // fills.
                    SplitFillsByKeyword(*module);
                    RC_ASSERT(Write(*module, policy));
                    RC_ASSERT(home.ui.requests().empty());
                    const QStringList after = AllUserCells(p);
                    RC_ASSERT(after == before);
                }
            },
            metadata, params);
        // Anything but success is reported, including a run that gave up or broke off with an
        // error.
        if (!result.is<rc::detail::SuccessResult>()) {
            std::ostringstream message;
            rc::detail::printResultMessage(result, message);
            // The project is still null if the run failed before the first Build. Otherwise the
            // log is that of the project built last.
            ADD_FAILURE() << message.str() << "\nLog:\n" << (project ? LogText().toStdString() : std::string());
        }
    }

    // Declared before the project, so it is destroyed after it.
    ScriptedHome home;
    std::unique_ptr<TestProjectFolder> project;
    // Shared between Write, which sets it, and the options factory, which reads it.
    TLocReplaceOpts replaceOpts = lroUpdate;
    int bhId = 0;
};

TEST_P(UserColumnsProperty, EveryCellTheProgramDoesNotWriteComesBackAsItWasAndDepthsInNumberOrder)
{
    CheckProperty();
}

// The same property runs once for each access path, and the name given here ends the test's name,
// so a failure shows which path it came from.
INSTANTIATE_TEST_SUITE_P(AccessPaths, UserColumnsProperty,
                         ::testing::Values(TProjectAccess::Native, TProjectAccess::Odbc),
                         [](const ::testing::TestParamInfo<TProjectAccess> &info) {
                             return info.param == TProjectAccess::Native ? "Native" : "Odbc";
                         });

}  // namespace
