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

#include <vector>

class TQDCurve;
class TQDCrossFill;
class TQDRectangle;
class TCurveLegend;

inline constexpr int CurveBreakX = -2147483647;
inline bool IsBreak(const TPoint &p) { return p.X <= CurveBreakX; }

class TQDDrawCurve {
public:
    // Copies the curve column's settings and its rectangle r.
    TQDDrawCurve(TQDDraw &draw, const TQDCurve &curve);

    void AddPoint(TPoint p) { Points.push_back(p); }
    int Count() const { return int(Points.size()); }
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
    std::vector<TPoint> Points;

private:
    void DrawLine();
    void DrawBlock();
    void DrawFill();
    void DrawSymbols();
    void FlushFill(std::vector<TPoint> &polygon, int baseX);
    // The points to stroke: where several points fall on one pixel row, the
    // row keeps only those that change the picture (its first, leftmost,
    // rightmost and last point). A dashed line is cut so only where there
    // are far more points than the body has rows, as its pattern runs on
    // along every point.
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
};
