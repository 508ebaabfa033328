/*
 * Turns stored depth records into a drawn curve or a row of bars on one page of a log.
 * LoadProperty fills the scale settings, UpdateDataRange derives DataMin and DataMax from the
 * records, and Segments turns both into the list of depth ranges that the drawing reads its values
 * on. For a curve, TCurveFeeder takes the page's points in turn, places each with MapToPixel on
 * the segment that IndexOf finds, and passes pixels and breaks to the renderer and scale changes
 * to the legend. A bar graph needs no feeder: each interval is cut to the page and its length
 * comes from BarLength. Segments has to return at least one row, because both DrawColumn methods
 * read the front row unchecked.
 */
#include "log/QDBodyCurves.h"

#include "log/QDCurveDraw.h"
#include "log/QDReader.h"
#include "log/QDScaleRange.h"
#include "log/QDWriter.h"
#include "resources/HSVColorConversion.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// Scales
// ---------------------------------------------------------------------------

std::vector<TScaleValue> ReadScaleRows(const QByteArray &table)
{
    // The second argument of Double is a byte offset into the row: 0, 8, 16 and 24 hold Top, Base,
    // Min and Max. AppendScaleRow writes the same four doubles in the same order, so the two must
    // change together.
    const TRecordView rows(table, TScaleValue::RecordSize);
    std::vector<TScaleValue> result;
    result.reserve(size_t(rows.Count()));
    for (int i = 0; i < rows.Count(); ++i)
        result.push_back({rows.Double(i, 0), rows.Double(i, 8), rows.Double(i, 16), rows.Double(i, 24)});
    return result;
}

void AppendScaleRow(QByteArray &table, const TScaleValue &row)
{
    AppendDoubles(table, {row.Top, row.Base, row.Min, row.Max});
}

// The rows are scanned from the front and the first match wins, which the filler rows of
// TQDCurve::Segments rely on. With rows 0..10 and 10..20, depth 10 gives row 1, but row 0 when
// baseIncluded is set. The fallback 0 is also returned for an empty list, so a caller may index
// with the result only when Rows holds something.
int TScaleSegments::IndexOf(double depth, bool baseIncluded) const
{
    for (size_t i = 0; i < Rows.size(); ++i) {
        const TScaleValue &s = Rows[i];
        if (s.Top <= depth && (depth < s.Base || (baseIncluded && depth <= s.Base)))
            return int(i);
    }
    return 0;
}

int MapToPixel(double value, double lo, double hi, bool linear, int xMin, int xMax)
{
    const double range = linear ? hi - lo : std::log10(hi) - std::log10(lo);
    const double offset = linear ? value - lo : std::log10(value) - std::log10(lo);
    // The logarithm of 0 is infinite and that of a negative number is not a number, and both end
    // here. Comparing the range with 0 alone would let them through to the division.
    if (!std::isfinite(range) || range == 0.0 || !std::isfinite(offset))
        return xMin;
    return xMin + ClampPixel(offset * (xMax - xMin) / range);
}

namespace {

// The one segment of an untabled scale over the log's depth range.
TScaleSegments SingleSegment(const TQDDraw &draw, double lo, double hi)
{
    return {{TScaleValue{draw.StartDepth, draw.TotalDepth, lo, hi}}};
}

}  // namespace

// ---------------------------------------------------------------------------
// TQDCurve
// ---------------------------------------------------------------------------

TQDCurve::TQDCurve()
{
    FGType = TQDGType::gCurve;
}

// The values sit at byte 8 of each record, after the depth. With no present value both ends start
// as 0. A true-depth curve takes the rounding branch even when its scale style is automatic, so
// the two adjustments are never combined.
void TQDCurve::UpdateDataRange()
{
    const auto range = PresentValueRange(Records(), 8);
    DataMin = range ? range->first : 0.0;
    DataMax = range ? range->second : 0.0;
    if (TrueDepth) {
        RoundRange(DataMin, DataMax, Rounding);
        // Written as a negated comparison so that it also catches an end that is not a number.
        // Records holding one value, or none, can leave a range without width, and the design
        // range then takes its place.
        if (!(DataMax > DataMin)) {
            DataMin = MinVal;
            DataMax = MaxVal;
        }
    } else if (ScaleStyle == ssAutomatic) {
        AutoScaleOrDesign(DataMin, DataMax, Linear, MinVal, MaxVal);
    }
}

TScaleSegments TQDCurve::Segments(const TQDDraw &draw) const
{
    if (ScaleStyle == ssTable && !UserScale.isEmpty()) {
        TScaleSegments segments;
        for (const TScaleValue &row : ReadScaleRows(UserScale)) {
            // A filler before every row that starts below the log's top: a depth
            // in a gap of the table falls into the first filler that holds it.
            if (row.Top > draw.StartDepth)
                segments.Rows.push_back({draw.StartDepth, row.Top, MinVal, MaxVal});
            // The row follows its own filler. The two meet at row.Top, and since the curve looks
            // depths up with Base excluded, that depth belongs to the row and not to the filler.
            segments.Rows.push_back(row);
        }
        if (!segments.Rows.empty() && draw.TotalDepth > segments.Rows.back().Base)
            segments.Rows.push_back({segments.Rows.back().Base, draw.TotalDepth, MinVal, MaxVal});
        if (!segments.Rows.empty())
            return segments;
    }
    if (ScaleStyle == ssAutomatic)
        return SingleSegment(draw, DataMin, DataMax);
    return SingleSegment(draw, MinVal, MaxVal);
}

namespace {

// Feeds the points of one page to the renderer and the legend: the scale
// lookup, the edge behaviour of the wrap style and the breaks between runs.
class TCurveFeeder {
public:
    // Keeps references only, so the curve, the context, the segments, the renderer and the legend
    // must all outlive the feeder. The edges are taken once here, as they stay the same for the
    // whole page.
    TCurveFeeder(const TQDCurve &curve, TQDDraw &draw, const TScaleSegments &segments, TQDDrawCurve &renderer,
                 TQDCurveLegend &legend)
        : m_curve(curve), m_draw(draw), m_segments(segments), m_renderer(renderer), m_legend(legend)
    {
        const TRect r = curve.ColumnRect(draw);
        // m_xMin is the edge where the scale's minimum lies, not the smaller x. With LeftMin off
        // it is the right edge and m_xMax the left one.
        m_xMin = curve.LeftMin ? r.Left : r.Right;
        m_xMax = curve.LeftMin ? r.Right : r.Left;
    }

    // Adds one record to the curve. The points have to come in drawing order, because m_segment
    // and m_wraps remember the previous point and decide whether a break goes in before this one.
    void Feed(double depth, double value)
    {
        const int y = m_draw.DepthToPixels(depth);
        const int index = m_segments.IndexOf(depth, false);
        const TScaleValue &s = m_segments.Rows[size_t(index)];
        // A logarithmic scale has no place for 0 or less, so such values are treated like missing
        // ones and interrupt the line.
        const bool absent = !IsPresent(value) || !std::isfinite(value) || (!m_curve.Linear && value <= 0.0);
        // Styles 2 and 3 wrap and are handled further down. Style 1 and any unknown style above 3
        // come in here, and the unknown ones behave like style 0, since the pinning to the edges
        // tests for exactly 1.
        if (m_curve.WrapStyle <= 1 || m_curve.WrapStyle > 3) {
            // Two neighbouring points in different segments are measured on different scales, so a
            // line joining them would show a change that is not in the data. The break goes in
            // before the new point.
            if (index != m_segment) {
                Add(CurveBreakX, y);
                m_segment = index;
                if (m_curve.Legend.on_change)
                    m_legend.AddRow(depth, y, s.Min, s.Max);
            }
            // Style 1 pins values to the edges: 120 on 0..100 is drawn at m_xMax, while style 0
            // lets MapToPixel carry it past the edge. Absent values are sorted out first, so they
            // never reach the comparisons with Min and Max.
            int x;
            if (absent)
                x = CurveBreakX;
            else if (m_curve.WrapStyle == 1 && value >= s.Max)
                x = m_xMax;
            else if (m_curve.WrapStyle == 1 && value <= s.Min)
                x = m_xMin;
            else
                x = MapToPixel(value, s.Min, s.Max, m_curve.Linear, m_xMin, m_xMax);
            Add(x, y);
            return;
        }
        m_segment = index;
        if (absent) {
            Add(CurveBreakX, y);
            return;
        }
        // Wrapping goes upwards only. A value below the minimum is held at the minimum edge, and
        // its depth is recorded with the segment's own range.
        if (value < s.Min) {
            m_ranges.push_back({depth, s.Min, s.Max});
            Add(m_xMin, y);
            return;
        }
        double lo = s.Min, hi = s.Max;
        const double wraps = WrapCount(value, s, lo, hi);
        // Points that did not wrap are recorded as well. Without them RangeAt would go on
        // reporting the last wrapped range after the curve has come back to its segment.
        m_ranges.push_back({depth, lo, hi});
        const int x = MapToPixel(value, lo, hi, m_curve.Linear, m_xMin, m_xMax);
        // The line runs out at one edge and comes in again at the other at the same row, with a
        // break between so that no stroke crosses the column. On a linear 0..100 scale, 90
        // followed by 130 goes from 0 wraps to 1: edge point at m_xMax, break, edge point at
        // m_xMin, then 130 at three tenths of the width on 100..200. A jump over several wraps
        // crosses the edge once.
        if (wraps > m_wraps) {
            Add(m_xMax, y);
            Add(CurveBreakX, y);
            Add(m_xMin, y);
        } else if (wraps < m_wraps) {
            Add(m_xMin, y);
            Add(CurveBreakX, y);
            Add(m_xMax, y);
        }
        if (m_curve.Legend.on_change && wraps != m_wraps)
            m_legend.AddRow(depth, y, lo, hi);
        m_wraps = wraps;
        Add(x, y);
    }

    // The range the curve is read on at a depth: where it has wrapped, the
    // range it wrapped into (that of the last point fed at or above the
    // depth), else the segment's own.
    std::pair<double, double> RangeAt(double depth, const TScaleValue &s) const
    {
        // The whole list is searched, so the points need not be sorted by depth, and among equal
        // depths the one fed last wins. For styles that do not wrap the list is empty and the
        // segment's own range comes back.
        const TFedRange *last = nullptr;
        for (const TFedRange &fed : m_ranges)
            if (fed.Depth <= depth && (!last || fed.Depth >= last->Depth))
                last = &fed;
        return last ? std::pair{last->Lo, last->Hi} : std::pair{s.Min, s.Max};
    }

private:
    // How often the value wraps round the segment, and the range lo..hi it
    // lands in. A segment of no width never wraps, and no search runs for ever.
    double WrapCount(double value, const TScaleValue &s, double &lo, double &hi) const
    {
        constexpr int kMaxWraps = 4096;
        const double range = s.Range(m_curve.Linear);
        if (!std::isfinite(range) || !(range > 0.0))
            return 0.0;
        // Style 3 keeps the minimum and widens the range tenfold per wrap. Value 2500 on 0..100
        // tries 1000 and then 10000, giving 2 wraps and the range 0..10000.
        if (m_curve.WrapStyle == 3) {
            int f = 0;
            while (value > hi && f < kMaxWraps) {
                hi = s.Min + (hi - s.Min) * 10.0;
                ++f;
            }
            return f;
        }
        // A value equal to Max stays on the segment. The floor below would count 100 on 0..100 as
        // one wrap and put it at the minimum edge.
        if (value >= s.Min && value <= s.Max)
            return 0.0;
        // The linear case needs no loop: 250 on 0..100 gives floor(2.5) = 2 wraps and the range
        // 200..300.
        if (m_curve.Linear) {
            const double f = std::floor((value - s.Min) / range);
            lo = s.Min + f * range;
            hi = lo + range;
            return f;
        }
        // Whole decades per wrap; a segment of less than one decade wraps by
        // its own width.
        double decades = std::floor(range);
        if (decades < 1.0)
            decades = range;
        int f = 0;
        // Each wrap starts where the last one ended. On 1..100, which is two decades, 500 lands in
        // 100..10000 after one wrap. On 2..8 each wrap multiplies by 4, so 20 lands in 8..32. The
        // limit on f ends the search if hi grows without ever holding the value.
        while ((value < lo || value > hi) && f < kMaxWraps) {
            lo = hi;
            hi = std::pow(10.0, std::log10(hi) + decades);
            ++f;
        }
        return f;
    }

    void Add(int x, int y) { m_renderer.AddPoint({x, y}); }

    const TQDCurve &m_curve;
    TQDDraw &m_draw;
    const TScaleSegments &m_segments;
    TQDDrawCurve &m_renderer;
    TQDCurveLegend &m_legend;
    int m_xMin = 0;
    int m_xMax = 0;
    // The segment of the previous point. Starting at 0 means that a page beginning in the first
    // segment gets no break and no legend row ahead of its first point.
    int m_segment = 0;
    // The wraps of the last point that went through WrapCount. An absent value or one below the
    // minimum leaves it as it was.
    double m_wraps = 0.0;
    // The range each point of a wrapping curve was drawn on.
    struct TFedRange {
        double Depth, Lo, Hi;
    };
    std::vector<TFedRange> m_ranges;
};

}  // namespace

// The scan runs once per data buffer and the answer is then reused for each page. The lock covers
// the three remembered fields, which change although the method is const. Equal depths count as
// sorted, and so do no records or a single one.
bool TQDCurve::SortedByDepth() const
{
    const std::lock_guard<const TCacheLock> guard(m_sortedLock);
    // The buffer's address and length identify the data. The size starts at -1, which no array
    // has, so the first call scans in any case.
    if (m_sortedData != Data.constData() || m_sortedSize != Data.size()) {
        const TRecordView records = Records();
        m_sorted = true;
        for (int i = 1; i < records.Count() && m_sorted; ++i)
            m_sorted = records.Double(i - 1, 0) <= records.Double(i, 0);
        m_sortedData = Data.constData();
        m_sortedSize = Data.size();
    }
    return m_sorted;
}

// The order matters: the points must be fed before the labels, because RangeAt answers from the
// points fed, and the renderer draws before the legend. The rectangle passed in is not used; the
// feeder asks ColumnRect for the edges.
void TQDCurve::DrawColumn(TQDDraw &draw, TRect &)
{
    const TScaleSegments segments = Segments(draw);
    const TScaleValue &first = segments.Rows.front();
    // The grid goes either under or over the curve, never both. It gets the range of the first
    // segment, even where a table has more.
    if (!Grid_On_Top) {
        DrawHorzGrid(draw, HorzGrid, first.Min, first.Max, LeftMin);
        DrawVertGrid(draw, VertGrid);
    }

    TQDDrawCurve renderer(draw, *this);
    TQDCurveLegend legend(draw, *this);
    TCurveFeeder feeder(*this, draw, segments, renderer, legend);
    const TRecordView records = Records();
    const double pageTop = draw.CurrPage.Top;
    const double pageBase = draw.CurrPage.Base;
    // With BreakCurve set, records without a value are accepted too, and Feed turns them into
    // breaks. Otherwise they are refused here and leave no mark in the line.
    WalkCurvePage(
        records, pageTop, pageBase, SortedByDepth(),
        [&](int i) { return BreakCurve || IsPresent(records.Double(i, 8)); },
        [&](int i) { feeder.Feed(records.Double(i, 0), records.Double(i, 8)); });
    if (renderer.Count() > 1)
        renderer.DrawCurve();

    if (Legend.enabled) {
        const double interval = Legend.depth_interval;
        if (interval > 0.0 && std::isfinite(interval)) {
            // Labels stand on multiples of the interval, shifted by the offset, and are counted
            // from the log's top so that each page continues the same raster. With a start of 103,
            // an interval of 25 and no offset, d becomes 100. On a page from 210 it then moves by
            // ceil(110 / 25) = 5 intervals to 225. A label right at the log's top is moved down by
            // one interval.
            double d = Legend.offset + std::nearbyint(draw.StartDepth / interval) * interval;
            if (std::fabs(d - draw.StartDepth) <= 1e-7)
                d += interval;
            if (d < pageTop)
                d += std::ceil((pageTop - d) / interval) * interval;
            // An interval too fine for the page writes no rows at all.
            const int rows = (pageBase - d) / interval < MaxStepsPerPage ? MaxStepsPerPage : 0;
            // Each depth is computed from k and not by repeated adding, so rounding errors do not
            // pile up. A label exactly on the page's base is left to the page below.
            for (int k = 0; k < rows; ++k) {
                const double depth = d + k * interval;
                if (!(depth < pageBase))
                    break;
                // A wrapped curve is read on the range it wrapped into: a row
                // of the segment's own range would misread it.
                const TScaleValue &s = segments.Rows[size_t(segments.IndexOf(depth, false))];
                const auto [lo, hi] = feeder.RangeAt(depth, s);
                legend.AddRow(depth, draw.DepthToPixels(depth), lo, hi);
            }
        }
        // Draws the rows added in this loop together with those that Feed added at changes of
        // scale, so it has to come last.
        legend.DrawLegends();
    }

    if (Grid_On_Top) {
        DrawHorzGrid(draw, HorzGrid, first.Min, first.Max, LeftMin);
        DrawVertGrid(draw, VertGrid);
    }
}

// What is written here has to match LoadProperty flag by flag and type by type, a byte as a byte
// and a colour as an integer. The result is that of the base class alone.
bool TQDCurve::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveBoolean(TQDFlag::qdLeftMin, LeftMin);
    writer.SaveFloat(TQDFlag::qdMin, MinVal);
    writer.SaveFloat(TQDFlag::qdMax, MaxVal);
    writer.SaveBoolean(TQDFlag::qdLinear, Linear);
    writer.SaveBoolean(TQDFlag::qdGridOnTop, Grid_On_Top);
    writer.SaveByte(TQDFlag::qdWrap, WrapStyle);
    writer.SaveByte(TQDFlag::qdStyle, Style);
    writer.SaveByte(TQDFlag::qdSymSize, Symbol_size);
    writer.SaveInteger(TQDFlag::qdCrvSym, Symbol_num);
    writer.SaveColor(TQDFlag::qdSymColor, Symbol_color);
    writer.SaveBoolean(TQDFlag::qdValColor, ValColor);
    writer.SaveColor(TQDFlag::qdMinColor, MinColor);
    writer.SaveColor(TQDFlag::qdMaxColor, MaxColor);
    writer.SaveBoolean(TQDFlag::qdVertical, Vertical);
    writer.SaveBoolean(TQDFlag::qdLeft2Right, FillLeft2Right);
    writer.SaveBoolean(TQDFlag::qdTrueDepth, TrueDepth);
    writer.SaveBoolean(TQDFlag::qdVertDip, VertDip);
    writer.SaveInteger(TQDFlag::qdRound, Rounding);
    writer.SaveInteger(TQDFlag::qdScaleStyle, ScaleStyle);
    if (!UserScale.isEmpty())
        writer.SaveBlock(TQDFlag::qdScale, UserScale);
    writer.SaveHorzGrid(HorzGrid);
    writer.SaveVertGrid(VertGrid);
    writer.SaveCurveLegend(Legend);
    writer.SaveBoolean(TQDFlag::qdBreak, BreakCurve);
    return result;
}

// Each property arrives by its flag, so the cases do not depend on the order in the file. Flags
// not known here go on to the base class, which keeps its own properties working.
void TQDCurve::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdLeftMin:
        LeftMin = reader.ReadBoolean();
        break;
    case TQDFlag::qdMin:
        MinVal = reader.ReadFloat();
        break;
    case TQDFlag::qdMax:
        MaxVal = reader.ReadFloat();
        break;
    case TQDFlag::qdLinear:
        Linear = reader.ReadBoolean();
        break;
    case TQDFlag::qdGridOnTop:
        Grid_On_Top = reader.ReadBoolean();
        break;
    case TQDFlag::qdWrap:
        WrapStyle = reader.ReadByte();
        break;
    case TQDFlag::qdStyle:
        Style = reader.ReadByte();
        break;
    case TQDFlag::qdSymSize:
        Symbol_size = reader.ReadByte();
        break;
    case TQDFlag::qdCrvSym:
        Symbol_num = reader.ReadInteger();
        break;
    case TQDFlag::qdSymColor:
        Symbol_color = reader.ReadInteger();
        break;
    case TQDFlag::qdValColor:
        ValColor = reader.ReadBoolean();
        break;
    case TQDFlag::qdMinColor:
        MinColor = reader.ReadInteger();
        break;
    case TQDFlag::qdMaxColor:
        MaxColor = reader.ReadInteger();
        break;
    case TQDFlag::qdVertical:
        Vertical = reader.ReadBoolean();
        break;
    case TQDFlag::qdLeft2Right:
        FillLeft2Right = reader.ReadBoolean();
        break;
    case TQDFlag::qdTrueDepth:
        TrueDepth = reader.ReadBoolean();
        break;
    case TQDFlag::qdVertDip:
        VertDip = reader.ReadBoolean();
        break;
    case TQDFlag::qdRound:
        Rounding = reader.ReadInteger();
        break;
    case TQDFlag::qdScaleStyle:
        ScaleStyle = TScaleStyle(reader.ReadOrdinal(3));
        break;
    case TQDFlag::qdScale:
        UserScale = reader.ReadBlock();
        break;
    case TQDFlag::qdHorzGrid:
        reader.ReadHorzGrid(HorzGrid);
        break;
    case TQDFlag::qdVertGrid:
        reader.ReadVertGrid(VertGrid);
        break;
    case TQDFlag::qdCurveLegend:
        reader.ReadCurveLegend(Legend);
        break;
    case TQDFlag::qdBreak:
        BreakCurve = reader.ReadBoolean();
        break;
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}

// ---------------------------------------------------------------------------
// TQDHistogram
// ---------------------------------------------------------------------------

TQDHistogram::TQDHistogram()
{
    FGType = TQDGType::gBarGraph;
}

// The value follows Top and Base, so it is read at byte 16. A manual or table scale keeps the
// plain range of the data, while an automatic one has both ends adjusted in place, in the order of
// the two calls.
void TQDHistogram::UpdateDataRange()
{
    const auto range = PresentValueRange(Records(), 16);
    DataMin = range ? range->first : 0.0;
    DataMax = range ? range->second : 0.0;
    if (ScaleStyle == ssAutomatic) {
        LowerEqualRangeToZero(DataMin, DataMax);
        AutoScaleOrDesign(DataMin, DataMax, linear, minVal, maxVal);
    }
}

// The table rows are used as stored, without the fillers a curve gets. A depth in a gap therefore
// falls back to row 0: with rows 20..40 and 60..80, a bar at 50 is measured on the scale of
// 20..40.
TScaleSegments TQDHistogram::Segments(const TQDDraw &draw) const
{
    if (ScaleStyle == ssTable && !UserScale.isEmpty()) {
        TScaleSegments segments{ReadScaleRows(UserScale)};
        if (!segments.Rows.empty())
            return segments;
    }
    if (ScaleStyle == ssAutomatic)
        return SingleSegment(draw, DataMin, DataMax);
    return SingleSegment(draw, minVal, maxVal);
}

// On 0..100 and a width of 200 pixels, 25 gives 50. The range is taken as an absolute width, so
// the sign of the length is that of the distance from Min, and a value below Min gives a negative
// length. Logarithmic 1..1000 puts 10 at a third of the width.
int TQDHistogram::BarLength(double value, const TScaleValue &s, int W) const
{
    double offset, range;
    if (linear) {
        offset = value - s.Min;
        range = std::fabs(s.Max - s.Min);
    } else {
        if (value <= 0.0)
            return 0;
        offset = std::log10(value) - std::log10(s.Min);
        range = std::fabs(std::log10(s.Max) - std::log10(s.Min));
    }
    // A logarithmic scale whose Min or Max is 0 or less yields infinities or non-numbers here, and
    // the bar then has no length.
    if (!std::isfinite(offset) || !std::isfinite(range) || range == 0.0)
        return 0;
    return ClampPixel(offset * W / range);
}

// Paints in layers: background, grid if it lies below, bars, grid if it lies above. The body clip
// is set after the background and lifted at the end.
void TQDHistogram::DrawColumn(TQDDraw &draw, TRect &r)
{
    Canvas &c = draw.canvas();
    if (FillBG) {
        // Without a pen the filled rectangle gets no outline. The column's own pen is put back
        // before the bars.
        c.Pen().Style = psClear;
        SetCanvasBrush(c, bsSolid, FillColor);
        c.Rectangle(r);
    }
    const TScaleSegments segments = Segments(draw);
    const TScaleValue &first = segments.Rows.front();
    draw.SelectBodyRegion(cBodyBaseDepth);
    if (!Grid_On_Top) {
        DrawHorzGrid(draw, HorzGrid, first.Min, first.Max, LeftMin);
        // The body region is selected again between the two grids, so that the vertical one is
        // clipped to it whatever the horizontal one left selected.
        draw.SelectBodyRegion(cBodyBaseDepth);
        DrawVertGrid(draw, VertGrid);
    }
    c.Pen() = FPen;
    // The ramp exists only for value colours, and its presence is what the loop tests. Otherwise
    // one brush, set here, serves all bars.
    std::optional<TDrawHSV> ramp;
    if (ValueColor)
        ramp.emplace(c, minColor, maxColor, r.Right - r.Left, LeftMin);
    else
        SetCanvasBrush(c, FBrushStyle, FBrushColor);

    const TRecordView records = Records();
    const int W = r.Right - r.Left;
    for (int i = 0; i < records.Count(); ++i) {
        const double top = records.Double(i, 0);
        const double base = records.Double(i, 8);
        const double value = records.Double(i, 16);
        if (!IsPresent(value))
            continue;
        int y1, y2;
        // An interval crossing a page edge is drawn up to that edge, and the neighbouring page
        // draws the rest. On a page 100..200, an interval 90..120 runs from the body's top to the
        // row of 120. Intervals that match no case are left out.
        switch (CheckLimits(top, base, draw)) {
        case clInside:
            y1 = draw.DepthToPixels(top);
            y2 = draw.DepthToPixels(base);
            break;
        case clTopCut:
            y1 = draw.BodyRect.Top;
            y2 = draw.DepthToPixels(base);
            break;
        case clBaseCut:
            y1 = draw.DepthToPixels(top);
            y2 = draw.DepthToPixels(draw.CurrPage.Base);
            break;
        case clTopBaseCut:
            y1 = draw.BodyRect.Top;
            y2 = draw.BodyRect.Bottom;
            break;
        default:
            continue;
        }
        // The whole bar is measured on the scale found at its top, even if it reaches into the
        // next table row.
        const TScaleValue &s = segments.Rows[size_t(segments.IndexOf(top, true))];
        const int L = BarLength(value, s, W);
        // The bar grows from the minimum edge. With the column at 100..300 and a length of 50, it
        // covers 100..150 when LeftMin is set and 250..300 when it is not.
        int x1 = LeftMin ? r.Left : r.Right - L;
        int x2 = LeftMin ? r.Left + L : r.Right;
        if (Truncate) {
            x1 = std::max(x1, r.Left);
            x2 = std::min(x2, r.Right);
        }
        const TRect bar{x1, y1, x2, y2};
        if (ramp) {
            if (OneColor)
                ramp->DrawOneColorRect(bar);
            else
                ramp->DrawRect(bar);
            // The pen is set again for each bar, as the ramp draws on the same canvas. The clear
            // brush keeps the outline from painting over the colours just drawn.
            if (Border) {
                c.Pen() = FPen;
                SetCanvasBrush(c, bsClear, c.Brush().Color);
                c.Rectangle(bar);
            }
        } else {
            c.Rectangle(bar);
        }
    }
    if (Grid_On_Top) {
        DrawHorzGrid(draw, HorzGrid, first.Min, first.Max, LeftMin);
        draw.SelectBodyRegion(cBodyBaseDepth);
        DrawVertGrid(draw, VertGrid);
    }
    draw.UnselectClipRegion();
}

// DataMin and DataMax are left out because loading computes them again. The scale table is written
// only if there is one, so a column without it loads with UserScale still empty.
bool TQDHistogram::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveBoolean(TQDFlag::qdLeftMin, LeftMin);
    writer.SaveFloat(TQDFlag::qdMin, minVal);
    writer.SaveFloat(TQDFlag::qdMax, maxVal);
    writer.SaveBoolean(TQDFlag::qdLinear, linear);
    writer.SaveColor(TQDFlag::qdBackground, FillColor);
    writer.SaveBoolean(TQDFlag::qdFillBG, FillBG);
    writer.SaveBoolean(TQDFlag::qdGridOnTop, Grid_On_Top);
    writer.SaveBoolean(TQDFlag::qdValColor, ValueColor);
    writer.SaveColor(TQDFlag::qdMinColor, minColor);
    writer.SaveColor(TQDFlag::qdMaxColor, maxColor);
    writer.SaveBoolean(TQDFlag::qdOneColor, OneColor);
    writer.SaveInteger(TQDFlag::qdScaleStyle, ScaleStyle);
    writer.SaveBoolean(TQDFlag::qdTruncate, Truncate);
    if (!UserScale.isEmpty())
        writer.SaveBlock(TQDFlag::qdScale, UserScale);
    writer.SaveHorzGrid(HorzGrid);
    writer.SaveVertGrid(VertGrid);
    return result;
}

void TQDHistogram::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdLeftMin:
        LeftMin = reader.ReadBoolean();
        break;
    case TQDFlag::qdMin:
        minVal = reader.ReadFloat();
        break;
    case TQDFlag::qdMax:
        maxVal = reader.ReadFloat();
        break;
    case TQDFlag::qdLinear:
        linear = reader.ReadBoolean();
        break;
    case TQDFlag::qdBackground:
        FillColor = reader.ReadInteger();
        break;
    case TQDFlag::qdFillBG:
        FillBG = reader.ReadBoolean();
        break;
    case TQDFlag::qdGridOnTop:
        Grid_On_Top = reader.ReadBoolean();
        break;
    case TQDFlag::qdValColor:
        ValueColor = reader.ReadBoolean();
        break;
    case TQDFlag::qdMinColor:
        minColor = reader.ReadInteger();
        break;
    case TQDFlag::qdMaxColor:
        maxColor = reader.ReadInteger();
        break;
    case TQDFlag::qdOneColor:
        OneColor = reader.ReadBoolean();
        break;
    case TQDFlag::qdScaleStyle:
        ScaleStyle = TScaleStyle(reader.ReadOrdinal(3));
        break;
    case TQDFlag::qdTruncate:
        Truncate = reader.ReadBoolean();
        break;
    case TQDFlag::qdScale:
        UserScale = reader.ReadBlock();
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
