/*
 * Draws the samples of three body columns in the design and carries their settings to and from
 * XML. Each class has one table of child forms that its saving and loading both use, so an entry
 * covers both directions. The Draw methods paint made-up rows from constants and the item's own
 * rectangle, with the settings choosing colours, widths and fills. They set the pen and brush
 * before each shape, because earlier shapes leave them changed, and paint the border last so that
 * it lies over the sample.
 */
#include "design/ldStructureColumns.h"

#include "design/ldColumnForms.h"
#include "design/ldSampleTools.h"
#include "resources/DrawingTools.h"
#include "resources/PatternXML.h"

#include <algorithm>
#include <cmath>

namespace {

// SIZE, MIN and MAX hold lengths in inches, while SCALE and VALUE hold the switches that choose
// between fixed and data-driven size and colour. FOREGROUND binds the member declared in
// TldTadpole, which hides the inherited one.
const auto kTadpoleChildren = std::to_array<TldChildForm<TldTadpole>>({
    EntNameChild<TldTadpole>(),
    Child<TldTadpole, "Border", &TldTadpole::Border>(),
    Child<TldTadpole, "SIZE", &TldTadpole::Size>(),
    Child<TldTadpole, "HORZGRID", &TldTadpole::HorzGrid>(),
    Child<TldTadpole, "VERTGRID", &TldTadpole::VertGrid>(),
    Child<TldTadpole, "STYLE", &TldTadpole::Style>(),
    Child<TldTadpole, "SCALE", &TldTadpole::Scale>(),
    Child<TldTadpole, "MIN", &TldTadpole::MinSize>(),
    Child<TldTadpole, "MAX", &TldTadpole::MaxSize>(),
    Child<TldTadpole, "VALUE", &TldTadpole::ValueColor>(),
    Child<TldTadpole, "FOREGROUND", &TldTadpole::Foreground, ColorForm>(),
});

// APERTURE, RADIUS and VALUE are switches; the numbers stand in the Width, MIN and MAX entries.
// XML names are case sensitive, so the mixed spelling ("Border" beside "AZIMUTH") is part of the
// file format.
const auto kFractureChildren = std::to_array<TldChildForm<TldFracture>>({
    EntNameChild<TldFracture>(),
    Child<TldFracture, "Border", &TldFracture::Border>(),
    Child<TldFracture, "AZIMUTH", &TldFracture::ProjectedAzi>(),
    Child<TldFracture, "Width", &TldFracture::FixedWidth>(),
    Child<TldFracture, "APERTURE", &TldFracture::ScaleAperture>(),
    Child<TldFracture, "MIN", &TldFracture::MinAperture>(),
    Child<TldFracture, "MAX", &TldFracture::MaxAperture>(),
    Child<TldFracture, "RADIUS", &TldFracture::ScaleRadius>(),
    Child<TldFracture, "MIN_RADIUS", &TldFracture::MinRadius>(),
    Child<TldFracture, "MAX_RADIUS", &TldFracture::MaxRadius>(),
    Child<TldFracture, "VALUE", &TldFracture::ColumnColor>(),
    Child<TldFracture, "FOREGROUND", &TldFracture::Foreground, ColorForm>(),
});

// LOCATION is written after these, unlike every other column.
const auto kAquiferChildren = std::to_array<TldChildForm<TldAquifer>>({
    EntNameChild<TldAquifer>(),
    Child<TldAquifer, "BACKGROUND", &TldAquifer::Background, ColorForm>(),
    Child<TldAquifer, "FILLBG", &TldAquifer::FillSymbol>(),
    Child<TldAquifer, "FOREGROUND", &TldAquifer::Foreground, ColorForm>(),
    Child<TldAquifer, "Border", &TldAquifer::Border>(),
    Child<TldAquifer, "LINE", &TldAquifer::LineToBase>(),
    Child<TldAquifer, "PEN", &TldAquifer::Pen>(),
    Child<TldAquifer, "FILL", &TldAquifer::Fill>(),
});

// The clear brush matters: a solid one would paint over the sample that is already inside R.
void DrawFrame(Canvas &ACanvas, const TRect &R, int penWidth)
{
    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Color = clBlack;
    ACanvas.Pen().Width = penWidth;
    ACanvas.Brush().Style = bsClear;
    ACanvas.Rectangle(R);
}

// The sample colours of tadpoles coloured by the data, top to bottom.
constexpr TColor kTadpoleColors[10] = {clRed,  clLime, clGreen,   clOlive,  clTeal,
                                       clBlue, clNavy, clFuchsia, clPurple, clMaroon};

// The ten sample fracture traces: the line's half extents across and down in
// tenths of half the column width, its width and its colour.
struct FractureRow {
    int a, b, width;
    TColor color;
};
// Equal signs of a and b give a line rising to the right, opposite signs a falling one, and a = 0
// a vertical one.
constexpr FractureRow kFractureRows[10] = {
    {1, -1, 1, clRed},  {-2, 3, 3, clBlue}, {4, -1, 2, clGreen}, {7, -2, 5, clBlack}, {-5, 3, 1, clGreen},
    {-8, 1, 2, clBlue}, {0, 2, 4, clRed},   {3, -3, 1, clBlack}, {-1, 6, 3, clBlue},  {-5, 4, 1, clGreen},
};

}  // namespace

// ===========================================================================
// DrawTadpole
// ===========================================================================
void DrawTadpole(Canvas &ACanvas, TPoint P, int Size, TColor Color, uint8_t Style, double Angle)
{
    // A Size of 0, as InchesToPixels gives for an unusable length, still draws a symbol of radius
    // 1.
    const int r = std::max(Size / 2, 1);
    ACanvas.Pen().Color = Color;
    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Width = 2;
    if (Style == 0) {
        ACanvas.Brush().Style = bsSolid;
        ACanvas.Brush().Color = Color;
    } else {
        ACanvas.Brush().Style = bsClear;
    }
    ACanvas.Ellipse(P.X - r, P.Y - r, P.X + r, P.Y + r);
    if (Style == 2) {
        // 0.707 is about the sine of 45 degrees, so the ends of the cross meet the circle: r = 10
        // gives d = 7.
        const int d = int(Round(r * 0.707));
        ACanvas.MoveTo(P.X - d, P.Y - d);
        ACanvas.LineTo(P.X + d, P.Y + d);
        ACanvas.MoveTo(P.X - d, P.Y + d);
        ACanvas.LineTo(P.X + d, P.Y - d);
    }
    // Degrees become radians; an angle that is not finite counts as 0 and points up.
    const double a = UsableReal(Angle, 0.0) * 0.017453292519943295;
    const int dx = int(Round(r * std::sin(a)));
    const int dy = int(Round(r * std::cos(a)));
    // A lies on the circle and B one radius farther out, so the tail never enters the circle's
    // inside. Y grows downward, hence the minus. With r = 10 and Angle 90, dx is 10 and dy 0: A is
    // 10 pixels right of P and B 20.
    const TPoint A{P.X + dx, P.Y - dy};
    const TPoint B{A.X + dx, A.Y - dy};
    ACanvas.MoveTo(B.X, B.Y);
    ACanvas.LineTo(A.X, A.Y);
}

// ===========================================================================
// TldTadpole
// ===========================================================================
TldTadpole::TldTadpole(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID) : TldBody(AParent, Cntrlr, ALocID)
{
    ldID = ldTadpole;
}

bool TldTadpole::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "TADPOLE", kTadpoleChildren);
}

bool TldTadpole::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kTadpoleChildren);
}

void TldTadpole::Draw(Canvas &ACanvas, const TRect &R)
{
    // The grids go first so that the symbols lie over them.
    VertGrid.DrawGrid(R, ACanvas);
    HorzGrid.DrawGrid(R, ACanvas, 0, 90, true);
    const int ppi = ScreenMetrics::screenPpi();
    const std::array<TPoint, 12> P = TCurvePoly(R, true).poly;
    // Only points 1 to 9 of the 12 get a symbol. With the default MinSize 0.1 and MaxSize 0.25, a
    // point 45 pixels from the left edge gets 0.1 + 45 * 0.15 / 90 = 0.175 inches, which is 17
    // pixels at 96 ppi.
    for (int i = 1; i <= 9; ++i) {
        // Scaled symbols read the point's offset from the left edge as a value of 0 to 90.
        const double inches =
            Scale ? UsableReal(MinSize, 0) + (P[i].X - R.Left) * (UsableReal(MaxSize, 0) - UsableReal(MinSize, 0)) / 90
                  : Size;
        const TColor color = ValueColor ? kTadpoleColors[i - 1] : Foreground;
        // The angle follows the point's Y on the canvas, so the tails turn from row to row: Y = 60
        // gives 90 degrees, a tail to the right.
        DrawTadpole(ACanvas, P[size_t(i)], InchesToPixels(inches, ppi), color, Style, 1.5 * P[size_t(i)].Y);
    }
    if (Border)
        DrawFrame(ACanvas, R, 1);
}

// ===========================================================================
// TldFracture
// ===========================================================================
TldFracture::TldFracture(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID) : TldBody(AParent, Cntrlr, ALocID)
{
    ldID = ldFracture;
}

bool TldFracture::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "FRACTURE", kFractureChildren);
}

bool TldFracture::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kFractureChildren);
}

// Of the settings, only ScaleAperture, FixedWidth, ColumnColor, Foreground and Border change this
// sample; the azimuth, the radius switch and the ranges do not.
void TldFracture::Draw(Canvas &ACanvas, const TRect &R)
{
    const int h = (R.Right - R.Left) / 2;
    const int cx = R.Left + h;
    // A twelfth of the height per row leaves room for ten rows; a height of 240 spaces them 20
    // pixels apart.
    const int step = (R.Bottom - R.Top) / 12;
    // The rows are counted from the top of the item, not of its drawing rectangle.
    const int top = R.Top - GrabSize().GSize();
    // A fixed width read from a file is kept within what a pen can draw.
    constexpr int kWidestPen = 100;
    const int fixedWidth = std::clamp(FixedWidth, 0, kWidestPen);
    for (int i = 1; i <= 10; ++i) {
        const FractureRow &row = kFractureRows[i - 1];
        const int y = top + i * step;
        ACanvas.Pen().Width = ScaleAperture ? row.width : fixedWidth;
        ACanvas.Pen().Color = ColumnColor ? row.color : Foreground;
        ACanvas.Pen().Style = psSolid;
        // The line runs through (cx, y) with half extents e and f. For h = 50 the first row {1,
        // -1} gives e = 5 and f = -5: from (cx - 5, y - 5) to (cx + 5, y + 5).
        const int e = MulDiv(h, row.a, 10);
        const int f = MulDiv(h, row.b, 10);
        ACanvas.MoveTo(cx - e, y + f);
        ACanvas.LineTo(cx + e, y - f);
    }
    if (Border)
        DrawFrame(ACanvas, R, 0);
}

// ===========================================================================
// TldAquifer
// ===========================================================================
TldAquifer::TldAquifer(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID) : TldBody(AParent, Cntrlr, ALocID)
{
    ldID = ldAquifer;
    Pen.MakePen(psSolid, clBlack, 1, 0);
    // Both colours are inherited members, so their defaults are set here and not beside a
    // declaration as in the other two columns.
    Foreground = clBlue;
    Background = clYellow;
}

bool TldAquifer::SaveToXML(XmlElement inode) const
{
    // The children are written by hand instead of through SaveItemElement because the location
    // must follow them. An Exception on the way is passed on with the element's name.
    try {
        XmlElement element = inode.appendChild("AQUIFER");
        for (const TldChildForm<TldAquifer> &form : kAquiferChildren)
            form.Write(*this, element);
        WriteItemLocation(*this, element);
    } catch (const Exception &e) {
        RaiseSavingError(e, "AQUIFER");
    }
    return true;
}

bool TldAquifer::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kAquiferChildren);
}

bool TldAquifer::ModifyProperties()
{
    // The same road as every column (the current place is always in
    // Location); an applied dialog also refreshes the item-list row.
    const bool applied = TldBody::ModifyProperties();
    // A dialog that was not applied leaves the list row as it is.
    if (applied)
        UpdateEntList();
    return applied;
}

void TldAquifer::Draw(Canvas &ACanvas, const TRect &R)
{
    // A margin of a sixteenth of an inch on each side, 6 pixels at 96 ppi.
    const int q = ScreenMetrics::screenPpi() / 16;
    const int W = R.Right - R.Left;
    const int cx = (R.Left + R.Right) / 2;
    const int cy = (R.Top + R.Bottom) / 2;
    TRect S;
    S.Left = cx - W / 2 + q;
    S.Right = cx + W / 2 - q;
    // The symbol is never wider than cy: with cy = 60, a span of 100 shrinks to cx - 30 .. cx +
    // 30.
    if (S.Right - S.Left > cy) {
        S.Left = cx - cy / 2;
        S.Right = cx + cy / 2;
    }
    const int sw = S.Right - S.Left;
    // Half as high as wide, the triangle stands on its tip at (cx, cy), where the level line
    // crosses.
    S.Top = cy - sw / 2;
    S.Bottom = cy;

    ACanvas.Pen().Color = Foreground;
    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Width = 0;
    if (FillSymbol) {
        ACanvas.Brush().Style = bsSolid;
        ACanvas.Brush().Color = Foreground;
    } else {
        ACanvas.Brush().Style = bsClear;
    }
    const TPoint triangle[] = {{cx, cy}, {S.Left, S.Top}, {S.Right, S.Top}};
    ACanvas.Polygon(triangle);
    ACanvas.MoveTo(S.Left, cy);
    ACanvas.LineTo(S.Right, cy);

    // The fill starts one pixel below cy so that it does not cover the level line.
    const TRect F{S.Left, cy + 1, S.Right, cy + 1 + sw / 2};
    // ftBitmap and ftNone match neither branch and leave the interval empty.
    if (Fill == TQDFillType::ftHalvorix) {
        DrawPattern(ACanvas, MakePatternRec(1, 3.0, clYellow, clBlue, 0), F.Left, F.Top, F.Right, F.Bottom, true, true);
    } else if (Fill == TQDFillType::ftStock) {
        ACanvas.Brush().Style = bsSolid;
        ACanvas.Brush().Color = Background;
        // The pen still has the symbol colour here; the box gets a black outline instead.
        ACanvas.Pen().Color = clBlack;
        ACanvas.Pen().Style = psSolid;
        ACanvas.Pen().Width = 0;
        ACanvas.Rectangle(F);
    }
    // Drawn after the fill, which would otherwise hide the vertical line. yb is one less than
    // F.Bottom, so the base runs along the fill's lower edge.
    if (LineToBase) {
        ACanvas.Pen().Color = Pen.Color;
        ACanvas.Pen().Style = Pen.Style;
        ACanvas.Pen().Width = Pen.Width;
        const int yb = cy + sw / 2;
        ACanvas.MoveTo(cx, cy);
        ACanvas.LineTo(cx, yb);
        ACanvas.MoveTo(S.Left, yb);
        ACanvas.LineTo(S.Right, yb);
    }
    if (Border)
        DrawFrame(ACanvas, R, 0);
}
