/*
 * Stores, loads and draws the design samples of a one-curve column and a two-curve cross plot.
 * Saving and loading run from one table of XML children per class, and loading then puts reversed
 * scales in order. Drawing plots no data: it works from fixed schematic outlines, and the order of
 * its steps decides what covers what, with the grids under or over the curves as Grid_On_Top says.
 * With a controller, both Draw methods first have it update the ldHLegend header items of their
 * table names.
 */
#include "design/ldCurveColumns.h"

#include "design/ldColumnForms.h"
#include "resources/DrawingTools.h"
#include "resources/HSVColorConversion.h"

#include <utility>

namespace {

// The colours name ColorForm because TColor is an integer, which would otherwise be kept as a
// plain number. WrapStyle, TrueDepth, VertDip, Rounding, ScaleStyle and BreakCurve are only
// stored; the sample does not show them, and Linear reaches only the legend. Style keeps the low
// byte of the integer read, so 256 is read as 0.
const auto kCurveChildren = std::to_array<TldChildForm<TldCurve>>({
    EntNameChild<TldCurve>(),
    GroupChild<TldCurve>(),
    Child<TldCurve, "BACKGROUND", &TldCurve::Background, ColorForm>(),
    Child<TldCurve, "Border", &TldCurve::Border>(),
    Child<TldCurve, "PEN", &TldCurve::ldPen>(),
    Child<TldCurve, "LEFTMIN", &TldCurve::MinLeft>(),
    Child<TldCurve, "MIN", &TldCurve::MinVal>(),
    Child<TldCurve, "MAX", &TldCurve::MaxVal>(),
    Child<TldCurve, "LINEAR", &TldCurve::Linear>(),
    Child<TldCurve, "ONTOP", &TldCurve::Grid_On_Top>(),
    Child<TldCurve, "HORZGRID", &TldCurve::HorzGrid>(),
    Child<TldCurve, "VERTGRID", &TldCurve::VertGrid>(),
    Child<TldCurve, "WRAP", &TldCurve::WrapStyle>(),
    Child<TldCurve, "STYLE", &TldCurve::Style>(),
    Child<TldCurve, "SIZE", &TldCurve::Symbol_size>(),
    Child<TldCurve, "INDEX", &TldCurve::Symbol_num>(),
    Child<TldCurve, "COLOR", &TldCurve::Symbol_color, ColorForm>(),
    Child<TldCurve, "LEGEND", &TldCurve::Legend>(),
    Child<TldCurve, "VALUECOLOR", &TldCurve::ValColor>(),
    Child<TldCurve, "MINCOLOR", &TldCurve::MinColor, ColorForm>(),
    Child<TldCurve, "MAXCOLOR", &TldCurve::MaxColor, ColorForm>(),
    Child<TldCurve, "VERT_COLOR", &TldCurve::Vertical>(),
    Child<TldCurve, "L2R", &TldCurve::FillLeft2Right>(),
    Child<TldCurve, "TRUEDEPTH", &TldCurve::TrueDepth>(),
    Child<TldCurve, "VERTDIP", &TldCurve::VertDip>(),
    Child<TldCurve, "ROUND", &TldCurve::Rounding>(),
    Child<TldCurve, "SCALE", &TldCurve::ScaleStyle>(),
    Child<TldCurve, "BREAK", &TldCurve::BreakCurve>(),
});

// The table names go through TableNameForm, so blanks around them are dropped on reading. The
// read-only names at the end fill the same fields as MIN and MAX, so a design loaded with LEFT_1
// is saved with MIN_1.
const auto kCrossChildren = std::to_array<TldChildForm<TldCrossFill>>({
    Child<TldCrossFill, "Border", &TldCrossFill::Border>(),
    Child<TldCrossFill, "ONTOP", &TldCrossFill::Grid_On_Top>(),
    Child<TldCrossFill, "HORZGRID", &TldCrossFill::HorzGrid>(),
    Child<TldCrossFill, "VERTGRID", &TldCrossFill::VertGrid>(),
    Child<TldCrossFill, "BRUSH", &TldCrossFill::MidBrush>(),

    Child<TldCrossFill, "ENTNAME_1", &TldCrossFill::EntName_1, TableNameForm>(),
    Child<TldCrossFill, "GROUP_1", &TldCrossFill::Group1>(),
    Child<TldCrossFill, "LEFTMIN_1", &TldCrossFill::MinLeft1>(),
    Child<TldCrossFill, "MIN_1", &TldCrossFill::MinVal1>(),
    Child<TldCrossFill, "MAX_1", &TldCrossFill::MaxVal1>(),
    Child<TldCrossFill, "LINEAR_1", &TldCrossFill::Linear_1>(),
    Child<TldCrossFill, "LINE_1", &TldCrossFill::PlotLine_1>(),
    Child<TldCrossFill, "PEN_1", &TldCrossFill::ldPen_1>(),
    Child<TldCrossFill, "BRUSH_1", &TldCrossFill::ldBrush_1>(),
    Child<TldCrossFill, "L2R_1", &TldCrossFill::FillLeft2Right_1>(),
    Child<TldCrossFill, "SCALE_1", &TldCrossFill::ScaleStyle_1>(),

    Child<TldCrossFill, "ENTNAME_2", &TldCrossFill::EntName_2, TableNameForm>(),
    Child<TldCrossFill, "GROUP_2", &TldCrossFill::Group2>(),
    Child<TldCrossFill, "LEFTMIN_2", &TldCrossFill::MinLeft2>(),
    Child<TldCrossFill, "MIN_2", &TldCrossFill::MinVal2>(),
    Child<TldCrossFill, "MAX_2", &TldCrossFill::MaxVal2>(),
    Child<TldCrossFill, "LINEAR_2", &TldCrossFill::Linear_2>(),
    Child<TldCrossFill, "LINE_2", &TldCrossFill::PlotLine_2>(),
    Child<TldCrossFill, "PEN_2", &TldCrossFill::ldPen_2>(),
    Child<TldCrossFill, "BRUSH_2", &TldCrossFill::ldBrush_2>(),
    Child<TldCrossFill, "L2R_2", &TldCrossFill::FillLeft2Right_2>(),
    Child<TldCrossFill, "SCALE_2", &TldCrossFill::ScaleStyle_2>(),

    // Older versions named the scale ends by the column edges.
    ReadOnlyChild<TldCrossFill, "LEFT_1", &TldCrossFill::MinVal1>(),
    ReadOnlyChild<TldCrossFill, "RIGHT_1", &TldCrossFill::MaxVal1>(),
    ReadOnlyChild<TldCrossFill, "LEFT_2", &TldCrossFill::MinVal2>(),
    ReadOnlyChild<TldCrossFill, "RIGHT_2", &TldCrossFill::MaxVal2>(),
});

// Blocks (3) are left out because Draw builds their steps itself. A style above 5 matches no test,
// so such a column shows only its grids, legend and frame.
bool CurveStyleDrawsLine(uint8_t style)
{
    return style == 0 || style == 1 || style == 4 || style == 5;
}

bool CurveStyleDrawsSymbols(uint8_t style)
{
    return style == 1 || style == 2 || style == 5;
}

// Sets pen and brush in full, since the steps before it leave them as their last drawing needed;
// the clear brush keeps the sample inside the frame visible.
void DrawFrame(Canvas &ACanvas, const TRect &R)
{
    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Color = clBlack;
    ACanvas.Pen().Width = 0;
    ACanvas.Brush().Style = bsClear;
    ACanvas.Rectangle(R);
}

// A region painted with a brush, unless the brush is clear.
void PaintRegion(Canvas &ACanvas, const QRegion &region, const TldBrush &brush)
{
    if (brush.Style == bsClear)
        return;
    ACanvas.Brush().Style = brush.Style;
    ACanvas.Brush().Color = brush.Color;
    ACanvas.FillRegion(region);
}

}  // namespace

// ===========================================================================
// Shared by the curve sample and the curve legend
// ===========================================================================
void DrawCurveSampleSymbols(Canvas &ACanvas, std::span<const TPoint> points, uint8_t symbol, uint8_t size, TColor color)
{
    if (symbol >= CurveSymbolCount)
        return;
    // Half the size, rounded up to even, is the distance from the point to each side: size 2 gives
    // 1, then 2, a box 4 wide; size 5 gives 2, also 4 wide; size 6 gives 3, then 4, a box 8 wide.
    int h = size / 2;
    if (h % 2 == 1)
        ++h;
    for (const TPoint &p : points)
        DrawCurveSymbol(ACanvas, color, {p.X - h, p.Y - h, p.X + h, p.Y + h}, TCurveSymbol(symbol), false);
}

// ===========================================================================
// TldCurve
// ===========================================================================
TldCurve::TldCurve(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID) : TldBody(AParent, Cntrlr, ALocID)
{
    ldID = ldCurve;
    ldPen.MakePen(psSolid, clBlue, 0, 0);
    Background = clRed;
}

bool TldCurve::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "CURVE", kCurveChildren);
}

bool TldCurve::LoadFromXML(XmlElement inode)
{
    const bool located = LoadItemElement(*this, inode, kCurveChildren);
    // Tested after all children are read, as it needs three of them. With 100 to 0 and MinLeft
    // set, the scale becomes 0 to 100 with low values on the right, so 100 stays at the left edge.
    // A reversed scale with MinLeft false is left as read.
    if (MinLeft && MinVal > MaxVal) {
        std::swap(MinVal, MaxVal);
        MinLeft = false;
    }
    return located;
}

void TldCurve::Draw(Canvas &ACanvas, const TRect &R)
{
    if (Controller)
        Controller->UpdateHeaderItemByNameAnType(EntName, {ldHLegend});
    const int clipBottom = IsOwnCanvas(ACanvas) ? BoundsRect().Height() : R.Bottom;
    const std::array<TPoint, 12> P = TCurvePoly(R, FillLeft2Right).poly;
    auto drawGrids = [&] {
        HorzGrid.DrawGrid(R, ACanvas, MinVal, MaxVal, MinLeft);
        VertGrid.DrawGrid(R, ACanvas);
    };

    if (!Grid_On_Top)
        drawGrids();
    if (Style == 4 || Style == 5) {
        ACanvas.Brush().Style = bsSolid;
        ACanvas.Brush().Color = Background;
        if (ValColor) {
            TDrawHSV ramp(ACanvas, MinColor, MaxColor, R.Right - R.Left, true);
            if (Vertical)
                ramp.DrawPolygonVertical(P, R);
            else
                ramp.DrawPolygon(P, R);
        } else {
            // No outline from the polygon: styles 4 and 5 get their line from DrawStyledPolyline
            // below.
            ACanvas.Pen().Style = psClear;
            ACanvas.Polygon(P);
        }
    }
    if (CurveStyleDrawsLine(Style))
        DrawStyledPolyline(P, clipBottom, ACanvas, ldPen.Style, ldPen.Color, ldPen.Width);
    if (CurveStyleDrawsSymbols(Style))
        DrawCurveSampleSymbols(ACanvas, std::span(P).first(11), Symbol_num, Symbol_size, Symbol_color);
    // Each pair of points becomes a run across at the old depth, then one down at the new value:
    // (10,0) to (30,20) goes by way of (30,0). The phase is shared by all runs so that a dash
    // pattern carries on round the corners.
    if (Style == 3) {
        int phase = 0;
        for (size_t i = 1; i < P.size(); ++i) {
            DrawStyledLine(P[i - 1].X, P[i - 1].Y, P[i].X, P[i - 1].Y, clipBottom, phase, ACanvas, ldPen.Style,
                           ldPen.Color, ldPen.Width);
            DrawStyledLine(P[i].X, P[i - 1].Y, P[i].X, P[i].Y, clipBottom, phase, ACanvas, ldPen.Style, ldPen.Color,
                           ldPen.Width);
        }
    }
    if (Grid_On_Top)
        drawGrids();
    if (Legend.enabled)
        Legend.DrawLegend(ACanvas, R, MaxVal, MinVal, Linear, MinLeft);
    if (Border)
        DrawFrame(ACanvas, R);
}

// ===========================================================================
// TldCrossFill
// ===========================================================================
TldCrossFill::TldCrossFill(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBody(AParent, Cntrlr, ALocID)
{
    ldID = ldCrossFill;
    ldPen_1.MakePen(psSolid, clBlue, 0, 0);
    ldPen_2.MakePen(psSolid, clGreen, 0, 0);
}

bool TldCrossFill::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "CROSSPLOT", kCrossChildren);
}

bool TldCrossFill::LoadFromXML(XmlElement inode)
{
    const bool located = LoadItemElement(*this, inode, kCrossChildren);
    // Each curve is ordered by itself. Unlike in TldCurve, the flag is inverted whatever it was,
    // so each value keeps its edge: 100 to 0 with MinLeft1 false becomes 0 to 100 with MinLeft1
    // true, and 0 is at the left both times.
    if (QD8) {
        auto order = [](double &minVal, double &maxVal, bool &minLeft) {
            if (minVal > maxVal) {
                std::swap(minVal, maxVal);
                minLeft = !minLeft;
            }
        };
        order(MinVal1, MaxVal1, MinLeft1);
        order(MinVal2, MaxVal2, MinLeft2);
    }
    return located;
}

// The first and last points sit on the edge the fill starts from, which closes the outline against
// it; the eleven between follow the curve. A width of 200 gives a = 20, so the first inner point
// of curve 1 is 60 from the left edge and that of curve 2 is 60 from the right, whatever the fill
// direction. Depths go down in steps of 20, with the last inner point set on the bottom edge.
std::array<TPoint, 13> TldCrossFill::SamplePolygon(int curve, const TRect &R) const
{
    const int a = (R.Right - R.Left) / 10;
    const int T = R.Top, B = R.Bottom, L = R.Left, Rt = R.Right;
    const bool fromLeft = curve == 1 ? FillLeft2Right_1 : FillLeft2Right_2;
    std::array<TPoint, 13> p;
    p[0] = fromLeft ? TPoint{L, T} : TPoint{Rt, T};
    p[12] = fromLeft ? TPoint{L, B} : TPoint{Rt, B};
    // The x offsets of the inner points, in tenths of the width from the near edge.
    static constexpr int kCurve1[11] = {3, 2, 3, 4, 6, 6, 7, 7, 6, 5, 2};
    static constexpr int kCurve2[11] = {3, 2, 4, 5, 7, 8, 8, 7, 6, 4, 3};
    for (int i = 0; i < 11; ++i) {
        const int x = curve == 1 ? L + kCurve1[i] * a : Rt - kCurve2[i] * a;
        const int y = i == 10 ? B : T + 20 * i;
        p[size_t(i) + 1] = {x, y};
    }
    return p;
}

void TldCrossFill::Draw(Canvas &ACanvas, const TRect &R)
{
    if (Controller) {
        Controller->UpdateHeaderItemByNameAnType(EntName_1, {ldHLegend});
        Controller->UpdateHeaderItemByNameAnType(EntName_2, {ldHLegend});
    }
    auto drawGrids = [&] {
        HorzGrid.DrawGrid(R, ACanvas, MinVal1, MaxVal1, MinLeft1);
        VertGrid.DrawGrid(R, ACanvas);
    };
    if (!Grid_On_Top)
        drawGrids();

    const std::array<TPoint, 13> poly1 = SamplePolygon(1, R);
    const std::array<TPoint, 13> poly2 = SamplePolygon(2, R);
    QRegion region1 = Canvas::PolygonRegion(poly1, pfWinding);
    QRegion region2 = Canvas::PolygonRegion(poly2, pfWinding);
    // Taken before either region is cut, as both cuts need it. The three regions are then
    // disjoint, so the order of painting does not matter and a clear brush shows what lies behind,
    // not the other curve's fill. With the default brushes only the overlap is painted, in red.
    const QRegion overlap = region1.intersected(region2);
    region1 -= overlap;
    region2 -= overlap;
    PaintRegion(ACanvas, region1, ldBrush_1);
    PaintRegion(ACanvas, region2, ldBrush_2);
    PaintRegion(ACanvas, overlap, MidBrush);

    if (PlotLine_1)
        DrawStyledPolyline(poly1, R.Bottom, ACanvas, ldPen_1.Style, ldPen_1.Color, ldPen_1.Width);
    if (PlotLine_2)
        DrawStyledPolyline(poly2, R.Bottom, ACanvas, ldPen_2.Style, ldPen_2.Color, ldPen_2.Width);
    if (Border)
        DrawFrame(ACanvas, R);
    // The grids on top come after the frame here, while TldCurve draws its frame last.
    if (Grid_On_Top)
        drawGrids();
}
