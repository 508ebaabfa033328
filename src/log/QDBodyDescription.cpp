#include "log/QDBodyDescription.h"

#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "resources/RTFEditor.h"
#include "resources/XmlHelpers.h"
#include "shell/HXStrings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <typeinfo>

TQDLithologyDescription::TQDLithologyDescription()
{
    FGType = TQDGType::gLithDesc;
    DrawTopBase = false;  // the column draws its own top and base lines
}

QString TQDLithologyDescription::NumberText(double value) const
{
    const double v = std::fabs(value);
    if (TrailingZeros)
        return Format(QStringLiteral("%.*f"), {std::clamp(IntDecimals, 0, 18), v});
    return FloatToStrDec(v, IntDecimals);
}

QString TQDLithologyDescription::SignedNumberText(double value) const
{
    const QString magnitude = NumberText(value);
    // A value that rounds to zero at the column's decimals reads "0", never "-0".
    const bool roundsToZero =
        std::none_of(magnitude.begin(), magnitude.end(), [](QChar ch) { return ch.isDigit() && ch != u'0'; });
    return value < 0.0 && !roundsToZero ? QStringLiteral("-") + magnitude : magnitude;
}

QString TQDLithologyDescription::DepthLabel(double depth, double kb) const
{
    // An elevation below the datum is negative and must say so; a depth reads
    // as its distance down the hole.
    return Elevation ? SignedNumberText(kb - std::fabs(depth)) : NumberText(depth);
}

QString TQDLithologyDescription::BlockText(int record, double top, double base, const TQDDraw &draw) const
{
    const QString keyword = TextLine(2 * qsizetype(record));
    const QString description = TextLine(2 * qsizetype(record) + 1);
    const bool keywordCounts = PlotKeyword && !keyword.isEmpty() && keyword != QStringLiteral("?");
    const int styleBits = FontStylesToInt(KeyFontStyle);
    const bool colon = PlotKeywordColon && !description.isEmpty();
    QString text;
    if (!IsPresent(base)) {
        if (keywordCounts)
            text = ApplyFontStyleTags(keyword + (colon ? QStringLiteral(": ") : QStringLiteral(" ")), styleBits);
    } else {
        auto label = [&](double depth) { return DepthLabel(depth, draw.KB); };
        if (IntTop || IntBase || Thickness) {
            if (PlotParens)
                text += IntPrefix;
            if (IntTop) {
                text += label(top);
                if (IntBase)
                    text += IntSeparator;
            }
            if (IntBase)
                text += label(base);
            if (Thickness) {
                text += UseThickPrefix ? QStringLiteral(" ") + ThickPrefix + QStringLiteral(" ") : QStringLiteral(" ");
                text += NumberText(base - top);
            }
            if (PlotParens)
                text += IntPostfix;
            text += NewLine ? QStringLiteral("<br>") : QStringLiteral(" ");
        }
        if (keywordCounts)
            text += ApplyFontStyleTags(keyword + (colon ? QStringLiteral(":") : QString()), styleBits) +
                    QStringLiteral(" ");
    }
    if (PlotDescription)
        text += description;
    return text;
}

QString TQDLithologyDescription::MeasureKey(const TQDDraw &draw, int width) const
{
    const Canvas &c = draw.canvas();
    // Heights hold for one device kind and resolution, one font, width and alignment.
    const QStringList parts = {QString::fromLatin1(typeid(c).name()), QString::number(c.FontPPI()),
                               QString::number(draw.ScreenPPI),   Font.Name,
                               QString::number(Font.Height),      QString::number(Font.PixelsPerInch),
                               QString::number(FontStylesToInt(Font.Style)), QString::number(width),
                               QString::number(Alignment)};
    return parts.join(u'|');
}

TQDLithologyDescription::TMeasure TQDLithologyDescription::Measure(TQDDraw &draw, const QString &key,
                                                                   const QString &text, int width) const
{
    {
        const std::lock_guard<const TCacheLock> guard(m_measuresLock);
        const auto device = m_measures.constFind(key);
        if (device != m_measures.constEnd()) {
            const auto found = device->constFind(text);
            if (found != device->constEnd())
                return *found;
        }
    }
    TMeasure measure;
    draw.SetFont(Font);
    measure.Height = DrawFormatted(draw.canvas(), text, {0, 0, width, 1073741823}, true, int(Alignment), true,
                                   &measure.Bottoms);
    const std::lock_guard<const TCacheLock> guard(m_measuresLock);
    // Pages of one run are drawn for a device kind or two, and the compile
    // checks the room of texts on five at once; a view that zooms makes a
    // new kind at every step, and the oldest are forgotten.
    if (!m_measures.contains(key) && m_measures.size() >= kMeasuredDevices)
        m_measures.clear();
    m_measures[key].insert(text, measure);
    return measure;
}

void TQDLithologyDescription::BuildBlocks(TQDDraw &draw, const TRect &r, std::vector<TLithItem> &intervals,
                                          std::vector<TLithItem> &comments, int gap) const
{
    draw.SetFont(Font);
    const QString measureKey = MeasureKey(draw, r.Right - r.Left);
    const int commentShift = std::abs(draw.canvas().Font().Height / 2);
    const TRecordView records = Records();
    const qsizetype count = std::min<qsizetype>(records.Count(), DText.size() / 2);
    bool first = true;
    for (int k = 0; k < count; ++k) {
        double top = records.Double(k, 0);
        double base = records.Double(k, 8);
        const bool hasBase = IsPresent(base);
        if (top >= draw.TotalDepth || (hasBase && base <= draw.StartDepth))
            continue;
        if (first) {
            top = std::max(top, draw.StartDepth);
            first = false;
        } else if (hasBase) {
            base = std::min(base, draw.TotalDepth);
        }
        TLithItem item(draw.DepthToPixels(top), hasBase ? draw.DepthToPixels(base) : TLithItem::NoBase);
        item.Record = k;
        const QString text = BlockText(k, top, base, draw);
        if (text.isEmpty())
            continue;
        item.Text = EnsureTrailingBreak(text);
        const TMeasure measure = Measure(draw, measureKey, item.Text, r.Right - r.Left);
        item.Bottoms = measure.Bottoms;
        item.TextHt = measure.Height + gap;
        if (item.Comment) {
            // The first line is centred on the depth.
            item.Top -= commentShift;
            item.AdjTop = item.Top;
            item.Base = item.Top + item.TextHt;
            item.AdjBase = item.Base;
            comments.push_back(std::move(item));
        } else {
            intervals.push_back(std::move(item));
        }
    }
}

void ResolveDescriptionOverlaps(std::vector<TLithItem> &intervals, bool moveUp)
{
    int previousBase = TLithItem::NoBase;
    for (size_t i = 0; i < intervals.size(); ++i) {
        TLithItem &block = intervals[i];
        const int space = block.GetTextSpace();
        if (moveUp && i > 0 && space < 0) {
            // Take what room the block above can spare.
            TLithItem &above = intervals[i - 1];
            const int spare = above.GetTextSpace();
            if (spare <= 0 || spare < std::abs(space))
                above.AdjBase = above.AdjTop + above.TextHt;
            else
                above.AdjBase -= std::abs(space);
            block.AdjTop = above.AdjBase;
            block.AdjBase = block.AdjTop + block.TextHt;
        } else {
            if (previousBase > block.Top)
                block.AdjTop = previousBase;
            if (block.AdjBase < block.AdjTop + block.TextHt)
                block.AdjBase = block.AdjTop + block.TextHt;
        }
        previousBase = block.AdjBase;
    }
}

void PlaceDescriptionComments(std::vector<TLithItem> &intervals, std::vector<TLithItem> &comments, int bodyTop,
                              int bodyBase, int gap)
{
    for (TLithItem &comment : comments) {
        if (comment.Base <= bodyTop || comment.Top >= bodyBase)
            continue;
        auto holder = std::find_if(intervals.begin(), intervals.end(), [&](const TLithItem &b) {
            return b.Top <= comment.Top && comment.Top <= b.Base;
        });
        if (holder != intervals.end()) {
            if (comment.Top < holder->AdjTop + holder->TextHt) {
                comment.AdjTop = holder->AdjTop + holder->TextHt + gap;
                comment.AdjBase = comment.AdjTop + comment.TextHt;
            }
            if (comment.AdjBase > holder->AdjBase) {
                const int d = comment.AdjBase - holder->AdjBase;
                holder->AdjBase += d;
                for (auto later = holder + 1; later != intervals.end(); ++later) {
                    later->AdjTop += d;
                    later->AdjBase += d;
                }
            }
        } else if (!intervals.empty() && comment.Top <= intervals.back().AdjBase) {
            comment.AdjTop = intervals.back().AdjBase + gap;
            comment.AdjBase = comment.AdjTop + comment.TextHt;
        }
    }
}

void TQDLithologyDescription::DrawLeaders(TQDDraw &draw, const std::vector<TLithItem> &intervals, size_t i,
                                          const TRect &outer, int l1, int l2)
{
    Canvas &c = draw.canvas();
    const TLithItem &block = intervals[i];
    const double amplitude = SelectContactPen(draw, TextLineOf(Contacts, block.Record));
    if (block.Top == block.AdjTop) {
        DrawWavyLine(draw, outer.Left, block.Top, outer.Right, block.Top, amplitude);
    } else {
        DrawLine(draw, outer.Left, block.Top, l1, block.AdjTop);
        DrawWavyLine(draw, l1, block.AdjTop, l2, block.AdjTop, amplitude);
        DrawLine(draw, l2, block.AdjTop, outer.Right, block.Top);
    }
    const bool last = i + 1 == intervals.size();
    if (!last && block.Base == intervals[i + 1].Top)
        return;
    c.Pen().Color = clBlack;
    c.Pen().Style = psSolid;
    c.Pen().Width = draw.ScalePenWidth(1);
    if (block.Base == block.AdjBase) {
        DrawLine(draw, outer.Left, block.Base, outer.Right, block.Base);
    } else {
        DrawLine(draw, outer.Left, block.Base, l1, block.AdjBase);
        DrawLine(draw, l1, block.AdjBase, l2, block.AdjBase);
        DrawLine(draw, l2, block.AdjBase, outer.Right, block.Base);
    }
}

namespace {

// A block that runs on from the page above shows its lines lower down on this
// page; blocks below it make room so that no text runs into another.
void MakeRoomBelowContinuedBlock(std::vector<TLithItem> &intervals, int bodyTop, int gap, int ink)
{
    int pushedTo = TLithItem::NoBase;
    for (TLithItem &block : intervals) {
        if (pushedTo != TLithItem::NoBase && block.AdjTop < pushedTo) {
            block.AdjTop = pushedTo;
            block.AdjBase = std::max(block.AdjBase, block.AdjTop + block.TextHt);
        }
        if (block.AdjTop < bodyTop && block.TextBottom(gap) > bodyTop) {
            const TBlockLines lines = BlockLinesOnPage(block.AdjTop + ink, block.Bottoms, bodyTop, INT_MAX, gap);
            if (lines.Shift > 0) {
                // Its box grows by the shift so that its base leader stays below its text.
                block.AdjBase = std::max(block.AdjBase, block.AdjTop + block.TextHt + lines.Shift);
                pushedTo = std::max(pushedTo, block.AdjBase);
            }
        } else if (pushedTo != TLithItem::NoBase) {
            pushedTo = std::max(pushedTo, block.AdjBase);
        }
    }
}

}  // namespace

int TQDLithologyDescription::InkDrop(TQDDraw &draw) const
{
    draw.SetFont(Font);
    return draw.canvas().GetTextMetrics().Descent;
}

void TQDLithologyDescription::LayOut(TQDDraw &draw, const TRect &r, std::vector<TLithItem> &intervals,
                                     std::vector<TLithItem> &comments, std::vector<TLithItem> *unplaced,
                                     int gap) const
{
    BuildBlocks(draw, r, intervals, comments, gap);
    if (AutoOffset) {
        ResolveDescriptionOverlaps(intervals, MoveUp);
        PlaceDescriptionComments(intervals, comments, draw.CurrPageBodyTop, draw.CurrPageBodyBase, gap);
    }
    // A block that runs on from the page above shows its lines lower down on
    // the next page: every break above the page's base moves what lies below.
    std::vector<double> breaks = draw.PageBreaks;
    if (breaks.empty() && draw.CurrPage.Top > draw.StartDepth)
        breaks.push_back(draw.CurrPage.Top);
    const int ink = InkDrop(draw);
    for (double depth : breaks)
        if (depth > draw.StartDepth && depth < draw.CurrPage.Base)
            MakeRoomBelowContinuedBlock(intervals, draw.DepthToPixels(depth), gap, ink);
    // A text that would run past the log's base depth has no page to go to.
    const int limit = draw.DepthToPixels(draw.TotalDepth);
    const auto keepFitting = [&](std::vector<TLithItem> &blocks) {
        std::vector<TLithItem> placed;
        placed.reserve(blocks.size());
        for (TLithItem &block : blocks) {
            if (block.TextBottom(gap) <= limit)
                placed.push_back(std::move(block));
            else if (unplaced)
                unplaced->push_back(std::move(block));
        }
        blocks = std::move(placed);
    };
    keepFitting(intervals);
    keepFitting(comments);
}

std::vector<int> TQDLithologyDescription::UnplacedRecords(TQDDraw &draw)
{
    SetWholeLogPage(draw, FBoundRect.Right);
    const int m = draw.RealToPixels(Margin + 0.0625);
    const TRect r = {draw.UnitsToPixels(FBoundRect.Left) + 1 + m, 0, draw.UnitsToPixels(FBoundRect.Right) - m, 0};
    std::vector<TLithItem> intervals, comments, unplaced;
    LayOut(draw, r, intervals, comments, &unplaced, int(Round(draw.DPI() * 0.05)));
    std::vector<int> records;
    for (const TLithItem &block : unplaced)
        records.push_back(block.Record);
    std::sort(records.begin(), records.end());
    return records;
}

TUnplacedWording TQDLithologyDescription::UnplacedWording() const
{
    return {QStringLiteral("descriptions"), QStringLiteral("intervals"),
            QStringLiteral("do not fit above the log's base depth and are not drawn"),
            QStringLiteral("choose a larger scale, a smaller font or a deeper base depth")};
}

void TQDLithologyDescription::DrawBlockText(TQDDraw &draw, const TLithItem &block, int left, int right,
                                            int gap) const
{
    const TRect &body = draw.BodyRect;
    const TBlockLines lines = BlockLinesOnPage(block.AdjTop + InkDrop(draw), block.Bottoms, body.Top, body.Bottom, gap);
    if (lines.Last < lines.First)
        return;
    Canvas &c = draw.canvas();
    c.SelectClipRegion(Canvas::RectRegion({left, lines.ClipTop, right, lines.ClipBottom}));
    draw.SetFont(Font);
    const int top = block.AdjTop + lines.Shift;
    DrawFormatted(c, block.Text, {left, top, right, top + block.TextHt}, true, int(Alignment), false);
    draw.SelectBodyRegion(cBodyNoMargin);
}

void TQDLithologyDescription::DrawColumn(TQDDraw &draw, TRect &r)
{
    draw.SelectBodyRegion(cBodyNoMargin);
    const int m = draw.RealToPixels(Margin + 0.0625);
    const TRect outer = r;
    r.Left += m;
    r.Right -= m;
    const int l1 = outer.Left + m / 2;
    const int l2 = outer.Right - m / 2;
    draw.SetFont(Font);
    const int gap = int(Round(draw.DPI() * 0.05));

    std::vector<TLithItem> intervals;
    std::vector<TLithItem> comments;
    LayOut(draw, r, intervals, comments, nullptr, gap);
    const TRect &body = draw.BodyRect;

    const bool paged = !draw.Continuous;
    const int B = draw.DepthToPixels(std::min(draw.TotalDepth, draw.CurrPage.Base));
    bool baseDrawn = false;
    for (size_t i = 0; i < intervals.size(); ++i) {
        const TLithItem &block = intervals[i];
        if (block.AdjTop > body.Bottom || block.AdjTop + block.TextHt < body.Top)
            continue;
        if (block.AdjTop <= B && B <= block.AdjBase)
            baseDrawn = true;
        DrawBlockText(draw, block, r.Left, r.Right, gap);
        if (DrawLines)
            DrawLeaders(draw, intervals, i, outer, l1, l2);
    }
    Canvas &c = draw.canvas();
    if (!baseDrawn && (paged || draw.CurrPage.LastPage)) {
        c.Pen().Color = clBlack;
        c.Pen().Style = psSolid;
        c.Pen().Width = draw.ScalePenWidth(1);
        DrawLine(draw, outer.Left, B, outer.Right, B);
    }
    for (const TLithItem &comment : comments)
        if (comment.AdjTop <= body.Bottom && comment.AdjBase >= body.Top)
            DrawBlockText(draw, comment, r.Left, r.Right, gap);
    draw.UnselectClipRegion();
    if (!DrawLines) {
        if (paged || draw.CurrPage.LastPage)
            DrawLine(draw, outer.Left, outer.Bottom, outer.Right, outer.Bottom);
        if (paged || draw.CurrPage.TopPage)
            DrawLine(draw, outer.Left, outer.Top, outer.Right, outer.Top);
    }
}

bool TQDLithologyDescription::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveFont(Font);
    writer.SaveInteger(TQDFlag::qdAlign, int32_t(Alignment));
    writer.SaveFloat(TQDFlag::qdMargin, Margin);
    writer.SaveBoolean(TQDFlag::qdOffset, AutoOffset);
    writer.SaveBoolean(TQDFlag::qdMove, MoveUp);
    writer.SaveBoolean(TQDFlag::qdKeyword, PlotKeyword);
    writer.SaveBoolean(TQDFlag::qdColon, PlotKeywordColon);
    writer.SaveBoolean(TQDFlag::qdDescription, PlotDescription);
    writer.SaveBoolean(TQDFlag::qdLines, DrawLines);
    writer.SaveBoolean(TQDFlag::qdParens, PlotParens);
    writer.SaveBoolean(TQDFlag::qdElev, Elevation);
    writer.SaveBoolean(TQDFlag::qdThick, Thickness);
    writer.SaveBoolean(TQDFlag::qdUseThickPrefix, UseThickPrefix);
    writer.SaveBoolean(TQDFlag::qdZeros, TrailingZeros);
    writer.SaveBoolean(TQDFlag::qdNewLine, NewLine);
    writer.SaveBoolean(TQDFlag::qdTop, IntTop);
    writer.SaveBoolean(TQDFlag::qdBase, IntBase);
    writer.SaveString(TQDFlag::qdPrefix, IntPrefix);
    writer.SaveString(TQDFlag::qdSeparator, IntSeparator);
    writer.SaveString(TQDFlag::qdPostfix, IntPostfix);
    writer.SaveString(TQDFlag::qdThickPrefix, ThickPrefix);
    writer.SaveInteger(TQDFlag::qdDecimals, IntDecimals);
    writer.SaveBoolean(TQDFlag::qdThousands, IntThousands);
    writer.SaveInteger(TQDFlag::qdFontStyle, FontStylesToInt(KeyFontStyle));
    writer.SaveString(TQDFlag::qdContacts, JoinLines(Contacts));
    return result;
}

void TQDLithologyDescription::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdFont: reader.ReadFont(Font); break;
    case TQDFlag::qdAlign: Alignment = unsigned(reader.ReadInteger()); break;
    case TQDFlag::qdMargin: Margin = reader.ReadFloat(); break;
    case TQDFlag::qdOffset: AutoOffset = reader.ReadBoolean(); break;
    case TQDFlag::qdMove: MoveUp = reader.ReadBoolean(); break;
    case TQDFlag::qdKeyword: PlotKeyword = reader.ReadBoolean(); break;
    case TQDFlag::qdColon: PlotKeywordColon = reader.ReadBoolean(); break;
    case TQDFlag::qdDescription: PlotDescription = reader.ReadBoolean(); break;
    case TQDFlag::qdLines: DrawLines = reader.ReadBoolean(); break;
    case TQDFlag::qdParens: PlotParens = reader.ReadBoolean(); break;
    case TQDFlag::qdElev: Elevation = reader.ReadBoolean(); break;
    case TQDFlag::qdThick: Thickness = reader.ReadBoolean(); break;
    case TQDFlag::qdUseThickPrefix: UseThickPrefix = reader.ReadBoolean(); break;
    case TQDFlag::qdZeros: TrailingZeros = reader.ReadBoolean(); break;
    case TQDFlag::qdNewLine: NewLine = reader.ReadBoolean(); break;
    case TQDFlag::qdTop: IntTop = reader.ReadBoolean(); break;
    case TQDFlag::qdBase: IntBase = reader.ReadBoolean(); break;
    case TQDFlag::qdPrefix: IntPrefix = reader.ReadString(); break;
    case TQDFlag::qdSeparator: IntSeparator = reader.ReadString(); break;
    case TQDFlag::qdPostfix: IntPostfix = reader.ReadString(); break;
    case TQDFlag::qdThickPrefix: ThickPrefix = reader.ReadString(); break;
    case TQDFlag::qdDecimals: IntDecimals = reader.ReadInteger(); break;
    case TQDFlag::qdThousands: IntThousands = reader.ReadBoolean(); break;
    case TQDFlag::qdFontStyle: KeyFontStyle = IntToFontStyles(reader.ReadInteger()); break;
    case TQDFlag::qdContacts: Contacts = SplitLines(reader.ReadString()); break;
    default: TQDBodyRect::LoadProperty(flag, reader);
    }
}
