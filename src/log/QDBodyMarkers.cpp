/*
 * Draws three kinds of log columns that place a mark for a data row at its depth, and names the
 * water levels whose marks cannot be shown or told apart. The drawing methods walk the records,
 * turn a row's depth into a pixel row through the draw object, and work between selecting a clip
 * region and releasing it. Scaled tadpoles rely on a value range that must be worked out from the
 * same records before drawing. The water level column shares its placement tests between drawing
 * and reporting, so a mark that is left out is also named. Saving and loading form pairs matched
 * by tag, and tags a class does not know go to its base class.
 */
#include "log/QDBodyMarkers.h"

#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "platform/ScreenMetrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Guards the divisions below against ranges of practically no width. A NaN does not count as near
// zero, so callers test isfinite as well.
bool NearZero(double value)
{
    return std::fabs(value) <= 1e-7;
}
}  // namespace

// ---------------------------------------------------------------------------
// TQDTadpole
// ---------------------------------------------------------------------------

TQDTadpole::TQDTadpole()
{
    FGType = TQDGType::gTadpole;
}

// The first usable value sets both limits and later ones widen them: 5, a null and 12 give 5 to
// 12. Without a usable value both stay 0, which makes DrawColumn fall back to the fixed size. Run
// it again whenever the records change.
void TQDTadpole::UpdateValueRange()
{
    const TRecordView records = Records();
    bool any = false;
    ValueMin = ValueMax = 0.0;
    for (int i = 0; i < records.Count(); ++i) {
        const double v = records.Double(i, 32);
        // An infinite value would make the whole range infinite and so switch off scaling for the
        // column.
        if (!IsPresent(v) || !std::isfinite(v))
            continue;
        ValueMin = any ? std::min(ValueMin, v) : v;
        ValueMax = any ? std::max(ValueMax, v) : v;
        any = true;
    }
}

// DrawColumn uses this for its page test and DrawTadpole for the head itself, so the tested reach
// always matches what is drawn.
int TQDTadpole::TadpoleRadius(double size)
{
    // The radius follows the device size alone, never the screen it is shown on.
    return ClampPixel(size * ScreenMetrics::kCompilePpi / 200.0);
}

// Azimuth 0 points up the page and grows clockwise, hence sine for x and minus cosine for y, as
// pixel rows count downwards. The tail starts on the rim and ends two radii from the centre: at
// azimuth 90 it runs level from x + R to x + 2R.
void TQDTadpole::DrawTadpole(TQDDraw &draw, int x, int y, double size, double azimuth, TColor color) const
{
    Canvas &c = draw.canvas();
    const int R = TadpoleRadius(size);
    SetCanvasBrush(c, Style == 0 ? bsSolid : bsClear, color);
    c.Pen().Color = color;
    c.Pen().Style = psSolid;
    c.Pen().Width = draw.ScalePenWidth(2);
    c.Ellipse(x - R, y - R, x + R, y + R);
    if (Style == 2) {
        // The cosine of 45 degrees puts the ends of the cross on the circle: a radius of 10 gives
        // 7 pixels each way.
        const int k = ClampPixel(R * 0.707106);
        DrawLine(draw, x - k, y - k, x + k, y + k);
        DrawLine(draw, x - k, y + k, x + k, y - k);
    }
    const double s = std::sin(Radians(azimuth));
    const double co = std::cos(Radians(azimuth));
    DrawLine(draw, x + ClampPixel(R * s), y + ClampPixel(-R * co), x + ClampPixel(2 * R * s),
             y + ClampPixel(-2 * R * co));
}

void TQDTadpole::DrawColumn(TQDDraw &draw, TRect &r)
{
    DrawHorzGrid(draw, HorzGrid, 0, 90, true);
    draw.SelectBodyRegion(cBodyBaseDepth);
    DrawVertGrid(draw, VertGrid);

    const int dpi = draw.DPI();
    const double fixed = ClampPixel(Size * dpi);
    double lo = 0.0, span = 0.0, factor = 0.0;
    if (Scale) {
        lo = MinSize * dpi;
        span = MaxSize * dpi - lo;
        const double range = ValueMax - ValueMin;
        // A span of 0 is the sign for "not scaled" in the loop below. It covers a maximum size not
        // above the minimum, values that are all equal, and limits that are not finite, so the
        // division is never made with a bad range.
        if (span <= 0.0 || NearZero(range) || !std::isfinite(span) || !std::isfinite(range))
            span = 0.0;
        else
            factor = span / range;
    }
    // Tadpoles are cut by the track as well as the body: a flat dip's head
    // does not reach into the next column.
    draw.canvas().SelectClipRegion(Canvas::RectRegion(DataBodyRect(draw, r.Left, r.Right)));
    const TRecordView records = Records();
    for (int i = 0; i < records.Count(); ++i) {
        // The second argument is a byte offset into the record: depth at 0, azimuth at 8, dip at
        // 16, colour at 24 and value at 32. It must stay in step with the layout given at
        // RecordBytes.
        const double depth = records.Double(i, 0);
        const double azimuth = records.Double(i, 8);
        const double dip = records.Double(i, 16);
        if (!std::isfinite(azimuth) || !std::isfinite(dip))
            continue;
        const int y = draw.DepthToPixels(depth);
        // Dip 0 lies on the left edge and 90 on the right, matching the 0 to 90 range of the grid.
        // The dip goes in as a whole number of degrees: in a track 180 pixels wide, a dip of 30
        // lies 60 pixels in.
        const int x = r.Left + MulDiv(r.Right - r.Left, ClampPixel(dip), 90);
        const TColor color = ValueColor ? records.Int32(i, 24) : FBrushColor;
        double size = fixed;
        if (!NearZero(span)) {
            const double value = records.Double(i, 32);
            // A scaled tadpole without a value has no size and is left out; at the fixed size the
            // same row is drawn.
            if (!IsPresent(value))
                continue;
            // With sizes of 0.1 to 0.3 inches at 100 dots per inch, lo is 10 and span 20. Values
            // from 0 to 50 then give a factor of 0.4, and a value of 25 a size of 20 pixels.
            size = lo + (value - ValueMin) * factor;
        }
        // The head sits at its depth and dip, with its tail (twice the
        // radius) cut by the body and the track on every page it reaches.
        const int reach = 2 * TadpoleRadius(size);
        if (!PageShowsMark(draw, depth, y - reach, y + reach))
            continue;
        DrawTadpole(draw, x, y, size, azimuth, color);
    }
    draw.UnselectClipRegion();
}

// Tags have a meaning per class: qdMin and qdMax are sizes here but apertures in TQDFracture, and
// qdColor is a switch here but a colour there. A tag added here needs its case in LoadProperty
// with the same type.
bool TQDTadpole::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveFloat(TQDFlag::qdSize, Size);
    writer.SaveByte(TQDFlag::qdStyle, Style);
    writer.SaveBoolean(TQDFlag::qdScale, Scale);
    writer.SaveFloat(TQDFlag::qdMin, MinSize);
    writer.SaveFloat(TQDFlag::qdMax, MaxSize);
    writer.SaveBoolean(TQDFlag::qdColor, ValueColor);
    writer.SaveHorzGrid(HorzGrid);
    writer.SaveVertGrid(VertGrid);
    return result;
}

// Each case sets a field of its own without looking at the others, so these tags may arrive in any
// order.
void TQDTadpole::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdSize:
        Size = reader.ReadFloat();
        break;
    case TQDFlag::qdStyle:
        // Any style other than 0 and 2 draws as a plain hollow circle.
        Style = reader.ReadByte();
        break;
    case TQDFlag::qdScale:
        Scale = reader.ReadBoolean();
        break;
    case TQDFlag::qdMin:
        MinSize = reader.ReadFloat();
        break;
    case TQDFlag::qdMax:
        MaxSize = reader.ReadFloat();
        break;
    case TQDFlag::qdColor:
        ValueColor = reader.ReadBoolean();
        break;
    case TQDFlag::qdHorzGrid:
        reader.ReadHorzGrid(HorzGrid);
        break;
    case TQDFlag::qdVertGrid:
        reader.ReadVertGrid(VertGrid);
        break;
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}

// ---------------------------------------------------------------------------
// TQDFracture
// ---------------------------------------------------------------------------

TQDFracture::TQDFracture()
{
    FGType = TQDGType::gFracture;
}

// Maps MinAperture to width 1 and MaxAperture to width 10, and carries on at the same rate beyond,
// up to 100. With a range of 0 to 2, an aperture of 2 gives 10 and one of 4 gives 19; anything
// below the range gives 1.
int TQDFracture::ApertureWidth(double aperture) const
{
    if (!ScaleAperture)
        return FixedWidth;
    const double span = MaxAperture - MinAperture;
    // Without an aperture, or over a range of no width, the neutral width.
    if (!IsPresent(aperture) || NearZero(span) || !std::isfinite(span) || !std::isfinite(aperture))
        return 1;
    return std::clamp(ClampPixel((aperture - MinAperture) / span * 9.0) + 1, 1, 100);
}

// Gives 0 at MinRadius, which shrinks the trace to its centre point, and 1 at MaxRadius. With a
// range of 10 to 30, a radius of 20 gives 0.5. The share is not limited, so a radius of 50 gives
// 2, twice the half width. Without scaling or without a usable radius the trace keeps its full
// length.
double TQDFracture::RadiusFactor(double radius) const
{
    const double span = MaxRadius - MinRadius;
    if (!ScaleRadius || !IsPresent(radius) || NearZero(span) || !std::isfinite(span) || !std::isfinite(radius))
        return 1.0;
    return (radius - MinRadius) / span;
}

void TQDFracture::DrawColumn(TQDDraw &draw, TRect &r)
{
    Canvas &c = draw.canvas();
    // Rows are not tested against the page; the region selected here cuts the traces that leave
    // the body.
    draw.SelectBodyRegion(cBodyBaseDepth);
    const int cx = (r.Left + r.Right) / 2;
    const int h = (r.Right - r.Left) / 2;
    const TRecordView records = Records();
    for (int i = 0; i < records.Count(); ++i) {
        const double azimuth = records.Double(i, 8);
        const double dip = records.Double(i, 16);
        if (!std::isfinite(azimuth) || !std::isfinite(dip))
            continue;
        const int y = draw.DepthToPixels(records.Double(i, 0));
        // The tangent of the apparent dip in the section along ProjectedAzi. A plane dipping 45
        // degrees straight along the section gives 1; one dipping at right angles to it gives
        // practically 0, a level trace.
        const double t = std::tan(Radians(dip)) * std::cos(Radians(ProjectedAzi - azimuth));
        const double length = std::sqrt(t * t + 1.0);
        // u and v are the sine and cosine of the apparent dip, found without an arctangent; t = 1
        // gives about 0.71 for both. If t squared overflows, dividing by the infinite length would
        // give a flat or undefined line, so the trace is made vertical with the sign of t.
        const double u = std::isfinite(length) ? t / length : (t > 0 ? 1.0 : -1.0);
        const double v = std::isfinite(length) ? 1.0 / length : 0.0;
        const double d = RadiusFactor(records.Double(i, 40));
        const int dx = ClampPixel(h * v * d);
        const int dy = ClampPixel(h * u * d);
        c.Pen().Color = ColumnColor ? TColor(records.Int32(i, 24)) : FixedColor;
        c.Pen().Style = psSolid;
        c.Pen().Width = draw.ScalePenWidth(ApertureWidth(records.Double(i, 32)));
        // The row's depth is at the middle of the trace. Pixel rows count downwards, so a positive
        // t falls to the right: a plane dipping towards ProjectedAzi drops to the right side of
        // the column.
        DrawLine(draw, cx - dx, y - dy, cx + dx, y + dy);
    }
    draw.UnselectClipRegion();
}

bool TQDFracture::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveFloat(TQDFlag::qdAzi, ProjectedAzi);
    writer.SaveInteger(TQDFlag::qdWidth, FixedWidth);
    writer.SaveBoolean(TQDFlag::qdAperture, ScaleAperture);
    writer.SaveFloat(TQDFlag::qdMin, MinAperture);
    writer.SaveFloat(TQDFlag::qdMax, MaxAperture);
    writer.SaveBoolean(TQDFlag::qdRadius, ScaleRadius);
    writer.SaveFloat(TQDFlag::qdMinRadius, MinRadius);
    writer.SaveFloat(TQDFlag::qdMaxRadius, MaxRadius);
    writer.SaveBoolean(TQDFlag::qdValColor, ColumnColor);
    writer.SaveColor(TQDFlag::qdColor, FixedColor);
    return result;
}

void TQDFracture::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdAzi:
        ProjectedAzi = reader.ReadFloat();
        break;
    case TQDFlag::qdWidth:
        FixedWidth = reader.ReadInteger();
        break;
    case TQDFlag::qdAperture:
        ScaleAperture = reader.ReadBoolean();
        break;
    case TQDFlag::qdMin:
        MinAperture = reader.ReadFloat();
        break;
    case TQDFlag::qdMax:
        MaxAperture = reader.ReadFloat();
        break;
    case TQDFlag::qdRadius:
        ScaleRadius = reader.ReadBoolean();
        break;
    case TQDFlag::qdMinRadius:
        MinRadius = reader.ReadFloat();
        break;
    case TQDFlag::qdMaxRadius:
        MaxRadius = reader.ReadFloat();
        break;
    case TQDFlag::qdValColor:
        ColumnColor = reader.ReadBoolean();
        break;
    case TQDFlag::qdColor:
        FixedColor = reader.ReadInteger();
        break;
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}

// ---------------------------------------------------------------------------
// TqdAquifer
// ---------------------------------------------------------------------------

TqdAquifer::TqdAquifer()
{
    FGType = TQDGType::gAquifer;
}

void TqdAquifer::DrawColumn(TQDDraw &draw, TRect &r)
{
    Canvas &c = draw.canvas();
    draw.SelectBodyRegion(cBodyBaseDepth);
    // A sixteenth of an inch, kept free on both sides of the column. MarkReach repeats this margin
    // in inches, so change both together.
    const int s = draw.DPI() / 16;
    const int cx = (r.Left + r.Right) / 2;
    const TRecordView records = Records();
    for (int i = 0; i < records.Count(); ++i) {
        const double base = records.Double(i, 8);
        const bool hasBase = IsPresent(base);
        const double level = records.Double(i, 0);
        const int yTop = draw.DepthToPixels(level);
        // Without a base the row ends at its level, and the page test below then looks at the
        // level alone.
        const int yBase = hasBase ? draw.DepthToPixels(base) : yTop;
        if (yBase <= draw.CurrPageBodyTop)
            continue;
        // The mark is half as tall as it is wide: a column 100 pixels wide with s = 10 gives a
        // triangle 80 wide and 40 tall. The page test needs this top edge, because a level just
        // below the page can still have its mark reach up into it.
        const int y1 = yTop - ((r.Right - r.Left) / 2 - s);
        if (y1 >= draw.CurrPageBodyBase)
            continue;
        // The level mark's tip is on the level, on every page the mark
        // reaches (cut by the body there); a level at the log's top has no
        // room above it for its mark and is named instead.
        if (PageShowsMark(draw, level, y1, yTop + 1) && !MarkAboveTheTop(draw, level)) {
            c.Pen().Color = SymbolColor;
            c.Pen().Style = psSolid;
            c.Pen().Width = draw.ScalePenWidth(1);
            SetCanvasBrush(c, FillSymbol ? bsSolid : bsClear, SymbolColor);
            const TPoint triangle[3] = {{cx, yTop}, {r.Left + s, y1}, {r.Right - s, y1}};
            c.Polygon(triangle);
            DrawLine(draw, r.Left + s, yTop, r.Right - s, yTop);
        }
        if (!hasBase)
            continue;
        // Starts one pixel below the level so that the fill does not cover the level line.
        const TRect interval{r.Left + s, yTop + 1, r.Right - s, yBase};
        if (FFillType == TQDFillType::ftHalvorix) {
            // A keyword missing from the table leaves the interval unfilled; the lines to the base
            // are still drawn.
            if (const TKeyPattern *entry = FindKeyword(draw, TextLine(i)))
                DrawLibraryPattern(draw, KeywordPattern(draw, *entry), interval, false);
        } else if (FFillType == TQDFillType::ftStock) {
            SetCanvasBrush(c, bsSolid, FBrushColor);
            c.Pen().Color = clBlack;
            c.Pen().Style = psSolid;
            c.Pen().Width = draw.ScalePenWidth(1);
            c.Rectangle(interval);
        }
        // Comes after the fill, which would otherwise hide the centre line.
        if (LineToBase) {
            c.Pen().Color = FPen.Color;
            c.Pen().Style = FPen.Style;
            c.Pen().Width = draw.ScalePenWidth(FPen.Width);
            DrawLine(draw, cx, yTop + 1, cx, yBase);
            DrawLine(draw, r.Left + s, yBase, r.Right - s, yBase);
        }
    }
    draw.UnselectClipRegion();
}

namespace {

// How far above its level a mark reaches, in depth: from its tip on the
// level up to its top corners, half the column's width less a sixteenth of
// an inch (widthUnits in thousandths of an inch).
double MarkReach(const TQDDraw &draw, int widthUnits)
{
    // YScale is depth per inch. A column 1000 units wide has a mark of 0.5 - 0.0625 = 0.4375
    // inches, which at 20 per inch is 8.75 in depth. Columns of an eighth of an inch or less give
    // 0 instead of a negative reach.
    return std::max(0.0, widthUnits / 2000.0 - 1.0 / 16) * draw.YScale;
}

}  // namespace

// Works in depth and from the column's own width, so the answer is the same on every page. With a
// reach of 8.75 and a log starting at 0, levels from 0 to just under 4.375 are left out.
bool TqdAquifer::MarkAboveTheTop(const TQDDraw &draw, double level) const
{
    const double reach = MarkReach(draw, FBoundRect.Right - FBoundRect.Left);
    return level >= draw.StartDepth && level <= draw.TotalDepth && reach > 0 && level - reach / 2 < draw.StartDepth;
}

bool TqdAquifer::OutsideTheLog(const TQDDraw &draw, double level)
{
    // Written as a negated range test so that a NaN level also counts as outside.
    return !(level >= draw.StartDepth && level <= draw.TotalDepth);
}

std::vector<TUnplacedGroup> TqdAquifer::UnplacedGroups(TQDDraw &draw)
{
    // A level above the log's top (an artesian head above the ground) or
    // below its base has no place for its mark on any page.
    TUnplacedGroup outside{{QStringLiteral("water level marks"), QStringLiteral("levels"),
                            QStringLiteral("lie outside the log's depth range and are not drawn"),
                            QStringLiteral("choose a top and base depth that hold them")},
                           {}};
    TUnplacedGroup atTop{{QStringLiteral("water level marks"), QStringLiteral("levels"),
                          QStringLiteral("lie too near the log's top for their mark to show and are not drawn"),
                          QStringLiteral("choose a top depth above them or a narrower column")},
                         {}};
    const TRecordView records = Records();
    for (int i = 0; i < records.Count(); ++i) {
        const double level = records.Double(i, 0);
        if (OutsideTheLog(draw, level))
            outside.Records.push_back(i);
        else if (MarkAboveTheTop(draw, level))
            atTop.Records.push_back(i);
    }
    // UnplacedRecords passes over the levels gathered in the other two groups, so a record appears
    // in one group at most. Groups may be empty.
    return {{UnplacedWording(), UnplacedRecords(draw)}, atTop, outside};
}

std::vector<int> TqdAquifer::UnplacedRecords(TQDDraw &draw)
{
    SetWholeLogPage(draw, FBoundRect.Right);
    // Two marks cannot be told apart once a level lies in the lower half of
    // the mark above it: its level line then runs through that mark's body.
    // Only drawn marks count: a level left out (outside the log, or too
    // near its top) hides nothing.
    const double reach = MarkReach(draw, FBoundRect.Right - FBoundRect.Left);
    const TRecordView records = Records();
    std::vector<std::pair<double, int>> levels;
    for (int i = 0; i < records.Count(); ++i) {
        const double level = records.Double(i, 0);
        if (!OutsideTheLog(draw, level) && !MarkAboveTheTop(draw, level))
            levels.emplace_back(level, i);
    }
    // Equal levels are ordered by record number, the second member of the pair.
    std::stable_sort(levels.begin(), levels.end());
    std::vector<int> hidden;
    // Lies far above any real level, so the shallowest mark is not reported.
    double tipAbove = -1e300;
    for (const auto &[level, record] : levels) {
        // With a reach of 8.75 and levels 10, 13 and 18, the level 13 is reported because 13 -
        // 4.375 lies above 10, while 18 - 4.375 = 13.625 clears 13. Of two equal levels the second
        // is reported.
        if (level - reach / 2 < tipAbove)
            hidden.push_back(record);
        // Moves on for reported levels too: they are still drawn, so the next mark has to clear
        // them.
        tipAbove = level;
    }
    // Puts the result back from depth order into record order.
    std::sort(hidden.begin(), hidden.end());
    return hidden;
}

TUnplacedWording TqdAquifer::UnplacedWording() const
{
    return {QStringLiteral("water level marks"), QStringLiteral("levels"),
            QStringLiteral("reach into the mark of a level above them at this scale and are drawn over it"),
            QStringLiteral("choose a larger scale or a narrower column")};
}

bool TqdAquifer::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveColor(TQDFlag::qdSymColor, SymbolColor);
    writer.SaveBoolean(TQDFlag::qdFillSym, FillSymbol);
    writer.SaveBoolean(TQDFlag::qdLines, LineToBase);
    return result;
}

void TqdAquifer::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdSymColor:
        SymbolColor = reader.ReadInteger();
        break;
    case TQDFlag::qdFillSym:
        FillSymbol = reader.ReadBoolean();
        break;
    case TQDFlag::qdLines:
        LineToBase = reader.ReadBoolean();
        break;
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}
