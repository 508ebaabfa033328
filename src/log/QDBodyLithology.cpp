/*
 * Fills depth intervals with patterns looked up by keyword, in three forms: a column with contact
 * lines and an optional curve that bounds the patterns, a column whose fill width comes from the
 * keyword's entry, and a column that divides each interval into percentage shares. FindKeyword
 * turns a text into an entry, or null when there is none, and KeywordPattern turns the entry into
 * what DrawLibraryPattern paints. Texts belong to records, or to shares, by index alone. After
 * each pattern the clip region is selected again before anything else is drawn.
 */
#include "log/QDBodyLithology.h"

#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "resources/Key99.h"

#include <algorithm>
#include <optional>

// ---------------------------------------------------------------------------
// TQDLithologyPattern
// ---------------------------------------------------------------------------

TQDLithologyPattern::TQDLithologyPattern()
{
    FGType = TQDGType::gLithPat;
}

std::vector<TPoint> TQDLithologyPattern::ProfilePoints(const TQDDraw &draw) const
{
    const TRect r = ColumnRect(draw);
    std::vector<TPoint> points;
    if (!Profile || ProfileStream.isEmpty())
        return points;
    // x0 is the edge where ProfileLeftVal falls and x1 the edge for ProfileRightVal. When
    // ProfileLeft2Right is set, the left value lies on the right edge.
    const int x0 = ProfileLeft2Right ? r.Right : r.Left;
    const int x1 = ProfileLeft2Right ? r.Left : r.Right;
    // For a column from 100 to 200 and values 0 to 50, the scale is 2 and a value of 20 lands at
    // 140. With the edges swapped it is -2, and the same value lands at 160.
    const double s = (x1 - x0) / (ProfileRightVal - ProfileLeftVal);
    if (!std::isfinite(s))
        return points;  // a profile scale of no width places nothing
    const TRecordView records(ProfileStream, ProfileRecordBytes);
    points.reserve(size_t(records.Count()));
    for (int i = 0; i < records.Count(); ++i) {
        const double value = records.Double(i, 8);
        // A missing value adds no point, so the curve runs straight from the point before it to
        // the one after.
        if (!IsPresent(value))
            continue;
        points.push_back({x0 + ClampPixel((value - ProfileLeftVal) * s), draw.DepthToPixels(records.Double(i, 0))});
    }
    return points;
}

void TQDLithologyPattern::DrawColumn(TQDDraw &draw, TRect &r)
{
    Canvas &c = draw.canvas();
    const std::vector<TPoint> profile = ProfilePoints(draw);
    std::optional<QRegion> profileArea;
    if (!profile.empty()) {
        const int x0 = ProfileLeft2Right ? r.Right : r.Left;
        std::vector<TPoint> outline = profile;
        // Closes the curve along the x0 edge, from its last point back to its first, so the area
        // lies between that edge and the curve. Points (140, 10) and (160, 50) with x0 = 100 gain
        // (100, 50) and (100, 10).
        outline.push_back({x0, profile.back().Y});
        outline.push_back({x0, profile.front().Y});
        // Cut to the body because this region later replaces the body clip instead of adding to
        // it.
        profileArea = Canvas::PolygonRegion(outline, pfWinding).intersected(Canvas::RectRegion(draw.BodyRect));
    }

    const TRecordView records = Records();
    const int count = std::min<qsizetype>(records.Count(), DText.size());
    for (int i = 0; i < count; ++i) {
        const TKeyPattern *entry = FindKeyword(draw, DText[i]);
        if (!draw.CalculateTopBase(r, records.Double(i, 0), records.Double(i, 8)))
            continue;
        // An interval that runs on from another page is cut to this body, so its top and bottom
        // lines are drawn at the body's edges.
        r.Top = std::max(r.Top, draw.BodyRect.Top);
        r.Bottom = std::min(r.Bottom, draw.BodyRect.Bottom);
        std::optional<QRegion> own;  // the interval under the profile
        // Captures own by reference, so the same call picks the profile region once own has been
        // set below.
        auto selectClip = [&] {
            if (own)
                c.SelectClipRegion(own);
            else
                draw.SelectBodyRegion(cBodyBaseDepth);
        };
        if (entry) {
            // Set only for a known keyword with a profile. The contact and base lines then end at
            // the curve too; otherwise they cross the whole column.
            if (profileArea)
                own = Canvas::RectRegion(r).intersected(*profileArea);
            selectClip();
            DrawLibraryPattern(draw, KeywordPattern(draw, *entry), r, entry->Border);
        }
        selectClip();
        // Sets the pen for the contact and returns the height of its waves, so it has to come
        // right before the line is drawn.
        const double amplitude = SelectContactPen(draw, TextLineOf(Contacts, i));
        DrawWavyLine(draw, r.Left, r.Top, r.Right, r.Top, amplitude);
        // The contact pen would otherwise carry over to the base line, which is plain black.
        c.Pen().Style = psSolid;
        c.Pen().Color = clBlack;
        c.Pen().Width = draw.ScalePenWidth(1);
        selectClip();
        DrawLine(draw, r.Left, r.Bottom, r.Right, r.Bottom);
        draw.UnselectClipRegion();
    }

    if (!profile.empty()) {
        // The curve comes last so that no pattern or line covers it.
        draw.SelectBodyRegion(cBodyNoMargin);
        c.Pen().Color = clBlack;
        c.Pen().Width = draw.ScalePenWidth(1);
        c.Pen().Style = psSolid;
        c.Polyline(profile);
        draw.UnselectClipRegion();
    }
}

bool TQDLithologyPattern::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveBoolean(TQDFlag::qdProfile, Profile);
    writer.SaveBlock(TQDFlag::qdMemory, ProfileStream);
    writer.SaveString(TQDFlag::qdItem, ProfileName);
    writer.SaveFloat(TQDFlag::qdLeftValue, ProfileLeftVal);
    writer.SaveFloat(TQDFlag::qdRightValue, ProfileRightVal);
    writer.SaveBoolean(TQDFlag::qdLeft2Right, ProfileLeft2Right);
    // The contacts travel as one string; LoadProperty splits it again, and line i must still
    // belong to record i.
    writer.SaveString(TQDFlag::qdContacts, JoinLines(Contacts));
    return result;
}

void TQDLithologyPattern::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdProfile:
        Profile = reader.ReadBoolean();
        break;
    case TQDFlag::qdMemory:
        ProfileStream = reader.ReadBlock();
        break;
    case TQDFlag::qdItem:
        ProfileName = reader.ReadString();
        break;
    case TQDFlag::qdLeftValue:
        ProfileLeftVal = reader.ReadFloat();
        break;
    case TQDFlag::qdRightValue:
        ProfileRightVal = reader.ReadFloat();
        break;
    case TQDFlag::qdLeft2Right:
        ProfileLeft2Right = reader.ReadBoolean();
        break;
    case TQDFlag::qdContacts:
        Contacts = SplitLines(reader.ReadString());
        break;
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}

// ---------------------------------------------------------------------------
// TQDFillColumn
// ---------------------------------------------------------------------------

TQDFillColumn::TQDFillColumn()
{
    FGType = TQDGType::gFill;
}

void TQDFillColumn::DrawColumn(TQDDraw &draw, TRect &r)
{
    Canvas &c = draw.canvas();
    draw.SelectBodyRegion(cBodyBaseDepth);
    const TRecordView records = Records();
    for (int i = 0; i < records.Count(); ++i) {
        // Record i keeps line i whether or not it is on the page.
        if (!draw.CalculateTopBase(r, records.Double(i, 0), records.Double(i, 8)))
            continue;
        const TKeyPattern *entry = FindKeyword(draw, TextLine(i));
        // An interval without a known keyword is still shown, as a plain rectangle in the column's
        // own brush and pen.
        if (!entry) {
            draw.SelectBodyRegion(cBodyBaseDepth);
            SetCanvasBrush(c, FBrushStyle, FBrushColor);
            c.Pen() = FPen;
            c.Rectangle(r);
            continue;
        }
        const int percent = std::max(entry->PercentWidth, 0);
        // Counts from the left edge: 25 percent of 200 pixels fills 50. Negative widths become 0,
        // and anything above 99 takes the full width, so the fill cannot pass the right edge.
        const int right = percent > 99 ? r.Right : r.Left + MulDiv(r.Right - r.Left, percent, 100);
        DrawLibraryPattern(draw, KeywordPattern(draw, *entry), {r.Left, r.Top, right, r.Bottom}, true);
        draw.SelectBodyRegion(cBodyBaseDepth);
    }
    draw.UnselectClipRegion();
}

// ---------------------------------------------------------------------------
// TQDPercent
// ---------------------------------------------------------------------------

TQDPercent::TQDPercent()
{
    FGType = TQDGType::gPercent;
}

void TQDPercent::DrawColumn(TQDDraw &draw, TRect &r)
{
    draw.SelectBodyRegion(cBodyBaseDepth);
    const int W = r.Right - r.Left;
    std::vector<std::optional<Pattern_Rec>> patterns;
    patterns.reserve(size_t(Names.size()));
    for (const QString &name : Names) {
        const TKeyPattern *entry = FindKeyword(draw, name);
        // An unknown name keeps an empty place, because position j also selects the share in each
        // record.
        patterns.push_back(entry ? std::optional(KeywordPattern(draw, *entry)) : std::nullopt);
    }
    const TRecordView records = Records();
    for (int i = 0; i < records.Count(); ++i) {
        const double top = records.Double(i, 0);
        const double base = records.Double(i, 8);
        // Intervals that only touch the page at an edge are skipped.
        if (top >= draw.CurrPage.Base || draw.CurrPage.Top >= base)
            continue;
        const int y1 = std::max(draw.DepthToPixels(top), draw.CurrPageRect.Top);
        const int y2 = std::min(draw.DepthToPixels(base), draw.CurrPageRect.Bottom);
        // Each edge is the rounded running sum of the shares, so neighbours
        // meet exactly and the shares together take their summed width.
        double sum = 0.0;
        int x = r.Left;
        for (size_t j = 0; j < patterns.size(); ++j) {
            const double share = records.Double(i, 16 + 8 * int(j));
            // A missing or non-finite share adds nothing; a NaN would otherwise spoil the sum and
            // every later edge in the record.
            if (std::isfinite(share) && IsPresent(share))
                sum += share;
            // With a width of 100 and three shares of 33.3, the edges fall at 33, 67 and 100, so
            // the widths are 33, 34 and 33.
            const int right = r.Left + ClampPixel(W * sum / 100.0);
            if (patterns[j]) {
                DrawLibraryPattern(draw, *patterns[j], {x, y1, right, y2}, false);
                draw.SelectBodyRegion(cBodyBaseDepth);
            }
            // Moves on even when no pattern was drawn, so an unknown name leaves a gap as wide as
            // its share.
            x = right;
        }
    }
    draw.UnselectClipRegion();
}

bool TQDPercent::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    // One entry is written for each name, in order, and LoadProperty appends them in the order
    // read. That order ties the names to the shares.
    for (const QString &name : Names)
        writer.SaveString(TQDFlag::qdName, name);
    return result;
}

void TQDPercent::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    if (flag == TQDFlag::qdName)
        Names << reader.ReadString();
    else
        TQDBodyRect::LoadProperty(flag, reader);
}
