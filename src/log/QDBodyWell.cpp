/*
 * Draws a well construction column: each interval becomes a pattern-filled rectangle, or two walls
 * either side of a bore, with an optional description beside it joined by a leader. DrawColumn
 * paints the intervals that touch the current page and gathers their labels, and DrawDescriptions
 * measures, spreads and draws them. WholeLogLayout runs the same spreading over the whole log,
 * page by page, to learn which labels fit whole and at which row. ReferenceLayout keeps that
 * result under a key, and painted outputs take both the omissions and the rows from it. The
 * remaining methods report the labels left out and store the column's properties.
 */
#include "log/QDBodyWell.h"

#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "platform/ScreenMetrics.h"
#include "resources/Key99.h"
#include "resources/RTFEditor.h"
#include "shell/HXMath.h"

#include <algorithm>
#include <cmath>

// Orders labels by the row their leader points at; of two with the same centre, the one whose
// interval starts higher comes first. The sort has to run before LayOutWellDescriptions, which
// overwrites Top with the label's own top. Callers use a stable sort, so full ties stay in record
// order.
bool WellDescBefore(const TWellDesc &a, const TWellDesc &b)
{
    if (a.Center != b.Center)
        return a.Center < b.Center;
    return a.Top < b.Top;
}

// Expects the labels sorted and measured (ht set), and spreads them in three passes. With a body
// of 0 to 130, a gap of 5 and two labels 20 high centred at 100 and 110, the first pass gives
// 90-110 and 115-135; the second lifts them to 110-130 and then 85-105; the third changes nothing.
void LayOutWellDescriptions(std::vector<TWellDesc> &descriptions, int bodyTop, int bodyBottom, int gap)
{
    for (size_t i = 0; i < descriptions.size(); ++i) {
        TWellDesc &d = descriptions[i];
        d.Top = d.Center - d.ht / 2;
        d.Base = d.Center + d.ht / 2;
        d.AdjTop = d.Top;
        // Only the first label needs the body top here, since each later one starts below its
        // predecessor.
        if (i == 0)
            d.AdjTop = std::max(d.Top, bodyTop);
        else
            d.AdjTop = std::max(d.Top, descriptions[i - 1].AdjBase + gap);
        d.AdjBase = d.AdjTop + d.ht;
    }
    // Up from the foot: each label ends above the next one's top by the gap.
    int limit = bodyBottom;
    for (auto it = descriptions.rbegin(); it != descriptions.rend(); ++it) {
        if (it->AdjBase > limit) {
            it->AdjTop -= it->AdjBase - limit;
            it->AdjBase = limit;
        }
        limit = it->AdjTop - gap;
    }
    // Down from the top again where that pushed labels above the body.
    int floor = bodyTop;
    // The body top wins over the foot: when the labels are together higher than the body, the last
    // ones run past bodyBottom. In a body of 0 to 30, two labels 20 high with a gap of 5 end at
    // 0-20 and 25-45. Callers then test which lines still fit.
    for (TWellDesc &d : descriptions) {
        if (d.AdjTop < floor) {
            d.AdjTop = floor;
            d.AdjBase = floor + d.ht;
        }
        floor = d.AdjBase + gap;
    }
}

// The middle of the part of the interval inside the log. In a log from 0 to 50, an interval of 40
// to 80 is labelled at 45, not 60. This depth decides which page carries the label.
double WellLabelDepth(const TQDDraw &draw, double top, double base)
{
    return (std::max(top, draw.StartDepth) + std::min(base, draw.TotalDepth)) / 2;
}

// Cuts the interval exactly as WellLabelDepth does, so that a label's page and its row come from
// the same part of the interval.
std::pair<int, int> ShownRows(const TQDDraw &draw, double top, double base)
{
    return {draw.DepthToPixels(std::max(top, draw.StartDepth)), draw.DepthToPixels(std::min(base, draw.TotalDepth))};
}

// The lowest row a label may reach: the page body's foot or, on a page where the log ends sooner,
// the row of the log's base.
int LabelFloor(const TQDDraw &draw, int bodyBottom)
{
    return std::min(bodyBottom, draw.DepthToPixels(draw.TotalDepth));
}

TQDWellColumn::TQDWellColumn()
{
    FGType = TQDGType::gConstr;
}

void TQDWellColumn::DrawColumn(TQDDraw &draw, TRect &r)
{
    const int m = draw.RealToPixels(Margin);
    TRect well = r;
    TRect textArea;
    std::vector<TWellDesc> descriptions;
    if (PlotText) {
        // Split is the well's share of the width in percent: in a column 400 pixels wide, 60 puts
        // the divide 240 from the left. The margin is then taken off both sides of each part.
        const int split = r.Left + MulDiv(r.Right - r.Left, Split, 100);
        well.Right = split;
        textArea = {split + m, r.Top, r.Right - m, r.Bottom};
    }
    well.Left += m;
    well.Right -= m;
    const int W = well.Right - well.Left;
    const int cx = (well.Left + well.Right) / 2;
    // Diameters scale to the well's width; without a diameter nothing does.
    const bool scaled = Diameter > 0.0 && std::isfinite(Diameter);
    // With a well 160 pixels wide and a Diameter of 16, a diameter of 8 becomes 80 pixels.
    // Unscaled, every width and shift is 0, so the arrow points at the well's centre line and no
    // pattern is drawn.
    auto pixels = [&](double d) { return scaled ? ClampPixel(W * d / Diameter) : 0; };

    // Painted outputs leave out the labels the reference layout leaves out:
    // whole pixels make labels a little taller at one resolution than at
    // another, and every output shows the same ones, those the compile does
    // not name.
    const bool painted = PlotText && IsPaintedCanvas(draw.canvas());
    const TReferenceLayout reference = painted ? ReferenceLayout(draw) : TReferenceLayout{};
    // Empty unless painting with text. The binary search below needs ascending order, which
    // WholeLogLayout provides by appending records in index order.
    const std::vector<int> &leftOut = reference.Records;
    const TRecordView records = Records();
    // Each record owns two text lines, the keyword at 2i and the description at 2i + 1, so only
    // records with a complete pair are drawn.
    const int count = std::min<qsizetype>(records.Count(), DText.size() / 2);
    for (int i = 0; i < count; ++i) {
        const double top = records.Double(i, 0);
        const double base = records.Double(i, 8);
        if (top >= draw.CurrPage.Base || base <= draw.CurrPage.Top)
            continue;
        // These rows are not cut to the page: an interval only has to overlap it, and the body
        // region selected before drawing does the clipping.
        const int yTop = draw.DepthToPixels(top);
        const int yBase = draw.DepthToPixels(base);
        // A keyword not in the table fills nothing and has no border.
        Pattern_Rec pattern = MakePatternRec(0, 3.0, clWhite, clBlack, 1);
        bool border = false;
        if (const TKeyPattern *entry = FindKeyword(draw, DText[2 * i])) {
            pattern = KeywordPattern(draw, *entry);
            border = entry->Border;
        }
        const double inner = records.Double(i, 16);
        const int half = pixels(records.Double(i, 24)) / 2;
        const int shift = pixels(records.Double(i, 32));
        const TRect outer{cx - half + shift, yTop, cx + half + shift, yBase};
        int arrowX;
        draw.SelectBodyRegion(cBodyBaseDepth);
        // No inner diameter means a solid fill across the full width. Otherwise the bore stays
        // open between two walls: with 160 pixels for a Diameter of 16, an outer 8 and inner 4
        // without shift fill from 40 to 20 pixels either side of the centre, and the arrow goes to
        // the middle of the right wall, 30 pixels out, on the side of the text.
        if (std::fabs(inner) <= 1e-7) {
            if (scaled)
                DrawLibraryPattern(draw, pattern, outer, border);
            arrowX = (outer.Left + outer.Right) / 2;
        } else {
            const int bore = pixels(inner) / 2;
            if (scaled) {
                DrawLibraryPattern(draw, pattern, {outer.Left, yTop, cx - bore, yBase}, border);
                DrawLibraryPattern(draw, pattern, {cx + bore, yTop, outer.Right, yBase}, border);
            }
            arrowX = (cx + bore + outer.Right) / 2;
        }
        // A label is drawn once, on the page that holds its interval's
        // middle, not again on every page the interval reaches.
        const QString description = Description(i);
        // Its place, as its page, follows the part of the interval the log
        // shows: the arrow of an interval cut by the log's base points at
        // the well above the base line, not at blank paper below it.
        if (!description.isEmpty() && PageHoldsPoint(draw, WellLabelDepth(draw, top, base)) &&
            !std::binary_search(leftOut.begin(), leftOut.end(), i)) {
            const auto [shownTop, shownBase] = ShownRows(draw, top, base);
            // The record number travels with the label because sorting loses the index, and the
            // reference rows are looked up by record.
            descriptions.emplace_back(EnsureTrailingBreak(description), shownTop, shownBase, arrowX).Record = i;
        }
    }
    if (PlotText)
        DrawDescriptions(draw, descriptions, textArea, m, painted ? &reference : nullptr);
    draw.UnselectClipRegion();
}

// Takes the labels of one page, in any order. Without a reference the page's own layout stands and
// only lines that fit are drawn; with one, the reference rows replace it. The font must be set
// before measuring, as heights, line bottoms and metrics all depend on it.
void TQDWellColumn::DrawDescriptions(TQDDraw &draw, std::vector<TWellDesc> &descriptions, const TRect &textArea, int m,
                                     const TReferenceLayout *reference)
{
    Canvas &c = draw.canvas();
    draw.SetFont(Font);
    c.Pen() = FPen;
    std::stable_sort(descriptions.begin(), descriptions.end(), WellDescBefore);
    for (TWellDesc &d : descriptions)
        d.ht = DrawFormatted(c, d.descr, {textArea.Left, 0, textArea.Right, 1073741823}, true, 0, true, &d.LineBottoms);
    const TRect &body = draw.BodyRect;
    const TTextMetric metrics = c.GetTextMetrics();
    // The descent is taken off the foot for the layout and added back when lines are tested, so a
    // label pushed right down to the foot still passes with its descenders inside the body.
    const int ink = metrics.Descent;
    // Labels are drawn whole and a quarter of a line apart, so that two
    // labels never read as one: those that would run past the page's foot
    // move up, as far as the body top allows.
    LayOutWellDescriptions(descriptions, std::max(draw.CurrPageBodyTop, body.Top), LabelFloor(draw, body.Bottom) - ink,
                           std::max(1, metrics.Height / 4));
    // A painted output shows the labels where the reference layout put them,
    // each drawn whole: laid out again here, whole pixels would make them a
    // little taller together at one resolution than at another, and the
    // last of a crowded page would lose its foot.
    const double pageTop = (draw.CurrPage.Top - draw.StartDepth) / draw.YScale - draw.CurrPage.BodyStart;
    const auto scaledRow = [&](double laidOut) {
        return int(Round(draw.CurrPageRect.Top + (laidOut / ScreenMetrics::kCompilePpi - pageTop) * draw.DPI()));
    };
    if (reference)
        for (TWellDesc &d : descriptions)
            if (size_t(d.Record) < reference->Values.size() && !std::isnan(reference->Values[size_t(d.Record)])) {
                d.AdjTop = scaledRow(reference->Values[size_t(d.Record)]);
                d.AdjBase = d.AdjTop + d.ht;
            }

    const int arrowLength = int(Round(0.1 * draw.DPI()));
    for (TWellDesc &d : descriptions) {
        draw.SetFont(Font);
        TBlockLines lines = BlockLinesOnPage(d.AdjTop + ink, d.LineBottoms, body.Top, LabelFloor(draw, body.Bottom), 0);
        // The reference layout has already found the label whole, so all its lines are drawn
        // whatever the rounding at this resolution says.
        if (reference && !d.LineBottoms.empty())
            lines = {0, int(d.LineBottoms.size()) - 1, 0, d.AdjTop + ink, d.AdjTop + ink + d.LineBottoms.back()};
        // Taken after any move to the reference row, so that the leader starts at the middle of
        // the label where it is drawn.
        const int midY = (d.AdjTop + d.AdjBase) / 2;
        if (lines.Last >= lines.First) {
            c.SelectClipRegion(Canvas::RectRegion({textArea.Left, lines.ClipTop, textArea.Right, lines.ClipBottom}));
            DrawFormatted(c, d.descr, {textArea.Left, d.AdjTop + lines.Shift, textArea.Right, d.AdjBase + lines.Shift},
                          true, 0, false);
        }
        // The text's clip covers only the text area; the leader crosses from there into the well
        // and needs the wider region back. It is drawn even when no line of the text fitted.
        draw.SelectBodyRegion(cBodyNoMargin);
        if (!PlotLeaders)
            continue;
        c.Pen() = FPen;
        DrawLine(draw, textArea.Left - m, midY, d.Arrow, d.Center);
        // Heads belong to leaders: with PlotLeaders off this point is not reached, whatever Arrows
        // says.
        if (!Arrows)
            continue;
        // A 30-degree head whose tip touches the interval.
        const double theta = AzimuthBetween(d.Arrow, d.Center, textArea.Left + m, midY);
        TPoint head[3] = {{d.Arrow, d.Center}, {}, {}};
        for (int side = 0; side < 2; ++side) {
            double px, py;
            // The two back corners lie 15 degrees either side of the leader's direction, a tenth
            // of an inch from the tip.
            PolarPoint(d.Arrow, d.Center, theta + (side == 0 ? 15.0 : -15.0), arrowLength, px, py);
            head[side + 1] = {ClampPixel(px), ClampPixel(py)};
        }
        SetCanvasBrush(c, bsSolid, FPen.Color);
        c.Polygon(head);
    }
}

// Empty when text is switched off or the line does not exist, which callers take as a record
// without a label.
QString TQDWellColumn::Description(int i) const
{
    return PlotText && 2 * i + 1 < DText.size() ? DText[2 * i + 1] : QString();
}

std::vector<int> TQDWellColumn::UnplacedRecords(TQDDraw &draw)
{
    if (!PlotText)
        return {};
    if (IsPaintedCanvas(draw.canvas()))
        return ReferenceUnplaced(draw);
    return WholeLogUnplaced(draw);
}

TReferenceLayout TQDWellColumn::ReferenceLayout(const TQDDraw &draw)
{
    // Whatever WholeLogLayout depends on has to be in this key, or a layout made for other
    // settings would be reused. Doubles are written with 17 significant digits so that different
    // values never share a key. Diameter is left out because it affects only the well, not the
    // labels' places.
    const QString key = QStringList{LogGeometryKey(draw),
                                    QString::number(draw.LastBodyFoot, 'g', 17),
                                    ContentKey(Data, DText),
                                    QString::number(FBoundRect.Left),
                                    QString::number(FBoundRect.Right),
                                    QString::number(Border),
                                    QString::number(Margin, 'g', 17),
                                    QString::number(Split),
                                    Font.Name,
                                    QString::number(Font.Height),
                                    QString::number(Font.PixelsPerInch),
                                    QString::number(FontStylesToInt(Font.Style))}
                            .join(u'|');
    return m_reference.GetLayout(draw, key, [&](TQDDraw &reference) { return WholeLogLayout(reference); });
}

// Returns in Values the laid-out top row of each label that fits whole on its page, NaN for the
// others, and in Records the labels within the log that do not fit.
TReferenceLayout TQDWellColumn::WholeLogLayout(TQDDraw &draw)
{
    // The log as one body, laid out page by page as Draw lays out a page.
    SetWholeLogPage(draw, FBoundRect.Right);
    // The text area has to match the one DrawColumn derives from its rectangle, or the texts would
    // wrap at other widths and get other heights.
    const int left = draw.UnitsToPixels(FBoundRect.Left) + (Border ? 1 : 0);
    const int right = draw.UnitsToPixels(FBoundRect.Right);
    const int m = draw.RealToPixels(Margin);
    const int split = left + MulDiv(right - left, Split, 100);
    const TRect textArea{split + m, 0, right - m, 0};
    Canvas &c = draw.canvas();
    draw.SetFont(Font);
    const TTextMetric metrics = c.GetTextMetrics();
    const int gap = std::max(1, metrics.Height / 4);

    const TRecordView records = Records();
    const int count = std::min<qsizetype>(records.Count(), DText.size() / 2);
    std::vector<bool> whole(size_t(count), false);
    TReferenceLayout layout;
    layout.Values.assign(size_t(count), std::nan(""));
    // A page's labels stand above the log's base line, beside the well
    // they describe, as they are drawn.
    std::vector<double> edges{draw.StartDepth};
    // The page breaks turn into consecutive pairs: a log from 0 to 80 broken at 30 and 60 gives
    // the pages 0-30, 30-60 and 60-80.
    edges.insert(edges.end(), draw.PageBreaks.begin(), draw.PageBreaks.end());
    edges.push_back(draw.TotalDepth);
    for (size_t page = 0; page + 1 < edges.size(); ++page) {
        std::vector<TWellDesc> descriptions;
        for (int i = 0; i < count; ++i) {
            const double top = records.Double(i, 0);
            const double base = records.Double(i, 8);
            const QString description = Description(i);
            const double middle = WellLabelDepth(draw, top, base);
            // A middle exactly on a break belongs to the page below it, so no label is laid out
            // twice; only the last page includes its lower edge. That edge also catches an
            // interval starting right at the log's base, such as 80 to 90 in a log ending at 80,
            // which OutsideTheLog then rejects.
            const bool here = middle >= edges[page] && (middle < edges[page + 1] || page + 2 == edges.size());
            if (!here || description.isEmpty() || OutsideTheLog(draw, top, base))
                continue;
            const auto [shownTop, shownBase] = ShownRows(draw, top, base);
            // The arrow position is 0 because nothing is drawn here; it plays no part in the
            // spreading.
            descriptions.emplace_back(EnsureTrailingBreak(description), shownTop, shownBase, 0).Record = i;
        }
        std::stable_sort(descriptions.begin(), descriptions.end(), WellDescBefore);
        for (TWellDesc &d : descriptions)
            d.ht = DrawFormatted(c, d.descr, {textArea.Left, 0, textArea.Right, 1073741823}, true, 0, true,
                                 &d.LineBottoms);
        const int bodyTop = draw.DepthToPixels(edges[page]);
        const int bodyBottom = draw.DepthToPixels(edges[page + 1]);
        LayOutWellDescriptions(descriptions, bodyTop, bodyBottom - metrics.Descent, gap);
        for (const TWellDesc &d : descriptions) {
            const TBlockLines lines =
                BlockLinesOnPage(d.AdjTop + metrics.Descent, d.LineBottoms, bodyTop, bodyBottom, 0);
            // One missing line is enough to leave out the whole label.
            if (lines.First == 0 && lines.Last + 1 == int(d.LineBottoms.size())) {
                whole[size_t(d.Record)] = true;
                layout.Values[size_t(d.Record)] = d.AdjTop;
            }
        }
    }
    for (int i = 0; i < count; ++i)
        if (!whole[size_t(i)] && !Description(i).isEmpty() &&
            !OutsideTheLog(draw, records.Double(i, 0), records.Double(i, 8)))
            layout.Records.push_back(i);
    return layout;
}

// Touching the range at one end only counts as outside. Written as a negation so that a NaN depth,
// which fails both comparisons, is outside too.
bool TQDWellColumn::OutsideTheLog(const TQDDraw &draw, double top, double base)
{
    return !(top < draw.TotalDepth && base > draw.StartDepth);
}

// Reports two separate groups because the remedies differ. No record is in both through
// WholeLogLayout, which skips those outside the log.
std::vector<TUnplacedGroup> TQDWellColumn::UnplacedGroups(TQDDraw &draw)
{
    TUnplacedGroup outside{{UnplacedWording().Items, UnplacedWording().Unit,
                            QStringLiteral("lie outside the log's depth range and are not drawn"),
                            QStringLiteral("choose a top and base depth that hold them")},
                           {}};
    const TRecordView records = Records();
    const int count = std::min<qsizetype>(records.Count(), DText.size() / 2);
    for (int i = 0; PlotText && i < count; ++i)
        if (!Description(i).isEmpty() && OutsideTheLog(draw, records.Double(i, 0), records.Double(i, 8)))
            outside.Records.push_back(i);
    return {{UnplacedWording(), UnplacedRecords(draw)}, outside};
}

// Counts the records that have a label to place, including those that end up left out; with text
// off it is 0.
int TQDWellColumn::PlacedRecordCount() const
{
    const int count = std::min<qsizetype>(Records().Count(), DText.size() / 2);
    int described = 0;
    for (int i = 0; i < count; ++i)
        described += Description(i).isEmpty() ? 0 : 1;
    return described;
}

TUnplacedWording TQDWellColumn::UnplacedWording() const
{
    return {QStringLiteral("well construction labels"), QStringLiteral("intervals"),
            QStringLiteral("do not fit beside the well on their page and are not drawn whole"),
            QStringLiteral("choose a larger scale, a smaller font or a wider text area")};
}

// The inherited properties go first. Each value saved here needs a case in LoadProperty that reads
// the same type.
bool TQDWellColumn::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveFont(Font);
    writer.SaveFloat(TQDFlag::qdDiameter, Diameter);
    writer.SaveFloat(TQDFlag::qdMargin, Margin);
    writer.SaveBoolean(TQDFlag::qdPlotText, PlotText);
    writer.SaveInteger(TQDFlag::qdSplit, Split);
    writer.SaveBoolean(TQDFlag::qdLeaders, PlotLeaders);
    writer.SaveBoolean(TQDFlag::qdArrows, Arrows);
    return result;
}

// Called for one property at a time, so one that is not in the stream leaves its member as it was.
// Flags not handled here go to the base class, which also saved its own.
void TQDWellColumn::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdFont:
        reader.ReadFont(Font);
        break;
    case TQDFlag::qdDiameter:
        Diameter = reader.ReadFloat();
        break;
    case TQDFlag::qdMargin:
        Margin = reader.ReadFloat();
        break;
    case TQDFlag::qdPlotText:
        PlotText = reader.ReadBoolean();
        break;
    case TQDFlag::qdSplit:
        Split = reader.ReadInteger();
        break;
    case TQDFlag::qdLeaders:
        PlotLeaders = reader.ReadBoolean();
        break;
    case TQDFlag::qdArrows:
        Arrows = reader.ReadBoolean();
        break;
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}
