// Drawing the body of a large compiled log: 20 curve columns of 100,000
// samples each, a lithology column of 2,000 intervals and their description
// column, paged at 1:240 (20 feet to the inch, about 40 pages). Reports the
// time to draw one page at 96 and at 300 pixels per inch and all pages at 96,
// with the process's peak memory; and one page of a curve of a million
// samples, drawn by the column and segment by segment.
#include "log/LVHeader.h"
#include "log/QDBaseList.h"
#include "log/QDBodyCurves.h"
#include "log/QDBodyDescription.h"
#include "log/QDBodyLithology.h"
#include "log/QDDraw.h"
#include "platform/AppContext.h"
#include "platform/PainterCanvas.h"
#include "resources/Key99.h"
#include "resources/PatLineGx.h"
#include "resources/PatternXML.h"
#include "shell/QdDna.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include "BenchHome.h"

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr double kBaseDepth = 8000.0;  // feet
constexpr int kSamples = 100000;
constexpr int kCurves = 20;
constexpr int kIntervals = 2000;

// A pattern of two diagonal strokes per tile.
void AddStrokePattern(TPatternList &patterns)
{
    TPattern *pattern = patterns.Add(std::make_unique<TPattern>());
    for (int offset : {0, 750}) {
        auto line = std::make_unique<TPatLine>(pattern);
        line->AddPoint({offset, 0});
        line->AddPoint({offset + 750, 1500});
        pattern->Add(std::move(line));
    }
}

struct BigLog {
    BigLog()
    {
        AppContext::instance().reset();
        TDNAStartup startup;
        startup.ExecutablePath = qEnvironmentVariable("QUENDAL_HOME") + QStringLiteral("/bin/quendal");
        startup.ScreenSize = QSize(1600, 1200);
        AppContext::instance().install(std::make_unique<TDNA>(startup));

        log = std::make_unique<TQDBaseList>(true);
        TLVHeader &h = log->Header();
        h.PageStyle = psPaged;
        h.PageWidth = 8500;
        h.PageHeight = 11000;
        h.marginX = h.marginY = 0;
        h.YScale = 20.0;  // 1:240
        h.TopDepth = 0.0;
        h.BaseDepth = kBaseDepth;
        h.Report = false;
        h.HeaderMargin = 0.5;
        h.PatternFactor = 1.0;
        h.Page1Header = h.PageMidHeader = h.PageNHeader = hNone;
        h.Page1Footer = h.PageMidFooter = h.PageNFooter = fNone;
        h.PatternList->Add(std::make_unique<TPattern>());  // pattern 0: none
        AddStrokePattern(*h.PatternList);
        const char *keywords[] = {"SAND", "CLAY", "SILT", "GRAVEL", "LIME"};
        for (int k = 0; k < 5; ++k)
            h.KeyWordList->AddKeyWord(QString::fromLatin1(keywords[k]), 1, 2 + k, 0xE0F0FF - k * 0x101010, 0, 100, true,
                                      1, 1.0, true);

        int x = 250;
        for (int c = 0; c < kCurves; ++c, x += 300) {
            auto curve = std::make_unique<TQDCurve>();
            curve->SetRect({x, 0, x + 300, 1000});
            curve->Border = true;
            curve->Linear = true;
            curve->LeftMin = true;
            curve->MaxVal = 100;
            curve->Data.reserve(qsizetype(kSamples) * TQDCurve::RecordBytes);
            for (int i = 0; i < kSamples; ++i) {
                const double depth = kBaseDepth * i / kSamples;
                const double value = 50 + 40 * std::sin(i * 0.013 * (c + 1)) + 8 * std::sin(i * 0.9);
                AppendDoubles(curve->Data, {depth, value});
            }
            log->Add(std::move(curve));
        }
        auto lithology = std::make_unique<TQDLithologyPattern>();
        lithology->SetRect({x, 0, x + 500, 1000});
        lithology->Border = true;
        auto description = std::make_unique<TQDLithologyDescription>();
        description->SetRect({x + 500, 0, x + 2000, 1000});
        description->Border = true;
        description->PlotKeyword = description->PlotDescription = description->DrawLines = true;
        description->AutoOffset = true;
        description->IntTop = description->IntBase = true;
        description->IntSeparator = QStringLiteral(" - ");
        for (int i = 0; i < kIntervals; ++i) {
            const double top = kBaseDepth * i / kIntervals;
            const double base = kBaseDepth * (i + 1) / kIntervals;
            const QString keyword = QString::fromLatin1(keywords[(i * 7) % 5]);
            AppendDoubles(lithology->Data, {top, base, 0});
            lithology->DText << keyword;
            lithology->Contacts << QString();
            AppendDoubles(description->Data, {top, base, 0});
            description->DText
                << keyword << QStringLiteral("grey fine grained sandstone with thin shale partings, unit %1").arg(i);
            description->Contacts << QString();
        }
        log->Add(std::move(lithology));
        log->Add(std::move(description));

        pages = std::make_unique<TLVPages>(log->Header());
        pages->CalculatePages();
    }

    // Draws page index i at the resolution on a page picture.
    void DrawPage(int i, PainterCanvas &canvas, TQDDraw &draw)
    {
        draw.CurrPage = (*pages)[i];
        draw.CurrPageRect = {0, 0, draw.PageWidthP(), draw.PageHeightP()};
        draw.CurrPageBodyTop = draw.DepthToPixels(draw.CurrPage.Top);
        draw.CurrPageBodyBase = draw.DepthToPixels(std::min(draw.CurrPage.Base, draw.TotalDepth));
        log->Draw(draw);
        benchmark::DoNotOptimize(canvas.PenPos());
    }

    std::unique_ptr<TQDBaseList> log;
    std::unique_ptr<TLVPages> pages;
};

BigLog &TheLog()
{
    static BigLog *log = new BigLog;  // built once for every benchmark of the run
    return *log;
}

struct PageSurface {
    explicit PageSurface(int dpi)
        : image(MulDiv(8500, dpi, 1000), MulDiv(11000, dpi, 1000), QImage::Format_RGB32), canvas(image)
    {
        image.fill(Qt::white);
        canvas.SetDpi(dpi, dpi);
        draw.fCanvas = &canvas;
        draw.SetFromHeader(TheLog().log->Header());
        draw.fDPI = dpi;
        draw.ScreenPPI = 96;
    }
    QImage image;
    PainterCanvas canvas;
    TQDDraw draw;
};

void ReportMemory(benchmark::State &state)
{
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["pages"] = TheLog().pages->Count();
}

// A page of a log already on show: the description heights at this
// resolution are known from an earlier page.
void OnePage(benchmark::State &state)
{
    BigLog &log = TheLog();
    PageSurface surface(int(state.range(0)));
    const int middle = log.pages->Count() / 2;
    log.DrawPage(0, surface.canvas, surface.draw);
    for (auto _ : state)
        log.DrawPage(middle, surface.canvas, surface.draw);
    ReportMemory(state);
}
BENCHMARK(OnePage)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond);

// The first page at a resolution: every description of the log is measured
// once (the layout of a page depends on all blocks above it).
void FirstPage(benchmark::State &state)
{
    BigLog &log = TheLog();
    const int dpi = int(state.range(0));
    const int middle = log.pages->Count() / 2;
    for (auto _ : state) {
        state.PauseTiming();
        // A resolution the log has not been drawn at yet.
        PageSurface surface(dpi + int(state.iterations() % 2));
        state.ResumeTiming();
        log.DrawPage(middle, surface.canvas, surface.draw);
    }
    ReportMemory(state);
}
BENCHMARK(FirstPage)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(4);

void AllPages(benchmark::State &state)
{
    BigLog &log = TheLog();
    PageSurface surface(96);
    log.DrawPage(0, surface.canvas, surface.draw);
    for (auto _ : state)
        for (int i = 0; i < log.pages->Count(); ++i)
            log.DrawPage(i, surface.canvas, surface.draw);
    ReportMemory(state);
}
BENCHMARK(AllPages)->Unit(benchmark::kMillisecond);

// One curve page of a log whose samples lie 0.08 feet apart, the log being
// 100,000 or 1,000,000 samples long: samples beyond the page cost nothing.
void CurvePageOfALongerLog(benchmark::State &state)
{
    TheLog();  // the settings
    const int samples = int(state.range(0));
    TQDCurve curve;
    curve.SetRect({250, 0, 550, 1000});
    curve.Linear = true;
    curve.MaxVal = 100;
    for (int i = 0; i < samples; ++i)
        AppendDoubles(curve.Data, {i * 0.08, 50 + 40 * std::sin(i * 0.013)});
    PageSurface surface(96);
    TQDDraw &draw = surface.draw;
    draw.CurrPage.Top = 4000;
    draw.CurrPage.Base = 4200;
    draw.CurrPage.BodyStart = 0.5;
    draw.CurrPage.BodyEnd = 10.5;
    draw.TotalDepth = samples * 0.08;
    draw.CurrPageRect = {0, 0, draw.PageWidthP(), draw.PageHeightP()};
    draw.SetBodyClipRegions(draw.CurrPageRect);
    for (auto _ : state)
        curve.Draw(draw);
    draw.DeleteBodyClipRegions();
}
BENCHMARK(CurvePageOfALongerLog)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// One page of a curve whose samples lie closer than the page's pixel rows,
// as a logging tool's curve of a million samples gives it (91,000 samples on
// the page): drawn by the curve column, which draws each run as one polyline
// and keeps of the samples on one pixel row only those that change the
// picture; and beside it every sample joined to the next by a line of its
// own, which gives the same pixels. Arguments: the
// resolution (150: thin pens, 300: wide ones) and the way (0: the column's,
// 1: segment by segment).
void DenseCurvePage(benchmark::State &state)
{
    TheLog();  // the settings
    const int dpi = int(state.range(0));
    const bool bySegment = state.range(1) != 0;
    constexpr int samples = 1000000;
    constexpr double step = 0.011;  // feet
    TQDCurve curve;
    curve.SetRect({250, 0, 2250, 1000});
    curve.Linear = true;
    curve.LeftMin = true;
    curve.MaxVal = 100;
    for (int i = 0; i < samples; ++i)
        AppendDoubles(curve.Data, {i * step, 50 + 30 * std::sin(i * 0.0007) + 15 * std::sin(i * 0.37)});
    PageSurface surface(dpi);
    TQDDraw &draw = surface.draw;
    draw.CurrPage.Top = 4000;
    draw.CurrPage.Base = 5000;
    draw.CurrPage.BodyStart = 0.5;
    draw.CurrPage.BodyEnd = 10.5;
    draw.YScale = 100;
    draw.TotalDepth = samples * step;
    draw.CurrPageRect = {0, 0, draw.PageWidthP(), draw.PageHeightP()};
    draw.SetBodyClipRegions(draw.CurrPageRect);
    curve.Draw(draw);  // places the column
    const TRect column = curve.ColumnRect(draw);

    std::vector<TPoint> points;
    const TRecordView records = curve.Records();
    WalkCurvePage(
        records, draw.CurrPage.Top, draw.CurrPage.Base, true, [](int) { return true; },
        [&](int i) {
            points.push_back({MapToPixel(records.Double(i, 8), 0, 100, true, column.Left, column.Right),
                              draw.DepthToPixels(records.Double(i, 0))});
        });
    Canvas &canvas = surface.canvas;
    for (auto _ : state) {
        if (!bySegment) {
            curve.Draw(draw);
            continue;
        }
        canvas.Pen() = TPen{curve.Pen().Color, draw.ScalePenWidth(curve.Pen().Width), psSolid, pmCopy};
        draw.SelectBodyRegion(cBodyBaseDepth);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            canvas.MoveTo(points[i].X, points[i].Y);
            canvas.LineTo(points[i + 1].X, points[i + 1].Y);
        }
        draw.UnselectClipRegion();
    }
    draw.DeleteBodyClipRegions();
    state.SetLabel(bySegment ? "segment by segment" : "the curve column");
    state.counters["samples_on_page"] = double(points.size());
}
BENCHMARK(DenseCurvePage)
    ->Args({150, 0})
    ->Args({150, 1})
    ->Args({300, 0})
    ->Args({300, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const BenchHome home;  // the log built once for all benchmarks is never freed; its home goes
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
