/*
 * Maps between log units, depths and device pixels, scales drawing attributes to the device, and
 * makes the clip regions and rubber bands of one page. Unit conversions need only fDPI and the
 * scroll offsets; depth conversions also read YScale, CurrPage and CurrPageRect, which must be set
 * for the page first. SetBodyClipRegions works from those page values, and SelectBodyRegion picks
 * among the regions it stored until DeleteBodyClipRegions drops them.
 */
#include "log/QDDraw.h"

#include "log/LogLibraries.h"
#include "platform/Compat.h"
#include "platform/ScreenMetrics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The nearest pixel (halves to even), kept inside what a canvas can address
// even for scales and depths that make no sense.
int NearestPixel(double value)
{
    constexpr double kLimit = 1 << 30;
    // NaN, which a depth scale of 0 can give through 0 / 0, would pass std::clamp unchanged and
    // has no int value, so it is caught first. Infinities are left to the clamp.
    if (std::isnan(value))
        return 0;
    return int(Round(std::clamp(value, -kLimit, kLimit)));
}

constexpr TColor kRubberColor = RGB(0, 0, 128);
}  // namespace

TQDDraw::TQDDraw() : fDPI(ScreenMetrics::screenPpi()), ScreenPPI(ScreenMetrics::screenPpi())
{
}

// The three library pointers are borrowed, so the libraries must outlive their use here.
// Resolution, scroll offsets and current page stay as they were.
void TQDDraw::SetFromHeader(const TLVHeader &header)
{
    KB = header.Collar;
    X = header.X;
    Y = header.Y;
    StartDepth = header.TopDepth;
    TotalDepth = header.BaseDepth;
    fPageWidth = header.PageWidth;
    fPageHeight = header.PageHeight;
    VertMargin = header.marginY;
    HorzMargin = header.marginX;
    YScale = header.YScale;
    XScale = header.XScale;
    Header_1_Ht = header.Header1Ht;
    Header_2_Ht = header.Header2Ht;
    Footer_1_Ht = header.Footer1Ht;
    Footer_2_Ht = header.Footer2Ht;
    HeaderMargin = header.HeaderMargin;
    Continuous = header.PageStyle == psContinuous;
    PattFactor = header.PatternFactor;
    KeyWordList = header.KeyWordList.get();
    PatternList = header.PatternList.get();
    SymbolList = header.SymbolList.get();
}

// --- conversions ------------------------------------------------------------------

int TQDDraw::UnitsToPixels(int u) const
{
    // Whole pixels are coarser than units, so a trip there and back loses detail: at 96 DPI, 14
    // units are 1.34 pixels, kept as 1, which PixelsToUnits turns into 10 units.
    return MulDiv(u, fDPI, 1000);
}
TPoint TQDDraw::UnitsToPixels(TPoint p) const
{
    return {UnitsToPixels(p.X), UnitsToPixels(p.Y)};
}
TRect TQDDraw::UnitsToPixels(const TRect &r) const
{
    return {UnitsToPixels(r.Left), UnitsToPixels(r.Top), UnitsToPixels(r.Right), UnitsToPixels(r.Bottom)};
}

int TQDDraw::PixelsToUnits(int p) const
{
    return MulDiv(p, 1000, fDPI);
}
TPoint TQDDraw::PixelsToUnits(TPoint p) const
{
    return {PixelsToUnits(p.X), PixelsToUnits(p.Y)};
}
TRect TQDDraw::PixelsToUnits(const TRect &r) const
{
    return {PixelsToUnits(r.Left), PixelsToUnits(r.Top), PixelsToUnits(r.Right), PixelsToUnits(r.Bottom)};
}

TPoint TQDDraw::ScaleUnitsToPixels(TPoint p) const
{
    // The offset comes off in units before scaling; ScalePixelsToUnits reverses this, scaling
    // first and then adding it.
    return {ScaleUnitsToPixels(p.X, fOffsetX), ScaleUnitsToPixels(p.Y, fOffsetY)};
}

TPoint TQDDraw::ScalePixelsToUnits(TPoint p) const
{
    return {ScalePixelsToUnits(p.X, fOffsetX), ScalePixelsToUnits(p.Y, fOffsetY)};
}

TRect TQDDraw::ScaleUnitRectToScreen(const TRect &r) const
{
    return {MulDiv(r.Left - fOffsetX, fDPI, 1000), MulDiv(r.Top - fOffsetY, fDPI, 1000),
            MulDiv(r.Right - fOffsetX, fDPI, 1000), MulDiv(r.Bottom - fOffsetY, fDPI, 1000)};
}

TRect TQDDraw::ScaleScreenToUnitRect(const TRect &r) const
{
    return {MulDiv(r.Left, 1000, fDPI) + fOffsetX, MulDiv(r.Top, 1000, fDPI) + fOffsetY,
            MulDiv(r.Right, 1000, fDPI) + fOffsetX, MulDiv(r.Bottom, 1000, fDPI) + fOffsetY};
}

int TQDDraw::RealToPixels(double inches) const
{
    return NearestPixel(inches * fDPI);
}

double TQDDraw::DepthToRow(double depth) const
{
    // With 20 depth units per inch, a page top of 1000 and a body start of 1.5 inches, depth 1010
    // lies 0.5 + 1.5 = 2 inches down the page, 192 pixels at 96 DPI.
    return CurrPageRect.Top + ((depth - CurrPage.Top) / YScale + CurrPage.BodyStart) * fDPI;
}

int TQDDraw::DepthToPixels(double depth) const
{
    return NearestPixel(DepthToRow(depth));
}

bool TQDDraw::CalculateTopBase(TRect &r, double top, double base) const
{
    // Both tests are strict: on a page from 100 to 200, an interval from 80 to 100 fails and one
    // from 80 to 101 passes. On failure r is left unchanged.
    if (!(std::fabs(top) < CurrPage.Base && std::fabs(base) > CurrPage.Top))
        return false;
    // An interval that starts on an earlier page gets a row above the body; nothing here cuts it
    // to the page.
    r.Top = DepthToPixels(top);
    r.Bottom = DepthToPixels(std::min(base, TotalDepth));
    return true;
}

// The comparisons are strict, so a rectangle that only shares an edge with the view, or has no
// width or height, is not visible.
bool TQDDraw::Visible(const TRect &r) const
{
    const TRect a = FViewRect;
    const TRect b = r.Normalized();
    return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
           std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

// --- device scaling -------------------------------------------------------------------

int TQDDraw::ScalePenWidth(int w) const
{
    if (fDPI == ScreenPPI)
        return w;
    // Away from the reference resolution a width of 0 counts as 1, and results above 1 lose a
    // pixel: width 1 at 600 DPI against 96 gives 6, then 5.
    const int a = MulDiv(std::max(w, 1), fDPI, ScreenPPI);
    return a > 1 ? a - 1 : a;
}

void TQDDraw::SetFont(const TFont &font) const
{
    Canvas &c = *fCanvas;
    // The same size in points on every device: a print font made a point
    // smaller would wrap a log's texts at other words than its screen pages.
    c.SetFont(font);
    c.Font().Quality = fqNonAntialiased;
}

double TQDDraw::SetPatternDensity(double density) const
{
    // The product is a double before the division, so 600 / 96 scales by 6.25, not 6.
    return density * PattFactor * fDPI / ScreenPPI;
}

TSmoothPen TQDDraw::GetSmoothPen() const
{
    const TPen &pen = fCanvas->Pen();
    TSmoothPen smooth;
    smooth.Color = pen.Color;
    smooth.Width = std::max(pen.Width, 1);
    switch (pen.Style) {
    case psDash:
    case psDot:
    case psDashDot:
    case psDashDotDot:
        smooth.Style = pen.Style;
        break;
    // Other styles come out solid, so a caller that wants no line must test for that itself.
    default:
        smooth.Style = psSolid;
    }
    return smooth;
}

// --- clip regions -------------------------------------------------------------------------

void TQDDraw::SetBodyClipRegions(const TRect &pageRect)
{
    // The body is placed from pageRect, but the base depth's row further down comes from
    // CurrPageRect through DepthToPixels, so the two must have the same top.
    BodyRect = {pageRect.Left, pageRect.Top + NearestPixel(CurrPage.BodyStart * fDPI), pageRect.Right,
                pageRect.Top + NearestPixel(CurrPage.BodyEnd * fDPI)};
    BodyClip = Canvas::RectRegion(BodyRect);
    BodyMrgnRect = {pageRect.Left, pageRect.Top + NearestPixel((CurrPage.BodyStart - CurrPage.Margin) * fDPI),
                    pageRect.Right, pageRect.Top + NearestPixel((CurrPage.BodyEnd + CurrPage.Margin) * fDPI)};
    BodyClipMrgn = Canvas::RectRegion(BodyMrgnRect);
    // The base depth's row is inside, nothing below it.
    BodyDepthClip = Canvas::RectRegion(
        {BodyRect.Left, BodyRect.Top, BodyRect.Right, std::min(BodyRect.Bottom, DepthToPixels(TotalDepth)) + 1});
}

void TQDDraw::SelectBodyRegion(TClipType clipType) const
{
    // clipType is the index, so this order must match TClipType.
    const std::optional<QRegion> *regions[] = {&BodyClip, &BodyClipMrgn, &BodyDepthClip};
    fCanvas->SelectClipRegion(*regions[clipType]);
}

void TQDDraw::UnselectClipRegion() const
{
    fCanvas->RemoveClipRegion();
}

void TQDDraw::DeleteBodyClipRegions()
{
    // The canvas may be null here. BodyRect and BodyMrgnRect keep their values.
    if (fCanvas)
        fCanvas->RemoveClipRegion();
    BodyClip.reset();
    BodyClipMrgn.reset();
    BodyDepthClip.reset();
}

// --- rubber bands ----------------------------------------------------------------------------

// The rubber pen inverts what it crosses; the caller draws, then the pen mode
// goes back to copy (width, style, colour and brush stay as set).
void TQDDraw::PrepareRubber(int width, TPenStyle style, bool clearBrush) const
{
    Canvas &c = *fCanvas;
    // The result is NOT (screen XOR pen): white (255) under the pen's blue of 128 becomes 128, and
    // a second pass gives 255 again.
    c.Pen().Mode = pmNotXor;
    c.Pen().Width = width;
    c.Pen().Style = style;
    c.Pen().Color = kRubberColor;
    if (clearBrush) {
        c.Brush().Style = bsClear;
        c.Brush().Bitmap.reset();
    }
}

void TQDDraw::RubberLine(TPoint p0, TPoint p1) const
{
    PrepareRubber(0, psDot, false);
    fCanvas->MoveTo(p0.X, p0.Y);
    fCanvas->LineTo(p1.X, p1.Y);
    fCanvas->Pen().Mode = pmCopy;
}

void TQDDraw::RubberRect(const TRect &r) const
{
    PrepareRubber(2, psSolid, true);
    fCanvas->Rectangle(r);
    fCanvas->Pen().Mode = pmCopy;
}

void TQDDraw::RubberPolyline(std::span<const TPoint> points) const
{
    if (points.size() < 2)
        return;
    PrepareRubber(0, psDot, true);
    fCanvas->Polyline(points);
    fCanvas->Pen().Mode = pmCopy;
}

void TQDDraw::RubberPolygon(std::span<const TPoint> points) const
{
    if (points.size() < 2)
        return;
    PrepareRubber(0, psDot, true);
    fCanvas->Polygon(points);
    fCanvas->Pen().Mode = pmCopy;
}

// --- status -------------------------------------------------------------------------------------

int TQDDraw::PageNumber(int mouseY) const
{
    if (fPageHeight <= 0)
        return 1;
    // floor, not truncation, puts points above the first page on page 0. With pages of 11000 units
    // at 96 DPI, row 1200 is 12500 units down, so page 2. No scroll offset is added, so mouseY
    // must already include it.
    return int(std::floor(double(PixelsToUnits(mouseY)) / fPageHeight)) + 1;
}

QString TQDDraw::MouseStatus(int mx, int my, bool inches) const
{
    const int page = PageNumber(my);
    double x = (PixelsToUnits(mx) - HorzMargin) / 1000.0;
    // Continuing that example with a margin of 500 units: 12500 - 500 - 11000 = 1000, shown as
    // 1.00 inch or 2.54 cm.
    double y = (PixelsToUnits(my) - VertMargin - (page - 1) * double(fPageHeight)) / 1000.0;
    if (!inches) {
        x *= 2.54;
        y *= 2.54;
    }
    return Format(QStringLiteral("Page=%d %.2f, %.2f"), {page, x, y});
}

void TQDDraw::UpdateKeywords(const QString &file)
{
    // The :: reaches the free function; the plain name would find this member. The table is
    // changed in place, for its other users too.
    if (KeyWordList)
        ::UpdateKeywords(*KeyWordList, file);
}
