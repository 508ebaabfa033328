// Builds the default libraries the program ships in share/quendal8: the fill
// pattern library "Quendal8.HxPat", the vector symbol library "hx_sym.Sym" and
// the keyword table "Quendal8.qdkey". Every pattern and symbol is drawn here
// from simple geometry, so the files can be rebuilt at any time:
//
//     MakeDefaultLibraries <output folder>
//
// Patterns are designed on the 1500-unit tile, y upward. Each design is
// periodic with the tile, so the tile must come out exactly 1500 square: a
// design that does not reach the tile's right or top edge is shifted until it
// does (a shift never changes how a periodic fill looks).

#include "platform/Compat.h"
#include "resources/Key99.h"
#include "resources/PatLineGx.h"
#include "resources/PatRectGx.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr int T = 1500;  // the tile

// ===========================================================================
// Patterns
// ===========================================================================

// A small deterministic generator, so the scattered designs never change
// between builds.
class Scatter {
public:
    // Multiplying by a large odd constant puts neighbouring seeds such as 1 and 2 far apart, so
    // two designs do not start on similar numbers. The arithmetic wraps at 32 bits, which is
    // defined for unsigned values.
    explicit Scatter(uint32_t seed) : m_state(seed * 2654435761u + 12345u) {}
    // Each call advances the state, so a number depends on how many were drawn before it. Adding
    // or removing one draw in a design moves every later mark of that design. high must not be
    // below low, or the divisor can become zero.
    int Next(int low, int high)  // low .. high inclusive
    {
        // One step of a linear congruential generator, taken modulo 2^32 by unsigned overflow.
        m_state = m_state * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after few steps, so they are shifted out
        // before the remainder is taken. Next(-55, 55) has 111 possible results: remainders 0 to
        // 110 become -55 to 55.
        return low + int((m_state >> 8) % uint32_t(high - low + 1));
    }

private:
    uint32_t m_state;
};

// Draws into a pattern that it refers to but does not own, so the pattern must outlive it. Points
// are clamped to the tile as they are added. Finish has to come last, because it measures
// everything drawn so far.
class PatternDesign {
public:
    explicit PatternDesign(TPattern &pattern) : m_pattern(pattern) {}

    // Each point is clamped by itself, so a level or upright line is simply cut at the edge, but a
    // slanted one changes its slope: from (-50, 100) to (50, 200) it becomes (0, 100) to (50,
    // 200). Designs that need the true slope keep their marks inside the tile.
    void Line(std::vector<TPoint> points, int width = 1, bool smooth = false)
    {
        auto line = std::make_unique<TPatLine>(&m_pattern);
        for (TPoint p : points)
            line->AddPoint(Clamped(p));
        line->LineWidth = width;
        line->CatMull = smooth;
        // The pattern takes over the object here, so its points, width and smoothing have to be
        // set before this line.
        m_pattern.Add(std::move(line));
    }
    // The flags stand in another order than in Line: filled, then smooth, then width. A width
    // passed in third place would be taken as smooth without an error.
    void Poly(std::vector<TPoint> points, bool filled, bool smooth = false, int width = 1)
    {
        auto poly = std::make_unique<TPatPoly>(&m_pattern);
        for (TPoint p : points)
            poly->AddPoint(Clamped(p));
        poly->FillStyle = filled ? bsSolid : bsClear;
        poly->CatMull = smooth;
        poly->LineWidth = width;
        m_pattern.Add(std::move(poly));
    }
    // The shape is stored as two opposite corners of its bounding box. Clamping the corners
    // squashes a shape that crosses the edge: centre 20 with radius 30 spans 0 to 50 instead of
    // -10 to 50. Callers that need round outlines keep the centre a radius away from the edge.
    void Ellipse(int cx, int cy, int rx, int ry, bool filled)
    {
        auto circle = std::make_unique<TPatCircle>(&m_pattern);
        circle->AddPoint(Clamped({cx - rx, cy - ry}));
        circle->AddPoint(Clamped({cx + rx, cy + ry}));
        circle->FillStyle = filled ? bsSolid : bsClear;
        m_pattern.Add(std::move(circle));
    }
    void Circle(int cx, int cy, int r, bool filled = false) { Ellipse(cx, cy, r, r, filled); }
    void Dot(int cx, int cy, int r = 30) { Ellipse(cx, cy, r, r, true); }
    // Takes opposite corners, lower left first in the calls below. A part beyond the tile is cut
    // off and does not come back in on the other side.
    void Box(int x0, int y0, int x1, int y1, bool filled)
    {
        auto rect = std::make_unique<TPatRect>(&m_pattern);
        rect->AddPoint(Clamped({x0, y0}));
        rect->AddPoint(Clamped({x1, y1}));
        rect->FillStyle = filled ? bsSolid : bsClear;
        m_pattern.Add(std::move(rect));
    }
    // Without x0 and x1 the line crosses the whole tile and so joins up with itself in the next
    // one.
    void HLine(int y, int x0 = 0, int x1 = T, int width = 1) { Line({{x0, y}, {x1, y}}, width); }
    void VLine(int x, int y0 = 0, int y1 = T, int width = 1) { Line({{x, y0}, {x, y1}}, width); }

    // A dash from x0 of length len on row y that wraps round the tile's right edge.
    void WrappedDash(int x0, int y, int len, int width = 1)
    {
        // The remainder of a negative number is negative in C++, so T is added and the remainder
        // taken again: -100 gives 1400, and 1500 gives 0.
        x0 = ((x0 % T) + T) % T;
        // A dash that ends exactly at T stays in one piece, so no empty second part is added.
        if (x0 + len <= T) {
            HLine(y, x0, x0 + len, width);
        } else {
            // For x0 = 1400 and len = 300 the dash runs from 1400 to 1500 and goes on from 0 to
            // 200. len is expected to be at most T.
            HLine(y, x0, T, width);
            HLine(y, 0, x0 + len - T, width);
        }
    }

    // Parallel lines y = x * rise / run + c (c every step), cut to the tile.
    // rise / run and step must keep the family periodic with the tile.
    void Family(int rise, int run, int step)
    {
        // The cast matters: as integers, 1 / 2 would give slope 0. For periodicity both T and
        // slope * T must be whole multiples of step. With slope 1/2 and step 375 these are 1500 =
        // 4 * 375 and 750 = 2 * 375.
        const double slope = double(rise) / run;
        // The offsets of the lines that cross the tile: y = slope x + c must
        // meet 0 .. T somewhere over x = 0 .. T.
        const int low = int(std::floor(std::min(0.0, -slope * T))) - step;
        // The range is widened by one step at each end. The start value is rounded toward zero to
        // a multiple of step, and for a negative low that moves it inward by less than the step
        // added.
        const int high = int(std::ceil(std::max(double(T), T - slope * T))) + step;
        // Starting on a multiple of step makes one line of the family pass through the origin. For
        // slope 1 and step 300, c runs from -1800 to 1800.
        for (int c = low / step * step; c <= high; c += step) {
            std::vector<TPoint> ends;
            // Collects the points where the line meets the tile's border. The half unit of
            // tolerance keeps points that rounding has pushed just outside. A line through a
            // corner meets two edges at the same point, which must count once.
            auto add = [&](double x, double y) {
                if (x >= -0.5 && x <= T + 0.5 && y >= -0.5 && y <= T + 0.5) {
                    const TPoint p{int(std::lround(x)), int(std::lround(y))};
                    for (const TPoint &q : ends)
                        if (q == p)
                            return;
                    ends.push_back(p);
                }
            };
            // The left and right edges come first, then the bottom and top. For slope 1 and c =
            // 300 only (0, 300) and (1200, 1500) lie on the tile, and they become the two ends.
            add(0, c);
            add(T, slope * T + c);
            // A level line never meets the bottom or top at a single point, and the formulas would
            // divide by zero.
            if (slope != 0) {
                add(-c / slope, 0);
                add((T - c) / slope, T);
            }
            // Lines that miss the tile have no ends, and one that only touches a corner has a
            // single end, as slope 1 with c = 1500 does at (0, 1500). Neither is drawn.
            if (ends.size() >= 2)
                Line({ends[0], ends[1]});
        }
    }

    // Calls place(x, y, row, column) on a staggered grid: rows every dy,
    // columns every dx, odd rows shifted by shift against even ones. The rows
    // are placed so that every mark lies inside the tile and the spacing stays
    // the same across the tile's edges.
    static void Grid(int dx, int dy, int shift, const std::function<void(int, int, int, int)> &place)
    {
        // The function needs no pattern, only the spacing, which is why it is static. row and
        // column are handed on so that a design can choose a different mark for each place.
        int row = 0;
        // Rows start half a step up, so with dy = 250 they lie at 125, 375 and so on to 1375,
        // leaving 125 at the bottom and at the top. Together these make one full step across the
        // edge.
        for (int y = dy / 2; y < T; y += dy, ++row) {
            int column = 0;
            // Half the shift is taken off the start so that even and odd rows lie about evenly
            // round the middle of a cell. With dx = 250 and shift = 125, even rows start at 63 and
            // odd ones at 188. Halves are rounded by integer division.
            for (int x = dx / 2 - shift / 2 + (row % 2 ? shift : 0); x < T; x += dx, ++column)
                place(x, y, row, column);
        }
    }

    // Shifts the design so that the tile reaches exactly T on both axes.
    void Finish()
    {
        // The extent must be worked out from the objects first, since it is what the shift is
        // computed from.
        m_pattern.GetSize();
        // The points were clamped to 0 .. T, so the shift goes right and up. A design whose
        // highest point is at 1400 is moved up by 100, all objects together, so their distances
        // stay as drawn.
        const int dx = T - m_pattern.Size.X;
        const int dy = T - m_pattern.Size.Y;
        if (dx != 0 || dy != 0) {
            for (int i = 0; i < m_pattern.Count(); ++i)
                m_pattern.Items(i)->Move(dx, dy);
            // Measured again, because the stored size still describes the design before the move.
            m_pattern.GetSize();
        }
    }

private:
    // Limits each axis separately. It guards the tile's size: a single point beyond T would make
    // the tile larger than 1500 and break the repeat.
    static TPoint Clamped(TPoint p) { return {std::clamp(p.X, 0, T), std::clamp(p.Y, 0, T)}; }
    TPattern &m_pattern;
};

// --- recurring marks ---------------------------------------------------------
void Cross(PatternDesign &d, int x, int y, int arm)
{
    // Arms that pass the edge are shortened, so a caller that wants equal arms keeps the centre at
    // least arm away from it.
    d.HLine(y, x - arm, x + arm);
    d.VLine(x, y - arm, y + arm);
}
void XMark(PatternDesign &d, int x, int y, int arm)
{
    // Near an edge the clamp would bend these diagonals, hence the clamped centres in the designs
    // that use this mark.
    d.Line({{x - arm, y - arm}, {x + arm, y + arm}});
    d.Line({{x - arm, y + arm}, {x + arm, y - arm}});
}
void VMark(PatternDesign &d, int x, int y, int arm, bool up = true)  // "v" (or "^")
{
    // The sign of h turns the mark over. With arm 80, h is 120 and the outer ends lie 60 above the
    // centre with the tip 60 below. With up false, h is -120 and the tip points upward.
    const int h = up ? arm * 3 / 2 : -arm * 3 / 2;
    d.Line({{x - arm, y + h / 2}, {x, y - h / 2}, {x + arm, y + h / 2}});
}
// turn is in degrees. The shape looks the same after 120 degrees, so a random turn from 0 to 119
// covers all its positions.
void Triangle(PatternDesign &d, int x, int y, int r, int turn, bool filled)
{
    std::vector<TPoint> corners;
    for (int k = 0; k < 3; ++k) {
        // The added 90 degrees put the first corner straight above the centre when turn is 0. With
        // r = 80 the corners are then at (0, 80), (-69, -40) and (69, -40) from the centre.
        const double a = (turn + k * 120 + 90) * std::numbers::pi / 180.0;
        corners.push_back({x + int(std::lround(r * std::cos(a))), y + int(std::lround(r * std::sin(a)))});
    }
    d.Poly(corners, filled);
}
void Tuft(PatternDesign &d, int x, int y)  // a marsh plant: base and three blades
{
    // y is the foot of the plant, not its middle: the blades rise 170 above it.
    d.HLine(y, x - 130, x + 130);
    d.Line({{x, y}, {x, y + 170}});
    d.Line({{x - 25, y}, {x - 110, y + 130}});
    d.Line({{x + 25, y}, {x + 110, y + 130}});
}
void Wave(PatternDesign &d, int y, int amplitude, int waves, int x0 = 0, int x1 = T)
{
    std::vector<TPoint> points;
    // Eight steps for each wave put points on the crests, the troughs and the zero crossings, and
    // smoothing rounds the rest. With 2 waves over the tile, step 2 is at x = 188 and exactly one
    // amplitude above y.
    const int steps = waves * 8;
    // The last step is included, so the wave reaches x1. With a whole number of waves both ends
    // lie at height y, and the line joins up with the next tile.
    for (int k = 0; k <= steps; ++k) {
        const double t = double(k) / steps;
        points.push_back({x0 + int(std::lround(t * (x1 - x0))),
                          y + int(std::lround(amplitude * std::sin(t * waves * 2 * std::numbers::pi)))});
    }
    d.Line(points, 1, true);
}
void Stipple(PatternDesign &d, uint32_t seed, int cell, int radius, int jitter)
{
    // Each design passes its own seed, so that two stippled designs of similar spacing do not show
    // the same scatter.
    Scatter s(seed);
    // One grain for each cell, moved by at most jitter on each axis, spreads more evenly than free
    // random places. Grains of a row stay apart while 2 * jitter + 2 * radius is below cell: for
    // 250, 55 and 28 the centres are at least 140 apart and the grains 56 wide.
    PatternDesign::Grid(cell, cell, cell / 2, [&](int x, int y, int, int) {
        d.Dot(x + s.Next(-jitter, jitter), y + s.Next(-jitter, jitter), radius);
    });
}
void Dashes(PatternDesign &d, int rowStep, int dash, int gap, int firstRow = 0)
{
    // Odd rows begin half a period further right. With dash 300 and gap 200 that is 250, and their
    // last dash starts at 1250, so 50 units of it wrap to the left edge. The next dash starts at
    // 250, which leaves the usual gap of 200, because the period of 500 divides T.
    int row = 0;
    for (int y = firstRow + rowStep / 2; y < T; y += rowStep, ++row)
        for (int x = (row % 2) * (dash + gap) / 2; x < T; x += dash + gap)
            d.WrappedDash(x, y, dash);
}
void Bricks(PatternDesign &d, int course, int brick, int slant = 0)
{
    // y is the top of a course. The line at T is drawn and the one at 0 is not, since the tile
    // below supplies it. The same goes for joints at x = T and x = 0.
    int row = 0;
    for (int y = course; y <= T; y += course, ++row) {
        // The joints hang down from this line, by one course. With courses of 375 and bricks of
        // 750 the first course has joints at 750 and 1500 and the second at 375 and 1125. A slant
        // moves only the lower end, to the left.
        d.HLine(y);
        for (int x = (row % 2) ? brick / 2 : brick; x <= T; x += brick)
            d.Line({{x - slant, y - course}, {x, y}});
    }
}

using Design = void (*)(PatternDesign &);

// The draw member is a plain function pointer, so the lambdas in the table cannot capture
// anything. What a design needs, such as its Scatter, it creates inside.
struct PatternEntry {
    // The name is also the key by which the keyword table finds the pattern, compared exactly and
    // with case.
    const char *name;
    Design draw;
};

// The default patterns, numbered from 1 in this order.
const std::vector<PatternEntry> &Patterns()
{
    // Built on the first call and then shared. BuildPatterns and PatternNumber both read this
    // table, which keeps the keywords' numbers in step with the library. An entry inserted in the
    // middle renumbers all that follow it.
    static const std::vector<PatternEntry> patterns = {
        {"Sand", [](PatternDesign &d) { Stipple(d, 1, 250, 28, 55); }},
        {"Fine sand", [](PatternDesign &d) { Stipple(d, 2, 150, 18, 35); }},
        {"Coarse sand", [](PatternDesign &d) { Stipple(d, 3, 375, 45, 80); }},
        {"Silty sand",
         [](PatternDesign &d) {
             Stipple(d, 4, 300, 28, 50);
             // The grid has the same 300 step as the grains, and half of it is added to y, so the
             // dashes lie midway between the rows of grains.
             PatternDesign::Grid(300, 300, 150, [&](int x, int y, int, int) { d.HLine(y + 150, x + 40, x + 140); });
         }},
        {"Clayey sand",
         [](PatternDesign &d) {
             Stipple(d, 5, 250, 28, 40);
             // Dash rows lie at 250, 750 and 1250, the grain rows at 125, 375 and so on. A grain
             // reaches at most 40 + 28 = 68 from its row, so it stays clear of the dashes.
             Dashes(d, 500, 260, 240, 0);  // between the rows of grains
         }},
        {"Silt",
         [](PatternDesign &d) {
             int row = 0;
             for (int y = 125; y < T; y += 250, ++row)
                 for (int x = (row % 2) * 125; x < T; x += 250) {
                     // A dash and a dot share each 250: the dash takes 0 to 110 and the dot is
                     // centred at 180.
                     d.WrappedDash(x, y, 110);
                     // On odd rows the last x is 1375, so the dot would be at 1555. The remainder
                     // brings it to 55, where the repeated tile expects it.
                     d.Dot((x + 180) % T, y, 22);
                 }
         }},
        {"Clayey silt",
         [](PatternDesign &d) {
             for (int y = 125; y < T; y += 500) {
                 // Every silt row makes its own generator from its height, so the offsets of the
                 // long dashes differ from row to row without a shared state.
                 Scatter s(y);
                 for (int x = 0; x < T; x += 250) {
                     d.WrappedDash(x, y, 110);
                     d.Dot(x + 180, y, 22);
                 }
                 // Long clay dashes in the rows halfway between the silt rows, every 500. The
                 // random start moves the whole row by 0 to 40 and keeps its spacing.
                 for (int x = 100 + s.Next(0, 40); x < T; x += 500)
                     d.WrappedDash(x, y + 250, 330);
             }
         }},
        {"Clay", [](PatternDesign &d) { Dashes(d, 250, 300, 200); }},
        {"Silty clay",
         [](PatternDesign &d) {
             Dashes(d, 250, 300, 200);
             int row = 0;
             // The dots lie at multiples of 250, while the dashes are at 125, 375 and so on, so
             // the dots fall halfway between the dash rows.
             for (int y = 250; y < T; y += 250, ++row)
                 for (int x = 125 + (row % 2) * 250; x < T; x += 500)
                     d.Dot(x, y, 20);
         }},
        {"Sandy clay",
         [](PatternDesign &d) {
             Dashes(d, 375, 300, 200);
             Scatter s(9);
             // The grid's row step equals that of the dashes, and 187 is half of it, which puts
             // the grains between the dash rows.
             PatternDesign::Grid(250, 375, 125,
                                 [&](int x, int y, int, int) { d.Dot(x + s.Next(-40, 40), y + 187, 28); });
         }},
        {"Gravel",
         [](PatternDesign &d) {
             Scatter s(11);
             PatternDesign::Grid(375, 375, 187, [&](int x, int y, int, int) {
                 // The radius is drawn first because the limits for the centre depend on it. With
                 // r = 115 the centre stays within 115 to 1385, and the circle is not flattened at
                 // an edge.
                 const int r = s.Next(70, 115);
                 d.Circle(std::clamp(x + s.Next(-50, 50), r, T - r), std::clamp(y + s.Next(-50, 50), r, T - r), r);
             });
         }},
        {"Sandy gravel",
         [](PatternDesign &d) {
             Scatter s(12);
             // Remembers where the pebbles went, after clamping, so that the second pass can avoid
             // them.
             std::vector<std::pair<TPoint, int>> pebbles;
             PatternDesign::Grid(500, 500, 250, [&](int x, int y, int, int) {
                 const int r = s.Next(90, 140);
                 const TPoint c{std::clamp(x + s.Next(-40, 40), r, T - r), std::clamp(y + s.Next(-40, 40), r, T - r)};
                 d.Circle(c.X, c.Y, r);
                 pebbles.push_back({c, r});
             });
             // Sand grains in the room the pebbles leave.
             PatternDesign::Grid(166, 166, 83, [&](int x, int y, int, int) {
                 // Both offsets are drawn before the pebbles are tested, so a grain that is left
                 // out uses up as many numbers as one that is drawn.
                 const int gx = x + s.Next(-30, 30), gy = y + s.Next(-30, 30);
                 // The return leaves the lambda for this grain only. A grain has radius 25, so a
                 // distance of r + 60 leaves 35 between it and the pebble's outline.
                 for (const auto &[c, r] : pebbles)
                     if (std::hypot(gx - c.X, gy - c.Y) < r + 60)
                         return;
                 d.Dot(std::clamp(gx, 25, T - 25), std::clamp(gy, 25, T - 25), 25);
             });
         }},
        {"Cobbles",
         [](PatternDesign &d) {
             Scatter s(13);
             PatternDesign::Grid(750, 750, 0, [&](int x, int y, int, int) {
                 const int cx = x + s.Next(-60, 60), cy = y + s.Next(-60, 60);
                 std::vector<TPoint> outline;
                 // Seven corners with radii from 220 to 290, flattened to 0.8 of their height,
                 // give an uneven stone once smoothed. Centres lie within 60 of 375 and 1125, so
                 // the corners stay between about 83 and 1417 in height and are not cut.
                 for (int k = 0; k < 7; ++k) {
                     const double a = k * 2 * std::numbers::pi / 7;
                     const int r = s.Next(220, 290);
                     outline.push_back(
                         {std::clamp(cx + int(r * std::cos(a)), 20, T - 20), cy + int(r * std::sin(a) * 0.8)});
                 }
                 d.Poly(outline, false, true);
             });
         }},
        {"Boulders",
         [](PatternDesign &d) {
             const std::vector<TPoint> big = {{150, 300},   {600, 120},  {1150, 200}, {1380, 650},
                                              {1200, 1150}, {700, 1300}, {250, 1000}};
             d.Poly(big, false, true, 2);
             // A smaller stone in the room the large one leaves at the tile's top right, drawn
             // with the thin default line.
             d.Poly({{1300, 1250}, {1480, 1300}, {1490, 1480}, {1350, 1490}}, false, true);
         }},
        {"Till",
         [](PatternDesign &d) {
             Dashes(d, 300, 220, 130);
             Scatter s(15);
             // Clasts between the rows of dashes.
             d.Circle(300, 300, 100);
             Triangle(d, 1050, 900, 110, s.Next(0, 120), false);
             d.Circle(1150, 300, 70);
             Triangle(d, 420, 1200, 90, s.Next(0, 120), false);
         }},
        {"Loess",
         [](PatternDesign &d) {
             PatternDesign::Grid(250, 300, 125, [&](int x, int y, int, int) {
                 d.VLine(x, y - 80, y + 80);
                 d.Dot(x + 125, y, 22);
             });
         }},
        {"Peat",
         [](PatternDesign &d) {
             // The plant's foot is put 90 below the row, so that its height of 170 is spread about
             // evenly round the row.
             PatternDesign::Grid(500, 375, 250, [&](int x, int y, int, int) { Tuft(d, x, y - 90); });
         }},
        {"Topsoil",
         [](PatternDesign &d) {
             Stipple(d, 18, 300, 30, 60);
             // The marks stand on their own 500 grid over the finer 300 grid of grains. The
             // default form of the mark opens upward.
             PatternDesign::Grid(500, 500, 250, [&](int x, int y, int, int) { VMark(d, x, y + 40, 70); });
         }},
        {"Fill",
         [](PatternDesign &d) {
             Scatter s(19);
             PatternDesign::Grid(375, 375, 187, [&](int x, int y, int row, int column) {
                 // Walks through the four kinds along a row and starts each row at another one:
                 // row 0 begins 0, 1, 2, 3 and row 1 begins 3, 0, 1, 2. The same kind does not
                 // stand in the same column of neighbouring rows.
                 const int kind = (row * 3 + column) % 4;
                 // The margin of 120 covers the largest mark, a triangle of radius 110, so no kind
                 // is cut at the edge.
                 const int cx = std::clamp(x + s.Next(-40, 40), 120, T - 120);
                 const int cy = std::clamp(y + s.Next(-40, 40), 120, T - 120);
                 if (kind == 0)
                     Triangle(d, cx, cy, 110, s.Next(0, 119), false);
                 else if (kind == 1)
                     d.Box(cx - 80, cy - 60, cx + 80, cy + 60, false);
                 else if (kind == 2)
                     d.Line({{cx - 100, cy - s.Next(-60, 60)}, {cx + 100, cy + s.Next(-60, 60)}});
                 else
                     d.Dot(cx, cy, 35);
             });
         }},
        {"Sandstone",
         [](PatternDesign &d) {
             // Three beds of 500, each with its line at the top, so the last line falls on the
             // tile's edge. Two rows of grains lie 140 and 360 above the bed's base, the upper row
             // moved by half a spacing.
             for (int y = 0; y < 3; ++y) {
                 const int base = y * 500;
                 d.HLine(base + 500);
                 for (int row = 0; row < 2; ++row)
                     for (int x = 125 + row * 125; x < T; x += 250)
                         d.Dot(x, base + 140 + row * 220, 28);
             }
         }},
        {"Siltstone",
         [](PatternDesign &d) {
             for (int base = 0; base < T; base += 500) {
                 d.HLine(base + 500);
                 for (int x = 0; x < T; x += 250) {
                     // The lower row is dash then dot, the upper row dot then dash, which staggers
                     // the two within a bed.
                     d.WrappedDash(x + 20, base + 170, 110);
                     d.Dot(x + 200, base + 170, 22);
                     d.Dot(x + 70, base + 340, 22);
                     d.WrappedDash(x + 125, base + 340, 80);
                 }
             }
         }},
        {"Mudstone",
         [](PatternDesign &d) {
             for (int base = 0; base < T; base += 750) {
                 d.HLine(base + 750);
                 // Dashes of 190 repeat every 375, and the middle row starts at 190. Its last dash
                 // runs from 1315 to 1505, so WrappedDash carries 5 units over to the left edge.
                 for (int row = 0; row < 3; ++row)
                     for (int x = (row % 2) * 190; x < T; x += 375)
                         d.WrappedDash(x, base + 125 + row * 250, 190);
             }
         }},
        {"Shale", [](PatternDesign &d) { Dashes(d, 150, 650, 100); }},
        {"Limestone", [](PatternDesign &d) { Bricks(d, 375, 750); }},
        {"Dolomite", [](PatternDesign &d) { Bricks(d, 375, 750, 180); }},
        {"Chalk",
         [](PatternDesign &d) {
             Bricks(d, 750, 750);
             for (int row = 0; row < 2; ++row)
                 for (int x = row ? 0 : 375; x < T; x += 750) {
                     const int cx = x + 375, cy = row * 750 + 375;
                     d.Dot(cx - 120, cy - 80, 22);
                     d.Dot(cx + 130, cy + 40, 22);
                     d.Dot(cx - 20, cy + 160, 22);
                 }
         }},
        {"Marl",
         [](PatternDesign &d) {
             for (int base = 0; base < T; base += 750) {
                 // Each 750 is one course of bricks below this line and one row of dashes in the
                 // 375 above it.
                 d.HLine(base + 375);
                 // Joints alternate between the two courses: at 750 and 1500 in the lower one, at
                 // 375 and 1125 in the upper one.
                 for (int x = (base / 750) % 2 ? 375 : 750; x <= T; x += 750)
                     d.VLine(x, base, base + 375);
                 for (int x = 0; x < T; x += 375)
                     d.WrappedDash(x + (base / 750) * 187, base + 560, 220);
                 d.HLine(base + 750);
             }
         }},
        {"Sandy limestone",
         [](PatternDesign &d) {
             Bricks(d, 375, 750);
             // Two grains to a brick. The offset of 375 follows the brick bond: in the lowest
             // course the grains are at 190 and 470 in a brick from 0 to 750, in the next at 565
             // and 845 in one from 375 to 1125.
             for (int row = 0; row < 4; ++row)
                 for (int x = 190 + (row % 2) * 375; x < T; x += 750) {
                     d.Dot(x, row * 375 + 190, 25);
                     d.Dot(x + 280, row * 375 + 130, 25);
                 }
         }},
        {"Conglomerate",
         [](PatternDesign &d) {
             Scatter s(29);
             PatternDesign::Grid(500, 500, 250, [&](int x, int y, int, int) {
                 // Drawn before the centre is limited, since the pebble has to fit whole. Even
                 // rows start at x = 125, so a pebble of radius 190 is pushed in to 190.
                 const int r = s.Next(120, 190);
                 d.Circle(std::clamp(x, r, T - r), std::clamp(y, r, T - r), r);
             });
             // A second pass over the same grid puts one grain beside each pebble, half a column
             // on, and one above it, half a row up.
             PatternDesign::Grid(500, 500, 250, [&](int x, int y, int, int) {
                 d.Dot(std::clamp(x + 250, 0, T), y + 40, 26);
                 d.Dot(x + 30, std::clamp(y + 250, 0, T), 26);
             });
         }},
        {"Breccia",
         [](PatternDesign &d) {
             Scatter s(30);
             PatternDesign::Grid(500, 500, 250, [&](int x, int y, int, int) {
                 Triangle(d, std::clamp(x, 180, T - 180), std::clamp(y, 180, T - 180), s.Next(140, 190), s.Next(0, 119),
                          false);
             });
             PatternDesign::Grid(500, 500, 250,
                                 [&](int x, int y, int, int) { d.Dot(std::clamp(x + 250, 0, T), y + 30, 26); });
         }},
        {"Coal", [](PatternDesign &d) { d.Box(0, 0, T, T, true); }},
        {"Lignite",
         [](PatternDesign &d) {
             // The lower half of each 300 stays bare and the upper half is filled, so the topmost
             // band ends exactly at T.
             for (int y = 0; y < T; y += 300)
                 d.Box(0, y + 150, T, y + 300, true);
         }},
        {"Gypsum",
         [](PatternDesign &d) {
             for (int y = 500; y <= T; y += 500)
                 d.HLine(y);
             // The grid's row step equals the bed height, so the marks stand at 250, 750 and 1250,
             // in the middle of the beds. The last argument turns them into "^".
             PatternDesign::Grid(300, 500, 150, [&](int x, int y, int, int) { VMark(d, x, y, 90, false); });
         }},
        {"Anhydrite",
         [](PatternDesign &d) {
             Bricks(d, 500, 750);
             d.Family(1, 1, 300);
         }},
        {"Halite",
         [](PatternDesign &d) {
             // No shift, so the squares line up in both directions. Each is 220 wide in a cell of
             // 375, which leaves 155 between them.
             PatternDesign::Grid(375, 375, 0,
                                 [&](int x, int y, int, int) { d.Box(x - 110, y - 110, x + 110, y + 110, false); });
         }},
        {"Chert",
         [](PatternDesign &d) {
             PatternDesign::Grid(375, 300, 187, [&](int x, int y, int, int) {
                 // Only x needs the clamp: the rows run from 150 to 1350, more than the radius of
                 // 80 away from the bottom and top.
                 Triangle(d, std::clamp(x, 80, T - 80), y, 80, 0, true);
             });
         }},
        {"Granite",
         [](PatternDesign &d) {
             Scatter s(37);
             PatternDesign::Grid(300, 300, 150, [&](int x, int y, int, int) {
                 // The margin equals the arm, so a cross moved toward the edge still keeps four
                 // equal arms.
                 Cross(d, std::clamp(x + s.Next(-50, 50), 70, T - 70), std::clamp(y + s.Next(-50, 50), 70, T - 70), 70);
             });
         }},
        {"Diorite",
         [](PatternDesign &d) {
             PatternDesign::Grid(375, 375, 187, [&](int x, int y, int row, int) {
                 // The kind of mark changes from row to row, and each has a margin equal to its
                 // own arm.
                 if (row % 2)
                     XMark(d, std::clamp(x, 60, T - 60), y, 60);
                 else
                     Cross(d, std::clamp(x, 80, T - 80), y, 80);
             });
         }},
        {"Gabbro",
         [](PatternDesign &d) {
             Scatter s(39);
             PatternDesign::Grid(250, 250, 125, [&](int x, int y, int, int) {
                 XMark(d, std::clamp(x + s.Next(-30, 30), 55, T - 55), std::clamp(y + s.Next(-30, 30), 55, T - 55), 55);
             });
         }},
        {"Basalt",
         [](PatternDesign &d) {
             PatternDesign::Grid(300, 300, 150,
                                 [&](int x, int y, int, int) { VMark(d, std::clamp(x, 80, T - 80), y, 80); });
         }},
        {"Andesite",
         [](PatternDesign &d) {
             PatternDesign::Grid(375, 375, 187, [&](int x, int y, int, int) {
                 VMark(d, std::clamp(x, 90, T - 90), y, 90);
                 // 187 is half a column, so the dot falls between two marks.
                 d.Dot(std::clamp(x + 187, 0, T), y + 20, 26);
             });
         }},
        {"Rhyolite",
         [](PatternDesign &d) {
             PatternDesign::Grid(375, 500, 187, [&](int x, int y, int, int) {
                 // The mark goes above the row's centre and the dash below it. Only the dash can
                 // cross the right edge, and it wraps there.
                 VMark(d, std::clamp(x, 80, T - 80), y + 60, 80);
                 d.WrappedDash(x + 60, y - 170, 250);
             });
         }},
        {"Tuff",
         [](PatternDesign &d) {
             Scatter s(43);
             PatternDesign::Grid(300, 300, 150, [&](int x, int y, int row, int column) {
                 const int cx = std::clamp(x + s.Next(-40, 40), 60, T - 60);
                 const int cy = std::clamp(y + s.Next(-40, 40), 60, T - 60);
                 // Row plus column modulo 3 makes the three marks run in diagonals, so neighbours
                 // in a row or in a column differ.
                 if ((row + column) % 3 == 0)
                     VMark(d, cx, cy, 55);
                 else if ((row + column) % 3 == 1)
                     d.Dot(cx, cy, 30);
                 else
                     Triangle(d, cx, cy, 55, s.Next(0, 119), false);
             });
         }},
        {"Volcanic breccia",
         [](PatternDesign &d) {
             Scatter s(44);
             PatternDesign::Grid(500, 500, 250, [&](int x, int y, int, int) {
                 Triangle(d, std::clamp(x, 200, T - 200), std::clamp(y, 200, T - 200), s.Next(150, 200), s.Next(0, 119),
                          false);
                 VMark(d, std::clamp(x + 250, 70, T - 70), y, 70);
             });
         }},
        {"Gneiss",
         [](PatternDesign &d) {
             // Each band is a pair of waves with the same phase, 90 apart, so they run parallel.
             // Two whole waves fit the tile, and both meet themselves at its edge.
             for (int y = 150; y < T; y += 375) {
                 Wave(d, y, 60, 2);
                 Wave(d, y + 90, 60, 2);
                 for (int x = 90; x < T; x += 250)
                     d.WrappedDash(x, y + 240, 110);
             }
         }},
        {"Schist",
         [](PatternDesign &d) {
             // Wavy dashes 400 long every 500; on odd rows one is split at
             // its middle, where it crosses the tile's edge.
             int row = 0;
             for (int y = 100; y < T; y += 200, ++row) {
                 // Only dashes that fit whole are drawn here. Odd rows get 300 to 700 and 800 to
                 // 1200, since the next one would run from 1300 to 1700.
                 for (int x = row % 2 ? 300 : 50; x + 400 <= T; x += 500)
                     d.Line({{x, y}, {x + 100, y + 45}, {x + 200, y}, {x + 300, y - 45}, {x + 400, y}}, 1, true);
                 if (row % 2) {
                     // The rising half up to the edge, then the falling half from the left edge
                     // on. Both have height y at the cut, so they meet in the repeat.
                     d.Line({{T - 200, y}, {T - 100, y + 45}, {T, y}}, 1, true);
                     d.Line({{0, y}, {100, y - 45}, {200, y}}, 1, true);
                 }
             }
         }},
        {"Slate",
         [](PatternDesign &d) {
             PatternDesign::Grid(250, 250, 125, [&](int x, int y, int, int) {
                 d.Line({{std::clamp(x - 80, 0, T), y - 100}, {std::clamp(x + 80, 0, T), y + 100}});
             });
         }},
        {"Quartzite",
         [](PatternDesign &d) {
             for (int y = 500; y <= T; y += 500) {
                 d.HLine(y);
                 // y / 500 numbers the courses 1, 2, 3, and odd ones get their joints at 375 and
                 // 1125, even ones at 750 and 1500.
                 for (int x = (y / 500) % 2 ? 375 : 750; x <= T; x += 750)
                     d.VLine(x, y - 500, y);
             }
             PatternDesign::Grid(250, 250, 125, [&](int x, int y, int, int) { d.Dot(x, y, 24); });
         }},
        {"Marble",
         [](PatternDesign &d) {
             // Two mirrored families make flat diamonds. Each line climbs 750 over the tile, which
             // is two steps of 375, so it goes on as another line of its family.
             d.Family(1, 2, 375);
             d.Family(-1, 2, 375);
         }},
        {"Concrete",
         [](PatternDesign &d) {
             Scatter s(50);
             PatternDesign::Grid(375, 375, 187, [&](int x, int y, int row, int column) {
                 const int cx = std::clamp(x + s.Next(-60, 60), 100, T - 100);
                 const int cy = std::clamp(y + s.Next(-60, 60), 100, T - 100);
                 if ((row + column) % 2)
                     Triangle(d, cx, cy, s.Next(70, 100), s.Next(0, 119), false);
                 else
                     d.Circle(cx, cy, s.Next(40, 60));
                 // Both small grains are 200 away from the centre, (160, 120) and (-120, 160),
                 // which is outside the largest stone's radius of 100. They are limited
                 // separately, as the centre's margin of 100 is less than their offsets.
                 d.Dot(std::clamp(cx + 160, 0, T), std::clamp(cy + 120, 0, T), 18);
                 d.Dot(std::clamp(cx - 120, 0, T), std::clamp(cy + 160, 0, T), 18);
             });
         }},
        {"Bentonite",
         [](PatternDesign &d) {
             Dashes(d, 500, 260, 115);
             // The pellets lie at 375, 875 and 1375, a quarter of the 500 step above the dash rows
             // at 250, 750 and 1250. Eight of them fit across, from 94 to 1410.
             for (int y = 375; y < T; y += 500)
                 for (int x = 94; x < T; x += 188)
                     d.Circle(x, y, 55);
         }},
        {"Grout",
         [](PatternDesign &d) {
             d.Family(1, 1, 375);
             d.Family(-1, 1, 375);
             // The unshifted grid starts at 187 with a step of 375, while the two families cross
             // at multiples of 187.5. The dots therefore sit on crossings, on every second one
             // along a line.
             PatternDesign::Grid(375, 375, 0, [&](int x, int y, int, int) { d.Dot(x, y, 30); });
         }},
        {"Screen",
         [](PatternDesign &d) {
             int row = 0;
             // Slots of 300 by 50. Only whole ones are drawn: even rows hold four, from 40 on, and
             // odd rows three, from 227 on.
             for (int y = 75; y < T; y += 150, ++row)
                 for (int x = 40 + (row % 2) * 187; x + 300 <= T; x += 375)
                     d.Box(x, y - 25, x + 300, y + 25, true);
         }},
        {"Filter pack",
         [](PatternDesign &d) {
             // Eight grains to a row, as 8 * 188 is just over T. The rows keep 94 or 90 from the
             // bottom and top, so only x needs limiting for a radius of 55.
             PatternDesign::Grid(188, 188, 94,
                                 [&](int x, int y, int, int) { d.Circle(std::clamp(x, 55, T - 55), y, 55); });
         }},
        // A plain pipe: its walls are the outline the keyword table's border
        // draws along the casing's edges, so no line inside may read as a
        // wall; a joint crosses it from wall to wall.
        {"Blank casing", [](PatternDesign &d) { d.HLine(T / 2); }},
        {"Backfill",
         [](PatternDesign &d) {
             Scatter s(56);
             PatternDesign::Grid(250, 250, 125, [&](int x, int y, int row, int column) {
                 const int cx = std::clamp(x + s.Next(-50, 50), 80, T - 80);
                 const int cy = std::clamp(y + s.Next(-50, 50), 80, T - 80);
                 if ((row + column) % 2) {
                     // The same offset is added at one end and taken off at the other, so the
                     // stroke stays centred. It reaches at most 70 to the side, within the margin
                     // of 80.
                     const int dx = s.Next(-70, 70), dy = s.Next(-50, 50);
                     d.Line({{cx - dx, cy - dy}, {cx + dx, cy + dy}});
                 } else {
                     d.Dot(cx, cy, 26);
                 }
             });
         }},
        {"Asphalt",
         [](PatternDesign &d) {
             for (int y = 375; y <= T; y += 375)
                 d.HLine(y, 0, T, 2);
             Stipple(d, 57, 150, 20, 30);
         }},
        {"Water",
         [](PatternDesign &d) {
             PatternDesign::Grid(500, 250, 250, [&](int x, int y, int, int) {
                 // The start is limited instead of the points, so a ripple at the edge slides
                 // inward with its full length of 360. Clamped point by point it would be
                 // squeezed.
                 const int x0 = std::clamp(x - 180, 0, T - 360);
                 d.Line({{x0, y}, {x0 + 90, y + 50}, {x0 + 180, y}, {x0 + 270, y - 50}, {x0 + 360, y}}, 1, true);
             });
         }},
        {"No recovery",
         [](PatternDesign &d) {
             d.Line({{0, 0}, {T, T}});
             d.Line({{0, T}, {T, 0}});
             d.HLine(T);
         }},
        {"Horizontal lines",
         [](PatternDesign &d) {
             // The line at T is included and the one at 0 is not, so the line shared by two tiles
             // is drawn once.
             for (int y = 250; y <= T; y += 250)
                 d.HLine(y);
         }},
        {"Vertical lines",
         [](PatternDesign &d) {
             for (int x = 250; x <= T; x += 250)
                 d.VLine(x);
         }},
        {"Diagonal lines", [](PatternDesign &d) { d.Family(1, 1, 300); }},
        {"Back diagonal lines", [](PatternDesign &d) { d.Family(-1, 1, 300); }},
        {"Cross hatch",
         [](PatternDesign &d) {
             d.Family(1, 1, 300);
             d.Family(-1, 1, 300);
         }},
        {"Square grid",
         [](PatternDesign &d) {
             // One loop serves both directions because the tile is square. 300 goes into T five
             // times, so the spacing holds across the edges.
             for (int v = 300; v <= T; v += 300) {
                 d.HLine(v);
                 d.VLine(v);
             }
         }},
    };
    return patterns;
}

void BuildPatterns(TPatternList &list)
{
    // This entry keeps place 0, so that an entry's position in the list is its number and the
    // first design becomes 1.
    list.Add(std::make_unique<TPattern>());  // 0: background only
    for (const PatternEntry &entry : Patterns()) {
        // The list owns the pattern, and the returned pointer is used only to draw into it.
        TPattern *pattern = list.Add(std::make_unique<TPattern>());
        PatternDesign design(*pattern);
        entry.draw(design);
        // Has to follow the drawing, since the shift depends on the extent of the whole design.
        design.Finish();
    }
}

// Counts from 1 like the library, whose place 0 is the blank entry: "Sand" gives 1 and "Silty
// sand" gives 4.
int PatternNumber(const char *name)
{
    const auto &patterns = Patterns();
    for (size_t i = 0; i < patterns.size(); ++i)
        if (QString::fromUtf8(patterns[i].name) == QString::fromUtf8(name))
            return int(i) + 1;
    // A misspelt name in the keyword table stops the program instead of giving a keyword a wrong
    // fill.
    throw Exception(QStringLiteral("No default pattern named %1").arg(QString::fromUtf8(name)));
}

// ===========================================================================
// Symbols: segments on the -10 .. 10 grid, y upward, at most 50 each
// ===========================================================================
class SymbolDesign {
public:
    void Seg(int x1, int y1, int x2, int y2)
    {
        // Checked before the segment is added, so a symbol that is too large fails with a message
        // and is not cut short. Every drawing method below ends up here, so this is the one limit.
        if (m_segments.size() >= symbol_type::MaxSegments)
            throw Exception(QStringLiteral("A symbol holds at most 50 segments"));
        // The value is limited before it is narrowed, because a larger one could change its value
        // in 8 bits. A point off the grid lands on the grid's edge.
        auto c = [](int v) { return int8_t(std::clamp(v, -10, 10)); };
        m_segments.push_back({c(x1), c(y1), c(x2), c(y2)});
    }
    // A segment of no length stands for a point, and it counts toward the limit like any other.
    void Dot(int x, int y) { Seg(x, y, x, y); }
    // Takes points written in braces and hands them to PathOf, which also accepts computed lists.
    void Path(std::initializer_list<TPoint> points, bool closed = false)
    {
        std::vector<TPoint> p(points);
        PathOf(p, closed);
    }
    void PathOf(const std::vector<TPoint> &p, bool closed)
    {
        // n points give n - 1 segments, and closing adds one. Counting from 1 also makes an empty
        // or single-point list draw nothing.
        for (size_t i = 1; i < p.size(); ++i)
            Seg(p[i - 1].X, p[i - 1].Y, p[i].X, p[i].Y);
        // With two points the closing segment would only retrace the first one.
        if (closed && p.size() > 2)
            Seg(p.back().X, p.back().Y, p.front().X, p.front().Y);
    }
    // A regular polygon of n corners (a circle for larger n).
    static std::vector<TPoint> Ring(double cx, double cy, double rx, double ry, int n, double startDegrees = 90,
                                    double sweepDegrees = 360)
    {
        std::vector<TPoint> points;
        const bool full = sweepDegrees >= 360;
        // On a full turn the point at k = n would fall on the first one, so it is left out and the
        // caller closes the path. An arc needs both ends, so n pieces take n + 1 points.
        const int count = full ? n : n + 1;
        for (int k = 0; k < count; ++k) {
            // Angles run counterclockwise from the right, and the default start of 90 is the top.
            // Six corners of radius 8 from 0 degrees give (8, 0), (4, 7), (-4, 7) and their mirror
            // images, rounded to the grid.
            const double a = (startDegrees + sweepDegrees * k / n) * std::numbers::pi / 180.0;
            points.push_back({int(std::lround(cx + rx * std::cos(a))), int(std::lround(cy + ry * std::sin(a)))});
        }
        return points;
    }
    // Uses n of the 50 segments, so small circles are given fewer corners.
    void Circle(double cx, double cy, double r, int n = 16) { PathOf(Ring(cx, cy, r, r, n), true); }
    // Horizontal hatch lines across a convex outline, every step units.
    void Hatch(const std::vector<TPoint> &outline, int step = 2)
    {
        // Start values at the opposite ends of the grid, so that the first point replaces both. An
        // empty outline leaves low above high, and the loop below does not run.
        int low = 10, high = -10;
        for (const TPoint &p : outline) {
            low = std::min(low, p.Y);
            high = std::max(high, p.Y);
        }
        // The lowest and highest rows are left out: the outline already touches them.
        for (int y = low + 1; y < high; y += step) {
            // Keeps only the outermost crossings of the row, which is why the outline has to be
            // convex. A notch would be hatched over.
            double left = 1e9, right = -1e9;
            for (size_t i = 0; i < outline.size(); ++i) {
                const TPoint a = outline[i], b = outline[(i + 1) % outline.size()];
                if ((a.Y <= y && b.Y >= y) || (b.Y <= y && a.Y >= y)) {
                    // A level edge would divide by zero below. Its two corners are still found
                    // through the edges next to it.
                    if (a.Y == b.Y)
                        continue;
                    // Linear interpolation along the edge. In the triangle (-8, -6), (0, 8), (8,
                    // -6), row 1 meets the left edge at -8 + 7 * 8 / 14 = -4 and the right one at
                    // 4.
                    const double x = a.X + double(y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            // Also false when no edge was met, as left then still holds the large start value, and
            // when the row only touches a corner.
            if (left < right)
                Seg(int(std::lround(left)), y, int(std::lround(right)), y);
        }
    }
    void Filled(const std::vector<TPoint> &outline)
    {
        // Costs the outline plus a segment for each row between its lowest and highest point. The
        // circle of radius 8 takes 16 + 15 = 31 of the 50, so larger filled shapes need a look at
        // the limit.
        PathOf(outline, true);
        Hatch(outline, 1);
    }

    symbol_type Record() const
    {
        symbol_type record;
        record.total_segments = uint16_t(m_segments.size());
        // The copy checks no bound itself. The limit in Seg is what keeps the number of segments
        // in range.
        std::copy(m_segments.begin(), m_segments.end(), record.segment.begin());
        return record;
    }

private:
    std::vector<symbol_segment> m_segments;
};

void Arrow(SymbolDesign &s, int x1, int y1, int x2, int y2)
{
    s.Seg(x1, y1, x2, y2);
    const double a = std::atan2(y2 - y1, x2 - x1);
    // 2.6 radians is about 149 degrees, so the barbs point back from the tip, some 31 degrees off
    // the shaft. For an arrow from (0, -9) to (0, 9) they end at (-3, 4) and (3, 4). An arrow
    // takes three segments.
    for (double side : {2.6, -2.6}) {
        const double b = a + side;
        s.Seg(x2, y2, x2 + int(std::lround(6 * std::cos(b))), y2 + int(std::lround(6 * std::sin(b))));
    }
}

using SymbolDraw = void (*)(SymbolDesign &);

// Has the same form as the pattern table: a name and a function without captures that draws the
// symbol.
struct SymbolEntry {
    const char *name;
    SymbolDraw draw;
};

// The default symbols, numbered from 1 in this order; number 14, the
// program's default symbol, is a plain marker.
const std::vector<SymbolEntry> &Symbols()
{
    // The default marker is number 14 only by its place in this list, so nothing may be inserted
    // or removed before "Circle".
    static const std::vector<SymbolEntry> symbols = {
        {"Cross",
         [](SymbolDesign &s) {
             s.Seg(-8, 0, 8, 0);
             s.Seg(0, -8, 0, 8);
         }},
        {"Diagonal cross",
         [](SymbolDesign &s) {
             s.Seg(-7, -7, 7, 7);
             s.Seg(-7, 7, 7, -7);
         }},
        {"Asterisk",
         [](SymbolDesign &s) {
             s.Seg(0, -8, 0, 8);
             s.Seg(-7, -4, 7, 4);
             s.Seg(-7, 4, 7, -4);
         }},
        {"Square",
         [](SymbolDesign &s) {
             s.Path({{-7, -7}, {-7, 7}, {7, 7}, {7, -7}}, true);
         }},
        {"Diamond",
         [](SymbolDesign &s) {
             s.Path({{0, -9}, {-8, 0}, {0, 9}, {8, 0}}, true);
         }},
        {"Triangle",
         [](SymbolDesign &s) {
             s.Path({{-8, -6}, {0, 8}, {8, -6}}, true);
         }},
        {"Inverted triangle",
         [](SymbolDesign &s) {
             s.Path({{-8, 6}, {0, -8}, {8, 6}}, true);
         }},
        {"Star",
         [](SymbolDesign &s) {
             std::vector<TPoint> star;
             for (int k = 0; k < 10; ++k) {
                 // Points alternate between radius 10 and 4 every 36 degrees, starting with an
                 // outer one at the top, which gives five rays.
                 const double r = k % 2 ? 4 : 10;
                 const double a = (90 + 36 * k) * std::numbers::pi / 180;
                 star.push_back({int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a)))});
             }
             s.PathOf(star, true);
         }},
        {"Hexagon", [](SymbolDesign &s) { s.PathOf(SymbolDesign::Ring(0, 0, 8, 8, 6, 0), true); }},
        {"Target",
         [](SymbolDesign &s) {
             s.Circle(0, 0, 8);
             s.Seg(-10, 0, 10, 0);
             s.Seg(0, -10, 0, 10);
         }},
        {"Flag",
         [](SymbolDesign &s) {
             s.Seg(-6, -9, -6, 9);
             s.Path({{-6, 9}, {7, 5}, {-6, 1}});
         }},
        {"Pin",
         [](SymbolDesign &s) {
             // The arc starts at -60 degrees and sweeps 300, so it leaves a gap of 60 degrees at
             // the bottom. The point added next fills the gap with the tip, and closing the path
             // draws its second side.
             std::vector<TPoint> pin = SymbolDesign::Ring(0, 3, 6, 6, 10, -60, 300);
             pin.push_back({0, -10});
             s.PathOf(pin, true);
             s.Circle(0, 3, 2, 6);
         }},
        {"Filled square",
         [](SymbolDesign &s) {
             s.Filled({{-7, -7}, {-7, 7}, {7, 7}, {7, -7}});
         }},
        {"Circle",
         [](SymbolDesign &s) {
             s.Circle(0, 0, 8);
             s.Seg(-2, 0, 2, 0);
             s.Seg(0, -2, 0, 2);
         }},
        {"Filled circle", [](SymbolDesign &s) { s.Filled(SymbolDesign::Ring(0, 0, 8, 8, 16)); }},
        {"Filled triangle",
         [](SymbolDesign &s) {
             s.Filled({{-8, -6}, {0, 8}, {8, -6}});
         }},
        {"Arrow up", [](SymbolDesign &s) { Arrow(s, 0, -9, 0, 9); }},
        {"Arrow down", [](SymbolDesign &s) { Arrow(s, 0, 9, 0, -9); }},
        {"Arrow left", [](SymbolDesign &s) { Arrow(s, 9, 0, -9, 0); }},
        {"Arrow right", [](SymbolDesign &s) { Arrow(s, -9, 0, 9, 0); }},
        {"Arrow up right", [](SymbolDesign &s) { Arrow(s, -7, -7, 7, 7); }},
        {"Double arrow",
         [](SymbolDesign &s) {
             // Both arrows start at the centre, so each draws half of the shaft.
             Arrow(s, 0, 0, 0, 9);
             Arrow(s, 0, 0, 0, -9);
         }},
        {"Water strike",
         [](SymbolDesign &s) {
             s.Path({{-7, 8}, {0, -2}, {7, 8}}, true);
             s.Seg(-9, -4, 9, -4);
             s.Seg(-6, -7, 6, -7);
             s.Seg(-3, -10, 3, -10);
         }},
        {"Water level",
         [](SymbolDesign &s) {
             // The fill makes the tip at (0, -2) solid, and the line below it stays separate from
             // the triangle.
             s.Filled({{-7, 8}, {0, -2}, {7, 8}});
             s.Seg(-10, -4, 10, -4);
         }},
        {"Seepage",
         [](SymbolDesign &s) {
             s.Path({{-5, 9}, {0, 2}, {5, 9}}, true);
             s.Path({{-9, -3}, {-6, -1}, {-3, -3}, {0, -5}, {3, -3}, {6, -1}, {9, -3}});
             s.Path({{-9, -8}, {-6, -6}, {-3, -8}, {0, -10}, {3, -8}, {6, -6}, {9, -8}});
         }},
        {"Bulk sample",
         [](SymbolDesign &s) {
             s.Path({{-8, -8}, {-8, 8}, {8, 8}, {8, -8}}, true);
             s.Seg(-8, 0, 8, 0);
         }},
        {"Disturbed sample",
         [](SymbolDesign &s) {
             s.Circle(0, 0, 7, 12);
             s.Seg(-7, 0, 7, 0);
         }},
        {"Undisturbed sample",
         [](SymbolDesign &s) {
             s.Path({{-5, -9}, {-5, 9}, {5, 9}, {5, -9}}, true);
             for (int y = -7; y <= 7; y += 2)
                 s.Seg(-5, y, 5, y);
         }},
        {"Penetration test",
         [](SymbolDesign &s) {
             s.Seg(0, 10, 0, -6);
             s.Seg(-6, 10, 6, 10);
             s.Path({{-3, -4}, {0, -10}, {3, -4}}, true);
         }},
        {"Core sample",
         [](SymbolDesign &s) {
             s.Path({{-5, -9}, {-5, 9}, {5, 9}, {5, -9}}, true);
             s.Seg(-5, -9, 5, 9);
             s.Seg(-5, 9, 5, -9);
         }},
        {"Water sample",
         [](SymbolDesign &s) {
             // An arc from 120 degrees over 300 leaves its gap at the top, between (-3, 2) and (3,
             // 2). The point (0, 9) closes it to a drop.
             std::vector<TPoint> drop = SymbolDesign::Ring(0, -3, 6, 6, 10, 120, 300);
             drop.push_back({0, 9});
             s.PathOf(drop, true);
         }},
        {"Gas sample",
         [](SymbolDesign &s) {
             s.Circle(0, -3, 6, 12);
             Arrow(s, 0, -3, 0, 10);
         }},
        {"Ammonite",
         [](SymbolDesign &s) {
             std::vector<TPoint> spiral;
             // 31 points make 30 segments. The angle grows to 12.6 radians, about two turns, while
             // the radius grows evenly from 1 to 9.8.
             for (int k = 0; k <= 30; ++k) {
                 const double a = k * 0.42;
                 const double r = 1.0 + 8.8 * k / 30.0;
                 spiral.push_back({int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a)))});
             }
             s.PathOf(spiral, false);
             // Ribs across the outer whorl.
             for (int k = 16; k <= 30; k += 2) {
                 const double a = k * 0.42;
                 const double r = 1.0 + 8.8 * k / 30.0;
                 // Uses the same angle and radius as the spiral's point k, so each rib starts on
                 // the line and runs 3 units inward.
                 s.Seg(int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a))),
                       int(std::lround((r - 3) * std::cos(a))), int(std::lround((r - 3) * std::sin(a))));
             }
         }},
        {"Gastropod",
         [](SymbolDesign &s) {
             s.Path({{0, 10}, {-7, -5}, {-3, -9}, {4, -9}, {7, -5}}, true);
             s.Seg(-5, 0, 5, 2);
             s.Seg(-6, -4, 6, -2);
             s.Seg(-3, 5, 3, 6);
         }},
        {"Bivalve",
         [](SymbolDesign &s) {
             // The upper half of an ellipse centred at (0, -6), 9 to each side and 14 high, so its
             // top is at 8. It stays open, and the next segment joins its two ends.
             std::vector<TPoint> shell = SymbolDesign::Ring(0, -6, 9, 14, 10, 0, 180);
             s.PathOf(shell, false);
             s.Seg(-9, -6, 9, -6);
             for (int x : {-5, 0, 5})
                 s.Seg(0, -6, x, 7);
         }},
        {"Brachiopod",
         [](SymbolDesign &s) {
             s.PathOf(SymbolDesign::Ring(0, 0, 8, 7, 12), true);
             s.Path({{-2, 7}, {0, 10}, {2, 7}});
             s.Seg(0, 7, 0, -7);
         }},
        {"Crinoid",
         [](SymbolDesign &s) {
             s.Path({{-4, -10}, {-4, 10}, {4, 10}, {4, -10}}, true);
             for (int y = -6; y <= 6; y += 4)
                 s.Seg(-4, y, 4, y);
         }},
        {"Coral",
         [](SymbolDesign &s) {
             s.Seg(0, -10, 0, 2);
             s.Seg(0, -4, -6, 4);
             s.Seg(0, -2, 6, 6);
             s.Seg(0, 2, -2, 10);
             s.Seg(0, 2, 3, 9);
             s.Seg(-6, 4, -9, 9);
             s.Seg(6, 6, 9, 8);
         }},
        {"Belemnite",
         [](SymbolDesign &s) {
             s.Path({{-3, 10}, {-3, -4}, {0, -10}, {3, -4}, {3, 10}}, true);
             s.Seg(0, 10, 0, 4);
         }},
        {"Trilobite",
         [](SymbolDesign &s) {
             s.PathOf(SymbolDesign::Ring(0, 0, 7, 10, 14), true);
             s.Seg(-2, -9, -2, 9);
             s.Seg(2, -9, 2, 9);
             s.Seg(-7, 5, 7, 5);
         }},
        {"Fish",
         [](SymbolDesign &s) {
             s.Path({{-6, 0}, {-1, 5}, {5, 4}, {9, 0}, {5, -4}, {-1, -5}}, true);
             s.Path({{-6, 0}, {-10, 4}, {-10, -4}}, true);
             // A point for the eye.
             s.Dot(5, 1);
         }},
        {"Plant fragment",
         [](SymbolDesign &s) {
             s.Path({{0, -10}, {-5, -2}, {-4, 5}, {0, 10}, {4, 5}, {5, -2}}, true);
             s.Seg(0, -10, 0, 8);
             for (int y : {-4, 0, 4}) {
                 s.Seg(0, y, -3, y + 3);
                 s.Seg(0, y, 3, y + 3);
             }
         }},
        {"Root traces",
         [](SymbolDesign &s) {
             s.Path({{0, 10}, {0, 2}, {-4, -4}, {-6, -10}});
             s.Path({{0, 2}, {3, -3}, {4, -9}});
             s.Seg(-4, -4, -9, -6);
             s.Seg(3, -3, 8, -5);
             s.Seg(0, 6, -3, 3);
         }},
        {"Burrow",
         [](SymbolDesign &s) {
             s.Path({{-6, 10}, {-6, -4}, {-4, -8}, {0, -9}, {4, -8}, {6, -4}, {6, 10}});
             s.Path({{-3, 10}, {-3, -3}, {0, -5}, {3, -3}, {3, 10}});
         }},
        {"Foraminifera",
         [](SymbolDesign &s) {
             s.Circle(-4, -3, 4, 8);
             s.Circle(3, -2, 3, 8);
             s.Circle(1, 5, 2.5, 8);
         }},
        {"Shell fragments",
         [](SymbolDesign &s) {
             // Three open arcs of different size and direction. Each is a part of a ring, so the
             // paths are not closed.
             s.PathOf(SymbolDesign::Ring(-4, 2, 5, 5, 4, 20, 140), false);
             s.PathOf(SymbolDesign::Ring(4, -4, 5, 5, 4, 200, 120), false);
             s.PathOf(SymbolDesign::Ring(5, 6, 4, 4, 3, 60, 100), false);
         }},
        {"Wood fragment",
         [](SymbolDesign &s) {
             s.Path({{-9, -3}, {-9, 3}, {9, 4}, {9, -2}}, true);
             s.Path({{-6, -1}, {-2, 1}, {3, 0}, {7, 2}});
         }},
        {"Fracture",
         [](SymbolDesign &s) {
             s.Path({{-9, -9}, {-4, -2}, {-6, 1}, {1, 5}, {-1, 7}, {9, 10}});
         }},
        {"Fault",
         [](SymbolDesign &s) {
             s.Seg(-7, -10, 7, 10);
             // Two arrows in opposite directions, one on each side of the sloping line.
             Arrow(s, -2, 4, -2, -5);
             Arrow(s, 3, -4, 3, 5);
         }},
        {"Dip",
         [](SymbolDesign &s) {
             s.Seg(-9, 0, 9, 0);
             s.Seg(0, 0, 0, -6);
         }},
        {"Pyrite",
         [](SymbolDesign &s) {
             s.Path({{-7, -7}, {-7, 4}, {4, 4}, {4, -7}}, true);
             // The path runs round the back edges from the front face's upper left corner to its
             // lower right one. The last segment joins the remaining front corner to the back.
             s.Path({{-7, 4}, {-3, 8}, {8, 8}, {8, -3}, {4, -7}});
             s.Seg(4, 4, 8, 8);
         }},
        {"Concretion",
         [](SymbolDesign &s) {
             s.PathOf(SymbolDesign::Ring(0, 0, 9, 6, 16), true);
             s.PathOf(SymbolDesign::Ring(0, 0, 4, 2, 8), true);
         }},
        {"Gas bubbles",
         [](SymbolDesign &s) {
             s.Circle(-4, -5, 4, 8);
             s.Circle(4, 1, 3, 8);
             s.Circle(-2, 7, 2, 6);
         }},
        {"Oil show",
         [](SymbolDesign &s) {
             // The same drop as for the water sample, but filled: 12 segments of outline and 17
             // rows, 29 in all.
             std::vector<TPoint> drop = SymbolDesign::Ring(0, -3, 6, 6, 10, 120, 300);
             drop.push_back({0, 9});
             s.Filled(drop);
         }},
        {"Lost circulation",
         [](SymbolDesign &s) {
             s.Circle(0, 0, 9);
             Arrow(s, 0, 8, 0, -8);
         }},
    };
    return symbols;
}

TSymbolList BuildSymbols()
{
    TSymbolList list;
    // Holds place 0, so that a symbol's position in the list equals its number, as in the pattern
    // list.
    list.List().push_back(symbol_type{});  // 0: never offered
    for (const SymbolEntry &entry : Symbols()) {
        // A new design for each symbol, because the segments collect in it and the limit applies
        // to each symbol alone.
        SymbolDesign design;
        entry.draw(design);
        list.List().push_back(design.Record());
    }
    return list;
}

// ===========================================================================
// Keywords
// ===========================================================================
struct KeywordEntry {
    const char *name;
    // Must be spelt exactly as in the pattern table. It differs from the keyword in many rows:
    // "Fine Sand" uses "Fine sand".
    const char *pattern;
    double density;
    TColor background;
    TColor foreground;
    // In percent of the full width. "Void" is the one keyword that uses less than 100.
    int percentWidth;
};

constexpr TColor Paper = RGB(255, 255, 255);

const std::vector<KeywordEntry> &Keywords()
{
    // Several keywords may share a pattern and differ in colour, as "Fill" and "Made Ground" do,
    // or "Grout" and "Cement". A new pattern gets a keyword only if a row is added here.
    static const std::vector<KeywordEntry> keywords = {
        {"Sand", "Sand", 2.0, RGB(255, 236, 150), clBlack, 100},
        {"Fine Sand", "Fine sand", 2.0, RGB(255, 243, 185), clBlack, 100},
        {"Medium Sand", "Sand", 2.0, RGB(255, 230, 130), clBlack, 100},
        {"Coarse Sand", "Coarse sand", 2.0, RGB(245, 215, 110), clBlack, 100},
        {"Silty Sand", "Silty sand", 2.0, RGB(240, 228, 160), clBlack, 100},
        {"Clayey Sand", "Clayey sand", 2.0, RGB(230, 220, 150), clBlack, 100},
        {"Silt", "Silt", 2.0, RGB(214, 222, 170), clBlack, 100},
        {"Clayey Silt", "Clayey silt", 2.0, RGB(200, 210, 165), clBlack, 100},
        {"Clay", "Clay", 2.0, RGB(190, 210, 190), clBlack, 100},
        {"Silty Clay", "Silty clay", 2.0, RGB(180, 205, 175), clBlack, 100},
        {"Sandy Clay", "Sandy clay", 2.0, RGB(205, 210, 160), clBlack, 100},
        {"Gravel", "Gravel", 2.0, RGB(255, 210, 160), clBlack, 100},
        {"Sandy Gravel", "Sandy gravel", 2.0, RGB(255, 220, 150), clBlack, 100},
        {"Cobbles", "Cobbles", 2.5, RGB(235, 200, 160), clBlack, 100},
        {"Boulders", "Boulders", 3.0, RGB(225, 190, 150), clBlack, 100},
        {"Till", "Till", 2.5, RGB(200, 190, 170), clBlack, 100},
        {"Loess", "Loess", 2.0, RGB(240, 220, 170), clBlack, 100},
        {"Peat", "Peat", 2.0, RGB(170, 130, 90), clBlack, 100},
        {"Topsoil", "Topsoil", 2.0, RGB(150, 110, 70), clBlack, 100},
        {"Fill", "Fill", 2.0, RGB(210, 210, 210), clBlack, 100},
        {"Made Ground", "Fill", 2.0, RGB(195, 195, 200), clBlack, 100},
        {"Sandstone", "Sandstone", 2.0, RGB(250, 220, 120), clBlack, 100},
        {"Siltstone", "Siltstone", 2.0, RGB(205, 210, 150), clBlack, 100},
        {"Mudstone", "Mudstone", 2.0, RGB(175, 185, 160), clBlack, 100},
        {"Shale", "Shale", 2.0, RGB(160, 170, 170), clBlack, 100},
        {"Limestone", "Limestone", 2.0, RGB(160, 210, 240), clBlack, 100},
        {"Dolomite", "Dolomite", 2.0, RGB(190, 200, 245), clBlack, 100},
        {"Chalk", "Chalk", 2.0, RGB(245, 250, 255), clBlack, 100},
        {"Marl", "Marl", 2.0, RGB(180, 215, 210), clBlack, 100},
        {"Sandy Limestone", "Sandy limestone", 2.0, RGB(190, 220, 220), clBlack, 100},
        {"Conglomerate", "Conglomerate", 2.0, RGB(240, 190, 140), clBlack, 100},
        {"Breccia", "Breccia", 2.0, RGB(225, 180, 150), clBlack, 100},
        {"Coal", "Coal", 3.0, RGB(0, 0, 0), RGB(0, 0, 0), 100},
        {"Lignite", "Lignite", 2.0, RGB(120, 90, 60), RGB(40, 30, 20), 100},
        {"Gypsum", "Gypsum", 2.0, RGB(250, 210, 230), clBlack, 100},
        {"Anhydrite", "Anhydrite", 2.0, RGB(230, 200, 240), clBlack, 100},
        {"Halite", "Halite", 2.0, RGB(215, 240, 250), clBlack, 100},
        {"Chert", "Chert", 2.0, RGB(220, 220, 200), clBlack, 100},
        {"Granite", "Granite", 2.0, RGB(250, 190, 190), RGB(140, 0, 0), 100},
        {"Diorite", "Diorite", 2.0, RGB(220, 200, 200), clBlack, 100},
        {"Gabbro", "Gabbro", 2.0, RGB(150, 170, 150), clBlack, 100},
        {"Basalt", "Basalt", 2.0, RGB(110, 130, 120), clBlack, 100},
        {"Andesite", "Andesite", 2.0, RGB(170, 170, 150), clBlack, 100},
        {"Rhyolite", "Rhyolite", 2.0, RGB(240, 200, 200), clBlack, 100},
        {"Tuff", "Tuff", 2.0, RGB(220, 230, 200), clBlack, 100},
        {"Volcanic Breccia", "Volcanic breccia", 2.0, RGB(200, 180, 170), clBlack, 100},
        {"Gneiss", "Gneiss", 2.0, RGB(230, 180, 210), clBlack, 100},
        {"Schist", "Schist", 2.0, RGB(200, 210, 230), clBlack, 100},
        {"Slate", "Slate", 2.0, RGB(140, 150, 170), clBlack, 100},
        {"Quartzite", "Quartzite", 2.0, RGB(255, 240, 220), clBlack, 100},
        {"Marble", "Marble", 2.0, RGB(240, 240, 250), RGB(80, 80, 120), 100},
        {"Bedrock", "Diagonal lines", 2.0, RGB(200, 200, 200), clBlack, 100},
        {"Concrete", "Concrete", 2.0, RGB(220, 220, 220), clBlack, 100},
        {"Bentonite", "Bentonite", 2.0, RGB(220, 200, 160), RGB(90, 60, 20), 100},
        {"Grout", "Grout", 2.0, RGB(235, 235, 235), RGB(80, 80, 80), 100},
        {"Cement", "Grout", 2.0, RGB(225, 225, 225), RGB(60, 60, 60), 100},
        {"Screen", "Screen", 1.5, Paper, clBlack, 100},
        {"Slotted Pipe", "Screen", 1.5, RGB(230, 230, 230), clBlack, 100},
        {"Filter Pack", "Filter pack", 1.5, RGB(255, 240, 200), clBlack, 100},
        {"Blank Casing", "Blank casing", 1.5, Paper, clBlack, 100},
        {"Backfill", "Backfill", 2.0, RGB(215, 200, 180), clBlack, 100},
        {"Asphalt", "Asphalt", 2.0, RGB(90, 90, 90), clBlack, 100},
        {"Water", "Water", 2.0, RGB(200, 230, 255), RGB(0, 70, 200), 100},
        {"No Recovery", "No recovery", 3.0, Paper, RGB(128, 128, 128), 100},
        {"Void", "No recovery", 3.0, Paper, clBlack, 50},
    };
    return keywords;
}

void BuildKeywords(TKeyList &table)
{
    for (const KeywordEntry &k : Keywords()) {
        auto entry = std::make_unique<TKeyPattern>(QString::fromUtf8(k.name));
        // The name becomes the number the pattern has in the library. Both come from the order of
        // the same table, so they agree without the library being read back.
        entry->Index = PatternNumber(k.pattern);
        entry->Density = k.density;
        entry->Background = k.background;
        entry->Foreground = k.foreground;
        entry->PercentWidth = k.percentWidth;
        // The table takes over the entry, so all its values are set before this call.
        table.AddKeyWord(std::move(entry), false);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exactly one argument is accepted. Wrong usage returns 2, and a failure while building or
    // writing returns 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The files are written one after another, so an exception leaves those already written in
    // place. A keyword with an unknown pattern name, for example, shows up only after the pattern
    // and symbol files are done.
    try {
        TPatternList patterns;
        BuildPatterns(patterns);
        patterns.SaveToFile(folder.filePath(QStringLiteral("Quendal8.HxPat")));
        const TSymbolList symbols = BuildSymbols();
        symbols.SaveToFile(folder.filePath(QStringLiteral("hx_sym.Sym")));
        TKeyList keywords;
        BuildKeywords(keywords);
        keywords.SaveKeysToFile(folder.filePath(QStringLiteral("Quendal8.qdkey")));
        // The blank entries at place 0 are not counted for patterns and symbols. The keyword table
        // has no such entry, so its count is used as it is.
        std::printf("%d patterns, %d symbols, %d keywords written to %s\n", patterns.Count() - 1, symbols.Count() - 1,
                    keywords.Count(), qPrintable(folder.absolutePath()));
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
