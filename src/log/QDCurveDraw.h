#pragma once
// Short-lived drawing objects of the curve columns, made inside one column's
// Draw, fed with device-pixel points, drawn once and freed:
//   TQDDrawCurve   one curve in one of six styles (line, line and symbols,
//                  symbols, block steps, filled, filled and symbols);
//   TQDCrossDraw   the two curves of a cross plot, each filled from its base
//                  edge, with a third fill where the fills overlap;
//   TQDCurveLegend rows of scale values written across a curve column.
//
// A point whose x is CurveBreakX is a break marker: it splits a curve into
// runs and is never drawn.

#include "log/QDDraw.h"
#include "platform/Canvas.h"
#include "resources/DrawingTools.h"

#include <optional>
#include <vector>

class TQDCurve;
class TQDCrossFill;
class TQDRectangle;
class TCurveLegend;

inline constexpr int CurveBreakX = -2147483647;
inline bool IsBreak(const TPoint &p)
{
    return p.X <= CurveBreakX;
}

// Thins the points of a stroked curve as they come. Where consecutive points
// of a run fall on one pixel row, a line through them covers that row from
// the leftmost to the rightmost of them, and the lines into the row and out
// of it start and end at its first and last point: the first, leftmost,
// rightmost and last point, in their order, cover the same pixels. The last
// row of a run keeps all its points: no line leaves it, and which of its end
// pixels a thin line draws depends on them. A row is held until the next
// point shows whether it was the last of its run.
class TRowReducer {
public:
    explicit TRowReducer(std::vector<TPoint> &out) : m_out(out) {}

    void Add(TPoint p)
    {
        if (IsBreak(p)) {
            FlushWhole();
            m_out.push_back(p);
            return;
        }
        if (!m_row.empty() && p.Y != m_row.front().Y)
            FlushReduced();
        if (!m_row.empty()) {
            if (p.X < m_row[m_lo].X)
                m_lo = m_row.size();
            if (p.X > m_row[m_hi].X)
                m_hi = m_row.size();
        }
        m_row.push_back(p);
    }
    // Ends the points: the row held is the last of its run.
    void Finish() { FlushWhole(); }
    // The points given so far, counting those of the row held.
    size_t Count() const { return m_out.size() + m_row.size(); }

private:
    void FlushWhole();
    void FlushReduced();

    std::vector<TPoint> &m_out;
    std::vector<TPoint> m_row;  // one pixel row's points, in order
    size_t m_lo = 0;            // leftmost and rightmost of them
    size_t m_hi = 0;
};

class TQDDrawCurve {
public:
    // Copies the curve column's settings and its rectangle r.
    TQDDrawCurve(TQDDraw &draw, const TQDCurve &curve);
    TQDDrawCurve(const TQDDrawCurve &) = delete;
    TQDDrawCurve &operator=(const TQDDrawCurve &) = delete;

    void AddPoint(TPoint p)
    {
        if (m_rows)
            m_rows->Add(p);
        else
            Points.push_back(p);
    }
    int Count() const { return int(m_rows ? m_rows->Count() : Points.size()); }
    // Draws all points in Style (the column calls it with more than one point).
    void DrawCurve();

    TQDDraw &Draw;
    const TQDRectangle &Curve;  // read for its pen and fill colour
    TRect Column;
    int Style = 0;
    int Symbol_size = 0;
    int Symbol_num = 0;
    TColor Symbol_color = clBlack;
    bool ValColor = false;
    TColor MinColor = clBlack;
    TColor MaxColor = clBlack;
    bool Vertical = false;
    bool FillLeft2Right = false;
    // The points as given, or thinned by row as they come where a solid line
    // is all the style draws of them (see TRowReducer).
    std::vector<TPoint> Points;

private:
    std::optional<TRowReducer> m_rows;

    void DrawLine();
    void DrawBlock();
    void DrawFill();
    void DrawSymbols();
    void FlushFill(std::vector<TPoint> &polygon, int baseX);
    // The points to stroke, thinned by row (see TRowReducer). A dashed line
    // is thinned only where there are far more points than the body has
    // rows, as its pattern runs on along every point.
    std::vector<TPoint> StrokePoints() const;
};

class TQDCrossDraw {
public:
    // Copies pens, brushes, base edges and the column's rectangle r.
    TQDCrossDraw(TQDDraw &draw, const TQDCrossFill &cross);

    void AddPoint_C1(TPoint p) { Points_C1.push_back(p); }
    void AddPoint_C2(TPoint p) { Points_C2.push_back(p); }
    int Count_C1() const { return int(Points_C1.size()); }
    int Count_C2() const { return int(Points_C2.size()); }
    // Fills, overlap and lines (the column calls it when either curve has more
    // than one point).
    void DrawCurves();

    std::vector<TPoint> Points_C1;
    bool PlotLine_1 = true;
    TPen Pen_1;
    TBrush Brush_1;
    bool FillLeft2Right_1 = false;
    int CloseX_1 = 0;
    std::vector<TPoint> Points_C2;
    bool PlotLine_2 = true;
    TPen Pen_2;
    TBrush Brush_2;
    bool FillLeft2Right_2 = false;
    int CloseX_2 = 0;
    TBrush Brush;  // the overlap
    TRect Column;
    TQDDraw &Draw;
    const TQDRectangle &QD;

private:
    void PaintRegion(const QRegion &region, const TBrush &brush);
    void StrokeCurve(const std::vector<TPoint> &points, const TPen &pen, bool plotLine);
};

// One row of scale values: the depth, its pixel row and the scale's ends there.
struct TLegendRecord {
    double Depth = 0.0;
    int Top = 0;
    double MinV = 0.0;
    double MaxV = 0.0;
};

class TQDCurveLegend {
public:
    // Sets the legend font on the canvas and measures the row height.
    TQDCurveLegend(TQDDraw &draw, const TQDCurve &curve);

    void AddRow(double depth, int top, double minV, double maxV) { ChangeList.push_back({depth, top, minV, maxV}); }
    // Writes every row, in depth order; nothing without rows.
    void DrawLegends();

    TRect Column;
    double MinVal = 0.0;
    double MaxVal = 0.0;
    int Height = 0;
    bool Linear = true;
    TQDDraw &Draw;
    std::vector<TLegendRecord> ChangeList;
    const TCurveLegend &CL;
    bool LeftMin = true;

private:
    void DrawRow(const TLegendRecord &row);
    // The row's labels in writing order, each with the x it is written at.
    std::vector<std::pair<int, QString>> RowLabels(const TLegendRecord &row) const;
    // The rows a drawn row covers down the page from its top.
    int RowExtent(const TLegendRecord &row) const;
};
