// Boreholes through every exchange that carries their units: a LAS file
// imported, kept in a data file, exported as LAS and read back, and exported
// as an Excel workbook and imported again, gives back the same depth unit,
// the same unit and description of every curve and the same values. Five
// small LAS files of our own (metric and feet, with units and descriptions,
// one with a survey, one starting above ground, one of version 1.2) and the
// three sample boreholes go the whole way.

#include "data/BoreholeUnits.h"
#include "data/DataLoader.h"
#include "data/FieldData.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "editor/DataEditorDoc.h"
#include "editor/DataPages.h"
#include "exchange/LasTestSupport.h"
#include "exchange/ULASReader.h"
#include "exchange/ULASWriter.h"
#include "exchange/XLImportExport.h"
#include "exchange/ui/FLASExportDlg.h"
#include "shell/ui/DialogEdits.h"
#include "shell/HXStrings.h"
#include "shell/LocalFormatScope.h"
#include "shell/QdDna.h"

#include "support/SampleProject.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"
#include "support/WidgetInput.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cmath>
#include <optional>

namespace {

// The key a table keeps through a LAS file, whose mnemonics are identifiers.
QString mnemonicOf(const QString &name)
{
    return MakeIdentifier(name).toUpper();
}

const TBaseDataList *pointTable(const TQDDataModule &module, const QString &name)
{
    for (const TBaseDataList *table : module.FindDataLists(TQDDataSet{qdPoint}))
        if (mnemonicOf(table->TableName) == mnemonicOf(name))
            return table;
    return nullptr;
}

// The depth unit, each point table's unit and description, and every value
// of `before` are found again in `after`: a value at the same depth within
// `tolerance`, a missing value as a missing value or no row at all.
void ExpectSameUnitsAndValues(const TQDDataModule &before, const TQDDataModule &after, double tolerance)
{
    EXPECT_EQ(ModuleDepthUnit(after), ModuleDepthUnit(before));
    for (const TBaseDataList *table : before.FindDataLists(TQDDataSet{qdPoint})) {
        SCOPED_TRACE(table->TableName.toStdString());
        const TBaseDataList *again = pointTable(after, table->TableName);
        ASSERT_TRUE(again);
        EXPECT_EQ(ModuleColumnInfo(after, again->TableName), ModuleColumnInfo(before, table->TableName));
        std::vector<std::pair<double, std::optional<double>>> samples;
        for (const TBaseData *item : *again) {
            const auto &point = static_cast<const TPointData &>(*item);
            if (point.Depth.IsReal())
                samples.emplace_back(point.Depth.Value(),
                                     point.Value.IsReal() ? std::optional(point.Value.Value()) : std::nullopt);
        }
        int compared = 0;
        for (const TBaseData *item : *table) {
            const auto &point = static_cast<const TPointData &>(*item);
            if (!point.Depth.IsReal())
                continue;
            const double depth = point.Depth.Value();
            const auto found = std::find_if(samples.begin(), samples.end(),
                                            [&](const auto &sample) { return std::fabs(sample.first - depth) < 1e-6; });
            if (!point.Value.IsReal()) {
                EXPECT_TRUE(found == samples.end() || !found->second) << "at " << depth;
                continue;
            }
            ASSERT_NE(found, samples.end()) << "no value at " << depth;
            ASSERT_TRUE(found->second) << "at " << depth;
            EXPECT_NEAR(*found->second, point.Value.Value(), tolerance) << "at " << depth;
            ++compared;
        }
        EXPECT_GT(compared, 0);
    }
}

class UnitsRoundTripTest : public ::testing::Test {
protected:
    UnitsRoundTripTest()
    {
        SetLocalFormatSettings(TFormatSettings::Invariant());
        DNA().ProjectFolder = project.path();
    }

    QString file(const QString &name) const { return dir.filePath(name); }

    // A LAS file imported as the wizard does with every curve chosen.
    static void ImportLas(const QString &path, TQDDataModule &module, bool withSurvey = false)
    {
        TLASReader reader;
        reader.SetFilename(path);
        for (const auto &curve : reader.DataCols) {
            curve->Include = true;
            if (curve->FieldName != u"Depth")
                curve->FieldName = curve->Name;
        }
        TLASWriter writer;
        writer.LasImp_Ref = &reader;
        writer.TheList_Ref = &module;
        if (withSurvey) {
            writer.ImportOrientation = true;
            writer.AzimuthIndex = 2;
            writer.InclinationIndex = 3;
        }
        writer.Import();
    }

    // Through a data file of its own.
    std::unique_ptr<TQDDataModule> SavedAndLoaded(const TQDDataModule &module)
    {
        const QString path = file(QStringLiteral("kept.ldat8"));
        SaveDataFile(path, &module);
        std::unique_ptr<TQDDataModule> loaded;
        EXPECT_TRUE(LoadDataFile(path, loaded));
        return loaded;
    }

    // The LAS export wizard as it opens on the module, then the file imported.
    std::unique_ptr<TQDDataModule> ThroughLas(TQDDataModule &module)
    {
        const QString path = file(QStringLiteral("again.las"));
        {
            TLASExportFrm wizard;
            wizard.TheList = &module;
            wizard.show();
            wizard.edtLASName->setText(path);
            home.ui.reply(mrOk);
            wizard.pcWizard->setCurrentIndex(wizard.pcWizard->count() - 1);
            ClickWidget(wizard.btnFinish);
            EXPECT_EQ(home.ui.messages().value(home.ui.messages().size() - 1), QStringLiteral("LAS export complete."));
        }
        auto again = std::make_unique<TQDDataModule>();
        ImportLas(path, *again);
        return again;
    }

    // The module on editor pages, exported as a workbook and imported again.
    std::unique_ptr<TQDDataModule> ThroughExcel(const TQDDataModule &module)
    {
        const QString path = file(QStringLiteral("again.xlsx"));
        TGridPages pages;
        TDataEditorDoc doc{pages, {}};
        doc.SetQdData(SavedAndLoaded(module));
        doc.LoadEditor();
        {
            TXLExport exporter(false, false, true, path);
            TBoreList bores;
            auto bore = std::make_unique<TBore>();
            bore->Name = QStringLiteral("B1");
            bore->PopulateBore(doc);
            bores.Add(std::move(bore));
            exporter.AddSETUP(bores);
            for (int p = 0; p < pages.PageCount(); ++p)
                exporter.AddSheet(pages.PageGrid(p), pages.PageCaption(p), QStringLiteral("B1"),
                                  doc.BhValue(bfElevation));
            home.ui.reply(mrNo);
            EXPECT_TRUE(exporter.Finish());
        }
        TXLImport importer(path);
        EXPECT_EQ(importer.Error, "");
        EXPECT_TRUE(importer.ImportSheets());
        auto modules = importer.TakeModules();
        EXPECT_EQ(modules.size(), 1u);
        return modules.empty() ? std::make_unique<TQDDataModule>() : std::move(modules.front());
    }

    ScriptedHome home;
    ShippedLibraries libraries;
    SampleProject project;
    QTemporaryDir dir;
};

TEST_F(UnitsRoundTripTest, LasFilesComeBackWithTheirUnitsDescriptionsAndValues)
{
    struct Case {
        const char *file;
        TUnits unit;
        const char *curve, *curveUnit, *description;
        bool survey;
    } cases[] = {
        {"metric-logs.las", tuMeters, "RHOB", "G/C3", "Bulk Density", false},
        {"feet-location.las", tuFeet, "ILD", "OHMM", "Deep Induction Resistivity", false},
        {"survey-stations.las", tuMeters, "INCL", "DEG", "Survey Inclination", true},
        {"above-ground.las", tuMeters, "COND", "US/CM", "Specific Conductance", false},
        {"legacy-feet.las", tuFeet, "DT", "US/F", "2  SONIC TRANSIT TIME", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        TQDDataModule imported;
        ImportLas(las_test::LasFixture((std::string("units/") + c.file).c_str()), imported, c.survey);
        EXPECT_EQ(ModuleDepthUnit(imported), c.unit);
        EXPECT_EQ(ModuleColumnInfo(imported, QString::fromLatin1(c.curve)),
                  (TColumnInfo{QString::fromLatin1(c.curveUnit), QString::fromLatin1(c.description)}));

        const std::unique_ptr<TQDDataModule> kept = SavedAndLoaded(imported);
        ExpectSameUnitsAndValues(imported, *kept, 0);
        {
            SCOPED_TRACE("LAS export and import");
            ExpectSameUnitsAndValues(*kept, *ThroughLas(*kept), 5.1e-5);
        }
        {
            SCOPED_TRACE("Excel export and import");
            ExpectSameUnitsAndValues(*kept, *ThroughExcel(*kept), 1e-9);
        }
    }
}

TEST_F(UnitsRoundTripTest, TheSamplesComeBackInTheirUnitWithTheirValues)
{
    for (const char *sample : {"MW-3.ldat8", "GB-12.ldat8", "Kestrel-1.ldat8"}) {
        SCOPED_TRACE(sample);
        std::unique_ptr<TQDDataModule> module;
        ASSERT_TRUE(LoadDataFile(QDir(SampleProject::SamplesFolder()).filePath(QString::fromLatin1(sample)), module));
        EXPECT_EQ(ModuleDepthUnit(*module), tuMeters);
        const std::unique_ptr<TQDDataModule> fromExcel = ThroughExcel(*module);
        ExpectSameUnitsAndValues(*module, *fromExcel, 1e-9);
        // A file of depths alone (MW-3 has no column a LAS file holds) imports
        // nothing, and the import says so.
        const bool depthsAlone = QLatin1String(sample) == QLatin1String("MW-3.ldat8");
        if (depthsAlone)
            home.ui.reply(mrOk);
        const std::unique_ptr<TQDDataModule> fromLas = ThroughLas(*module);
        TLASReader written;
        written.SetFilename(file(QStringLiteral("again.las")));
        EXPECT_EQ(written.DepthUnit, tuMeters);
        EXPECT_EQ(written.DataCols.size() <= 1, depthsAlone);
        if (!depthsAlone)
            ExpectSameUnitsAndValues(*module, *fromLas, 5.1e-5);
    }
}

}  // namespace
