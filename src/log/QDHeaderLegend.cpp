/*
 * Draws and stores the legends of a log's header sections: a scale legend with titles, end values
 * and an optional sample, and tables of pattern or symbol swatches with captions. TQDTableLegend
 * lays out the grid and leaves the swatch to DrawEntry in the derived class. Fixed properties go
 * through one StoredProperties list per class for saving and loading alike, while table rows are
 * written one by one under their own tag and appended again in file order. Both Draw methods work
 * between PageRect and UnSelectFooterRgn.
 */
#include "log/QDHeaderLegend.h"

#include "log/QDDraw.h"
#include "log/QDProperties.h"
#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "resources/HSVColorConversion.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"
#include "shell/HXStrings.h"

#include <algorithm>

namespace {
// Decimals read from a file are kept to what a number can show.
int ShownDecimals(int decimals)
{
    // A stored -3 is shown as 0 and 25 as 18. The member itself is not changed, so saving writes
    // back what was read.
    return std::clamp(decimals, 0, 18);
}

void SetTextPen(Canvas &canvas, TColor color, TPenStyle style, int width)
{
    canvas.Pen().Color = color;
    canvas.Pen().Style = style;
    canvas.Pen().Width = width;
    // Resets the drawing mode too, so one left by earlier drawing does not affect the box.
    canvas.Pen().Mode = pmCopy;
}

}  // namespace

// ---------------------------------------------------------------------------
// TQDLegend
// ---------------------------------------------------------------------------

TQDLegend::TQDLegend()
{
    FGType = TQDGType::gLegend;
}

namespace {
// A scale end with the legend's decimals, less the zeros that end them: a
// resistivity scale reads "0.2 ... 2000", not "0.2 ... 2000.0", and 1.50 is
// shown as 1.5.
QString ScaleEndText(double value, int decimals)
{
    const TFormatSettings &format = LocalFormatSettings();
    // The same settings supply the separator here and in the tests below; the two must agree or
    // the trimming would miss it.
    QString text = Format(QStringLiteral("%.*f"), {ShownDecimals(decimals), value}, format);
    // Only a text with a separator may lose zeros; without this test 2000 at no decimals would
    // shrink to 2.
    if (text.contains(format.DecimalSeparator)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        // When all decimals were zeros the separator is left at the end: "2000.0" becomes "2000."
        // and then "2000".
        if (text.endsWith(format.DecimalSeparator))
            text.chop(1);
    }
    // A small negative value such as -0.04 at one decimal can format as "-0.0", which the trimming
    // turns into "-0".
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}
}  // namespace

QString TQDLegend::LeftText() const
{
    // With min 0.2, max 2000 and MinLeft false, the left end reads 2000 and RightText gives 0.2;
    // the two methods must choose opposite ends.
    return ScaleEndText(MinLeft ? min : max, Decimals);
}

QString TQDLegend::RightText() const
{
    return ScaleEndText(MinLeft ? max : min, Decimals);
}

void TQDLegend::Draw(TQDDraw &draw)
{
    Canvas &c = draw.canvas();
    const TRect r = PageRect(draw);
    const int xc = (r.Left + r.Right) / 2;
    // A fill without a border still needs the rectangle, drawn with a clear pen. With neither a
    // border nor a solid brush there is no box.
    if (Border || FBrushStyle == bsSolid) {
        SetCanvasBrush(c, FBrushStyle, FBrushColor);
        SetTextPen(c, clBlack, Border ? psSolid : psClear, 1);
        c.Rectangle(r);
    }
    c.SetBkMode(bkTransparent);
    c.SetTextAlign(TA_CENTER | TA_TOP);

    const int m = MulDiv(1, draw.DPI(), 24);  // 1/24 inch
    int y = r.Top + m;
    // The sample takes a third row. At 96 pixels per inch m is 4, so a legend 98 pixels high has
    // rows of 30 with the sample and 45 without.
    const int h = (r.Height() - 2 * m) / (Graphic ? 3 : 2);
    if (!Title1.isEmpty()) {
        draw.SetFont(Font1);
        c.TextOut(xc, y, Title1);
    }
    // Moves on even when Title1 is empty, so the scale ends keep their row.
    y += h;
    if (!Title2.isEmpty()) {  // shares its row with the scale ends
        draw.SetFont(Font2);
        c.TextOut(xc, y, Title2);
    }

    draw.SetFont(FontMM);
    int xr = r.Right - m;
    // The alignment decides which side of the text the x position means: xr is the right edge of
    // one value, xl the left edge of the other.
    c.SetTextAlign(TA_RIGHT | TA_TOP);
    c.TextOut(xr, y, RightText());
    int xl = r.Left + m;
    c.SetTextAlign(TA_LEFT | TA_TOP);
    c.TextOut(xl, y, LeftText());

    if (Graphic) {
        y += h;
        // In a rectangle narrower than two margins the ends cross: width 6 with m 4 gives xl 4 and
        // xr 2 from the left edge. The samples expect xl not above xr.
        if (xl > xr)
            std::swap(xl, xr);
        // Only the histogram type gets a bar; every other type is shown as a curve.
        if (PType == ldHistogram)
            DrawBarSample(draw, xl, xr, y, h, m);
        else
            DrawCurveSample(draw, r, xl, xr, y, m);
    }
    UnSelectFooterRgn(draw);
}

void TQDLegend::DrawBarSample(TQDDraw &draw, int xl, int xr, int y, int h, int m)
{
    Canvas &c = draw.canvas();
    // Leaves a margin above and below: y 70, h 30 and m 4 give a bar from 74 to 96. Rows lower
    // than two margins would turn it upside down, hence the swap.
    int yb = y + h - m;
    y += m;
    if (y > yb)
        std::swap(y, yb);
    const TRect bar{xl, y, xr, yb};
    if (ValColor) {
        // The ramp spans the bar's width in pixels, running from MinColor to MaxColor.
        TDrawHSV(c, MinColor, MaxColor, xr - xl, true).DrawRect(bar);
        SetCanvasBrush(c, bsClear, c.Brush().Color);  // the outline goes over the ramp
    } else if (BarBrushStyle == bsClear) {
        // A clear bar is shown filled with white, so the legend's own background does not show
        // through.
        SetCanvasBrush(c, bsSolid, clWhite);
    } else {
        // Hatched styles show white between their lines.
        SetCanvasBrush(c, BarBrushStyle, BarBrushColor);
        c.SetBkMode(bkOpaque);
        c.SetBkColor(clWhite);
    }
    // Set after the ramp is drawn, so the final Rectangle uses the legend's pen whatever the ramp
    // did to the canvas.
    c.Pen() = FPen;
    c.Pen().Width = draw.ScalePenWidth(FPen.Width);
    c.Rectangle(bar);
}

void TQDLegend::DrawCurveSample(TQDDraw &draw, const TRect &r, int xl, int xr, int y, int m)
{
    Canvas &c = draw.canvas();
    y += 2 * m;
    c.Pen() = FPen;
    c.Pen().Width = draw.ScalePenWidth(FPen.Width);
    // Styles 0, 3 and 4 draw a line only, 2 symbols only, 1 and 5 both; any other value draws
    // nothing.
    const bool line = Style == 0 || Style == 1 || Style == 3 || Style == 4 || Style == 5;
    const bool symbols = Style == 1 || Style == 2 || Style == 5;
    // The line goes first so that the symbols lie on top of it.
    if (line)
        DrawLine(draw, xl, y, xr, y);
    if (!symbols)
        return;
    // Symbol outlines use a width of 1, scaled for the device, however thick the curve is.
    c.Pen().Width = draw.ScalePenWidth(1);
    // SymbolSize is a percentage of the legend's width for the full symbol, and s is half of that:
    // width 400 and size 5 give s 10, a symbol 20 pixels across.
    const int s = MulDiv(r.Width(), SymbolSize, 200);
    int x = xl + m + s / 2;
    const int xe = xr - m - s / 2;
    // Half the distance puts symbols at both ends and in the middle. With xl 4, xr 396, m 4 and s
    // 10, x starts at 13, xe is 387 and step 187, so they stand at 13, 200 and 387.
    const int step = (xe - x) / 2;
    while (x <= xe) {
        DrawCurveSymbol(c, SymbolColor, {x - s, y - s, x + s, y + s}, Symbol, false);
        // A zero step would leave x where it is and the loop would never end.
        if (step <= 0)  // no room for three: one symbol
            break;
        x += step;
    }
}

template <class Io>
void TQDLegend::StoredProperties(Io &io)
{
    // The count gives the limit for the stored number, so the type list and DesignTypeCount must
    // stay in step.
    io.Ordinal(TQDFlag::qdDType, PType, DesignTypeCount);
    io.Boolean(TQDFlag::qdMinLeft, MinLeft);
    io.Float(TQDFlag::qdMin, min);
    io.Float(TQDFlag::qdMax, max);
    io.Color(TQDFlag::qdMinColor, MinColor);
    io.Color(TQDFlag::qdMaxColor, MaxColor);
    io.Boolean(TQDFlag::qdBorder, Border);
    io.String(TQDFlag::qdTitle1, Title1);
    io.String(TQDFlag::qdTitle2, Title2);
    io.Integer(TQDFlag::qdDecimals, Decimals);
    io.Boolean(TQDFlag::qdGraphic, Graphic);
    io.NamedFont(TQDFlag::qdFont1, Font1);
    io.NamedFont(TQDFlag::qdFont2, Font2);
    io.NamedFont(TQDFlag::qdFontMM, FontMM);
    // The sample row, in the forms the curve and bar graph columns store
    // them. Its tags are newer than the file version.
    const TQDLegend defaults;
    // A value equal to its default is not written, so a legend that uses none of these stores no
    // newer tag, which a reader that does not know it would stop at. An absent tag leaves the
    // member at its default when loading; changing a default would therefore change how files
    // already saved are shown.
    if (io.Writes(Style != defaults.Style))
        io.Byte(TQDFlag::qdStyle, Style);
    // A curve's symbol number is one byte; numbers past the symbols draw none.
    if (io.Writes(Symbol != defaults.Symbol))
        io.Ordinal(TQDFlag::qdCrvSym, Symbol, 256);
    if (io.Writes(SymbolColor != defaults.SymbolColor))
        io.Color(TQDFlag::qdSymColor, SymbolColor);
    if (io.Writes(SymbolSize != defaults.SymbolSize))
        io.Byte(TQDFlag::qdSymSize, SymbolSize);
    if (io.Writes(BarBrushStyle != defaults.BarBrushStyle))
        io.BrushStyle(TQDFlag::qdBrushStyle1, BarBrushStyle);
    if (io.Writes(BarBrushColor != defaults.BarBrushColor))
        io.Color(TQDFlag::qdBrushColor1, BarBrushColor);
    if (io.Writes(ValColor != defaults.ValColor))
        io.Boolean(TQDFlag::qdValColor, ValColor);
}

bool TQDLegend::Save(TQDWriter &writer)
{
    const bool result = TQDHeaderRectangle::Save(writer);
    TQDSaveProperties io(writer);
    StoredProperties(io);
    return result;
}

void TQDLegend::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    TQDLoadProperty io(flag, reader);
    StoredProperties(io);
    if (!io.Found())
        TQDHeaderRectangle::LoadProperty(flag, reader);
}

// ---------------------------------------------------------------------------
// TQDTableLegend
// ---------------------------------------------------------------------------

void TQDTableLegend::Draw(TQDDraw &draw)
{
    Canvas &c = draw.canvas();
    const TRect r = PageRect(draw);
    const bool filled = FFillType == TQDFillType::ftStock;
    // Either one alone needs the rectangle: a frame without fill uses a clear brush, a fill
    // without frame a clear pen.
    if (Frame || filled) {
        SetTextPen(c, FPen.Color, Frame ? psSolid : psClear, draw.ScalePenWidth(1));
        SetCanvasBrush(c, filled ? bsSolid : bsClear, FBrushColor);
        c.Rectangle(r);
    }

    // At least one column, since with zero the inner loop would take no entry and the outer loop
    // would never end.
    const int columns = std::max(Columns, 1);
    const int cm = draw.UnitsToPixels(ColumnMargin);
    const int rm = draw.UnitsToPixels(RowMargin);
    const int rh = draw.UnitsToPixels(RowHeight);
    c.SetBkMode(bkTransparent);
    int y = r.Top + draw.UnitsToPixels(Margins.Top);
    if (!Title.isEmpty()) {
        draw.SetFont(TitleFont);
        c.SetTextAlign(TA_CENTER | TA_TOP);
        c.TextOut((r.Left + r.Right) / 2, y, Title);
        // The grid starts below the title and one row margin; without a title it starts right at
        // the top margin.
        y += c.TextHeight(Title) + rm;
    }
    const int x0 = r.Left + draw.UnitsToPixels(Margins.Left);

    // The caption with the most characters (the first of equals) sets the
    // width of every column.
    draw.SetFont(LegFont);
    QString widest;
    for (int i = 0; i < EntryCount(); ++i)
        if (Caption(i).size() > widest.size())
            widest = Caption(i);
    // Measured with LegFont, which must already be selected. If every caption is empty, the
    // columns hold just the swatch and its margins.
    const TSize caption = widest.isEmpty() ? TSize{} : c.TextExtent(widest);
    // Centres the caption on its swatch: row height 30 and text height 16 start it 7 pixels down.
    const int dy = (rh - caption.cy) / 2;
    const int sw = MulDiv(rh, 3, 2);  // a swatch is one and a half rows wide

    c.SetTextAlign(TA_LEFT | TA_TOP);
    int entry = 0;
    // Each pass draws one row, and the inner loop also stops at the last entry: five entries in
    // two columns make rows of two, two and one.
    while (entry < EntryCount()) {
        TRect box{x0, y, x0 + sw, y + rh};
        for (int column = 0; column < columns && entry < EntryCount(); ++column, ++entry) {
            DrawEntry(draw, entry, box);
            // Set again for each caption because DrawEntry may have changed the background mode.
            c.SetBkMode(bkTransparent);
            c.TextOut(box.Right + cm, box.Top + dy, Caption(entry));
            // Steps over swatch, gap, widest caption and gap: 45 + 60 + 2 * 5 moves the next
            // column 115 pixels to the right.
            box = box.Offset(sw + caption.cx + 2 * cm, 0);
        }
        y += rh + rm;
    }
    UnSelectFooterRgn(draw);
}

template <class Io>
void TQDTableLegend::StoredProperties(Io &io)
{
    io.Boolean(TQDFlag::qdBorder, Frame);
    io.String(TQDFlag::qdTitle, Title);
    io.NamedFont(TQDFlag::qdFont1, TitleFont);
    io.NamedFont(TQDFlag::qdFont2, LegFont);
    io.Rect(TQDFlag::qdRect, Margins);
    io.Integer(TQDFlag::qdColumns, Columns);
    io.Integer(TQDFlag::qdColMargin, ColumnMargin);
    io.Integer(TQDFlag::qdHeight, RowHeight);
    io.Integer(TQDFlag::qdRowMargin, RowMargin);
    io.Color(TQDFlag::qdForeground, FPen.Color);
    io.Color(TQDFlag::qdBackground, FBrushColor);
}

bool TQDTableLegend::Save(TQDWriter &writer)
{
    const bool result = TQDHeaderRectangle::Save(writer);
    TQDSaveProperties io(writer);
    StoredProperties(io);
    // The rows come from the derived class, after the fixed properties.
    SaveEntries(writer);
    return result;
}

void TQDTableLegend::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    TQDLoadProperty io(flag, reader);
    StoredProperties(io);
    if (!io.Found())
        TQDHeaderRectangle::LoadProperty(flag, reader);
}

// ---------------------------------------------------------------------------
// Pattern and symbol tables
// ---------------------------------------------------------------------------

TQDPatternLegend::TQDPatternLegend()
{
    FGType = TQDGType::gPatternLegend;
}

void TQDPatternLegend::DrawEntry(TQDDraw &draw, int entry, const TRect &box)
{
    // The index comes from the loop in TQDTableLegend::Draw, which stays below EntryCount(); there
    // is no check here. Without a pattern list the swatch stays blank and the caption is still
    // drawn.
    const TPatLegend &row = Table[size_t(entry)];
    if (draw.PatternList)
        draw.PatternList->Draw_QD_Pattern(draw.canvas(), DevicePattern(draw, row.PatRec), box, row.Border, true);
}

void TQDPatternLegend::SaveEntries(TQDWriter &writer) const
{
    // One property per row and no count; the order of writing is the order in which the rows come
    // back.
    for (const TPatLegend &row : Table)
        writer.SavePatternItem(row);
}

void TQDPatternLegend::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    // Each tag adds a row, so the table must be empty before a load or the rows would be added to
    // the old ones.
    if (flag == TQDFlag::qdPatItem)
        Table.push_back(reader.ReadPatternItem());
    else
        TQDTableLegend::LoadProperty(flag, reader);
}

TQDSymbolLegend::TQDSymbolLegend()
{
    FGType = TQDGType::gSymbolLegend;
}

void TQDSymbolLegend::DrawEntry(TQDDraw &draw, int entry, const TRect &box)
{
    // The row's symbol is turned into the same '/' text form that TQDHeaderSymbol passes to the
    // library.
    if (draw.SymbolList)
        draw.SymbolList->DrawSymbol(draw.canvas(), box, Table[size_t(entry)].Sym.AsString(u'/'), false, true);
}

void TQDSymbolLegend::SaveEntries(TQDWriter &writer) const
{
    for (const TSymLegend &row : Table)
        writer.SaveSymbolItem(row);
}

void TQDSymbolLegend::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    // Tested before the inherited list, which does not know row tags and would pass them up until
    // the load failed.
    if (flag == TQDFlag::qdSymItem)
        Table.push_back(reader.ReadSymbolItem());
    else
        TQDTableLegend::LoadProperty(flag, reader);
}
