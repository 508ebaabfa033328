/*
 * Draws, saves and loads two body columns that show sample data in the design: horizontal bars and
 * written numbers. Each class has a table of child forms, and its SaveToXML and LoadFromXML pass
 * that same table to shared helpers, so a field added to the table is covered in both directions.
 * Drawing uses eight fixed samples scaled to the column width, six rising and two shorter ones,
 * instead of well data. Both Draw methods work on a canvas whose pen and brush are shared by every
 * step, so the order in which these are set matters.
 */
#include "design/ldBarColumns.h"

#include "design/ldColumnForms.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldSampleTools.h"
#include "resources/HSVColorConversion.h"
#include "shell/HXStrings.h"

#include <utility>

namespace {

// The bar graph's SCALE: 1 is automatic, every other number manual (it offers no scale table).
struct BarScaleForm {
    // Numbers this column has no meaning for, such as 0 or 2, are accepted and end up as manual
    // instead of raising an error.
    static void Read(XmlElement c, TScaleStyle &v) { v = ReadInt(c) == 1 ? ssAutomatic : ssManual; }
    static void Write(XmlElement e, const char *n, TScaleStyle v) { WriteIntChild(e, n, int(v)); }
};

// The element names are the file format, mixed case included, so renaming one would lose that
// field in existing designs. A field with its own form, such as ColorForm, must keep it, because
// the form decides how the text is read and written.
const auto kHistogramChildren = std::to_array<TldChildForm<TldHistogram>>({
    EntNameChild<TldHistogram>(),
    GroupChild<TldHistogram>(),
    Child<TldHistogram, "FOREGROUND", &TldHistogram::Foreground, ColorForm>(),
    Child<TldHistogram, "Border", &TldHistogram::Border>(),
    Child<TldHistogram, "FILLBG", &TldHistogram::FillBG>(),
    Child<TldHistogram, "BACKGROUND", &TldHistogram::Background, ColorForm>(),
    Child<TldHistogram, "LEFTMIN", &TldHistogram::minLeft>(),
    Child<TldHistogram, "MIN", &TldHistogram::minVal>(),
    Child<TldHistogram, "MAX", &TldHistogram::maxVal>(),
    Child<TldHistogram, "LINEAR", &TldHistogram::linear>(),
    Child<TldHistogram, "ONTOP", &TldHistogram::Grid_On_Top>(),
    Child<TldHistogram, "BRUSH", &TldHistogram::ldBrush>(),
    Child<TldHistogram, "PEN", &TldHistogram::ldPen>(),
    Child<TldHistogram, "HORZGRID", &TldHistogram::HorzGrid>(),
    Child<TldHistogram, "VERTGRID", &TldHistogram::VertGrid>(),
    Child<TldHistogram, "VALUECOLOR", &TldHistogram::ValueColor>(),
    Child<TldHistogram, "MINCOLOR", &TldHistogram::minColor, ColorForm>(),
    Child<TldHistogram, "MAXCOLOR", &TldHistogram::maxColor, ColorForm>(),
    Child<TldHistogram, "ONECOLOR", &TldHistogram::OneColor>(),
    Child<TldHistogram, "SCALE", &TldHistogram::ScaleStyle, BarScaleForm>(),
    Child<TldHistogram, "TRUNCATE", &TldHistogram::Truncate>(),
});

// BACKGROUND goes through ColorNumberForm here but through ColorForm in the bar graph, so the two
// tables cannot simply share that entry.
const auto kHistTextChildren = std::to_array<TldChildForm<TldHistText>>({
    EntNameChild<TldHistText>(),
    GroupChild<TldHistText>(),
    Child<TldHistText, "Border", &TldHistText::Border>(),
    Child<TldHistText, "FONT", &TldHistText::Font>(),
    Child<TldHistText, "DECIMALS", &TldHistText::Decimals>(),
    Child<TldHistText, "Opaque", &TldHistText::OpaqueBG>(),
    Child<TldHistText, "BACKGROUND", &TldHistText::Background, ColorNumberForm>(),
    Child<TldHistText, "ALIGN", &TldHistText::Align>(),
});

// The length of sample bar i (0..7) in a column w pixels wide: six bars
// growing by a sixth of the width, then two shrinking ones.
int SampleBarLength(int i, int w)
{
    // Whole-pixel division: for w = 600 the step is 100 and the bars are 100, 200, 300, 400, 500,
    // 600, then 350 and 250. For w = 605 the step is still 100, so the sixth bar ends 5 pixels
    // short of the right edge.
    const int step = w / 6;
    return i <= 5 ? (i + 1) * step : w + step / 2 - (i - 3) * step;
}

}  // namespace

// ===========================================================================
// TldHistogram
// ===========================================================================
TldHistogram::TldHistogram(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBody(AParent, Cntrlr, ALocID)
{
    ldID = ldHistogram;
    ldPen.MakePen(psSolid, clNavy, 0, 0);
    Background = clYellow;
}

bool TldHistogram::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "HISTOGRAM", kHistogramChildren);
}

bool TldHistogram::LoadFromXML(XmlElement inode)
{
    const bool located = LoadItemElement(*this, inode, kHistogramChildren);
    // Ordered and flagged as the curve column does, so that the bars keep
    // running the way the reversed scale meant.
    if (minLeft && minVal > maxVal) {
        // Done after all children are read, since the test needs all three values. A file with
        // LEFTMIN true, MIN 100 and MAX 0 becomes 0 to 100 with minLeft false. Clearing the flag
        // keeps the direction; swapping alone would mirror the scale. A file whose LEFTMIN is
        // already false is left alone.
        std::swap(minVal, maxVal);
        minLeft = false;
    }
    return located;
}

void TldHistogram::Draw(Canvas &ACanvas, const TRect &R)
{
    // An item may exist without a controller, in which case there is no header legend to update.
    if (Controller)
        Controller->UpdateHeaderItemByNameAnType(EntName, {ldHLegend});
    const int w = R.Right - R.Left;
    const int h = R.Bottom - R.Top;
    if (FillBG) {
        ACanvas.Brush().Style = bsSolid;
        ACanvas.Brush().Color = Background;
        ACanvas.FillRect(R);
    }
    if (Border) {
        // The clear brush keeps the frame from painting over the background filled just before.
        ACanvas.Brush().Style = bsClear;
        ACanvas.Pen().Style = psSolid;
        ACanvas.Pen().Color = Foreground;
        ACanvas.Pen().Width = 0;
        ACanvas.Rectangle(R);
    }
    // The grids are drawn before the bars, so the bars cover them. The horizontal grid also gets
    // the scale and its direction.
    VertGrid.DrawGrid(R, ACanvas);
    HorzGrid.DrawGrid(R, ACanvas, minVal, maxVal, minLeft);

    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Width = 0;
    ACanvas.Brush().Style = bsClear;
    // The division drops the remainder, so the last bar is stretched to R.Bottom. For h = 100
    // seven bars are 12 pixels high and the eighth gets the remaining 16.
    const int bh = h / 8;
    int top = R.Top;
    for (int i = 0; i < 8; ++i) {
        const TRect bar{R.Left, top, R.Left + SampleBarLength(i, w), i == 7 ? R.Bottom : top + bh};
        top = bar.Bottom;
        ACanvas.Pen().Color = ldPen.Color;
        if (ValueColor) {
            // The ramp gets the width of the whole column, not the length of this bar, so long and
            // short bars are coloured on one scale.
            TDrawHSV ramp(ACanvas, minColor, maxColor, w, true);
            if (OneColor)
                ramp.DrawOneColorRect(bar);
            else
                ramp.DrawRect(bar);
            // The ramp paints on the same canvas, so the outline pen is set again. The brush must
            // be clear, or the Rectangle call below would fill over the ramp colours.
            ACanvas.Pen().Style = psSolid;
            ACanvas.Pen().Width = 0;
            ACanvas.Pen().Color = ldPen.Color;
            ACanvas.Brush().Style = bsClear;
        } else if (ldBrush.Style == bsClear) {
            // A clear bar brush is drawn as solid white, so the grid does not show through the
            // bar.
            ACanvas.Brush().Style = bsSolid;
            ACanvas.Brush().Color = clWhite;
        } else {
            ACanvas.Brush().Style = ldBrush.Style;
            ACanvas.Brush().Color = ldBrush.Color;
            // A hatched brush leaves gaps between its lines; the opaque mode fills them with white
            // so that the grid stays hidden there too.
            ACanvas.SetBkMode(bkOpaque);
            ACanvas.SetBkColor(clWhite);
        }
        ACanvas.Rectangle(bar);
    }
}

// ===========================================================================
// TldHistText
// ===========================================================================
TldHistText::TldHistText(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBody(AParent, Cntrlr, ALocID), Font(RememberedTextFont(Cntrlr))
{
    ldID = ldHistValues;
    Background = clWhite;
}

bool TldHistText::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "HISTOGRAMVALUE", kHistTextChildren);
}

bool TldHistText::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kHistTextChildren);
}

void TldHistText::Draw(Canvas &ACanvas, const TRect &R)
{
    const int w = R.Right - R.Left;
    const int h = R.Bottom - R.Top;
    // The zoom is applied only on the item's own canvas; for any other canvas the font is selected
    // with factor 1.
    SelectItemFont(ACanvas, Font, IsOwnCanvas(ACanvas) ? Zoom() : 1);
    if (OpaqueBG) {
        ACanvas.Brush().Style = bsSolid;
        ACanvas.Brush().Color = Background;
        ACanvas.SetBkMode(bkOpaque);
        ACanvas.SetBkColor(Background);
    } else {
        ACanvas.Brush().Style = bsClear;
    }
    // Only the alignment bits are passed on, so a stray flag in Align cannot change how text is
    // placed. The previous setting is put back after the loop for whoever draws next.
    const unsigned previousAlign = ACanvas.SetTextAlign(Align & (TA_HORZMASK | TA_VERTMASK));
    // A sixteenth of an inch at screen resolution, 6 pixels at 96 per inch, keeps the text off the
    // column edge.
    const int s = ScreenMetrics::screenPpi() / 16;
    const int x = (Align & TA_RIGHT) ? R.Right - s : R.Left + s;
    const double step = w / 6.0;
    const int decimals = UsableDecimals(Decimals);
    int y = R.Top;
    for (int i = 0; i < 8; ++i) {
        // The same pattern as SampleBarLength but in real numbers: for w = 600 the texts run from
        // 100 to 600, then 350 and 250. For w = 605 the first value is 100.83, where the bar would
        // be 100 pixels.
        const double value = i <= 5 ? (i + 1) * step : w - (i - 3) * step + step / 2;
        ACanvas.TextOut(x, y, Format(QStringLiteral("%.*f"), {decimals, value}, LocalFormatSettings()));
        y += h / 8;
    }
    ACanvas.SetTextAlign(previousAlign);
    if (Border) {
        // The frame comes last, over the numbers, and needs a clear brush so that it does not wipe
        // them out.
        ACanvas.Brush().Style = bsClear;
        ACanvas.Pen().Style = psSolid;
        ACanvas.Pen().Color = clBlack;
        ACanvas.Pen().Width = 0;
        ACanvas.Rectangle(R);
    }
}
