/*
 * Describes and draws samples of five pen styles and holds a line choice being edited. The name
 * and hint functions look a style up through FindStyle, while DrawLineSample paints a framed
 * sample. TLineTypeChoice starts from an existing line, takes changes through Pick and hands the
 * result back through ApplyTo.
 */
#include "resources/LineType.h"

#include "resources/DrawingTools.h"
#include "resources/XmlHelpers.h"

#include <algorithm>
#include <utility>

const std::array<TLineSampleStyle, 5> &LineSampleStyles()
{
    // Static storage keeps the returned reference and the pointers from FindStyle valid after the
    // call.
    static const std::array<TLineSampleStyle, 5> styles = {{
        {psSolid, "solid", "Solid"},
        {psDash, "dash", "Dashed"},
        {psDot, "dot", "Dot"},
        {psDashDot, "dash_dot", "Dash-Dot"},
        {psDashDotDot, "dash_dot_dot", "Dash-Dot-Dot"},
    }};
    return styles;
}

namespace {

// Answers null for a style outside the table, which both callers turn into an empty string.
const TLineSampleStyle *FindStyle(TPenStyle style)
{
    const auto &styles = LineSampleStyles();
    const auto it = std::find_if(styles.begin(), styles.end(), [style](const auto &s) { return s.Style == style; });
    return it == styles.end() ? nullptr : &*it;
}

}  // namespace

QString LineSampleName(TPenStyle style, int width)
{
    const TLineSampleStyle *s = FindStyle(style);
    // The width is padded to two digits: psDash at width 2 gives "dash_02".
    return s ? QStringLiteral("%1_%2").arg(QLatin1String(s->Name)).arg(width, 2, 10, QLatin1Char('0')) : QString();
}

QString LineSampleHint(TPenStyle style, int width)
{
    const TLineSampleStyle *s = FindStyle(style);
    if (!s)
        return QString();
    return QLatin1String(s->Word) + QStringLiteral(" Line Style - ") + QString::number(width) +
           (width == 1 ? QStringLiteral(" Pixel Wide") : QStringLiteral(" Pixels Wide"));
}

void DrawLineSample(Canvas &canvas, const LType &line, int x1, int y1, int x2, int y2, bool selected, bool enabled)
{
    if (y2 < y1)
        std::swap(y1, y2);

    TPen &frame = canvas.Pen();
    frame.Style = psSolid;
    frame.Mode = pmCopy;
    canvas.Brush().Style = bsSolid;
    // Selection outranks the disabled look for frame and background, but the line inside still
    // turns grey when not enabled.
    if (selected) {
        canvas.Brush().Color = clWhite;
        frame.Color = clRed;
        frame.Width = 5;
    } else if (enabled) {
        canvas.Brush().Color = clWhite;
        frame.Color = clBlack;
        frame.Width = 1;
    } else {
        canvas.Brush().Color = clBtnFace;
        frame.Color = clSilver;
        frame.Width = 1;
    }
    canvas.Rectangle(x1, y1, x2, y2);

    // The pen still has the frame's width here, so the line stops short of the frame: 5 pixels in
    // when selected, otherwise 1.
    const int inset = canvas.Pen().Width;
    const int ym = y1 + (y2 - y1) / 2;
    TldPen pen;
    pen.MakePen(line.Style, enabled ? line.Color : clGray, line.Width, line.WavAmp);
    DrawPenLine(x1 + inset, ym, x2 - inset, ym, canvas, pen);
}

// With showWavy false, Wavy starts false even for a wavy line, and ApplyTo then writes amplitude
// 0.
TLineTypeChoice::TLineTypeChoice(const LType &line, bool showWavy)
    : Line_Style(line.Style), Line_Width(line.Width), Color(line.Color), IncludeWidth(true), ShowWavy(showWavy),
      Wavy(showWavy && line.IsWavy())
{
}

LType TLineTypeChoice::SampleLine(TPenStyle style, int width) const
{
    LType line;
    line.SetLine(Color, width, style, Wavy ? LineSampleWaveAmp : 0.0);
    return line;
}

bool TLineTypeChoice::Pick(TPenStyle style, int width)
{
    // A refused width leaves the earlier style and width together as they were.
    if (!IsEnabled(width))
        return false;
    Line_Style = style;
    Line_Width = width;
    return true;
}

void TLineTypeChoice::ApplyTo(LType &line) const
{
    line.Style = Line_Style;
    line.Width = Line_Width;
    line.Color = Color;
    // A wavy line gets the sample amplitude, not the one it came with.
    line.WavAmp = ShowWavy && Wavy ? LineSampleWaveAmp : 0.0;
}

// Only style, width and colour are written; the pen's other settings stay as they are.
void TLineTypeChoice::ApplyTo(TldPen &pen) const
{
    pen.Style = Line_Style;
    pen.Width = Line_Width;
    pen.Color = Color;
}
