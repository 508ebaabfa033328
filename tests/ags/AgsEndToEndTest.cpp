// The AGS sample from file to compiled log: the Harrowgate Bridge file (AGS 4
// and AGS 3) imported through the wizard with the sample's template, one
// borehole per location, each compiled with the geotechnical AGS design,
// whose lithology, description, sample and SPT columns must all get data.

#include "ags/AgsWizardTestSupport.h"

#include "ags/AgsTableProposal.h"
#include "compile/CompileHeaderItems.h"
#include "compile/DataCompile.h"
#include "data/DataLists.h"
#include "data/IntervalText.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "log/QDBaseList.h"
#include "log/QDBodyCurves.h"
#include "log/QDBodyDescription.h"
#include "log/QDBodyItems.h"
#include "log/QDBodyLithology.h"
#include "support/RecordingCanvas.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"

#include <QPushButton>
#include <QTableWidget>

using agswizard::AgsWizardTest;

namespace {

// The geotechnical AGS design of the samples. Until the samples are made
// with it, the GB-12 design with its tables renamed as the AGS design names
// them stands in.
bool LoadAgsDesign(TldBaseList &design)
{
    const QString agsDesign = agswizard::Shipped(QStringLiteral("Samples/GeotechnicalAGS.LDFX8"));
    if (QFileInfo::exists(agsDesign))
        return design.LoadFromXMLFile(agsDesign);
    if (!design.LoadFromXMLFile(agswizard::Shipped(QStringLiteral("Samples/Geotechnical1.LDFX8"))))
        return false;
    const std::pair<const char *, const char *> renamed[] = {{"Strata", "GEOL"},
                                                             {"SPT N", "ISPT_NVAL"},
                                                             {"Samples", "SAMP"}};
    for (TldBase *item : design)
        for (const auto &[from, to] : renamed)
            if (item->EntName == QLatin1String(from))
                item->EntName = QString::fromLatin1(to);
    return true;
}

template <class Column>
const Column *Find(const TQDBaseList &log)
{
    for (int i = 0; i < log.Count(); ++i)
        if (const auto *column = dynamic_cast<const Column *>(log.Items(i)))
            return column;
    return nullptr;
}

class AgsEndToEndTest : public AgsWizardTest, public ::testing::WithParamInterface<int> {
protected:
    AgsEndToEndTest()
    {
        DNA().Inches = true;
        ScreenMetrics::setScreenPpi(96);
        SetCompileMeasureCanvas(std::make_unique<RecordingCanvas>(96));
    }
    bool Ags4() const { return GetParam() == 4; }
};

// Every borehole of the sample as it must come in, and compiled with the
// AGS design: each of its columns draws the location's rows.
void ExpectTheSampleCompiles(const std::vector<std::unique_ptr<TQDDataModule>> &boreholes)
{
    ASSERT_EQ(boreholes.size(), harrowgate::Locations().size());
    TldBaseList design(true);
    ASSERT_TRUE(LoadAgsDesign(design));
    for (size_t b = 0; b < boreholes.size(); ++b) {
        const harrowgate::Location &location = harrowgate::Locations()[b];
        TQDDataModule &borehole = *boreholes[b];
        EXPECT_EQ(borehole.Name, QString::fromLatin1(location.id));
        EXPECT_DOUBLE_EQ(borehole.Easting, location.easting);
        EXPECT_DOUBLE_EQ(borehole.Northing, location.northing);
        EXPECT_DOUBLE_EQ(borehole.Elevation, location.ground);
        EXPECT_DOUBLE_EQ(borehole.BaseDepth, location.depth);

        TQDCompiler compiler(borehole, design, LogCompileSettingsOf(DNA()),
                             QString::fromLatin1(location.id) + QStringLiteral(".ldat8"), nullptr);
        ASSERT_TRUE(compiler.Process()) << location.id;
        const std::unique_ptr<TQDBaseList> log = compiler.TakeLog();
        ASSERT_NE(log, nullptr);

        const auto *lithology = Find<TQDLithologyPattern>(*log);
        ASSERT_NE(lithology, nullptr);
        EXPECT_EQ(lithology->Records().Count(), int(location.strata.size())) << location.id;

        const auto *description = Find<TQDLithologyDescription>(*log);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->Records().Count(), int(location.strata.size())) << location.id;

        const auto *spt = Find<TQDHistogram>(*log);
        ASSERT_NE(spt, nullptr);
        EXPECT_EQ(spt->Records().Count(), int(location.spt.size())) << location.id;

        const auto *samples = Find<TQDSymbolColumn>(*log);
        ASSERT_NE(samples, nullptr);
        EXPECT_EQ(samples->Records().Count(), int(location.samples.size())) << location.id;
    }
}

TEST_P(AgsEndToEndTest, TheSampleImportsIntoTwoBoreholesThatCompileWithTheAgsDesign)
{
    const QString file = WriteSample(Ags4());
    const QString templateFile = work.filePath(QStringLiteral("Harrowgate-Bridge-Template.xml"));
    harrowgate::Template(Ags4(), QString())->SaveToFile(templateFile);

    Choose(file);
    ChooseTemplate(templateFile);
    wizard->pmSummaryClick();
    ASSERT_TRUE(wizard->btnImport()->isEnabled());
    wizard->btnImport()->click();
    ASSERT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_TRUE(wizard->FailedGroups().isEmpty()) << wizard->FailedGroups().join(u',').toStdString();
    EXPECT_TRUE(home.ui.messages().isEmpty()) << home.ui.messages().join(u'\n').toStdString();
    ExpectTheSampleCompiles(wizard->TakeBoreholes());
}

// With the AGS design open and no template, the wizard proposes what the
// design draws: the user only clicks Import.
TEST_P(AgsEndToEndTest, WithTheAgsDesignOpenTheSampleNeedsNoTemplate)
{
    TldBaseList design(true);
    ASSERT_TRUE(LoadAgsDesign(design));
    wizard->SetDesignTables(AgsDesignTables(design));
    Choose(WriteSample(Ags4()));
    wizard->pmSummaryClick();
    wizard->btnImport()->click();
    ASSERT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_TRUE(wizard->FailedGroups().isEmpty()) << wizard->FailedGroups().join(u',').toStdString();
    EXPECT_TRUE(home.ui.messages().isEmpty()) << home.ui.messages().join(u'\n').toStdString();
    ExpectTheSampleCompiles(wizard->TakeBoreholes());
}

// With neither a template nor a design, the strata still come in with the
// lithology keyword the file carries beside the standard's headings.
TEST_P(AgsEndToEndTest, WithoutTemplateOrDesignTheStrataKeepTheirLithology)
{
    Choose(WriteSample(Ags4()));
    TfrAGSFieldMap *geol = Frame(QStringLiteral("GEOL"));
    ASSERT_NE(geol, nullptr);
    EXPECT_EQ(geol->cbQdDataType()->currentText(), QStringLiteral("Lithology"));
    const QTableWidget *grid = geol->grdMappedFields();
    QString keywordField;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == QLatin1String("GEOL_QKEY"))
            keywordField = grid->item(r, 2) ? grid->item(r, 2)->text() : QString();
    EXPECT_EQ(keywordField, QStringLiteral("Lithology"));

    wizard->pmSummaryClick();
    wizard->btnImport()->click();
    ASSERT_EQ(wizard->result(), QDialog::Accepted);
    const std::vector<std::unique_ptr<TQDDataModule>> boreholes = wizard->TakeBoreholes();
    ASSERT_EQ(boreholes.size(), harrowgate::Locations().size());
    for (size_t b = 0; b < boreholes.size(); ++b) {
        const std::vector<harrowgate::Stratum> &strata = harrowgate::Locations()[b].strata;
        const std::vector<TBaseDataList *> lists = boreholes[b]->FindDataLists({qdLithology});
        ASSERT_EQ(lists.size(), 1u);
        ASSERT_EQ(lists[0]->Count(), int(strata.size()));
        for (size_t s = 0; s < strata.size(); ++s)
            EXPECT_EQ(static_cast<const TLithologyData *>(lists[0]->Items(int(s)))->Key,
                      QString::fromLatin1(strata[s].keyword));
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, AgsEndToEndTest, ::testing::Values(4, 3),
                         [](const auto &info) { return "Ags" + std::to_string(info.param); });

}  // namespace
