#include "resources/DrawingTools.h"

#include <QPointF>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// ---- walking a line -------------------------------------------------------------

// Visits the points of the line from (x1, y1) towards (x2, y2), the end point
// left out: max(|dx|, |dy|) points, one per step along the longer axis, the
// shorter axis stepping where the ideal line crosses half a pixel.
template <class Visit>
void WalkLine(int x1, int y1, int x2, int y2, Visit &&visit)
{
    const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    const int64_t major = std::max(std::llabs(dx), std::llabs(dy));
    const int64_t minor = std::min(std::llabs(dx), std::llabs(dy));
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    int64_t a = xMajor ? x1 : y1;  // along the major axis
    int64_t b = xMajor ? y1 : x1;  // along the minor axis
    int64_t error = 2 * minor - major;
    for (int64_t i = 0; i < major; ++i) {
        if (xMajor)
            visit(int(a), int(b));
        else
            visit(int(b), int(a));
        if (error > 0) {
            b += minorStep;
            error -= 2 * major;
        }
        error += 2 * minor;
        a += majorStep;
    }
}

// ---- dash rhythm ----------------------------------------------------------------

int CycleLength(int width)
{
    return width < 2 ? 12 : 12 * width;
}

// Whether the k-th walked point of a line with cycle length c is on.
using DashRule = bool (*)(int k, int c);

bool DashOn(int k, int c)
{
    return k % c <= MulDiv(6, c, 12);
}

bool DotOn(int k, int c)
{
    return k % MulDiv(2, c, 12) == 0;
}

bool DashDotOn(int k, int c)
{
    const int m = k % c;
    return m <= MulDiv(8, c, 12) || m == MulDiv(10, c, 12);
}

bool DashDotDotOn(int k, int c)
{
    const int m = k % c;
    return m <= MulDiv(6, c, 12) || m == MulDiv(8, c, 12) || m == MulDiv(10, c, 12);
}

// The rule of each pen style; nullptr for the styles that are not dashed.
DashRule RuleOf(TPenStyle style)
{
    static constexpr std::array<DashRule, 9> rules{
        nullptr,       // psSolid
        DashOn,        // psDash
        DotOn,         // psDot
        DashDotOn,     // psDashDot
        DashDotDotOn,  // psDashDotDot
        nullptr,       // psClear
        nullptr,       // psInsideFrame
        nullptr,       // psUserStyle
        nullptr,       // psAlternate
    };
    const int index = int(style);
    return index >= 0 && index < int(rules.size()) ? rules[size_t(index)] : nullptr;
}

bool IsDashed(TPenStyle style)
{
    return RuleOf(style) != nullptr;
}

// Puts the dots of one dashed line; the pen must be clear and the brush solid
// in the line colour. Returns the counter after the last point.
int WalkDashed(Canvas &canvas, int x1, int y1, int x2, int y2, int phase, DashRule rule, TColor color, int width)
{
    const int cycle = CycleLength(width);
    const int h = width / 2;
    const int o = width % 2;
    int k = phase;
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        const int counter = k++;
        if (!rule(counter, cycle))
            return;
        if (h == 0)
            canvas.SetPixel(x, y, color);
        else if (width == 2)
            canvas.Rectangle(x, y, x + 2, y + 2);
        else
            canvas.Ellipse(x - h - o, y - h - o, x + h + 1, y + h + 1);
    });
    return k;
}

void SolidBrush(Canvas &canvas, TColor color)
{
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = color;
}

// ---- curve symbols ---------------------------------------------------------------

enum class SymbolShape { Square, Diamond, Circle, Triangle, HorzLine };

struct SymbolEntry {
    SymbolShape shape;
    bool solid;  // filled in the symbol colour, else white inside
    bool cross;  // a plus sign inside
};

constexpr std::array<SymbolEntry, CurveSymbolCount> kSymbols{{
    {SymbolShape::Square, true, false},     // csSqSolid
    {SymbolShape::Diamond, true, false},    // csDmdSolid
    {SymbolShape::Circle, true, false},     // csCirSolid
    {SymbolShape::Triangle, true, false},   // csTriSolid
    {SymbolShape::Square, false, false},    // csSqClear
    {SymbolShape::Diamond, false, false},   // csDmdClear
    {SymbolShape::Circle, false, false},    // csCirClear
    {SymbolShape::Triangle, false, false},  // csTriClear
    {SymbolShape::Square, false, true},     // csSqCross
    {SymbolShape::Diamond, false, true},    // csDmdCross
    {SymbolShape::Circle, false, true},     // csCirCross
    {SymbolShape::Triangle, false, true},   // csTriCross
    {SymbolShape::HorzLine, false, false},  // csHorzLine
}};

// pi / 6 as the single-precision value the triangle's corners were laid out with.
constexpr double kPiOver6 = 0.5235987901687622;

void DrawSymbolShape(Canvas &canvas, SymbolShape shape, int L, int T, int R, int B, int d)
{
    switch (shape) {
    case SymbolShape::Square:
        canvas.Rectangle(L, T, R, B);
        break;
    case SymbolShape::Diamond: {
        const TPoint points[] = {{L, T + d}, {L + d, T}, {R, T + d}, {L + d, B}};
        canvas.Polygon(points);
        break;
    }
    case SymbolShape::Circle:
        canvas.Ellipse(L, T, R, B);
        break;
    case SymbolShape::Triangle: {
        const int a = int(Round(d - d * std::cos(kPiOver6)));
        const int b = int(Round(d - d * std::sin(kPiOver6)));
        const TPoint points[] = {{L + d, T}, {L + a, B - b}, {R - a, B - b}};
        canvas.Polygon(points);
        break;
    }
    case SymbolShape::HorzLine:
        canvas.Pen().Width = 2;
        canvas.MoveTo(L, (T + B) / 2);
        canvas.LineTo(R, (T + B) / 2);
        break;
    }
}

// ---- the sample curve -----------------------------------------------------------

struct SampleRow {
    int tenths;  // 0: at the rectangle's side edge
    int offset;  // from the top edge; rows 0, 10 and 11 are fixed by rule
};

constexpr std::array<SampleRow, 12> kSampleCurve{{
    {0, 0},
    {2, 20},
    {3, 40},
    {5, 60},
    {3, 80},
    {6, 100},
    {8, 120},
    {9, 140},
    {7, 160},
    {3, 180},
    {2, -1},
    {0, -1},
}};

// pi / 3 as the wave's factor.
constexpr double kPiOver3 = 1.0471975511965976;

TSmoothPen SmoothPenOf(const TldPen &pen)
{
    // The smooth pen dashes the four dashed styles and draws every other solid.
    return TSmoothPen{pen.Color, double(pen.Width), IsDashed(pen.Style) ? pen.Style : psSolid};
}

}  // namespace

void DrawStyledLine(int x1, int y1, int x2, int y2, int ClipBottom, int &Phase, Canvas &Canvas, TPenStyle Style,
                    TColor Color, int Width)
{
    if (x1 == x2) {
        // The long vertical lines of log columns are cut to the visible rows
        // before they are walked.
        if (y1 < 0)
            y1 = 0;
        if (y2 >= ClipBottom)
            y2 = ClipBottom;
    }
    SolidBrush(Canvas, Color);
    if (Style == psSolid) {
        Canvas.Pen().Color = Color;
        Canvas.Pen().Width = Width;
        Canvas.Pen().Style = psSolid;
        Canvas.MoveTo(x1, y1);
        Canvas.LineTo(x2, y2);
        return;
    }
    if (const DashRule rule = RuleOf(Style)) {
        Canvas.Pen().Style = psClear;  // the dots have no outline
        Phase = WalkDashed(Canvas, x1, y1, x2, y2, Phase, rule, Color, Width);
    }
    Canvas.Pen().Style = Style;
}

void DrawStyledPolyline(std::span<const TPoint> Points, int ClipBottom, Canvas &Canvas, TPenStyle Style, TColor Color,
                        int Width)
{
    int phase = 0;
    for (size_t i = 0; i + 1 < Points.size(); ++i)
        DrawStyledLine(Points[i].X, Points[i].Y, Points[i + 1].X, Points[i + 1].Y, ClipBottom, phase, Canvas, Style,
                       Color, Width);
}

void DrawStyledCurve(Canvas &Canvas, int Width, TPenStyle Style, TColor Color, std::span<const TPoint> Points,
                     int Count, int GapX)
{
    const size_t count = std::min(Points.size(), size_t(std::max(Count, 0)));
    const auto kept = [&](size_t i) { return Points[i].X > GapX && Points[i + 1].X > GapX; };
    if (Style == psSolid) {
        Canvas.Pen().Width = Width;
        Canvas.Pen().Style = psSolid;
        Canvas.Pen().Color = Color;
        // Each run of points between gaps is one polyline.
        size_t first = 0;
        while (first < count) {
            while (first < count && Points[first].X <= GapX)
                ++first;
            size_t end = first;
            while (end < count && Points[end].X > GapX)
                ++end;
            Canvas.Polyline(Points.subspan(first, end - first));
            first = end;
        }
        return;
    }
    const DashRule rule = RuleOf(Style);
    if (!rule)
        return;
    Canvas.Pen().Style = psClear;
    SolidBrush(Canvas, Color);
    int phase = 0;
    for (size_t i = 0; i + 1 < count; ++i)
        if (kept(i))
            phase = WalkDashed(Canvas, Points[i].X, Points[i].Y, Points[i + 1].X, Points[i + 1].Y, phase, rule, Color,
                               Width);
    Canvas.Brush().Style = bsClear;
}

void DrawStyledRect(const TRect &Rect, Canvas &Canvas, TPenStyle Style, TColor Color, int Width, bool Fill,
                    TColor FillColor)
{
    if (Fill) {
        SolidBrush(Canvas, FillColor);
        Canvas.FillRect(Rect);
    }
    const TPoint corners[] = {
        {Rect.Left, Rect.Top},    {Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom},
        {Rect.Left, Rect.Bottom}, {Rect.Left, Rect.Top},
    };
    DrawStyledPolyline(corners, Rect.Bottom, Canvas, Style, Color, Width);
}

void DrawCurveSymbol(Canvas &Canvas, TColor Color, const TRect &Rect, TCurveSymbol Symbol, bool ClearFirst)
{
    const int index = int(Symbol);
    if (index < 0 || index >= CurveSymbolCount)
        return;
    const SymbolEntry &entry = kSymbols[size_t(index)];
    const int L = Rect.Left, T = Rect.Top, R = Rect.Right, B = Rect.Bottom;
    const int d = (B - T) / 2;
    const int e = (B - T) / 3;
    if (ClearFirst) {
        SolidBrush(Canvas, clWhite);
        Canvas.FillRect(Rect);
    }
    Canvas.Pen().Color = Color;
    SolidBrush(Canvas, entry.solid ? Color : clWhite);
    DrawSymbolShape(Canvas, entry.shape, L, T, R, B, d);
    if (entry.cross) {
        Canvas.MoveTo(L + d, T + e);
        Canvas.LineTo(L + d, B - e);
        Canvas.MoveTo(L + e, T + d);
        Canvas.LineTo(R - e, T + d);
    }
}

TCurvePoly::TCurvePoly(const TRect &Rect, bool LeftRight)
{
    for (size_t i = 0; i < kSampleCurve.size(); ++i) {
        const SampleRow &row = kSampleCurve[i];
        TPoint &p = poly[i];
        if (row.tenths >= 1)
            p.X = Rect.Left + MulDiv(row.tenths, Rect.Right - Rect.Left, 10);
        else
            p.X = LeftRight ? Rect.Left : Rect.Right;
        if (i == 0)
            p.Y = Rect.Top;
        else if (i >= 10)
            p.Y = Rect.Bottom;
        else
            p.Y = Rect.Top + row.offset;
    }
}

void DrawPenLine(int x1, int y1, int x2, int y2, Canvas &Canvas, const TldPen &Pen)
{
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const int n = MulDiv(dx, 12, 10);
    std::vector<QPointF> points;
    if (n > 1 && Pen.IsWavy()) {
        points.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            // Single precision, as the smooth line's points are kept.
            const float x = float(x1 + double(i) * dx / n);
            const float y = float(y1 + double(dy) * i / n + Pen.WaveAmp * std::sin(x / 1.2) * kPiOver3);
            points.emplace_back(x, y);
        }
    } else {
        points = {QPointF(x1, y1), QPointF(x2, y2)};
    }
    Canvas.SmoothPolyline(points, SmoothPenOf(Pen));
}
