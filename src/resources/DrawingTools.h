#pragma once
// The routines with which log columns, header and footer items and their
// design-time pictures draw lines: styled lines whose dashes keep their
// proportions at any pen width and on any device, polylines and rectangles
// that carry one dash phase round their corners, curves with gaps for missing
// values, the point symbols of curves, the schematic sample curve of design
// columns, and smooth (anti-aliased, possibly wavy) pen lines.
//
// Dashed styles are drawn point by point: the line is walked pixel by pixel
// (end point excluded) and a dot of the pen's width is put at every point whose
// place in the dash cycle is "on". The cycle is 12 points for widths below 2,
// else 12 x width. Solid lines go to the canvas pen directly. Everything draws
// at once on the given canvas and keeps nothing.

#include "platform/Canvas.h"
#include "resources/XmlHelpers.h"

#include <array>
#include <span>

// The point symbols of curves, in their stored order.
enum TCurveSymbol {
    csSqSolid,
    csDmdSolid,
    csCirSolid,
    csTriSolid,
    csSqClear,
    csDmdClear,
    csCirClear,
    csTriClear,
    csSqCross,
    csDmdCross,
    csCirCross,
    csTriCross,
    csHorzLine,
};
inline constexpr int CurveSymbolCount = csHorzLine + 1;

// One line in a pen style, colour and width (device pixels). A vertical line
// is first clipped to the rows 0 .. ClipBottom. Phase counts the walked points
// of a dashed line; it is carried from call to call so that consecutive
// segments continue one dash pattern. Leaves the brush solid in Color and the
// pen style at Style. psClear and the styles after it draw nothing.
void DrawStyledLine(int x1, int y1, int x2, int y2, int ClipBottom, int &Phase, Canvas &Canvas, TPenStyle Style,
                    TColor Color, int Width);

// The open polyline segment by segment, one dash phase from 0 for all of them.
void DrawStyledPolyline(std::span<const TPoint> Points, int ClipBottom, Canvas &Canvas, TPenStyle Style, TColor Color,
                        int Width);

// A curve through the first Count points. A segment is drawn only when both
// its end points have x above GapX, so a point stored with x = GapX (or less)
// leaves a gap of the two segments that touch it. A solid curve draws each
// run of points between gaps as one polyline. Dashed curves run one phase
// from 0 across the drawn segments and leave the brush clear.
void DrawStyledCurve(Canvas &Canvas, int Width, TPenStyle Style, TColor Color, std::span<const TPoint> Points,
                     int Count, int GapX);

// A rectangle outline in a styled line with one phase round its four corners
// (top left to right, right down, bottom right to left, left up), filled first
// in FillColor when Fill is set.
void DrawStyledRect(const TRect &Rect, Canvas &Canvas, TPenStyle Style, TColor Color, int Width, bool Fill,
                    TColor FillColor);

// One curve point symbol filling Rect: square, diamond, circle or triangle,
// solid in Color, white inside or with a plus inside, or a horizontal line.
// ClearFirst fills Rect white first.
void DrawCurveSymbol(Canvas &Canvas, TColor Color, const TRect &Rect, TCurveSymbol Symbol, bool ClearFirst);

// The 12 points of the schematic sample curve of design-time columns, in the
// coordinates of the rectangle it was built for. Points at the rectangle's
// side edge go to the left with LeftRight, to the right without.
class TCurvePoly {
public:
    TCurvePoly(const TRect &Rect, bool LeftRight);

    std::array<TPoint, 12> poly;
};

// One anti-aliased line with a design pen, wavy when the pen is (drawn left to
// right whichever end comes first). Dashes scale with the width and have round
// ends; styles other than the four dashed ones draw solid.
void DrawPenLine(int x1, int y1, int x2, int y2, Canvas &Canvas, const TldPen &Pen);
