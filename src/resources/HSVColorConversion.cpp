/*
 * Splits colours into hue, saturation and value, joins them again, and paints lines in colours
 * interpolated between two such triples. The TDrawHSV constructor stores the start values and the
 * signed differences; ColorAt scales these by a pixel distance and converts the result back. The
 * polygon methods draw plain straight lines and leave the shape to a clip that PolygonClip holds
 * during the call.
 */
#include "resources/HSVColorConversion.h"

#include "shell/HXMath.h"

#include <algorithm>
#include <optional>

void ColorToHSV(TColor Color, int &H, int &S, int &V)
{
    const int r = GetRValue(Color), g = GetGValue(Color), b = GetBValue(Color);
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    V = mx;
    S = mx == 0 ? 0 : MulDiv(mx - mn, 255, mx);
    if (S == 0) {
        H = 0;
        return;
    }
    const int d = mx - mn;
    // Ties go to red, then green: the tests run in this order.
    if (r == mx)
        H = MulDiv(g - b, 60, d);
    else if (g == mx)
        H = MulDiv(b - r, 60, d) + 120;
    else
        H = MulDiv(r - g, 60, d) + 240;
    // Red as the largest part with more blue than green gives a negative angle: (255, 0, 128)
    // yields -30, which becomes 330.
    if (H < 0)
        H += 360;
}

TColor HSVToColor(int H, int S, int V)
{
    if (S == 0) {
        const int grey = V & 0xFF;
        return RGB(grey, grey, grey);
    }
    V = std::clamp(V, 0, 255);
    S = std::clamp(S, 0, 255);
    const int h = H % 360;
    const int f = h % 60;
    const int sector = h / 60;
    const int p = V - S * V / 255;
    // f is the position within the 60-degree sector; q falls and t rises with it. Hue 90,
    // saturation 255, value 200 gives sector 1, f 30, p 0 and q 100, so the colour is (100, 200,
    // 0).
    const int q = V - S * V * f / 15300;  // 15300 = 255 * 60
    const int t = V - S * V * (60 - f) / 15300;
    struct Rgb {
        int r, g, b;
    };
    const Rgb sectors[6] = {{V, t, p}, {q, V, p}, {p, V, t}, {p, q, V}, {t, p, V}, {V, p, q}};
    if (sector < 0 || sector > 5)  // a negative hue
        return clBlack;
    const Rgb &c = sectors[sector];
    return RGB(c.r, c.g, c.b);
}

TDrawHSV::TDrawHSV(Canvas &ACanvas, TColor MinColor, TColor MaxColor, int AWidth, bool LtoR)
    : canvas(&ACanvas), XRange(AWidth), L2R(LtoR)
{
    int s1 = 0, v1 = 0, s2 = 0, v2 = 0;
    ColorToHSV(MinColor, H1, s1, v1);
    ColorToHSV(MaxColor, H2, s2, v2);
    S1 = uint8_t(s1);
    V1 = uint8_t(v1);
    S2 = uint8_t(s2);
    V2 = uint8_t(v2);
    // The differences keep their sign, so a ramp can run downward in each part. Red to blue gives
    // HR 240, and halfway along ColorAt reaches hue 120, green.
    HR = H2 - H1;
    SR = S2 - S1;
    VR = V2 - V1;
}

TColor TDrawHSV::ColorAt(int n) const
{
    // MulDiv over an empty range would give -1 for every step; an empty
    // range shows the minimum colour instead.
    const auto step = [this, n](int range) { return XRange > 0 ? MulDiv(range, n, XRange) : 0; };
    // n is not limited to XRange, so the ramp continues past its ends. Saturation and value are
    // clamped for that; a hue of 360 or more wraps in HSVToColor.
    const int h = H1 + step(HR);
    const int s = std::clamp(S1 + step(SR), 0, 255);
    const int v = std::clamp(V1 + step(VR), 0, 255);
    return HSVToColor(h, s, v);
}

void TDrawHSV::DrawRect(const TRect &R)
{
    for (int x = R.Left; x <= R.Right; ++x) {
        canvas->Pen().Color = ColorAt(DistanceAt(x, R));
        canvas->MoveTo(x, R.Top);
        canvas->LineTo(x, R.Bottom);
    }
}

void TDrawHSV::DrawOneColorRect(const TRect &R)
{
    // The full width serves as the distance, whatever L2R says: a bar XRange pixels wide gets the
    // maximum colour.
    const TColor colour = ColorAt(R.Right - R.Left);
    canvas->Pen().Color = colour;
    canvas->Brush().Color = colour;
    canvas->Brush().Style = bsSolid;
    canvas->Rectangle(R);
}

namespace {

// Clips the canvas to a polygon while it lives; the clip is removed afterwards
// whatever happens in between.
class PolygonClip {
public:
    PolygonClip(Canvas &canvas, std::span<const TPoint> pts) : m_canvas(canvas)
    {
        const QRegion logical = Canvas::PolygonRegion(pts);
        const QTransform &transform = canvas.WorldTransform();
        // The region is built in logical coordinates, so a world transform must be applied to it
        // before it becomes the clip.
        canvas.SelectClipRegion(transform.isIdentity() ? logical : transform.map(logical));
        canvas.Pen().Style = psSolid;
    }
    ~PolygonClip() { m_canvas.RemoveClipRegion(); }
    PolygonClip(const PolygonClip &) = delete;
    PolygonClip &operator=(const PolygonClip &) = delete;

private:
    Canvas &m_canvas;
};

// Where the outline crosses row y: the first pair of consecutive points that
// touches or spans the row downward decides.
std::optional<int> OutlineXAt(std::span<const TPoint> pts, int y, const TRect &R)
{
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const TPoint &a = pts[i];
        const TPoint &b = pts[i + 1];
        // Vertices are tested before crossings, so a row through a point takes that point's x and
        // a horizontal segment gives its first end.
        if (a.Y == y)
            return a.X;
        if (b.Y == y)
            return b.X;
        if (a.Y < y && y < b.Y) {
            double x = 0, yy = 0;
            // The row is cut between R.Left and R.Right. From (10, 0) to (30, 20), row 5 gives x
            // 15.
            if (SegmentIntersection(a.X, a.Y, b.X, b.Y, R.Left, y, R.Right, y, x, yy))
                return int(Round(x));
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

void TDrawHSV::DrawPolygon(std::span<const TPoint> pts, const TRect &R)
{
    if (pts.empty())
        return;
    PolygonClip clip(*canvas, pts);
    DrawRect(R);
}

void TDrawHSV::DrawPolygonVertical(std::span<const TPoint> pts, const TRect &R)
{
    if (pts.empty())
        return;
    PolygonClip clip(*canvas, pts);
    for (int y = R.Top; y <= R.Bottom; ++y) {
        const std::optional<int> x = OutlineXAt(pts, y, R);
        if (!x)
            continue;
        canvas->Pen().Color = ColorAt(DistanceAt(*x, R));
        // The line spans all of R; the clip trims it to the polygon.
        canvas->MoveTo(R.Left, y);
        canvas->LineTo(R.Right, y);
    }
}
