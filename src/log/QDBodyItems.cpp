/*
 * Draws three kinds of log body columns in which one record gives one item: a text at a depth, a
 * symbol at a depth or over an interval, or a picture over an interval. Fixed-size records hold
 * the depths as doubles, and the TQDDraw passed in turns them into pixels for its current page.
 * Texts are placed one by one, sorted by their position on the page and then thinned; drawing and
 * the report of left-out texts share these steps. Symbols are drawn even where they overlap, and
 * the overlaps are only reported. Pictures are read while the page is drawn, and failed loads are
 * remembered under a lock.
 */
#include "log/QDBodyItems.h"

#include "log/LabelThinning.h"

#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "resources/EnRasterTools.h"
#include "resources/RTFEditor.h"
#include "resources/SymbolsObj.h"

#include <QBuffer>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <climits>

// ---------------------------------------------------------------------------
// TQDTextColumn
// ---------------------------------------------------------------------------

TQDTextColumn::TQDTextColumn()
{
    FGType = TQDGType::gPText;
}

bool TQDTextColumn::PlaceLabel(TQDDraw &draw, const TRect &textArea, int n, TLabelPlace &place) const
{
    // A text is drawn whole on the page that holds its depth, moved inside
    // the body where it would reach past it.
    const double depth = Records().Double(n, 0);
    // Tested before anything is measured, so texts of other pages cost no layout work and leave
    // place untouched.
    if (!PageHoldsPoint(draw, depth))
        return false;
    TRect r = textArea;
    Canvas &c = draw.canvas();
    const int y = draw.DepthToPixels(depth);
    r.Top = y;
    // The bottom lies half the int range below the top, so the rectangle sets no practical height
    // limit for measuring, and the sum still fits an int for y up to 1073741824.
    r.Bottom = y + 1073741823;
    draw.SetFont(Font);
    const int ink = c.GetTextMetrics().Descent;
    // The last argument is true here and false in DrawColumn: this call only measures. Its result
    // is a bottom edge, so taking off r.Top leaves the height.
    const int h = DrawFormatted(c, EnsureTrailingBreak(DText[n]), r, true, int(Alignment), true) - r.Top;
    // With the depth at row 200 and a height of 30, the text starts at 200 for alignment 0, at 185
    // for 1 and at 170 for 2.
    if (DepthAlign == 1)
        r.Top = y - h / 2;
    else if (DepthAlign == 2)
        r.Top = y - h;
    const TRect area = DataBodyRect(draw, r.Left, r.Right);
    // The ink box is the text box shifted down by the descent, and it is this box that has to fit
    // the body. With top 200, height 30 and descent 4 it covers 204 to 234; moved up to 190 to 220
    // for a body that ends at 220, it gives a text top of 186.
    place.Inked = KeptInside({r.Left, r.Top + ink, r.Right, r.Top + h + ink}, area);
    place.Top = place.Inked.Top - ink;
    place.Height = h;
    // A text taller than the body has no whole place on the page.
    return place.Inked.Top >= area.Top && place.Inked.Bottom <= area.Bottom;
}

std::vector<TQDTextColumn::TPlacedLabel> TQDTextColumn::PlacedLabels(TQDDraw &draw, const TRect &r) const
{
    // A record needs both its data row and its text, so the smaller count keeps both indexes in
    // range when the two differ in length.
    const int count = std::min<qsizetype>(Records().Count(), DText.size());
    std::vector<TPlacedLabel> labels;
    for (int n = 0; n < count; ++n) {
        TPlacedLabel label{n, {}};
        if (PlaceLabel(draw, r, n, label.Place))
            labels.push_back(label);
    }
    // Rows may be stored in any order (appended samples, imports): labels
    // meet or not by where they stand on the page.
    std::stable_sort(labels.begin(), labels.end(), [](const TPlacedLabel &a, const TPlacedLabel &b) {
        // Texts with equal tops keep their record order because the sort is stable, so the result
        // does not vary between runs over the same page.
        return a.Place.Inked.Top < b.Place.Inked.Top;
    });
    return labels;
}

// KeptApart answers with positions in the page-ordered list, not with record numbers. They are
// flagged, inverted and translated here: for records 4, 1, 7 in page order and kept positions 0
// and 2, the result is record 1.
std::vector<int> TQDTextColumn::Thinned(const std::vector<TPlacedLabel> &labels)
{
    std::vector<TLabelSpan> spans;
    spans.reserve(labels.size());
    for (const TPlacedLabel &label : labels)
        spans.push_back({label.Place.Inked.Top, label.Place.Inked.Bottom});
    std::vector<bool> kept(labels.size(), false);
    for (std::size_t k : KeptApart(spans, 0))
        kept[k] = true;
    std::vector<int> thinned;
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (!kept[k])
            thinned.push_back(labels[k].Record);
    // Page order need not be record order, and DrawColumn searches this list with binary_search,
    // which needs it ascending.
    std::sort(thinned.begin(), thinned.end());
    return thinned;
}

void TQDTextColumn::DrawColumn(TQDDraw &draw, TRect &r)
{
    Canvas &c = draw.canvas();
    draw.SelectBodyRegion(cBodyBaseDepth);
    const int m = draw.RealToPixels(Margin);
    // The margin is taken off the caller's own rectangle, so r comes back narrowed.
    r.Left += m;
    r.Right -= m;
    // Labels are thinned where they would run into the one kept above them:
    // the first of a page is always kept. Painted outputs leave out the
    // texts the reference layout leaves out, so that every output shows the
    // same ones and the warning names them.
    const std::vector<TPlacedLabel> labels = PlacedLabels(draw, r);
    // Both sources give ascending record numbers. The reference list covers the whole log while
    // labels holds one page; numbers from other pages simply match nothing here.
    const std::vector<int> thinned = IsPaintedCanvas(c) ? ReferenceThinned(draw).Records : Thinned(labels);
    for (const auto &[n, place] : labels) {
        if (std::binary_search(thinned.begin(), thinned.end(), n))
            continue;
        draw.SetFont(Font);
        // Uses the top and height of the text box, not the ink box, because the descent was
        // already taken off when the label was placed.
        DrawFormatted(c, EnsureTrailingBreak(DText[n]), {r.Left, place.Top, r.Right, place.Top + place.Height}, true,
                      int(Alignment), false);
    }
    draw.UnselectClipRegion();
}

// Overwrites the current page and the body rectangle of draw without restoring them, so a caller
// has to pass a copy or a draw made for the purpose.
TReferenceLayout TQDTextColumn::ThinnedOnDevice(TQDDraw &draw)
{
    // Every page of the log laid out within its own rows as it is drawn,
    // each thinned on its own from its first text: a text is moved inside
    // its page's body, and one that a page (a sliver above the log's base)
    // has no room for is left out with the thinned ones.
    SetWholeLogPage(draw, FBoundRect.Right);
    const int m = draw.RealToPixels(Margin);
    // The text area must match the one used for drawing, or texts would wrap differently: one
    // pixel for a left border, then the margin on both sides. Top and bottom can stay 0 because
    // PlaceLabel sets the rows itself.
    const TRect r = {draw.UnitsToPixels(FBoundRect.Left) + (Border ? 1 : 0) + m, 0,
                     draw.UnitsToPixels(FBoundRect.Right) - m, 0};
    // Neighbouring edges bound one page. A log from 0 to 130 with breaks at 50 and 100 gives the
    // pages 0 to 50, 50 to 100 and 100 to 130; without breaks there is a single page.
    std::vector<double> edges{draw.StartDepth};
    edges.insert(edges.end(), draw.PageBreaks.begin(), draw.PageBreaks.end());
    edges.push_back(draw.TotalDepth);
    const int count = std::min<qsizetype>(Records().Count(), DText.size());
    TReferenceLayout layout;
    // Values has one entry for each record, while Records lists only those left out. An entry
    // stays 0 unless the record turns out to have no room.
    layout.Values.assign(size_t(count), 0.0);
    std::vector<int> &thinned = layout.Records;
    for (size_t page = 0; page + 1 < edges.size(); ++page) {
        draw.CurrPage.Top = edges[page];
        draw.CurrPage.Base = edges[page + 1];
        draw.BodyRect.Top = draw.DepthToPixels(edges[page]);
        // The extra row keeps the pixel row of the base depth above the bottom edge.
        draw.BodyRect.Bottom = draw.DepthToPixels(edges[page + 1]) + 1;
        const std::vector<TPlacedLabel> labels = PlacedLabels(draw, r);
        // PlaceLabel refuses a text for two reasons only. A record whose depth is on this page but
        // which has no label must therefore have failed for lack of room.
        for (int n = 0; n < count; ++n)
            if (PageHoldsPoint(draw, Records().Double(n, 0)) &&
                std::none_of(labels.begin(), labels.end(),
                             [n](const TPlacedLabel &label) { return label.Record == n; })) {
                thinned.push_back(n);
                layout.Values[size_t(n)] = 1.0;
            }
        // Only placed labels are thinned, so within one page this adds no record that the loop
        // above has already listed.
        const std::vector<int> left = Thinned(labels);
        thinned.insert(thinned.end(), left.begin(), left.end());
    }
    // Records were added page by page. Sorting serves the binary search in DrawColumn and brings
    // repeats together, which std::unique needs in order to drop them.
    std::sort(thinned.begin(), thinned.end());
    thinned.erase(std::unique(thinned.begin(), thinned.end()), thinned.end());
    return layout;
}

TReferenceLayout TQDTextColumn::ReferenceThinned(const TQDDraw &draw)
{
    // The key has to name every input that can change the layout: log geometry, records and texts,
    // column bounds, border, margin, font and both alignments. A new setting that affects
    // PlaceLabel or ThinnedOnDevice belongs here too. Seventeen digits tell any two different
    // doubles apart.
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
                                    QString::number(Alignment),
                                    QString::number(DepthAlign)}
                            .join(u'|');
    // The layout runs on the draw handed to the lambda, so the page state of the caller's const
    // draw is not touched.
    return m_reference.GetLayout(draw, key, [&](TQDDraw &reference) { return ThinnedOnDevice(reference); });
}

TReferenceLayout TQDTextColumn::LeftOut(TQDDraw &draw)
{
    if (IsPaintedCanvas(draw.canvas()))
        return ReferenceThinned(draw);
    // ThinnedOnDevice moves through all pages, so it works on a copy and the caller's current page
    // and body rectangle stay as they were.
    TQDDraw own = draw;
    return ThinnedOnDevice(own);
}

std::vector<int> TQDTextColumn::UnplacedRecords(TQDDraw &draw)
{
    return LeftOut(draw).Records;
}

// Returns three groups in a fixed order, thinned, no room and outside the log, even when some of
// them are empty.
std::vector<TUnplacedGroup> TQDTextColumn::UnplacedGroups(TQDDraw &draw)
{
    const TReferenceLayout layout = LeftOut(draw);
    TUnplacedGroup thinned{UnplacedWording(), {}};
    TUnplacedGroup noRoom{{QStringLiteral("texts"), QStringLiteral("points"),
                           QStringLiteral("have no room on the page that holds their depth and are not drawn"),
                           QStringLiteral("choose a larger scale, a smaller font or another base depth")},
                          {}};
    // Values tells the two reasons apart: 1 goes to noRoom, 0 to thinned. The size test comes
    // first so that a record without an entry counts as thinned instead of reading past the end.
    for (int record : layout.Records)
        (size_t(record) < layout.Values.size() && layout.Values[size_t(record)] != 0.0 ? noRoom : thinned)
            .Records.push_back(record);
    // A point above the log's top or below its base is on no page.
    TUnplacedGroup outside{{QStringLiteral("texts"), QStringLiteral("points"),
                            QStringLiteral("lie outside the log's depth range and are not drawn"),
                            QStringLiteral("choose a top and base depth that hold them")},
                           {}};
    for (int n = 0, count = PlacedRecordCount(); n < count; ++n) {
        const double depth = Records().Double(n, 0);
        // Written as a negated range test so that a NaN depth, for which both comparisons are
        // false, is reported as outside too.
        if (!(depth >= draw.StartDepth && depth <= draw.TotalDepth))
            outside.Records.push_back(n);
    }
    return {thinned, noRoom, outside};
}

TUnplacedWording TQDTextColumn::UnplacedWording() const
{
    return {QStringLiteral("texts"), QStringLiteral("points"),
            QStringLiteral("would run into the text above them at this scale and are not drawn"),
            QStringLiteral("choose a larger scale or a smaller font")};
}

// The base class writes its part first and supplies the result. What is written here has its
// counterpart in LoadProperty, which goes by flag and not by order, so a new field needs both.
bool TQDTextColumn::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveFont(Font);
    writer.SaveInteger(TQDFlag::qdAlign, int32_t(Alignment));
    writer.SaveByte(TQDFlag::qdDepthAlign, DepthAlign);
    writer.SaveFloat(TQDFlag::qdMargin, Margin);
    return result;
}

void TQDTextColumn::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdFont:
        reader.ReadFont(Font);
        break;
    case TQDFlag::qdAlign:
        // Save casts the unsigned value to int32_t; this cast turns it back unchanged.
        Alignment = unsigned(reader.ReadInteger());
        break;
    case TQDFlag::qdDepthAlign:
        DepthAlign = reader.ReadByte();
        break;
    case TQDFlag::qdMargin:
        Margin = reader.ReadFloat();
        break;
    // Flags that are not this column's own belong to the base class, which would lose its
    // properties without this call.
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}

// ---------------------------------------------------------------------------
// TQDSymbolColumn
// ---------------------------------------------------------------------------

TQDSymbolColumn::TQDSymbolColumn()
{
    FGType = TQDGType::gSymbol;
}

// Reads 24 bytes, which the caller must make available: integers at 0, 8, 12 and 16, and flag
// bytes at 4 and 20, each followed by three unused bytes. Integers are little-endian on any host.
TSymbolRec TQDSymbolColumn::SymbolAt(const char *bytes)
{
    auto int32At = [bytes](int offset) { return qFromLittleEndian<int32_t>(bytes + offset); };
    TSymbolRec symbol;
    symbol.Dummy = int32At(0);
    symbol.Bitmapped = bytes[4] != 0;
    symbol.SetIndex(int32At(8));        // Index or Color
    symbol.SetForeground(int32At(12));  // Foreground or Number
    symbol.Background = int32At(16);
    symbol.Border = bytes[20] != 0;
    return symbol;
}

// The exact counterpart of SymbolAt, so a change to one needs the same change in the other. The
// pieces add up to 4 + 4 + 4 + 4 + 4 + 4 = 24 bytes, counting each flag with its filler.
void TQDSymbolColumn::AppendSymbol(QByteArray &data, const TSymbolRec &symbol)
{
    AppendInt32(data, symbol.Dummy);
    data.append(char(symbol.Bitmapped ? 1 : 0));
    // Filler that brings the next integer to offset 8, where SymbolAt expects it.
    data.append(3, '\0');
    AppendInt32(data, symbol.Index());
    AppendInt32(data, symbol.Foreground());
    AppendInt32(data, symbol.Background);
    data.append(char(symbol.Border ? 1 : 0));
    data.append(3, '\0');
}

bool TQDSymbolColumn::IsPointSymbol(int i) const
{
    return !IsPresent(Records().Double(i, 8));
}

// For a point symbol target is filled in even when the result is false; for an interval off the
// page it is left as it was.
bool TQDSymbolColumn::SymbolTarget(TQDDraw &draw, int i, TRect &target)
{
    TRect r = ColumnRect(draw);
    const TRecordView records = Records();
    const double top = records.Double(i, 0);
    const double base = records.Double(i, 8);
    const double size = records.Double(i, 40);
    const bool sized = IsPresent(size);
    const int cx = (r.Left + r.Right) / 2;
    // The size in inches goes to UnitsToPixels in thousandths, so 0.25 becomes 250. Without a
    // size, half the column width is used, which makes a point symbol as high as the column is
    // wide.
    const int half = sized ? std::abs(draw.UnitsToPixels(ClampPixel(size * 1000.0))) / 2 : (r.Right - r.Left) / 2;
    if (IsPointSymbol(i)) {
        const int y = draw.DepthToPixels(top);
        // In a column from 100 to 160 with the depth at row 400, a half size of 10 gives 120 to
        // 140 across and 390 to 410 down. Without a size it is 100 to 160 across and 370 to 430
        // down.
        target = sized ? TRect{cx - half, y - half, cx + half, y + half} : TRect{r.Left, y - half, r.Right, y + half};
        return PageShowsMark(draw, top, target.Top, target.Bottom);
    }
    if (!draw.CalculateTopBase(r, top, base))
        return false;
    // The size sets only the width here; the height is that of the interval, so the symbol is not
    // kept square.
    target = sized ? TRect{cx - half, r.Top, cx + half, r.Bottom} : r;
    return true;
}

// Drawing and the overlap check both get their rectangle here, so the report judges the boxes that
// are really drawn.
bool TQDSymbolColumn::DrawnTarget(TQDDraw &draw, int i, TRect &target)
{
    // A point symbol is drawn at its depth on every page it reaches, cut by
    // the body and the column there.
    return SymbolTarget(draw, i, target);
}

void TQDSymbolColumn::DrawColumn(TQDDraw &draw, TRect &r)
{
    Canvas &c = draw.canvas();
    const TRecordView records = Records();
    for (int i = 0; i < records.Count(); ++i) {
        TRect target;
        if (!draw.SymbolList || !DrawnTarget(draw, i, target))
            continue;
        // An interval symbol is cut at the body like every interval.
        if (IsPointSymbol(i))
            c.SelectClipRegion(Canvas::RectRegion(DataBodyRect(draw, r.Left, r.Right)));
        else
            draw.SelectBodyRegion(cBodyBaseDepth);
        // The symbol starts at byte 16, after the two depths, and its 24 bytes end where the size
        // begins at byte 40.
        draw.SymbolList->DrawSymbol(c, target, SymbolAt(records.Bytes(i) + 16).AsString(u'/'), true, false);
    }
    draw.UnselectClipRegion();
}

std::vector<int> TQDSymbolColumn::OverlappingPointSymbols(TQDDraw &draw)
{
    // Point symbols share the column's centre, so two of them overlap when
    // their rows do; each is checked against every one above it.
    std::vector<std::pair<TRect, int>> boxes;
    for (int i = 0; i < Records().Count(); ++i) {
        TRect target;
        // A box without height covers no rows and is left out of the comparison.
        if (IsPointSymbol(i) && DrawnTarget(draw, i, target) && target.Bottom > target.Top)
            boxes.emplace_back(target, i);
    }
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const auto &a, const auto &b) { return a.first.Top < b.first.Top; });
    std::vector<int> overlapping;
    // Starts below any possible top, so the first box never counts as overlapping.
    int lowest = INT_MIN;
    for (const auto &[box, record] : boxes) {
        if (box.Top < lowest)
            overlapping.push_back(record);
        // Keeps the lowest bottom so far, not just the previous one. For rows 0 to 50, 10 to 20
        // and 30 to 40, the third box clears the second but still reaches into the first, and 30 <
        // 50 reports it. Boxes that merely touch are not reported.
        lowest = std::max(lowest, box.Bottom);
    }
    std::sort(overlapping.begin(), overlapping.end());
    return overlapping;
}

std::vector<int> TQDSymbolColumn::UnplacedRecords(TQDDraw &draw)
{
    // With the whole log as one page, symbols on either side of a page break are compared as well.
    SetWholeLogPage(draw, FBoundRect.Right);
    return OverlappingPointSymbols(draw);
}

int TQDSymbolColumn::PlacedRecordCount() const
{
    int points = 0;
    for (int i = 0; i < Records().Count(); ++i)
        points += IsPointSymbol(i) ? 1 : 0;
    return points;
}

TUnplacedWording TQDSymbolColumn::UnplacedWording() const
{
    return {QStringLiteral("symbols"), QStringLiteral("points"),
            QStringLiteral("reach into the symbol above them at this scale and are drawn over it"),
            QStringLiteral("choose a larger scale or smaller symbols")};
}

// ---------------------------------------------------------------------------
// TQDBitmapColumn
// ---------------------------------------------------------------------------

TQDBitmapColumn::TQDBitmapColumn()
{
    FGType = TQDGType::gBmpCol;
}

// The order of the appends is the record layout: 16 bytes of depths, four 4-byte integers and two
// 8-byte ones make the 48 of RecordBytes. DrawColumn reads the rows at 16 and 20, Picture the
// offset at 32 and the length at 40.
void TQDBitmapColumn::AddRecord(double top, double base, int firstRow, int lastRow, int index, qint64 offset,
                                qint64 length)
{
    AppendDoubles(Data, {top, base});
    AppendInt32(Data, firstRow);
    AppendInt32(Data, lastRow);
    AppendInt32(Data, index);
    // Fills bytes 28 to 31, which puts the offset at byte 32.
    AppendInt32(Data, 0);
    AppendInt64(Data, offset);
    AppendInt64(Data, length);
}

QImage TQDBitmapColumn::Picture(int n) const
{
    const TRecordView records = Records();
    if (n < 0 || n >= records.Count())
        return {};
    // One page at a time tries a picture, so one that fails is reported once.
    const std::lock_guard<const TCacheLock> guard(m_notLoadedLock);
    if (Imbed) {
        const int64_t offset = records.Int64(n, 32);
        const int64_t length = records.Int64(n, 40);
        // Compares length with what is left after offset, because offset + length could overflow.
        // With 1000 bytes kept and offset 900, a length of up to 100 passes.
        if (offset < 0 || length <= 0 || offset > ImbeddedPicts.size() || length > ImbeddedPicts.size() - offset)
            return {};
        if (m_notLoaded.contains(n))
            return {};
        // QBuffer works on this array without owning it, so the array has to outlive the buffer.
        QByteArray bytes = ImbeddedPicts.mid(qsizetype(offset), qsizetype(length));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImage picture =
            StreamToEmbeddedGraphic(buffer, QStringLiteral("The picture %1 of a bitmap column").arg(n + 1));
        if (picture.isNull())
            m_notLoaded.insert(n);
        return picture;
    }
    const QString fileName = TextLine(n);
    const QFileInfo info(fileName);
    // A file that is missing or too large is not entered in m_notLoaded, so it is looked up again
    // at the next call and shows once it is there. Only a file that fails to load is given up for
    // good.
    if (fileName.isEmpty() || !info.isFile() || info.size() > MaxPictureFileSize || m_notLoaded.contains(n))
        return {};
    QImage picture = LoadGraphicFromFile(fileName);
    if (picture.isNull())
        m_notLoaded.insert(n);
    return picture;
}

// For 100 rows, -1 and -1 become 0 and 99 and return the picture itself, while 20 and 59 copy 40
// rows. A first row of 150 lies beyond the clamped last row 99, and the whole picture comes back.
QImage PictureRows(const QImage &picture, int firstRow, int lastRow)
{
    const int height = picture.height();
    const int first = firstRow < 0 ? 0 : firstRow;
    const int last = lastRow < 0 || lastRow >= height ? height - 1 : lastRow;
    if (first == 0 && last == height - 1)
        return picture;
    if (first > last || picture.width() < 2 || last - first + 1 < 2)
        return picture;  // no usable band: the whole picture
    return picture.copy(0, first, picture.width(), last - first + 1);
}

void TQDBitmapColumn::DrawColumn(TQDDraw &draw, TRect &r)
{
    Canvas &c = draw.canvas();
    draw.SelectBodyRegion(cBodyBaseDepth);
    const TRecordView records = Records();
    for (int n = 0; n < records.Count(); ++n) {
        const double top = records.Double(n, 0);
        const double base = records.Double(n, 8);
        // Checked before Picture is called, so pictures of other pages are not read at all.
        if (top > std::min(draw.CurrPage.Base, draw.TotalDepth) || draw.CurrPage.Top > base)
            continue;
        const int y1 = draw.DepthToPixels(top);
        const int y2 = draw.DepthToPixels(base);
        QImage picture = Picture(n);
        if (picture.isNull())
            continue;
        picture = PictureRows(picture, records.Int32(n, 16), records.Int32(n, 20));
        // The rows are not cut to the page: a picture that crosses a page break keeps its scale,
        // and the clip region trims it.
        TRect target{r.Left, y1, r.Right, y2};
        if (!Stretch && picture.height() > 0) {
            // The width follows from the interval's height: a 300 by 100 picture over 200 rows
            // becomes 600 wide.
            const int w = MulDiv(y2 - y1, picture.width(), picture.height());
            const int columnWidth = r.Right - r.Left;
            if (ClipWidth && w > columnWidth) {
                // Only the share of the picture that fits the column, at the
                // picture's proportions.
                const int columns = std::max(1, MulDiv(columnWidth, picture.width(), w));
                picture = picture.copy(0, 0, columns, picture.height());
            } else {
                // A narrow picture leaves the right part of the column empty; without ClipWidth, a
                // wide one gets a target that ends beyond the column.
                target.Right = r.Left + w;
            }
        }
        c.StretchDraw(target, picture);
        if (Frame) {
            c.Pen() = FPen;
            // Frames the picture's own rectangle, which can be narrower or wider than the column.
            DrawRect(draw, target);
        }
    }
    draw.UnselectClipRegion();
}

bool TQDBitmapColumn::Save(TQDWriter &writer)
{
    const bool result = TQDBodyRect::Save(writer);
    writer.SaveBoolean(TQDFlag::qdStretch, Stretch);
    writer.SaveBoolean(TQDFlag::qdFrame, Frame);
    writer.SaveBoolean(TQDFlag::qdImbed, Imbed);
    writer.SaveBoolean(TQDFlag::qdClip, ClipWidth);
    // Kept picture data is written only while Imbed is set; the record offsets point into this
    // block, so it is stored whole.
    if (Imbed && !ImbeddedPicts.isEmpty())
        writer.SaveBlock(TQDFlag::qdPictData, ImbeddedPicts);
    return result;
}

void TQDBitmapColumn::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdStretch:
        Stretch = reader.ReadBoolean();
        break;
    case TQDFlag::qdFrame:
        Frame = reader.ReadBoolean();
        break;
    case TQDFlag::qdImbed:
        Imbed = reader.ReadBoolean();
        break;
    case TQDFlag::qdClip:
        ClipWidth = reader.ReadBoolean();
        break;
    case TQDFlag::qdPictData:
        ImbeddedPicts = reader.ReadBlock();
        break;
    default:
        TQDBodyRect::LoadProperty(flag, reader);
    }
}
