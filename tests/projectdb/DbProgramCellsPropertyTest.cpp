// Generated project databases whose program tables hold what users and
// other programs put there: NULL, empty texts, bytes, texts in number
// columns, comma decimals, NaN, integers at their limits, comment lines in
// the entry form, markup and control characters in texts, type names that
// differ only in letter case and type ids that name nothing. A read of a
// borehole and its write-back (both SQLite paths; Update and Replace; every
// field-map option) leave every cell of every table as sqlite3 shows it
// before, type and bytes, or the read is refused, naming the cell; a second
// cycle changes nothing either.

#include "projectdb/ProjectFolderFixture.h"
#include "projectdb/TransferKeywords.h"

#include "data/QDDataModule.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/TransferOptions.h"
#include "shell/HXStrings.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <QFile>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The kinds of cells a program column holds, each with its own domain.
enum class TCell { Top, Base, Number, Integer, Text, Date };

struct TColumn {
    const char *Name;
    TCell Kind;
};

// A program table, the column of its type id (empty: none) and the columns
// the program reads and writes.
struct TTable {
    const char *Name;
    // Must be an empty text, not nullptr, where a table has no types: Build looks at its first
    // character, and TypeTableOf finds no entry for it and answers nullptr.
    const char *TypeColumn;
    std::vector<TColumn> Columns;
};

// A table's position here is its index in TGenProject::Rows, so GenProject and Build both walk
// this vector in order. PatternTypeId of the table Pattern is an ordinary Integer cell, not a type
// column, and gets odd values like the others.
const std::vector<TTable> kTables = {
    {"Point", "PointTypeId", {{"Depth", TCell::Top}, {"Value", TCell::Number}}},
    {"Interval", "IntervalTypeId", {{"Depth1", TCell::Top}, {"Depth2", TCell::Base}, {"Value", TCell::Number}}},
    {"PText", "PTextTypeId", {{"Depth", TCell::Top}, {"Value", TCell::Text}}},
    {"IText", "ITextTypeId", {{"Depth1", TCell::Top}, {"Depth2", TCell::Base}, {"Value", TCell::Text}}},
    {"Lithology",
     "LithTypeId",
     {{"Depth1", TCell::Top},
      {"Depth2", TCell::Base},
      {"Comment", TCell::Text},
      {"LineStyle", TCell::Integer},
      {"LineWidth", TCell::Integer},
      {"LineColor", TCell::Integer},
      {"LineAmp", TCell::Number}}},
    {"Aquifer", "AquiferTypeId", {{"Depth1", TCell::Top}, {"Depth2", TCell::Base}, {"SampleDate", TCell::Date}}},
    {"WellConstruction",
     "WellConstTypeId",
     {{"Depth1", TCell::Top},
      {"Depth2", TCell::Base},
      {"Diameter1", TCell::Number},
      {"Diameter2", TCell::Number},
      {"Offset", TCell::Number},
      {"Comment", TCell::Text}}},
    {"Orientation", "", {{"Depth", TCell::Top}, {"Azimuth", TCell::Number}, {"Inclination", TCell::Number}}},
    {"Fracture",
     "",
     {{"Depth", TCell::Top},
      {"Azimuth", TCell::Number},
      {"Inclination", TCell::Number},
      {"Radius", TCell::Number},
      {"Aperture", TCell::Number},
      {"Color", TCell::Integer}}},
    {"Pattern",
     "",
     {{"Depth1", TCell::Top},
      {"Depth2", TCell::Base},
      {"Comment", TCell::Text},
      {"Background", TCell::Integer},
      {"Foreground", TCell::Integer},
      {"PatternSize", TCell::Number},
      {"PatternThick", TCell::Integer},
      {"PatternTypeId", TCell::Integer}}},
};

// The type tables the generated rows name, and the names they hold: two
// names that differ only in letter case among them at times.
const char *TypeTableOf(const QString &typeColumn)
{
    // Spelled out because the type table cannot be had by cutting "Id" off the column: PointTypeId
    // would give PointType, but WellConstTypeId would give WellConstType, while its table is
    // WellConstructionType.
    static const std::vector<std::pair<const char *, const char *>> tables = {{"PointTypeId", "PointType"},
                                                                              {"IntervalTypeId", "IntervalType"},
                                                                              {"PTextTypeId", "PTextType"},
                                                                              {"ITextTypeId", "ITextType"},
                                                                              {"LithTypeId", "LithType"},
                                                                              {"AquiferTypeId", "AquiferType"},
                                                                              {"WellConstTypeId",
                                                                               "WellConstructionType"}};
    for (const auto &[column, table] : tables)
        if (typeColumn == QLatin1String(column))
            return table;
    return nullptr;
}

QVariant Bytes(const char *bytes, int size)
{
    // The length is passed because the bytes may contain a zero: without it a four-byte value with
    // a zero in third place would end after two bytes.
    return QVariant(QByteArray(bytes, size));
}

rc::Gen<QVariant> GenRealValue()
{
    // The numerator is cast before the division, or 7 / 4 would give 1 instead of 1.75. Quarters
    // are exact as doubles while 7 / 3 and 7 / 10 are not, so a write-back that rounds shows up.
    return rc::gen::map(rc::gen::pair(rc::gen::inRange(-20000, 20000), rc::gen::element(1, 4, 10, 3)),
                        [](const std::pair<int, int> &p) { return QVariant(double(p.first) / p.second); });
}

// A depth: mostly a number (as a real or a text), at times what no depth is.
rc::Gen<QVariant> GenDepth(bool top)
{
    // The weights keep refusals rare. For a first depth 2 draws in 502 are NULL or odd; for a base
    // NULL weighs 30 of 531, since an empty base can be read and an empty first depth cannot.
    // Depths run from 0 to 39.9, and the base is drawn apart from the top, so it may be the
    // smaller one. The depth texts have up to 17 digits: 0.1 becomes "0.10000000000000001", which
    // a write-back in a shorter form would change.
    return rc::gen::weightedOneOf<QVariant>(
        {{400, rc::gen::map(rc::gen::inRange(0, 400), [](int tenths) { return QVariant(tenths / 10.0); })},
         {100, rc::gen::map(rc::gen::inRange(0, 400),
                            [](int tenths) { return QVariant(QString::number(tenths / 10.0, 'g', 17)); })},
         {top ? std::size_t(1) : std::size_t(30), rc::gen::just(QVariant())},
         {1, rc::gen::element(QVariant(QStringLiteral("")), QVariant(QStringLiteral("2,1")),
                              QVariant(QStringLiteral("2,1 m")), QVariant(QStringLiteral("NaN")),
                              QVariant(QStringLiteral(" 3.5 ")), Bytes("\x01\x02", 2))}});
}

rc::Gen<QVariant> GenText()
{
    // One draw in five is NULL, the empty text or bytes. The text with control characters is
    // written in pieces because a hex escape swallows the hex digits after it: \x01b would be the
    // single character 0x1b.
    return rc::gen::weightedOneOf<QVariant>(
        {{4, rc::gen::element(QVariant(QStringLiteral("Sand, fine")), QVariant(QStringLiteral("a &amp; b")),
                              QVariant(QStringLiteral("&lt;x&gt;")), QVariant(QStringLiteral("one<br>two")),
                              QVariant(QStringLiteral("  outer blanks  ")),
                              QVariant(QStringLiteral("a\x01"
                                                      "b\x1b"
                                                      "c")),
                              QVariant(QStringLiteral("line\r\nline")), QVariant(QStringLiteral("Fill ...... : x")))},
         {1, rc::gen::element(QVariant(), QVariant(QStringLiteral("")), Bytes("\xff\xd8\x00\x01", 4))}});
}

// A number column: numbers, numbers at the limits of the type, and what
// others put in number columns.
rc::Gen<QVariant> GenNumber(bool integer)
{
    // One draw in 61 takes an odd value, and both kinds of column share that list, so a real
    // column also meets the 64-bit limits and an integer column meets 2.5. The largest qint64,
    // 9223372036854775807, has no exact double, so a path that carries integers as doubles would
    // turn it into 9223372036854775808.
    return rc::gen::weightedOneOf<QVariant>(
        {{60, integer ? rc::gen::map(rc::gen::inRange(-5, 300), [](int v) { return QVariant(qint64(v)); })
                      : GenRealValue()},
         {1, rc::gen::element(QVariant(), QVariant(QStringLiteral("")), QVariant(std::numeric_limits<qint64>::max()),
                              QVariant(std::numeric_limits<qint64>::min()), QVariant(2.5),
                              QVariant(QStringLiteral("12abc")), QVariant(QStringLiteral("2,1")),
                              QVariant(QStringLiteral("NaN")), QVariant(QStringLiteral("n/a")),
                              QVariant(QStringLiteral("7")), Bytes("\x00\x01", 2))}});
}

rc::Gen<QVariant> GenDate()
{
    return rc::gen::element(QVariant(), QVariant(QStringLiteral("2024-03-01 10:30:00")),
                            QVariant(QStringLiteral("2024-02-30 25:61")), QVariant(QStringLiteral("")),
                            QVariant(45000.5));
}

rc::Gen<QVariant> GenCell(TCell kind)
{
    // There is no default label, so a compiler can warn when TCell gains a value without a
    // generator.
    switch (kind) {
    case TCell::Top:
        return GenDepth(true);
    case TCell::Base:
        return GenDepth(false);
    case TCell::Number:
        return GenNumber(false);
    case TCell::Integer:
        return GenNumber(true);
    case TCell::Text:
        return GenText();
    case TCell::Date:
        return GenDate();
    }
    return rc::gen::just(QVariant());
}

// Comments as users keep them: lines in the entry form (some naming a
// Location column, some too long for it), plain lines, markup, blank lines.
rc::Gen<QVariant> GenComments()
{
    const std::vector<QString> lines = {
        DotLeader(QStringLiteral("Site"), 20) + QStringLiteral(": North abutment"),
        DotLeader(QStringLiteral("Client"), 20) + QStringLiteral(": Fenmoor County Highways"),
        DotLeader(QStringLiteral("Driller"), 20) + QStringLiteral(": "),
        QStringLiteral("Drilled by cable percussion &amp; rotary"),
        QStringLiteral("  indented line  "),
        QStringLiteral("<b>bold</b><br>next"),
        QString(),
        QStringLiteral("tab\there\x01"),
    };
    // Five draws in six are a list of lines joined with one kind of line end throughout. Lines may
    // repeat, and an empty list gives a text without characters.
    return rc::gen::weightedOneOf<QVariant>(
        {{5, rc::gen::map(rc::gen::pair(rc::gen::container<std::vector<QString>>(rc::gen::elementOf(lines)),
                                        rc::gen::element(QStringLiteral("\r\n"), QStringLiteral("\n"))),
                          [](const std::pair<std::vector<QString>, QString> &p) {
                              QStringList joined(p.first.begin(), p.first.end());
                              return QVariant(joined.join(p.second));
                          })},
         {1, rc::gen::element(QVariant(), QVariant(QStringLiteral("")))}});
}

// Cells runs parallel to the Columns of the row's table. TypeId is drawn for every row but bound
// only where the table has a type column, so for Orientation, Fracture and Pattern it has no
// effect.
struct TGenRow {
    QVariant TypeId;
    std::vector<QVariant> Cells;
};

struct TGenProject {
    std::vector<QVariant> Location;  // Easting, Northing, Elevation, CollarElevation, TotalDepth
    QVariant Comments;
    QVariant Client;
    bool CaseTwins = false;                  // the type tables hold "Alpha" beside "alpha"
    std::vector<std::vector<TGenRow>> Rows;  // per table of kTables
};

// Index i names the column of TGenProject::Location[i]: GenProject fills the values and Build
// binds them in this order.
const char *const kLocationNumbers[] = {"Easting", "Northing", "Elevation", "CollarElevation", "TotalDepth"};

TGenProject GenProject()
{
    // The star on a generator draws a value and works only while rapidcheck runs a property, so
    // this function can be called only from within the one in CheckProperty. Drawing everything
    // through rapidcheck also lets it shrink a failing project.
    TGenProject p;
    for (std::size_t i = 0; i < std::size(kLocationNumbers); ++i)
        p.Location.push_back(*rc::gen::weightedOneOf<QVariant>(
            {{30, GenRealValue()},
             {3, rc::gen::element(QVariant(), QVariant(QStringLiteral("")), QVariant(QStringLiteral("2.5")))},
             {1, rc::gen::element(QVariant(QStringLiteral("n/a")), QVariant(QStringLiteral("2,1")))}}));
    p.Comments = *GenComments();
    p.Client = *rc::gen::element(QVariant(), QVariant(QStringLiteral("Fenmoor")));
    p.CaseTwins = *rc::gen::weightedOneOf<bool>({{9, rc::gen::just(false)}, {1, rc::gen::just(true)}});
    for (const TTable &table : kTables) {
        // Gives zero, one or two rows, as inRange leaves out its upper bound. A table without rows
        // still gets its entry in Rows, which keeps the index in step with kTables.
        const int count = *rc::gen::inRange(0, 3);
        std::vector<TGenRow> rows;
        for (int r = 0; r < count; ++r) {
            // Ids 1 and 2 share eight draws in eleven and 9999 has one. The other two go to id 3
            // when the twins exist and to id 1 when they do not, since 3 would then name nothing.
            TGenRow row;
            // 1 "alpha", 2 "beta", 3 "Alpha" (when there), 9999 nothing.
            row.TypeId = *rc::gen::weightedOneOf<QVariant>({{8, rc::gen::element(QVariant(1), QVariant(2))},
                                                            {2, rc::gen::just(QVariant(p.CaseTwins ? 3 : 1))},
                                                            {1, rc::gen::just(QVariant(9999))}});
            for (const TColumn &column : table.Columns)
                row.Cells.push_back(*GenCell(column.Kind));
            rows.push_back(std::move(row));
        }
        p.Rows.push_back(std::move(rows));
    }
    return p;
}

// Each test runs once per access path. The fixture owns the project under test and the two options
// of the current pass, which reach the loader only through the options factory.
class ProgramCellsProperty : public ::testing::TestWithParam<TProjectAccess> {
protected:
    void SetUp() override
    {
        TKeywordPatterns keywords;
        UseKeywordFile(home.filePath(QStringLiteral("Transfer.qdkey")), keywords);
        // The lambda reads replaceOpts and fieldMap when it is called, not when it is installed,
        // so CheckProperty can change the members between passes without installing it again.
        SetTransferOptionsFactory([this] {
            auto options = std::make_unique<TPlainTransferOptions>();
            options->ReplaceOpts = replaceOpts;
            options->FieldMap = fieldMap;
            return std::unique_ptr<TTransferOptions>(std::move(options));
        });
    }
    // The factory holds a pointer to this fixture and must be gone before the fixture is.
    void TearDown() override { SetTransferOptionsFactory(nullptr); }

    void Build(const TGenProject &p)
    {
        // Every generated project, and every smaller one tried while shrinking, starts from a new
        // folder. Assigning here destroys the one before, so nothing carries over between
        // projects.
        project = std::make_unique<TestProjectFolder>(GetParam());
        const QString db = project->DbFile();
        const int bhId = TProjectDbSchema::AddBorehole(db, QStringLiteral("MW-3"));
        // A second borehole, whose rows no transfer of MW-3 may touch.
        const int otherId = TProjectDbSchema::AddBorehole(db, QStringLiteral("GB-12"), 5, 6);
        QStringList sets;
        QVariantList values;
        for (std::size_t i = 0; i < std::size(kLocationNumbers); ++i) {
            sets << QStringLiteral("\"%1\" = ?").arg(QLatin1String(kLocationNumbers[i]));
            values << p.Location[i];
        }
        sets << QStringLiteral("Comments = ?") << QStringLiteral("Client = ?");
        // The values are bound by position: the five numbers, Comments, Client, and last the
        // borehole id for the WHERE clause.
        values << p.Comments << p.Client << bhId;
        TProjectDbSchema::Exec(db, QStringLiteral("UPDATE Location SET %1 WHERE BhId = ?").arg(sets.join(u',')),
                               values);
        // The layer types carry a pattern each, which the transfer keyword
        // table takes over on the read.
        int pattern = 5;
        // The pattern number runs on across the tables, so no two layer types share a pattern:
        // without twins Lithology gets 5 and 6, Aquifer 7 and 8, WellConstruction 9 and 10.
        for (const TTable &table : kTables)
            if (const char *typeTable = TypeTableOf(QLatin1String(table.TypeColumn))) {
                const bool layer = QStringList{QStringLiteral("Lithology"), QStringLiteral("Aquifer"),
                                               QStringLiteral("WellConstruction")}
                                       .contains(QLatin1String(table.Name));
                const QStringList names =
                    p.CaseTwins ? QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("Alpha")}
                                : QStringList{QStringLiteral("alpha"), QStringLiteral("beta")};
                // The id is the position plus one, which makes alpha 1, beta 2 and Alpha 3, the
                // ids GenProject draws.
                for (qsizetype i = 0; i < names.size(); ++i) {
                    if (layer)
                        TProjectDbSchema::Exec(
                            db,
                            QStringLiteral("INSERT INTO \"%1\" (\"%2\", Name, PatternTypeId, PatternSize, Background, "
                                           "Foreground, PatternThick) VALUES (?, ?, ?, 1.5, 16777215, 0, 1)")
                                .arg(QLatin1String(typeTable), QLatin1String(table.TypeColumn)),
                            {int(i + 1), names[i], pattern++});
                    else
                        TProjectDbSchema::Exec(db,
                                               QStringLiteral("INSERT INTO \"%1\" (\"%2\", Name) VALUES (?, ?)")
                                                   .arg(QLatin1String(typeTable), QLatin1String(table.TypeColumn)),
                                               {int(i + 1), names[i]});
                }
            }
        for (std::size_t t = 0; t < kTables.size(); ++t) {
            const TTable &table = kTables[t];
            QStringList columns{QStringLiteral("BhId")};
            const bool typed = table.TypeColumn[0] != '\0';
            if (typed)
                columns << QLatin1String(table.TypeColumn);
            for (const TColumn &column : table.Columns)
                columns << QLatin1String(column.Name);
            QStringList quoted;
            for (const QString &column : columns)
                quoted << u'"' + column + u'"';
            // For Point this gives INSERT INTO "Point" ("BhId","PointTypeId","Depth","Value")
            // VALUES (?,?,?,?). The row values below must follow the same order: owner, type id if
            // there is one, then the cells.
            const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                    .arg(QLatin1String(table.Name), quoted.join(u','),
                                         QStringList(columns.size(), QStringLiteral("?")).join(u','));
            for (const TGenRow &row : p.Rows[t]) {
                // Both boreholes get the same cells, so a transfer that picks rows by content or
                // type instead of by owner also alters rows of the second one.
                for (const int owner : {bhId, otherId}) {
                    QVariantList rowValues{owner};
                    if (typed)
                        rowValues << row.TypeId;
                    for (const QVariant &cell : row.Cells)
                        rowValues << cell;
                    TProjectDbSchema::Exec(db, sql, rowValues);
                }
            }
        }
    }

    // Every cell of every table as sqlite3 shows it: its storage class, its
    // quoted value and its bytes.
    QStringList AllCells() const
    {
        const QString db = project->DbFile();
        QStringList cells;
        for (const QVariantList &table :
             TProjectDbSchema::Rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                       "ORDER BY name"))) {
            const QString name = table[0].toString();
            QStringList parts;
            // The three parts are needed together: the integer 7 shows as integer:7:37 and the
            // text as text:'7':37, with the same bytes, while hex reveals control characters that
            // are hard to see in a quoted text.
            for (const QVariantList &column :
                 TProjectDbSchema::Rows(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {name}))
                parts << QStringLiteral("typeof(\"%1\") || ':' || quote(\"%1\") || ':' || hex(\"%1\")")
                             .arg(column[0].toString());
            // Ordering tables by name and rows by rowid makes two snapshots comparable line by
            // line. A table without rows adds no line.
            for (const QVariantList &row : TProjectDbSchema::Rows(
                     db, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(parts.join(u','), name))) {
                QStringList texts;
                for (const QVariant &cell : row)
                    texts << cell.toString();
                cells << name + u'|' + texts.join(u'|');
            }
        }
        return cells;
    }

    QString LogText() const
    {
        QFile log(project->FilePath(QStringLiteral("ImportError.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    void CheckProperty()
    {
        rc::detail::TestParams params = rc::detail::configuration().testParams;
        // Caps the run at 40 projects, as each one costs up to six reads and writes; a smaller
        // configured number stays as it is.
        params.maxSuccess = std::min(params.maxSuccess, 40);
        rc::detail::TestMetadata metadata;
        metadata.id = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The lambda also runs for each smaller project tried after a failure, so the two counters
        // then include those runs.
        const rc::detail::TestResult result = rc::detail::checkTestable(
            [this] {
                const TGenProject p = GenProject();
                Build(p);
                // Taken after the inserts, so any conversion SQLite makes while storing a cell
                // belongs to the starting state.
                const QStringList before = AllCells();
                // The six passes work on one database without a rebuild: each reads what the pass
                // before wrote, and all are compared with the state before the first. That makes
                // them the repeated cycles as well.
                for (const TLocReplaceOpts policy : {lroUpdate, lroReplace})
                    for (const TOptFieldMap map : {ofmMap, ofmComment, ofmIgnore}) {
                        TLoaderSettings settings;
                        settings.FileFldr = project->Folder();
                        settings.BhName = QStringLiteral("MW-3");
                        // Declared outside the try block because the write below needs it after
                        // the reading loader is gone.
                        std::unique_ptr<TQDDataModule> module;
                        try {
                            TDBLoader loader;
                            RC_ASSERT(loader.DB_Read(settings, module));
                        } catch (const Exception &refused) {
                            // A refusal names the borehole, the table and
                            // the cell, and changes nothing.
                            const QString message = refused.Message();
                            RC_LOG() << message.toStdString() << "\n";
                            RC_ASSERT(message.contains(QLatin1String("MW-3")));
                            RC_ASSERT(message.contains(QLatin1String("table \"")));
                            RC_ASSERT(AllCells() == before);
                            // A refused project adds one here and ends, while an accepted one adds
                            // six to writeBacks. The check after the run wants writeBacks above
                            // six times this count, so accepted projects must outnumber refused
                            // ones: 21 against 19 gives 126 over 114 and passes, 20 against 20
                            // gives 120 over 120 and fails.
                            ++refusedReads;
                            return;
                        }
                        replaceOpts = policy;
                        fieldMap = map;
                        // A warning of the write ends in the question whether
                        // to review the log, which is answered No.
                        if (home.ui.pendingReplies() == 0)
                            home.ui.reply(mrNo);
                        TDBLoader loader;
                        RC_ASSERT(loader.DB_Write(settings, *module));
                        const QStringList after = AllCells();
                        if (after != before) {
                            // Runs to the longer of the two lists; value() gives an empty text
                            // past the end, so added or lost rows are logged too.
                            for (qsizetype i = 0; i < std::max(after.size(), before.size()); ++i)
                                if (before.value(i) != after.value(i))
                                    RC_LOG() << "policy " << int(policy) << " map " << int(map) << "\n  before "
                                             << before.value(i).toStdString() << "\n  after  "
                                             << after.value(i).toStdString() << "\n";
                        }
                        RC_ASSERT(after == before);
                        ++writeBacks;
                    }
            },
            metadata, params);
        // Most projects are written back; the rest are refused, naming a cell.
        EXPECT_GT(writeBacks, 6 * refusedReads) << writeBacks << " write-backs, " << refusedReads << " refusals";
        // checkTestable only returns its result, so a failure must be handed to GoogleTest here.
        // The project is still null if the run failed before the first Build.
        if (!result.is<rc::detail::SuccessResult>()) {
            std::ostringstream message;
            rc::detail::printResultMessage(result, message);
            ADD_FAILURE() << message.str() << "\nLog:\n" << (project ? LogText().toStdString() : std::string());
        }
    }

    // Declared before the project and so destroyed after it.
    ScriptedHome home;
    std::unique_ptr<TestProjectFolder> project;
    TLocReplaceOpts replaceOpts = lroUpdate;
    TOptFieldMap fieldMap = ofmMap;
    int writeBacks = 0;
    int refusedReads = 0;
};

TEST_P(ProgramCellsProperty, AReadAndAWriteBackLeaveEveryCellOfEveryTableOrTheReadNamesTheCell)
{
    CheckProperty();
}

INSTANTIATE_TEST_SUITE_P(AccessPaths, ProgramCellsProperty,
                         ::testing::Values(TProjectAccess::Native, TProjectAccess::Odbc),
                         [](const ::testing::TestParamInfo<TProjectAccess> &info) {
                             // The text becomes the end of the test's name, where GoogleTest takes
                             // only letters, digits and underscores.
                             return info.param == TProjectAccess::Native ? "Native" : "Odbc";
                         });

}  // namespace
