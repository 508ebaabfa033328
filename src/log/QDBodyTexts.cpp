#include "log/QDBodyTexts.h"

#include "log/LabelThinning.h"
#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "platform/PainterCanvas.h"
#include "resources/RTFEditor.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <map>
#include <cmath>
#include <tuple>

namespace {
constexpr qint64 MaxTextPicturePixels = qint64(64) * 1024 * 1024;

void BlackLinePen(TQDDraw &draw)
{
    TPen &pen = draw.canvas().Pen();
    pen.Color = clBlack;
    pen.Style = psSolid;
    pen.Width = draw.ScalePenWidth(1);
}
}  // namespace

// ---------------------------------------------------------------------------
// TQDHistText
// ---------------------------------------------------------------------------

TQDHistText::TQDHistText()
{
    FGType = TQDGType::gBarValue;
}

void TQDHistText::DrawColumn(TQDDraw &draw, TRect &r)
{
    Canvas &c = draw.canvas();
    draw.SelectBodyRegion(cBodyBaseDepth);
    draw.SetFont(Font);
    c.SetTextAlign(Align);
    // Clear of the column's border lines.
    const int pad = std::max(2, draw.RealToPixels(1.0 / 32.0));
    const int x = Align != 0 ? r.Right - pad : r.Left + pad;
    if (OpaqueBG) {
        c.SetBkMode(bkOpaque);
        c.SetBkColor(FBrushColor);
    } else {
        c.SetBkMode(bkTransparent);
    }
    const int h = c.TextHeight(QStringLiteral("T"));
    const std::vector<TValueRow> values =
        PageValues(draw, DataBodyRect(draw, r.Left, r.Right), h, LeftOutReasons(draw), nullptr);
    // Values closer than a line apart are thinned, not drawn into one
    // another. Painted outputs leave out the values the reference layout
    // leaves out, so that every output shows the same ones and the warning
    // names them.
    const std::vector<int> thinned =
        IsPaintedCanvas(c) ? ReferenceThinned(draw) : Thinned(values, h, std::max(1, draw.DPI() / 48));
    for (const TValueRow &value : values)
        if (!std::binary_search(thinned.begin(), thinned.end(), value.Record))
            c.TextOut(x, value.Top, DText[value.Record]);
    c.SetTextAlign(TA_LEFT | TA_TOP);
    draw.UnselectClipRegion();
}

double TQDHistText::ValueDepth(const TQDDraw &draw, double top, double base)
{
    return (std::max(std::min(top, base), draw.StartDepth) + std::min(std::max(top, base), draw.TotalDepth)) / 2;
}

namespace {

// Whether an interval shows in the log's depth range: one of some
// thickness overlaps it, one of none lies in it.
bool ReachesLog(const TQDDraw &draw, double lo, double hi)
{
    if (lo == hi)
        return lo >= draw.StartDepth && lo <= draw.TotalDepth;
    return lo < draw.TotalDepth && hi > draw.StartDepth;
}

// The depths the bars drawn so far cover, as disjoint spans.
class TCoveredDepths {
public:
    void Add(double lo, double hi)
    {
        auto next = m_spans.upper_bound(lo);
        if (next != m_spans.begin() && std::prev(next)->second >= lo) {
            --next;
            lo = next->first;
            hi = std::max(hi, next->second);
        }
        while (next != m_spans.end() && next->first <= hi) {
            hi = std::max(hi, next->second);
            next = m_spans.erase(next);
        }
        m_spans[lo] = hi;
    }
    bool Holds(double depth) const
    {
        auto next = m_spans.upper_bound(depth);
        return next != m_spans.begin() && std::prev(next)->second >= depth;
    }

private:
    std::map<double, double> m_spans;
};

}  // namespace

std::vector<TQDHistText::TLeftOut> TQDHistText::LeftOutReasons(const TQDDraw &draw) const
{
    const TRecordView records = Records();
    const int count = PlacedRecordCount();
    std::vector<TLeftOut> reasons(size_t(std::max(count, 0)), TLeftOut::None);
    // Bars are drawn in record order, a later one over an earlier one: going
    // up from the last, a value whose row a later bar covers would be read
    // as that bar's.
    TCoveredDepths later;
    for (int i = count - 1; i >= 0; --i) {
        const double top = records.Double(i, 0);
        const double base = records.Double(i, 8);
        if (!IsPresent(base)) {
            reasons[size_t(i)] = TLeftOut::NoBase;
            continue;
        }
        const double lo = std::min(top, base);
        const double hi = std::max(top, base);
        if (!ReachesLog(draw, lo, hi)) {
            reasons[size_t(i)] = TLeftOut::OutsideLog;
            continue;
        }
        if (later.Holds(ValueDepth(draw, top, base)))
            reasons[size_t(i)] = TLeftOut::UnderLaterBar;
        later.Add(lo, hi);
    }
    return reasons;
}

std::vector<TQDHistText::TValueRow> TQDHistText::PageValues(TQDDraw &draw, const TRect &area, int h,
                                                            const std::vector<TLeftOut> &leftOut,
                                                            std::vector<int> *tooLow) const
{
    const TRecordView records = Records();
    const int count = std::min<int>(PlacedRecordCount(), int(leftOut.size()));
    std::vector<TValueRow> values;
    for (int i = 0; i < count; ++i) {
        if (leftOut[size_t(i)] != TLeftOut::None)
            continue;
        // On the page that holds the middle of the part of its interval
        // the log shows, inside the body: a test cut by the log's top or
        // base has its value beside the part of its bar that is drawn.
        const double middle = ValueDepth(draw, records.Double(i, 0), records.Double(i, 8));
        if (!PageHoldsPoint(draw, middle))
            continue;
        if (area.Bottom - area.Top < h) {
            if (tooLow)
                tooLow->push_back(i);
            continue;
        }
        values.push_back({i, std::clamp(draw.DepthToPixels(middle) - h / 2, area.Top, area.Bottom - h)});
    }
    std::stable_sort(values.begin(), values.end(),
                     [](const TValueRow &a, const TValueRow &b) { return a.Top < b.Top; });
    return values;
}

std::vector<int> TQDHistText::Thinned(const std::vector<TValueRow> &values, int h, int pad)
{
    std::vector<TLabelSpan> spans;
    for (const TValueRow &value : values)
        spans.push_back({value.Top, value.Top + h});
    std::vector<bool> kept(values.size(), false);
    for (std::size_t k : KeptApart(spans, pad))
        kept[k] = true;
    std::vector<int> thinned;
    for (std::size_t k = 0; k < values.size(); ++k)
        if (!kept[k])
            thinned.push_back(values[k].Record);
    std::sort(thinned.begin(), thinned.end());
    return thinned;
}

std::vector<int> TQDHistText::ThinnedOnDevice(TQDDraw &draw)
{
    // The log as one body, laid out page by page: each page thins its own
    // values from its first, within its own rows.
    SetWholeLogPage(draw, FBoundRect.Right);
    draw.SetFont(Font);
    const int h = draw.canvas().TextHeight(QStringLiteral("T"));
    const int pad = std::max(1, draw.DPI() / 48);
    std::vector<double> edges{draw.StartDepth};
    edges.insert(edges.end(), draw.PageBreaks.begin(), draw.PageBreaks.end());
    edges.push_back(draw.TotalDepth);
    const std::vector<TLeftOut> leftOut = LeftOutReasons(draw);
    std::vector<int> left;
    for (size_t page = 0; page + 1 < edges.size(); ++page) {
        draw.CurrPage.Top = edges[page];
        draw.CurrPage.Base = edges[page + 1];
        const TRect area{0, draw.DepthToPixels(edges[page]), 0, draw.DepthToPixels(edges[page + 1]) + 1};
        const std::vector<TValueRow> values = PageValues(draw, area, h, leftOut, &left);
        const std::vector<int> thinned = Thinned(values, h, pad);
        left.insert(left.end(), thinned.begin(), thinned.end());
    }
    std::sort(left.begin(), left.end());
    left.erase(std::unique(left.begin(), left.end()), left.end());
    return left;
}

std::vector<int> TQDHistText::ReferenceThinned(const TQDDraw &draw)
{
    const QString key = QStringList{LogGeometryKey(draw),
                                    ContentKey(Data, DText),
                                    Font.Name,
                                    QString::number(Font.Height),
                                    QString::number(Font.PixelsPerInch),
                                    QString::number(FontStylesToInt(Font.Style))}
                            .join(u'|');
    return m_reference.Get(draw, key, [&](TQDDraw &reference) { return ThinnedOnDevice(reference); });
}

std::vector<int> TQDHistText::UnplacedRecords(TQDDraw &draw)
{
    if (IsPaintedCanvas(draw.canvas()))
        return ReferenceThinned(draw);
    TQDDraw own = draw;
    return ThinnedOnDevice(own);
}

std::vector<TUnplacedGroup> TQDHistText::UnplacedGroups(TQDDraw &draw)
{
    const auto wording = [](const char *fate, const char *advice) {
        return TUnplacedWording{QStringLiteral("bar values"), QStringLiteral("intervals"), QString::fromLatin1(fate),
                                QString::fromLatin1(advice)};
    };
    std::vector<TUnplacedGroup> groups{
        {wording("have no base depth and are not drawn", "give their rows a base depth"), {}},
        {wording("lie outside the log's depth range and are not drawn", "choose a top and base depth that hold them"),
         {}},
        {wording("lie under the bar of a later test over their depth and are not drawn",
                 "the value beside that bar is the later test's"),
         {}}};
    const std::vector<TLeftOut> reasons = LeftOutReasons(draw);
    for (size_t i = 0; i < reasons.size(); ++i)
        if (reasons[i] != TLeftOut::None)
            groups[size_t(reasons[i]) - 1].Records.push_back(int(i));
    groups.insert(groups.begin(), {UnplacedWording(), UnplacedRecords(draw)});
    return groups;
}

TUnplacedWording TQDHistText::UnplacedWording() const
{
    return {QStringLiteral("bar values"), QStringLiteral("intervals"),
            QStringLiteral("would run into the value above them at this scale and are not drawn"),
            QStringLiteral("choose a larger scale or a smaller font")};
}

bool TQDHistText::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveFont(Font);
    writer.SaveInteger(TQDFlag::qdDecimals, Decimals);
    writer.SaveBoolean(TQDFlag::qdOpaque, OpaqueBG);
    writer.SaveInteger(TQDFlag::qdAlign, int32_t(Align));
    return result;
}

void TQDHistText::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdFont:
        reader.ReadFont(Font);
        break;
    case TQDFlag::qdDecimals:
        Decimals = reader.ReadInteger();
        break;
    case TQDFlag::qdOpaque:
        OpaqueBG = reader.ReadBoolean();
        break;
    case TQDFlag::qdAlign:
        Align = unsigned(reader.ReadInteger());
        break;
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}

// ---------------------------------------------------------------------------
// TQDVerticalText
// ---------------------------------------------------------------------------

TQDVerticalText::TQDVerticalText()
{
    FGType = TQDGType::gVText;
}

void TQDVerticalText::DrawColumn(TQDDraw &draw, TRect &r)
{
    if (Data.isEmpty())
        return;
    Canvas &c = draw.canvas();
    const int w = r.Right - r.Left;
    draw.SelectBodyRegion(cBodyBaseDepth);
    BlackLinePen(draw);
    const int g = int(Round(0.05 * draw.DPI()));
    const TColor background = FFillType == TQDFillType::ftStock ? FBrushColor : clWhite;
    TFont pictureFont = Font;
    pictureFont.SetSize(MulDiv(Font.Size(), draw.DPI(), draw.ScreenPPI));

    const TRecordView records = Records();
    const int count = std::min<qsizetype>(records.Count(), DText.size());
    for (int i = 0; i < count; ++i) {
        const double top = records.Double(i, 0);
        const double base = records.Double(i, 8);
        if (top > draw.CurrPage.Base || base < draw.CurrPage.Top)
            continue;
        r.Top = draw.DepthToPixels(top);
        r.Bottom = draw.DepthToPixels(base);
        // The text is drawn level along the interval and turned afterwards.
        // Only the part over the body is painted, so an interval far longer
        // than the page costs no more than the page.
        const int length = r.Bottom - r.Top;
        const int visibleTop = std::max(r.Top, draw.BodyRect.Top);
        const int visibleBottom = std::min(r.Bottom, draw.BodyRect.Bottom + 1);
        if (length <= 0 || w <= 0 || visibleBottom <= visibleTop)
            continue;
        // A column of absurd width (a damaged file) makes no picture.
        if (qint64(visibleBottom - visibleTop) * w > MaxTextPicturePixels)
            continue;
        const int span = visibleBottom - visibleTop;
        const int offset = Down ? visibleTop - r.Top : r.Bottom - visibleBottom;

        QImage picture(span, w, QImage::Format_RGB32);
        picture.fill(ToQColor(background));
        {
            PainterCanvas pc(picture);
            pc.SetDpi(96, 96);
            pc.SetWorldTransform(QTransform::fromTranslate(-offset, 0));
            pc.Pen() = FPen;
            pc.SetFont(pictureFont);
            pc.SetBkMode(bkTransparent);
            pc.SetTextAlign(TA_LEFT | TA_TOP);
            const QString text = TextLine(i);
            const TSize extent = MeasureFormatted(pc, text);
            const int x0 = (length - extent.cx) / 2;
            const int y0 = MulDiv(11, w + extent.cy, 24);
            DrawFormatted(pc, text, {x0, y0, x0 + extent.cx, y0 + 2 * extent.cy}, false, 0, false);
            if (Arrows) {
                pc.Pen().Color = clBlack;
                pc.Pen().Style = psSolid;
                pc.Pen().Width = draw.ScalePenWidth(1);
                const int midY = w / 2;
                const int m = extent.cy / 2;
                const int o = ArrowStyle == asArrow ? m : 0;
                auto line = [&](int x1, int y1, int x2, int y2) {
                    pc.MoveTo(x1, y1);
                    pc.LineTo(x2, y2);
                };
                line(x0 - g, midY, g, midY);
                line(g, midY, g + o, midY - m);
                line(g, midY, g + o, midY + m);
                const int right = length - g;
                line((length + extent.cx) / 2 + g, midY, right, midY);
                line(right, midY, right - o, midY - m);
                line(right, midY, right - o, midY + m);
            }
        }
        const QImage turned = picture.transformed(QTransform().rotate(Down ? 90 : -90));
        c.StretchDraw({r.Left, visibleTop, r.Right, visibleBottom}, turned);
        if (Border) {
            DrawLine(draw, r.Left, r.Top, r.Right, r.Top);
            DrawLine(draw, r.Left, r.Bottom, r.Right, r.Bottom);
        }
    }
    draw.UnselectClipRegion();
}

bool TQDVerticalText::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveFont(Font);
    writer.SaveBoolean(TQDFlag::qdDown, Down);
    writer.SaveBoolean(TQDFlag::qdArrows, Arrows);
    writer.SaveInteger(TQDFlag::qdStyle, ArrowStyle);
    return result;
}

void TQDVerticalText::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdFont:
        reader.ReadFont(Font);
        break;
    case TQDFlag::qdDown:
        Down = reader.ReadBoolean();
        break;
    case TQDFlag::qdArrows:
        Arrows = reader.ReadBoolean();
        break;
    case TQDFlag::qdStyle:
        ArrowStyle = TArrowStyle(reader.ReadOrdinal(asNoMargin + 1));
        break;
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}

// ---------------------------------------------------------------------------
// TQDIntervaltext
// ---------------------------------------------------------------------------

void OffsetTextItems(std::vector<TTextItem> &items)
{
    std::stable_sort(items.begin(), items.end(), [](const TTextItem &a, const TTextItem &b) {
        return std::tie(a.TopDepth, a.BaseDepth, a.Top, a.Base) < std::tie(b.TopDepth, b.BaseDepth, b.Top, b.Base);
    });
    for (size_t i = 1; i < items.size(); ++i) {
        const TTextItem &previous = items[i - 1];
        TTextItem &item = items[i];
        if (item.Top < previous.AdjBase) {
            item.AdjTop = previous.AdjBase;
            item.AdjBase = std::max(item.AdjBase, item.AdjTop + item.TxtHt);
        }
    }
}

TQDIntervaltext::TQDIntervaltext()
{
    FGType = TQDGType::gIntervalText;
    DrawTopBase = false;  // the column draws its own top and bottom lines
}

std::vector<TTextItem> TQDIntervaltext::LayOut(TQDDraw &draw, const TRect &r)
{
    std::vector<TTextItem> items = LayOutHere(draw, r);
    if (IsPaintedCanvas(draw.canvas())) {
        // Whole pixels make a text a little taller for its room at one
        // resolution than at another: every painted output shows the texts
        // the reference layout places, and the compile names the others.
        const std::vector<int> unplaced = ReferenceUnplaced(draw);
        for (TTextItem &item : items)
            item.Placed = !item.Blank && !std::binary_search(unplaced.begin(), unplaced.end(), item.Record);
    }
    return items;
}

std::vector<int> TQDIntervaltext::WholeLogUnplaced(TQDDraw &draw)
{
    SetWholeLogPage(draw, FBoundRect.Right);
    const int mp = draw.RealToPixels(Margin);
    const TRect r = {draw.UnitsToPixels(FBoundRect.Left) + (Border ? 1 : 0) + mp, 0,
                     draw.UnitsToPixels(FBoundRect.Right) - mp, 0};
    std::vector<int> records;
    for (const TTextItem &item : LayOutHere(draw, r))
        if (!item.Placed && !item.Blank)
            records.push_back(item.Record);
    std::sort(records.begin(), records.end());
    return records;
}

std::vector<int> TQDIntervaltext::ReferenceUnplaced(const TQDDraw &draw)
{
    const QString key = QStringList{LogGeometryKey(draw),
                                    ContentKey(Data, DText),
                                    QString::number(FBoundRect.Left),
                                    QString::number(FBoundRect.Right),
                                    QString::number(Border),
                                    QString::number(Margin, 'g', 17),
                                    Font.Name,
                                    QString::number(Font.Height),
                                    QString::number(Font.PixelsPerInch),
                                    QString::number(FontStylesToInt(Font.Style)),
                                    QString::number(VAlign),
                                    QString::number(HAlign),
                                    QString::number(AutoOffset)}
                            .join(u'|');
    return m_reference.Get(draw, key, [&](TQDDraw &reference) { return WholeLogUnplaced(reference); });
}

std::vector<TTextItem> TQDIntervaltext::LayOutHere(TQDDraw &draw, const TRect &r)
{
    Canvas &c = draw.canvas();
    const int mp = draw.RealToPixels(Margin);
    const int gap = draw.RealToPixels(0.05);
    draw.SetFont(Font);
    std::vector<TTextItem> items;
    const TRecordView records = Records();
    const int count = std::min<qsizetype>(records.Count(), DText.size());
    items.reserve(size_t(count));
    // Rows are counted from the log's top, not the page's, and rounded
    // there: the pages on either side of a break lay their texts out alike
    // to the pixel, so that both decide alike which lines of a text each one
    // holds. The page's own rounding is the same for every text.
    const double origin = draw.DepthToRow(draw.StartDepth);
    const int originRow = ClampPixel(origin);
    const auto rowOf = [&](double depth) {
        return originRow + ClampPixel((depth - draw.StartDepth) / draw.YScale * draw.fDPI);
    };
    for (int i = 0; i < count; ++i) {
        const QString text = EnsureTrailingBreak(DText[i]);
        std::vector<int> bottoms;
        const int height = DrawFormatted(c, text, {r.Left, 0, r.Right, 1073741823}, true, HAlign, true, &bottoms);
        // A text whose interval the log's top cuts starts where the log
        // does, not above it where no page shows it.
        const double shownTop = std::max(records.Double(i, 0), draw.StartDepth);
        TTextItem &item = items.emplace_back(text, rowOf(shownTop), rowOf(records.Double(i, 8)), height + gap);
        item.Record = i;
        item.TopDepth = records.Double(i, 0);
        item.BaseDepth = records.Double(i, 8);
        item.Unrounded = origin - originRow;
        item.Height = height;
        item.Bottoms = std::move(bottoms);
        item.Blank = DText[i].trimmed().isEmpty();
    }
    // Down the log whatever the order of the rows: two texts whose tops
    // round to one row are taken in one order at every resolution, so that
    // every output offsets and thins them alike.
    std::stable_sort(items.begin(), items.end(), [](const TTextItem &a, const TTextItem &b) {
        return std::tie(a.TopDepth, a.BaseDepth) < std::tie(b.TopDepth, b.BaseDepth);
    });
    if (AutoOffset && items.size() > 1)
        OffsetTextItems(items);
    // The rows where later pages begin, as the description column finds them.
    std::vector<int> breakRows;
    for (double depth : draw.PageBreaks)
        breakRows.push_back(rowOf(depth));
    if (draw.PageBreaks.empty() && draw.CurrPage.Top > draw.StartDepth)
        breakRows.push_back(rowOf(draw.CurrPage.Top));
    const int ink = c.GetTextMetrics().Descent;
    for (TTextItem &item : items) {
        TRect &box = item.Box;
        const int boxTop = AutoOffset ? item.AdjTop : item.Top;
        const int boxBottom = AutoOffset ? item.AdjBase : item.Base;
        const int inset = TextInset(boxTop, boxBottom, item.Height, mp);
        box = {r.Left, boxTop + inset, r.Right, boxBottom - inset};
        // A text taller than its box starts at the box whatever its
        // alignment: aligned to the middle or the foot, its first lines would
        // stand above its interval, over the text above it or above the log.
        const bool fits = item.Height < box.Bottom - box.Top;
        if (fits && VAlign == 1) {
            const int mid = (box.Top + box.Bottom) / 2;
            const int half = int(Ceil(item.Height / 2.0));
            box.Top = mid - half - int(item.Bottoms.size());
            box.Bottom = mid + half;
        } else if (fits && VAlign == 2) {
            box.Top = box.Bottom - item.Height;
        }
        // A line that would cross a page break starts a gap below the next
        // page's top.
        item.BreakShift = BreakShift(item, breakRows, ink, gap);
    }
    // Without the offset a text taller than its interval runs on below it
    // where the column is free, down to the next text and the log's base.
    const int lastRow = rowOf(draw.TotalDepth);
    if (!AutoOffset)
        KeepTallTextsClearOfTheNext(items, mp, lastRow);
    // No page below the log's last row takes a text's lines: one that an
    // offset pushes down past it is not drawn, and is named.
    for (TTextItem &item : items)
        if (item.Box.Top + item.Height + item.BreakShift > lastRow + 1)
            item.Placed = false;
    ThinTextItems(items);
    return items;
}

int TextInset(int boxTop, int boxBottom, int height, int margin)
{
    return std::clamp((boxBottom - boxTop - height) / 2, 0, std::max(margin, 0));
}

void KeepTallTextsClearOfTheNext(std::vector<TTextItem> &items, int margin, int lastRow)
{
    std::vector<size_t> order;
    for (size_t k = 0; k < items.size(); ++k)
        if (!items[k].Blank)
            order.push_back(k);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return items[a].Box.Top < items[b].Box.Top; });
    for (size_t n = 0; n < order.size(); ++n) {
        TTextItem &item = items[order[n]];
        const int bottom = item.Box.Top + item.Height + item.BreakShift;
        if (bottom <= item.Base - TextInset(item.Top, item.Base, item.Height, margin) + 1)
            continue;  // its own interval holds it
        const int next = n + 1 < order.size() ? items[order[n + 1]].Box.Top : INT_MAX;
        item.Placed = bottom <= lastRow + 1 && bottom <= next;
    }
}

int BreakShift(const TTextItem &item, const std::vector<int> &breakRows, int ink, int gap)
{
    for (int row : breakRows)
        for (size_t k = 0; k < item.Bottoms.size(); ++k) {
            const int lineTop = item.Box.Top + ink + (k == 0 ? 0 : item.Bottoms[k - 1]);
            if (lineTop < row && item.Box.Top + ink + item.Bottoms[k] > row)
                return row + gap - lineTop;
        }
    return 0;
}

void ThinTextItems(std::vector<TTextItem> &items)
{
    std::vector<size_t> order(items.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return items[a].Box.Top < items[b].Box.Top; });
    int keptBottom = INT_MIN;
    for (size_t k : order) {
        TTextItem &item = items[k];
        if (item.Blank || !item.Placed)
            continue;
        item.Placed = item.Box.Top >= keptBottom;
        if (item.Placed)
            keptBottom = item.Box.Top + item.Height + item.BreakShift;
    }
}

void TQDIntervaltext::DrawColumn(TQDDraw &draw, TRect &r)
{
    const int mp = draw.RealToPixels(Margin);
    const int gap = draw.RealToPixels(0.05);
    const int yEnd = draw.DepthToPixels(std::min(draw.TotalDepth, draw.CurrPage.Base));
    const TRect C = r;
    r.Left += mp;
    r.Right -= mp;

    // Every text is laid out, on the page or not: the offsets of a page
    // depend on all the texts above it.
    const std::vector<TTextItem> items = LayOut(draw, r);

    draw.SelectBodyRegion(cBodyNoMargin);
    bool overrun = false;
    for (const TTextItem &item : items) {
        const int boxTop = AutoOffset ? item.AdjTop : item.Top;
        const int boxBottom = AutoOffset ? item.AdjBase : item.Base;
        if (SampleBox && boxTop <= yEnd && boxBottom >= draw.BodyRect.Top) {
            BlackLinePen(draw);
            if (AutoOffset) {
                if (boxBottom > yEnd)
                    overrun = true;
                // The interval's true ends at the column edges, joined by short
                // slanted leaders to its shifted box.
                DrawLine(draw, C.Left, item.Top, C.Left + mp, item.AdjTop);
                DrawLine(draw, C.Left + mp, item.AdjTop, C.Right - mp, item.AdjTop);
                DrawLine(draw, C.Right - mp, item.AdjTop, C.Right, item.Top);
                DrawLine(draw, C.Left, item.Base, C.Left + mp, item.AdjBase);
                DrawLine(draw, C.Left + mp, item.AdjBase, C.Right - mp, item.AdjBase);
                DrawLine(draw, C.Right - mp, item.AdjBase, C.Right, item.Base);
            } else {
                DrawLine(draw, C.Left, item.Top, C.Right, item.Top);
                DrawLine(draw, C.Left, item.Base, C.Right, item.Base);
            }
        }
    }
    DrawTexts(draw, r, items, yEnd, gap);
    if (Border) {
        BlackLinePen(draw);
        if (!draw.Continuous || draw.CurrPage.TopPage)
            DrawLine(draw, C.Left, C.Top, C.Right, C.Top);
        if (!overrun && (!draw.Continuous || draw.CurrPage.LastPage))
            DrawLine(draw, C.Left, yEnd - 1, C.Right, yEnd - 1);
    }
    draw.UnselectClipRegion();
}

void TQDIntervaltext::DrawTexts(TQDDraw &draw, const TRect &r, const std::vector<TTextItem> &items, int yEnd, int gap)
{
    Canvas &c = draw.canvas();
    draw.SetFont(Font);
    const int ink = c.GetTextMetrics().Descent;
    std::vector<const TTextItem *> shown;
    for (const TTextItem &item : items)
        // A text without room of its own is not drawn; the compile names it
        // in a warning. One that runs on below its interval may go on over
        // the break to this page: its lines, not its interval, say so.
        if (item.Placed && item.Box.Top <= yEnd &&
            std::max(item.Box.Bottom, item.Box.Top + ink + item.Height) >= draw.BodyRect.Top)
            shown.push_back(&item);
    std::stable_sort(shown.begin(), shown.end(),
                     [](const TTextItem *a, const TTextItem *b) { return a->Box.Top < b->Box.Top; });
    // The page's head and foot unrounded: the break's own row, or the
    // body's foot below the log's base.
    const double head = draw.DepthToRow(draw.CurrPage.Top);
    const double foot =
        draw.CurrPage.Base >= draw.TotalDepth ? double(draw.BodyRect.Bottom) : draw.DepthToRow(draw.CurrPage.Base);
    // A text whose lines went on to this page from the one above is drawn
    // below the body top; the texts after it move down as far as needed so
    // that none is drawn into it.
    int drawnBottom = INT_MIN;
    for (const TTextItem *item : shown) {
        const int top = std::max(item->Box.Top + ink, drawnBottom);
        // Whole lines only: one that would cross the page's foot goes to the
        // next page, and each line is drawn on one page only.
        const TBlockLines lines =
            BlockLinesOnPage(top, top + item->Unrounded, item->Bottoms, draw.BodyRect.Top, head, foot, gap);
        if (lines.Last < lines.First)
            continue;
        c.SelectClipRegion(Canvas::RectRegion({r.Left, lines.ClipTop, r.Right, lines.ClipBottom}));
        draw.SetFont(Font);
        const int textTop = top - ink + lines.Shift;
        DrawFormatted(c, item->Text, {item->Box.Left, textTop, item->Box.Right, textTop + item->Height}, true, HAlign,
                      false);
        drawnBottom = lines.ClipBottom;
    }
    draw.SelectBodyRegion(cBodyNoMargin);
}

std::vector<int> TQDIntervaltext::UnplacedRecords(TQDDraw &draw)
{
    if (IsPaintedCanvas(draw.canvas()))
        return ReferenceUnplaced(draw);
    return WholeLogUnplaced(draw);
}

TUnplacedWording TQDIntervaltext::UnplacedWording() const
{
    return {QStringLiteral("texts"), QStringLiteral("intervals"),
            QStringLiteral("would run into another text or past the log's base depth and are not drawn"),
            QStringLiteral("choose a larger scale, a smaller font or the column's automatic offset")};
}

bool TQDIntervaltext::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveFont(Font);
    writer.SaveByte(TQDFlag::qdVAlign, VAlign);
    writer.SaveByte(TQDFlag::qdHAlign, HAlign);
    writer.SaveBoolean(TQDFlag::qdSampleBox, SampleBox);
    writer.SaveFloat(TQDFlag::qdMargin, Margin);
    writer.SaveBoolean(TQDFlag::qdOffset, AutoOffset);
    return result;
}

void TQDIntervaltext::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdFont:
        reader.ReadFont(Font);
        break;
    case TQDFlag::qdVAlign:
        VAlign = reader.ReadByte();
        break;
    case TQDFlag::qdHAlign:
        HAlign = reader.ReadByte();
        break;
    case TQDFlag::qdSampleBox:
        SampleBox = reader.ReadBoolean();
        break;
    case TQDFlag::qdMargin:
        Margin = reader.ReadFloat();
        break;
    case TQDFlag::qdOffset:
        AutoOffset = reader.ReadBoolean();
        break;
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}
