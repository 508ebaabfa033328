#include "fuzz/ExchangeDrivers.h"

#include "data/QDDataModule.h"
#include "exchange/ULASReader.h"
#include "exchange/ULASWriter.h"

// The file read as the import wizard reads it: the header, the curves'
// ranges, every curve and header variable chosen (the second and third curve
// also as azimuth and inclination), and the rows imported into a new module.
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
    return {};
}
