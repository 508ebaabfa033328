/*
 * Draws, hit-tests, describes and stores three kinds of body item: a vertical line at one x, a
 * line across a column, and an axis with ticks and labels. Child tables pair each stored tag with
 * its field, and one table serves both saving and loading. The two lines take their place from
 * Location. The scale bar takes it from Xpos, and its methods that change Xpos derive Location
 * again straight afterwards. Its GetScreenBounds makes room for ticks and labels around the axis,
 * so Draw and DrawHandles must find the axis again inside those bounds.
 */
#include "design/ldBodyLines.h"

#include "design/ldColumnForms.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldSampleTools.h"
#include "resources/DrawingTools.h"
#include "shell/HXStrings.h"

#include <algorithm>
#include <cmath>

namespace {

const auto kVertLineChildren = std::to_array<TldChildForm<TldVertLine>>({
    Child<TldVertLine, "PEN", &TldVertLine::ldPen>(),
    Child<TldVertLine, "MARGINS", &TldVertLine::IgnoreMargins>(),
});

const auto kHorzLineChildren = std::to_array<TldChildForm<TldHorzLine>>({
    EntNameChild<TldHorzLine>(),
    GroupChild<TldHorzLine>(),
    Child<TldHorzLine, "PEN", &TldHorzLine::ldPen>(),
    Child<TldHorzLine, "AUTO", &TldHorzLine::AutoInterval>(),
    Child<TldHorzLine, "INTERVAL", &TldHorzLine::Interval>(),
});

// After LOCATION, which the scale bar writes from its axis position.
const auto kScalebarChildren = std::to_array<TldChildForm<TldScalebar>>({
    EntNameChild<TldScalebar>(),
    Child<TldScalebar, "STYLE", &TldScalebar::ScaleStyle>(),
    Child<TldScalebar, "MAJLEFT", &TldScalebar::MajTickLeft>(),
    Child<TldScalebar, "MAJRIGHT", &TldScalebar::MajTickRight>(),
    Child<TldScalebar, "MINLEFT", &TldScalebar::MinTickLeft>(),
    Child<TldScalebar, "MINRIGHT", &TldScalebar::MinTickRight>(),
    Child<TldScalebar, "MAJTICK", &TldScalebar::MajTickInc>(),
    Child<TldScalebar, "MINTICK", &TldScalebar::MinTickInc>(),
    Child<TldScalebar, "ANGLE", &TldScalebar::LblAngle>(),
    Child<TldScalebar, "ADJUST", &TldScalebar::LblAdjust>(),
    Child<TldScalebar, "VERTDIP", &TldScalebar::VertDip>(),
    Child<TldScalebar, "PLOTLABELS", &TldScalebar::PlotLabels>(),
    Child<TldScalebar, "LABEL_LOCATION", &TldScalebar::LblLocation>(),
    Child<TldScalebar, "FONT", &TldScalebar::Font>(),
    Child<TldScalebar, "DECIMALS", &TldScalebar::Decimals>(),
    Child<TldScalebar, "CONVERT", &TldScalebar::Convert>(),
    Child<TldScalebar, "INDEX", &TldScalebar::ConvertIndex>(),
    Child<TldScalebar, "VALUE", &TldScalebar::CustomValue>(),
    Child<TldScalebar, "HIDEAXIS", &TldScalebar::HideAxis>(),
});

QString TwoDecimals(const QString &format, std::initializer_list<FormatArg> args)
{
    return Format(format, args, LocalFormatSettings());
}

// A tick end or reach in pixels: hundredths of an inch at the screen's
// resolution, rounded up (down for Trunc). Values a file could not give a
// number for count 0, and no reach goes beyond a few pages.
int TickPixels(double hundredths, bool roundUp)
{
    constexpr double kFarthest = 100000;
    // UsableReal puts 0 in place of an unusable value before the arithmetic. At 96 pixels per inch
    // a reach of 10 hundredths is 9.6 pixels, which gives 10 with roundUp and 9 without.
    const double pixels = UsableReal(hundredths, 0) * ScreenMetrics::screenPpi() / 100;
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined.
    const double bounded = std::clamp(pixels, -kFarthest, kFarthest);
    return int(roundUp ? Ceil(bounded) : Trunc(bounded));
}

// The rows of ticks a step apart from top while they stay within bottom. A
// step too small to move (a degenerate scale) still ends: there are never more
// ticks than pixel rows.
template <class Fn>
void ForEachTick(int top, int bottom, double step, Fn &&fn)
{
    // An infinite, NaN or negative step draws nothing at all, while a step of 0 passes and gives
    // one tick at top.
    if (!std::isfinite(step) || step < 0)
        return;
    const int rows = std::max(bottom - top, 0) + 1;
    for (int k = 0; k <= rows; ++k) {
        // Each row is computed from top rather than by adding to the last one, so rounding does
        // not build up: a step of 49.75 from 0 gives 0, 50, 100, 149 and 199. The 64-bit type lets
        // a row beyond the int range still be compared with bottom.
        const int64_t y = Round(top + k * step);
        if (y > bottom)
            break;
        fn(int(y));
        if (step == 0)
            break;
    }
}

}  // namespace

// ===========================================================================
// TldAbsBodyLine
// ===========================================================================
TGrabber TldAbsBodyLine::SetGrabber(int, int)
{
    // TldBody::GetGrabCursor asks this method for the handle, so these items get the drag cursor
    // and never the sizing one.
    GrabHandle = gMove;
    return GrabHandle;
}

// ===========================================================================
// TldVertLine
// ===========================================================================
TldVertLine::TldVertLine(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldAbsBodyLine(AParent, Cntrlr, ALocID)
{
    ldID = ldBodyLine;
    ldPen.MakePen();
}

void TldVertLine::DrawHandles(Canvas &ACanvas, const TRect &R)
{
    if (!IsSelected())
        return;
    // Both edges lie at the same x, so three handles replace the six of TldBody.
    DrawHandle(ACanvas, R.Left, R.Top);
    DrawHandle(ACanvas, R.Left, (R.Top + R.Bottom) / 2);
    DrawHandle(ACanvas, R.Left, R.Bottom);
}

QString TldVertLine::BuildHint()
{
    return TwoDecimals(QStringLiteral("Body Line: [%.2f]"), {HintUnit(Location.Left)});
}

void TldVertLine::ReportLocation(QStringList &S)
{
    S << TwoDecimals(QStringLiteral("%.2f"), {ReportUnit(Location.Left)});
}

void TldVertLine::DrawXOR()
{
    if (!Controller)
        return;
    // The band is handed over through the controller's own rXOR, so it has to be set before
    // DrawXORLine is called.
    Controller->rXOR = rXOR;
    Controller->DrawXORLine(false);
}

void TldVertLine::Draw(Canvas &ACanvas, const TRect &R)
{
    int phase = 0;
    // Only style, colour and width are passed on, which is why the pen's amplitude has no effect
    // here. TldHorzLine hands its whole pen to DrawPenLine instead.
    DrawStyledLine(R.Left, R.Top, R.Left, R.Bottom, R.Bottom, phase, ACanvas, ldPen.Style, ldPen.Color, ldPen.Width);
}

bool TldVertLine::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "VERTLINE", kVertLineChildren);
}

bool TldVertLine::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kVertLineChildren);
}

// ===========================================================================
// TldHorzLine
// ===========================================================================
TldHorzLine::TldHorzLine(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID) : TldBody(AParent, Cntrlr, ALocID)
{
    ldID = ldHorzLine;
    ldPen.MakePen();
}

TGrabber TldHorzLine::SetGrabber(int X, int Y)
{
    const TRect L = GetLocalBounds();
    // The ends are tested at mid-height, the same height at which DrawHandles paints them.
    const int m = (L.Top + L.Bottom) / 2;
    const int limit = GrabSize().GSizeSqr();
    // Squared distances are compared, so no root is needed. The left end is tested first and wins
    // when the column is so narrow that both ends are within reach.
    if (DistanceSqr(X, Y, L.Left, m) <= limit)
        GrabHandle = gLeft;
    else if (DistanceSqr(X, Y, L.Right, m) <= limit)
        GrabHandle = gRight;
    else
        GrabHandle = gMove;
    return GrabHandle;
}

void TldHorzLine::DrawHandles(Canvas &ACanvas, const TRect &R)
{
    if (!IsSelected())
        return;
    const int m = (R.Top + R.Bottom) / 2;
    DrawHandle(ACanvas, R.Left, m);
    DrawHandle(ACanvas, R.Right, m);
}

QString TldHorzLine::BuildHint()
{
    const QString name = EntName.isEmpty() ? QStringLiteral("Horizontal Line") : EntName;
    return TwoDecimals(QStringLiteral("%s: [%.2f, %.2f]"), {name, HintUnit(Location.Left), HintUnit(Location.Right)});
}

void TldHorzLine::DrawXOR()
{
    if (!Controller)
        return;
    const int m = (rXOR.Top + rXOR.Bottom) / 2;
    // Flattening the band to its middle row makes the line shown while dragging match the row that
    // Draw uses.
    Controller->rXOR = {rXOR.Left, m, rXOR.Right, m};
    Controller->DrawXORLine(false);
}

void TldHorzLine::Draw(Canvas &ACanvas, const TRect &R)
{
    const int m = (R.Top + R.Bottom) / 2;
    DrawPenLine(R.Left, m, R.Right, m, ACanvas, ldPen);
}

bool TldHorzLine::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "HORZLINE", kHorzLineChildren);
}

bool TldHorzLine::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kHorzLineChildren);
}

// ===========================================================================
// TldScalebar
// ===========================================================================
TldScalebar::TldScalebar(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldAbsBodyLine(AParent, Cntrlr, ALocID), Font(RememberedTextFont(Cntrlr))
{
    ldID = ldScaleBar;
    // Xpos already has its initial 0 here, so the item starts with a valid zero-width Location at
    // the left edge.
    Location = AxisLocation();
}

// An index outside 1 to 3 converts nothing. CustomValue is returned as it stands, even if it is 0
// or not finite, so callers check the result before they divide by it or measure with it.
double TldScalebar::ConversionFactor() const
{
    if (!Convert)
        return 1.0;
    switch (ConvertIndex) {
    case 1:
        return 0.3048;
    case 2:
        return 3.280839895;
    case 3:
        return CustomValue;
    default:
        return 1.0;
    }
}

TRect TldScalebar::AxisLocation() const
{
    const int ppi = ScreenMetrics::screenPpi();
    // Location counts 1000 units to the inch: at 96 pixels per inch an Xpos of 48 becomes 500.
    // Left and right are equal because the axis has no width.
    const int x = MulDiv(Xpos, 1000, ppi);
    return {x, 0, x, MulDiv(BodyStripHeight, 1000, ppi)};
}

void TldScalebar::LocationRead()
{
    // The inverse of AxisLocation. The position snaps to a whole pixel: at 96 pixels per inch a
    // Left of 525 gives Xpos 50, and Location then becomes 521. From there saving and reading
    // again is stable, since 521 gives 50 once more. The right, top and bottom that were read are
    // replaced.
    Xpos = MulDiv(Location.Left, ScreenMetrics::screenPpi(), 1000);
    Location = AxisLocation();
}

bool TldScalebar::SaveToXML(XmlElement inode) const
{
    try {
        XmlElement element = inode.appendChild("SCALEBAR");
        // The rectangle is computed from Xpos instead of taken from Location, and LOCATION is
        // written ahead of the table's children, which follow in table order.
        SaveLocationToXML(element.appendChild("LOCATION"), AxisLocation(), int(LocID));
        for (const TldChildForm<TldScalebar> &form : kScalebarChildren)
            form.Write(*this, element);
    } catch (const Exception &e) {
        RaiseSavingError(e, "SCALEBAR");
    }
    return true;
}

bool TldScalebar::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kScalebarChildren);
}

// TldBody's version would write the rectangle's edges into Location, but here those edges include
// ticks and labels and say nothing exact about the axis.
void TldScalebar::ResetBounds(TRect)
{
}

void TldScalebar::OffsetPosition(TPoint Offset)
{
    // The offset is in zoomed pixels and Xpos is not: at zoom 2 a drag of 10 pixels moves Xpos by
    // 5.
    Xpos += Offset.X / Zoom();
    Location = AxisLocation();
}

void TldScalebar::SetPosition(TRect R)
{
    Xpos = R.Left;
    Location = AxisLocation();
}

TRect TldScalebar::GetScreenBounds() const
{
    const int g = GrabSize().GSize();
    const int x0 = Zoom() * Xpos;
    // Starts as a zero-width strip on the axis, with the same top and bottom as any TldBody
    // column, and is widened below.
    TRect B{x0, g, x0, BodyStripHeight - g};

    // The widest label, as the item's own canvas measures it at the zoom.
    Canvas &measure = DesignMeasureCanvas();
    SelectItemFont(measure, Font, Zoom());
    // Ten major increments stand for the longest label. With an increment of 100 and no conversion
    // that is "1000", one digit more than the 400 that Draw reaches on an unconverted depth scale.
    const double widest = UsableReal(MajTickInc * 10 * UsableReal(ConversionFactor(), 1.0), 0.0);
    TSize extent =
        measure.TextExtent(Format(QStringLiteral("%.*f"), {UsableDecimals(Decimals), widest}, LocalFormatSettings()));
    // A turned label takes up its text height across the axis, so width and height change places.
    if (LblAngle != 0)
        std::swap(extent.cx, extent.cy);
    // The quarter is the gap between tick and label: a horizontal label of 28 by 16 pixels needs
    // 28 + 4 = 32.
    const int w = extent.cx + extent.cy / 4;

    // The reaches count the labels whether or not they are plotted.
    const int left = TickPixels(std::min(UsableReal(MajTickLeft, 0), UsableReal(MinTickLeft, 0)), false);
    const int right = TickPixels(std::max(UsableReal(MajTickRight, 0), UsableReal(MinTickRight, 0)), true);
    B.Left += left - (LabelsLeft() ? w : 0);
    B.Right += right + (LabelsRight() ? w : 0);
    return B;
}

void TldScalebar::DrawHandles(Canvas &ACanvas, const TRect &R)
{
    if (!IsSelected())
        return;
    // R covers ticks and labels too, so the axis is rarely at its middle. Subtracting the left
    // bound turns the surface position into one inside the control.
    const int x = Zoom() * Xpos - BoundsRect().Left;
    DrawHandle(ACanvas, x, R.Top);
    DrawHandle(ACanvas, x, (R.Top + R.Bottom) / 2);
    DrawHandle(ACanvas, x, R.Bottom);
}

QString TldScalebar::BuildHint()
{
    const QString name = EntName.isEmpty() ? QStringLiteral("Scalebar") : EntName;
    // The axis position in the design's unit, like every other item's hint.
    return TwoDecimals(QStringLiteral("%s: [%.2f]"), {name, HintUnit(AxisLocation().Left)});
}

void TldScalebar::ReportLocation(QStringList &S)
{
    // The cast keeps the fraction: 48 pixels at 96 per inch report 0.50, where integer division
    // would give 0.
    S << TwoDecimals(QStringLiteral("%.2f"), {double(Xpos) / ScreenMetrics::screenPpi()});
}

void TldScalebar::Draw(Canvas &ACanvas, const TRect &R)
{
    const bool own = IsOwnCanvas(ACanvas);
    // On its own canvas the axis stands at Xpos; on any other canvas the
    // rectangle given is the item's Location, whose left edge is the axis.
    const int x = own ? Zoom() * Xpos - BoundsRect().Left : R.Left;
    ACanvas.Pen().Color = clBlack;
    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Width = 0;
    if (!HideAxis) {
        ACanvas.MoveTo(x, R.Top);
        ACanvas.LineTo(x, R.Bottom);
    }
    // Depth kinds label downwards from 0 and the others from 100 towards smaller values. This is
    // separate from the conversion below: sbTVDabs counts like a depth but is not converted.
    const bool depthKind = ScaleStyle == sbDepth || ScaleStyle == sbTVDabs;
    double f = ScaleStyle == sbDepth || ScaleStyle == sbElevation ? ConversionFactor() : 1.0;
    if (!std::isfinite(f) || f == 0 || std::fabs(f) > 1e300)
        f = 1.0;  // a factor that scales nothing draws the unconverted scale
    const int H = R.Bottom - R.Top;

    unsigned rightAlign, leftAlign;
    if (LblAngle == 0) {
        SelectItemFont(ACanvas, Font, own ? Zoom() : 1);
        // The alignments put each label on the outer side of its tick: a label on the right begins
        // at the reference point and one on the left ends there.
        rightAlign = TA_BOTTOM | TA_LEFT;
        leftAlign = TA_BOTTOM | TA_RIGHT;
    } else {
        // SetFont comes first because the escapement is then set on the canvas's font, leaving the
        // item's Font upright. Escapement counts tenths of a degree counterclockwise, so -900
        // reads down. Angles other than 0 and -90 are drawn as 90.
        ACanvas.SetFont(Font);
        if (LblAngle == -90) {
            ACanvas.Font().Escapement = -900;
            // Reading down, the top of the text faces right, so a label on the right hangs from
            // its bottom edge and one on the left from its top. Reading up, the two are swapped.
            rightAlign = TA_BOTTOM | TA_RIGHT;
            leftAlign = TA_TOP | TA_RIGHT;
        } else {
            ACanvas.Font().Escapement = 900;
            rightAlign = TA_TOP | TA_RIGHT;
            leftAlign = TA_BOTTOM | TA_RIGHT;
        }
    }
    const int decimals = UsableDecimals(Decimals);
    const double majInc = UsableReal(MajTickInc, 0.0);
    const double minInc = UsableReal(MinTickInc, 0.0);
    const TSize extent =
        ACanvas.TextExtent(Format(QStringLiteral("%.*f"), {decimals, majInc * 10 * f}, LocalFormatSettings()));
    const int g = extent.cy / 4;
    // Centres a label on its tick. Horizontal text 16 high is aligned by its bottom, so it is
    // lowered by 8. Turned text is aligned by its end, which lies below the tick when reading down
    // and above it when reading up, hence the opposite signs.
    const int dy = LblAngle == 0 ? extent.cy / 2 : LblAngle == -90 ? extent.cx / 2 : -(extent.cx / 2);

    // Without conversion four steps fill the height: for H = 201 the step is 50 and the ticks fall
    // 0, 50, 100, 150 and 200 below the top. A factor changes the spacing and not the label
    // values: 0.3048 stretches the step to about 164 pixels. The absolute value keeps a negative
    // custom factor drawable.
    const double majorStep = std::fabs((H - 1) / (f * 4));
    if (majInc > 0) {
        double v = depthKind ? 0 : 100;
        const int xl = x + TickPixels(MajTickLeft, true);
        const int xr = x + TickPixels(MajTickRight, true);
        ACanvas.SetBkMode(bkTransparent);
        ForEachTick(R.Top, R.Bottom, majorStep, [&](int y) {
            ACanvas.MoveTo(xl, y);
            ACanvas.LineTo(xr, y);
            if (PlotLabels) {
                const QString label = Format(QStringLiteral("%.*f"), {decimals, v}, LocalFormatSettings());
                if (LabelsLeft()) {
                    ACanvas.SetTextAlign(leftAlign);
                    ACanvas.TextOut(xl - g, y + dy, label);
                }
                if (LabelsRight()) {
                    ACanvas.SetTextAlign(rightAlign);
                    ACanvas.TextOut(xr + g, y + dy, label);
                }
            }
            // Moves on even when labels are off. An increment of 100 gives 0, 100, 200 for depths
            // and 100, 0, -100 for the rest.
            v = depthKind ? v + majInc : v - majInc;
        });
    }
    if (minInc > 0) {
        // Minor ticks follow the major spacing, so with increments of 100 and 20 a major step of
        // 50 pixels gives 10, and each fifth minor tick meets a major one. Without major ticks
        // there is no ratio to use, and twenty steps fill the unconverted height.
        const double minorStep = majInc > 0 ? majorStep * minInc / majInc : std::fabs((H - 1) / (f * 20));
        const int xl = x + TickPixels(MinTickLeft, true);
        const int xr = x + TickPixels(MinTickRight, true);
        ForEachTick(R.Top, R.Bottom, minorStep, [&](int y) {
            ACanvas.MoveTo(xl, y);
            ACanvas.LineTo(xr, y);
        });
    }
    // The canvas outlives this call, so text drawn next must not inherit the turned font.
    ACanvas.Font().Escapement = 0;
}
