#include "fuzz/ExchangeDrivers.h"

#include "data/QDDataModule.h"
#include "exchange/ULASExport.h"
#include "exchange/ULASReader.h"
#include "exchange/ULASWriter.h"

#include <cmath>
#include <string>

namespace {

// The point tables of the module written as a LAS file (on a grid of at most a
// thousand rows over their depths) and read again: the second read must take
// the file with one curve for every column written.
void ExportAndReadAgain(TQDDataModule &module)
{
    module.UpdateMinMaxDepth();
    const double top = module.MinDepth();
    const double base = module.MaxDepth();
    std::vector<TBaseDataList *> tables = module.FindDataLists(TQDDataSet{qdPoint});
    if (tables.size() > 200)  // enough columns to show a fault; more only slow the fuzzer down
        tables.resize(200);
    if (tables.empty() || !(top <= base) || std::fabs(top) > 1e9 || std::fabs(base) > 1e9)
        return;
    TDataRecList columns;
    TMNEMRecList info;
    columns.push_back(std::make_unique<TDataRec>(QStringLiteral("Depth"), QString(), qdBase));
    info.push_back(std::make_unique<TMNEMRec>(QStringLiteral("Depth"), QStringLiteral("M"), QString(),
                                              QStringLiteral("Depth"), QStringLiteral("C")));
    for (const TBaseDataList *table : tables) {
        columns.push_back(std::make_unique<TDataRec>(table->TableName, table->GroupName, qdPoint));
        info.push_back(
            std::make_unique<TMNEMRec>(table->TableName, QString(), QString(), table->TableName, QStringLiteral("C")));
    }
    const double step = base > top ? (base - top) / 999 : 1;
    const QString path = SandboxFile(QStringLiteral("again.las"), QByteArray());
    TLASExport exporter(path, 4, 4);
    exporter.InitData(top, base, step, QStringLiteral("-999.25"), true, true, QStringLiteral("M"), int(columns.size()));
    exporter.ExportLas(module, columns, info, false);

    TLASReader again;
    try {
        again.SetFilename(path);
    } catch (const ELASException &e) {
        throw RoundTripFailure("LAS file: what was written does not read back: " + e.Message().toStdString());
    }
    if (again.DataCols.size() != columns.size())
        throw RoundTripFailure("LAS file: " + std::to_string(columns.size()) + " columns written, " +
                               std::to_string(again.DataCols.size()) + " curves read back");
    again.GetMinMaxVals(false);
}

}  // namespace

// The file read as the import wizard reads it: the header, the curves'
// ranges, every curve and header variable chosen (the second and third curve
// also as azimuth and inclination), and the rows imported into a new module;
// then the module written as a LAS file and read again.
ReaderOutcome ReadLasFile(const QByteArray &bytes)
{
    TLASReader reader;
    try {
        reader.SetFilename(SandboxFile(QStringLiteral("in.las"), bytes));
    } catch (const ELASException &e) {
        return {true, e.Message()};
    }
    reader.GetMinMaxVals(false);
    reader.GetMinMaxVals(true);
    for (size_t k = 1; k < reader.DataCols.size(); ++k) {
        TLASColVar &curve = *reader.DataCols[k];
        curve.Include = true;
        curve.FieldName = curve.Name.isEmpty() ? QStringLiteral("Curve %1").arg(k) : curve.Name;
    }
    for (const auto &var : reader.WellIdent)
        var->Include = true;

    TQDDataModule module;
    TLASWriter writer;
    writer.LasImp_Ref = &reader;
    writer.TheList_Ref = &module;
    writer.IgnoreNullVals = true;
    writer.ImportOrientation = reader.DataCols.size() >= 3;
    writer.AzimuthIndex = 1;
    writer.InclinationIndex = 2;
    writer.Import();
    ExportAndReadAgain(module);
    return {};
}
