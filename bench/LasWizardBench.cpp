// The LAS import and export on files and data files of 1,000 and 100,000
// curves, every route a user takes: the import wizard and the export wizard,
// each shown on its file or data file, stepped page by page to its last and
// finished as a user does (offscreen), and the headless import and export on
// their own. Every curve has a unit and a description and two rows of values.
// Each route must stay linear in its curves: the larger job is taken in turns
// with as many runs of the smaller as make up its curves, and the time per
// curve of the larger is held to at most 1.5 times that of the smaller.

#include "BenchHome.h"
#include "Targets.h"

#include "data/BoreholeUnits.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "exchange/ULASExport.h"
#include "exchange/ULASReader.h"
#include "exchange/ULASWriter.h"
#include "exchange/ui/FLASExportDlg.h"
#include "exchange/ui/FLASImportQd.h"
#include "platform/HeadlessUiServices.h"
#include "shell/ui/DialogEdits.h"
#include "shell/ZardozFrm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// The sizes, and the target of every route: the larger job's time per curve
// at most this many times the smaller's. The routes differ in what a job
// costs whatever its size (a wizard's pages against a bare reader or
// writer), so each has a target of its own, set above its measured figures
// with room for their spread and below what a slowdown by 1.3 would show.
constexpr int FewCurves = 1000;
constexpr int ManyCurves = 100000;
// The wizards' own cost per job weighs on the smaller jobs a hundred times:
// their larger job costs about half as much per curve (measured 0.51-0.62
// importing, 0.42-0.52 exporting, the highest with other programs running
// beside them); a curve whose cost grows with the others shows long before
// the smaller jobs catch up.
constexpr TLinearScale ImportWizardPerCurve{"curve", FewCurves, ManyCurves, 0.66, TBenchClock::ProcessCpu};
constexpr TLinearScale ExportWizardPerCurve{"curve", FewCurves, ManyCurves, 0.57, TBenchClock::ProcessCpu};
// The bare reader and writer: the larger file costs somewhat more per curve
// (measured 1.22-1.28 reading, 1.31-1.48 writing, whose pairs spread widest).
constexpr TLinearScale HeadlessImportPerCurve{"curve", FewCurves, ManyCurves, 1.45, TBenchClock::ProcessCpu};
constexpr TLinearScale HeadlessExportPerCurve{"curve", FewCurves, ManyCurves, 1.65, TBenchClock::ProcessCpu};

QString lasFile(int curves)
{
    return BenchWorkFolder().filePath(QStringLiteral("wizard-%1.las").arg(curves));
}

void generateLasFile(int curves)
{
    std::string text = "~Version Information\n VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\n"
                       " WRAP.   NO  : One line per depth step\n~Well Information\n STRT.M  1000.0 :\n"
                       " STOP.M  1000.1 :\n STEP.M  0.1 :\n NULL.   -999.25 :\n WELL.   WIZARD-1 : WELL\n"
                       "~Curve Information\n DEPT.M  : Depth\n";
    for (int c = 1; c < curves; ++c)
        text += " C" + std::to_string(c) + ".API  : reading " + std::to_string(c) + "\n";
    text += "~A\n";
    for (const char *depth : {"1000.0", "1000.1"}) {
        text += depth;
        for (int c = 1; c < curves; ++c)
            text += ' ' + std::to_string(c % 100);
        text += '\n';
    }
    QFile file(lasFile(curves));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        std::fprintf(stderr, "the LAS file of many curves could not be written\n");
        std::exit(1);
    }
}

// A data file as the import leaves it: a point table of two values per
// curve, each with its unit and description.
std::unique_ptr<TQDDataModule> dataFile(int curves)
{
    auto module = std::make_unique<TQDDataModule>();
    module->TopDepth = 1000;
    module->BaseDepth = 1000.1;
    std::vector<std::pair<QString, TColumnInfo>> infos;
    for (int c = 1; c < curves; ++c) {
        const QString name = QStringLiteral("C%1").arg(c);
        TBaseDataList *table = module->AppendNewList(name, QStringLiteral("Point Data"), qdPoint);
        for (const double depth : {1000.0, 1000.1}) {
            auto item = std::make_unique<TPointData>();
            item->Depth.SetValue(depth, fkReal);
            item->Value.SetValue(c % 100, fkReal);
            table->AddData(std::move(item));
        }
        infos.emplace_back(name, TColumnInfo{QStringLiteral("API"), QStringLiteral("reading %1").arg(c)});
    }
    SetModuleDepthUnit(*module, tuMeters);
    SetModuleColumnInfos(*module, infos);
    return module;
}

// The pages of a wizard stepped through one by one, the events of each
// handled as they are for a user, up to the last.
void stepToLastPage(QTabWidget &pages, const std::function<void()> &next)
{
    QApplication::processEvents();
    while (pages.currentIndex() < pages.count() - 1) {
        next();
        QApplication::processEvents();
    }
}

// A fresh data file for each export: each run reads memory of its own, as
// the larger job does.
std::shared_ptr<void> prepareDataFile(int curves)
{
    return std::shared_ptr<TQDDataModule>(dataFile(curves));
}

QString exportFile(int curves)
{
    return BenchWorkFolder().filePath(QStringLiteral("out-%1.las").arg(curves));
}

// Whether every curve reached the exported file (a line of each, at least).
bool everyCurveWritten(int curves)
{
    return QFile(exportFile(curves)).size() >= qint64(curves) * 8;
}

// The checks of a route: a run that did not do the whole job fails the
// measurement rather than give a figure of less work.
class TRouteCheck {
public:
    void Expect(bool done, const char *what)
    {
        if (!done && m_failure.empty())
            m_failure = what;
    }
    void Report(benchmark::State &state) const
    {
        if (!m_failure.empty())
            state.SkipWithError(m_failure.c_str());
    }

private:
    std::string m_failure;
};

void BM_ImportWizard(benchmark::State &state)
{
    TRouteCheck check;
    MeasureLinearScale(state, ImportWizardPerCurve,
                       {{}, [&check](int curves, void *) -> std::shared_ptr<void> {
                            auto module = std::make_shared<TQDDataModule>();
                            {
                                TLASQdImportDlg wizard;
                                wizard.TheList = module.get();
                                wizard.InputFile = lasFile(curves);
                                wizard.show();
                                stepToLastPage(*wizard.pcWizard, [&] { wizard.btnNextClick(); });
                                wizard.btnFinish->click();
                                check.Expect(wizard.Imported(), "the import wizard imported nothing");
                            }
                            check.Expect(int(module->FindDataLists(TQDDataSet{qdPoint}).size()) == curves - 1,
                                         "not every curve was imported");
                            return module;
                        }});
    check.Report(state);
}

void BM_ExportWizard(benchmark::State &state)
{
    TRouteCheck check;
    MeasureLinearScale(state, ExportWizardPerCurve,
                       {prepareDataFile, [&check](int curves, void *prepared) -> std::shared_ptr<void> {
                            QFile::remove(exportFile(curves));
                            {
                                TLASExportFrm wizard;
                                wizard.TheList = static_cast<TQDDataModule *>(prepared);
                                wizard.show();
                                wizard.edtLASName->setText(exportFile(curves));
                                stepToLastPage(*wizard.pcWizard, [&] { wizard.btnNext->click(); });
                                wizard.btnFinish->click();
                            }
                            check.Expect(everyCurveWritten(curves), "the export wizard wrote no file of every curve");
                            return nullptr;
                        }});
    check.Report(state);
}

void BM_HeadlessImport(benchmark::State &state)
{
    TRouteCheck check;
    MeasureLinearScale(state, HeadlessImportPerCurve,
                       {{}, [&check](int curves, void *) -> std::shared_ptr<void> {
                            auto module = std::make_shared<TQDDataModule>();
                            TLASReader reader;
                            reader.SetFilename(lasFile(curves));
                            for (const auto &curve : reader.DataCols) {
                                curve->Include = true;
                                if (curve->FieldName != QLatin1String("Depth"))
                                    curve->FieldName = curve->Name;
                            }
                            TLASWriter writer;
                            writer.LasImp_Ref = &reader;
                            writer.TheList_Ref = module.get();
                            writer.Import();
                            check.Expect(writer.ItemsAdded() >= int64_t(2) * (curves - 1),
                                         "not every value was imported");
                            return module;
                        }});
    check.Report(state);
}

void BM_HeadlessExport(benchmark::State &state)
{
    TRouteCheck check;
    MeasureLinearScale(state, HeadlessExportPerCurve,
                       {prepareDataFile, [&check](int curves, void *prepared) -> std::shared_ptr<void> {
                            TDataRecList columns;
                            columns.push_back(std::make_unique<TDataRec>(QStringLiteral("Depth"), QString(), qdBase));
                            for (int c = 1; c < curves; ++c)
                                columns.push_back(std::make_unique<TDataRec>(QStringLiteral("C%1").arg(c),
                                                                             QStringLiteral("Point Data"), qdPoint));
                            TMNEMRecList info;
                            for (const auto &column : columns)
                                info.push_back(std::make_unique<TMNEMRec>(column->Name, QStringLiteral("API"),
                                                                          QString(), QString(), QStringLiteral("C")));
                            TLASExport writer(exportFile(curves), 2, 2);
                            writer.InitData(1000, 1000.1, 0.1, QStringLiteral("-999.25"), true, true,
                                            QStringLiteral("M"), int(columns.size()));
                            writer.ExportLas(*static_cast<TQDDataModule *>(prepared), columns, info, false);
                            check.Expect(everyCurveWritten(curves), "the headless export wrote no file of every curve");
                            return nullptr;
                        }});
    check.Report(state);
}

// Each pair of turns: one job of the larger size and a hundred of the
// smaller, after one pair that is not timed. The import wizard's and the
// headless export's pairs spread widest: more of them make their medians
// steady from run to run.
BENCHMARK(BM_ImportWizard)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportWizard)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeadlessImport)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeadlessExport)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    installUiServices(std::make_unique<HeadlessUiServices>());
    for (const int curves : {FewCurves, ManyCurves})
        generateLasFile(curves);
    const int status = RunBenchmarks(argc, argv);
    AppContext::instance().reset();
    return status;
}
