// A LAS curve with a run of null values imported and exported again: however
// its nulls were imported (left out or kept as empty values) and however it
// is resampled (nearest sample or interpolation), the depths of the run come
// back as the file's NULL and nothing is made up across it.

#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "exchange/LasTestSupport.h"
#include "exchange/ULASExport.h"
#include "exchange/ULASReader.h"
#include "exchange/ULASWriter.h"

namespace {

using las_test::LasFileTest;

class LasRoundTripTest : public LasFileTest {};

TEST_F(LasRoundTripTest, ARunOfNullValuesComesBackAsNullAndIsNeverFilledIn)
{
    const double N = -999.25;
    // Rows every 0.25 m from 100 to 104; the file holds a value every 0.5 m
    // and none from 101.5 to 103.
    const std::vector<double> closest = {40, 42, 42, 44, 44, N, N, N, N, N, N, N, N, N, 60, 62, 62};
    const std::vector<double> interpolated = {40, 41, 42, 43, 44, N, N, N, N, N, N, N, N, N, 60, 61, 62};
    for (bool ignoreNulls : {true, false}) {
        SCOPED_TRACE(ignoreNulls ? "nulls left out" : "nulls kept");
        TLASReader reader;
        reader.SetFilename(las_test::LasFixture("null-run.las"));
        reader.DataCols[1]->Include = true;
        reader.DataCols[1]->FieldName = QStringLiteral("GR");
        TQDDataModule module;
        TLASWriter writer;
        writer.LasImp_Ref = &reader;
        writer.TheList_Ref = &module;
        writer.IgnoreNullVals = ignoreNulls;
        writer.Import();
        const TBaseDataList *gamma = module.FindDataList(QStringLiteral("GR"), TQDDataSet{qdPoint});
        ASSERT_TRUE(gamma);
        ASSERT_EQ(gamma->Count(), ignoreNulls ? 5 : 9);
        for (const TBaseData *item : *gamma) {
            const TFloatValue &value = static_cast<const TPointData *>(item)->Value;
            EXPECT_TRUE(!value.IsReal() || value.Value() != N) << "the null value stored as a reading";
        }

        for (bool nearest : {true, false}) {
            SCOPED_TRACE(nearest ? "nearest sample" : "interpolated");
            const QString path = folder.filePath(QStringLiteral("again.las"));
            TDataRecList columns;
            columns.push_back(std::make_unique<TDataRec>(QStringLiteral("Depth"), QString(), qdBase));
            columns.push_back(std::make_unique<TDataRec>(QStringLiteral("GR"), gamma->GroupName, qdPoint));
            TMNEMRecList info;
            info.push_back(std::make_unique<TMNEMRec>(QStringLiteral("DEPT"), QStringLiteral("M"), QString(),
                                                      QStringLiteral("Depth"), QStringLiteral("C")));
            info.push_back(std::make_unique<TMNEMRec>(QStringLiteral("GR"), QStringLiteral("GAPI"), QString(),
                                                      QStringLiteral("Gamma ray"), QStringLiteral("C")));
            TLASExport exporter(path, 2, 2);
            exporter.InitData(100, 104, 0.25, QStringLiteral("-999.25"), true, false, QStringLiteral("M"), 2);
            exporter.ExportLas(module, columns, info, nearest);

            TLASReader again;
            again.SetFilename(path);
            again.DataCols[1]->Include = true;
            TLASRows rows;
            ASSERT_EQ(again.ExtractData(rows), 17);
            std::vector<double> values;
            for (size_t row = 0; row < 17; ++row)
                values.push_back(rows[2 * row + 1]);
            EXPECT_EQ(values, nearest ? closest : interpolated);
        }
    }
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join('|').toStdString();
}

}  // namespace
