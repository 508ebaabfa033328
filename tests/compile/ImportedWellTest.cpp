// The deep-well sample read from its LAS file: imported into a new data
// module, it compiles with the sample design the true vertical depths below
// sea level (TVDSS) of the sample data file, whichever elevation the log
// counts from, and its header shows the sample's elevations.

#include "compile/BatchCompile.h"
#include "compile/LogDocument.h"
#include "data/DataLoader.h"
#include "data/FieldData.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "design/ldBodyLines.h"
#include "exchange/ULASReader.h"
#include "exchange/ULASWriter.h"
#include "log/QDBaseList.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/LocFieldsDictionary.h"
#include "shell/DateFilter.h"

#include "compile/SampleTestSupport.h"

#include <QDir>

#include <functional>

namespace {

class ImportedWell : public SampleTest {
protected:
    // Kestrel-1.las as the LAS import takes it with its defaults: every
    // curve, the well section into the borehole information.
    std::unique_ptr<TQDDataModule> Imported() const
    {
        TLASReader reader;
        reader.SetFilename(folder + QStringLiteral("/Kestrel-1.las"));
        for (const auto &curve : reader.DataCols) {
            curve->Include = true;
            if (curve->FieldName != QLatin1String("Depth"))
                curve->FieldName = curve->Name;
        }
        for (const auto &var : reader.WellIdent)
            var->Include = var->Section == QLatin1String("Well");
        auto module = std::make_unique<TQDDataModule>();
        TLASWriter writer;
        writer.LasImp_Ref = &reader;
        writer.TheList_Ref = module.get();
        writer.Import();
        EXPECT_TRUE(writer.Warnings().isEmpty()) << writer.Warnings().join(u'\n').toStdString();
        return module;
    }

    // The labels of the design's TVDSS scale, top to bottom, on the first page.
    QStringList TvdssLabels(TQDDataModule &data, TldBaseList &design) const
    {
        const TldBase *scale = nullptr;
        for (const TldBase *item : design)
            if (const auto *bar = dynamic_cast<const TldScalebar *>(item); bar && bar->ScaleStyle == sbTVDabs)
                scale = item;
        EXPECT_NE(scale, nullptr);
        if (!scale)
            return {};
        TTimeDateFilter filter(DNA());
        QStringList warnings;
        std::unique_ptr<TQDBaseList> log =
            CompileLog(data, design, LogCompileSettingsOf(DNA()), QStringLiteral("Kestrel-1"), filter, warnings);
        TLogDocument document(LogDocumentSettingsOf(DNA()));
        document.LoadFromList(log);
        document.GetPageCount();
        const std::unique_ptr<TLVPages> pages = document.CalculatePages();
        const TLVHeader &header = document.Header();
        RecordingCanvas canvas(96);
        document.DrawPage(canvas, 96, *pages, 0, {0, 0, header.PageWidth * 96 / 1000, header.PageHeight * 96 / 1000}, 0,
                          0);
        const int axis = scale->Location.Left * 96 / 1000;
        const int top = int((*pages)[0].BodyStart * 96);
        QStringList labels;
        for (const TCanvasRecord &record : canvas.Records())
            if (const TTextOp *text = record.As<TTextOp>();
                text && std::abs(text->Origin.X - axis) < 48 && text->Origin.Y > top)
                labels << text->Text;
        return labels;
    }
};

TEST_F(ImportedWell, CompilesTheTvdssAndShowsTheElevationsOfTheSample)
{
    std::unique_ptr<TQDDataModule> sample;
    ASSERT_TRUE(LoadDataFile(folder + QStringLiteral("/Kestrel-1.ldat8"), sample));
    std::unique_ptr<TQDDataModule> imported = Imported();
    EXPECT_DOUBLE_EQ(imported->Elevation, sample->Elevation);
    EXPECT_DOUBLE_EQ(imported->Collar, sample->Collar);
    const auto entry = [](const TQDDataModule &module, const QString &name) {
        const auto lists = module.FindDataLists(TQDDataSet{qdText});
        for (const TBaseDataList *list : lists)
            if (const QString text = static_cast<const TEditList *>(list)->FindText(name); !text.isEmpty())
                return text;
        return QString();
    };
    EXPECT_EQ(entry(*imported, QStringLiteral("Elevation")), entry(*sample, QStringLiteral("Elevation")));

    // The survey is no curve of the file: the imported well is given the
    // sample's, so that only the elevations can make the depths differ.
    const auto surveys = sample->FindDataLists(TQDDataSet{qdOrientation});
    ASSERT_EQ(surveys.size(), 1u);
    imported->Add(sample->Extract(sample->IndexOf(surveys.front())).release());
    const std::unique_ptr<TQDDataModule> withSurvey = [&] {
        std::unique_ptr<TQDDataModule> again;
        EXPECT_TRUE(LoadDataFile(folder + QStringLiteral("/Kestrel-1.ldat8"), again));
        return again;
    }();

    TldBaseList design(true);
    ASSERT_TRUE(design.LoadFromXMLFile(folder + QStringLiteral("/DeepWell1.LDFX8")));
    DNA().StartDepth = 400;
    DNA().EndDepth = 1800;
    for (const bool useCollar : {false, true}) {
        SCOPED_TRACE(useCollar ? "the collar elevation" : "the elevation");
        DNA().UseCollar = useCollar;
        const QStringList expected = TvdssLabels(*withSurvey, design);
        ASSERT_GE(expected.size(), 3);
        EXPECT_EQ(TvdssLabels(*imported, design), expected);
    }
}

// The same well brought in by every road a user has (its LAS file with its
// survey curves, the project database) compiles with the deep-well design
// the vertical depths of its data file: the survey each brings is found
// under whatever name the road gives it.
TEST_F(ImportedWell, EveryRoadBringsTheWellInWithTheTvdssOfItsDataFile)
{
    TldBaseList design(true);
    ASSERT_TRUE(design.LoadFromXMLFile(folder + QStringLiteral("/DeepWell1.LDFX8")));
    DNA().StartDepth = 400;
    DNA().EndDepth = 1800;
    DNA().UseCollar = false;
    std::unique_ptr<TQDDataModule> sample;
    ASSERT_TRUE(LoadDataFile(folder + QStringLiteral("/Kestrel-1.ldat8"), sample));
    const QStringList expected = TvdssLabels(*sample, design);
    ASSERT_GE(expected.size(), 3);

    const struct {
        const char *road;
        std::function<std::unique_ptr<TQDDataModule>()> bring;
    } roads[] = {
        {"its LAS file, the survey from its curves",
         [&] {
             TLASReader reader;
             reader.SetFilename(folder + QStringLiteral("/Kestrel-1.las"));
             TLASWriter writer;
             for (size_t k = 0; k < reader.DataCols.size(); ++k) {
                 TLASColVar &curve = *reader.DataCols[k];
                 curve.Include = true;
                 if (curve.FieldName != QLatin1String("Depth"))
                     curve.FieldName = curve.Name;
                 if (curve.Name == QLatin1String("AZIMUTH"))
                     writer.AzimuthIndex = int(k);
                 if (curve.Name == QLatin1String("DIP"))
                     writer.InclinationIndex = int(k);
             }
             writer.ImportOrientation = true;
             // The data file keeps the survey's inclinations as the file
             // gives them (its design reads them from the vertical).
             writer.InclinationConvention = 0;
             auto module = std::make_unique<TQDDataModule>();
             writer.LasImp_Ref = &reader;
             writer.TheList_Ref = module.get();
             writer.Import();
             EXPECT_TRUE(writer.Warnings().isEmpty()) << writer.Warnings().join(u'\n').toStdString();
             return module;
         }},
        {"the project database",
         [&] {
             // The transfer's field dictionary, where the program keeps it.
             QDir().mkpath(DNA().PrgData);
             TLocFieldsDictionary::Write(DNA().PrgData + QStringLiteral("LocFields.sqlite"));
             TLoaderSettings settings;
             settings.FileFldr = folder + u'/';
             settings.BhName = QStringLiteral("Kestrel-1");
             std::unique_ptr<TQDDataModule> read;
             TDBLoader loader;
             EXPECT_TRUE(loader.DB_Read(settings, read));
             return read;
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        std::unique_ptr<TQDDataModule> brought = road.bring();
        ASSERT_TRUE(brought);
        EXPECT_EQ(TvdssLabels(*brought, design), expected);
    }
}

}  // namespace
