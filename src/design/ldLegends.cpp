/*
 * Draws and stores a value legend for one body column and two table legends that pair samples with
 * captions. Tables of child entries tie element names to members, and the save and load methods of
 * a class hand over the same table. The value legend finds its column by name each time it draws
 * and takes the scale, pen, brush and symbols from it. The table legends share one template, which
 * reaches its row type through the overloads of SaveRow, LoadRow and DrawRowSample. Their drawing
 * also records the size that AutomaticSize applies, so a draw has to come before it.
 */
#include "design/ldLegends.h"

#include "design/ldBarColumns.h"
#include "design/ldColumnForms.h"
#include "design/ldCurveColumns.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldSampleTools.h"
#include "resources/DrawingTools.h"
#include "resources/HSVColorConversion.h"
#include "resources/PatternXML.h"
#include "resources/SymFrm.h"
#include "shell/HXStrings.h"

#include <algorithm>

namespace {

// The element names are the stored format: a renamed one no longer matches designs saved under the
// old name. Background goes through ColorForm rather than the default form for its type.
const auto kLegendChildren = std::to_array<TldChildForm<TldLegend>>({
    EntNameChild<TldLegend>(),
    Child<TldLegend, "FONT_1", &TldLegend::Font1>(),
    Child<TldLegend, "FONT_2", &TldLegend::Font2>(),
    Child<TldLegend, "FONT_MM", &TldLegend::FontMM>(),
    Child<TldLegend, "Border", &TldLegend::Border>(),
    Child<TldLegend, "TEXT_1", &TldLegend::Title1>(),
    Child<TldLegend, "TEXT_2", &TldLegend::Title2>(),
    Child<TldLegend, "DECIMALS", &TldLegend::Decimals>(),
    Child<TldLegend, "GRAPHIC", &TldLegend::Graphic>(),
    Child<TldLegend, "FILLBG", &TldLegend::FillBG>(),
    Child<TldLegend, "BACKGROUND", &TldLegend::Background, ColorForm>(),
    Child<TldLegend, "LINK", &TldLegend::Linked>(),
});

// --- the rows of the two table legends ---------------------------------------
void SaveRow(XmlElement node, const TPatLegend &row)
{
    // The row type selects this overload or the next, so the shared ITEM entry can call SaveRow
    // without knowing which legend it serves.
    SavePatLegendToXML(node, row);
}
void SaveRow(XmlElement node, const TSymLegend &row)
{
    SaveSymLegendToXML(node, row);
}
void LoadRow(XmlElement node, TPatLegend &row)
{
    row = LoadPatLegendFromXML(node);
}
void LoadRow(XmlElement node, TSymLegend &row)
{
    row = LoadSymLegendFromXML(node);
}

// The unnamed legend parameter is there so that both overloads take the same arguments and the
// template's Draw can call either.
void DrawRowSample(Canvas &ACanvas, const TPatLegend &row, const TRect &box, const TldBase &)
{
    DrawPattern(ACanvas, row.PatRec, box.Left, box.Top, box.Right, box.Bottom, row.Border, true);
}
// Unlike a pattern row, a symbol row holds only a reference to its picture, so the legend is
// needed here to supply the symbol library.
void DrawRowSample(Canvas &ACanvas, const TSymLegend &row, const TRect &box, const TldBase &legend)
{
    DrawLibrarySymbol(ACanvas, box, row.Sym.AsString(u'/'), legend.SymbolLibrary(), false, true);
}

template <class Row>
const auto &TableLegendChildren()
{
    using L = TldTableLegend<Row>;
    // Built on the first call for a given row type and kept for the rest of the run, so the
    // returned reference stays valid.
    static const auto children = std::to_array<TldChildForm<L>>({
        Child<L, "BACKGROUND", &L::Background, ColorForm>(),
        Child<L, "FILLBG", &L::FillBG>(),
        Child<L, "FOREGROUND", &L::Foreground, ColorForm>(),
        Child<L, "FRAME", &L::Frame>(),
        {"MARGINS", [](L &i, XmlElement c) { i.Margins = ReadRect(c, i.QD8); },
         [](const L &i, XmlElement e) { WriteRectChild(e, "MARGINS", i.Margins, i.LocID); }},
        Child<L, "FONT", &L::Font>(),
        Child<L, "TITLE", &L::Title>(),
        Child<L, "FONTTITLE", &L::TitleFont>(),
        Child<L, "COLUMNS", &L::Columns>(),
        Child<L, "COLUMN_MARGIN", &L::ColumnMargin>(),
        Child<L, "ROW_HEIGHT", &L::RowHeight>(),
        Child<L, "ROW_MARGIN", &L::RowMargin>(),
        {"ITEM",
         [](L &i, XmlElement c) {
             // Each call appends one row, which is why LoadFromXML empties the table before it
             // reads.
             Row row;
             LoadRow(c, row);
             i.Table.push_back(std::move(row));
         },
         [](const L &i, XmlElement e) {
             // This single entry writes one ITEM element per row, in table order, and none for an
             // empty table.
             for (const Row &row : i.Table)
                 SaveRow(e.appendChild("ITEM"), row);
         }},
    });
    return children;
}

// The two ends of a value scale as the legend shows them, left first.
struct ScaleEnds {
    double left, right;
};
// Puts the minimum on the side where the column has it: with values 0 and 150, minLeft gives left
// 0 and right 150, otherwise left 150 and right 0.
ScaleEnds Ends(bool minLeft, double minVal, double maxVal)
{
    return minLeft ? ScaleEnds{minVal, maxVal} : ScaleEnds{maxVal, minVal};
}

}  // namespace

// ===========================================================================
// TldLegend
// ===========================================================================
TldLegend::TldLegend(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBase(AParent, Cntrlr, ALocID), Font1(RememberedTextFont(Cntrlr)), Font2(Font1), FontMM(Font1)
{
    // Font2 and FontMM are copied from Font1 in the initialiser list, which relies on Font1 being
    // declared before them in the class.
    ldID = ldHLegend;
    Background = clYellow;
}

QString TldLegend::BuildHint()
{
    return QStringLiteral("Legend") + TldBase::BuildHint();
}

bool TldLegend::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "HEADER_LEGEND", kLegendChildren);
}

bool TldLegend::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kLegendChildren);
}

// The name is looked up again on each call and no pointer is kept, so a renamed or deleted column
// cannot leave a stale one behind. Without a controller the result is nullptr, and Draw then stops
// after the titles.
TldBase *TldLegend::LinkedColumn() const
{
    if (!Controller)
        return nullptr;
    return Controller->ItemByNameAndType(EntName, Controller->Surface(liBody), {ldCurve, ldHistogram, ldCrossFill});
}

// Lays the legend out in equal rows: Title1, then Title2 with the scale ends on the same line,
// then the sample if Graphic is set. The column is optional; without it the background, border and
// titles still appear.
void TldLegend::Draw(Canvas &ACanvas, const TRect &r)
{
    TldBase *column = LinkedColumn();
    const bool own = IsOwnCanvas(ACanvas);
    TRect R = r;
    // Following the column changes Location itself, so drawing on the item's own canvas moves its
    // left and right edges. On another canvas the passed rectangle is used and Location stays as
    // it is.
    if (Linked && column && own) {
        // The legend spans its column.
        Location.Left = column->Location.Left;
        Location.Right = column->Location.Right;
        // Fetched again because r was passed in before the edges changed.
        R = GetLocalBounds();
    }
    const int zoom = own ? Zoom() : 1;
    // A margin of 1/24 inch, which is 4 pixels at 96 pixels per inch.
    const int m = MulDiv(1, ScreenMetrics::screenPpi(), 24);
    const int cx = (R.Left + R.Right) / 2;
    // With m at 4, a height of 68 and a sample, a row is (68 - 8) / 3 = 20, so the rows start 4,
    // 24 and 44 below the top.
    const int row = (R.Bottom - R.Top - 2 * m) / (Graphic ? 3 : 2);

    if (FillBG) {
        ACanvas.Brush().Style = bsSolid;
        ACanvas.Brush().Color = Background;
        ACanvas.FillRect(R);
    }
    // A clear brush keeps the border rectangle from painting over the background just filled.
    ACanvas.Brush().Style = bsClear;
    if (Border) {
        ACanvas.Pen().Color = clBlack;
        ACanvas.Pen().Style = psSolid;
        ACanvas.Pen().Width = 0;
        ACanvas.Rectangle(R);
    }
    ACanvas.SetBkMode(bkTransparent);
    // The previous alignment is kept so that both the early return and the normal path can put it
    // back.
    const unsigned previousAlign = ACanvas.SetTextAlign(TA_CENTER | TA_TOP);
    int y = R.Top + m;
    if (!Title1.isEmpty()) {
        SelectItemFont(ACanvas, Font1, zoom);
        ACanvas.TextOut(cx, y, Title1);
    }
    y += row;
    if (!Title2.isEmpty()) {
        SelectItemFont(ACanvas, Font2, zoom);
        ACanvas.TextOut(cx, y, Title2);
    }
    if (!column) {
        ACanvas.SetTextAlign(previousAlign);
        return;
    }

    auto *curve = dynamic_cast<TldCurve *>(column);
    auto *bars = dynamic_cast<TldHistogram *>(column);
    auto *cross = dynamic_cast<TldCrossFill *>(column);
    // A cross plot has two curves with their own names. The legend's name decides which scale and
    // pen are shown; if it is not the first curve's, the second curve is used.
    const bool firstCurve = cross && SameText(EntName, cross->EntName_1);
    ScaleEnds ends{};
    if (curve)
        ends = Ends(curve->MinLeft, curve->MinVal, curve->MaxVal);
    else if (bars)
        ends = Ends(bars->minLeft, bars->minVal, bars->maxVal);
    else if (cross)
        ends = firstCurve ? Ends(cross->MinLeft1, cross->MinVal1, cross->MaxVal1)
                          : Ends(cross->MinLeft2, cross->MinVal2, cross->MaxVal2);
    SelectItemFont(ACanvas, FontMM, zoom);
    ACanvas.SetTextAlign(TA_RIGHT | TA_TOP);
    // Right alignment at the right margin and left alignment at the left one make both numbers
    // grow inwards from the edges.
    ACanvas.TextOut(R.Right - m, y, FloatToStrDec(ends.right, Decimals));
    ACanvas.SetTextAlign(TA_LEFT | TA_TOP);
    ACanvas.TextOut(R.Left + m, y, FloatToStrDec(ends.left, Decimals));
    ACanvas.SetTextAlign(previousAlign);
    if (!Graphic)
        return;

    y += row;
    int x1 = R.Left + m;
    int x2 = R.Right - m;
    // A legend narrower than two margins would give x1 > x2: at width 6 and m 4 they lie 4 and 2
    // from the left. Swapping keeps the step of the symbol loop from going negative.
    if (x1 > x2)
        std::swap(x1, x2);
    if (bars) {
        int top = y + m;
        int bottom = y + row - m;
        // The same can happen vertically when a row is lower than two margins.
        if (top > bottom)
            std::swap(top, bottom);
        ACanvas.Pen().Style = psSolid;
        ACanvas.Brush().Style = bsClear;
        if (bars->ValueColor) {
            TDrawHSV(ACanvas, bars->minColor, bars->maxColor, x2 - x1, true).DrawRect({x1, top, x2, bottom});
            // Pen and brush are set again after the gradient so that the rectangle below outlines
            // it without covering it.
            ACanvas.Pen().Style = psSolid;
            ACanvas.Pen().Width = 0;
            ACanvas.Pen().Color = bars->ldPen.Color;
            ACanvas.Brush().Style = bsClear;
        } else {
            ACanvas.Pen().Width = 0;
            // A bar without a fill is shown white. For a hatched brush, opaque mode with a white
            // background colour fills the gaps between the hatch lines.
            if (bars->ldBrush.Style == bsClear) {
                ACanvas.Brush().Style = bsSolid;
                ACanvas.Brush().Color = clWhite;
            } else {
                ACanvas.Brush().Style = bars->ldBrush.Style;
                ACanvas.Brush().Color = bars->ldBrush.Color;
                ACanvas.SetBkMode(bkOpaque);
                ACanvas.SetBkColor(clWhite);
            }
            ACanvas.Pen().Color = bars->ldPen.Color;
        }
        ACanvas.Rectangle(x1, top, x2, bottom);
        return;
    }

    y += 2 * m;
    // Bar graphs have returned by now, so the column is a curve or a cross plot. The expressions
    // below depend on that: they use curve whenever cross is null.
    const TldPen &pen = curve ? curve->ldPen : firstCurve ? cross->ldPen_1 : cross->ldPen_2;
    // Curve styles 1 and 5 show both line and symbols, style 2 shows symbols alone, and 0, 3 and 4
    // show the line alone. A cross plot shows a line and no symbols.
    const bool line = cross || (curve->Style <= 1 || (curve->Style >= 3 && curve->Style <= 5));
    const bool symbols = curve && (curve->Style == 1 || curve->Style == 2 || curve->Style == 5);
    if (line) {
        int phase = 0;
        DrawStyledLine(x1, y, x2, y, BoundsRect().Height(), phase, ACanvas, pen.Style, pen.Color, pen.Width);
    }
    if (symbols) {
        ACanvas.Pen().Width = 0;
        // Symbols at the two ends and in the middle (one when there is no room for more).
        const int step = (x2 - x1) / 2;
        std::vector<TPoint> at;
        for (int x = x1; x <= x2; x += step) {
            at.push_back({x, y});
            if (step == 0)
                break;
        }
        DrawCurveSampleSymbols(ACanvas, at, curve->Symbol_num, curve->Symbol_size, curve->Symbol_color);
    }
}

// ===========================================================================
// TldTableLegend
// ===========================================================================
template <class Row>
TldTableLegend<Row>::TldTableLegend(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID, DesignType kind,
                                    const char *tag, const char *title)
    : TldBase(AParent, Cntrlr, ALocID), Title(QString::fromLatin1(title)), Font(RememberedTextFont(Cntrlr)), m_tag(tag)
{
    // m_tag stores the pointer and not a copy of the text, so the tag must outlive the item; the
    // derived classes pass string literals.
    ldID = kind;
    // Assigned here because TitleFont is declared before Font: in the initialiser list it would be
    // copied from a font not yet constructed.
    TitleFont = Font;
}

template <class Row>
bool TldTableLegend<Row>::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, m_tag, TableLegendChildren<Row>());
}

template <class Row>
bool TldTableLegend<Row>::LoadFromXML(XmlElement inode)
{
    Table.clear();
    return LoadItemElement(*this, inode, TableLegendChildren<Row>());
}

template <class Row>
void TldTableLegend<Row>::AutomaticSize()
{
    // The outline keeps its top left corner and is inset by the grab size g on each side. With g
    // 5, left 100 and a measured width of 200 it runs from 105 to 295. Before the first draw the
    // measured width and height are 0.
    const TRect bounds = BoundsRect();
    const int g = GrabSize().GSize();
    ResetBounds({bounds.Left + g, bounds.Top + g, bounds.Left + m_legendWidth - g, bounds.Top + m_legendHeight - g});
    if (Controller)
        Controller->Repaint(Surface);
}

template <class Row>
void TldTableLegend<Row>::Draw(Canvas &ACanvas, const TRect &R)
{
    const bool own = IsOwnCanvas(ACanvas);
    const int zoom = own ? Zoom() : 1;
    const int ppi = ScreenMetrics::screenPpi();
    // Design units are thousandths of an inch; at 96 pixels per inch a row height of 250 becomes
    // 24 pixels.
    auto px = [ppi](int designUnits) { return MulDiv(designUnits, ppi, 1000); };

    // With the frame off but the fill on, the clear pen gives a filled area without an outline.
    if (Frame || FillBG)
        DrawStyledRect(R, ACanvas, Frame ? psSolid : psClear, Foreground, 0, FillBG, Background);
    // The lower limit of 1 also protects the division below. Rows are rounded up: 7 entries in 3
    // columns give (7 + 2) / 3 = 3 rows, and an empty table gives 0.
    const int perRow = std::max(Columns, 1);
    const int count = int(Table.size());
    const int rows = (count + perRow - 1) / perRow;
    const int mL = px(Margins.Left), mT = px(Margins.Top), mR = px(Margins.Right), mB = px(Margins.Bottom);
    const int cm = px(ColumnMargin), rm = px(RowMargin), rh = px(RowHeight);

    ACanvas.SetBkMode(bkTransparent);
    const unsigned previousAlign = ACanvas.TextAlign();
    int y = R.Top + mT;
    if (!Title.isEmpty()) {
        SelectItemFont(ACanvas, TitleFont, zoom);
        ACanvas.SetTextAlign(TA_CENTER | TA_TOP);
        ACanvas.TextOut((R.Left + R.Right) / 2, y, Title);
        y += ACanvas.TextHeight(Title) + rm;
    }

    // Must be selected before the captions are measured, because the text extent depends on the
    // current font and the title may have left its own.
    SelectItemFont(ACanvas, Font, zoom);
    // The longest caption (the first of equally long ones) sets the column width.
    const Row *longest = nullptr;
    for (const Row &row : Table) {
        if (!longest || row.Caption.size() > longest->Caption.size())
            longest = &row;
    }
    const TSize textSize = longest && !longest->Caption.isEmpty() ? ACanvas.TextExtent(longest->Caption) : TSize{0, 0};
    // Centres a caption in its row: height 24 and text height 14 give an offset of 5. The sample
    // box is one and a half times as wide as it is high, here 36.
    const int ty = (rh - textSize.cy) / 2;
    const int bw = MulDiv(rh, 3, 2);
    ACanvas.SetTextAlign(TA_LEFT | TA_TOP);
    m_legendWidth = 0;
    m_legendHeight = 0;

    int entry = 0;
    for (int r = 0; r < rows; ++r) {
        TRect box{R.Left + mL, y, R.Left + mL + bw, y + rh};
        // The entry index runs on across rows, and the check against count leaves the last row
        // short: 7 entries in 3 columns fill 3, 3 and 1.
        for (int c = 0; c < perRow && entry < count; ++c, ++entry) {
            const Row &row = Table[size_t(entry)];
            DrawRowSample(ACanvas, row, box, *this);
            // Mode, font and alignment are set again for each entry, so the caption does not
            // depend on the state the sample drawing leaves.
            ACanvas.SetBkMode(bkTransparent);
            SelectItemFont(ACanvas, Font, zoom);
            ACanvas.SetTextAlign(TA_LEFT | TA_TOP);
            ACanvas.TextOut(box.Right + cm, box.Top + ty, row.Caption);
            // This is a right edge in canvas coordinates, with R.Left and the left margin already
            // in it. A box ending at 51, a gap of 10 and a caption 60 wide give 121.
            m_legendWidth = std::max(m_legendWidth, box.Right + cm + ACanvas.TextWidth(row.Caption));
            // Columns advance by the same distance in every row, so they line up: box 36, caption
            // width 60 and two gaps of 10 make 116.
            box = box.Offset(bw + textSize.cx + 2 * cm, 0);
        }
        y += rh + rm;
        // Taken from the box and not from y, so the row margin after the last row is not counted.
        m_legendHeight = std::max(m_legendHeight, box.Bottom);
    }
    // Only the right and bottom margins are missing, as the box positions already include the left
    // and top ones.
    m_legendWidth += mR;
    m_legendHeight += mB;
    ACanvas.SetTextAlign(previousAlign);
}

// The template's method bodies are in this source file, so these instantiations provide the code
// that the header declares extern. Another row type would need both declarations and its own three
// row overloads.
template class TldTableLegend<TPatLegend>;
template class TldTableLegend<TSymLegend>;

// ===========================================================================
// TldPatternLegend, TldSymbolLegend
// ===========================================================================
TldPatternLegend::TldPatternLegend(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldTableLegend(AParent, Cntrlr, ALocID, ldPatLegend, "HEADER_PAT_LEGEND", "Pattern Legend")
{
}

QString TldPatternLegend::BuildHint()
{
    return QStringLiteral("Pattern Legend") + TldBase::BuildHint();
}

TldSymbolLegend::TldSymbolLegend(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldTableLegend(AParent, Cntrlr, ALocID, ldSymLegend, "HEADER_SYM_LEGEND", "Symbol Legend")
{
}

QString TldSymbolLegend::BuildHint()
{
    return QStringLiteral("Symbol Legend") + TldBase::BuildHint();
}
