// A LAS file from reading to a drawn log: its curves imported into a new data
// module, the module compiled with the shipped deep-well design, and the
// pages drawn on a recording canvas, where the gamma-ray curve must appear.

#include "designer/ItemDialogTestSupport.h"
#include "exchange/LasTestSupport.h"
#include "exchange/ULASReader.h"
#include "exchange/ULASWriter.h"

#include <cmath>

namespace {

// The design window on the shipped deep-well design.
class LasEndToEndTest : public ItemDialogTest {
protected:
    void SetUp() override
    {
        ItemDialogTest::SetUp();
        OpenSample(QStringLiteral("DeepWell1.LDFX8"));
    }

    // Every page of the module compiled with the design, drawn at 96 dpi.
    std::unique_ptr<RecordingCanvas> CompileAndDraw(TQDDataModule &module)
    {
        TQDCompiler compiler(module, window->OList(), LogCompileSettingsOf(DNA()),
                             dir.filePath(QStringLiteral("LAS well.ldat8")), nullptr);
        EXPECT_TRUE(compiler.Process());
        std::unique_ptr<RecordingCanvas> canvas = DrawPages(compiler.TakeLog());
        return canvas ? std::move(canvas) : std::make_unique<RecordingCanvas>(96);
    }

    // The points of the lines drawn in the gamma-ray curve's pen.
    static size_t GammaRayPoints(const RecordingCanvas &canvas)
    {
        const TColor pen = RGB(0, 130, 0);
        size_t points = 0;
        for (const TCanvasRecord &record : canvas.Records()) {
            if (const TShapeOp *shape = record.As<TShapeOp>()) {
                if ((shape->Kind == TShapeKind::Polyline || shape->Kind == TShapeKind::Line) &&
                    record.State.Pen.Color == pen)
                    points += shape->Points.size();
            } else if (const TSmoothOp *smooth = record.As<TSmoothOp>()) {
                if (smooth->Pen.Color == pen)
                    points += smooth->Points.size();
            }
        }
        return points;
    }

    QString Write(const QByteArray &bytes) const
    {
        const QString path = dir.filePath(QStringLiteral("well.las"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
};

TEST_F(LasEndToEndTest, ImportedCurvesAreCompiledAndDrawn)
{
    // Half-metre steps over 60 m; a gamma ray swinging between 30 and 120 API.
    QStringList rows;
    for (int i = 0; i <= 120; ++i) {
        const double depth = 10 + i * 0.5;
        rows << QStringLiteral("%1 %2 %3")
                    .arg(depth)
                    .arg(75 + 45 * std::sin(i / 6.0))
                    .arg(i % 10 == 0 ? -999.25 : 20.0 + i % 7);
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
    const size_t withoutData = GammaRayPoints(*CompileAndDraw(module));  // the column's own key line

    TLASWriter writer;
    writer.LasImp_Ref = &reader;
    writer.TheList_Ref = &module;
    writer.IgnoreNullVals = true;
    writer.Import();
    ASSERT_EQ(writer.ItemsAdded(), 121 + 108 + 1);
    EXPECT_EQ(module.TopDepth, 10);
    EXPECT_EQ(module.BaseDepth, 70);

    const std::unique_ptr<RecordingCanvas> canvas = CompileAndDraw(module);
    EXPECT_GE(GammaRayPoints(*canvas), withoutData + 100) << "the imported gamma-ray curve is not drawn";
    EXPECT_TRUE(ui.messages().isEmpty());
}

// The header fields of a design name the entries they show; a LAS import
// names each entry after its mnemonic. Every well-section mnemonic reaches a
// field that names it, and the shipped deep-well design's well fields name
// the mnemonics, so an imported well shows its name, operator and location.
TEST_F(LasEndToEndTest, TheWellSectionReachesTheHeaderFieldsNamedByItsMnemonics)
{
    const struct {
        const char *mnemonic;
        const char *value;
    } wellSection[] = {
        {"COMP", "Corvane Energy"}, {"WELL", "Kestrel-1"},  {"FLD", "Orrin Basin"},  {"LOC", "Licence block 7"},
        {"CNTY", "Harlow County"},  {"STAT", "Westmark"},   {"CTRY", "Norvania"},    {"SRVC", "Stalwart Wireline"},
        {"DATE", "27-FEB-2024"},    {"UWI", "100/07-12-A"}, {"API", "42-501-20130"},
    };
    QStringList lines = {QStringLiteral("~Version Information"),
                         QStringLiteral(" VERS.   2.0 : CWLS LAS 2.0"),
                         QStringLiteral(" WRAP.   NO : One line per depth step"),
                         QStringLiteral("~Well Information"),
                         QStringLiteral(" STRT.M  10.0 :"),
                         QStringLiteral(" STOP.M  11.0 :"),
                         QStringLiteral(" STEP.M  0.5 :"),
                         QStringLiteral(" NULL.   -999.25 :")};
    for (const auto &row : wellSection)
        lines
            << QStringLiteral(" %1.   %2 : its description").arg(QLatin1String(row.mnemonic), QLatin1String(row.value));
    lines << QStringLiteral("~Curve Information") << QStringLiteral(" DEPT.M  : Depth")
          << QStringLiteral(" GR.GAPI : Gamma ray") << QStringLiteral("~A") << QStringLiteral("10.0 50")
          << QStringLiteral("10.5 60") << QStringLiteral("11.0 70");

    TLASReader reader;
    reader.SetFilename(Write((lines.join(u'\n') + u'\n').toUtf8()));
    reader.DataCols[1]->Include = true;
    reader.DataCols[1]->FieldName = reader.DataCols[1]->Name;
    for (const auto &var : reader.WellIdent)
        var->Include = true;
    TQDDataModule module;
    TLASWriter writer;
    writer.LasImp_Ref = &reader;
    writer.TheList_Ref = &module;
    writer.Import();

    const auto drawnTexts = [this, &module] {
        QStringList texts;
        const std::unique_ptr<RecordingCanvas> canvas = CompileAndDraw(module);
        for (const TCanvasRecord &record : canvas->Records())
            if (const TTextOp *text = record.As<TTextOp>())
                texts << text->Text;
        return texts;
    };
    // The shipped design alone: its well fields show the well.
    const QStringList shipped = drawnTexts();
    for (const char *value : {"Kestrel-1", "Corvane Energy", "Licence block 7"})
        EXPECT_TRUE(shipped.contains(QLatin1String(value))) << value;

    int y = 100;
    for (const auto &row : wellSection) {
        TldBase &field = AddItem(ldEdText, liHeader1, {100, y, 100, y});
        field.EntName = QLatin1String(row.mnemonic);
        y += 150;
    }
    const QStringList texts = drawnTexts();
    for (const auto &row : wellSection)
        EXPECT_TRUE(texts.contains(QLatin1String(row.value))) << row.mnemonic;
    EXPECT_TRUE(ui.messages().isEmpty());
}

}  // namespace
