// The LAS import and export on files and data files of 1,000 and 100,000
// curves, every route a user takes: the import wizard and the export wizard,
// each shown on its file or data file, stepped to its last page and finished
// as a user does (offscreen), and the headless export on its own (the
// headless import is measured by LasBench). Every curve has a unit and a
// description and two rows of values. Reports the time per curve; the time
// per curve of the larger is held to at most 1.5 times that of the smaller,
// as every route must stay linear in its curves.

#include "BenchHome.h"
#include "Targets.h"

#include "data/BoreholeUnits.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "exchange/ULASExport.h"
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

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// The wizards are driven once per size, so the time per curve at the larger
// size is set against the one kept from the smaller size of the same run.
struct TPerCurve {
    int Smaller;
    double Target;
};
constexpr TPerCurve PerCurve{1000, 1.5};

void ReportTimePerCurve(benchmark::State &state, const TPerCurve &scale, const std::string &route, int curves,
                        double seconds)
{
    const double perCurve = seconds / double(std::max<int64_t>(1, state.iterations())) / curves;
    state.counters["per_curve_us"] = perCurve * 1e6;
    // Each route is set against itself.
    const std::string reference = route + ": the time per curve at " + std::to_string(scale.Smaller) + " curves";
    if (curves == scale.Smaller)
        KeepFigure(reference, perCurve);
    else
        ReportRatio(state, "At " + std::to_string(curves) + " curves, the time per curve", perCurve, reference,
                    scale.Target);
}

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

double secondsSince(std::chrono::steady_clock::time_point began)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void BM_ImportWizard(benchmark::State &state)
{
    const int curves = int(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        auto module = std::make_unique<TQDDataModule>();
        const auto began = std::chrono::steady_clock::now();
        {
            TLASQdImportDlg wizard;
            wizard.TheList = module.get();
            wizard.InputFile = lasFile(curves);
            wizard.show();
            QApplication::processEvents();
            while (wizard.pcWizard->currentIndex() < wizard.pcWizard->count() - 1)
                wizard.btnNextClick();
            wizard.btnFinish->click();
            if (!wizard.Imported())
                state.SkipWithError("the import wizard imported nothing");
        }
        seconds += secondsSince(began);
        if (int(module->FindDataLists(TQDDataSet{qdPoint}).size()) != curves - 1)
            state.SkipWithError("not every curve was imported");
        state.PauseTiming();
        module.reset();
        state.ResumeTiming();
    }
    ReportTimePerCurve(state, PerCurve, "the import wizard", curves, seconds);
}

void BM_ExportWizard(benchmark::State &state)
{
    const int curves = int(state.range(0));
    const auto module = dataFile(curves);
    const QString out = BenchWorkFolder().filePath(QStringLiteral("wizard-out.las"));
    double seconds = 0;
    for (auto _ : state) {
        QFile::remove(out);
        const auto began = std::chrono::steady_clock::now();
        {
            TLASExportFrm wizard;
            wizard.TheList = module.get();
            wizard.show();
            QApplication::processEvents();
            wizard.edtLASName->setText(out);
            wizard.pcWizard->setCurrentIndex(wizard.pcWizard->count() - 1);
            wizard.btnFinish->click();
        }
        seconds += secondsSince(began);
        if (QFile(out).size() < curves * 8)
            state.SkipWithError("the export wizard wrote no file of every curve");
    }
    ReportTimePerCurve(state, PerCurve, "the export wizard", curves, seconds);
}

void BM_HeadlessExport(benchmark::State &state)
{
    const int curves = int(state.range(0));
    const auto module = dataFile(curves);
    const QString out = BenchWorkFolder().filePath(QStringLiteral("headless-out.las"));
    double seconds = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        TDataRecList columns;
        columns.push_back(std::make_unique<TDataRec>(QStringLiteral("Depth"), QString(), qdBase));
        for (int c = 1; c < curves; ++c)
            columns.push_back(
                std::make_unique<TDataRec>(QStringLiteral("C%1").arg(c), QStringLiteral("Point Data"), qdPoint));
        TMNEMRecList info;
        for (const auto &column : columns)
            info.push_back(std::make_unique<TMNEMRec>(column->Name, QStringLiteral("API"), QString(), QString(),
                                                      QStringLiteral("C")));
        TLASExport writer(out, 2, 2);
        writer.InitData(1000, 1000.1, 0.1, QStringLiteral("-999.25"), true, true, QStringLiteral("M"),
                        int(columns.size()));
        writer.ExportLas(*module, columns, info, false);
        seconds += secondsSince(began);
    }
    ReportTimePerCurve(state, PerCurve, "the headless export", curves, seconds);
}

// The smaller first: its time per curve is the reference of the larger.
BENCHMARK(BM_ImportWizard)->Arg(1000)->ArgName("curves")->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportWizard)->Arg(100000)->ArgName("curves")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportWizard)->Arg(1000)->ArgName("curves")->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportWizard)->Arg(100000)->ArgName("curves")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeadlessExport)
    ->Arg(1000)
    ->ArgName("curves")
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_HeadlessExport)
    ->Arg(100000)
    ->ArgName("curves")
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    installUiServices(std::make_unique<HeadlessUiServices>());
    for (const int curves : {1000, 100000})
        generateLasFile(curves);
    const int status = RunBenchmarks(argc, argv);
    AppContext::instance().reset();
    return status;
}
