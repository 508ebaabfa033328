// The design window offscreen at 96 pixels per inch, 1280 x 800 pixels, with
// all six sections shown:
//   OpenLargestSample  opening the largest sample design and painting every section;
//   DragBodyColumn     one repaint of the body while a body column is dragged over it;
//   Open500Items       opening a design of 500 items (the sample's items repeated)
//                      and painting every section.
//
// Run from the build: build/bin/DesignWindowBench (the samples and libraries
// are staged beside it in share/quendal8).

#include "BenchHome.h"
#include "SampleCommands.h"

#include "design/ldBaseList.h"
#include "design/ldItemClasses.h"
#include "designer/ui/SectionSurface.h"
#include "designer/ui/VertLogDesign.h"
#include "platform/AppContext.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Setup shared by the three benchmarks: the samples' folder, the path of the largest design in it
// and the path of a 500-item design made from that one. QUENDAL_HOME must be set before the first
// construction, because home is read from it ahead of the constructor's body.
struct Fixture {
    const QDir home{qEnvironmentVariable("QUENDAL_HOME")};
    QString largest;
    QString big;

    Fixture()
    {
        // Has to precede the folder scan below, which looks for the sample designs in home.
        UseShippedSamples(home);
        ScreenMetrics::setScreenPpi(96);
        TDNA &dna = DNA();
        dna.CreatePreviews = false;
        // PaintAll asks the window for the surface of each of these six sections.
        dna.TitlePageEnabled = dna.Header1PageEnabled = dna.Header2PageEnabled = dna.BodyPageEnabled =
            dna.Footer1PageEnabled = dna.Footer2PageEnabled = true;
        // Starting at -1 lets even an empty file be chosen; among files of equal size the first
        // one listed stays.
        qint64 size = -1;
        for (const QFileInfo &info : home.entryInfoList({QStringLiteral("*.LDFX8")}, QDir::Files))
            if (info.size() > size) {
                size = info.size();
                largest = info.filePath();
            }
        big = home.filePath(QStringLiteral("Five hundred.LDFX8"));
        // Comes after the scan, since it reads the largest design and its own output must not
        // compete for that place.
        MakeBigDesign();
    }

    // The largest sample's items repeated, a little lower each round, up to 500 items.
    void MakeBigDesign()
    {
        TldController c;
        c.OList->LoadFromXml(XmlDoc::fromFile(largest), &c);
        // Taken before anything is added, so later rounds copy only the loaded items and never the
        // copies.
        const int original = c.OList->Count();
        // An empty design would never reach 500, hence the test on original. With 120 items that
        // can all be copied, rounds 1 to 3 bring the count to 480 and round 4 stops after 20 more.
        for (int round = 1; c.OList->Count() < 500 && original > 0; ++round) {
            for (int i = 0; i < original && c.OList->Count() < 500; ++i) {
                const TldBase &source = *(*c.OList)[i];
                std::unique_ptr<TldBase> copy = CreateItemOfKind(source.ldID, c.OList.get(), &c, source.LocID);
                if (!copy)
                    continue;
                copy->Assign(source);
                copy->Location = source.Location;
                // Body items keep the source's location; the others move down by 50 a round, so a
                // copy from round 3 lies 150 below its source.
                if (source.LocID != liBody)
                    copy->Location = copy->Location.Offset(0, 50 * round);
                c.OList->Add(copy.release());
            }
        }
        if (!c.SaveFile(big, true))
            std::fprintf(stderr, "The 500-item design was not written\n");
    }
};

// Built on the first call. The benchmarks make that call before their timed loops, so the scan and
// the writing of the big design are not measured.
Fixture &Shared()
{
    static Fixture fixture;
    return fixture;
}

std::unique_ptr<TLogDesignVertFrm> NewWindow()
{
    auto window = std::make_unique<TLogDesignVertFrm>();
    window->resize(1280, 800);
    window->show();
    // Handles the events that showing the window has queued, so that they do not run later inside
    // a timed stretch.
    QApplication::processEvents();
    return window;
}

void PaintAll(TLogDesignVertFrm &window)
{
    // repaint() paints before it returns, whereas update() would only queue the work and let it
    // escape the timing.
    for (TDesigner d : {dTitle, dHeader1, dHeader2, dBody, dFooter1, dFooter2})
        window.Surface(d)->repaint();
}

// Times only the opening and painting: each pass gets a new window, built and destroyed while the
// clock is paused.
void OpenAndPaint(benchmark::State &state, const QString &file)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto window = NewWindow();
        state.ResumeTiming();
        window->OpenLogDesign(file);
        PaintAll(*window);
        state.PauseTiming();
        state.counters["items"] = window->OList().Count();
        window->SetModified(false);
        window.reset();
        // The clock must be running again when the pass ends, as the library stops it itself after
        // the last one.
        state.ResumeTiming();
    }
}

void OpenLargestSample(benchmark::State &state)
{
    OpenAndPaint(state, Shared().largest);
}

void Open500Items(benchmark::State &state)
{
    OpenAndPaint(state, Shared().big);
}

void DragBodyColumn(benchmark::State &state)
{
    auto window = NewWindow();
    window->OpenLogDesign(Shared().largest);
    window->Set_Designer(dBody);
    TldController &c = window->Controller();
    TldBase *column = nullptr;
    // There is no break, so the last body item in the list is the one dragged.
    for (TldBase *item : window->OList())
        if (item->LocID == liBody)
            column = item;
    if (!column) {
        state.SkipWithError("no body column");
        return;
    }
    TSectionSurface &body = *window->Surface(dBody);
    const TRect r = column->GetScreenBounds();
    const TPoint start{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    // The button goes down once, before the loop, and comes up after it; each pass is thus one
    // move within a single drag, plus one repaint.
    c.MouseDown(*column, mbLeft, 0, start);
    int step = 0;
    for (auto _ : state) {
        // Sweeps from -100 to 99 pixels around the start and then jumps back: step 0 gives -100,
        // step 100 gives 0, step 200 gives -100 again. Successive moves therefore never repeat a
        // position.
        const int dx = (step++ % 200) - 100;
        c.MouseMove(*column, ssLeft, {start.X + dx, start.Y});
        body.repaint();
    }
    c.MouseUp(*column, mbLeft, 0, start);
    state.counters["body items"] = int(body.Model().ZOrder().size());
}

BENCHMARK(OpenLargestSample)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
// Without a fixed iteration count the library chooses one and may call the function several times,
// each call opening its own window.
BENCHMARK(DragBodyColumn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Open500Items)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
