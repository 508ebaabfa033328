/*
 * Draws samples of two body columns from their settings alone, without interval data, and keeps
 * those settings in XML. The pattern column fills its rectangle, or a profile shape inside it,
 * with one stock pattern. The description column assembles a text from its format switches,
 * measures it and then places it. Both finish with the same optional frame, drawn last so that the
 * fill does not cover it.
 */
#include "design/ldLithColumns.h"

#include "design/ldColumnForms.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldSampleTools.h"
#include "design/ldStockPatterns.h"
#include "resources/DrawingTools.h"
#include "shell/HXStrings.h"

namespace {

// KEYSTYLE: bold 1, italic 2, underline 4; strike-out is never kept.
struct KeyStyleForm {
    // Packs the style set into one integer by adding the values, so bold with underline is stored
    // as 5.
    static void Read(XmlElement c, TFontStyles &v) { v = IntToFontStyles(ReadInt(c)); }
    static void Write(XmlElement e, const char *n, TFontStyles v) { WriteIntChild(e, n, FontStylesToInt(v)); }
};

const auto kLithologyChildren = std::to_array<TldChildForm<TldLithology>>({
    EntNameChild<TldLithology>(),
    Child<TldLithology, "Border", &TldLithology::Border>(),
    Child<TldLithology, "PROFILE", &TldLithology::Profile>(),
    Child<TldLithology, "PROFILENAME", &TldLithology::ProfileName>(),
    Child<TldLithology, "PROFILELEFTVAL", &TldLithology::ProfileLeftVal>(),
    Child<TldLithology, "PROFILERIGHTVAL", &TldLithology::ProfileRightVal>(),
    Child<TldLithology, "PROFILELEFT2RIGHT", &TldLithology::ProfileLeft2Right>(),
});

// Loading and saving share these names, so they have to stay letter for letter as they are,
// PLOTKEYWORDCOLORN included, for stored designs to keep their settings.
const auto kDescriptionChildren = std::to_array<TldChildForm<TldDescription>>({
    EntNameChild<TldDescription>(),
    Child<TldDescription, "Border", &TldDescription::Border>(),
    Child<TldDescription, "FONT", &TldDescription::Font>(),
    Child<TldDescription, "ALIGN", &TldDescription::Alignment>(),
    Child<TldDescription, "MARGINS", &TldDescription::Margin>(),
    Child<TldDescription, "AUTO", &TldDescription::AutoOffset>(),
    Child<TldDescription, "MOVE", &TldDescription::MoveUp>(),
    Child<TldDescription, "PLOTKEYWORD", &TldDescription::PlotKeyword>(),
    Child<TldDescription, "PLOTKEYWORDCOLORN", &TldDescription::PlotKeywordColon>(),
    Child<TldDescription, "PLOTDESCRIPTION", &TldDescription::PlotDescription>(),
    Child<TldDescription, "PLOTLINE", &TldDescription::DrawLines>(),
    Child<TldDescription, "PLOTPARENS", &TldDescription::PlotParens>(),
    Child<TldDescription, "ELEVATION", &TldDescription::Elevation>(),
    Child<TldDescription, "THICKNESS", &TldDescription::Thickness>(),
    Child<TldDescription, "USE_THICK_PREFIX", &TldDescription::UseThickPrefix>(),
    Child<TldDescription, "THICK_PRE", &TldDescription::ThickPrefix>(),
    Child<TldDescription, "NEWLINE", &TldDescription::NewLine>(),
    Child<TldDescription, "TOP", &TldDescription::IntTop>(),
    Child<TldDescription, "BASE", &TldDescription::IntBase>(),
    Child<TldDescription, "PREFIX", &TldDescription::IntPrefix>(),
    Child<TldDescription, "SEPARATOR", &TldDescription::IntSeparator>(),
    Child<TldDescription, "POSTFIX", &TldDescription::IntPostfix>(),
    Child<TldDescription, "DECIMALS", &TldDescription::IntDecimals>(),
    Child<TldDescription, "ZEROS", &TldDescription::TrailingZeros>(),
    Child<TldDescription, "THOUSANDS", &TldDescription::IntThousands>(),
    Child<TldDescription, "KEYSTYLE", &TldDescription::KeyFontStyle, KeyStyleForm>(),
});

// Outlines R and leaves its inside untouched thanks to the clear brush. The canvas keeps this pen
// and brush afterwards, so a caller that still wants to fill has to set them again.
void DrawFrame(Canvas &ACanvas, const TRect &R)
{
    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Color = clBlack;
    ACanvas.Pen().Width = 0;
    ACanvas.Brush().Style = bsClear;
    ACanvas.Rectangle(R);
}

}  // namespace

// ===========================================================================
// TldLithology
// ===========================================================================
TldLithology::TldLithology(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBody(AParent, Cntrlr, ALocID)
{
    ldID = ldLith;
}

bool TldLithology::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "LITHOLOGY", kLithologyChildren);
}

bool TldLithology::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kLithologyChildren);
}

void TldLithology::Draw(Canvas &ACanvas, const TRect &R)
{
    // A monochrome pattern takes its two colours from the canvas: the marks use the font colour
    // and the rest the background colour, which needs opaque mode. The result here is black marks
    // on yellow.
    ACanvas.Brush().Style = bsSolid;
    ACanvas.Brush().Bitmap = StockPattern(spLimestone);
    ACanvas.Font().Color = clBlack;  // the marks of the monochrome pattern
    ACanvas.SetBkMode(bkOpaque);
    ACanvas.SetBkColor(clYellow);
    if (Profile) {
        // The closing points lie on the edge the fill starts from.
        const TCurvePoly curve(R, !ProfileLeft2Right);
        // The black pen traces the profile curve along with the rest of the polygon, while the
        // plain rectangle below gets no outline of its own and depends on Border for one.
        ACanvas.Pen().Style = psSolid;
        ACanvas.Pen().Color = clBlack;
        ACanvas.Polygon(curve.poly);
    } else {
        ACanvas.Pen().Style = psClear;
        ACanvas.Rectangle(R);
    }
    ACanvas.SetBkMode(bkTransparent);
    // Dropping the bitmap keeps later fills on this canvas from using the pattern.
    ACanvas.Brush().Bitmap.reset();
    if (Border)
        DrawFrame(ACanvas, R);
}

// ===========================================================================
// TldDescription
// ===========================================================================
TldDescription::TldDescription(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBody(AParent, Cntrlr, ALocID), Font(RememberedTextFont(Cntrlr))
{
    ldID = ldLithDesc;
}

bool TldDescription::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "DESCRIPTION", kDescriptionChildren);
}

bool TldDescription::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kDescriptionChildren);
}

// Builds the text in a fixed order: top, base, thickness, parentheses around these, line break,
// keyword, colon, description. The default settings give "Keyword: Description". With IntTop,
// IntBase and PlotParens also on and no decimals, the text grows from "0, " to "0, 100" to "(0,
// 100)" and ends as "(0, 100)Keyword: Description".
QString TldDescription::SampleText() const
{
    const TFormatSettings &format = LocalFormatSettings();
    const int decimals = UsableDecimals(IntDecimals);
    QString s;
    if (IntTop) {
        s = Format(QStringLiteral("%.*f"), {decimals, 0.0}, format);
        // The separator is added only when a base follows, so a top on its own has no trailing
        // comma.
        if (IntBase)
            s += IntSeparator + QLatin1Char(' ');
    }
    // The text so far is passed in as the first argument; it is empty when IntTop is off, which
    // leaves just "100".
    if (IntBase)
        s = Format(QStringLiteral("%s%.*f"), {s, decimals, 100.0}, format);
    // With the default prefix this appends " : 100", and without a prefix " 100".
    if (Thickness)
        s += UseThickPrefix ? QLatin1Char(' ') + ThickPrefix + QStringLiteral(" 100") : QStringLiteral(" 100");
    // Has to come before the keyword is added so that only the depths and thickness are enclosed.
    // With none of those switched on, the default marks give "()".
    if (PlotParens)
        s = IntPrefix + s + IntPostfix;
    if (NewLine)
        s += QStringLiteral("\r\n");
    if (PlotKeyword)
        s += QStringLiteral("Keyword");
    if (PlotKeywordColon)
        s += QLatin1Char(':');
    if (PlotDescription)
        s += QStringLiteral(" Description");
    // With every part switched off the column still shows a word instead of staying blank.
    if (s.isEmpty())
        s = QStringLiteral("Description");
    return s;
}

void TldDescription::Draw(Canvas &ACanvas, const TRect &R)
{
    const bool own = IsOwnCanvas(ACanvas);
    ACanvas.Brush().Style = bsClear;
    SelectItemFont(ACanvas, Font, own ? Zoom() : 1);
    // A sixteenth of an inch on each side, which is 6 pixels at 96 pixels per inch.
    const int inset = ScreenMetrics::screenPpi() / 16;
    const TRect shrunk{R.Left + inset, R.Top + inset, R.Right - inset, R.Bottom - inset};
    const QString text = SampleText();
    // DrawText places its output according to the canvas's text alignment, and another canvas may
    // arrive with a different one.
    if (!own)
        ACanvas.SetTextAlign(TA_LEFT | TA_TOP);

    // Measured first, then placed by the horizontal alignment.
    const unsigned align = Alignment & (DT_CENTER | DT_RIGHT);
    TRect t = shrunk;
    // DT_CALCRECT draws nothing; it fits t to the wrapped text so that the free width can be
    // worked out.
    ACanvas.DrawText(text, t, DT_CALCRECT | DT_WORDBREAK);
    const int free = shrunk.Width() - t.Width();
    // With 100 pixels available and text 60 wide, free is 40: right alignment shifts by 40 and
    // centring by 20. Right is tested first and wins if both flags are set.
    if (align & DT_RIGHT)
        t = t.Offset(free, 0);
    else if (align & DT_CENTER)
        t = t.Offset(free / 2, 0);
    // The flag is passed again because the shift moves the block as a whole, while the lines of a
    // wrapped text still need aligning within it.
    ACanvas.DrawText(text, t, align | DT_WORDBREAK);
    if (Border)
        DrawFrame(ACanvas, R);
}
