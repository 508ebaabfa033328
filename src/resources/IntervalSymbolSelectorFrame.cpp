/*
 * Draws one of thirty fixed symbols into a cell with lines and filled polygons. DrawIntervalSymbol
 * paints the background, packs the cell's edges and size into a ShapePen, draws the optional
 * border and then calls the table entry chosen by the index. The entries keep no state of their
 * own: they take coordinates from the ShapePen and draw through its Lines, Filled and Box. Those
 * helpers set pen width and colour on each call, but the solid pen style is set once beforehand
 * and must stay in force.
 */
#include "resources/IntervalSymbolSelectorFrame.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <span>

namespace {

// The reference values of a rectangle and the drawing steps every shape is
// made of. Fractions are taken as whole-cell divisions first, then multiplied
// (X(2/3) is x0 + 2 * (W div 3)); vertical fractions count up from the bottom.
struct ShapePen {
    Canvas &canvas;
    TColor color;
    // x1 and ybot are the last column and row inside the cell, so w and h are one less than its
    // pixel size: Left 0 and Right 21 give x1 = 20 and w = 20.
    int x0, x1, ytop, ybot, w, h;

    // The remainder of the division is lost: with x0 = 0 and w = 22, X(4, 5) is 4 * 4 = 16, and
    // X(5, 5) would be 20, short of x1. Shapes that must reach the far edge therefore use x1
    // itself.
    int X(int k, int n) const { return x0 + k * (w / n); }
    int Y(int k, int n) const { return ybot - k * (h / n); }
    int XM() const { return X(1, 2); }
    int YM() const { return Y(1, 2); }

    // A pen-width-1 line through the points, each end point left out as usual.
    void Lines(std::initializer_list<TPoint> points) const
    {
        canvas.Pen().Width = 1;
        canvas.Pen().Color = color;
        // The first point is read without a check, so the list must not be empty. Nothing closes
        // the figure either: an outline has to repeat its first point.
        auto it = points.begin();
        canvas.MoveTo(it->X, it->Y);
        for (++it; it != points.end(); ++it)
            canvas.LineTo(it->X, it->Y);
    }
    void Filled(std::initializer_list<TPoint> points) const
    {
        canvas.Pen().Width = 1;
        canvas.Pen().Color = color;
        canvas.Brush().Style = bsSolid;
        canvas.Brush().Color = color;
        // Polygon joins the last point to the first, so callers don't repeat it. The outline in
        // the fill colour covers the edge pixels as well.
        canvas.Polygon(std::span<const TPoint>(points.begin(), points.size()));
    }
    // The corners are visited in turn round the box, so b and d may come in either order; callers
    // pass the lower edge first in some shapes and the upper one in others.
    void Box(int a, int b, int c, int d) const { Filled({{a, b}, {a, d}, {c, d}, {c, b}}); }
};

using Shape = void (*)(const ShapePen &);

void Upper23(const ShapePen &p)  // a downward triangle outline
{
    p.Lines({{p.x0, p.ytop}, {p.XM(), p.ybot}, {p.x1, p.ytop}, {p.x0, p.ytop}});
}

// The right bar runs to x1 and so takes up the division's remainder: with x0 = 0 and w = 22 the
// bars span 0 to 4 and 16 to 22.
void Sides29(const ShapePen &p)
{
    p.Box(p.x0, p.ybot, p.X(1, 5), p.ytop);
    p.Box(p.X(4, 5), p.ybot, p.x1, p.ytop);
}

// An entry's place is its symbol number less one, so reordering entries changes what an index
// draws. Too short a list would still compile and leave null pointers at the end.
const std::array<Shape, IntervalSymbolCount> Shapes = {
    // 1 .. 4: filled half triangles
    [](const ShapePen &p) {
        // The right angle is at the top right here, then at the bottom left, top left and bottom
        // right in the next three.
        p.Filled({{p.x0, p.ytop}, {p.x1, p.ytop}, {p.x1, p.ybot}});
    },
    [](const ShapePen &p) {
        p.Filled({{p.x0, p.ybot}, {p.x0, p.ytop}, {p.x1, p.ybot}});
    },
    [](const ShapePen &p) {
        p.Filled({{p.x0, p.ybot}, {p.x0, p.ytop}, {p.x1, p.ytop}});
    },
    [](const ShapePen &p) {
        p.Filled({{p.x0, p.ybot}, {p.x1, p.ytop}, {p.x1, p.ybot}});
    },
    // 5, 6: upper and lower half
    [](const ShapePen &p) { p.Box(p.x0, p.YM(), p.x1, p.ytop); },
    [](const ShapePen &p) { p.Box(p.x0, p.ybot, p.x1, p.YM()); },
    // 7 .. 9: diagonals
    [](const ShapePen &p) {
        p.Lines({{p.x0, p.ybot}, {p.x1, p.ytop}});
    },
    [](const ShapePen &p) {
        p.Lines({{p.x0, p.ytop}, {p.x1, p.ybot}});
    },
    [](const ShapePen &p) {
        p.Lines({{p.x0, p.ybot}, {p.x1, p.ytop}});
        p.Lines({{p.x0, p.ytop}, {p.x1, p.ybot}});
    },
    // 10, 11: hour-glass, bow-tie
    [](const ShapePen &p) {
        p.Filled({{p.x0, p.ybot}, {p.XM(), p.YM()}, {p.x1, p.ybot}});
        p.Filled({{p.x0, p.ytop}, {p.XM(), p.YM()}, {p.x1, p.ytop}});
    },
    [](const ShapePen &p) {
        p.Filled({{p.x0, p.ybot}, {p.XM(), p.YM()}, {p.x0, p.ytop}});
        p.Filled({{p.x1, p.ybot}, {p.XM(), p.YM()}, {p.x1, p.ytop}});
    },
    // 12 .. 18: bands
    [](const ShapePen &p) { p.Box(p.XM(), p.ybot, p.x1, p.ytop); },
    [](const ShapePen &p) { p.Box(p.x0, p.ybot, p.XM(), p.ytop); },
    [](const ShapePen &p) { p.Box(p.X(1, 3), p.ybot, p.X(2, 3), p.ytop); },
    [](const ShapePen &p) { p.Box(p.x0, p.Y(1, 3), p.x1, p.Y(2, 3)); },
    [](const ShapePen &p) {
        p.Box(p.X(1, 5), p.ybot, p.X(2, 5), p.ytop);
        p.Box(p.X(3, 5), p.ybot, p.X(4, 5), p.ytop);
    },
    [](const ShapePen &p) {
        p.Box(p.x0, p.Y(1, 5), p.x1, p.Y(2, 5));
        p.Box(p.x0, p.Y(3, 5), p.x1, p.Y(4, 5));
    },
    [](const ShapePen &p) { p.Box(p.x0, p.ybot, p.x1, p.ytop); },
    // 19 .. 22: chevrons from each side to the centre
    [](const ShapePen &p) {
        p.Lines({{p.x0, p.ybot}, {p.XM(), p.YM()}, {p.x0, p.ytop}});
    },
    [](const ShapePen &p) {
        p.Lines({{p.x0, p.ytop}, {p.XM(), p.YM()}, {p.x1, p.ytop}});
    },
    [](const ShapePen &p) {
        p.Lines({{p.x1, p.ybot}, {p.XM(), p.YM()}, {p.x1, p.ytop}});
    },
    [](const ShapePen &p) {
        p.Lines({{p.x0, p.ybot}, {p.XM(), p.YM()}, {p.x1, p.ybot}});
    },
    // 23 .. 27: downward triangles (water-level marks)
    Upper23,
    [](const ShapePen &p) {
        p.Filled({{p.x0, p.ytop}, {p.XM(), p.ybot}, {p.x1, p.ytop}});
    },
    [](const ShapePen &p) {
        p.Filled({{p.x0, p.ytop}, {p.XM(), p.ybot}, {p.x1, p.ytop}});
        p.Lines({{p.x0, p.ybot}, {p.x1, p.ybot}});
    },
    [](const ShapePen &p) {
        Upper23(p);
        p.Lines({{p.x0, p.ybot}, {p.x1, p.ybot}});
    },
    [](const ShapePen &p) {
        Upper23(p);
        p.Lines({{p.x0, p.ybot}, {p.x1, p.ybot}});
        // At half height the outline's sides stand at a quarter and three quarters of the width,
        // so the filled tip meets them there.
        p.Filled({{p.X(1, 4), p.YM()}, {p.XM(), p.ybot}, {p.X(3, 4), p.YM()}});
    },
    // 28: a block with its corners tied to the cell's corners
    [](const ShapePen &p) {
        p.Lines({{p.x0, p.ybot}, {p.X(1, 5), p.Y(1, 5)}});
        p.Lines({{p.x0, p.ytop}, {p.X(1, 5), p.Y(4, 5)}});
        p.Lines({{p.x1, p.ytop}, {p.X(4, 5), p.Y(4, 5)}});
        p.Lines({{p.x1, p.ybot}, {p.X(4, 5), p.Y(1, 5)}});
        // Drawn after the four ties, so the block covers the corner pixels where they end.
        p.Box(p.X(1, 5), p.Y(1, 5), p.X(4, 5), p.Y(4, 5));
    },
    // 29, 30: casing sides, and a frame
    Sides29,
    [](const ShapePen &p) {
        Sides29(p);
        p.Box(p.X(1, 5), p.ybot, p.X(4, 5), p.Y(1, 5));
        p.Box(p.X(1, 5), p.Y(4, 5), p.X(4, 5), p.ytop);
    },
};

}  // namespace

void DrawIntervalSymbol(Canvas &canvas, const TRect &rect, int index, TColor background, TColor foreground, bool border)
{
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = background;
    canvas.Pen().Color = background;
    canvas.FillRect(rect);

    const int x0 = rect.Left;
    // Right and Bottom lie just outside the filled area, hence the - 1 here and for ybot.
    const int x1 = rect.Right - 1;
    const int ytop = rect.Top;
    const int ybot = rect.Bottom - 1;
    const ShapePen pen{canvas, foreground, x0, x1, ytop, ybot, x1 - x0, std::abs(ybot - ytop)};
    // Lines and Filled never set the style, so a dashed pen left by earlier drawing would show in
    // the border and the shapes.
    canvas.Pen().Style = psSolid;
    if (border)
        pen.Lines({{x0, ytop}, {x0, ybot}, {x1, ybot}, {x1, ytop}, {x0, ytop}});
    // The test keeps the table access in range; index 0, for example, leaves a plain cell with its
    // background and optional border.
    if (index >= 1 && index <= IntervalSymbolCount)
        Shapes[size_t(index - 1)](pen);
}
