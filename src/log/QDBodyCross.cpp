/*
 * Draws, saves and loads two kinds of log column: one plots two curves against each other with
 * fills, the other draws lines across the column. For the plot, loading first fills the members
 * tag by tag, then the base class calls DataLoaded, which works out the automatic ranges that
 * drawing reads. Drawing turns the records of each curve that matter to the page into pixel points
 * and hands them to TQDCrossDraw, which draws both curves together. The line column needs no such
 * preparation: it draws straight from its interval and its records. Pages drawn on several threads
 * share one column, so whatever belongs to a single page stays in local variables while drawing.
 */
#include "log/QDBodyCross.h"

#include "log/QDBodyCurves.h"
#include "log/QDCurveDraw.h"
#include "log/QDReader.h"
#include "log/QDScaleRange.h"
#include "log/QDWriter.h"
#include "shell/TypeDefs.h"

#include <optional>

// ---------------------------------------------------------------------------
// TQDCrossFill
// ---------------------------------------------------------------------------

namespace {

// One curve of a cross plot as the drawing needs it.
struct TCrossCurve {
    // A reference to the column's own bytes, so the struct must not outlive the DrawColumn call
    // that builds it. It is filled by position, and the four doubles in a row would swap without a
    // compiler error if their order changed.
    const QByteArray &Data;
    bool MinLeft;
    double MinVal, MaxVal, DataMin, DataMax;
    bool Linear;
    TScaleStyle ScaleStyle;

    // The automatic range when it has a width, else the manual one.
    std::pair<double, double> Range() const
    {
        // The width is an absolute difference: a curve holding only the value 5 gives 5 to 5,
        // width 0, and falls back to the manual limits. Dividing by such a range would have no
        // meaning.
        if (ScaleStyle == ssAutomatic && std::fabs(DataMax - DataMin) > 1e-7)
            return {DataMin, DataMax};
        return {MinVal, MaxVal};
    }
};

}  // namespace

TQDCrossFill::TQDCrossFill()
{
    FGType = TQDGType::gCrossFill;
}

// Goes over both curves with the same steps. Range() reads the stored results, so this has to run
// again after a change to the records, the scale style, the linear flag or the manual limits.
void TQDCrossFill::UpdateDataRanges()
{
    struct Curve {
        const QByteArray &Data;
        TScaleStyle Style;
        bool Linear;
        double DesignMin, DesignMax;
        // References to the column's members: the loop variable is const, yet assigning through
        // these still changes the column.
        double &DataMin, &DataMax;
    };
    for (const Curve &curve : {Curve{Data1, ScaleStyle_1, Linear_1, MinVal1, MaxVal1, DataMin_1, DataMax_1},
                               Curve{Data2, ScaleStyle_2, Linear_2, MinVal2, MaxVal2, DataMin_2, DataMax_2}}) {
        // The value follows the 8-byte depth in each record, hence offset 8.
        const auto range = PresentValueRange(TRecordView(curve.Data, CurveRecordBytes), 8);
        // A curve without a present value gets 0 to 0 rather than the range of an earlier call.
        curve.DataMin = range ? range->first : 0.0;
        curve.DataMax = range ? range->second : 0.0;
        // For other styles the plain data range stays as found; Range() then ignores it and
        // answers the manual limits.
        if (curve.Style == ssAutomatic)
            AutoScaleOrDesign(curve.DataMin, curve.DataMax, curve.Linear, curve.DesignMin, curve.DesignMax);
    }
}

void TQDCrossFill::DrawColumn(TQDDraw &draw, TRect &r)
{
    const TCrossCurve curves[2] = {
        {Data1, MinLeft1, MinVal1, MaxVal1, DataMin_1, DataMax_1, Linear_1, ScaleStyle_1},
        {Data2, MinLeft2, MinVal2, MaxVal2, DataMin_2, DataMax_2, Linear_2, ScaleStyle_2},
    };
    // The column has one value grid, and it follows curve 1's range and direction even where curve
    // 2 has another scale.
    const auto [min1, max1] = curves[0].Range();
    if (!Grid_On_Top) {
        DrawHorzGrid(draw, HorzGrid, min1, max1, MinLeft1);
        DrawVertGrid(draw, VertGrid);
    }
    TQDCrossDraw cross(draw, *this);
    for (int n = 0; n < 2; ++n) {
        const TCrossCurve &curve = curves[n];
        const auto [lo, hi] = curve.Range();
        // The low end of the scale belongs at start. In a column from pixel 100 to 300, a curve
        // with its minimum on the left runs from 100 to 300, otherwise from 300 to 100.
        const int start = curve.MinLeft ? r.Left : r.Right;
        const int end = curve.MinLeft ? r.Right : r.Left;
        const TRecordView records(curve.Data, CurveRecordBytes);
        // The records are not taken to be in depth order, so the walk may not skip ahead to the
        // page top. Every record counts, absent values too, because an absent value has to reach
        // the drawing as a break instead of being bridged by a line.
        WalkCurvePage(
            records, draw.CurrPage.Top, draw.CurrPage.Base, false, [](int) { return true; },
            [&](int i) {
                // A value its scale cannot show (zero or below on a
                // logarithmic one) breaks the curve, as on a curve column.
                const double value = records.Double(i, 8);
                // Infinity passes IsPresent, which only tests a lower bound, so it needs the
                // separate finite test.
                const bool shown = IsPresent(value) && std::isfinite(value) && (curve.Linear || value > 0.0);
                const TPoint p{shown ? MapToPixel(value, lo, hi, curve.Linear, start, end) : CurveBreakX,
                               draw.DepthToPixels(records.Double(i, 0))};
                n == 0 ? cross.AddPoint_C1(p) : cross.AddPoint_C2(p);
            });
    }
    // One curve with two points is enough to draw; a lone point on each gives no line.
    if (cross.Count_C1() > 1 || cross.Count_C2() > 1)
        cross.DrawCurves();
    if (Grid_On_Top) {
        DrawHorzGrid(draw, HorzGrid, min1, max1, MinLeft1);
        DrawVertGrid(draw, VertGrid);
    }
}

// The base class must write first: it stores its pen under the tag that curve 1's pen uses as
// well, and on loading the later one wins. An empty curve writes no block, so a freshly loaded
// column keeps its empty default.
bool TQDCrossFill::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveBoolean(TQDFlag::qdGridOnTop, Grid_On_Top);
    writer.SaveHorzGrid(HorzGrid);
    writer.SaveVertGrid(VertGrid);
    if (!Data1.isEmpty())
        writer.SaveBlock(TQDFlag::qdData1, Data1);
    writer.SaveString(TQDFlag::qdName, EntName_1);
    writer.SaveBoolean(TQDFlag::qdMinLeft1, MinLeft1);
    writer.SaveFloat(TQDFlag::qdMinValue1, MinVal1);
    writer.SaveFloat(TQDFlag::qdMaxValue1, MaxVal1);
    writer.SaveBoolean(TQDFlag::qdLinear, Linear_1);
    writer.SaveBoolean(TQDFlag::qdPlotLine1, PlotLine_1);
    writer.SavePen(TQDFlag::qdPen, Pen_1);
    writer.SaveBrushStyle(TQDFlag::qdBrushStyle1, BrushStyle_1);
    writer.SaveColor(TQDFlag::qdBrushColor1, BrushColor_1);
    writer.SaveBoolean(TQDFlag::qdLeft2Right, FillLeft2Right_1);
    writer.SaveInteger(TQDFlag::qdStyle, ScaleStyle_1);
    if (!Data2.isEmpty())
        writer.SaveBlock(TQDFlag::qdData2, Data2);
    writer.SaveString(TQDFlag::qdName2, EntName_2);
    writer.SaveBoolean(TQDFlag::qdMinLeft2, MinLeft2);
    writer.SaveFloat(TQDFlag::qdMinValue2, MinVal2);
    writer.SaveFloat(TQDFlag::qdMaxValue2, MaxVal2);
    writer.SaveBoolean(TQDFlag::qdLinear2, Linear_2);
    writer.SaveBoolean(TQDFlag::qdPlotLine2, PlotLine_2);
    writer.SavePen(TQDFlag::qdPen2, Pen_2);
    writer.SaveBrushStyle(TQDFlag::qdBrushStyle2, BrushStyle_2);
    writer.SaveColor(TQDFlag::qdBrushColor2, BrushColor_2);
    writer.SaveBoolean(TQDFlag::qdLeft2Right2, FillLeft2Right_2);
    writer.SaveInteger(TQDFlag::qdStyle2, ScaleStyle_2);
    return result;
}

// Called once for each stored tag; a tag that is absent leaves its member at the default. Scale
// settings and records may come in either order, since the ranges are worked out only after the
// last property.
void TQDCrossFill::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdGridOnTop:
        Grid_On_Top = reader.ReadBoolean();
        break;
    case TQDFlag::qdHorzGrid:
        reader.ReadHorzGrid(HorzGrid);
        break;
    case TQDFlag::qdVertGrid:
        reader.ReadVertGrid(VertGrid);
        break;
    case TQDFlag::qdData1:
        Data1 = reader.ReadBlock();
        break;
    case TQDFlag::qdName:
        EntName_1 = reader.ReadString();
        break;
    case TQDFlag::qdMinLeft1:
        MinLeft1 = reader.ReadBoolean();
        break;
    case TQDFlag::qdMinValue1:
        MinVal1 = reader.ReadFloat();
        break;
    case TQDFlag::qdMaxValue1:
        MaxVal1 = reader.ReadFloat();
        break;
    case TQDFlag::qdLinear:
        Linear_1 = reader.ReadBoolean();
        break;
    case TQDFlag::qdPlotLine1:
        PlotLine_1 = reader.ReadBoolean();
        break;
    // The column's own pen is stored under the same tag before curve 1's: the
    // later one, curve 1's, is what remains.
    case TQDFlag::qdPen:
        reader.ReadPen(Pen_1);
        break;
    case TQDFlag::qdBrushStyle1:
        BrushStyle_1 = reader.ReadBrushStyle();
        break;
    case TQDFlag::qdBrushColor1:
        BrushColor_1 = reader.ReadInteger();
        break;
    case TQDFlag::qdLeft2Right:
        FillLeft2Right_1 = reader.ReadBoolean();
        break;
    case TQDFlag::qdStyle:
        ScaleStyle_1 = TScaleStyle(reader.ReadOrdinal(3));
        break;
    case TQDFlag::qdData2:
        Data2 = reader.ReadBlock();
        break;
    case TQDFlag::qdName2:
        EntName_2 = reader.ReadString();
        break;
    case TQDFlag::qdMinLeft2:
        MinLeft2 = reader.ReadBoolean();
        break;
    case TQDFlag::qdMinValue2:
        MinVal2 = reader.ReadFloat();
        break;
    case TQDFlag::qdMaxValue2:
        MaxVal2 = reader.ReadFloat();
        break;
    case TQDFlag::qdLinear2:
        Linear_2 = reader.ReadBoolean();
        break;
    case TQDFlag::qdPlotLine2:
        PlotLine_2 = reader.ReadBoolean();
        break;
    case TQDFlag::qdPen2:
        reader.ReadPen(Pen_2);
        break;
    case TQDFlag::qdBrushStyle2:
        BrushStyle_2 = reader.ReadBrushStyle();
        break;
    case TQDFlag::qdBrushColor2:
        BrushColor_2 = reader.ReadInteger();
        break;
    case TQDFlag::qdLeft2Right2:
        FillLeft2Right_2 = reader.ReadBoolean();
        break;
    case TQDFlag::qdStyle2:
        ScaleStyle_2 = TScaleStyle(reader.ReadOrdinal(3));
        break;
    // Tags not handled above belong to the base class, such as its frame and records.
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}

// ---------------------------------------------------------------------------
// TQDHorzLIne
// ---------------------------------------------------------------------------

TQDHorzLIne::TQDHorzLIne()
{
    FGType = TQDGType::gHorzLine;
}

// Draws the regular lines first and the record lines after them, so a record line lies on top
// where they meet.
void TQDHorzLIne::DrawColumn(TQDDraw &draw, TRect &r)
{
    Canvas &c = draw.canvas();
    // Shared by the regular lines and by records without a style of their own; the width is scaled
    // to the device each time.
    auto columnPen = [&] {
        c.Pen() = FPen;
        c.Pen().Width = draw.ScalePenWidth(FPen.Width);
    };
    columnPen();
    // Lines are not tested against the page one by one; this clip region cuts them, and it must be
    // released at the end.
    draw.SelectBodyRegion(cBodyBaseDepth);
    // The test for a positive interval also guards the division below.
    if (AutoInterval && Interval > 0.0) {
        // Starts at the multiple of the interval at or above the page top, so lines fall on the
        // same depths on every page. With a top of 103 and an interval of 10 this gives 100, then
        // 110, 120 and so on, up to the page base or the log's total depth, whichever comes first.
        const double first = std::floor(draw.CurrPage.Top / Interval) * Interval;
        ForEachStep(first, std::min(draw.CurrPage.Base, draw.TotalDepth), Interval, [&](double d) {
            const int y = draw.DepthToPixels(d);
            DrawWavyLine(draw, r.Left, y, r.Right, y, LineAmp);
        });
    }
    const TRecordView records = Records();
    for (int i = 0; i < records.Count(); ++i) {
        // Text line i belongs to record i, so both lists must keep the same order.
        const QString style = TextLine(i);
        double amplitude = LineAmp;
        if (style.isEmpty()) {
            // Needed for each unstyled record, because the record before it may have left its own
            // pen on the canvas.
            columnPen();
        } else {
            LType line;
            line.SetLine(style);
            c.Pen().Style = line.Style;
            c.Pen().Color = line.Color;
            c.Pen().Width = draw.ScalePenWidth(line.Width);
            amplitude = line.WavAmp;
        }
        // The two depths are converted separately, so a line slopes when they differ: 100 on the
        // left and 102 on the right falls by two depth units across the column.
        DrawWavyLine(draw, r.Left, draw.DepthToPixels(records.Double(i, 0)), r.Right,
                     draw.DepthToPixels(records.Double(i, 8)), amplitude);
    }
    draw.UnselectClipRegion();
}

// Only the settings of the regular lines are written here; records and their style texts are left
// to the base class.
bool TQDHorzLIne::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveBoolean(TQDFlag::qdAuto, AutoInterval);
    writer.SaveFloat(TQDFlag::qdInterval, Interval);
    writer.SaveFloat(TQDFlag::qdWaveAmp, LineAmp);
    return result;
}

void TQDHorzLIne::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdAuto:
        AutoInterval = reader.ReadBoolean();
        break;
    case TQDFlag::qdInterval:
        Interval = reader.ReadFloat();
        break;
    case TQDFlag::qdWaveAmp:
        LineAmp = reader.ReadFloat();
        break;
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}
