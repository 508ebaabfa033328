/*
 * Draws and stores three text columns: plain text, text turned by 90 degrees, and text in a depth
 * interval. Each class loads and saves through its own child table, and each Draw paints a fixed
 * sample text in the column's font and settings. The optional border comes last in all three,
 * through the shared DrawFrame. DrawVertText does the turned text and its arrows as a free
 * function, and works with whatever font the caller has already put on the canvas.
 */
#include "design/ldBodyText.h"

#include "design/ldColumnForms.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldSampleTools.h"
#include "shell/HXStrings.h"

namespace {

// ALIGN of a text column: the "not clipped" bit of a new column is dropped on reading.
struct TextAlignForm {
    static void Read(XmlElement c, unsigned &v)
    {
        v = unsigned(ReadInt(c));
        // Subtracting is right only when the bit is set, hence the test: DT_NOCLIP with DT_CENTER
        // is 257 and becomes 1, while a plain 1 stays 1. Write stores the value unchanged, so the
        // bit goes at the next reading.
        if (v & DT_NOCLIP)
            v -= DT_NOCLIP;
    }
    static void Write(XmlElement e, const char *n, unsigned v) { WriteIntChild(e, n, int(v)); }
};

// DEPTHALIGN: a text that is no number reads as 0 instead of failing.
struct DepthAlignForm {
    static void Read(XmlElement c, uint8_t &v) { v = uint8_t(StrToIntSafe(ReadText(c), 0)); }
    static void Write(XmlElement e, const char *n, uint8_t v) { WriteIntChild(e, n, v); }
};

// Reading and writing share this table, and XML names are case-sensitive, so "Border" has to keep
// its mixed case to match existing files.
const auto kTextChildren = std::to_array<TldChildForm<TldTextColumn>>({
    EntNameChild<TldTextColumn>(),
    GroupChild<TldTextColumn>(),
    Child<TldTextColumn, "Border", &TldTextColumn::Border>(),
    Child<TldTextColumn, "FONT", &TldTextColumn::Font>(),
    Child<TldTextColumn, "ALIGN", &TldTextColumn::Alignment, TextAlignForm>(),
    Child<TldTextColumn, "DEPTHALIGN", &TldTextColumn::DepthAlign, DepthAlignForm>(),
    Child<TldTextColumn, "MARGINS", &TldTextColumn::Margin>(),
});

const auto kVertTextChildren = std::to_array<TldChildForm<TldVerticalText>>({
    EntNameChild<TldVerticalText>(),
    GroupChild<TldVerticalText>(),
    Child<TldVerticalText, "Border", &TldVerticalText::Border>(),
    Child<TldVerticalText, "FONT", &TldVerticalText::Font>(),
    Child<TldVerticalText, "DOWN", &TldVerticalText::Down>(),
    Child<TldVerticalText, "ARROW", &TldVerticalText::Arrows>(),
    Child<TldVerticalText, "ARROWSTYLE", &TldVerticalText::ArrowStyle>(),
    Child<TldVerticalText, "BACKGROUND", &TldVerticalText::Background, ColorForm>(),
});

const auto kIntervalTextChildren = std::to_array<TldChildForm<TldIntervalText>>({
    EntNameChild<TldIntervalText>(),
    GroupChild<TldIntervalText>(),
    Child<TldIntervalText, "Border", &TldIntervalText::Border>(),
    Child<TldIntervalText, "FONT", &TldIntervalText::Font>(),
    Child<TldIntervalText, "VALIGN", &TldIntervalText::VAlign>(),
    Child<TldIntervalText, "HALIGN", &TldIntervalText::HAlign>(),
    Child<TldIntervalText, "BOX", &TldIntervalText::SampleBox>(),
    Child<TldIntervalText, "MARGINS", &TldIntervalText::Margin>(),
    Child<TldIntervalText, "cAUTO_OFFSET", &TldIntervalText::AutoOffset>(),
});

void DrawFrame(Canvas &ACanvas, const TRect &R)
{
    // A clear brush makes Rectangle draw only the outline, so the text already painted inside
    // stays visible. The canvas keeps this pen and brush afterwards.
    ACanvas.Brush().Style = bsClear;
    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Color = clBlack;
    ACanvas.Pen().Width = 0;
    ACanvas.Rectangle(R);
}

}  // namespace

// ===========================================================================
// TldTextColumn
// ===========================================================================
TldTextColumn::TldTextColumn(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBody(AParent, Cntrlr, ALocID), Font(RememberedTextFont(Cntrlr))
{
    ldID = ldTextCol;
}

bool TldTextColumn::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "TEXT", kTextChildren);
}

bool TldTextColumn::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kTextChildren);
}

void TldTextColumn::Draw(Canvas &ACanvas, const TRect &R)
{
    const int ppi = ScreenMetrics::screenPpi();
    const int m = InchesToPixels(Margin, ppi);
    // A quarter of an inch, 24 pixels at 96 per inch, sets the sample text below the top edge.
    const int down = ppi / 4;
    TRect text{R.Left + m, R.Top + down, R.Right - m, R.Bottom + down};
    ACanvas.Brush().Style = bsClear;
    ACanvas.SetFont(Font);
    // Only the alignment and the no-clipping flag are taken from the stored flags.
    // A narrow column puts "Column" below "Text" rather than showing "Text C...";
    // only a word wider than the column still ends in an ellipsis.
    const unsigned flags = (Alignment & (DT_CENTER | DT_RIGHT | DT_NOCLIP)) | DT_WORDBREAK | DT_WORD_ELLIPSIS;
    ACanvas.DrawText(QStringLiteral("Text Column"), text, flags);
    if (Border)
        DrawFrame(ACanvas, R);
}

// ===========================================================================
// TldVerticalText
// ===========================================================================
TldVerticalText::TldVerticalText(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBody(AParent, Cntrlr, ALocID), Font(RememberedTextFont(Cntrlr))
{
    ldID = ldVertText;
    Background = clYellow;
}

bool TldVerticalText::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "VERTTEXT", kVertTextChildren);
}

bool TldVerticalText::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kVertTextChildren);
}

void TldVerticalText::Draw(Canvas &ACanvas, const TRect &R)
{
    // The font has to be on the canvas before DrawVertText runs, since that function measures the
    // text and colours the arrows with it.
    ACanvas.SetFont(Font);
    DrawVertText(ACanvas, R, Down, Arrows, ArrowStyle, FillBG, Background, QStringLiteral("Vertical Text Col."));
    if (Border)
        DrawFrame(ACanvas, R);
}

// Fills the rectangle, draws the arrows, then the turned text on top. The order matters: the
// text's opaque background covers any part of an arrow shaft that runs into it. The pen, font and
// text alignment it changes are put back, but the brush and the background mode and colour are
// not.
void DrawVertText(Canvas &ACanvas, const TRect &R, bool Down, bool Arrows, TArrowStyle ArrowStyle, bool FillBG,
                  TColor Background, const QString &Text)
{
    const TColor fill = FillBG ? Background : clWhite;
    ACanvas.Brush().Style = bsSolid;
    ACanvas.Brush().Color = fill;
    ACanvas.FillRect(R);
    ACanvas.SetBkMode(bkOpaque);
    ACanvas.SetBkColor(fill);

    const TSize extent = ACanvas.TextExtent(Text);
    const int cx = extent.cx;
    const int cy = extent.cy;
    if (Arrows) {
        const TPen saved = ACanvas.Pen();
        ACanvas.Pen().Style = psSolid;
        ACanvas.Pen().Width = 0;
        ACanvas.Pen().Color = ACanvas.Font().Color;
        const int x = (R.Left + R.Right) / 2;
        // The head reaches half the text height to each side. For asArrow its strokes also go back
        // by that amount, giving 45 degrees: text 16 high makes strokes 8 across and 8 along.
        // Other styles have no depth, so the head is a flat bar across the tip.
        const int g = cy / 2;
        const int l = ArrowStyle == asArrow ? g : 0;
        const int e = (R.Bottom - R.Top) / 20;
        // Above the text, pointing up; below it, pointing down.
        for (const int sign : {1, -1}) {
            const int edge = sign > 0 ? R.Top : R.Bottom;
            ACanvas.MoveTo(x, edge + sign * (cx / 2));
            ACanvas.LineTo(x, edge + sign * e);
            ACanvas.LineTo(x - g, edge + sign * (e + l));
            ACanvas.MoveTo(x, edge + sign * e);
            ACanvas.LineTo(x + g, edge + sign * (e + l));
        }
        ACanvas.Pen() = saved;
    }

    // This is a copy, so the restore at the end brings back the caller's escapement along with the
    // rest of the font.
    const TFont upright = ACanvas.Font();
    ACanvas.Font().Escapement = Down ? -900 : 900;
    const unsigned previousAlign = ACanvas.SetTextAlign(TA_CENTER | TA_TOP);
    // TextOut places the top edge of the text, which faces right when reading down and left when
    // reading up. In a column from 0 to 40 with text 16 high, x is 28 or 12, and either way the
    // text covers 12 to 28.
    const int x = Down ? (R.Left + R.Right + cy) / 2 : (R.Left + R.Right - cy) / 2;
    ACanvas.TextOut(x, (R.Top + R.Bottom) / 2, Text);
    ACanvas.SetTextAlign(previousAlign);
    ACanvas.Font() = upright;
}

// ===========================================================================
// TldIntervalText
// ===========================================================================
TldIntervalText::TldIntervalText(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBody(AParent, Cntrlr, ALocID), Font(RememberedTextFont(Cntrlr))
{
    ldID = ldIntervalText;
}

bool TldIntervalText::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "INTERVALTEXT", kIntervalTextChildren);
}

bool TldIntervalText::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kIntervalTextChildren);
}

void TldIntervalText::Draw(Canvas &ACanvas, const TRect &R)
{
    // The clear brush is needed because the sample box is drawn after the text and would otherwise
    // paint over it.
    ACanvas.Brush().Style = bsClear;
    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Color = clBlack;
    ACanvas.Pen().Width = 0;
    ACanvas.SetFont(Font);

    // The sample interval is the middle third: in a column 180 high it runs from 60 to 120.
    const int t = (R.Bottom - R.Top) / 3;
    const int m = InchesToPixels(Margin, ScreenMetrics::screenPpi());
    const int y1 = R.Top + t;
    const int y2 = R.Top + 2 * t;
    TRect box{R.Left + m, y1, R.Right - m, y2};
    // Vertical centring and bottom alignment work only on single-line text, so DT_SINGLELINE has
    // to stay with the flags added below.
    unsigned flags = DT_SINGLELINE | DT_WORD_ELLIPSIS;
    // Values other than 1 and 2 fall back to top here, and to left in the next line.
    flags |= VAlign == 1 ? DT_VCENTER : VAlign == 2 ? DT_BOTTOM : DT_TOP;
    flags |= HAlign == 1 ? DT_CENTER : HAlign == 2 ? DT_RIGHT : DT_LEFT;
    ACanvas.DrawText(QStringLiteral("Interval Text"), box, flags);

    if (SampleBox) {
        if (AutoOffset) {
            // Shows the interval shifted against the column's edges. With a margin of 5 and an
            // interval from 60 to 120, the top edge comes down from 55 at the sides to 60 between
            // the margins, and the bottom edge goes from 120 at the sides to 125.
            const TPoint outline[] = {{R.Left, y1 - m},     {R.Left + m, y1}, {R.Right - m, y1},
                                      {R.Right, y1 - m},    {R.Right, y2},    {R.Right - m, y2 + m},
                                      {R.Left + m, y2 + m}, {R.Left, y2},     {R.Left, y1}};
            ACanvas.Polyline(outline);
        } else {
            ACanvas.Rectangle(R.Left, y1, R.Right, y2);
        }
    }
    if (Border)
        DrawFrame(ACanvas, R);
}
