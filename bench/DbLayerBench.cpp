// The database layer on a SQLite project database (Qt's own driver): a
// million prepared inserts in one transaction, as a database write of a long
// log does, and the million rows read back at once through a query.
//
// The floor to compare with: the same inserts through a bare prepared
// QSqlQuery, which the layer's command wraps; the two are also taken in
// turns and their ratio held to its target.

#include "BenchHome.h"
#include "Targets.h"

#include "platform/db/DbConnection.h"
#include "projectdb/ProjectDbSchema.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

namespace {

constexpr int Rows = 1000000;

QString &workFolder()
{
    static QString path;
    return path;
}

QString freshDatabase(const QString &name)
{
    const QString file = workFolder() + u'/' + name;
    TProjectDbSchema::Create(file);
    TProjectDbSchema::AddBorehole(file, QStringLiteral("BH-1"));
    return file;
}

// Inserts the rows of one borehole through the layer; answers false on failure.
bool insertRows(const QString &file)
{
    TDbConnection conn(TDbParams::FromLines(TProjectDbSchema::NativeParamLines(file)));
    TDbTransaction transaction(conn);
    TDbCommand insert(conn);
    insert.SetSQL(QStringLiteral("INSERT INTO {id Point} ({id BhId}, {id PointTypeId}, {id Depth}, {id Value}) "
                                 "VALUES (1, 1, :Depth, :Value)"));
    insert.SetParamType(QStringLiteral("Value"), TDbFieldType::Float);
    for (int row = 0; row < Rows; ++row) {
        insert.Bind(QStringLiteral("Depth"), row * 0.01);
        if (row % 10 == 9)
            insert.BindNull(QStringLiteral("Value"));
        else
            insert.Bind(QStringLiteral("Value"), row * 0.5);
        insert.Execute();
    }
    transaction.Commit();
    return true;
}

void BM_InsertMillionRows(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = freshDatabase(QStringLiteral("insert.sqlite"));
        state.ResumeTiming();
        try {
            insertRows(file);
        } catch (const Exception &e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Rows);
    state.counters["peak_MB"] = PeakMegabytes();
}

// The same rows through a bare prepared QSqlQuery.
void insertRowsBare(const QString &file)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(file);
        db.open();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO \"Point\" (\"BhId\", \"PointTypeId\", \"Depth\", \"Value\") "
                                      "VALUES (1, 1, ?, ?)"));
        for (int row = 0; row < Rows; ++row) {
            insert.bindValue(0, row * 0.01);
            insert.bindValue(1, row % 10 == 9 ? QVariant(QMetaType::fromType<double>()) : QVariant(row * 0.5));
            insert.exec();
        }
        insert.finish();
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
}

void BM_InsertMillionRowsBareQtSql(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = freshDatabase(QStringLiteral("bare.sqlite"));
        state.ResumeTiming();
        insertRowsBare(file);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Rows);
}

// The target: the layer's inserts in at most 0.78x the time of the bare
// QtSql ones, each into a fresh database, taken in turns. The layer binds
// and steps SQLite's statements itself, where QtSql looks every bound
// position up by name (measured 0.60-0.71): a layer that went back to
// binding through QtSql, or lost a third as much elsewhere, fails it.
constexpr double kLayerTarget = 0.78;

void BM_InsertAgainstBareQtSql(benchmark::State &state)
{
    QString layerFile = freshDatabase(QStringLiteral("insert.sqlite"));
    QString bareFile = freshDatabase(QStringLiteral("bare.sqlite"));
    bool failed = false;
    MeasureAgainstFloor(
        state, {"The layer's million inserts", "bare QtSql", kLayerTarget},
        [&] {
            try {
                insertRows(layerFile);
            } catch (const Exception &) {
                failed = true;
            }
        },
        [&] { insertRowsBare(bareFile); },
        [&] {
            layerFile = freshDatabase(QStringLiteral("insert.sqlite"));
            bareFile = freshDatabase(QStringLiteral("bare.sqlite"));
        });
    if (failed)
        state.SkipWithError("the layer's inserts failed");
}

QString &readFile()
{
    static QString path;
    return path;
}

void BM_ReadMillionRows(benchmark::State &state)
{
    TDbConnection conn(TDbParams::FromLines(TProjectDbSchema::NativeParamLines(readFile())));
    for (auto _ : state) {
        TDbQuery query(conn);
        query.SetSQL(QStringLiteral("SELECT {id Depth}, {id Value} FROM {id Point} WHERE {id BhId} = :Bh "
                                    "ORDER BY {id Depth}"));
        query.SetParam(QStringLiteral("Bh"), 1);
        query.Open();
        double sum = 0;
        const int depth = query.FieldIndex(QStringLiteral("Depth"));
        const int value = query.FieldIndex(QStringLiteral("Value"));
        for (query.First(); !query.Eof(); query.Next())
            sum += query.Field(depth).AsFloat() + query.Field(value).AsFloat();
        benchmark::DoNotOptimize(sum);
        if (query.RecordCount() != Rows)
            state.SkipWithError("rows missing");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Rows);
    state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(BM_InsertMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_InsertMillionRowsBareQtSql)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_InsertAgainstBareQtSql)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_ReadMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    QCoreApplication app(argc, argv);
    workFolder() = home.path();
    readFile() = freshDatabase(QStringLiteral("read.sqlite"));
    insertRows(readFile());
    std::printf("read database: %d rows\n", Rows);
    return RunBenchmarks(argc, argv);
}
