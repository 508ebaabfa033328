// The typed grid on a point page of 1,000,000 rows (Depth and two value
// columns), as the data editor shows a long log:
// - BM_GridPageMemory: resident bytes of the string grid against the data module
//   holding the same rows (two point tables of a million items), with the
//   ratio grid_per_module (the target is below 3);
// - BM_GridPageOpen: a view is made over the filled page and painted once;
// - BM_GridPageScroll: one page down and its repaint;
// - their targets, as ratios to Qt's bare table view over a bare model of the
//   same page, taken in turns: BM_GridShowAgainstBareView and
//   BM_GridScrollAgainstBareView.
// Run it in its own process, offscreen.

#include "BenchHome.h"
#include "PaintedWindow.h"
#include "Targets.h"

#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "shell/HXStrings.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <memory>
#include <string>

namespace {

constexpr int Rows = 1000000;

// Resident bytes of the process: the data module's items come from pools of
// mapped pages that the heap statistics do not see. Freed heap memory is given
// back first, so the growth is what the new objects hold.
size_t ResidentBytes()
{
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

double DepthAt(int row)
{
    return 100.0 + row * 0.01;
}

double ValueAt(int row, int column)
{
    return std::round((50 + 40 * std::sin(row * 0.001 * (column + 1))) * 1000) / 1000;
}

void FillPointModule(TQDDataModule &module)
{
    for (int column = 0; column < 2; ++column) {
        TBaseDataList *table =
            module.AddNewList(QStringLiteral("Value %1").arg(column + 1), QStringLiteral("Logs"), qdPoint);
        table->SetCapacity(Rows);
        for (int row = 0; row < Rows; ++row) {
            auto item = std::make_unique<TPointData>();
            item->Depth.SetValue(DepthAt(row), fkReal);
            item->Value.SetValue(ValueAt(row, column), fkReal);
            table->AddData(std::move(item));
        }
    }
}

// The page as the point loader lays it out: a title row, then one row per depth.
void FillPointPage(TStringGrid &grid)
{
    TGridUpdate update(grid);
    grid.SetColCount(3);
    grid.SetRowCount(Rows + 1);
    grid.SetCell(0, 0, QStringLiteral("Depth"));
    grid.SetCell(1, 0, QStringLiteral("Value 1"));
    grid.SetCell(2, 0, QStringLiteral("Value 2"));
    for (int c = 0; c < 3; ++c)
        grid.SetColTypes(c, ctNumber);
    const TFormatSettings &local = LocalFormatSettings();
    for (int row = 0; row < Rows; ++row) {
        grid.SetCell(0, row + 1, FloatToStr(DepthAt(row), local));
        grid.SetCell(1, row + 1, FloatToStr(ValueAt(row, 0), local));
        grid.SetCell(2, row + 1, FloatToStr(ValueAt(row, 1), local));
    }
    grid.SetModified(false);
}

void BM_GridPageMemory(benchmark::State &state)
{
    for (auto _ : state) {
        const size_t start = ResidentBytes();
        auto module = std::make_unique<TQDDataModule>();
        FillPointModule(*module);
        const size_t moduleBytes = ResidentBytes() - start;
        const size_t beforeGrid = ResidentBytes();
        auto grid = std::make_unique<TStringGrid>();
        FillPointPage(*grid);
        const size_t gridBytes = ResidentBytes() - beforeGrid;
        state.counters["module_MB"] = double(moduleBytes) / 1e6;
        state.counters["grid_MB"] = double(gridBytes) / 1e6;
        state.counters["grid_per_module"] = double(gridBytes) / double(moduleBytes);
    }
}
BENCHMARK(BM_GridPageMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GridPageOpen(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<TStringGrid>();
        FillPointPage(*page);
        state.ResumeTiming();
        // The view takes the filled page's cells over, as a loaded page does.
        auto grid = std::make_unique<TBaseGrid>();
        {
            TGridUpdate update(grid->Grid());
            grid->Grid().SetColCount(page->ColCount());
            grid->Grid().SetRowCount(page->RowCount());
        }
        state.PauseTiming();
        // Copying the texts is the loader's work, not the view's.
        {
            TGridUpdate update(grid->Grid());
            for (int c = 0; c < page->ColCount(); ++c)
                for (int r = 0; r < page->RowCount(); ++r)
                    grid->Grid().SetCell(c, r, page->Cell(c, r));
        }
        page.reset();
        state.ResumeTiming();
        grid->resize(600, 800);
        const bool painted = ShowUntilPainted(*grid, *grid->viewport());
        state.PauseTiming();
        RequirePainted(state, "the page", painted ? 1 : 0);
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridPageOpen)->Iterations(3)->Unit(benchmark::kMillisecond);

// Shown at the size of the page as a user sees it, up to its first paint.
bool ShowAndPaint(QTableView &view)
{
    view.resize(600, 800);
    return ShowUntilPainted(view, *view.viewport());
}

// One page down and its repaint (the window shown and painted before).
void PageDown(QTableView &view)
{
    QScrollBar *bar = view.verticalScrollBar();
    const int next = bar->value() + bar->pageStep();
    bar->setValue(next > bar->maximum() ? 0 : next);
    view.viewport()->repaint();
}

void BM_GridPageScroll(benchmark::State &state)
{
    auto grid = std::make_unique<TBaseGrid>();
    FillPointPage(grid->Grid());
    grid->resize(600, 800);
    if (!ShowUntilPainted(*grid, *grid->viewport())) {
        state.SkipWithError("the page was not painted");
        return;
    }
    const TPaintCount paints(*grid->viewport());
    for (auto _ : state)
        PageDown(*grid);
    if (paints.Paints() < state.iterations())
        state.SkipWithError("a page down was not painted");
}
BENCHMARK(BM_GridPageScroll)->Unit(benchmark::kMillisecond);

// The floor of the view: Qt's own table view over a bare model of the same
// page's texts, at the same size.
class TBareCellsModel : public QAbstractTableModel {
public:
    explicit TBareCellsModel(const TStringGrid &page) : m_page(page) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_page.RowCount(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_page.ColCount(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_page.Cell(index.column(), index.row())) : QVariant();
    }

private:
    const TStringGrid &m_page;
};

struct TBareView {
    explicit TBareView(const TStringGrid &page) : Model(page) { View.setModel(&Model); }
    TBareCellsModel Model;
    QTableView View;
};

// The targets, each against the bare view on the same page, taken in turns:
// a filled page of a million rows shown up to its first paint, and paged
// down with its repaint. Measured 2.2-2.3x (the headers' default sizes set
// once, not on every column width) and 0.68-0.75x; a view 1.3x slower fails
// both.
constexpr double kOpenTarget = 2.7;
constexpr double kScrollTarget = 0.85;

const TStringGrid &SharedPage()
{
    static const std::unique_ptr<TStringGrid> page = [] {
        auto filled = std::make_unique<TStringGrid>();
        FillPointPage(*filled);
        return filled;
    }();
    return *page;
}

std::unique_ptr<TBaseGrid> FilledGrid()
{
    auto grid = std::make_unique<TBaseGrid>();
    FillPointPage(grid->Grid());
    return grid;
}

void BM_GridShowAgainstBareView(benchmark::State &state)
{
    std::unique_ptr<TBaseGrid> grid = FilledGrid();
    auto bare = std::make_unique<TBareView>(SharedPage());
    bool painted = true;
    MeasureAgainstFloor(
        state, {"Showing a page of a million rows", "Qt's bare table view", kOpenTarget},
        [&] { painted = ShowAndPaint(*grid) && painted; }, [&] { painted = ShowAndPaint(bare->View) && painted; },
        [&] {
            grid = FilledGrid();
            bare = std::make_unique<TBareView>(SharedPage());
        });
    RequirePainted(state, "a page", painted ? 1 : 0);
}
BENCHMARK(BM_GridShowAgainstBareView)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_GridScrollAgainstBareView(benchmark::State &state)
{
    std::unique_ptr<TBaseGrid> grid = FilledGrid();
    TBareView bare(SharedPage());
    if (!ShowAndPaint(*grid) || !ShowAndPaint(bare.View)) {
        state.SkipWithError("a page was not painted");
        return;
    }
    const TPaintCount ourPaints(*grid->viewport());
    const TPaintCount barePaints(*bare.View.viewport());
    int unpainted = 0;
    const auto pageDownPainted = [&unpainted](QTableView &view, const TPaintCount &paints) {
        const int before = paints.Paints();
        PageDown(view);
        unpainted += paints.Paints() == before;
    };
    MeasureAgainstFloor(
        state, {"Paging down a page of a million rows", "Qt's bare table view", kScrollTarget},
        [&] { pageDownPainted(*grid, ourPaints); }, [&] { pageDownPainted(bare.View, barePaints); });
    if (unpainted > 0)
        state.SkipWithError((std::to_string(unpainted) + " pages down were not painted").c_str());
}
BENCHMARK(BM_GridScrollAgainstBareView)->Iterations(101)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
