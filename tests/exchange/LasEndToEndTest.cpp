// A LAS file from reading to a drawn log: its curves imported into a new data
// module, the module compiled with the shipped deep-well design, and the
// pages drawn on a recording canvas, where the gamma-ray curve must appear.

#include "compile/CompileHeaderItems.h"
#include "compile/DataCompile.h"
#include "compile/LogDocument.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "exchange/LasTestSupport.h"
#include "exchange/ULASReader.h"
#include "exchange/ULASWriter.h"
#include "log/QDBaseList.h"
#include "platform/RecordingCanvas.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"
#include "support/SampleProject.h"
#include "support/ShippedLibraries.h"

#include <QDir>

#include <cmath>

namespace {

class LasEndToEndTest : public las_test::LasFileTest {
protected:
    void SetUp() override
    {
        LasFileTest::SetUp();
        DNA().Inches = true;
        DNA().CreatePreviews = false;
        ScreenMetrics::setScreenPpi(96);
        SetCompileMeasureCanvas(std::make_unique<RecordingCanvas>(96));
        design.LoadFromXMLFile(QDir(SampleProject::SamplesFolder()).filePath(QStringLiteral("DeepWell1.LDFX8")));
    }

    // Every page of the module compiled with the design, drawn at 96 dpi.
    std::unique_ptr<RecordingCanvas> CompileAndDraw(TQDDataModule &module)
    {
        TQDCompiler compiler(module, design, folder.filePath(QStringLiteral("LAS well.ldat8")), nullptr);
        EXPECT_TRUE(compiler.Process());
        std::unique_ptr<TQDBaseList> log = compiler.TakeLog();
        auto canvas = std::make_unique<RecordingCanvas>(96);
        if (!log)
            return canvas;
        TLogDocument document;
        document.LoadFromList(log);
        document.GetPageCount();
        const std::unique_ptr<TLVPages> pages = document.CalculatePages();
        const TLVHeader &header = document.Header();
        const TRect page{0, 0, header.PageWidth * 96 / 1000, header.PageHeight * 96 / 1000};
        for (int i = 0; i < pages->Count(); ++i)
            document.DrawPage(*canvas, 96, *pages, i, page, 0, 0);
        return canvas;
    }

    // The points of the lines drawn in the gamma-ray curve's pen.
    static size_t GammaRayPoints(const RecordingCanvas &canvas)
    {
        const TColor pen = RGB(0, 130, 0);
        size_t points = 0;
        for (const TCanvasRecord &record : canvas.Records()) {
            if (const TShapeOp *shape = record.As<TShapeOp>()) {
                if ((shape->Kind == TShapeKind::Polyline || shape->Kind == TShapeKind::Line) && record.State.Pen.Color == pen)
                    points += shape->Points.size();
            } else if (const TSmoothOp *smooth = record.As<TSmoothOp>()) {
                if (smooth->Pen.Color == pen)
                    points += smooth->Points.size();
            }
        }
        return points;
    }

    ShippedLibraries libraries;
    TldBaseList design{true};
};

TEST_F(LasEndToEndTest, ImportedCurvesAreCompiledAndDrawn)
{
    // Half-metre steps over 60 m; a gamma ray swinging between 30 and 120 API.
    QStringList rows;
    for (int i = 0; i <= 120; ++i) {
        const double depth = 10 + i * 0.5;
        rows << QStringLiteral("%1 %2 %3").arg(depth).arg(75 + 45 * std::sin(i / 6.0)).arg(i % 10 == 0 ? -999.25 : 20.0 + i % 7);
    }
    QByteArray text = las_test::LasText(rows, false, {"GR.GAPI : Gamma ray", "ILD.OHMM : Deep resistivity"});
    text.replace("STRT.M  100.0", "STRT.M  10.0").replace("STOP.M  102.0", "STOP.M  70.0");

    TLASReader reader;
    reader.SetFilename(Write(text));
    ASSERT_TRUE(reader.GetMinMaxVals(true));
    EXPECT_NEAR(reader.DataCols[1]->Min, 30, 0.5);
    EXPECT_NEAR(reader.DataCols[1]->Max, 120, 0.5);
    for (size_t k = 1; k < reader.DataCols.size(); ++k) {
        reader.DataCols[k]->Include = true;
        reader.DataCols[k]->FieldName = reader.DataCols[k]->Name;
    }
    for (const auto &var : reader.WellIdent)
        var->Include = var->Name == "WELL";

    TQDDataModule module;
    module.Name = QStringLiteral("KESTREL-1");
    EXPECT_EQ(GammaRayPoints(*CompileAndDraw(module)), 0u) << "the design draws the curve without data";

    TLASWriter writer;
    writer.LasImp_Ref = &reader;
    writer.TheList_Ref = &module;
    writer.IgnoreNullVals = true;
    writer.Import();
    ASSERT_EQ(writer.ItemsAdded(), 121 + 108 + 1);
    EXPECT_EQ(module.TopDepth, 10);
    EXPECT_EQ(module.BaseDepth, 70);

    const std::unique_ptr<RecordingCanvas> canvas = CompileAndDraw(module);
    EXPECT_GE(GammaRayPoints(*canvas), 100u) << "the imported gamma-ray curve is not drawn";
    EXPECT_TRUE(ui->messages().isEmpty());
}

}  // namespace
