/*
 * Lays out and draws a column of wrapped texts beside their depth intervals, moving texts apart
 * where they would overlap. DrawColumn asks WholeLogLayout for one layout of the entire log, which
 * LayOut builds from the records and a cache keeps until its key changes. BlocksOnPage then
 * converts that layout to the rows of the current page and device, and DrawBlockText shows the
 * lines belonging there. Because each page reads the same layout, a text that runs over a page
 * break continues consistently on the next. Texts that find no place are collected during the
 * layout, and UnplacedRecords and UnplacedGroups report them from the same cached result.
 */
#include "log/QDBodyDescription.h"

#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "resources/RTFEditor.h"
#include "resources/XmlHelpers.h"
#include "shell/HXStrings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <typeinfo>

TQDLithologyDescription::TQDLithologyDescription()
{
    FGType = TQDGType::gLithDesc;
    DrawTopBase = false;  // the column draws its own top and base lines
}

// The sign is dropped here and added by SignedNumberText where it matters. With TrailingZeros and
// two decimals, 12.5 reads "12.50". The decimals are held to 0..18 for the format, whatever number
// was loaded.
QString TQDLithologyDescription::NumberText(double value) const
{
    const double v = std::fabs(value);
    if (TrailingZeros)
        return Format(QStringLiteral("%.*f"), {std::clamp(IntDecimals, 0, 18), v});
    return FloatToStrDec(v, IntDecimals);
}

// Decided on the finished text, since only that shows the effect of rounding. With TrailingZeros
// and two decimals, -0.004 gives "0.00" and gets no sign, while -0.006 gives "0.01" and becomes
// "-0.01".
QString TQDLithologyDescription::SignedNumberText(double value) const
{
    const QString magnitude = NumberText(value);
    // A value that rounds to zero at the column's decimals reads "0", never "-0".
    const bool roundsToZero =
        std::none_of(magnitude.begin(), magnitude.end(), [](QChar ch) { return ch.isDigit() && ch != u'0'; });
    return value < 0.0 && !roundsToZero ? QStringLiteral("-") + magnitude : magnitude;
}

// With kb at 100, a depth of 130 is labelled as the elevation -30 and a depth of 40 as 60.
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
    // The colon needs a description line to lead to; a keyword that stands alone goes without it.
    const bool colon = PlotKeywordColon && !description.isEmpty();
    QString text;
    // A record without a base marks a single depth. It gets no depth labels and no thickness, just
    // the keyword and the description.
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
                // The thickness is set off by a space in either case, so it does not run into the
                // depth before it. It is the distance between the top and base passed in, which
                // BuildBlocks may already have cut to the log.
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

// Whatever changes how tall a text comes out has to be part of this key. A property that affects
// wrapping and is missing here would make Measure hand out heights from before the change. The
// text itself is the second key, inside the entry for the device.
QString TQDLithologyDescription::MeasureKey(const TQDDraw &draw, int width) const
{
    const Canvas &c = draw.canvas();
    // Heights hold for one device kind and resolution, one font, width and alignment.
    const QStringList parts = {QString::fromLatin1(typeid(c).name()),
                               QString::number(c.FontPPI()),
                               QString::number(draw.ScreenPPI),
                               Font.Name,
                               QString::number(Font.Height),
                               QString::number(Font.PixelsPerInch),
                               QString::number(FontStylesToInt(Font.Style)),
                               QString::number(width),
                               QString::number(Alignment)};
    return parts.join(u'|');
}

// Returns the height and the line bottoms of a text at the given width, measured once per device
// key and text. The first lock covers the lookup alone and is released before measuring, so a slow
// measurement does not hold up other threads.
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
    // Two threads may get here with the same text at once. Both then measure it and store the same
    // result, which costs time but does no harm.
    TMeasure measure;
    draw.SetFont(Font);
    measure.Height =
        DrawFormatted(draw.canvas(), text, {0, 0, width, 1073741823}, true, int(Alignment), true, &measure.Bottoms);
    // When a new key arrives at the limit, the whole cache is emptied and not just one entry.
    // Texts still in use are simply measured again at their next lookup.
    const std::lock_guard<const TCacheLock> guard(m_measuresLock);
    // Pages of one run are drawn for a device kind or two, and the compile
    // checks the room of texts on five at once; a view that zooms makes a
    // new kind at every step, and the oldest are forgotten.
    if (!m_measures.contains(key) && m_measures.size() >= kMeasuredDevices)
        m_measures.clear();
    m_measures[key].insert(text, measure);
    return measure;
}

// Turns the records into blocks with pixel rows, in record order: those with a base go to
// intervals, those without to comments. Adjusted positions are still the plain ones here; moving
// texts apart is left to the later steps of LayOut.
void TQDLithologyDescription::BuildBlocks(TQDDraw &draw, const TRect &r, std::vector<TLithItem> &intervals,
                                          std::vector<TLithItem> &comments, int gap) const
{
    draw.SetFont(Font);
    const QString measureKey = MeasureKey(draw, r.Right - r.Left);
    const int commentShift = std::abs(draw.canvas().Font().Height / 2);
    const TRecordView records = Records();
    // A record counts only if both its text lines exist. Five lines of text serve two records,
    // even if more depths are stored.
    const qsizetype count = std::min<qsizetype>(records.Count(), DText.size() / 2);
    bool first = true;
    for (int k = 0; k < count; ++k) {
        double top = records.Double(k, 0);
        double base = records.Double(k, 8);
        const bool hasBase = IsPresent(base);
        // On a log 100..200, an interval 80..100 and one starting at 200 are both left out, as
        // they merely touch the log's ends.
        if (top >= draw.TotalDepth || (hasBase && base <= draw.StartDepth))
            continue;
        // The first record that reaches the log is cut at the log's top, and the labels follow:
        // 80..120 on a log from 100 is laid out and labelled as 100..120. Later intervals are cut
        // at the log's base. Cutting only the first one's top relies on records that ascend in
        // depth.
        if (first) {
            top = std::max(top, draw.StartDepth);
            first = false;
        } else if (hasBase) {
            base = std::min(base, draw.TotalDepth);
        }
        TLithItem item(draw.DepthToPixels(top), hasBase ? draw.DepthToPixels(base) : TLithItem::NoBase);
        item.Record = k;
        item.TopDepth = top;
        item.BaseDepth = base;
        const QString text = BlockText(k, top, base, draw);
        if (text.isEmpty())
            continue;
        // The break is added before measuring, so that the text measured is exactly the text drawn
        // later.
        item.Text = EnsureTrailingBreak(text);
        const TMeasure measure = Measure(draw, measureKey, item.Text, r.Right - r.Left);
        item.Bottoms = measure.Bottoms;
        // TextHt includes the gap below the text, while Bottoms does not. BlocksOnPage has to take
        // the gap off again before it scales the height.
        item.TextHt = measure.Height + gap;
        if (item.Comment) {
            // The first line is centred on the depth.
            item.Top -= commentShift;
            item.AdjTop = item.Top;
            // A comment has no base depth, so its box is as tall as its text.
            item.Base = item.Top + item.TextHt;
            item.AdjBase = item.Base;
            comments.push_back(std::move(item));
        } else {
            intervals.push_back(std::move(item));
        }
    }
}

// Line bottoms are counted from the top of the text: a block at row 200 with bottoms 18 and 36
// gives 218. Without line bottoms, the full text height stands in for the first line.
int FirstLineBottom(const TLithItem &block)
{
    return block.AdjTop + (block.Bottoms.empty() ? block.TextHt : block.Bottoms.front());
}

// One pass from top to bottom, so the blocks must come in depth order. A block either takes spare
// room from the block above, if moveUp allows it, or is pushed below the previous one, and its box
// grows until its text fits. Top and Base keep the true depths; the moves go to AdjTop and AdjBase
// alone. Without tieRow or untied no block is dropped.
void ResolveDescriptionOverlaps(std::vector<TLithItem> &intervals, bool moveUp, const TTieRow &tieRow,
                                std::vector<TLithItem> *untied)
{
    int previousBase = TLithItem::NoBase;
    TLithItem *above = nullptr;  // the last block kept
    std::vector<bool> kept(intervals.size(), true);
    for (size_t i = 0; i < intervals.size(); ++i) {
        TLithItem &block = intervals[i];
        const int space = block.GetTextSpace();
        // Remembered because moving up shortens the block above. If this block is then left out,
        // the one above gets its old base back.
        const int aboveBase = above ? above->AdjBase : 0;
        if (moveUp && above && space < 0) {
            // Take what room the block above can spare.
            const int spare = above->GetTextSpace();
            // If this block lacks 30 rows and the one above can spare 70, the upper box ends 30
            // rows higher and this text starts there. If just 10 can be spared, the upper box
            // shrinks to its own text and this block still reaches 20 rows past its base, which
            // pushes the next one down.
            if (spare <= 0 || spare < std::abs(space))
                above->AdjBase = above->AdjTop + above->TextHt;
            else
                above->AdjBase -= std::abs(space);
            block.AdjTop = above->AdjBase;
            block.AdjBase = block.AdjTop + block.TextHt;
        } else {
            // Tested against the base of the last block kept, which may lie below its true depth
            // if its text was long. A push can thus travel down through several blocks.
            if (previousBase > block.Top)
                block.AdjTop = previousBase;
            if (block.AdjBase < block.AdjTop + block.TextHt)
                block.AdjBase = block.AdjTop + block.TextHt;
        }
        // A text pushed off the page of its interval could not be told from
        // the formation beside it: it is left out (and named), and the
        // blocks below it are laid out as if it were not there.
        if (tieRow && untied && block.AdjTop > block.Top && FirstLineBottom(block) > tieRow(block)) {
            if (above)
                above->AdjBase = aboveBase;
            kept[i] = false;
            continue;
        }
        // Reached only by blocks that stay, so a dropped block influences nothing below it.
        above = &block;
        previousBase = block.AdjBase;
    }
    if (!untied)
        return;
    std::vector<TLithItem> placed;
    placed.reserve(intervals.size());
    // Both lists keep the order of the blocks. The untied ones are appended, so entries already in
    // that list survive.
    for (size_t i = 0; i < intervals.size(); ++i)
        (kept[i] ? placed : *untied).push_back(std::move(intervals[i]));
    intervals = std::move(placed);
}

// Moves a comment below the text of the interval it falls into and makes that interval grow to
// hold it. Call it after the intervals have been moved apart, because it reads their adjusted
// positions.
void PlaceDescriptionComments(std::vector<TLithItem> &intervals, std::vector<TLithItem> &comments, int bodyTop,
                              int bodyBase, int gap)
{
    for (TLithItem &comment : comments) {
        if (comment.Base <= bodyTop || comment.Top >= bodyBase)
            continue;
        // The owner is found by true depth, so earlier shifts do not hand a comment to another
        // interval. On a shared boundary the upper interval comes first and takes it.
        auto holder = std::find_if(intervals.begin(), intervals.end(),
                                   [&](const TLithItem &b) { return b.Top <= comment.Top && comment.Top <= b.Base; });
        if (holder != intervals.end()) {
            // Say the owner's text covers rows 100..130 and its box ends at 150, with a gap of 5.
            // A comment at row 110 that is 40 rows tall moves to 135..175. The box then grows by
            // 25 and all intervals below move down by the same 25, which keeps their distances.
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
            // No interval holds this depth, but the last block's box reaches down to it. The
            // comment goes below that box.
            comment.AdjTop = intervals.back().AdjBase + gap;
            comment.AdjBase = comment.AdjTop + comment.TextHt;
        }
    }
}

// Draws the lines tying a text to its interval. The top line uses the contact style stored for the
// record, the base line is plain. The outer rectangle gives the column's edges, where the true
// depths are met, and l1..l2 is the stretch on which the line runs level at the text's adjusted
// row.
void TQDLithologyDescription::DrawLeaders(TQDDraw &draw, const std::vector<TLithItem> &intervals, size_t i,
                                          const TRect &outer, int l1, int l2)
{
    Canvas &c = draw.canvas();
    const TLithItem &block = intervals[i];
    const double amplitude = SelectContactPen(draw, TextLineOf(Contacts, block.Record));
    // An unmoved text gets one line straight across. A moved one gets three strokes: a slant from
    // the true depth at the left edge to l1, the contact line at the text, and a slant back to the
    // true depth at the right edge.
    if (block.Top == block.AdjTop) {
        DrawWavyLine(draw, outer.Left, block.Top, outer.Right, block.Top, amplitude);
    } else {
        DrawLine(draw, outer.Left, block.Top, l1, block.AdjTop);
        DrawWavyLine(draw, l1, block.AdjTop, l2, block.AdjTop, amplitude);
        DrawLine(draw, l2, block.AdjTop, outer.Right, block.Top);
    }
    // Where the next interval starts on the row this one ends, its own top line with its contact
    // style marks the boundary, so a plain line here would cover it.
    const bool last = i + 1 == intervals.size();
    if (!last && block.Base == intervals[i + 1].Top)
        return;
    // Set again because the contact style has changed the pen.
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
void MakeRoomBelowContinuedBlock(std::vector<TLithItem> &intervals, double breakRow, int gap, int ink)
{
    // Which lines end above the break is decided on its unrounded row, as
    // every page decides it.
    const int bodyTop = int(Round(breakRow));
    // The row down to which space is taken by a block that was shifted. NoBase means that nothing
    // has been pushed yet, and blocks above the break then stay untouched.
    int pushedTo = TLithItem::NoBase;
    for (TLithItem &block : intervals) {
        if (pushedTo != TLithItem::NoBase && block.AdjTop < pushedTo) {
            block.AdjTop = pushedTo;
            block.AdjBase = std::max(block.AdjBase, block.AdjTop + block.TextHt);
        }
        // True for a text that starts above the break and ends below it, so that its remaining
        // lines go onto the next page.
        if (block.AdjTop < bodyTop && block.TextBottom(gap) > bodyTop) {
            // The foot is left open with INT_MAX, since just the shift at the top of the new page
            // is wanted here.
            const TBlockLines lines = BlockLinesOnPage(block.AdjTop + ink, double(block.AdjTop + ink), block.Bottoms,
                                                       bodyTop, breakRow, double(INT_MAX), gap);
            if (lines.Shift > 0) {
                // Its box grows by the shift so that its base leader stays below its text.
                block.BreakShift = std::max(block.BreakShift, lines.Shift);
                block.AdjBase = std::max(block.AdjBase, block.AdjTop + block.TextHt + lines.Shift);
                pushedTo = std::max(pushedTo, block.AdjBase);
            }
        } else if (pushedTo != TLithItem::NoBase) {
            // Once one block has been pushed, the base of each further block is carried along, so
            // that a block overlapped further down is moved as well.
            pushedTo = std::max(pushedTo, block.AdjBase);
        }
    }
}

}  // namespace

// How far the font's descenders reach below the baseline. The layout adds it to line positions so
// that no descender is cut at a break or touches the base line. It leaves the column's font
// selected on the canvas.
int TQDLithologyDescription::InkDrop(TQDDraw &draw) const
{
    draw.SetFont(Font);
    return draw.canvas().GetTextMetrics().Descent;
}

// The steps build on each other: blocks at their true depths, intervals moved apart, comments
// fitted in, room made at page breaks, and at last the texts removed that fit nowhere. The four
// lists are filled by appending, and a block ends up in one of them.
void TQDLithologyDescription::LayOut(TQDDraw &draw, const TRect &r, std::vector<TLithItem> &intervals,
                                     std::vector<TLithItem> &comments, std::vector<TLithItem> &unplaced,
                                     std::vector<TLithItem> &untied, int gap) const
{
    BuildBlocks(draw, r, intervals, comments, gap);
    const int ink = InkDrop(draw);
    // A block is tied to its interval while its first line stands on the
    // page that holds the interval's base: its leader reaches it there. The
    // page holds the line while its ink ends on or above the break's
    // unrounded row.
    const std::vector<double> &pageBreaks = draw.PageBreaks;
    // The search finds the first break below the interval's base, so PageBreaks must ascend. With
    // breaks at 100 and 200, a base at 150 allows rows down to the break at 200, and a base at 230
    // has no limit. The small addition before floor keeps a row of 499.9999999 from counting as
    // 499.
    const TTieRow tieRow = [&](const TLithItem &block) {
        const auto next = std::upper_bound(pageBreaks.begin(), pageBreaks.end(), block.BaseDepth);
        return next == pageBreaks.end() ? INT_MAX : int(std::floor(draw.DepthToRow(*next) + 1e-6)) - ink;
    };
    // With AutoOffset off, the texts stay at their depths even if they overlap, and none is given
    // up for having left its interval's page.
    if (AutoOffset) {
        ResolveDescriptionOverlaps(intervals, MoveUp, tieRow, &untied);
        PlaceDescriptionComments(intervals, comments, draw.CurrPageBodyTop, draw.CurrPageBodyBase, gap);
    }
    // A block that runs on from the page above shows its lines lower down on
    // the next page: every break above the page's base moves what lies below.
    std::vector<double> breaks = draw.PageBreaks;
    // When no breaks are known, the top of the current page is the one break that can be told,
    // unless it is the top of the log.
    if (breaks.empty() && draw.CurrPage.Top > draw.StartDepth)
        breaks.push_back(draw.CurrPage.Top);
    // Taken in the order of the list, since room made at one break moves the blocks that the next
    // break then looks at.
    for (double depth : breaks)
        if (depth > draw.StartDepth && depth < draw.CurrPage.Base)
            MakeRoomBelowContinuedBlock(intervals, draw.DepthToRow(depth), gap, ink);
    // A text that would run onto or past the log's base line, its
    // descenders included, has no page to go to; one that the room made
    // for texts running on pushed off its interval's page is left out too.
    const int limit = draw.DepthToPixels(draw.TotalDepth);
    // The base line is tested first, so a text failing both tests is reported as not fitting above
    // the base. Comments are passed with tied off, as they have no interval base to be tied to.
    const auto keepFitting = [&](std::vector<TLithItem> &blocks, bool tied) {
        std::vector<TLithItem> placed;
        placed.reserve(blocks.size());
        for (TLithItem &block : blocks) {
            // Reaching the line is already too far: with the limit at row 1000, a text ending at
            // 996 with 4 rows of descent is left out.
            if (block.TextBottom(gap) + block.BreakShift + ink >= limit)
                unplaced.push_back(std::move(block));
            else if (tied && AutoOffset && block.AdjTop > block.Top && FirstLineBottom(block) > tieRow(block))
                untied.push_back(std::move(block));
            else
                placed.push_back(std::move(block));
        }
        blocks = std::move(placed);
    };
    keepFitting(intervals, true);
    keepFitting(comments, false);
}

// Names everything the layout depends on, and WholeLogLayout compares it to decide whether the
// cached layout still holds. A new setting that changes texts or positions must be added, or the
// old layout would go on being drawn. Contacts are not part of it, because they affect the lines
// drawn and not the layout.
QString TQDLithologyDescription::LayoutKey(const TQDDraw &draw, bool painted) const
{
    const Canvas &c = draw.canvas();
    QStringList parts;
    // Painted outputs share one layout made at the reference resolution, so their own device and
    // resolution must stay out of the key. Other canvases get a layout of their own.
    if (painted)
        parts << QStringLiteral("painted");
    else
        parts << QString::fromLatin1(typeid(c).name()) << QString::number(draw.DPI()) << QString::number(c.FontPPI());
    // Seventeen significant digits tell any two different doubles apart, so even the smallest
    // change of the margin makes a new key.
    parts << LogGeometryKey(draw) << ContentKey(Data, DText) << QString::number(Margin, 'g', 17)
          << QString::number(FBoundRect.Left) << QString::number(FBoundRect.Right) << Font.Name
          << QString::number(Font.Height) << QString::number(Font.PixelsPerInch)
          << QString::number(FontStylesToInt(Font.Style)) << QString::number(Alignment)
          << QString::number(FontStylesToInt(KeyFontStyle)) << QString::number(IntDecimals) << IntPrefix << IntSeparator
          << IntPostfix << ThickPrefix;
    // The switches of the block texts and their layout, one digit each.
    QString switches;
    for (bool on : {AutoOffset, MoveUp, PlotKeyword, PlotKeywordColon, PlotDescription, DrawLines, PlotParens,
                    Elevation, Thickness, TrailingZeros, UseThickPrefix, NewLine, IntTop, IntBase})
        switches += on ? u'1' : u'0';
    parts << switches;
    return parts.join(u'|');
}

// Lays the whole log out as if it were a single page, so that the result does not depend on which
// page asks for it first. Resolution, gap, width and descent are stored with it, because the pages
// need them to convert rows to their own device.
std::shared_ptr<const TQDLithologyDescription::TWholeLogLayout>
TQDLithologyDescription::MakeWholeLogLayout(TQDDraw &layoutDraw, const QString &key) const
{
    auto layout = std::make_shared<TWholeLogLayout>();
    layout->Key = key;
    layout->Ppi = layoutDraw.DPI();
    // A twentieth of an inch below each text: 30 rows at 600 dots per inch, 5 at 96.
    layout->Gap = int(Round(layout->Ppi * 0.05));
    SetWholeLogPage(layoutDraw, FBoundRect.Right);
    const int m = layoutDraw.RealToPixels(Margin + 0.0625);
    // Top and bottom are 0 because the layout reads just the left and right edges.
    const TRect r = {layoutDraw.UnitsToPixels(FBoundRect.Left) + 1 + m, 0,
                     layoutDraw.UnitsToPixels(FBoundRect.Right) - m, 0};
    layout->Width = r.Right - r.Left;
    layout->Ink = InkDrop(layoutDraw);
    std::vector<TLithItem> unplaced;
    std::vector<TLithItem> untied;
    LayOut(layoutDraw, r, layout->Intervals, layout->Comments, unplaced, untied, layout->Gap);
    // Only the record numbers are kept. They are sorted because comments are appended after
    // intervals, which breaks the record order, and UnplacedRecords merges the two lists on the
    // strength of that order.
    for (const TLithItem &block : unplaced)
        layout->Unplaced.push_back(block.Record);
    std::sort(layout->Unplaced.begin(), layout->Unplaced.end());
    for (const TLithItem &block : untied)
        layout->Untied.push_back(block.Record);
    std::sort(layout->Untied.begin(), layout->Untied.end());
    return layout;
}

// The lock is held while a layout is made, so a second thread waits for it instead of making its
// own. One layout is kept at a time, and a different key replaces it. The shared pointer keeps a
// layout alive for a page that is still drawing from it. Measure takes its own lock inside this
// one, so nothing called from there may ask for the layout again.
std::shared_ptr<const TQDLithologyDescription::TWholeLogLayout>
TQDLithologyDescription::WholeLogLayout(TQDDraw &draw) const
{
    const bool painted = IsPaintedCanvas(draw.canvas());
    const QString key = LayoutKey(draw, painted);
    const std::lock_guard<const TCacheLock> guard(m_layoutLock);
    if (m_layout && m_layout->Key == key)
        return m_layout;
    // Measured on a copy of the drawing's context: the page being drawn
    // keeps its own page and clip. Every painted output shows the layout of
    // the reference resolution, at which lines break and are as tall as laid
    // out.
    if (painted) {
        OnReferenceDevice(draw, [&](TQDDraw &reference) { m_layout = MakeWholeLogLayout(reference, key); });
    } else {
        TQDDraw own = draw;
        m_layout = MakeWholeLogLayout(own, key);
    }
    return m_layout;
}

// Copies the blocks that touch the page and converts their rows from the layout's resolution to
// this device. The shared layout itself stays unchanged. Each block carries rounded rows for
// drawing and unrounded ones for deciding which lines the page holds.
std::vector<TLithItem> TQDLithologyDescription::BlocksOnPage(const TQDDraw &draw, const TWholeLogLayout &layout,
                                                             const std::vector<TLithItem> &blocks, int gap) const
{
    const double scale = double(draw.DPI()) / layout.Ppi;
    // A row of the layout where it falls on this page, as the depth it stands for.
    const double pageTop = (draw.CurrPage.Top - draw.StartDepth) / draw.YScale - draw.CurrPage.BodyStart;
    const auto exactRow = [&](int laidOut) {
        // The row becomes inches from the log's top, then the distance from the page's top, then
        // device rows. Row 6000 at 600 per inch is 10 inches; with pageTop at 8 and a device of 96
        // it lies 192 rows below the top of the page rectangle.
        return draw.CurrPageRect.Top + (double(laidOut) / layout.Ppi - pageTop) * draw.DPI();
    };
    const auto row = [&](int laidOut) { return int(Round(exactRow(laidOut))); };
    const auto size = [scale](int laidOut) { return int(std::lround(laidOut * scale)); };
    // Only the blocks that reach the page (with a row to spare at each end).
    const double first = (draw.CurrPage.Top - draw.StartDepth) / draw.YScale * layout.Ppi - 1;
    const double last = (draw.CurrPage.Base - draw.StartDepth) / draw.YScale * layout.Ppi + 1;
    std::vector<TLithItem> onPage;
    for (const TLithItem &block : blocks) {
        // A long or moved text can end below its interval, so the lowest of the three ends decides
        // whether the block reaches this page.
        const int lowest = std::max({block.Base, block.AdjBase, block.AdjTop + block.TextHt});
        if (lowest < first || std::min(block.Top, block.AdjTop) > last)
            continue;
        TLithItem item = block;
        if (block.Comment) {
            item.Top = row(block.Top);
            item.Base = item.Top + size(block.Base - block.Top);
        } else {
            // An interval's ends are its depths, drawn where the depths are.
            item.Top = draw.DepthToPixels(block.TopDepth);
            item.Base = draw.DepthToPixels(block.BaseDepth);
        }
        // The lines a page holds are those the layout gave it: decided on
        // the layout's rows scaled unrounded, whatever this device rounds.
        item.ExactAdjTop = exactRow(block.AdjTop);
        item.ExactInk = layout.Ink * scale;
        item.ExactBottoms.clear();
        for (int bottom : block.Bottoms)
            item.ExactBottoms.push_back(bottom * scale);
        // What coincides in the layout must coincide here too. Rounded separately, the rows could
        // differ by one, and DrawLeaders, which compares them for equality, would draw a slanted
        // leader for a text that was never moved.
        item.AdjTop = block.AdjTop == block.Top ? item.Top : row(block.AdjTop);
        item.AdjBase = block.AdjBase == block.Base ? item.Base : row(block.AdjBase);
        // The text is scaled without its gap and this device's gap is added. With 330 rows at 600
        // per inch, 30 of them gap, a device of 96 gets 48 + 5 = 53.
        item.TextHt = size(block.TextHt - layout.Gap) + gap;
        for (int &bottom : item.Bottoms)
            bottom = size(bottom);
        // Rounding each part separately can leave the box a row shorter than its text.
        item.AdjBase = std::max(item.AdjBase, item.AdjTop + item.TextHt);
        onPage.push_back(std::move(item));
    }
    return onPage;
}

// Scales the text width and corrects it by at most one pixel if scaling back does not return the
// layout's width. A width of 1003 laid out at 600 and drawn at 96 gives 160 at first, which scales
// back to 1000, so 161 is returned. At equal resolutions the width is unchanged.
int TQDLithologyDescription::RoomOnDevice(const TQDDraw &draw, const TWholeLogLayout &layout)
{
    const double scale = double(draw.DPI()) / layout.Ppi;
    int room = int(std::lround(layout.Width * scale));
    if (std::lround(room / scale) > layout.Width)
        --room;
    else if (std::lround(room / scale) < layout.Width)
        ++room;
    return room;
}

// Merging two sorted lists gives the records in ascending order. None appears twice, because the
// layout moves a block to one list or the other.
std::vector<int> TQDLithologyDescription::UnplacedRecords(TQDDraw &draw)
{
    const std::shared_ptr<const TWholeLogLayout> layout = WholeLogLayout(draw);
    std::vector<int> records;
    std::merge(layout->Unplaced.begin(), layout->Unplaced.end(), layout->Untied.begin(), layout->Untied.end(),
               std::back_inserter(records));
    return records;
}

// Keeps the two reasons apart, each with its own wording, while UnplacedRecords mixes them into
// one list.
std::vector<TUnplacedGroup> TQDLithologyDescription::UnplacedGroups(TQDDraw &draw)
{
    const std::shared_ptr<const TWholeLogLayout> layout = WholeLogLayout(draw);
    return {{UnplacedWording(), layout->Unplaced},
            {{QStringLiteral("descriptions"), QStringLiteral("intervals"),
              QStringLiteral("would be pushed off the page of their interval by the descriptions above them and are "
                             "not drawn"),
              QStringLiteral("choose a larger scale or a smaller font")},
             layout->Untied}};
}

TUnplacedWording TQDLithologyDescription::UnplacedWording() const
{
    return {QStringLiteral("descriptions"), QStringLiteral("intervals"),
            QStringLiteral("do not fit above the log's base depth and are not drawn"),
            QStringLiteral("choose a larger scale, a smaller font or a deeper base depth")};
}

// Decides which lines of a block this page shows and how far they are shifted. The rounded rows
// serve the drawing, the exact ones the decision, so that two neighbouring pages do not both show
// a line or both leave it out. A caller may pass INT_MAX as lowest to leave the foot open.
TBlockLines TQDLithologyDescription::LinesOnPage(TQDDraw &draw, const TLithItem &block, int lowest, int gap) const
{
    // The page's foot is the break's own row, unless the log's base ends
    // the texts higher.
    const TRect &body = draw.BodyRect;
    const double foot = lowest == body.Bottom ? draw.DepthToRow(draw.CurrPage.Base) : double(lowest);
    const int ink = InkDrop(draw);
    return BlockLinesOnPage(block.AdjTop + ink, block.ExactAdjTop + block.ExactInk, block.Bottoms, body.Top,
                            draw.DepthToRow(draw.CurrPage.Top), foot, gap, &block.ExactBottoms);
}

// The whole text is drawn on each page it touches, and the clip rectangle lets through just the
// lines that belong there. The shift moves a continued text down so that its first line on this
// page is not cut.
void TQDLithologyDescription::DrawBlockText(TQDDraw &draw, const TLithItem &block, int left, int right, int lowest,
                                            int gap) const
{
    const TBlockLines lines = LinesOnPage(draw, block, lowest, gap);
    if (lines.Last < lines.First)
        return;
    Canvas &c = draw.canvas();
    c.SelectClipRegion(Canvas::RectRegion({left, lines.ClipTop, right, lines.ClipBottom}));
    draw.SetFont(Font);
    const int top = block.AdjTop + lines.Shift;
    DrawFormatted(c, block.Text, {left, top, right, top + block.TextHt}, true, int(Alignment), false);
    // The narrow clip has to be replaced before returning, or the leaders drawn next would be cut
    // to this text.
    draw.SelectBodyRegion(cBodyNoMargin);
}

// Draws one page from the shared layout: intervals with their leaders, then the base line, then
// the comments. The rectangle r is narrowed by the margin and stays so for the caller, while outer
// keeps the full column for the lines.
void TQDLithologyDescription::DrawColumn(TQDDraw &draw, TRect &r)
{
    draw.SelectBodyRegion(cBodyNoMargin);
    const int m = draw.RealToPixels(Margin + 0.0625);
    const TRect outer = r;
    r.Left += m;
    r.Right -= m;
    // The leaders bend halfway through the margin, so the slanted parts stay clear of the text.
    const int l1 = outer.Left + m / 2;
    const int l2 = outer.Right - m / 2;
    draw.SetFont(Font);
    const int gap = int(Round(draw.DPI() * 0.05));

    const std::shared_ptr<const TWholeLogLayout> layout = WholeLogLayout(draw);
    draw.SetFont(Font);
    std::vector<TLithItem> intervals = BlocksOnPage(draw, *layout, layout->Intervals, gap);
    std::vector<TLithItem> comments = BlocksOnPage(draw, *layout, layout->Comments, gap);
    const TRect &body = draw.BodyRect;
    const int room = RoomOnDevice(draw, *layout);

    const bool paged = !draw.Continuous;
    // The row of the page's base, or of the log's base if that comes first.
    const int B = draw.DepthToPixels(std::min(draw.TotalDepth, draw.CurrPage.Base));
    // On the page of the log's base, texts stand above its base line: the
    // layout leaves them room there, and a pixel or two of this device's
    // rounding moves a text up rather than onto the line.
    int lowest = body.Bottom;
    if (draw.CurrPage.Base >= draw.TotalDepth) {
        lowest = std::min(lowest, B - 1);
        for (std::vector<TLithItem> *blocks : {&intervals, &comments})
            for (TLithItem &block : *blocks) {
                // Asked with an open foot to learn where the text would end if nothing cut it.
                const TBlockLines lines = LinesOnPage(draw, block, INT_MAX, gap);
                // A text continued from the page above is not moved, since its shift already
                // places it against the page's top.
                if (lines.Last >= lines.First && lines.Shift == 0) {
                    // Its last line's ink as drawn and as the page decides
                    // which lines it holds, unrounded.
                    const double exactBottom =
                        block.ExactAdjTop + block.ExactInk +
                        (size_t(lines.Last) < block.ExactBottoms.size() ? block.ExactBottoms[size_t(lines.Last)]
                                                                        : double(block.Bottoms[size_t(lines.Last)]));
                    // The larger of the two overhangs counts. With lowest at 500, a clip bottom of
                    // 502 and an exact bottom of 502.4, the text moves up by 3. The small
                    // subtraction keeps a rounding error from costing a whole row.
                    const int up =
                        std::max({0, lines.ClipBottom - lowest, int(std::ceil(exactBottom - lowest - 1e-6))});
                    // Both positions move together, as LinesOnPage uses one for drawing and the
                    // other for its decision.
                    block.AdjTop -= up;
                    block.ExactAdjTop -= up;
                }
            }
    }
    bool baseDrawn = false;
    for (size_t i = 0; i < intervals.size(); ++i) {
        const TLithItem &block = intervals[i];
        if (block.AdjTop > body.Bottom || block.AdjTop + block.TextHt < body.Top)
            continue;
        // A block whose box spans the base row takes the place of the separate base line drawn
        // after the loop.
        if (block.AdjTop <= B && B <= block.AdjBase)
            baseDrawn = true;
        DrawBlockText(draw, block, r.Left, r.Left + room, lowest, gap);
        if (DrawLines)
            DrawLeaders(draw, intervals, i, outer, l1, l2);
    }
    Canvas &c = draw.canvas();
    // On paged output each page is closed with a line at its base. A continuous log gets it on the
    // last page alone, so no line cuts through the middle.
    if (!baseDrawn && (paged || draw.CurrPage.LastPage)) {
        c.Pen().Color = clBlack;
        c.Pen().Style = psSolid;
        c.Pen().Width = draw.ScalePenWidth(1);
        DrawLine(draw, outer.Left, B, outer.Right, B);
    }
    for (const TLithItem &comment : comments)
        if (comment.AdjTop <= body.Bottom && comment.AdjBase >= body.Top)
            DrawBlockText(draw, comment, r.Left, r.Left + room, lowest, gap);
    draw.UnselectClipRegion();
    // Without leaders the column is just closed at its top and bottom. The clip is lifted before,
    // because these lines lie on the edges of the outer rectangle. In a continuous log the inner
    // pages get neither.
    if (!DrawLines) {
        if (paged || draw.CurrPage.LastPage)
            DrawLine(draw, outer.Left, outer.Bottom, outer.Right, outer.Bottom);
        if (paged || draw.CurrPage.TopPage)
            DrawLine(draw, outer.Left, outer.Top, outer.Right, outer.Top);
    }
}

// Each entry needs a case with the same flag and type in LoadProperty. The font style set is
// stored as an integer and the contacts as one string of joined lines. The result is that of the
// base class alone.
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

// Handles the properties one at a time in whatever order they come, and hands unknown flags to the
// base class. A property that is not stored keeps the value it had.
void TQDLithologyDescription::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdFont:
        reader.ReadFont(Font);
        break;
    case TQDFlag::qdAlign:
        Alignment = unsigned(reader.ReadInteger());
        break;
    case TQDFlag::qdMargin:
        Margin = reader.ReadFloat();
        break;
    case TQDFlag::qdOffset:
        AutoOffset = reader.ReadBoolean();
        break;
    case TQDFlag::qdMove:
        MoveUp = reader.ReadBoolean();
        break;
    case TQDFlag::qdKeyword:
        PlotKeyword = reader.ReadBoolean();
        break;
    case TQDFlag::qdColon:
        PlotKeywordColon = reader.ReadBoolean();
        break;
    case TQDFlag::qdDescription:
        PlotDescription = reader.ReadBoolean();
        break;
    case TQDFlag::qdLines:
        DrawLines = reader.ReadBoolean();
        break;
    case TQDFlag::qdParens:
        PlotParens = reader.ReadBoolean();
        break;
    case TQDFlag::qdElev:
        Elevation = reader.ReadBoolean();
        break;
    case TQDFlag::qdThick:
        Thickness = reader.ReadBoolean();
        break;
    case TQDFlag::qdUseThickPrefix:
        UseThickPrefix = reader.ReadBoolean();
        break;
    case TQDFlag::qdZeros:
        TrailingZeros = reader.ReadBoolean();
        break;
    case TQDFlag::qdNewLine:
        NewLine = reader.ReadBoolean();
        break;
    case TQDFlag::qdTop:
        IntTop = reader.ReadBoolean();
        break;
    case TQDFlag::qdBase:
        IntBase = reader.ReadBoolean();
        break;
    case TQDFlag::qdPrefix:
        IntPrefix = reader.ReadString();
        break;
    case TQDFlag::qdSeparator:
        IntSeparator = reader.ReadString();
        break;
    case TQDFlag::qdPostfix:
        IntPostfix = reader.ReadString();
        break;
    case TQDFlag::qdThickPrefix:
        ThickPrefix = reader.ReadString();
        break;
    case TQDFlag::qdDecimals:
        IntDecimals = reader.ReadInteger();
        break;
    case TQDFlag::qdThousands:
        IntThousands = reader.ReadBoolean();
        break;
    case TQDFlag::qdFontStyle:
        KeyFontStyle = IntToFontStyles(reader.ReadInteger());
        break;
    case TQDFlag::qdContacts:
        // The position in the list is the record number, as DrawLeaders looks a contact up by
        // record. Blank entries in between must therefore survive joining and splitting.
        Contacts = SplitLines(reader.ReadString());
        break;
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}
