// The curve columns of the deep-well sample drawn on page pictures. A curve
// is drawn one polyline a run, each pixel row cut to the points that change
// the picture; that must give the very pixels of its points joined one
// segment at a time, on a page at the log's own scale and on a page holding
// the whole well (several samples to a pixel row), at print resolution
// (wide pens) and at proof resolution (thin pens).

#include "compile/DataCompile.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "log/LVHeader.h"
#include "log/QDBaseList.h"
#include "log/QDBodyCurves.h"
#include "log/QDDraw.h"
#include "platform/PainterCanvas.h"

#include "support/SampleProject.h"
#include "support/ShippedLibraries.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <memory>
#include <optional>
#include <vector>

namespace {

struct PageCase {
    const char *what;
    int dpi;
    double top;  // metres
    double base;
    double metresPerInch;
};

// The sample's curves lie between 400 and 1800 m, a sample every 0.25 m: at
// the log's own scale a sample every few pixel rows, the whole well on five
// inches of a page four to eight samples to a row.
const PageCase kPages[] = {
    {"the log's own scale at 300 dpi", 300, 1000, 1090, 10},
    {"the whole well at 300 dpi", 300, 400, 1800, 280},
    {"the log's own scale at 150 dpi", 150, 1000, 1090, 10},
    {"the whole well at 150 dpi", 150, 400, 1800, 280},
};

void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.what;
}

// A letter page picture with a body of the case's depths from half an inch down.
struct PagePicture {
    explicit PagePicture(const PageCase &c)
        : image(MulDiv(8500, c.dpi, 1000), MulDiv(11000, c.dpi, 1000), QImage::Format_RGB32), canvas(image)
    {
        image.fill(Qt::white);
        canvas.SetDpi(c.dpi, c.dpi);
        draw.fCanvas = &canvas;
        draw.fDPI = c.dpi;
        draw.ScreenPPI = 96;
        draw.YScale = c.metresPerInch;
        draw.StartDepth = 400;
        draw.TotalDepth = 1800;
        draw.CurrPage.Top = c.top;
        draw.CurrPage.Base = c.base;
        draw.CurrPage.BodyStart = 0.5;
        draw.CurrPage.BodyEnd = 0.5 + (c.base - c.top) / c.metresPerInch;
        draw.CurrPageRect = {0, 0, image.width(), image.height()};
        draw.SetBodyClipRegions(draw.CurrPageRect);
        draw.CurrPageBodyTop = draw.BodyRect.Top;
        draw.CurrPageBodyBase = std::min(draw.BodyRect.Bottom, draw.DepthToPixels(draw.TotalDepth));
    }
    ~PagePicture() { draw.DeleteBodyClipRegions(); }

    QImage image;
    PainterCanvas canvas;
    TQDDraw draw;
};

class SampleCurvePixels : public ::testing::TestWithParam<PageCase> {
protected:
    void SetUp() override
    {
        const QDir samples(SampleProject::SamplesFolder());
        ASSERT_TRUE(LoadDataFile(samples.filePath(QStringLiteral("Kestrel-1.ldat8")), data));
        ASSERT_TRUE(design.LoadFromXMLFile(samples.filePath(QStringLiteral("DeepWell1.LDFX8"))));
        TQDCompiler compiler(*data, design, LogCompileSettingsOf(DNA()),
                             samples.filePath(QStringLiteral("Kestrel-1.ldat8")), nullptr);
        ASSERT_TRUE(compiler.Process());
        log = compiler.TakeLog();
    }

    // The curve columns whose points the test can work out: one scale over
    // the whole log, values beyond it not wrapped.
    std::vector<TQDCurve *> Curves() const
    {
        std::vector<TQDCurve *> curves;
        for (int i = 0; i < log->Count(); ++i) {
            auto *curve = dynamic_cast<TQDCurve *>(log->Items(i));
            if (curve && curve->ScaleStyle != ssTable && curve->WrapStyle <= 1 && curve->Style == 0 &&
                curve->Pen().Style == psSolid && !curve->TrueDepth)
                curves.push_back(curve);
        }
        return curves;
    }

    TestHome home;
    ShippedLibraries libraries;
    std::unique_ptr<TQDDataModule> data;
    TldBaseList design{true};
    std::unique_ptr<TQDBaseList> log;
};

// Every point of the page joined to the next by its own line, the way the
// curve column feeds them: absent values break the line, values beyond the
// scale are pinned to its edge when the wrap style says so.
void StrokeSegmentBySegment(const TQDCurve &curve, TQDDraw &draw)
{
    const TScaleValue s = curve.Segments(draw).Rows.front();
    const TRect column = curve.ColumnRect(draw);
    const int xMin = curve.LeftMin ? column.Left : column.Right;
    const int xMax = curve.LeftMin ? column.Right : column.Left;
    const TRecordView records = curve.Records();
    std::vector<std::optional<TPoint>> points;
    WalkCurvePage(
        records, draw.CurrPage.Top, draw.CurrPage.Base, true,
        [&](int i) { return curve.BreakCurve || IsPresent(records.Double(i, 8)); },
        [&](int i) {
            const double value = records.Double(i, 8);
            const int y = draw.DepthToPixels(records.Double(i, 0));
            if (!IsPresent(value) || (!curve.Linear && value <= 0))
                points.push_back(std::nullopt);
            else if (curve.WrapStyle == 1 && value >= s.Max)
                points.push_back(TPoint{xMax, y});
            else if (curve.WrapStyle == 1 && value <= s.Min)
                points.push_back(TPoint{xMin, y});
            else
                points.push_back(TPoint{MapToPixel(value, s.Min, s.Max, curve.Linear, xMin, xMax), y});
        });
    Canvas &canvas = draw.canvas();
    canvas.Pen() = TPen{curve.Pen().Color, draw.ScalePenWidth(curve.Pen().Width), psSolid, pmCopy};
    draw.SelectBodyRegion(cBodyBaseDepth);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (!points[i] || !points[i + 1])
            continue;
        canvas.MoveTo(points[i]->X, points[i]->Y);
        canvas.LineTo(points[i + 1]->X, points[i + 1]->Y);
    }
    draw.UnselectClipRegion();
}

TEST_P(SampleCurvePixels, OnePolylineARunGivesThePixelsOfEverySegment)
{
    const PageCase &page = GetParam();
    const std::vector<TQDCurve *> curves = Curves();
    ASSERT_FALSE(curves.empty());
    for (TQDCurve *curve : curves) {
        // Nothing drawn over the curve, so that only the curve's own pixels differ.
        curve->Legend.enabled = false;
        curve->Grid_On_Top = false;

        PagePicture drawn(page);
        curve->Draw(drawn.draw);

        // The column without its line, then the line one segment at a time.
        PagePicture reference(page);
        const TPen pen = curve->Pen();
        curve->Pen().Style = psClear;
        curve->Draw(reference.draw);
        curve->Pen() = pen;
        PagePicture bare(page);
        curve->Pen().Style = psClear;
        curve->Draw(bare.draw);
        curve->Pen() = pen;
        StrokeSegmentBySegment(*curve, reference.draw);

        const TRect column = curve->ColumnRect(drawn.draw);
        EXPECT_TRUE(reference.image != bare.image) << "the curve at x " << column.Left << " draws no line";
        EXPECT_TRUE(drawn.image == reference.image)
            << "the curve at x " << column.Left << ".." << column.Right << " differs";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, SampleCurvePixels, ::testing::ValuesIn(kPages));

}  // namespace
