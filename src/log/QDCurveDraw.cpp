#include "log/QDCurveDraw.h"

#include "log/QDBodyCross.h"
#include "log/QDBodyCurves.h"
#include "resources/HSVColorConversion.h"
#include "shell/HXStrings.h"

#include <algorithm>
#include <optional>
#include <climits>
#include <cmath>
#include <cstdint>

// ---------------------------------------------------------------------------
// TQDDrawCurve
// ---------------------------------------------------------------------------

TQDDrawCurve::TQDDrawCurve(TQDDraw &draw, const TQDCurve &curve)
    : Draw(draw), Curve(curve), Column(curve.ColumnRect(draw)), Style(curve.Style), Symbol_size(curve.Symbol_size),
      Symbol_num(curve.Symbol_num), Symbol_color(curve.Symbol_color), ValColor(curve.ValColor),
      MinColor(curve.MinColor), MaxColor(curve.MaxColor), Vertical(curve.Vertical), FillLeft2Right(curve.FillLeft2Right)
{
    // A clear pen draws nothing, and the thinned points serve it as well as
    // any; a dashed pen may need every point.
    const TPenStyle pen = curve.Pen().Style;
    if (Style == 0 && (pen == psSolid || pen == psClear))
        m_rows.emplace(Points);
}

void TQDDrawCurve::DrawCurve()
{
    // The style's elements in drawing order; the fill leaves its own clip, so
    // the body clip is selected again after it.
    enum Element { Line, Symbols, Block, Fill };
    static const std::vector<Element> kStyles[] = {
        {Line}, {Line, Symbols}, {Symbols}, {Block}, {Fill, Line}, {Fill, Line, Symbols},
    };
    if (Style >= int(std::size(kStyles)))
        return;
    if (m_rows)
        m_rows->Finish();
    Draw.SelectBodyRegion(cBodyBaseDepth);
    for (Element element : kStyles[Style]) {
        switch (element) {
        case Line:
            DrawLine();
            break;
        case Symbols:
            DrawSymbols();
            break;
        case Block:
            DrawBlock();
            break;
        case Fill:
            DrawFill();
            Draw.SelectBodyRegion(cBodyBaseDepth);
            break;
        }
    }
    Draw.UnselectClipRegion();
}

// ---------------------------------------------------------------------------
// TRowReducer
// ---------------------------------------------------------------------------

void TRowReducer::FlushWhole()
{
    m_out.insert(m_out.end(), m_row.begin(), m_row.end());
    m_row.clear();
    m_lo = m_hi = 0;
}

void TRowReducer::FlushReduced()
{
    // In order of occurrence, each index once.
    size_t previous = SIZE_MAX;
    for (size_t k : {size_t(0), std::min(m_lo, m_hi), std::max(m_lo, m_hi), m_row.size() - 1}) {
        if (k != previous)
            m_out.push_back(m_row[k]);
        previous = k;
    }
    m_row.clear();
    m_lo = m_hi = 0;
}

namespace {

std::vector<TPoint> RowReduced(const std::vector<TPoint> &points)
{
    std::vector<TPoint> result;
    result.reserve(std::min(points.size(), size_t(4096)));
    TRowReducer rows(result);
    for (const TPoint &p : points)
        rows.Add(p);
    rows.Finish();
    return result;
}

}  // namespace

std::vector<TPoint> TQDDrawCurve::StrokePoints() const
{
    if (m_rows)
        return Points;  // thinned as they came
    // A dashed line's pattern runs on along every point, so its points are
    // cut only where there are far more of them than the body has rows.
    const int rows = std::max(Draw.BodyRect.Bottom - Draw.BodyRect.Top, 1);
    if (Curve.Pen().Style != psSolid && Points.size() <= size_t(rows) * 2)
        return Points;
    return RowReduced(Points);
}

void TQDDrawCurve::DrawLine()
{
    const TPen &pen = Curve.Pen();
    if (pen.Style == psClear || Points.size() < 2)
        return;
    const std::vector<TPoint> points = StrokePoints();
    DrawStyledCurve(Draw.canvas(), Draw.ScalePenWidth(pen.Width), pen.Style, pen.Color, points, int(points.size()),
                    CurveBreakX);
}

void TQDDrawCurve::DrawBlock()
{
    Canvas &c = Draw.canvas();
    c.Pen() = Curve.Pen();
    for (size_t i = 0; i + 1 < Points.size(); ++i) {
        const TPoint p = Points[i];
        const TPoint q = Points[i + 1];
        const TPoint corner{p.X, q.Y};
        if (!IsBreak(p) && !IsBreak(corner))
            Curve.DrawLine(Draw, p.X, p.Y, corner.X, corner.Y);
        if (!IsBreak(corner) && !IsBreak(q))
            Curve.DrawLine(Draw, corner.X, corner.Y, q.X, q.Y);
    }
}

void TQDDrawCurve::FlushFill(std::vector<TPoint> &polygon, int baseX)
{
    if (polygon.size() > 1) {
        polygon.push_back({baseX, polygon.back().Y});
        if (ValColor) {
            TDrawHSV ramp(Draw.canvas(), MinColor, MaxColor, Column.Right - Column.Left, FillLeft2Right);
            if (Vertical)
                ramp.DrawPolygonVertical(polygon, Column);
            else
                ramp.DrawPolygon(polygon, Column);
        } else {
            Draw.canvas().Polygon(polygon);
        }
    }
    polygon.clear();
}

void TQDDrawCurve::DrawFill()
{
    if (Points.empty())
        return;
    const int baseX = FillLeft2Right ? Column.Left : Column.Right;
    const int count = int(Points.size());
    // The points over the body, and one on either side of it.
    int i = 0;
    while (i < count - 1 && Points[size_t(i)].Y < Draw.BodyRect.Top)
        ++i;
    const int first = std::max(i - 1, 0);
    while (i < count - 1 && Points[size_t(i)].Y <= Draw.BodyRect.Bottom)
        ++i;
    const int last = std::min(i, count - 1);

    Canvas &c = Draw.canvas();
    SetCanvasBrush(c, bsSolid, Curve.BrushColor());
    c.Pen().Style = psClear;
    std::vector<TPoint> polygon;
    for (int k = first; k <= last; ++k) {
        const TPoint p = Points[size_t(k)];
        if (IsBreak(p)) {
            FlushFill(polygon, baseX);
            continue;
        }
        if (polygon.empty())
            polygon.push_back({baseX, p.Y});
        polygon.push_back(p);
    }
    FlushFill(polygon, baseX);
}

void TQDDrawCurve::DrawSymbols()
{
    if (Symbol_num < 0 || Symbol_num >= CurveSymbolCount)
        return;
    const int s = MulDiv(Column.Right - Column.Left, Symbol_size, 200);
    Draw.SelectBodyRegion(cBodyBaseDepth);
    Draw.canvas().Pen().Width = Draw.ScalePenWidth(1);
    for (const TPoint &p : Points)
        if (!IsBreak(p))
            DrawCurveSymbol(Draw.canvas(), Symbol_color, {p.X - s, p.Y - s, p.X + s, p.Y + s}, TCurveSymbol(Symbol_num),
                            false);
}

// ---------------------------------------------------------------------------
// TQDCrossDraw
// ---------------------------------------------------------------------------

TQDCrossDraw::TQDCrossDraw(TQDDraw &draw, const TQDCrossFill &cross)
    : PlotLine_1(cross.PlotLine_1), Pen_1(cross.Pen_1), FillLeft2Right_1(cross.FillLeft2Right_1),
      CloseX_1(cross.FillLeft2Right_1 ? cross.ColumnRect(draw).Left : cross.ColumnRect(draw).Right),
      PlotLine_2(cross.PlotLine_2), Pen_2(cross.Pen_2), FillLeft2Right_2(cross.FillLeft2Right_2),
      CloseX_2(cross.FillLeft2Right_2 ? cross.ColumnRect(draw).Left : cross.ColumnRect(draw).Right),
      Column(cross.ColumnRect(draw)), Draw(draw), QD(cross)
{
    Brush_1.Style = cross.BrushStyle_1;
    Brush_1.Color = cross.BrushColor_1;
    Brush_2.Style = cross.BrushStyle_2;
    Brush_2.Color = cross.BrushColor_2;
    Brush.Style = cross.BrushStyle();
    Brush.Color = cross.BrushColor();
}

void TQDCrossDraw::PaintRegion(const QRegion &region, const TBrush &brush)
{
    if (brush.Style == bsClear || region.isEmpty())
        return;
    Canvas &c = Draw.canvas();
    SetCanvasBrush(c, brush.Style, brush.Color);
    c.SetBkMode(bkOpaque);
    c.SetBkColor(clWhite);
    c.FillRegion(region);
}

void TQDCrossDraw::StrokeCurve(const std::vector<TPoint> &points, const TPen &pen, bool plotLine)
{
    const int own = int(points.size()) - 2;  // less the two closing points
    if (!plotLine || pen.Style == psClear || own < 2)
        return;
    DrawStyledCurve(Draw.canvas(), Draw.ScalePenWidth(pen.Width), pen.Style, pen.Color, points, own, CurveBreakX);
}

void TQDCrossDraw::DrawCurves()
{
    auto close = [](std::vector<TPoint> &points, int closeX) {
        if (points.empty())
            return;
        const int lastY = points.back().Y;
        const int firstY = points.front().Y;
        points.push_back({closeX, lastY});
        points.push_back({closeX, firstY});
    };
    close(Points_C1, CloseX_1);
    close(Points_C2, CloseX_2);

    const QRegion body = Canvas::RectRegion(Draw.BodyRect);
    auto area = [&](const std::vector<TPoint> &points, TBrush &brush) -> QRegion {
        if (points.size() < 3)
            return {};
        // Break markers are no corners of the fill.
        std::vector<TPoint> corners;
        corners.reserve(points.size());
        for (const TPoint &p : points)
            if (!IsBreak(p))
                corners.push_back(p);
        QRegion region = Canvas::PolygonRegion(corners, pfWinding).intersected(body);
        if (region.isEmpty())
            brush.Style = bsClear;
        return region;
    };
    QRegion region1 = area(Points_C1, Brush_1);
    QRegion region2 = area(Points_C2, Brush_2);
    QRegion overlap;
    if (Points_C1.size() < 3 || Points_C2.size() < 3) {
        Brush.Style = bsClear;
    } else {
        overlap = Canvas::RectRegion(Column).intersected(region1).intersected(region2);
        if (overlap.isEmpty()) {
            Brush.Style = bsClear;
        } else {
            region1 = region1.subtracted(overlap);
            region2 = region2.subtracted(overlap);
            if (region1.isEmpty())
                Brush_1.Style = bsClear;
            if (region2.isEmpty())
                Brush_2.Style = bsClear;
        }
    }
    PaintRegion(region1, Brush_1);
    PaintRegion(region2, Brush_2);
    PaintRegion(overlap, Brush);

    Draw.SelectBodyRegion(cBodyBaseDepth);
    StrokeCurve(Points_C1, Pen_1, PlotLine_1);
    StrokeCurve(Points_C2, Pen_2, PlotLine_2);
    Draw.UnselectClipRegion();
}

// ---------------------------------------------------------------------------
// TQDCurveLegend
// ---------------------------------------------------------------------------

TQDCurveLegend::TQDCurveLegend(TQDDraw &draw, const TQDCurve &curve)
    : Column(curve.ColumnRect(draw)), MinVal(curve.MinVal), MaxVal(curve.MaxVal), Linear(curve.Linear), Draw(draw),
      CL(curve.Legend), LeftMin(curve.LeftMin)
{
    Canvas &c = draw.canvas();
    c.SetFont(CL.font);
    Height = c.TextHeight(QStringLiteral("0"));
}

void TQDCurveLegend::DrawLegends()
{
    if (ChangeList.empty())
        return;
    std::stable_sort(ChangeList.begin(), ChangeList.end(),
                     [](const TLegendRecord &a, const TLegendRecord &b) { return a.Depth < b.Depth; });
    Canvas &c = Draw.canvas();
    const TFont saved = c.Font();
    const unsigned savedAlign = c.TextAlign();
    if (CL.angle != 0) {
        c.Font().Escapement = -900;
        c.SetTextAlign(TA_BOTTOM);
    }
    if (CL.Transparency) {
        c.SetBkMode(bkTransparent);
    } else {
        c.SetBkMode(bkOpaque);
        c.SetBkColor(clWhite);
    }
    Draw.SelectBodyRegion(cBodyBaseDepth);
    // A row the body cannot show whole (one for a point above the page, or
    // one by its foot) would stand cut there: the page's other rows give
    // the range instead.
    const TRect &body = Draw.BodyRect;
    // Rows never run into one another, nor come closer than labels
    // elsewhere keep apart, so two rows never read as one. A row that
    // repeats the range drawn above it gives way. One that changes the range
    // (the curve coming back from a spike) moves down to the first place it
    // fits: the row above reads as the range of the curve below it only as
    // far as that, not to the next row at a step. Where the row after it
    // starts no lower than that place, it takes the place instead.
    const int pad = std::max(1, Draw.DPI() / 48);
    const auto sameRange = [](const TLegendRecord &a, const TLegendRecord &b) {
        const double tolerance = 1e-9 * std::max({1.0, std::fabs(a.MinV), std::fabs(a.MaxV)});
        return std::fabs(a.MinV - b.MinV) <= tolerance && std::fabs(a.MaxV - b.MaxV) <= tolerance;
    };
    int lastEnd = INT_MIN;
    std::optional<TLegendRecord> lastDrawn;
    for (size_t k = 0; k < ChangeList.size(); ++k) {
        TLegendRecord row = ChangeList[k];
        if (row.Top < body.Top)
            continue;
        if (row.Top < lastEnd) {
            if ((lastDrawn && sameRange(*lastDrawn, row)) ||
                (k + 1 < ChangeList.size() && ChangeList[k + 1].Top <= lastEnd))
                continue;
            row.Top = lastEnd;
        }
        if (CL.angle == 0 && row.Top + Height > body.Bottom)
            continue;
        DrawRow(row);
        lastDrawn = row;
        lastEnd = row.Top + RowExtent(row) + pad;
    }
    Draw.UnselectClipRegion();
    c.Font() = saved;
    c.SetTextAlign(savedAlign);
}

int TQDCurveLegend::RowExtent(const TLegendRecord &row) const
{
    if (CL.angle == 0)
        return Height;
    // Turned a quarter, each label runs down the page as far as it is wide
    // level: measured with the font level, as the turned one measures
    // across.
    Canvas &c = Draw.canvas();
    const int escapement = c.Font().Escapement;
    c.Font().Escapement = 0;
    int extent = 0;
    for (const auto &label : RowLabels(row))
        extent = std::max(extent, c.TextWidth(label.second));
    c.Font().Escapement = escapement;
    return extent;
}

std::vector<std::pair<int, QString>> TQDCurveLegend::RowLabels(const TLegendRecord &row) const
{
    constexpr int kMaxLabels = 1000;
    Canvas &c = Draw.canvas();
    const int W = Column.Right - Column.Left;
    auto text = [&](double v) { return FloatToStrDec(v, CL.decimals); };
    const int w = c.TextWidth(text(LeftMin ? row.MaxV : row.MinV));
    int x = Column.Left + 1;
    std::vector<std::pair<int, QString>> labels{{x, text(LeftMin ? row.MinV : row.MaxV)}};
    if (Linear) {
        // Fewer than two labels: the first alone (there is no step between labels).
        const int n = std::min(CL.labels, kMaxLabels);
        if (n < 2)
            return labels;
        const int step = MulDiv(W - w - 2, 1, n - 1);
        const double d = (row.MaxV - row.MinV) / (n - 1);
        for (int i = 1; i <= n - 1; ++i) {
            x += step;
            labels.emplace_back(x, text(LeftMin ? row.MinV + i * d : row.MaxV - i * d));
        }
        return labels;
    }
    const double lo = std::log10(row.MinV);
    const double hi = std::log10(row.MaxV);
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return labels;
    // Less than half a decade: the first label alone.
    const int m = int(std::min<int64_t>(std::abs(Round(hi - lo)), kMaxLabels));
    if (m == 0)
        return labels;
    const int step = int(Round(double(W - w - 2) / m));
    labels.clear();
    for (int i = 0; i <= m; ++i) {
        labels.emplace_back(x, text(std::pow(10.0, LeftMin ? lo + i : lo + m - i)));
        x += step;
    }
    return labels;
}

void TQDCurveLegend::DrawRow(const TLegendRecord &row)
{
    Canvas &c = Draw.canvas();
    const std::vector<std::pair<int, QString>> labels = RowLabels(row);
    // Across the row a label takes its width, or, turned a quarter, its
    // height. A label that would run into the one kept before it, or leave
    // the last no room, gives way, as rows do: the row keeps its two ends
    // and reads as separate values, never as one long number.
    const auto reach = [&](const std::pair<int, QString> &label) {
        return label.first + (CL.angle == 0 ? c.TextWidth(label.second) : Height);
    };
    const int pad = std::max(1, c.TextWidth(QStringLiteral(" ")));
    const size_t last = labels.size() - 1;
    int keptEnd = INT_MIN;
    for (size_t i = 0; i < labels.size(); ++i) {
        const bool clear = i == 0 || labels[i].first >= keptEnd + pad;
        const bool leavesLast = i == 0 || i == last || reach(labels[i]) + pad <= labels[last].first;
        if (!clear || !leavesLast)
            continue;
        c.TextOut(labels[i].first, row.Top, labels[i].second);
        keptEnd = reach(labels[i]);
    }
}
