#pragma once
// Line samples and the choice behind the line-type dialog: the 25 samples
// (five styles by widths 1 to 5) from which a user picks a line, the painter
// that shows a line in a framed sample, and the state the dialog edits.

#include "platform/Canvas.h"
#include "platform/PenStyle.h"
#include "shell/TypeDefs.h"

#include <QString>

#include <array>

struct TldPen;

// The amplitude the dialog gives a line marked wavy.
constexpr double LineSampleWaveAmp = 1.2;
constexpr int LineSampleMaxWidth = 5;

// One style row of the sample grid.
struct TLineSampleStyle {
    TPenStyle Style;
    const char *Name;  // control name stem: "solid" -> "solid_01" .. "solid_05"
    const char *Word;  // hint text: "Solid" -> "Solid Line Style - 1 Pixel Wide"
};
const std::array<TLineSampleStyle, 5> &LineSampleStyles();

// "dash_dot_03" for the dash-dot style at width 3.
QString LineSampleName(TPenStyle style, int width);
// "Dashed Line Style - 2 Pixels Wide".
QString LineSampleHint(TPenStyle style, int width);

// Paints a line sample into the rectangle: a frame (thick red when selected,
// black when enabled, silver on button face when disabled) and the line across
// its middle, grey when disabled, wavy when the line is.
void DrawLineSample(Canvas &canvas, const LType &line, int x1, int y1, int x2, int y2, bool selected, bool enabled);

// What the line-type dialog edits.
class TLineTypeChoice {
public:
    // The dialog's own default leaves only width 1 enabled.
    TLineTypeChoice() = default;
    // From a line, as the dialog opens on it: all widths enabled; the wavy box
    // offered when showWavy is set and then checked for a wavy line (a hidden
    // box stays clear, so the samples show the straight line OK will give).
    TLineTypeChoice(const LType &line, bool showWavy);

    TPenStyle Line_Style = psSolid;
    int Line_Width = 1;
    TColor Color = clBlack;
    bool IncludeWidth = false;
    bool ShowWavy = false;
    bool Wavy = false;

    bool IsSelected(TPenStyle style, int width) const { return style == Line_Style && width == Line_Width; }
    bool IsEnabled(int width) const { return IncludeWidth || width == 1; }
    // The line a sample shows: the chosen colour, the sample's style and width.
    LType SampleLine(TPenStyle style, int width) const;
    // Makes an enabled sample's style and width the current ones; false for a
    // disabled sample, which cannot be picked.
    bool Pick(TPenStyle style, int width);

    // The chosen line; wavy only when the wavy box is offered and checked.
    void ApplyTo(LType &line) const;
    // Style, width and colour into a pen; the pen's wave is left as it was.
    void ApplyTo(TldPen &pen) const;
};
