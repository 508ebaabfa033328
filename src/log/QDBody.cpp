/*
 * Packs and reads the little-endian records of body columns, and draws the frame, grids and labels
 * that columns share. TQDBodyRect::Draw draws the border, then passes the content rectangle to
 * DrawColumn, which is empty here. Load calls DataLoaded once the base class has read the
 * properties, and LoadProperty takes this class's own tags and leaves the others to the base. The
 * free functions decide which records, marks and text lines fall on the current page, so that
 * content running over a page break is carried on consistently.
 */
#include "log/QDBody.h"

#include "log/QDBodyCross.h"
#include "log/QDBodyCurves.h"
#include "log/QDBodyDescription.h"
#include "log/QDBodyItems.h"
#include "log/QDBodyLithology.h"
#include "log/QDBodyMarkers.h"
#include "log/QDBodyScale.h"
#include "log/QDBodyTexts.h"
#include "log/QDBodyWell.h"
#include "log/QDClassRegistry.h"
#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "platform/LayoutMetrics.h"
#include "resources/GridSettings.h"
#include "resources/Key99.h"
#include "resources/hxHtmlUnit.h"
#include "resources/PatternXML.h"
#include "shell/TypeDefs.h"

#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

double TScaleValue::Range(bool linear) const
{
    // On a logarithmic scale the range counts decades: 1 to 1000 gives 3. Min and Max must both be
    // above zero there.
    return linear ? Max - Min : std::log10(Max) - std::log10(Min);
}

double TRecordView::Double(int record, int offset) const
{
    // The offset counts bytes within the record. The value is copied out byte by byte, so it need
    // not be aligned.
    return qFromLittleEndian<double>(Bytes(record) + offset);
}

int32_t TRecordView::Int32(int record, int offset) const
{
    return qFromLittleEndian<int32_t>(Bytes(record) + offset);
}

int64_t TRecordView::Int64(int record, int offset) const
{
    return qFromLittleEndian<int64_t>(Bytes(record) + offset);
}

namespace {
// A fixed byte order keeps the records the same whatever processor writes them, and matches what
// TRecordView reads.
template <class T>
void AppendLittleEndian(QByteArray &data, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    data.append(bytes, qsizetype(sizeof(T)));
}
}  // namespace

void AppendDouble(QByteArray &data, double value)
{
    AppendLittleEndian(data, value);
}
void AppendInt32(QByteArray &data, int32_t value)
{
    AppendLittleEndian(data, value);
}
void AppendInt64(QByteArray &data, int64_t value)
{
    AppendLittleEndian(data, value);
}

void AppendDoubles(QByteArray &data, std::initializer_list<double> values)
{
    for (double v : values)
        AppendDouble(data, v);
}

// Feeds what a line needs to cross the page unbroken: the last counted record above it, those on
// it and the first one below. For a page from 10 to 20 and depths 5, 8, 12, 25, 30 it feeds 8, 12
// and 25. With no record on the page, the one above and the one below are still fed, so the line
// between them is drawn.
void WalkCurvePage(const TRecordView &records, double pageTop, double pageBase, bool sorted,
                   const std::function<bool(int)> &counted, const std::function<void(int)> &feed)
{
    int start = 0;
    int held = -1;  // the last counted record above the page
    if (sorted) {
        // Finds the first record not above pageTop by halving, which needs ascending depths.
        int lo = 0, hi = records.Count();
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (records.Double(mid, 0) < pageTop)
                lo = mid + 1;
            else
                hi = mid;
        }
        // The search jumped over the records above the page, so the nearest counted one is looked
        // for backwards.
        start = lo;
        for (int i = start - 1; i >= 0 && held < 0; --i)
            if (counted(i))
                held = i;
    }
    bool fedOnPage = false;
    for (int i = start; i < records.Count(); ++i) {
        if (!counted(i))
            continue;
        const double depth = records.Double(i, 0);
        // Unsorted records come here from the first one on; those above the page replace one
        // another as held until one is fed.
        if (depth < pageTop) {
            held = i;
            continue;
        }
        // Fed just once, directly ahead of the first record that is not above the page.
        if (!fedOnPage && held >= 0)
            feed(held);
        feed(i);
        // Tested after the feed, so the line runs on past the page's base instead of stopping at
        // the last point on it.
        if (depth > pageBase)
            break;
        fedOnPage = true;
    }
}

int ClampPixel(double value)
{
    // About 268 million, far enough inside the range of int that adding two such values cannot
    // overflow.
    constexpr double kLimit = 1 << 28;
    // Comes first because clamp lets a NaN through, and converting that to int is undefined.
    if (std::isnan(value))
        return 0;
    return int(Round(std::clamp(value, -kLimit, kLimit)));
}

// Answers null when there is no keyword table or no such entry, so callers must test the result.
const TKeyPattern *FindKeyword(const TQDDraw &draw, const QString &keyword)
{
    if (!draw.KeyWordList)
        return nullptr;
    const int index = draw.KeyWordList->IndexOfName(keyword);
    if (index < 0 || index >= draw.KeyWordList->Count())
        return nullptr;
    return draw.KeyWordList->Items(index);
}

Pattern_Rec KeywordPattern(const TQDDraw &draw, const TKeyPattern &entry)
{
    // Density and line width are fitted to the drawing context; index and colours are taken as the
    // entry has them.
    return MakePatternRec(entry.Index, draw.SetPatternDensity(entry.Density), entry.Background, entry.Foreground,
                          draw.ScalePenWidth(entry.LineWidth));
}

void DrawLibraryPattern(TQDDraw &draw, const Pattern_Rec &pattern, const TRect &rect, bool border)
{
    if (draw.PatternList)
        draw.PatternList->Draw_QD_Pattern(draw.canvas(), pattern, rect, border, true);
}

// Sets the canvas pen from the line's text form, or from the default line when the text is empty.
// The pen width is scaled, but the answered WavAmp is not.
double SelectContactPen(TQDDraw &draw, const QString &lineText)
{
    LType line;
    if (lineText.isEmpty())
        line.SetToDefault();
    else
        line.SetLine(lineText);
    TPen &pen = draw.canvas().Pen();
    pen.Style = line.Style;
    pen.Color = line.Color;
    pen.Width = draw.ScalePenWidth(line.Width);
    return line.WavAmp;
}

int DrawFormatted(Canvas &canvas, const QString &text, const TRect &rect, bool autoWrap, int alignment, bool calculate,
                  std::vector<int> *lineBottoms)
{
    // Text that does not parse is not raised to the caller: the answer is then the rectangle's
    // top.
    try {
        return DrawHtml(canvas, text, rect, autoWrap, nullptr, alignment, calculate, lineBottoms);
    } catch (const EParserError &) {
        // Emptied so that no line laid out before the error is taken for a valid one.
        if (lineBottoms)
            lineBottoms->clear();
        return rect.Top;
    }
}

TSize MeasureFormatted(Canvas &canvas, const QString &text)
{
    try {
        // Calculates only, in a rectangle so large that nothing is cut off.
        DrawHtml(canvas, text, {0, 0, 1073741823, 1073741823}, false, nullptr, 0, true);
    } catch (const EParserError &) {
        return {0, 0};
    }
    // Lines are as tall as laid out; the height on this canvas is their scaled sum.
    const THtmlTextSize &size = SharedRender().Data().TextSize();
    return {size.cx, int(std::lround(size.cy * LayoutScale(canvas)))};
}

// ---------------------------------------------------------------------------
// TQDBodyRect
// ---------------------------------------------------------------------------

TQDBodyRect::TQDBodyRect() = default;

void TQDBodyRect::AddTextLine(const QString &text)
{
    QString line = text;
    // The pair goes first, so that it becomes one space and not two. Breaks have to go because
    // DText is saved as joined lines, and an entry containing one would come back as two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    DText << line;
}

TRect TQDBodyRect::FrameRect(const TQDDraw &draw) const
{
    const TLVPage &page = draw.CurrPage;
    TRect r;
    r.Left = draw.UnitsToPixels(FBoundRect.Left) + draw.CurrPageRect.Left;
    r.Right = draw.UnitsToPixels(FBoundRect.Right) + draw.CurrPageRect.Left;
    r.Top = std::min(draw.BodyRect.Top, draw.DepthToPixels(page.Top));
    // The frame ends at the total depth when the page reaches deeper: with a base of 40 and a
    // total of 34 it stops at the row of 34.
    r.Bottom = std::min(draw.BodyRect.Bottom, draw.DepthToPixels(std::min(draw.TotalDepth, page.Base)));
    return r;
}

TRect TQDBodyRect::ColumnRect(const TQDDraw &draw) const
{
    TRect r = FrameRect(draw);
    if (Border)
        r.Left += 1;  // the content starts right of the frame line
    return r;
}

void TQDBodyRect::Draw(TQDDraw &draw)
{
    if (Border) {
        const TRect r = FrameRect(draw);
        const TLVPage &page = draw.CurrPage;
        Canvas &c = draw.canvas();
        // Selected for the border only and given back before DrawColumn runs, which starts without
        // this region.
        draw.SelectBodyRegion(cBodyNoMargin);
        c.Pen().Color = clBlack;
        c.Pen().Style = psSolid;
        c.Pen().Width = draw.ScalePenWidth(1);
        DrawLine(draw, r.Left, r.Top, r.Left, r.Bottom);
        DrawLine(draw, r.Right, r.Top, r.Right, r.Bottom);
        // Continuous pages join without a gap, so there the top line belongs to the first page and
        // the bottom line to the last.
        if (DrawTopBase) {
            if (!draw.Continuous || page.LastPage)
                DrawLine(draw, r.Left, r.Bottom, r.Right, r.Bottom);
            if (!draw.Continuous || page.TopPage)
                DrawLine(draw, r.Left, r.Top, r.Right, r.Top);
        }
        draw.UnselectClipRegion();
    }
    // A local copy, as DrawColumn takes it by reference and may change it.
    TRect r = ColumnRect(draw);
    DrawColumn(draw, r);
}

void TQDBodyRect::DrawColumn(TQDDraw &, TRect &)
{
}

// An interval that only touches the page is outside. For a page from 10 to 20, 20 to 25 is
// outside, 5 to 15 is clTopCut, 5 to 25 is clTopBaseCut and 15 to 20 is clInside.
TCheckLimit TQDBodyRect::CheckLimits(double top, double base, const TQDDraw &draw) const
{
    const double T = draw.CurrPage.Top;
    const double B = draw.CurrPage.Base;
    if (top >= B || base <= T)
        return clOutside;
    if (top < T)
        return base > B ? clTopBaseCut : clTopCut;
    return base > B ? clBaseCut : clInside;
}

void TQDBodyRect::DrawVertGrid(TQDDraw &draw, const TVertGrid &grid)
{
    if (!grid.plotted)
        return;
    const TRect r = ColumnRect(draw);
    Canvas &c = draw.canvas();
    const double top = draw.CurrPage.Top;
    const double end = std::min(draw.CurrPage.Base, draw.TotalDepth);
    auto lines = [&](double step, const TldPen &pen) {
        // Written this way round to turn away NaN as well as zero and negative steps, before the
        // division.
        if (!(step > 0.0))
            return;
        // Starts on the first multiple of step on the page: with top 12.5 and step 5, floor gives
        // 10, which lies above, so the first line is at 15.
        double first = std::floor(top / step) * step;
        if (first < top)
            first += step;
        c.Pen().Style = pen.Style;
        c.Pen().Color = pen.Color;
        c.Pen().Width = draw.ScalePenWidth(pen.Width);
        ForEachStep(first, end, step, [&](double d) {
            const int y = draw.DepthToPixels(d);
            DrawLine(draw, r.Left, y, r.Right, y);
        });
    };
    lines(grid.min, grid.minPen);
    // Drawn second, so these lines lie over the min lines where both meet.
    lines(grid.maj, grid.majPen);
}

void TQDBodyRect::DrawHorzGrid(TQDDraw &draw, const THorzGrid &grid, double minVal, double maxVal, bool lft2Rt)
{
    draw.SelectBodyRegion(cBodyBaseDepth);
    grid.DrawGrid(ColumnRect(draw), draw.canvas(), minVal, maxVal, lft2Rt);
    draw.UnselectClipRegion();
}

// Finds the rows of a label h tall centred on y, and moves it into the body where that is asked
// for. With h 11 and y 100, half is 6 and the rows start at 94; if the body starts at 98, the
// label moves to 98 with its centre at 104.
TQDBodyRect::TLabelRows TQDBodyRect::AlignedLabelRows(const TQDDraw &draw, int y, int h, bool adjustVPos)
{
    const TRect &body = draw.BodyRect;
    const int half = (h + 1) / 2;
    const int top = y - half;
    const int bottom = y + half;
    if (bottom < body.Top || top > body.Bottom)
        return {};
    bool pullTop = adjustVPos;
    bool pullBase = adjustVPos;
    // At a join between continuous pages the label stays where it is, since moving it would part
    // it from its other half on the next page.
    if (adjustVPos && draw.Continuous) {
        pullTop = draw.CurrPage.TopPage;
        pullBase = draw.CurrPage.LastPage;
    }
    // Tested before the base, so a label too tall for the body keeps its top in view.
    if (pullTop && top < body.Top)
        return {body.Top, body.Top + h, body.Top + half, true};
    if (pullBase && bottom > draw.CurrPageBodyBase)
        return {draw.CurrPageBodyBase - h, draw.CurrPageBodyBase, draw.CurrPageBodyBase - half, true};
    return {top, top + h, y, true};
}

void TQDBodyRect::DrawTextAligned(TQDDraw &draw, int x, int y, TTextAngle angle, unsigned align, bool adjustVPos,
                                  const QString &text)
{
    Canvas &c = draw.canvas();
    if (draw.ForceBlack)
        c.Pen().Color = clBlack;
    // Has to follow the ForceBlack test, as it copies the pen colour that test may change.
    c.Brush().Color = c.Pen().Color;

    const bool rotated = angle != TTextAngle::taHorz;
    const TSize extent = c.TextExtent(text);
    int w = extent.cx;
    int h = extent.cy;
    // From here on w and h are measured on the page: rotated text 40 wide and 10 tall covers 40
    // rows.
    if (rotated)
        std::swap(w, h);

    const TLabelRows rows = AlignedLabelRows(draw, y, h, adjustVPos);
    if (!rows.Shown)
        return;
    // A rotated label is placed by its centre, a level one by its top.
    const int ty = rotated ? rows.Centre : rows.Top;

    // Keeps the text a quarter of w away from x, on the side the alignment calls for. Level text
    // 40 wide at x 100 is placed at 110, or at 90 when right-aligned.
    int tx;
    const bool vertical = (align & TA_VERTMASK) != 0;  // bottom or baseline
    switch (angle) {
    case TTextAngle::taHorz:
        tx = (align & TA_RIGHT) ? x - w / 4 : x + w / 4;
        break;
    case TTextAngle::taUp:
        tx = vertical ? x + w / 4 : x - w / 4;
        break;
    case TTextAngle::taDown:
    default:
        tx = vertical ? x - w / 4 : x + int(Round(w / 4.0));
        break;
    }
    const TFont saved = c.Font();
    if (rotated)
        c.Font().Escapement = angle == TTextAngle::taUp ? -900 : 900;
    c.SetBkMode(bkTransparent);
    c.SetTextAlign(align);
    c.TextOut(tx, ty, text);
    // The alignment returns to a fixed left and top, not to an earlier value, while the font
    // returns to its saved state, rotation included.
    c.SetTextAlign(TA_LEFT | TA_TOP);
    c.Font() = saved;
}

bool TQDBodyRect::Save(TQDWriter &writer)
{
    const bool result = TQDRectangle::Save(writer);
    writer.SaveBoolean(TQDFlag::qdBorder, Border);
    // Empty data and texts are left out of the file, while the border is written every time.
    if (!Data.isEmpty())
        writer.SaveBlock(TQDFlag::qdData, Data);
    if (!DText.isEmpty())
        writer.SaveString(TQDFlag::qdTextList, JoinLines(DText));
    return result;
}

void TQDBodyRect::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdData:
        Data = reader.ReadBlock();
        break;
    case TQDFlag::qdTextList:
        // Undoes the JoinLines of Save.
        DText = SplitLines(reader.ReadString());
        break;
    case TQDFlag::qdBorder:
        Border = reader.ReadBoolean();
        break;
    default:
        TQDRectangle::LoadProperty(flag, reader);
    }
}

bool TQDBodyRect::Load(TQDReader &reader)
{
    const bool result = TQDRectangle::Load(reader);
    // Runs after the tags are read, so it does not depend on the order in which Data, DText and
    // Border came.
    DataLoaded();
    return result;
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

void RegisterQDBodyClasses(TQDClassRegistry &registry)
{
    // These names are what compiled-log files store and what loading creates objects by. They must
    // keep their exact spelling, or existing files no longer load.
    registry.RegisterClass(QStringLiteral("TQDCurve"), MakeQDObject<TQDCurve>);
    registry.RegisterClass(QStringLiteral("TQDCrossFill"), MakeQDObject<TQDCrossFill>);
    registry.RegisterClass(QStringLiteral("TQDHistogram"), MakeQDObject<TQDHistogram>);
    registry.RegisterClass(QStringLiteral("TQDHorzLIne"), MakeQDObject<TQDHorzLIne>);
    registry.RegisterClass(QStringLiteral("TQDLithologyPattern"), MakeQDObject<TQDLithologyPattern>);
    registry.RegisterClass(QStringLiteral("TQDFillColumn"), MakeQDObject<TQDFillColumn>);
    registry.RegisterClass(QStringLiteral("TQDPercent"), MakeQDObject<TQDPercent>);
    registry.RegisterClass(QStringLiteral("TQDLithologyDescription"), MakeQDObject<TQDLithologyDescription>);
    registry.RegisterClass(QStringLiteral("TQDScaleBar"), MakeQDObject<TQDScaleBar>);
    registry.RegisterClass(QStringLiteral("TQDVertLine"), MakeQDObject<TQDVertLine>);
    registry.RegisterClass(QStringLiteral("TQDTextColumn"), MakeQDObject<TQDTextColumn>);
    registry.RegisterClass(QStringLiteral("TQDSymbolColumn"), MakeQDObject<TQDSymbolColumn>);
    registry.RegisterClass(QStringLiteral("TQDBitmapColumn"), MakeQDObject<TQDBitmapColumn>);
    registry.RegisterClass(QStringLiteral("TQDWellColumn"), MakeQDObject<TQDWellColumn>);
    registry.RegisterClass(QStringLiteral("TQDHistText"), MakeQDObject<TQDHistText>);
    registry.RegisterClass(QStringLiteral("TQDVerticalText"), MakeQDObject<TQDVerticalText>);
    registry.RegisterClass(QStringLiteral("TQDIntervaltext"), MakeQDObject<TQDIntervaltext>);
    registry.RegisterClass(QStringLiteral("TQDTadpole"), MakeQDObject<TQDTadpole>);
    registry.RegisterClass(QStringLiteral("TQDFracture"), MakeQDObject<TQDFracture>);
    registry.RegisterClass(QStringLiteral("TqdAquifer"), MakeQDObject<TqdAquifer>);
}

// A depth on a page break belongs to the page below: between pages 0 to 50 and 50 to 100, a point
// at 50 is held by the second. When the log ends at 50, the page 0 to 50 holds it, since no depth
// follows.
bool PageHoldsPoint(const TQDDraw &draw, double depth)
{
    const TLVPage &page = draw.CurrPage;
    if (!(depth >= page.Top && depth <= draw.TotalDepth))
        return false;
    return depth < page.Base || (depth == page.Base && page.Base >= draw.TotalDepth);
}

// Goes by the rows a mark covers and not by its depth, so a mark lying across a page break is
// shown on both pages.
bool PageShowsMark(const TQDDraw &draw, double depth, int top, int bottom)
{
    if (!(depth >= draw.StartDepth && depth <= draw.TotalDepth))
        return false;
    const TRect rows = DataBodyRect(draw, 0, 0);
    return bottom > rows.Top && top < rows.Bottom;
}

// Moves the box without resizing it. Against an area of 0 to 100, a box of 90 to 110 becomes 80 to
// 100. One too large to fit, such as 50 to 170, becomes 0 to 120, so its left or top edge stays
// visible.
TRect KeptInside(TRect box, const TRect &area)
{
    const auto shift = [](int lo, int hi, int areaLo, int areaHi) {
        if (hi > areaHi)
            return areaHi - hi + std::max(0, areaLo - (lo + areaHi - hi));
        return lo < areaLo ? areaLo - lo : 0;
    };
    const int dx = shift(box.Left, box.Right, area.Left, area.Right);
    const int dy = shift(box.Top, box.Bottom, area.Top, area.Bottom);
    return {box.Left + dx, box.Top + dy, box.Right + dx, box.Bottom + dy};
}

TBlockLines BlockLinesOnPage(int blockTop, const std::vector<int> &bottoms, int bodyTop, int bodyBottom, int gap)
{
    TBlockLines lines;
    const int n = int(bottoms.size());
    const auto lineTop = [&](int k) { return blockTop + (k == 0 ? 0 : bottoms[size_t(k - 1)]); };
    // Lines that ended above the body top were drawn whole on the page above:
    // the row of the body top is the first row below that page's body (whose
    // bottom row is the one above it), so a line ending on it did not fit there.
    int first = 0;
    while (first < n && blockTop + bottoms[size_t(first)] < bodyTop)
        ++first;
    lines.First = first;
    // Last below First stands for no lines, and remains so if nothing fits.
    lines.Last = first - 1;
    if (first >= n)
        return lines;
    if (lineTop(first) < bodyTop)
        lines.Shift = bodyTop + gap - lineTop(first);
    int last = first - 1;
    // The shift is counted in, because lines moved down reach the body's bottom sooner.
    while (last + 1 < n && blockTop + bottoms[size_t(last + 1)] + lines.Shift <= bodyBottom)
        ++last;
    lines.Last = last;
    lines.ClipTop = lineTop(first) + lines.Shift;
    lines.ClipBottom = last >= first ? blockTop + bottoms[size_t(last)] + lines.Shift : lines.ClipTop;
    return lines;
}

// Chooses lines by unrounded positions, so that two pages agree about a line at their break even
// when their pixel rows round differently. A line ending at exactly 100 on a break at 100 fits the
// page above and is skipped below. Pixel values still give the clip rows and the shift.
TBlockLines BlockLinesOnPage(int blockTop, double exactBlockTop, const std::vector<int> &bottoms, int bodyTop,
                             double exactBodyTop, double exactBodyBottom, int gap,
                             const std::vector<double> *exactBottoms)
{
    // A line that ends on the break belongs to the page above it.
    constexpr double kSlack = 1e-6;
    TBlockLines lines;
    const int n = int(bottoms.size());
    const auto lineTop = [&](int k) { return blockTop + (k == 0 ? 0 : bottoms[size_t(k - 1)]); };
    // Falls back to the pixel bottom for a line without an exact one.
    const auto exactBottom = [&](int k) {
        return exactBottoms && size_t(k) < exactBottoms->size() ? (*exactBottoms)[size_t(k)]
                                                                : double(bottoms[size_t(k)]);
    };
    int first = 0;
    while (first < n && exactBlockTop + exactBottom(first) <= exactBodyTop + kSlack)
        ++first;
    lines.First = first;
    lines.Last = first - 1;
    if (first >= n)
        return lines;
    const double exactFirstTop = exactBlockTop + (first == 0 ? 0 : exactBottom(first - 1));
    if (exactFirstTop < exactBodyTop - kSlack)
        lines.Shift = std::max(0, bodyTop + gap - lineTop(first));
    int last = first - 1;
    while (last + 1 < n && exactBlockTop + exactBottom(last + 1) + lines.Shift <= exactBodyBottom + kSlack)
        ++last;
    lines.Last = last;
    lines.ClipTop = lineTop(first) + lines.Shift;
    lines.ClipBottom = last >= first ? blockTop + bottoms[size_t(last)] + lines.Shift : lines.ClipTop;
    return lines;
}

TRect DataBodyRect(const TQDDraw &draw, int left, int right)
{
    // One row is added because the bottom is excluded, so the row of the total depth itself still
    // counts as body.
    return {left, draw.BodyRect.Top, right, std::min(draw.BodyRect.Bottom, draw.DepthToPixels(draw.TotalDepth) + 1)};
}
